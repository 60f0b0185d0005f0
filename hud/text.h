// The one text routine of the HUD and the pause screen.
#pragma once

// Draws the string at the current raster position in Helvetica 18; sets neither position nor colour.
void drawText(const char* text);
