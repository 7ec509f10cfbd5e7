// The splash window: a borderless window centred on the screen with the product picture, the
// product caption and the version text, painted once into a memory device context when it
// is made; painting only copies that picture.
#pragma once

#include "platform/win32/w32types.h"

// 1 unless a switch P, Q, S or W, "EMBEDDING" or a file name is on the command line.
int VRDSplashWanted(const char* commandLine);
// Registers the class with the instance, makes, shows and paints the window; 0 when the
// class cannot be registered.
HWND VRDCreateSplash(HINSTANCE instance);
// Destroys the window (when there is one) and unregisters the class.
void VRDCloseSplash(HWND window, HINSTANCE instance);
