/*
 * Runs a drawing callback in GL feedback mode and turns the recorded token stream into
 * FeedbackItem records. captureFeedback switches into feedback mode with a 4,194,304-float buffer,
 * runs draw, then switches back to get the number of values written. It walks that count token by
 * token, and readVertex pulls the seven floats of each GL_3D_COLOR vertex. countItems tallies the
 * result by kind.
 */
#include "support/feedback.h"

namespace {

// Advances at past the seven values of one GL_3D_COLOR vertex: three of window position, then four
// of colour.
FeedbackVertex readVertex(const std::vector<GLfloat>& buffer, size_t& at)
{
    FeedbackVertex v{};
    v.x = buffer[at++];
    v.y = buffer[at++];
    v.z = buffer[at++];
    v.r = buffer[at++];
    v.g = buffer[at++];
    v.b = buffer[at++];
    v.a = buffer[at++];
    return v;
}

}  // namespace

std::vector<FeedbackItem> captureFeedback(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // If the buffer overflowed, used is negative, and the loop below is skipped, so an empty list
    // comes back.
    const GLint used = glRenderMode(GL_RENDER);

    std::vector<FeedbackItem> items;
    size_t at = 0;
    while (used > 0 && at < static_cast<size_t>(used)) {
        const auto token = static_cast<GLint>(buffer[at++]);
        FeedbackItem item{};
        switch (token) {
        case GL_POLYGON_TOKEN: {
            item.kind = FeedbackItem::POLYGON;
            // A polygon record gives its vertex count right after the token, so the number of
            // vertices read varies with it.
            const auto n = static_cast<int>(buffer[at++]);
            for (int i = 0; i < n; ++i)
                item.vertices.push_back(readVertex(buffer, at));
            break;
        }
        case GL_POINT_TOKEN:
            item.kind = FeedbackItem::POINT;
            item.vertices.push_back(readVertex(buffer, at));
            break;
        case GL_LINE_TOKEN:
        // A reset token marks the start of a new line strip; both carry two vertices, so both map
        // to LINE.
        case GL_LINE_RESET_TOKEN:
            item.kind = FeedbackItem::LINE;
            item.vertices.push_back(readVertex(buffer, at));
            item.vertices.push_back(readVertex(buffer, at));
            break;
        case GL_BITMAP_TOKEN:
            item.kind = FeedbackItem::BITMAP;
            item.vertices.push_back(readVertex(buffer, at));
            break;
        case GL_DRAW_PIXEL_TOKEN:
            item.kind = FeedbackItem::DRAW_PIXEL;
            item.vertices.push_back(readVertex(buffer, at));
            break;
        case GL_COPY_PIXEL_TOKEN:
            item.kind = FeedbackItem::COPY_PIXEL;
            item.vertices.push_back(readVertex(buffer, at));
            break;
        case GL_PASS_THROUGH_TOKEN:
            item.kind = FeedbackItem::PASS_THROUGH;
            // A pass-through record carries one float, the value given to glPassThrough, and no
            // vertex.
            item.token = buffer[at++];
            break;
        default:
            return items;  // unknown token: the buffer cannot be read further
        }
        items.push_back(item);
    }
    return items;
}

int countItems(const std::vector<FeedbackItem>& items, FeedbackItem::Kind kind)
{
    int count = 0;
    for (const FeedbackItem& item : items)
        count += item.kind == kind ? 1 : 0;
    return count;
}
