// ZintSort: the sort block found around the selection, the document's sort keys set to the
// selected column and the block's rows sorted by the cell engine, the header preset put back.
#include "sheet/range/shzintsort.h"

#include "cellengine/cefolder.h"
#include "cellengine/cerangecmd.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shsortblock.h"

namespace {

TKValue Long(uint32_t number, uint8_t type = kTKValLong)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, number, type);
    return v;
}

uint32_t HeaderPreset(CLcFolder* doc)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKInvokeById(doc, 0, kCEDocSortHeader, &v, kTKCallCheckOnly);
    const uint32_t on = TKValueLong(&v) ? 1 : 0;
    TKValueClear(&v);
    return on;
}

void SetHeaderPreset(CLcFolder* doc, uint32_t on)
{
    TKValue v = Long(on);
    TKSetById(doc, 0, kCEDocSortHeader, &v, kTKCallQuiet);
    TKValueClear(&v);
}

// The header preset changed for the sort, put back on every way out.
struct PresetRestore {
    CLcFolder* doc = nullptr;
    uint32_t old = 0;
    ~PresetRestore()
    {
        if (doc) SetHeaderPreset(doc, old);
    }
};

// A range made for a block, let go on every way out.
struct HeldRange {
    explicit HeldRange(SHcRange* made) : range(made) { range->AddRef(0); }
    ~HeldRange() { range->Release(0); }
    HeldRange(const HeldRange&) = delete;
    HeldRange& operator=(const HeldRange&) = delete;
    SHcRange* range;
};

}  // namespace

void SHRangeZintSort(TDcRange* range)
{
    CLcFolder* doc = range->document;
    if (!doc) TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    const uint32_t old = HeaderPreset(doc);
    const uint16_t state = SHGetRangeState(range);
    uint32_t wanted = 0;
    if (state & kSHStateOneCell)
        wanted = 1;
    else if (!(state & kSHStateRows) || (state & kSHStateColumns))
        TKReportError(kSHErrSortShape, nullptr, nullptr, nullptr, 0, 0);
    PresetRestore restore;
    if (old != wanted) {
        SetHeaderPreset(doc, wanted);
        restore = {doc, old};
    }
    uint16_t block[6];
    uint32_t headers = 0;
    SHFindSortBlock(range, block, &headers);
    HeldRange sorted(SHRangeOver(range->Record(), block, 0));
    TKExecuteCommand(doc, nullptr, kCEDocSortResetKeys, nullptr, 0, kTKCallQuiet, 0);
    // One key: the selected column, ascending (a one-click sort has no direction to choose),
    // given as a range of the selection's cells that the argument holds.
    uint16_t selected[6];
    SHGetRangeExtent(range, selected);
    TKValue key[3] = {Long(0), Long(0), Long(0)};
    {
        HeldRange column(SHRangeOver(range->Record(), selected, 0));
        TKValueClear(&key[1]);
        TKValueSet(&key[1], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(column.range)), kTKValObject);
    }
    struct Clear {
        TKValue* values;
        ~Clear()
        {
            for (int i = 0; i < 3; ++i) TKValueClear(&values[i]);
        }
    } clear{key};
    TKExecuteCommand(doc, nullptr, kCEDocSortDefineKey, key, 3, kTKCallQuiet, 0);
    RGRangeSortRows(sorted.range);
    // The sort as the recorder sees it: the method with the block's first column, not run again.
    TKValue column = Long(block[0], kTKValShort);
    TKExecuteCommand(range, nullptr, kSHMethodZintSort, &column, 1, kTKCallCheckOnly, 0);
    // The rows that moved are the block's.
    SHFitRowHeights(sorted.range, nullptr, 0);
}
