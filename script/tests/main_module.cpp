// What the layers up to the script objects lend the start-up of the shell's tests that run here:
// the cell engine's and the script objects' tool entries, the run of a script file, the engine's
// text module and its core layer.
#include "testsupport/shell/main_module.h"

#include "cellengine/cecorelayer.h"
#include "cellengine/cetool.h"
#include "script/sbtool.h"
#include "script/scbridge.h"
#include "script/wkvitool.h"
#include "script/wsltool.h"

#include <iterator>

namespace {

TKcTool* CellEngineToolCt(uint32_t module) { return CEToolCt(module); }

const W32ModuleEntry kEntries[] = {
    {"CELLENGINEToolCt", 0, reinterpret_cast<FARPROC>(CellEngineToolCt)},
    {"SBOBJToolCt", 0, reinterpret_cast<FARPROC>(SBOBJToolCt)},
    {"SEDefaultClassControl", 0, reinterpret_cast<FARPROC>(SEDefaultClassControl)},
    {"WKVIToolCt", 0, reinterpret_cast<FARPROC>(WKVIToolCt)},
    {"WSLToolCt", 0, reinterpret_cast<FARPROC>(WSLToolCt)},
    {nullptr, 2948, reinterpret_cast<FARPROC>(RunScriptFile)},
};
// The cell engine's texts come with the language module; its own library only has to be there.
[[maybe_unused]] const uint32_t kCellEngineTexts = W32RegisterModule("CELLEN.DLL", nullptr, 0);

// Registered as the program starts, as the main library is there before any test.
const uint32_t kMain = TestRegisterMainModule(kEntries, std::size(kEntries));

}  // namespace

uint32_t TestMainModule() { return kMain; }
const VRDCoreLayer* TestCoreLayer() { return CECoreLayer(); }
