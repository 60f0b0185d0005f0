// A real GL context for tests that draw, and a clean game state for every test.
#pragma once

#include <gtest/gtest.h>

// Creates, once per process, a GLUT window (single-buffered, with depth) of the given size and makes its
// context current. The first call decides the size.
void ensureGlContext(int width = 640, int height = 480);

// Puts the game back to the state of a fresh process: every field at its start value and the random
// sequence at its start. Keeps the quadric if one was made.
void resetGame();

// Game-rule tests: no window, a fresh game state for every test.
class GameTest : public testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

// Drawing tests: a window and the fixed GL state of start-up (without textures), a fresh game state,
// the modelview matrix at the start-up view and the projection the reshape callback sets.
class GlTest : public testing::Test {
protected:
    void SetUp() override;
};
