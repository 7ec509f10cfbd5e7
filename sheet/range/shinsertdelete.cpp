// Inserting and deleting columns and rows over a worksheet range: the protection checks, then
// the cell engine's operation.
#include "sheet/range/shinsertdelete.h"

#include "cellengine/cerangecmd.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

namespace {

using Operation = uint32_t (*)(RGcRange* range, uint32_t flag);

uint32_t FlagOf(const TKValue* argument)
{
    if (!argument || (argument->flags & (kTKValMissing | kTKValEmpty))) return 0;
    return uint32_t(TKValueLong(argument));
}

void Checked(TDcRange* range, const TKValue* argument, Operation operation)
{
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || SHGetRangeExtent(range, e) != 0)
        TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    if (SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4]))
        TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, 0);
    if (SHDocumentReadOnly(ws)) TKReportError(kSHErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    operation(range, FlagOf(argument));
}

}  // namespace

void SHRangeInsertColumns(TDcRange* range, const TKValue* argument)
{
    Checked(range, argument, RGRangeInsertColumns);
}

void SHRangeInsertRows(TDcRange* range, const TKValue* argument)
{
    Checked(range, argument, RGRangeInsertRows);
}

void SHRangeDeleteColumns(TDcRange* range, const TKValue* argument)
{
    Checked(range, argument, RGRangeDeleteColumns);
}

void SHRangeDeleteRows(TDcRange* range, const TKValue* argument)
{
    Checked(range, argument, RGRangeDeleteRows);
}
