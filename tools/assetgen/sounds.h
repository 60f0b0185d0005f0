// The three sounds of the game, each ready to write (faded, free of DC, at its peak level).
#pragma once

#include "wave.h"

// Peak level of every sound, dBFS: loud, with a little headroom.
constexpr double PEAK_DB = -2.0;

// A short bright zap whose pitch falls: the player's laser leaving the ship.
Sound makeLaser();
// A crackling energy impact: a bolt striking shields or hull.
Sound makeEnergyBang();
// A heavy explosion rumble with a long decay: an enemy ship destroyed.
Sound makeDestruct();
