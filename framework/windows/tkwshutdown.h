// The library-level shutdown that bootstrap runs last, after the application and its tools
// are gone: the string services, the graphics library, the framework's resource strings, the
// code pages, the memory pools and the window-property atom, in that order.
#pragma once

#include <cstdint>

// The whole sequence; answers 0. No framework memory, string or resource service may be
// used afterwards.
uint32_t TKShutdownServices();
// The framework resource library's pinned string blocks are unpinned and the "Resource" pool
// with its block records goes; the library is no longer the main module.
void TKReleaseResourceLibrary();
