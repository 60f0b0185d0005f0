/*
 * Draws one triangle as a polygon while capturing feedback, then expects exactly one captured
 * polygon with three vertices, which shows the test GL context responds.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "support/feedback.h"
#include "support/gl_context.h"

using SmokeGl = GlTest;

TEST_F(SmokeGl, ContextAnswersAndFeedbackCapturesAPolygon)
{
    const auto items = captureFeedback([] {
        glBegin(GL_POLYGON);
        glVertex3f(0, 0, 0);
        glVertex3f(1, 0, 0);
        glVertex3f(0, 1, 0);
        glEnd();
    });
    ASSERT_EQ(countItems(items, FeedbackItem::POLYGON), 1);
    EXPECT_EQ(items[0].vertices.size(), 3u);
}
