// The ship mesh as the GL receives it, for the player's ship and an enemy, and its flickering glows.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "app/game_state.h"
#include "flat_view.h"
#include "render/ship_model.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

using flat_view::Face;
using flat_view::Point;

using ShipModel = GlTest;

// Cosine and sine of 45 degrees, for the enemy's turn about the ship's axis.
const double HALF_ROOT2 = std::sqrt(0.5);

// Where the ship stands and whether it is an enemy, turned 45 degrees about its axis and flipped to +z.
struct Pose {
    const char* name;
    Point at;
    bool isEnemy;

    // Player: the model point plus at. Enemy: turned 45 degrees, then y and z negated; for example
    // the top fin tip (0, 1, 0) lands at at + (-0.707, -0.707, 0).
    Point toWorld(const Point& m) const
    {
        if (!isEnemy)
            return {at.x + m.x, at.y + m.y, at.z + m.z};
        const double x = HALF_ROOT2 * (m.x - m.y), y = HALF_ROOT2 * (m.x + m.y);
        return {at.x + x, at.y - y, at.z - m.z};
    }
    // Exact inverse of toWorld: for the enemy x - y = 2 * HALF_ROOT2 * m.x, so a further factor of
    // HALF_ROOT2 gives m.x back, and z is negated once more.
    Point toModel(const Point& w) const
    {
        const double x = w.x - at.x, y = w.y - at.y, z = w.z - at.z;
        if (!isEnemy)
            return {x, y, z};
        return {HALF_ROOT2 * (x - y), HALF_ROOT2 * (-x - y), -z};
    }
};

// One unturned pose and one turned pose, at different depths.
const Pose poses[] = {
    {"player's ship", {0.25, -0.25, 2.0}, false},
    {"enemy", {0.5, -0.25, -3.0}, true},
};

// A few faces of the hull and the glows, in model space, with their vertices in drawing order.
struct KnownFace {
    // number is the face's place in drawing order counted from 1, so it indexes hull[number - 1].
    int number;
    std::vector<Point> vertices;
};

// Faces 1 to 9 are quads and faces 10 to 21 are triangles, the split that split() relies on.
const KnownFace knownHullFaces[] = {
    {1, {{-0.05, 0.05, -1}, {0.05, 0.05, -1}, {0.05, -0.05, -1}, {-0.05, -0.05, -1}}},
    {2, {{-0.05, 0.05, -1}, {0.05, 0.05, -1}, {0.1, 0.1, -0.5}, {-0.1, 0.1, -0.5}}},
    {6, {{0, 0.2, -0.5}, {-0.2, 0, -0.5}, {-0.5, 0, 1}, {0, 0.5, 1}}},
    {8, {{0, 0.2, -0.5}, {0.2, 0, -0.5}, {0.5, 0, 1}, {0, 0.5, 1}}},
    {10, {{0, 0.25, 0}, {0, 1, 1}, {-0.1, 0, 1}}},
    {15, {{-1, 0, 1}, {0, 0.1, 1}, {0, -0.1, 1}}},
    {21, {{1, 0, 1}, {0, 0.1, 1}, {0, -0.1, 1}}},
};

// Fin tips in the order their cones and small glows must come; only x and y are compared, since
// the cones stand at z 0.95 to 1.45.
const Point finTips[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};

// Eight vertices: r out along the axes and d along the diagonals, starting on the -x side and
// passing through +y.
std::vector<Point> glowAround(double cx, double cy, double z, double r, double d)
{
    return {{cx - r, cy, z}, {cx - d, cy + d, z}, {cx, cy + r, z}, {cx + d, cy + d, z},
            {cx + r, cy, z}, {cx + d, cy - d, z}, {cx, cy - r, z}, {cx - d, cy - d, z}};
}

// A glow is yellow (1, 1, 0) or orange (1, 0.5, 0), compared exactly; the first item whose first
// vertex has either colour ends the cones in split.
bool isGlowColour(const FeedbackVertex& v)
{
    return v.r == 1 && v.b == 0 && (v.g == 1 || v.g == 0.5f);
}

// The captured ship, split into its parts by their order: 21 hull faces, the cones, five glows.
struct CapturedShip {
    // hull and glows keep the captured corners in the caller's frame; only cones are turned back
    // into model space.
    std::vector<Face> hull;
    std::vector<std::vector<Point>> cones;  // model-space vertices, one list per cone in drawing order
    // Number of captured pieces in each cone, parallel to cones.
    std::vector<size_t> conePieces;
    std::vector<Face> glows;
    // Set only when the items held exactly the expected parts and nothing more.
    bool complete = false;
};

// Walks items with one cursor: 21 hull faces, then cone pieces until a glow colour appears, then
// five octagons. Any shortfall returns early with complete still false, keeping the parts found so
// far for the failure messages.
CapturedShip split(const std::vector<FeedbackItem>& items, const Pose& pose)
{
    CapturedShip ship;
    size_t at = 0;
    for (int i = 1; i <= 21; ++i) {
        Face face;
        if (!flat_view::takeFace(items, at, i <= 9 ? 4 : 3, face))
            return ship;
        ship.hull.push_back(face);
    }
    while (at < items.size() && !isGlowColour(items[at].vertices[0])) {
        // Every piece of a cone lies around one fin tip; a new tip starts the next cone.
        const Point m = pose.toModel(flat_view::toWorld(items[at].vertices[0]));
        int nearest = 0;
        for (int t = 1; t < 4; ++t)
            if (std::hypot(m.x - finTips[t].x, m.y - finTips[t].y) <
                std::hypot(m.x - finTips[nearest].x, m.y - finTips[nearest].y))
                nearest = t;
        // A piece nearest another tip than the current cone's opens a new cone, whose index must
        // equal that tip, so each tip's pieces must be contiguous and in finTips order. Example:
        // after the cones for tips 0 and 1, a piece nearest tip 3 opens index 2 and fails.
        if (ship.cones.empty() || nearest != static_cast<int>(ship.cones.size()) - 1) {
            ship.cones.emplace_back();
            ship.conePieces.push_back(0);
        }
        if (nearest != static_cast<int>(ship.cones.size()) - 1)
            return ship;  // the cones are not in fin-tip order
        for (const FeedbackVertex& v : items[at].vertices)
            ship.cones.back().push_back(pose.toModel(flat_view::toWorld(v)));
        ++ship.conePieces.back();
        ++at;
    }
    for (int i = 0; i < 5; ++i) {
        Face face;
        if (!flat_view::takeFace(items, at, 8, face))
            return ship;
        ship.glows.push_back(face);
    }
    // Items left over after the fifth glow also make the ship incomplete.
    ship.complete = at == items.size();
    return ship;
}

// Expected corners in the caller's frame, for comparison with the captured faces.
std::vector<Point> placed(const Pose& pose, const std::vector<Point>& model)
{
    std::vector<Point> world;
    for (const Point& p : model)
        world.push_back(pose.toWorld(p));
    return world;
}

// Captures one drawShip call with a fixed grey current colour and splits the items for the given
// pose.
CapturedShip captureShip(const Pose& pose)
{
    flat_view::use();
    const auto items = captureFeedback([&] {
        glColor3f(0.75f, 0.75f, 0.75f);
        drawShip(static_cast<float>(pose.at.x), static_cast<float>(pose.at.y), static_cast<float>(pose.at.z),
                 pose.isEnemy);
    });
    return split(items, pose);
}

TEST_F(ShipModel, TwentyOneHullFacesFourConesAndFiveGlowsInDrawingOrder)
{
    for (const Pose& pose : poses) {
        const CapturedShip ship = captureShip(pose);
        // Asserted first, since the checks below index hull and glows directly.
        ASSERT_TRUE(ship.complete) << pose.name << ": " << ship.hull.size() << " hull faces, " << ship.cones.size()
                                   << " cones, " << ship.glows.size() << " glows";
        ASSERT_EQ(ship.cones.size(), 4u) << pose.name;

        for (const KnownFace& known : knownHullFaces)
            EXPECT_TRUE(flat_view::sameFace(ship.hull[known.number - 1], placed(pose, known.vertices)))
                << pose.name << ", face " << known.number;
        // glows[0] is the main octagon around the axis at z 1.01; glows 1 to 4 follow finTips
        // order at z 1.46.
        EXPECT_TRUE(flat_view::sameFace(ship.glows[0], placed(pose, glowAround(0, 0, 1.01, 0.3, 0.2))))
            << pose.name << ", main glow";
        for (int t = 0; t < 4; ++t)
            EXPECT_TRUE(flat_view::sameFace(ship.glows[t + 1],
                                            placed(pose, glowAround(finTips[t].x, finTips[t].y, 1.46, 0.07, 0.05))))
                << pose.name << ", small glow " << t + 1;
    }
}

TEST_F(ShipModel, ThePlayerPointsItsNoseIntoTheScreenAndAnEnemyTurnsToFaceIt)
{
    // Seen in the caller's frame: the nose cap's centre and the tip of the model's top fin.
    for (const Pose& pose : poses) {
        const CapturedShip ship = captureShip(pose);
        ASSERT_TRUE(ship.complete) << pose.name;
        // Nose: the mean of face 1's four corners, model (0, 0, -1). Top fin tip: the corner of
        // face 10 farthest from the axis in x and y, model (0, 1, 1), which lies 1 from it against
        // 0.25 and 0.1 for the others.
        Point nose = {0, 0, 0};
        for (const Point& p : ship.hull[0].corners)
            nose = {nose.x + p.x / 4, nose.y + p.y / 4, nose.z + p.z / 4};
        Point topFinTip = ship.hull[9].corners[0];
        for (const Point& p : ship.hull[9].corners)
            if (std::hypot(p.x - pose.at.x, p.y - pose.at.y) >
                std::hypot(topFinTip.x - pose.at.x, topFinTip.y - pose.at.y))
                topFinTip = p;
        const Point a = pose.at;
        // The enemy's nose points to +z and its top fin swings to (-0.707, -0.707) with z negated;
        // the player's model lands unturned.
        if (pose.isEnemy) {
            EXPECT_TRUE(flat_view::near(nose, {a.x, a.y, a.z + 1})) << flat_view::show(nose);
            EXPECT_TRUE(flat_view::near(topFinTip, {a.x - HALF_ROOT2, a.y - HALF_ROOT2, a.z - 1}))
                << flat_view::show(topFinTip);
        } else {
            EXPECT_TRUE(flat_view::near(nose, {a.x, a.y, a.z - 1})) << flat_view::show(nose);
            EXPECT_TRUE(flat_view::near(topFinTip, {a.x, a.y + 1, a.z + 1})) << flat_view::show(topFinTip);
        }
    }
}

TEST_F(ShipModel, EachConeFlaresFromTheFinTipAndTheShipReachesExactlyItsExtent)
{
    for (const Pose& pose : poses) {
        const CapturedShip ship = captureShip(pose);
        ASSERT_TRUE(ship.complete) << pose.name;
        ASSERT_EQ(ship.cones.size(), 4u) << pose.name;
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(ship.conePieces[t], ship.conePieces[0]) << pose.name << ", cone " << t + 1;
            // Rounded depths in thousandths and slice indices, collected to count the stacks and
            // slices.
            std::set<long> depths, angles;
            bool onTheCone = true;
            for (const Point& p : ship.cones[t]) {
                const double r = std::hypot(p.x - finTips[t].x, p.y - finTips[t].y);
                // Base radius 0.025 at z = 0.95, top radius 0.075 at z = 1.45.
                onTheCone = onTheCone && p.z > 0.95 - 1e-3 && p.z < 1.45 + 1e-3 &&
                            std::fabs(r - (0.025 + 0.1 * (p.z - 0.95))) < 1e-3;
                depths.insert(std::lround(p.z * 1000));
                // Slices start at angle 0 and are 2 pi / 32 apart.
                const double slice = std::atan2(p.y - finTips[t].y, p.x - finTips[t].x) / (2 * M_PI / 32);
                onTheCone = onTheCone && std::fabs(slice - std::round(slice)) < 0.05;
                // atan2 gives -16 to 16 slices; adding 32 and taking the remainder folds -1 onto
                // 31, and 16 and -16 onto 16.
                angles.insert((std::lround(slice) + 32) % 32);
            }
            EXPECT_TRUE(onTheCone) << pose.name << ", cone " << t + 1;
            // 32 stacks have 33 rings of depth, from 0.95 to 1.45.
            EXPECT_EQ(depths.size(), 33u) << pose.name << ", cone " << t + 1 << ": 32 stacks";
            EXPECT_EQ(angles.size(), 32u) << pose.name << ", cone " << t + 1 << ": 32 slices";
        }

        // Bounding box in model space of every vertex: hull and glow corners are turned back
        // through the pose, cone points are already in model space.
        Point low = {1e9, 1e9, 1e9}, high = {-1e9, -1e9, -1e9};
        auto widen = [&](const Point& p) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        };
        for (const Face& face : ship.hull)
            for (const Point& p : face.corners)
                widen(pose.toModel(p));
        for (const auto& cone : ship.cones)
            for (const Point& p : cone)
                widen(p);
        for (const Face& face : ship.glows)
            for (const Point& p : face.corners)
                widen(pose.toModel(p));
        // Expected box: fin tips at 1 plus the top radius 0.075, the nose at z -1, the small glows
        // at z 1.46.
        EXPECT_TRUE(flat_view::near(low, {-1.075, -1.075, -1})) << pose.name << ": " << flat_view::show(low);
        EXPECT_TRUE(flat_view::near(high, {1.075, 1.075, 1.46})) << pose.name << ": " << flat_view::show(high);
    }
}

// Four floats in a row; the GL queries below write all four starting at r.
struct Colour {
    float r, g, b, a;
};

Colour currentColour()
{
    Colour c;
    glGetFloatv(GL_CURRENT_COLOR, &c.r);
    return c;
}

Colour frontEmission()
{
    Colour c;
    glGetMaterialfv(GL_FRONT, GL_EMISSION, &c.r);
    return c;
}

// One letter per glow: Y for a green of 1, otherwise O.
std::string glowNames(const CapturedShip& ship)
{
    std::string names;
    for (const Face& glow : ship.glows)
        names += glow.colour.g == 1 ? 'Y' : 'O';
    return names;
}

// Exact comparison of all four components.
bool same(const Colour& a, const Colour& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(ShipModel, GlowsAlternateYellowAndOrangeAndTheNextShipStartsWithTheOtherColour)
{
    const Pose player = poses[0];
    const Pose enemy = poses[1];
    // State left behind by each drawShip call: the flicker value, the current colour, the front
    // emission and whether lighting is on.
    struct AfterShip {
        int flameFlicker;
        Colour colour, emission;
        bool lighting;
    } after[2];

    flat_view::use();
    const auto items = captureFeedback([&] {
        glColor3f(0.75f, 0.75f, 0.75f);
        drawShip(0.25f, -0.25f, 2.0f, false);
        after[0] = {game.flameFlicker, currentColour(), frontEmission(), glIsEnabled(GL_LIGHTING) == GL_TRUE};
        // A pass-through marker splits the one capture into the items of the two ships.
        glPassThrough(1);
        glColor3f(0.5f, 0.5f, 0.5f);
        drawShip(0.5f, -0.25f, -3.0f, true);
        after[1] = {game.flameFlicker, currentColour(), frontEmission(), glIsEnabled(GL_LIGHTING) == GL_TRUE};
    });
    size_t marker = 0;
    while (marker < items.size() && items[marker].kind != FeedbackItem::PASS_THROUGH)
        ++marker;
    ASSERT_LT(marker, items.size());
    // Items before the marker belong to the player's ship and those after it to the enemy; the
    // marker itself is skipped.
    const CapturedShip first = split({items.begin(), items.begin() + static_cast<long>(marker)}, player);
    const CapturedShip second = split({items.begin() + static_cast<long>(marker) + 1, items.end()}, enemy);
    ASSERT_TRUE(first.complete && second.complete);

    // Five alternating glows end on the colour they started with, and the next ship starts on the
    // other one; after each draw the current colour is the last glow's and the emission is a tenth
    // of it.
    EXPECT_EQ(glowNames(first), "YOYOY");
    EXPECT_EQ(after[0].flameFlicker, 1);
    EXPECT_TRUE(same(after[0].colour, {1, 1, 0, 1}));
    EXPECT_TRUE(same(after[0].emission, {0.1f, 0.1f, 0, 0}));
    EXPECT_TRUE(after[0].lighting);

    EXPECT_EQ(glowNames(second), "OYOYO");
    EXPECT_EQ(after[1].flameFlicker, 0);
    EXPECT_TRUE(same(after[1].colour, {1, 0.5f, 0, 1}));
    EXPECT_TRUE(same(after[1].emission, {0.1f, 0.05f, 0, 0}));
    EXPECT_TRUE(after[1].lighting);
}

TEST_F(ShipModel, TheHullShinesWithTheEmissionLeftByWhatWasDrawnBefore)
{
    // The player's ship drawn once with no emission left in force and once after a player's bolt: the faces
    // seen from their front take the bolt's cyan emission, those seen from behind keep the back material's.
    const Pose player = poses[0];
    // flameFlicker is reset so that both draws start alike; the front emission set here is the one
    // in force when drawShip draws the hull.
    auto hullAfter = [&](const GLfloat* emission) {
        game.flameFlicker = 0;
        glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        return captureShip(player).hull;
    };
    const GLfloat none[] = {0, 0, 0, 0};
    const GLfloat cyan[] = {0, 0.1f, 0.1f, 0};
    const std::vector<Face> plain = hullAfter(none);
    const std::vector<Face> shining = hullAfter(cyan);
    ASSERT_EQ(plain.size(), 21u);
    ASSERT_EQ(shining.size(), 21u);
    int front = 0, back = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const FeedbackVertex& a = plain[i].colour;
        const FeedbackVertex& b = shining[i].colour;
        // An unchanged face counts as seen from behind; a changed one must differ by the cyan
        // emission, within 1e-4.
        if (b.r == a.r && b.g == a.g && b.b == a.b) {
            ++back;
        } else {
            ++front;
            EXPECT_NEAR(b.r - a.r, 0, 1e-4) << "face " << i + 1;
            EXPECT_NEAR(b.g - a.g, 0.1, 1e-4) << "face " << i + 1;
            EXPECT_NEAR(b.b - a.b, 0.1, 1e-4) << "face " << i + 1;
        }
    }
    // Both kinds must occur, so the hull shows faces from both sides.
    EXPECT_GT(front, 0);
    EXPECT_GT(back, 0);
}

TEST_F(ShipModel, TheCallerFindsItsMatrixAsItLeftIt)
{
    GLint depthBefore, depthAfter;
    GLfloat before[16], after[16];
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    // A player's ship and an enemy are both drawn, so each path must leave the stack depth and
    // every matrix entry exactly as it found them.
    drawShip(1, 2, 3, false);
    drawShip(-1, 0.5f, -4, true);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(depthAfter, depthBefore);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]) << "entry " << i;
}

}  // namespace
