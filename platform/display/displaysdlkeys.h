// The virtual key of an SDL2 key (US layout), for the SDL2 backend.
#pragma once

#include <SDL.h>

// 0 for a key the layer has no virtual key for. numLock: the keypad gives digits.
int DisplayVirtualKey(SDL_Scancode scancode, bool numLock);
