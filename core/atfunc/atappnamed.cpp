// The value that the application publishes under a name: a text, a number, or the address
// texts of its ranges.
#include "core/atfunc/atinfo.h"
#include "core/atfunc/atinfo_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

namespace {

constexpr int32_t kFirstCellName = 151;  // the name whose answer is its range's first cell
constexpr uint32_t kTextMax = 849;  // bytes of the joined range texts
constexpr uint8_t kNotAvailable = 0x08;  // flags bit of a value that cannot be had now

// A range item of the value, released on every path.
struct RangeItem {
    ATcSheetRange* range;
    RangeItem(TKcObject* object, uint32_t index)
        : range(ATGetInfoServices()->rangeOfObject ? ATGetInfoServices()->rangeOfObject(object, index)
                                                   : nullptr)
    {
    }
    ~RangeItem()
    {
        if (range) range->Release();
    }
    RangeItem(const RangeItem&) = delete;
    RangeItem& operator=(const RangeItem&) = delete;
};

// The coordinate text of the first cell of the first range: sheet part and absolute address.
void PushFirstCell(TKcObject* object)
{
    RangeItem item(object, 0);
    if (!item.range) return FMNStackPushErr();
    CMRefRecord r{};
    item.range->Reference(&r);
    int32_t first = r.fileId >= 0 ? CMFileFirstSheet(uint32_t(r.fileId)) : -1;
    if (first < 0) return FMNStackPushErr();
    gATInfoKeyword = kATKeywordCoordinate;
    AtInfoAddress(
        CMAddrMake(CMAddrColumn(r.first), CMAddrRow(r.first), CMAddrSheet(r.first) + uint32_t(first)));
}

// The texts of every range of the value joined by ";", as many as fit.
void PushRangeTexts(TKcObject* object)
{
    uint32_t options = CMFilesUsed() >= 2 ? 9 : 8;  // range names by their range; sheets with several files
    char text[kTextMax + 1];
    char* end = text;
    for (uint32_t i = 0;; ++i) {
        RangeItem item(object, i);
        if (!item.range) break;
        char* p = end;
        if (p != text) *p++ = ';';
        uint32_t room = uint32_t(text + sizeof text - p);
        if (room > 1 && item.range->WriteText(&p, room, options)) end = p;
    }
    *end = '\0';
    FMNStackPushString(text);
}

void PushValue(const char* name)
{
    const ATInfoServices* services = ATGetInfoServices();
    int32_t id = services->namedValueId ? services->namedValueId(name) : -1;
    ATValue value;
    if (id == -1 || !services->namedValue || !services->namedValue(id, &value.value))
        return FMNStackPushErr();
    const TKValue& v = value.value;
    if (v.flags & kNotAvailable) return FMNStackPushNA();
    switch (v.type) {
    case kTKValText:
        return FMNStackPushString(v.payload ? TKValueText(&v) : "");
    case kTKValLong:
    case kTKValShort:
        return NStackPushReal(TKValueLong(&v));
    case kTKValReal:
        return NStackPushReal(TKValueReal(&v));
    case kTKValObject: {
        auto* object = reinterpret_cast<TKcObject*>(v.payload);
        return id == kFirstCellName ? PushFirstCell(object) : PushRangeTexts(object);
    }
    default:
        return FMNStackPushErr();
    }
}

}  // namespace

void AtNamedValue(int32_t count)
{
    if (count != 1 || !FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackArgToString()) return;
    uint32_t depth = FMNStackDepth();
    if (TKCatch([&] { PushValue(FMNStackStringAt(0)); })) {
        FMNStackDropN(FMNStackDepth() - depth);
        FMNStackPushErr();
    }
    NStackCollapse(1);
}
