// A flat view for mesh tests: an orthographic projection and an identity modelview, so that the window
// coordinates that GL feedback reports map straight back to world units, plus helpers to compare the
// captured faces with the faces a mesh should have.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "support/feedback.h"

namespace flat_view {

// World x from -2 to 2 and y from -1.5 to 1.5 fill the 640x480 test window (160 pixels per unit on both
// axes); z from -100 to 100 keeps even far bolts inside the depth range.
constexpr double HALF_WIDTH = 2.0, HALF_HEIGHT = 1.5, DEPTH = 100.0;

inline void use()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-HALF_WIDTH, HALF_WIDTH, -HALF_HEIGHT, HALF_HEIGHT, -DEPTH, DEPTH);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

struct Point {
    double x, y, z;
};

inline Point toWorld(const FeedbackVertex& v)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {(v.x - viewport[0]) / viewport[2] * 2 * HALF_WIDTH - HALF_WIDTH,
            (v.y - viewport[1]) / viewport[3] * 2 * HALF_HEIGHT - HALF_HEIGHT, (0.5 - v.z) * 2 * DEPTH};
}

inline bool near(const Point& a, const Point& b, double tolerance = 1e-3)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

inline std::string show(const Point& p)
{
    std::ostringstream os;
    os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return os.str();
}

// One face as it reached the GL: its corners in world units and the colour of its first corner.
struct Face {
    std::vector<std::vector<Point>> pieces;  // the polygon, or the triangles it was cut into
    std::vector<Point> corners;              // every corner the pieces use, each once
    FeedbackVertex colour{};
};

// Reads one face of n corners starting at items[at]: the GL may hand a polygon back whole or cut into
// n - 2 triangles, which keep its winding. Returns false when the items there do not make such a face.
inline bool takeFace(const std::vector<FeedbackItem>& items, size_t& at, size_t n, Face& face)
{
    face = Face{};
    if (at >= items.size() || items[at].kind != FeedbackItem::POLYGON)
        return false;
    const size_t pieces = items[at].vertices.size() == n ? 1 : n - 2;
    if (pieces > 1 && items[at].vertices.size() != 3)
        return false;
    face.colour = items[at].vertices[0];
    for (size_t p = 0; p < pieces; ++p, ++at) {
        if (at >= items.size() || items[at].kind != FeedbackItem::POLYGON)
            return false;
        std::vector<Point> piece;
        for (const FeedbackVertex& v : items[at].vertices)
            piece.push_back(toWorld(v));
        face.pieces.push_back(piece);
        for (const Point& corner : piece) {
            bool known = false;
            for (const Point& seen : face.corners)
                known = known || near(seen, corner);
            if (!known)
                face.corners.push_back(corner);
        }
    }
    return face.corners.size() == n;
}

// The face has exactly the expected corners, drawn in their listed order: every piece runs through its
// corners in the same cyclic order as the list, which also fixes which side of the face is its front.
inline testing::AssertionResult sameFace(const Face& face, const std::vector<Point>& expected)
{
    if (face.corners.size() != expected.size())
        return testing::AssertionFailure() << face.corners.size() << " corners, expected " << expected.size();
    for (const std::vector<Point>& piece : face.pieces) {
        std::vector<size_t> order;
        for (const Point& corner : piece) {
            size_t index = 0;
            while (index < expected.size() && !near(expected[index], corner))
                ++index;
            if (index == expected.size())
                return testing::AssertionFailure() << "corner " << show(corner) << " is not one of the face's";
            order.push_back(index);
        }
        int wraps = 0;
        for (size_t i = 0; i < order.size(); ++i)
            wraps += order[(i + 1) % order.size()] < order[i] ? 1 : 0;
        if (wraps != 1)
            return testing::AssertionFailure() << "corners drawn out of the listed order";
    }
    return testing::AssertionSuccess();
}

}  // namespace flat_view
