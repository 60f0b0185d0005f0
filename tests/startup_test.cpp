/*
 * Tests start-up: texture loading through SOIL, the fixed GL state, the view, the quadric and the
 * window. Each test runs in a fresh temporary working directory made by the StartUp fixture. It
 * writes the pictures it wants there with writePicture, calls a start-up function, and reads the
 * results back from the shared game state and from the GL. TearDown deletes the three textures and
 * any quadric the test made, puts back the quadric kept in SetUp, and returns to the first working
 * directory before removing the temporary one. Tests that loop over cases zero the texture fields
 * between cases, so each check sees only its own load.
 */
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <SOIL/SOIL.h>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/game_state.h"
#include "app/startup.h"
#include "support/gl_context.h"
#include "support/test_pictures.h"

namespace fs = std::filesystem;

namespace {

// An 8 x 8 JPEG picture of one blue-grey colour, small enough to carry here.
const unsigned char tinyJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10,
    0x0e, 0x0d, 0x0e, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
    0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d, 0x3c, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e, 0x40,
    0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51, 0x57, 0x5f, 0x62, 0x67, 0x68, 0x67, 0x3e, 0x4d,
    0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x11, 0x12,
    0x12, 0x18, 0x15, 0x18, 0x2f, 0x1a, 0x1a, 0x2f, 0x63, 0x42, 0x38, 0x42, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0xff, 0xc0,
    0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4,
    0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x05, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x0c, 0x03,
    0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x96, 0x02, 0x98, 0x2f, 0xff, 0xd9,
};

const char* const MOON = "moonmap1k.jpg";
const char* const EARTH = "earthmap1k.jpg";
const char* const SUN = "sunmap.jpg";

// Each value picks what writePicture leaves under a name: a real picture, nothing, a file that is
// not a picture, or a path that is not a regular file.
enum class Picture { GOOD, MISSING, CORRUPT, EMPTY, PROGRESSIVE, WIDE_TABLES, FIFO, DIRECTORY, LOOP };

void writePicture(const char* fileName, Picture picture)
{
    // Nothing is written, so a name removed beforehand stays absent.
    if (picture == Picture::MISSING)
        return;
    if (picture == Picture::FIFO) {
        // A named pipe with no writer; the expected outcome is the "Not a regular file" line, not
        // a wait for data.
        mkfifo(fileName, 0600);
        return;
    }
    if (picture == Picture::DIRECTORY) {
        fs::create_directory(fileName);
        return;
    }
    if (picture == Picture::LOOP) {
        // A link that points to itself, so any attempt to open it fails with too many levels of
        // symbolic links rather than "file not found".
        fs::create_symlink(fileName, fileName);
        return;
    }
    // EMPTY matches none of the branches below, so it leaves a file of zero bytes.
    std::ofstream file(fileName, std::ios::binary);
    if (picture == Picture::GOOD) {
        file.write(reinterpret_cast<const char*>(tinyJpeg), sizeof tinyJpeg);
    } else if (picture == Picture::CORRUPT) {
        file << "this is no picture at all";
    } else if (picture == Picture::PROGRESSIVE || picture == Picture::WIDE_TABLES) {
        const std::vector<unsigned char> jpeg =
            makeJpeg(8, 8, 3, picture == Picture::PROGRESSIVE ? JPEG_PROGRESSIVE : JPEG_WIDE_TABLES);
        file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
}

// Binds the texture before querying, so it leaves that texture bound on the 2-D target.
GLint textureParameter(GLuint texture, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

}  // namespace

// Start-up in a working directory of its own, which each test fills with the pictures it wants. The
// textures and the quadric made by a test are released afterwards, so the tests don't see each other's.
class StartUp : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        resetGame();
        // The shared quadric from an earlier test is set aside and the field cleared, so start-up
        // is seen to make its own, which TearDown deletes before restoring this one.
        keptQuadric = game.quadric;
        game.quadric = nullptr;
        home = fs::current_path();
        // mkdtemp rewrites the trailing X's in place, so the pattern must be a writable array, not
        // a string literal.
        char pattern[] = "/tmp/orbellan-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        // The picture names are relative, so both writePicture and the loader resolve them inside
        // this directory.
        fs::current_path(scratch);
    }

    void TearDown() override
    {
        const GLuint textures[] = {game.moonTexture, game.earthTexture, game.sunTexture};
        // Fields still 0 from a failed load are passed too; the GL ignores the name 0 in
        // glDeleteTextures.
        glDeleteTextures(3, textures);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (game.quadric != nullptr)
            gluDeleteQuadric(game.quadric);
        game.quadric = keptQuadric;
        fs::current_path(home);
        // Runs only after leaving the directory, so nothing is removed while it is still the
        // working directory.
        fs::remove_all(scratch);
    }

    // Loads the textures as start-up does and returns what they printed.
    std::string loadTexturesPrinting()
    {
        testing::internal::CaptureStdout();
        loadTextures();
        return testing::internal::GetCapturedStdout();
    }

    // Runs the GL part of start-up with whatever pictures the test has left in the working directory.
    void setupRenderingQuietly()
    {
        testing::internal::CaptureStdout();
        setupRendering();
        // The printed lines are captured and thrown away, so expected SOIL errors do not clutter
        // the test output.
        testing::internal::GetCapturedStdout();
    }

    fs::path home;
    fs::path scratch;
    GLUquadric* keptQuadric = nullptr;
};

using StartUpTextures = StartUp;

TEST_F(StartUpTextures, EachTextureThatFailsPrintsOneLineWithItsOwnReason)
{
    // One expected line per failure reason; a case with several failures expects their lines
    // joined in moon, earth, sun order.
    const std::string cannotOpen = "SOIL loading error: 'Unable to open file'\n";
    const std::string notAPicture = "SOIL loading error: 'Image not of any known type, or corrupt'\n";
    const std::string notAFile = "SOIL loading error: 'Not a regular file'\n";
    const std::string progressive = "SOIL loading error: 'Progressive JPEG not supported'\n";
    const std::string wideTables = "SOIL loading error: 'JPEG with 16-bit quantisation tables not supported'\n";
    const std::string loop = "SOIL loading error: 'Too many levels of symbolic links'\n";
    struct Case {
        const char* what;
        Picture moon, earth, sun;
        std::string printed;
    };
    const Case cases[] = {
        {"all three load", Picture::GOOD, Picture::GOOD, Picture::GOOD, ""},
        {"moon missing", Picture::MISSING, Picture::GOOD, Picture::GOOD, cannotOpen},
        {"earth missing", Picture::GOOD, Picture::MISSING, Picture::GOOD, cannotOpen},
        {"sun missing", Picture::GOOD, Picture::GOOD, Picture::MISSING, cannotOpen},
        {"moon corrupt", Picture::CORRUPT, Picture::GOOD, Picture::GOOD, notAPicture},
        {"earth of zero bytes", Picture::GOOD, Picture::EMPTY, Picture::GOOD, notAPicture},
        // The moon's line gives the moon's reason, not the reason of the sun's load that comes after it.
        {"moon corrupt, sun missing", Picture::CORRUPT, Picture::GOOD, Picture::MISSING, notAPicture + cannotOpen},
        {"all three missing", Picture::MISSING, Picture::MISSING, Picture::MISSING,
         cannotOpen + cannotOpen + cannotOpen},
        // A FIFO with no writer is refused at once: start-up used to wait on it for ever.
        {"moon a FIFO", Picture::FIFO, Picture::GOOD, Picture::GOOD, notAFile},
        {"earth a directory, sun progressive", Picture::GOOD, Picture::DIRECTORY, Picture::PROGRESSIVE,
         notAFile + progressive},
        // Valid, but SOIL's decoder calls it corrupt.
        {"moon with 16-bit quantisation tables", Picture::WIDE_TABLES, Picture::GOOD, Picture::GOOD, wideTables},
        // A file that is there but cannot be opened is not called missing.
        {"sun a loop of symbolic links", Picture::GOOD, Picture::GOOD, Picture::LOOP, loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears whatever the previous case left under each name, whether a file,
        // directory, pipe or symbolic link, so writePicture starts from an empty name.
        for (const char* name : {MOON, EARTH, SUN})
            fs::remove_all(name);
        writePicture(MOON, c.moon);
        writePicture(EARTH, c.earth);
        writePicture(SUN, c.sun);

        // The same lines in the same order whether the pictures were decoded beside start-up or here.
        for (const bool beside : {false, true}) {
            SCOPED_TRACE(beside ? "decoded beside start-up" : "decoded when loaded");
            // On the second pass decoding is started before loadTextures; on the first,
            // loadTextures does all the work itself.
            if (beside)
                startDecodingTextures();
            EXPECT_EQ(loadTexturesPrinting(), c.printed);
            // A texture that failed keeps its field at 0; one that loaded has a texture name of its own.
            EXPECT_EQ(game.moonTexture != 0, c.moon == Picture::GOOD);
            EXPECT_EQ(game.earthTexture != 0, c.earth == Picture::GOOD);
            EXPECT_EQ(game.sunTexture != 0, c.sun == Picture::GOOD);

            const GLuint textures[] = {game.moonTexture, game.earthTexture, game.sunTexture};
            glDeleteTextures(3, textures);
            // Zeroing the fields means the next pass's "!= 0" checks reflect only that pass's
            // load.
            game.moonTexture = game.earthTexture = game.sunTexture = 0;
        }
    }
}

// Every level of a texture as RGBA bytes, with its size.
std::vector<unsigned char> textureLevels(GLuint texture)
{
    std::vector<unsigned char> texels;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Stops at the first level whose width or height the GL reports as 0, which is how levels past
    // the last defined one read back.
    for (GLint level = 0;; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width == 0 || height == 0)
            break;
        const size_t at = texels.size();
        // Each level becomes an 8-byte header (width, then height) followed by width × height × 4
        // RGBA bytes. An 8 × 8 level adds 8 + 256 = 264 bytes, and a 4 × 4 level adds 8 + 64 = 72.
        texels.resize(at + 8 + static_cast<size_t>(width) * height * 4);
        std::memcpy(&texels[at], &width, 4);
        std::memcpy(&texels[at + 4], &height, 4);
        // Reading back as GL_RGBA bytes gives comparable texels even for a texture stored
        // compressed.
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, &texels[at + 8]);
    }
    return texels;
}

TEST_F(StartUpTextures, PicturesDecodedBesideStartUpMakeTheTexturesSoilMakesFromTheFiles)
{
    const fs::path assets = ORBELLAN_ASSET_DIR;
    for (const char* name : {MOON, EARTH, SUN}) {
        // The test is skipped, not failed, when any of the three picture files is absent from the
        // asset directory.
        if (!fs::exists(assets / name))
            GTEST_SKIP() << (assets / name) << " is not there yet";
    }
    fs::current_path(assets);
    startDecodingTextures();
    ASSERT_EQ(loadTexturesPrinting(), "");
    // The reference load uses these flags; the texels compare equal only if start-up's textures
    // match a load made with them, mipmaps included.
    const unsigned flags =
        SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y | SOIL_FLAG_COMPRESS_TO_DXT | SOIL_FLAG_NTSC_SAFE_RGB;
    const std::pair<const char*, GLuint> made[] = {
        {MOON, game.moonTexture}, {EARTH, game.earthTexture}, {SUN, game.sunTexture}};
    for (const auto& [name, texture] : made) {
        SCOPED_TRACE(name);
        const GLuint fromFile = SOIL_load_OGL_texture(name, SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID, flags);
        ASSERT_NE(fromFile, 0u);
        const std::vector<unsigned char> expected = textureLevels(fromFile);
        // 1024 × 512 × 4 = 2,097,152 bytes, so the reference must hold more than a full 1024 × 512
        // base level. This keeps the equality below from passing on two tiny or empty textures.
        EXPECT_GT(expected.size(), 1024u * 512 * 4);
        EXPECT_TRUE(textureLevels(texture) == expected) << "the texels differ from SOIL's own load of the file";
        glDeleteTextures(1, &fromFile);
    }
}

TEST_F(StartUpTextures, TheShippedPicturesAllLoad)
{
    const fs::path assets = ORBELLAN_ASSET_DIR;
    for (const char* name : {MOON, EARTH, SUN}) {
        if (!fs::exists(assets / name))
            GTEST_SKIP() << (assets / name) << " is not there yet";
    }
    // Unlike the previous test, decoding is not started first, so this covers loadTextures working
    // alone on the shipped files.
    fs::current_path(assets);
    EXPECT_EQ(loadTexturesPrinting(), "");
    EXPECT_NE(game.moonTexture, 0u);
    EXPECT_NE(game.earthTexture, 0u);
    EXPECT_NE(game.sunTexture, 0u);
}

using StartUpRendering = StartUp;

TEST_F(StartUpRendering, SetsTheFixedGlStateForTheWholeRun)
{
    writePicture(MOON, Picture::GOOD);
    writePicture(EARTH, Picture::GOOD);
    writePicture(SUN, Picture::GOOD);
    testing::internal::CaptureStdout();
    // All three pictures are good here, so setupRendering is expected to print nothing.
    setupRendering();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    struct Switch {
        const char* name;
        GLenum cap;
        bool on;
    };
    const Switch switches[] = {
        {"depth test", GL_DEPTH_TEST, true},
        {"lighting", GL_LIGHTING, true},
        {"light 0", GL_LIGHT0, true},
        {"light 1", GL_LIGHT1, false},
        {"colour material", GL_COLOR_MATERIAL, true},
        {"2-D texturing", GL_TEXTURE_2D, false},
        {"texture generation in s", GL_TEXTURE_GEN_S, false},
        {"texture generation in t", GL_TEXTURE_GEN_T, false},
        {"face culling", GL_CULL_FACE, false},
        {"normalising normals", GL_NORMALIZE, false},
        {"blending", GL_BLEND, false},
    };
    // Comparing against GL_TRUE turns each GL answer into a bool that can be checked against the
    // expected on/off value.
    for (const Switch& s : switches)
        EXPECT_EQ(glIsEnabled(s.cap) == GL_TRUE, s.on) << s.name;

    struct Setting {
        const char* name;
        GLint value;
        GLint expected;
    };
    auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    auto texEnv = [] {
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
        return value;
    };
    auto texGen = [](GLenum coordinate) {
        GLint value = 0;
        glGetTexGeniv(coordinate, GL_TEXTURE_GEN_MODE, &value);
        return value;
    };
    // Each value is read when this array is built, all after setupRendering has run.
    const Setting settings[] = {
        {"shade model", integer(GL_SHADE_MODEL), GL_SMOOTH},
        {"two-sided lighting", integer(GL_LIGHT_MODEL_TWO_SIDE), 1},
        {"local viewer", integer(GL_LIGHT_MODEL_LOCAL_VIEWER), 1},
        {"colour material faces", integer(GL_COLOR_MATERIAL_FACE), GL_FRONT_AND_BACK},
        {"colour material follows", integer(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE},
        {"depth function", integer(GL_DEPTH_FUNC), GL_LESS},
        {"front faces", integer(GL_FRONT_FACE), GL_CCW},
        {"texture environment", texEnv(), GL_REPLACE},
        {"texture generation in s", texGen(GL_S), GL_SPHERE_MAP},
        {"texture generation in t", texGen(GL_T), GL_SPHERE_MAP},
        {"matrix mode", integer(GL_MATRIX_MODE), GL_MODELVIEW},
    };
    for (const Setting& s : settings)
        EXPECT_EQ(s.value, s.expected) << s.name;

    struct Colour {
        const char* name;
        GLfloat value[4];
        GLfloat expected[4];
    };
    Colour colours[] = {
        {"ambient light", {}, {0.1f, 0.1f, 0.1f, 0.0f}},
        {"light 0 ambient", {}, {0, 0, 0, 1}},
        {"light 0 diffuse", {}, {1, 1, 1, 1}},
        {"light 0 specular", {}, {1, 1, 1, 1}},
        {"light 0 position", {}, {0, 0, 1, 0}},
        {"clear colour", {}, {0, 0, 0, 0}},
    };
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, colours[0].value);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, colours[1].value);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, colours[2].value);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, colours[3].value);
    glGetLightfv(GL_LIGHT0, GL_POSITION, colours[4].value);  // in eye coordinates, set before any view
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colours[5].value);
    for (const Colour& c : colours) {
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.value[i], c.expected[i]) << c.name << " component " << i;
    }
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    // 1.0 is exactly representable, so exact equality is used here instead of the float tolerance
    // above.
    EXPECT_EQ(clearDepth, 1.0f);
}

TEST_F(StartUpRendering, FixesTheViewFromZ10TowardTheOrigin)
{
    // The matrix mode is checked first, so the matrix read next is known to be the modelview one.
    setupRenderingQuietly();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    // Looking down -z from (0, 0, 10) with +y up is a plain shift of the world by 10 along -z.
    const GLfloat expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(view[i], expected[i]) << "element " << i;
}

TEST_F(StartUpRendering, MakesOneQuadricThatGivesTextureCoordinates)
{
    setupRenderingQuietly();
    ASSERT_NE(game.quadric, nullptr);

    // A sphere from the quadric carries texture coordinates of its own: without them every vertex
    // would get the current coordinate (0, 0).
    std::vector<GLfloat> buffer(1 << 16);
    // GL_4D_COLOR_TEXTURE gives 12 floats per vertex: 4 of position, 4 of colour and 4 of texture
    // coordinate. Indices 8 and 9 of a vertex are therefore s and t.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glPushMatrix();
    glLoadIdentity();
    // The current coordinate is set to (0, 0) first, so any nonzero s or t in the feedback must
    // come from the quadric.
    glTexCoord2f(0, 0);
    gluSphere(game.quadric, 0.5, 8, 8);
    glPopMatrix();
    // glRenderMode returns the number of values written, or a negative count if the buffer
    // overflowed, so the check below also catches an overflow.
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);

    // Each vertex: 4 position, 4 colour, 4 texture values.
    bool coordinatesVary = false;
    // A sphere gives only polygons, so every record is a polygon token, then a vertex count, then
    // that many 12-float vertices. Any other token fails the test, since the walk could not be
    // trusted past it.
    for (GLint at = 0; at < used;) {
        const auto token = static_cast<GLint>(buffer[at++]);
        ASSERT_EQ(token, GL_POLYGON_TOKEN);
        const auto count = static_cast<GLint>(buffer[at++]);
        for (GLint v = 0; v < count; ++v, at += 12)
            coordinatesVary = coordinatesVary || buffer[at + 8] != 0 || buffer[at + 9] != 0;
    }
    EXPECT_TRUE(coordinatesVary);
}

TEST_F(StartUpRendering, TextureParametersLandOnTheTextureBoundLast)
{
    struct Case {
        const char* what;
        Picture sun;
        // A pointer to a GameState member, so one case table can name the moon, earth or sun field
        // and read it through game.*.
        GLuint GameState::*repeating;  // the texture that gets the repeat wrap
    };
    const Case cases[] = {
        {"the sun's texture loads", Picture::GOOD, &GameState::sunTexture},
        {"the sun's texture fails: the earth's was bound last", Picture::MISSING, &GameState::earthTexture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePicture(MOON, Picture::GOOD);
        writePicture(EARTH, Picture::GOOD);
        // The sun picture is removed first because the MISSING case writes nothing and would
        // otherwise find the previous case's file still there.
        fs::remove(SUN);
        writePicture(SUN, c.sun);
        setupRenderingQuietly();

        // Only the moon and earth are checked for clamping; whichever of them got the repeat wrap
        // is skipped.
        for (GLuint GameState::*texture : {&GameState::moonTexture, &GameState::earthTexture}) {
            if (texture == c.repeating)
                continue;
            // The library's own choice for the others: clamped, mipmapped.
            EXPECT_EQ(textureParameter(game.*texture, GL_TEXTURE_WRAP_S), GL_CLAMP);
            EXPECT_EQ(textureParameter(game.*texture, GL_TEXTURE_WRAP_T), GL_CLAMP);
        }
        const GLuint chosen = game.*c.repeating;
        EXPECT_EQ(textureParameter(chosen, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(textureParameter(chosen, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(chosen, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureParameter(chosen, GL_TEXTURE_WRAP_T), GL_REPEAT);

        const GLuint textures[] = {game.moonTexture, game.earthTexture, game.sunTexture};
        glDeleteTextures(3, textures);
        game.moonTexture = game.earthTexture = game.sunTexture = 0;
        // Each case's quadric is deleted here, so the next setupRendering makes a fresh one and
        // TearDown sees only the last.
        gluDeleteQuadric(game.quadric);
        game.quadric = nullptr;
    }
}

TEST_F(StartUp, OpensOneWindowTheSizeOfTheScreenAtTheTopLeftCorner)
{
    // The current window before openWindow is the test context's window; a different current
    // window afterwards shows that openWindow made one and selected it.
    const int mainWindow = glutGetWindow();
    openWindow();
    const int window = glutGetWindow();
    ASSERT_NE(window, mainWindow);
    glutDisplayFunc([] {});
    // A few event-loop turns let the window be mapped and sized before its geometry is queried.
    for (int i = 0; i < 5; ++i)
        glutMainLoopEvent();

    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_SCREEN_WIDTH));
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), glutGet(GLUT_SCREEN_HEIGHT));
    EXPECT_EQ(glutGet(GLUT_WINDOW_X), 0);
    EXPECT_EQ(glutGet(GLUT_WINDOW_Y), 0);
    // Single-buffered RGBA with a depth buffer.
    EXPECT_EQ(glutGet(GLUT_WINDOW_DOUBLEBUFFER), 0);
    EXPECT_EQ(glutGet(GLUT_WINDOW_RGBA), 1);
    EXPECT_GT(glutGet(GLUT_WINDOW_DEPTH_SIZE), 0);

    // The window system knows it by its title.
    const bool canAsk = std::system("command -v xwininfo > /dev/null") == 0;
    std::string answer;
    // stderr is merged into the answer, so a failed lookup shows its own message in the failure
    // output.
    if (FILE* query = canAsk ? popen("xwininfo -name 'VELDRAN - Project - Orbellan' 2>&1", "r") : nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, query) != nullptr)
            answer += line;
        pclose(query);
    }
    // The window is destroyed and the context window made current again before any skip or
    // failure, so later tests draw into the shared window.
    glutDestroyWindow(window);
    glutSetWindow(mainWindow);
    glutMainLoopEvent();

    // The skip comes after the cleanup above, so even an unchecked title leaves no window behind.
    if (!canAsk)
        GTEST_SKIP() << "xwininfo is not installed: the title was not checked";
    EXPECT_NE(answer.find("\"VELDRAN - Project - Orbellan\""), std::string::npos) << answer;
    EXPECT_NE(answer.find("Absolute upper-left X:  0\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Absolute upper-left Y:  0\n"), std::string::npos) << answer;
}

// Files that made the image decoder behind SOIL read out of bounds or spin when it was fuzzed: start-up
// turns each of them away before the decoder sees it, with the line of a picture that cannot be loaded.
TEST_F(StartUpTextures, MalformedPicturesFoundByFuzzingNeverReachTheDecoder)
{
    // ORBELLAN_SOURCE_DIR is the source tree root; every file in this directory is tried once as
    // the moon picture.
    const fs::path faults = fs::path(ORBELLAN_SOURCE_DIR) / "tools/fuzz/faults/texture";
    int tried = 0;
    for (const auto& entry : fs::directory_iterator(faults)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Only the moon is malformed, and the earth and sun are good, so exactly one error line is
        // expected.
        fs::copy_file(entry.path(), MOON, fs::copy_options::overwrite_existing);
        writePicture(EARTH, Picture::GOOD);
        writePicture(SUN, Picture::GOOD);

        EXPECT_EQ(loadTexturesPrinting(), "SOIL loading error: 'Image not of any known type, or corrupt'\n");
        EXPECT_EQ(game.moonTexture, 0u);

        const GLuint textures[] = {game.moonTexture, game.earthTexture, game.sunTexture};
        glDeleteTextures(3, textures);
        game.moonTexture = game.earthTexture = game.sunTexture = 0;
        ++tried;
    }
    // Fails when the directory is empty, so that an empty loop does not pass silently.
    EXPECT_GT(tried, 0) << "no fault inputs found in " << faults;
}
