// The regression command and the reset of its presets.
#include "dataother/docommands.h"

#include "cellengine/cereport.h"
#include "core/dbase/doanalysis.h"
#include "framework/kernel/tkresource.h"

void DORegressionCmd(DOcDSet* set, TKValue* args, uint32_t)
{
    CLcFolder* doc = set->OwnerDocument();
    RGcRange* x = DORebindArgument(doc, &args[0]);
    RGcRange* y = DORebindArgument(doc, &args[1]);
    RGcRange* output = DORebindArgument(doc, &args[2]);
    // Two arrays, because a text that fails to load becomes an empty string in labels but stays
    // null in texts. The release loop works on texts and so never releases the literal.
    const char* texts[kDORegressionLabels];
    const char* labels[kDORegressionLabels];
    for (uint32_t i = 0; i < kDORegressionLabels; ++i) {
        texts[i] = CELoadString(kDORegressionLabelText + i);
        labels[i] = texts[i] ? texts[i] : "";
    }
    CMRefRecord refs[3];
    // Only the value 1 in the fourth argument forces the line through the origin; 0 and every
    // other number fit a constant.
    uint32_t rc = DORegression(DOReferenceOf(x, &refs[0]), DOReferenceOf(y, &refs[1]),
                               DOReferenceOf(output, &refs[2]), TKValueLong(&args[3]) == 1, labels);
    // Released before the report, since a raise would skip this loop.
    for (const char* text : texts)
        if (text) TKResourceRelease(text);
    DOStorePreset(doc, kDOPresetRegressionX, &args[0]);
    DOStorePreset(doc, kDOPresetRegressionY, &args[1]);
    DOStorePreset(doc, kDOPresetRegressionOutput, &args[2]);
    DOStorePreset(doc, kDOPresetRegressionYIntercept, &args[3]);
    DOReportIfFailed(rc);
}

void DORegressionReset(DOcDSet* set)
{
    CLcFolder* doc = set->OwnerDocument();
    for (uint32_t id : {kDOPresetRegressionX, kDOPresetRegressionY, kDOPresetRegressionOutput})
        DOClearPreset(doc, id);
    // The intercept choice goes back to the number 0, the mode with a constant, while the ranges
    // above become empty.
    TKValue zero;
    TKValueInitRecord(&zero);
    TKValueSet(&zero, 0, kTKValLong);
    DOStorePreset(doc, kDOPresetRegressionYIntercept, &zero);
}
