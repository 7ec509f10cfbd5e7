// Inserting and deleting columns and rows over a worksheet range: the protection checks, the
// outline tidied before whole lines go, then the cell engine's operation.
#include "sheet/range/shinsertdelete.h"

#include "cellengine/cerangecmd.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeoutline.h"

namespace {

using Operation = uint32_t (*)(RGcRange* range, uint32_t flag);
// Which outline a delete of whole lines tidies first.
enum class Tidy { kNone, kColumns, kRows };

uint32_t FlagOf(const TKValue* argument)
{
    // A missing or empty argument reads as 0, the flag for whole columns or rows.
    if (!argument || (argument->flags & (kTKValMissing | kTKValEmpty))) return 0;
    return uint32_t(TKValueLong(argument));
}

// The four commands share this sequence. Inserts leave tidy at kNone, so they do not touch the
// outline here.
void Checked(TDcRange* range, const TKValue* argument, Operation operation, Tidy tidy = Tidy::kNone)
{
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || SHGetRangeExtent(range, e) != 0)
        TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    // The extent holds first column, row and sheet, then last column, row and sheet, while the
    // test takes the sheet first: columns 1 to 3, rows 4 to 6 on sheet 0 are e = {1, 4, 0, 3, 6,
    // 0} and go in as 0, 1, 4, 0, 3, 6.
    if (SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4]))
        TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, 0);
    if (SHDocumentReadOnly(ws)) TKReportError(kSHErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    const uint32_t flag = FlagOf(argument);
    // This comes before the operation because it needs the lines that are about to go. A nonzero
    // flag skips it.
    if (tidy != Tidy::kNone && flag == 0) SHTidyOutline(range, tidy == Tidy::kRows ? 1 : 0);
    operation(range, flag);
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
    Checked(range, argument, RGRangeDeleteColumns, Tidy::kColumns);
}

void SHRangeDeleteRows(TDcRange* range, const TKValue* argument)
{
    Checked(range, argument, RGRangeDeleteRows, Tidy::kRows);
}
