// Captures what a drawing pass sends to the GL, through GL feedback mode.
#pragma once

#include <GL/gl.h>
#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;         // window coordinates
    float r, g, b, a;      // colour after lighting
};

struct FeedbackItem {
    enum Kind { POLYGON, POINT, LINE, BITMAP, DRAW_PIXEL, COPY_PIXEL, PASS_THROUGH } kind;
    std::vector<FeedbackVertex> vertices;  // for bitmaps: the raster position
    float token = 0;                       // for pass-through markers: the value given to glPassThrough
};

// Runs draw() in GL_FEEDBACK mode with GL_3D_COLOR and returns the primitives it produced, in order.
// Primitives clipped away entirely do not appear.
std::vector<FeedbackItem> captureFeedback(const std::function<void()>& draw);

// Counts the items of one kind.
int countItems(const std::vector<FeedbackItem>& items, FeedbackItem::Kind kind);
