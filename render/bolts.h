// Laser bolts of both sides: the bolt mesh and the passes that move, draw and retire them.
#pragma once

// The eight-faced double pyramid, 0.2 wide and 1.0 long on z, at (x, y, z). Sets no colour or material.
void drawBoltShape(float x, float y, float z);

// Moves every player bolt 0.5 toward -z, draws it cyan, and retires those beyond the far end.
void drawLasers();

// Moves every enemy bolt toward +z, faster at higher levels, draws it red, and retires those past the player.
void drawEnemyLasers();

// Draws bolt k of enemy e.
void drawEnemyLaser(int enemy, int slot);
