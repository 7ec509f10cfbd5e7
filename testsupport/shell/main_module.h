// The main library's module as the shell's tests know it: registered once for the whole test
// program with the shell's own tool entries (VARDLE's, the preferences', and a CORVEX that makes
// nothing) and those of the layers above that the program links, and the CORVEX tool's text
// module. Each program that starts the shell says what its layers lend the start-up.
#pragma once

#include "platform/win32/w32module.h"
#include "shell/base/vrdlayer.h"

#include <cstddef>
#include <cstdint>

uint32_t TestMainModule();  // the program's: TestRegisterMainModule with its layers' entries
const VRDCoreLayer* TestCoreLayer();  // the program's: the core layer it links, or null
uint32_t TestCorvexTexts();

// Registers the main library's module with the shell's entries and the entries given.
uint32_t TestRegisterMainModule(const W32ModuleEntry* more, size_t count);
