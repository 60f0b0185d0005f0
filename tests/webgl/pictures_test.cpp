// The browser's GL layer draws the game's scenes as Mesa's fixed-function pipeline does, and each way of
// getting the fixed-function pipeline wrong that the layer must avoid is seen to fail the comparison.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The fault numbers only: the test itself draws nothing.
#include "platform/web/include/GL/gl.h"

#include "scene_list.h"

namespace {

constexpr size_t PICTURE_BYTES = size_t(SCENE_WIDTH) * SCENE_HEIGHT * 3;

// Both sides rasterise with the same llvmpipe; they differ only in the rounding of float work done in
// another order (matrices, lighting, GLU's scaling), which moves a colour by a step or two, and in the
// odd pixel along an edge where a vertex lands a rounding error to the other side of a pixel centre.
constexpr int CHANNEL_TOLERANCE = 3;
constexpr double PIXEL_ALLOWANCE = 0.002;  // of the picture: 614 pixels at 640 x 480

// Runs a scene program and returns all it writes, or nothing if it fails.
std::vector<unsigned char> run(const std::string& command)
{
    std::vector<unsigned char> output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    unsigned char block[65536];
    for (size_t read; (read = std::fread(block, 1, sizeof block, pipe)) > 0;)
        output.insert(output.end(), block, block + read);
    if (pclose(pipe) != 0)
        return {};
    return output;
}

// The pictures of every scene, one after another, or nothing if the program failed.
std::vector<unsigned char> drawScenes(const std::string& command)
{
    std::vector<unsigned char> pictures = run(command);
    if (pictures.size() != PICTURE_BYTES * SCENE_COUNT)
        return {};
    return pictures;
}

// The lines a scene program prints with --answers.
std::vector<std::string> answers(const std::string& program)
{
    const std::vector<unsigned char> output = run(program + " --answers");
    std::vector<std::string> lines(1);
    for (unsigned char c : output) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += char(c);
    }
    return lines;
}

const std::vector<unsigned char>& mesaPictures()
{
    static const std::vector<unsigned char> pictures = drawScenes(MESA_SCENES);
    return pictures;
}

struct Difference {
    size_t pixels = 0;  // pixels off by more than the tolerance in any channel
    int worst = 0;
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int scene)
{
    Difference difference;
    const size_t start = PICTURE_BYTES * size_t(scene);
    for (size_t p = start; p < start + PICTURE_BYTES; p += 3) {
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(a[p + c]) - int(b[p + c])));
        difference.worst = std::max(difference.worst, most);
        if (most > CHANNEL_TOLERANCE)
            ++difference.pixels;
    }
    return difference;
}

bool matches(const Difference& difference)
{
    return double(difference.pixels) <= PIXEL_ALLOWANCE * SCENE_WIDTH * SCENE_HEIGHT;
}

TEST(WebGlPictures, EverySceneMatchesMesasFixedFunctionPipeline)
{
    ASSERT_FALSE(mesaPictures().empty());
    const std::vector<unsigned char> web = drawScenes(WEBGL_SCENES);
    ASSERT_FALSE(web.empty());
    for (int scene = 0; scene < SCENE_COUNT; ++scene) {
        const Difference difference = compare(mesaPictures(), web, scene);
        EXPECT_TRUE(matches(difference)) << SCENE_NAMES[scene] << ": " << difference.pixels
                                         << " pixels differ, by up to " << difference.worst;
    }
}

// A context lost and given back, empty: the layer makes again what it made (programs, buffers, meshes, the
// glyph atlas, the textures from their kept pictures) and sets again the state WebGL kept, and draws
// every scene as before. A new window's context stands for the one given back: it holds nothing.
TEST(WebGlPictures, EverySceneMatchesOnAContextGivenBack)
{
    const std::vector<unsigned char> mesa = drawScenes(std::string(MESA_SCENES) + " --warm-up");
    const std::vector<unsigned char> web = drawScenes(std::string(WEBGL_SCENES) + " --new-context");
    ASSERT_FALSE(mesa.empty());
    ASSERT_FALSE(web.empty());
    for (int scene = 0; scene < SCENE_COUNT; ++scene) {
        const Difference difference = compare(mesa, web, scene);
        EXPECT_TRUE(matches(difference)) << SCENE_NAMES[scene] << ": " << difference.pixels
                                         << " pixels differ, by up to " << difference.worst;
    }
}

// Matrices, stack depths and their errors, the raster position and its validity, glyph advances.
TEST(WebGlAnswers, StateQueriesAnswerAsMesaDoes)
{
    const std::vector<std::string> mesa = answers(MESA_SCENES);
    const std::vector<std::string> web = answers(WEBGL_SCENES);
    ASSERT_GT(mesa.size(), 10u);
    ASSERT_EQ(mesa.size(), web.size());
    for (size_t i = 0; i < mesa.size(); ++i)
        EXPECT_EQ(mesa[i], web[i]);
}

// The triangles a mesh's draw leaves out are those GL would draw nothing of: the pictures are the same to
// the byte, and the full scene, its ships far off, sends WebGL far fewer triangles.
TEST(WebGlCulling, LeavesEveryPixelAsItWasWithFewerTriangles)
{
    const std::vector<unsigned char> culled = drawScenes(WEBGL_SCENES);
    const std::vector<unsigned char> whole = drawScenes(std::string(WEBGL_SCENES) + " --no-culling");
    ASSERT_FALSE(culled.empty());
    ASSERT_FALSE(whole.empty());
    for (int scene = 0; scene < SCENE_COUNT; ++scene) {
        const Difference difference = compare(whole, culled, scene);
        EXPECT_EQ(difference.worst, 0) << SCENE_NAMES[scene];
    }
    // The first line of each report is the full scene's: "full: N draw calls, T triangles".
    const auto fullSceneTriangles = [](const std::string& options) {
        const std::vector<unsigned char> report = run(std::string(WEBGL_SCENES) + " --draw-calls" + options +
                                                      " 2>&1 >/dev/null");
        unsigned long calls = 0, triangles = 0;
        const std::string text(report.begin(), report.end());
        return std::sscanf(text.c_str(), "full: %lu draw calls, %lu triangles", &calls, &triangles) == 2 ? triangles : 0ul;
    };
    const unsigned long culledTriangles = fullSceneTriangles("");
    const unsigned long wholeTriangles = fullSceneTriangles(" --no-culling");
    EXPECT_GT(culledTriangles, 0ul);
    EXPECT_LT(culledTriangles * 2, wholeTriangles);
}

class WebGlFault : public testing::TestWithParam<int> {};

TEST_P(WebGlFault, FailsTheComparison)
{
    ASSERT_FALSE(mesaPictures().empty());
    const std::vector<unsigned char> web = drawScenes(std::string(WEBGL_SCENES) + " --fault " +
                                                      std::to_string(GetParam()));
    ASSERT_FALSE(web.empty());
    bool caught = false;
    for (int scene = 0; scene < SCENE_COUNT; ++scene)
        caught = caught || !matches(compare(mesaPictures(), web, scene));
    EXPECT_TRUE(caught);
}

INSTANTIATE_TEST_SUITE_P(EachFault, WebGlFault,
                         testing::Values(ORB_GL_FAULT_ONE_SIDED_LIGHTING, ORB_GL_FAULT_ONE_VERTEX_ATTRIBUTES,
                                         ORB_GL_FAULT_NO_EMISSION, ORB_GL_FAULT_NO_COLOR_MATERIAL,
                                         ORB_GL_FAULT_TEXTURE_ENV_IGNORED));

}  // namespace
