// How a held key's repeats reach the game. Windows and browsers send them as presses alone, with one release
// when the key is let go; X sends a release before each repeated press unless the client asks it not to,
// and then a repeat could not be told from a new press.
#pragma once

// Asks the window system for repeats as presses without releases between them; call once, right after the
// window is made. Where that is already so, or the window system refuses, it does nothing, silently.
void tellKeyRepeatsApart();
