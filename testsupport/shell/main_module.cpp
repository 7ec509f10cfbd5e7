// The main library's module of the shell's tests, with the shell's own tool entries.
#include "testsupport/shell/main_module.h"

#include "shell/vrdframeworktool.h"
#include "shell/vrdprefstool.h"

#include "framework/kernel/tktool.h"

#include <vector>

namespace {

class CorvexTool : public TKcTool {
public:
    explicit CorvexTool(uint32_t module) : TKcTool(module, 0) {}
    TKcObject* CreateObject(TKClassId, TKcObject*, TKcObject*, uint16_t) override { return nullptr; }
};

TKcTool* CorvexToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) CorvexTool(module); }

const uint32_t kCorvexTexts = W32RegisterModule("CXEN.DLL", nullptr, 0);

}  // namespace

uint32_t TestRegisterMainModule(const W32ModuleEntry* more, size_t count)
{
    // The module keeps the table; a program registers it once.
    static const std::vector<W32ModuleEntry> entries = [&] {
        std::vector<W32ModuleEntry> e = {
            {"CORVEXToolCt", 0, reinterpret_cast<FARPROC>(CorvexToolCt)},
            {"VARDLEToolCt", 0, reinterpret_cast<FARPROC>(VARDLEToolCt)},
            {"PREFSToolCt", 0, reinterpret_cast<FARPROC>(PREFSToolCt)},
        };
        e.insert(e.end(), more, more + count);
        return e;
    }();
    static const uint32_t module = W32RegisterModule("MAINVYNW.DLL", entries.data(), entries.size());
    return module;
}

uint32_t TestCorvexTexts() { return kCorvexTexts; }
