// The ranges the game state must stay in whatever the input; the soak checks them after every frame.
// That no pool slot index leaves its array is checked where the index is used: the sanitizer build's
// UndefinedBehaviorSanitizer tests every index into the GameState arrays against the array's bound and
// stops the process at the first one outside it.
#pragma once

#include <cstddef>

// Checks every counter, flag and position of `game`. Returns true when all hold; otherwise writes the
// first broken rule into message (at most size bytes) and returns false.
//   shields 0..101, armour 0..100, energy 0..100, fireCooldown 0..10, rechargeTimer >= 0,
//   flameFlicker 0 or 1, difficulty 0..2, level >= 1, a lost game has shields and armour at 0,
//   live enemies with toughness no higher than their wave's, enemy counters >= 0,
//   particle lives whole numbers 0..1000, live particles' sizes 0..3 and colours 0..1,
//   no position, velocity or camera angle NaN or infinite, live enemies not beyond the far edge,
//   stars within the field.
bool checkInvariants(char* message, size_t size);
