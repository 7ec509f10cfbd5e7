// Where the top-level windows of the Win32 layer appear: the headless backend (each window
// paints into its in-memory surface, which tests read and save as PNG) or the SDL2 backend
// (a real window for each top-level window; its keyboard, mouse, focus, size and close
// become the layer's messages; HiDPI scale). The backend serves the windows of the thread
// that starts it.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>
#include <vector>

enum class DisplayKind { None, Headless, Sdl };

// Starts the backend for the calling thread: SDL2 where a display is there (DISPLAY or
// WAYLAND_DISPLAY set) unless VYN_DISPLAY is "headless", headless otherwise or when SDL2
// cannot start. A running backend is stopped first. Answers the kind started.
DisplayKind DisplayStart();
// Starts a given kind (SDL2 falls back to headless when it cannot start).
DisplayKind DisplayStartKind(DisplayKind kind);
// Stops the backend: its native windows close; the layer keeps the surfaces.
void DisplayStop();
DisplayKind DisplayCurrent();

// Test API.
// Paints what is pending and copies a top-level window's surface: 0x00RRGGBB pixels, rows top
// down, at the surface's scale. False for an unknown or child window.
bool DisplayCapture(HWND top, std::vector<uint32_t>* pixels, int* width, int* height);
// Paints what is pending and writes the window's surface as a PNG file.
bool DisplaySavePng(HWND top, const char* path);
// The native (X11) window that shows a top-level window under the SDL2 backend, or 0.
uint64_t DisplayNativeWindow(HWND top);
