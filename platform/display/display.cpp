// The choice of display backend at start, and stopping it.
#include "platform/display/display_internal.h"

#include "platform/win32/w32dialog.h"
#include "platform/win32/w32msgboxscreen.h"

#include <cstdlib>
#include <cstring>

namespace {

// Owns the one running backend and connects it to the Win32 layer, which gets only a raw pointer.
// DisplayStart picks a kind from the environment and leaves the work to DisplayStartKind, which
// stops the old backend before it makes another.
std::unique_ptr<W32DisplayBackend> running;
// None exactly when no backend is running.
DisplayKind runningKind = DisplayKind::None;

bool Set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

DisplayKind DisplayStartKind(DisplayKind kind)
{
    // Comes before the test for None, so asking for None also stops a running backend.
    DisplayStop();
    if (kind == DisplayKind::None) return DisplayKind::None;
    if (kind == DisplayKind::Sdl) {
        if (auto sdl = DisplayMakeSdl()) {
            running = std::move(sdl);
            runningKind = DisplayKind::Sdl;
        }
    }
    // Reached for a headless request and also when SDL2 gave no backend.
    if (!running) {
        running = DisplayMakeHeadless();
        runningKind = DisplayKind::Headless;
    }
    W32SetDisplayBackend(running.get());
    W32SetMessageBoxScreen(W32ShowMessageBox);
    // A user at an SDL2 window answers modal dialogs and menus; headless, nobody will.
    W32SetInteractiveInput(runningKind == DisplayKind::Sdl);
    return runningKind;
}

DisplayKind DisplayStart()
{
    const char* wanted = std::getenv("VYN_DISPLAY");
    bool headless = wanted && std::strcmp(wanted, "headless") == 0;
    bool display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
    return DisplayStartKind(!headless && display ? DisplayKind::Sdl : DisplayKind::Headless);
}

void DisplayStop()
{
    if (!running) return;
    // The layer must let go of the raw pointer before the reset destroys the backend.
    W32SetDisplayBackend(nullptr);
    W32SetMessageBoxScreen(nullptr);
    W32SetInteractiveInput(false);
    running.reset();
    runningKind = DisplayKind::None;
}

DisplayKind DisplayCurrent() { return runningKind; }

uint64_t DisplayNativeWindow(HWND top)
{
    if (runningKind != DisplayKind::Sdl) return 0;
    // The cast relies on runningKind being Sdl only while running holds the backend from
    // DisplayMakeSdl.
    return static_cast<DisplaySdlBackend*>(running.get())->NativeWindow(top);
}
