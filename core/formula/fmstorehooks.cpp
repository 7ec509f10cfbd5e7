// What the store asks of the formula engine for text and for files: typed text compiled and
// code written back as text for a cell, and a file's formulas brought into compiled code.
#include "core/formula/fmstorehooks.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmsort.h"
#include "core/formula/fmcompile.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmxchg.h"

namespace {

static_assert(kFMCodeBuffer == kCMCompileRoom, "the store's code buffers hold the engine's longest code");

uint32_t CompileForCell(const char* text, CMCellAddr cell, uint8_t* code, uint32_t* errorOffset,
                        uint32_t* length, uint32_t* flags)
{
    FMFormulaFlags compiled = 0;
    uint32_t rc = FMCompileFormula(text, FMCellPositionOf(cell), code, errorOffset, length, &compiled, false);
    *flags = compiled;
    return rc;
}

const CMFormulaTextHooks kTextHooks = {.compile = CompileForCell, .decompile = FMDecompileCellText};
const CMLoadHooks kLoadHooks = {
    .importCode = FMImportFileCode, .extendedValue = FMExtendedValue, .exportCode = FMExportFileCode};

}  // namespace

void FMRegisterStoreHooks()
{
    CMFormulaSetTextHooks(&kTextHooks);
    CMLoadSetHooks(&kLoadHooks);
    CMSortSetCompare(FMSortCompareValues);
}
