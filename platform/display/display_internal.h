// The display backends behind display.h.
#pragma once

#include "platform/display/display.h"
#include "platform/win32/w32display.h"

#include <memory>

// The headless backend: surfaces stay in memory.
std::unique_ptr<W32DisplayBackend> DisplayMakeHeadless();

// The SDL2 backend, or null when SDL2 cannot open its video subsystem.
class DisplaySdlBackend : public W32DisplayBackend {
public:
    // The native (X11) window of a top-level window, or 0.
    virtual uint64_t NativeWindow(HWND top) = 0;
};
std::unique_ptr<DisplaySdlBackend> DisplayMakeSdl();
