// The scenes the picture comparison draws, in the order the scene program writes them.
#pragma once

constexpr int SCENE_WIDTH = 640;
constexpr int SCENE_HEIGHT = 480;
// The narrow view's width: 0.6 of its height, too narrow for the texts that start at x = -9 and -11.
constexpr int NARROW_WIDTH = 288;

enum Scene {
    SCENE_FULL,        // every pool full: enemies, bolts of both sides, particles; the HUD at HARD, recharge ON
    SCENE_TURNED,      // the same turned round to the earth and the sun
    SCENE_UNTEXTURED,  // the planets without their pictures, flat in their colours
    SCENE_GAME_OVER,   // the first wave and GAME OVER!
    SCENE_PAUSED,      // the pause text over the first frame
    SCENE_NARROW,      // the same in a view so narrow that the lines starting furthest left are not drawn
    SCENE_COUNT
};

constexpr const char* SCENE_NAMES[SCENE_COUNT] = {"full", "turned", "untextured", "game over", "paused", "narrow"};
