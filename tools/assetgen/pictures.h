// The three planet textures, each a 1024 x 512 map of a whole sphere (see image.h).
#pragma once

#include "image.h"

// Grey regolith with darker maria and craters of many sizes, lit from the west so rims and shadows show.
Image makeMoonMap();
// Deep blue oceans, continents in greens, browns and desert tones, polar ice and wisps of cloud.
Image makeEarthMap();
// A glowing orange-yellow surface of granulation cells with bright faculae and dark sunspots.
Image makeSunMap();
