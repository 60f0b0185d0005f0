// Guards the game against the desktop it is started from: standard streams that are closed or lead
// nowhere, and a window system that refuses or goes away.
#pragma once

// Call first in main, before anything opens a descriptor or the display. Gives each closed standard
// stream /dev/null, makes a write to a pipe with no reader fail instead of killing the game, and makes a
// fatal failure of GLUT, of the X connection or of an X request end the game with a status of its own
// (platform/exit_status.h), after GLUT's or Xlib's own message on standard error. `programName` names the
// game in GLUT's messages.
void guardProcess(const char* programName);

// Gives each closed descriptor among 0, 1 and 2 /dev/null, so that no descriptor opened later (the X
// connection above all) takes a standard stream's place; false if one could not be given.
bool openStandardStreams();
