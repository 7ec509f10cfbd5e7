// A link from the evaluating cell to another application, through the OLE tool's link
// interface of the owner of a block of cells.
#include "core/atfunc/atinfo.h"
#include "core/atfunc/atinfo_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

#include <algorithm>

namespace {

constexpr int32_t kWholeSheets = 256;  // a count the user leaves off

// A count argument: its whole value, at least 1.
int32_t CountAt(uint32_t depth)
{
    double whole = FMTruncNudgedValue(FMNStackAt(depth)->number);
    return int32_t(std::clamp(whole, 1.0, 65536.0));
}

// The answer of the link for the block, the texts and the counts flag, pushed.
void PushLink(CMCellAddr cell, CMCellAddr last, const char* const texts[4], bool countsGiven)
{
    const ATInfoServices* services = ATGetInfoServices();
    ATcSheetRange* range = services->makeRange ? services->makeRange(cell, last) : nullptr;
    if (!range) return FMNStackPushNA();
    struct Release {
        ATcSheetRange* range;
        ~Release() { range->Release(); }
    } hold{range};
    auto* link = static_cast<ATcOleLink*>(range->OwnerIface(kATOleLinkIface));
    CECellValue answer{};
    if (!link || !link->Link(cell, texts, range, countsGiven, &answer)) return FMNStackPushErr();
    switch (answer.kind & ~kCEValueFromFormula) {
    case kCEValueBlank:
        return FMNStackPushStringRef("");
    case kCEValueString:
        return FMNStackPushString(answer.payload.text ? answer.payload.text : "");
    case kCEValueNumber:
    case kCEValuePacked:
    case kCEValueErr:
    case kCEValueNA:
        return FMNStackPushValue(&answer);
    default:
        return FMNStackPushErr();
    }
}

}  // namespace

void AtOleLink(int32_t count)
{
    if (count < 3 || count > 7 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count), counts = 0;
    NStackClassifyArgs(n - 1);
    // From the last argument back: numbers until the first text, then texts only.
    while (counts < n && NStackClassifyAt(counts) == kFMTagNumber) ++counts;
    uint32_t texts = n - counts;
    bool fits = texts >= 3 && texts <= 4 && (!counts || texts == 4);
    for (uint32_t d = counts; fits && d < n; ++d) fits = NStackClassifyAt(d) & kFMTagString;
    if (!fits) {
        AtCheckArgCount(count, 0);
        return;
    }
    const char* text[4] = {};
    for (uint32_t i = 0; i < texts; ++i) text[i] = FMNStackStringAt(n - 1 - i);
    int32_t rows = 1, columns = 1, sheets = 1;
    if (counts) {
        rows = CountAt(counts - 1);
        columns = counts >= 2 ? CountAt(counts - 2) : kWholeSheets;
        sheets = counts >= 3 ? CountAt(counts - 3) : kWholeSheets;
    }
    CMCellAddr cell = FMEvalCellAddr();
    int32_t file = CMSheetFileIndex(CMAddrSheet(cell));
    int32_t lastSheet = file >= 0 ? CMFileLastSheet(uint32_t(file)) : int32_t(CMAddrSheet(cell));
    CMCellAddr last =
        CMAddrMake(std::min<uint32_t>(CMAddrColumn(cell) + uint32_t(columns) - 1, 255),
                   std::min<uint32_t>(CMAddrRow(cell) + uint32_t(rows) - 1, 65535),
                   std::min<uint32_t>(CMAddrSheet(cell) + uint32_t(sheets) - 1, uint32_t(lastSheet)));
    uint32_t depth = FMNStackDepth();
    if (TKCatch([&] { PushLink(cell, last, text, counts != 0); })) {
        FMNStackDropN(FMNStackDepth() - depth);
        FMNStackPushErr();
    }
    NStackCollapse(n);
}
