// The main library's module of the shell's tests, with the tool entries they load.
#include "main_module.h"

#include "shell/vrdframeworktool.h"
#include "shell/vrdprefstool.h"

#include "cellengine/cetool.h"
#include "script/sbtool.h"

#include "framework/kernel/tktool.h"
#include "platform/win32/w32module.h"

#include <iterator>

namespace {

class CorvexTool : public TKcTool {
public:
    explicit CorvexTool(uint32_t module) : TKcTool(module, 0) {}
    TKcObject* CreateObject(TKClassId, TKcObject*, TKcObject*, uint16_t) override { return nullptr; }
};

TKcTool* CorvexToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) CorvexTool(module); }
TKcTool* CellEngineToolCt(uint32_t module) { return CEToolCt(module); }

const W32ModuleEntry kMainEntries[] = {
    {"CORVEXToolCt", 0, reinterpret_cast<FARPROC>(CorvexToolCt)},
    {"VARDLEToolCt", 0, reinterpret_cast<FARPROC>(VARDLEToolCt)},
    {"PREFSToolCt", 0, reinterpret_cast<FARPROC>(PREFSToolCt)},
    {"CELLENGINEToolCt", 0, reinterpret_cast<FARPROC>(CellEngineToolCt)},
    {"SBOBJToolCt", 0, reinterpret_cast<FARPROC>(SBOBJToolCt)},
};
const uint32_t kMain = W32RegisterModule("MAINVYNW.DLL", kMainEntries, std::size(kMainEntries));
const uint32_t kCorvexTexts = W32RegisterModule("CXEN.DLL", nullptr, 0);
// The cell engine's texts come with the language module; its own library only has to be there.
[[maybe_unused]] const uint32_t kCellEngineTexts = W32RegisterModule("CELLEN.DLL", nullptr, 0);

}  // namespace

uint32_t TestMainModule() { return kMain; }
uint32_t TestCorvexTexts() { return kCorvexTexts; }
