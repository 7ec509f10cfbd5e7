// The frequency distribution command.
#include "dataother/docommands.h"

#include "core/dbase/doanalysis.h"

void DODistributionCmd(DOcDSet* set, TKValue* args, uint32_t)
{
    CLcFolder* doc = set->OwnerDocument();
    RGcRange* values = DORebindArgument(doc, &args[0]);
    RGcRange* bins = DORebindArgument(doc, &args[1]);
    // One record for each range, alive until the routine returns, because the references passed to
    // it may point into them.
    CMRefRecord refs[2];
    uint32_t rc = DODistribution(DOReferenceOf(values, &refs[0]), DOReferenceOf(bins, &refs[1]));
    // Stored even when rc is an error, as the report leaves the function.
    DOStorePreset(doc, kDOPresetDistributionValues, &args[0]);
    DOStorePreset(doc, kDOPresetDistributionBins, &args[1]);
    DOReportIfFailed(rc);
}
