// The application's frame modes, as the layers below the shell switch them for a while (a
// dialog, a search, a close).
#pragma once

#include <cstdint>

// The mode (0 to 24) on every application view frame of the application; nothing without one.
void TKAppSetMode(uint32_t mode, bool on);
