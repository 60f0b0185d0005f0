// Which key typed the character GLUT reports. With Ctrl held, X types 27, the code of Esc, for 3, keypad
// 3, [ and { as well, and GLUT passes on the code alone.
#pragma once

// The character the key that typed `key` types without Ctrl: 27 again for the Esc key itself (Ctrl+Esc is
// still Esc), '3' for Ctrl+3 and Ctrl+keypad 3, '[' for Ctrl+[ and '{' for Ctrl+{. Answers once per key
// press; a `key` that the last key press did not type (it came from elsewhere) is returned as it is.
unsigned char typedWithoutControl(unsigned char key);
