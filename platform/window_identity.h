// Tells the desktop whose window the game's is: its class, to match the menu entry, and its icon.
#pragma once

// Sets the class ("orbellan") and the icon of the current GLUT window's top-level X window; call once, right
// after the window is made. Without an X window behind the current GL context it does nothing, silently.
void nameWindow();
