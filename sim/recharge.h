// Energy regain, shield recharge and the fire cool-down.
#pragma once

// Runs at the start of every frame: counts the cool-down down and, at most every 11th frame while the
// player holds fire, regains energy or turns it into shields.
void updateRecharge();
