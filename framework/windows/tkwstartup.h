// The window layer's start-up and shutdown: the application's share of the window layer, its
// input state machine, the "TESK" atom, and the hooks the kernel keeps for the window layer
// (the undo log's repaint, frame refresh and focus after a roll-back, how windows are
// closed, and when property notices are posted).
#pragma once

#include <cstdint>

// Brings the window layer up once; a second call changes nothing. 0, or the code that kept it
// from coming up (out of memory), with nothing left made.
uint32_t TKWindowsStartup();
// Takes back what the start-up made.
void TKWindowsShutdown();
// Whether the window layer is up with its hooks in place.
bool TKWindowsUp();
