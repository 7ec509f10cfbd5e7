// The matrix commands: the inverse of a square range and the product of two ranges, each into a
// target range.
#include "dataother/docommands.h"

#include "core/cellmgr/cellmgr.h"
#include "core/dbase/domatrix.h"

void DOMatrixInvertCmd(DOcDSet* set, TKValue* args, uint32_t)
{
    CLcFolder* doc = set->OwnerDocument();
    RGcRange* source = DORebindArgument(doc, &args[0]);
    RGcRange* target = DORebindArgument(doc, &args[1]);
    CMRefRecord refs[2];
    // The source may hold formulas, so any recalculation that is due runs before the routine reads
    // their values.
    CMRecalcIfNeeded(0);
    uint32_t rc = DOInvert(DOReferenceOf(source, &refs[0]), DOReferenceOf(target, &refs[1]));
    // The presets take the rebound ranges, also after a failed inversion such as that of a source
    // two columns wide and one row high.
    DOStorePreset(doc, kDOPresetInvertInput, &args[0]);
    DOStorePreset(doc, kDOPresetInvertOutput, &args[1]);
    DOReportIfFailed(rc);
}

void DOMatrixMultiplyCmd(DOcDSet* set, TKValue* args, uint32_t)
{
    CLcFolder* doc = set->OwnerDocument();
    RGcRange* first = DORebindArgument(doc, &args[0]);
    RGcRange* second = DORebindArgument(doc, &args[1]);
    RGcRange* target = DORebindArgument(doc, &args[2]);
    // Each reference may live in its own record, and all three must hold at the same time during
    // the multiplication, so they can't share one.
    CMRefRecord refs[3];
    CMRecalcIfNeeded(0);
    uint32_t rc = DOMultiply(DOReferenceOf(first, &refs[0]), DOReferenceOf(second, &refs[1]),
                             DOReferenceOf(target, &refs[2]));
    DOStorePreset(doc, kDOPresetMultiplyInput1, &args[0]);
    DOStorePreset(doc, kDOPresetMultiplyInput2, &args[1]);
    DOStorePreset(doc, kDOPresetMultiplyOutput, &args[2]);
    DOReportIfFailed(rc);
}
