// Reads back the texts that a drawing pass writes: which characters, in which font, where and in what
// colour. Include it in one test file per executable only: it stands in for glutBitmapCharacter.
//
// Feedback mode reports one bitmap per glutBitmapCharacter call with its raster position and colour, but
// not the character. So the test program puts its own glutBitmapCharacter in front of GLUT's: it notes the
// font and the character and hands the call on, and the two records are zipped together afterwards.
#pragma once

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/feedback.h"

struct GlyphCall {
    void* font;
    int character;
    bool rasterValid;  // a character from a raster position outside the view draws nothing
};

inline std::vector<GlyphCall>& glyphCalls()
{
    static std::vector<GlyphCall> calls;
    return calls;
}

extern "C" void glutBitmapCharacter(void* font, int character)
{
    using BitmapCharacter = void (*)(void*, int);
    static const auto glutsOwn = reinterpret_cast<BitmapCharacter>(dlsym(RTLD_NEXT, "glutBitmapCharacter"));
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    glyphCalls().push_back({font, character, valid == GL_TRUE});
    glutsOwn(font, character);
}

// One run of characters drawn from one raster position: window coordinates of its start and its colour.
struct DrawnText {
    std::string text;
    float x, y;
    float r, g, b;
};

// A text as the game means to draw it: world position in the plane z = 0, and colour.
struct ExpectedText {
    std::string text;
    int x, y;
    float r, g, b;
};

// Window position of a world point under the matrices and viewport in force.
inline void worldToWindow(double x, double y, double z, double& wx, double& wy)
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wz;
    gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
}

// Splits the bitmaps of a capture into texts: a new text begins wherever a character does not stand where
// the previous one's advance left the raster position. Every character must be in Helvetica 18; those
// written from outside the view leave no bitmap and are left out.
inline std::vector<DrawnText> textsOf(const std::vector<FeedbackItem>& items, const std::vector<GlyphCall>& calls)
{
    std::vector<DrawnText> texts;
    size_t call = 0;
    float nextX = 0, nextY = 0;
    for (const FeedbackItem& item : items) {
        if (item.kind != FeedbackItem::BITMAP)
            continue;
        while (call < calls.size() && !calls[call].rasterValid)
            ++call;
        if (call == calls.size()) {
            ADD_FAILURE() << "more bitmaps than glutBitmapCharacter calls";
            return texts;
        }
        const GlyphCall glyph = calls[call++];
        EXPECT_EQ(glyph.font, GLUT_BITMAP_HELVETICA_18) << "character '" << char(glyph.character) << "'";
        const FeedbackVertex& at = item.vertices[0];
        if (texts.empty() || std::fabs(at.x - nextX) > 0.01f || std::fabs(at.y - nextY) > 0.01f)
            texts.push_back({"", at.x, at.y, at.r, at.g, at.b});
        texts.back().text += static_cast<char>(glyph.character);
        nextX = at.x + static_cast<float>(glutBitmapWidth(GLUT_BITMAP_HELVETICA_18, glyph.character));
        nextY = at.y;
    }
    while (call < calls.size() && !calls[call].rasterValid)
        ++call;
    EXPECT_EQ(call, calls.size()) << "characters drawn without a bitmap";
    return texts;
}

// Runs draw() under feedback and returns what it produced, keeping the characters it drew for textsOf.
inline std::vector<FeedbackItem> captureWithGlyphs(const std::function<void()>& draw,
                                                   std::vector<GlyphCall>& calls)
{
    glyphCalls().clear();
    std::vector<FeedbackItem> items = captureFeedback(draw);
    calls = glyphCalls();
    return items;
}

// Compares the drawn texts, in order, with the expected ones mapped to the window.
inline void expectTexts(const std::vector<DrawnText>& drawn, const std::vector<ExpectedText>& expected)
{
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExpectedText& want = expected[i];
        const DrawnText& got = drawn[i];
        double wx, wy;
        worldToWindow(want.x, want.y, 0, wx, wy);
        EXPECT_EQ(got.text, want.text) << "text " << i;
        EXPECT_NEAR(got.x, wx, 0.01) << want.text;
        EXPECT_NEAR(got.y, wy, 0.01) << want.text;
        EXPECT_NEAR(got.r, want.r, 0.004) << want.text;
        EXPECT_NEAR(got.g, want.g, 0.004) << want.text;
        EXPECT_NEAR(got.b, want.b, 0.004) << want.text;
    }
}
