// Standard output for the game's few lines, written so that a stream nobody takes in never holds the game
// up: a pipe that is full and never read, a terminal stopped with Ctrl+S.
#pragma once

// Writes `text` and a newline to standard output in one piece, without ever waiting for room. The line
// goes out whole whenever standard output takes it at once; when it would have to wait, the line (or
// what is left of it) is lost, as it is with standard output closed or a pipe whose reader has gone.
// True when the whole line was written. Expects SIGPIPE ignored, as guardProcess leaves it.
bool writeLineWithoutWaiting(const char* text);
