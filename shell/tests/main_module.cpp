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

}  // namespace

uint32_t TestMainModule() { return TestRegisterMainModule(nullptr, 0); }
const VRDCoreLayer* TestCoreLayer() { return &kWindowLayer; }
