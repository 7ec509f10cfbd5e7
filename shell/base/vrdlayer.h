// What the layers above the shell base lend the shell's start-up: the core's one start-up and
// shutdown and the number texts that typed-value conversions use. The cell engine gives the
// table (CECoreLayer); the main library hands it to the shell before bootstrap runs
// (VRDSetCoreLayer, shell/vrdservices.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct VRDCoreLayer {
    uint32_t (*startup)() = nullptr;  // 0, or the error code that ends the start-up
    void (*shutdown)() = nullptr;
    void (*formatNumber)(double number, char* buffer, size_t size) = nullptr;  // the general number format
    bool (*parseNumber)(const char* text, double* number) = nullptr;  // false when it is no number
};
