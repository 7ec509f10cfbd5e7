// What the shell's own floor lends its tests' start-up: the shell's tool entries, and the window
// layer as the core (the cell engine starts it above the shell).
#include "testsupport/shell/main_module.h"

#include "framework/windows/tkwstartup.h"

namespace {

const VRDCoreLayer kWindowLayer = {
    .startup = TKWindowsStartup,
    .shutdown = TKWindowsShutdown,
    .formatNumber = nullptr,
    .parseNumber = nullptr,
};

// Registered as the program starts, as the main library is there before any test.
const uint32_t kMain = TestRegisterMainModule(nullptr, 0);

}  // namespace

uint32_t TestMainModule() { return kMain; }
const VRDCoreLayer* TestCoreLayer() { return &kWindowLayer; }
