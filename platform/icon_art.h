// The game's icon: a lit, earth-like planet with two of the player's cyan bolts streaking across it.
#pragma once

#include <cstdint>

// Paints the icon at size x size pixels into `pixels`, row by row from the top, each pixel 0xAARRGGBB with
// straight (not premultiplied) alpha: the order that window icons and our PNG writer both start from.
// Outside the planet and the bolt the icon is fully transparent; edges are antialiased. The same size
// always gives the same pixels. Nothing here touches GL, files or the game state.
void paintIcon(int size, std::uint32_t* pixels);
