// The wait for the window system at start-up. Xlib waits for the X server's answers without any limit:
// a server that takes the connection and never answers (wedged, stopped, a stale forwarded display) would
// hold the game for ever, with no window and no word.
#pragma once

// Call just before GLUT connects to the display, with main's arguments (GLUT's -display names it). Until
// displayAnswered, a display that keeps the game waiting longer than a slow but live one ever would ends
// the game with STATUS_NO_DISPLAY (platform/exit_status.h), after one line on standard error naming it.
void boundDisplayWait(int argc, char** argv);

// Call once the window is open: from then on the game waits for the display as long as it takes, so a
// server stopped in play and resumed later finds the game playing on.
void displayAnswered();
