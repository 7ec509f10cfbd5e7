// What the mail tests lend the shell's start-up: the main library with the shell's entries and
// no core layer, as the mail tests open no window.
#include "testsupport/shell/main_module.h"

namespace {

const uint32_t kMain = TestRegisterMainModule(nullptr, 0);

}  // namespace

uint32_t TestMainModule() { return kMain; }
const VRDCoreLayer* TestCoreLayer() { return nullptr; }
