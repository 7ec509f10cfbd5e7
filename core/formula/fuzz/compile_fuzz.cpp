// Any bytes as formula text: the compiler never crashes, never reads out of bounds, keeps its
// code within the limits and holds no reference record after a failure.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/formula.h"
#include "core/formula/fuzz/fuzz_engine.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEngine(__FILE__);
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the compiler reads a NUL-terminated text
    uint32_t before = CMRefFormulaLiveCount();
    FMCode code[kFMCodeBuffer];
    uint32_t offset = 0, length = 0;
    FMFormulaFlags flags = 0;
    FMCellPosition cell{CMAddrMake(1, 1, 1), 0};
    uint32_t result = FMCompileFormula(text.c_str(), cell, code, &offset, &length, &flags, size & 1);
    if (result == 0) {
        if (length == 0 || length >= kFMCodeLimit) std::abort();
        FMFormulaReleaseRefs(cell, code);
    } else if (length != 0 || offset > text.size()) {
        std::abort();
    }
    if (CMRefFormulaLiveCount() != before) std::abort();
    return 0;
}
