// The heads-up display as the GL receives it: every text with its place and colour, and the three bars.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/game_state.h"
#include "hud/hud.h"
#include "hud/text.h"
#include "support/feedback.h"
#include "support/gl_context.h"
#include "text_capture.h"

namespace {

constexpr float HINT_GREY = 0.25f;

// The texts the HUD should draw for the current game state, in drawing order.
std::vector<ExpectedText> expectedHudTexts()
{
    std::vector<ExpectedText> texts = {
        {"LEVEL:", -4, 11, 1, 1, 1},
        {std::to_string(game.level), 0, 11, 1, 1, 1},
        {"SCORE:", -4, 10, 1, 1, 1},
        {std::to_string(game.score), 0, 10, 1, 1, 1},
        {"SHIELDS:", -5, -9, 1, 1, 1},
        {"ARMOUR:", -5, -10, 1, 1, 1},
        {"ENERGY:", -5, -11, 1, 1, 1},
    };
    if (game.gameOver)
        texts.push_back({"GAME OVER!", -2, 1, 1, 1, 1});
    if (game.difficulty == 0)
        texts.push_back({"DIFFICULTY: EASY", -4, 9, 0, 1, 0});
    else if (game.difficulty == 1)
        texts.push_back({"DIFFICULTY: MEDIUM", -4, 9, 1, 1, 0});
    else if (game.difficulty == 2)
        texts.push_back({"DIFFICULTY: HARD", -4, 9, 1, 0, 0});
    texts.push_back({"PRESS 'F3' OR 'P' TO PAUSE GAME AND FOR CONTROL HELP", -9, 8, HINT_GREY, HINT_GREY, HINT_GREY});
    if (game.shieldRechargeMode)
        texts.push_back({"SHIELD RECHARGE MODE: ON", -5, -8, 0, 1, 1});
    else
        texts.push_back({"SHIELD RECHARGE MODE: OFF", -5, -8, 0.5f, 0.5f, 0.5f});
    return texts;
}

struct Corner {
    double x, y;
};

// One bar: the corners (-1, top), (-1, bottom), (end, bottom), (end, top) with end = value * 0.06 - 1.
struct ExpectedBar {
    int32_t value;
    float top, bottom;
    float r, g, b;
};

// The triangles the GL made of one bar, gathered by colour in drawing order.
struct DrawnBar {
    std::vector<FeedbackVertex> vertices;
};

std::vector<DrawnBar> barsOf(const std::vector<FeedbackItem>& items)
{
    std::vector<DrawnBar> bars;
    const FeedbackVertex* last = nullptr;
    for (const FeedbackItem& item : items) {
        if (item.kind != FeedbackItem::POLYGON)
            continue;
        const FeedbackVertex& first = item.vertices[0];
        if (last == nullptr || first.r != last->r || first.g != last->g || first.b != last->b)
            bars.emplace_back();
        bars.back().vertices.insert(bars.back().vertices.end(), item.vertices.begin(), item.vertices.end());
        last = &item.vertices[0];
    }
    return bars;
}

// Every vertex the GL received for the bar is one of its four corners, and every corner is used.
void expectBar(const DrawnBar& drawn, const ExpectedBar& want)
{
    const double end = static_cast<float>(want.value * 0.06 - 1);
    const Corner world[] = {{-1, want.top}, {-1, want.bottom}, {end, want.bottom}, {end, want.top}};
    Corner window[4];
    for (int c = 0; c < 4; ++c)
        worldToWindow(world[c].x, world[c].y, 0, window[c].x, window[c].y);
    bool used[4] = {};
    for (const FeedbackVertex& v : drawn.vertices) {
        bool isCorner = false;
        for (int c = 0; c < 4; ++c) {
            if (std::fabs(v.x - window[c].x) < 0.01 && std::fabs(v.y - window[c].y) < 0.01) {
                used[c] = true;
                isCorner = true;
            }
        }
        EXPECT_TRUE(isCorner) << "bar of value " << want.value << ": vertex at " << v.x << ", " << v.y;
        EXPECT_NEAR(v.r, want.r, 0.004) << "bar of value " << want.value;
        EXPECT_NEAR(v.g, want.g, 0.004) << "bar of value " << want.value;
        EXPECT_NEAR(v.b, want.b, 0.004) << "bar of value " << want.value;
    }
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(used[c]) << "bar of value " << want.value << ": corner " << c << " missing";
}

class Hud : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // With a zero normal anything drawn lit comes out at a tenth of its colour (the scene's ambient
        // alone), so every exact colour below also says that lighting was off when it was drawn.
        glNormal3f(0, 0, 0);
    }

    // Draws the HUD under feedback and checks every text, then returns the bars drawn after them.
    std::vector<DrawnBar> drawAndCheckTexts()
    {
        std::vector<GlyphCall> calls;
        const std::vector<FeedbackItem> items = captureWithGlyphs(drawHud, calls);
        expectTexts(textsOf(items, calls), expectedHudTexts());
        // The bars come after the last text.
        bool barSeen = false;
        for (const FeedbackItem& item : items) {
            barSeen = barSeen || item.kind == FeedbackItem::POLYGON;
            EXPECT_FALSE(barSeen && item.kind == FeedbackItem::BITMAP) << "text drawn after a bar";
        }
        return barsOf(items);
    }
};

TEST_F(Hud, ShowsLevelScoreLabelsDifficultyHintAndRechargeModeAtTheirPlaces)
{
    game.level = 7;
    game.score = 1230;
    drawAndCheckTexts();
}

TEST_F(Hud, WritesANegativeScoreWithItsMinusSignAtZero)
{
    game.score = -10;
    drawAndCheckTexts();
}

TEST_F(Hud, ShowsGameOverInWhiteAboveTheCentreOnceTheGameIsOver)
{
    game.gameOver = true;
    game.shieldRechargeMode = true;
    drawAndCheckTexts();
}

TEST_F(Hud, ShowsEachDifficultyInItsColourAndNoLineForAnyOtherValue)
{
    for (const int32_t difficulty : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        game.difficulty = difficulty;
        drawAndCheckTexts();
    }
}

TEST_F(Hud, ShowsShieldRechargeModeOnInCyanAndOffInGrey)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "mode on" : "mode off");
        game.shieldRechargeMode = on;
        drawAndCheckTexts();
    }
}

TEST_F(Hud, BarsRunFromMinusOneBySixHundredthsOfTheirValueWithoutClamping)
{
    struct Values {
        int32_t shields, armour, energy;
    };
    const Values cases[] = {
        {100, 100, 100},  // full: six units long
        {0, 37, -10},     // empty: no width; negative: reaching left of -1
        {101, 1, 250},    // above 100: longer than six units
    };
    for (const Values& values : cases) {
        SCOPED_TRACE(testing::Message() << "shields " << values.shields << ", armour " << values.armour
                                        << ", energy " << values.energy);
        game.shields = values.shields;
        game.armour = values.armour;
        game.energy = values.energy;
        const std::vector<DrawnBar> bars = drawAndCheckTexts();
        ASSERT_EQ(bars.size(), 3u);
        expectBar(bars[0], {values.shields, -8.5f, -9.0f, 0, 0, 1});
        expectBar(bars[1], {values.armour, -9.5f, -10.0f, 0, 1, 0});
        expectBar(bars[2], {values.energy, -10.5f, -11.0f, 1, 0, 1});
    }
}

TEST_F(Hud, LeavesLightingOnTheColourMagentaAndTheMatricesAsTheyWere)
{
    GLfloat viewBefore[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, viewBefore);
    for (const bool lightingBefore : {true, false}) {
        SCOPED_TRACE(lightingBefore ? "lighting on before" : "lighting off before");
        if (lightingBefore)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        drawHud();
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], 1);
        EXPECT_FLOAT_EQ(colour[1], 0);
        EXPECT_FLOAT_EQ(colour[2], 1);
        GLfloat viewAfter[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, viewAfter);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(viewAfter[i], viewBefore[i]);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Hud, InAWindowNarrowerThanAboutThreeQuartersOfItsHeightThePauseHintIsMissingWhole)
{
    // 0.7 of the height: x = -9 lies outside the view, x = -5 still inside.
    reshape(336, 480);
    glMatrixMode(GL_MODELVIEW);
    std::vector<ExpectedText> expected = expectedHudTexts();
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](const ExpectedText& t) { return t.x == -9; }),
                   expected.end());
    ASSERT_EQ(expected.size(), expectedHudTexts().size() - 1);
    std::vector<GlyphCall> calls;
    const auto items = captureWithGlyphs(drawHud, calls);
    expectTexts(textsOf(items, calls), expected);
}

TEST_F(Hud, TextDrawsEveryCharacterFromTheRasterPositionAndNothingForAnEmptyString)
{
    glDisable(GL_LIGHTING);
    glColor3f(0.5f, 0.25f, 1);
    std::vector<GlyphCall> calls;
    const auto items = captureWithGlyphs(
        [] {
            glRasterPos2i(3, -2);
            drawText("");
            glRasterPos2i(-6, 4);
            drawText("Ab 1!");
        },
        calls);
    expectTexts(textsOf(items, calls), {{"Ab 1!", -6, 4, 0.5f, 0.25f, 1}});
    glEnable(GL_LIGHTING);
}

}  // namespace
