// The named-style table in the display database stream: record 2688 with the table's
// counts, then record 2689 per entry with its slot index and body; old archives keep
// catalogue format codes in the older numbering. Loading checks every count and index.
#include "cellengine/cefmtword.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"

#include <cstring>

namespace {

enum : uint16_t { kTagTable = 2688, kTagEntry = 2689 };

constexpr uint32_t kMostSlots = 1u << 16;
constexpr uint32_t kDateNewNumbering = 971014;

[[noreturn]] void Damaged() { TKThrow(kTKErrReadFailed); }

}  // namespace

void SHNamedStyle::SaveBody(SHStream& s) const
{
    s.PutBytes(name, uint32_t(std::strlen(name) + 1));
    s.PutU16(styleId);
    uint32_t code = formatCode;
    if (s.OldNumbering() && (code & kCEFmtCatalogue))
        CEFormatNumberForOldFile(&code, s.version == kSHVersionOld);
    s.PutU32(code);
    for (uint32_t b : border) s.PutU32(b);
}

void SHNamedStyle::LoadBody(SHStream& s, WSMHANDLE manager, bool keepSubscription, bool clearName)
{
    s.GetText(name, sizeof name);
    if (clearName) std::memset(name, 0, sizeof name);
    styleId = s.GetU16();
    formatCode = s.GetU32();
    if ((s.date < kDateNewNumbering || s.OldNumbering()) && (formatCode & kCEFmtCatalogue))
        CEFormatNumberFromOldFile(&formatCode, s.version == kSHVersionOld);
    for (uint32_t& b : border) b = s.GetU32();
    formatCode &= ~kSHFormatNamedStyle;
    if (!keepSubscription) {
        WSMSubscribe(manager, styleId, 1);
        subscribed = manager;
    }
}

void SHNamedStyleTable::SaveTo(SHStream& s)
{
    bool partial = s.flags & kSHArchiveClipboard;
    s.Begin(kTagTable);
    s.PutU32(capacity);
    s.PutU32(highWater);
    s.PutU32(partial ? marked : live);
    s.End();
    for (uint32_t i = 0; i < highWater; ++i) {
        SHNamedStyle* e = Entry(i);
        if (!e || (partial && !e->mark)) continue;
        s.Begin(kTagEntry);
        s.PutU32(i);
        e->SaveBody(s);
        s.End();
    }
}

void SHNamedStyleTable::LoadFrom(SHStream& s)
{
    s.Begin(kTagTable);
    uint32_t cap = s.GetU32(), high = s.GetU32(), count = s.GetU32();
    s.End();
    if (high < 1 || cap < high || cap > kMostSlots || count > high - 1) Damaged();
    // The entries are read aside; the table takes them only when all of them were read.
    auto* slots = static_cast<SHSlotEntry**>(
        TKMemAlloc(kTKGeneralPool, cap * uint32_t(sizeof(SHSlotEntry*)), kTKMemZeroFill, kTKCleanupKeep));
    TKCaught failed = TKCatch([&] {
        for (uint32_t n = 0; n < count; ++n) {
            s.Begin(kTagEntry);
            uint32_t index = s.GetU32();
            if (index == 0 || index >= high || slots[index]) Damaged();
            SHNamedStyle* e = New();
            slots[index] = e;
            e->LoadBody(s, manager, remapMode != 0, loadNameless != 0);
            s.End();
        }
    });
    if (failed) {
        for (uint32_t i = 0; i < cap; ++i) delete slots[i];
        TKMemFree(slots);
        TKThrow(failed.code);
    }
    for (uint32_t i = 1; i < highWater; ++i) delete items[i];
    TKMemFree(items);
    items = slots;
    capacity = cap;
    highWater = high;
    live = count;
    marked = 0;
}

void SHNamedStyleTable::MergeFrom(SHStream& s)
{
    s.Begin(kTagTable);
    uint32_t cap = s.GetU32(), high = s.GetU32(), count = s.GetU32();
    s.End();
    if (high < 1 || cap < high || cap > kMostSlots || count > high - 1) Damaged();
    PrepareRemap(high);
    for (uint32_t n = 0; n < count; ++n) {
        SHNamedStyle* e = New();
        TKCaught failed = TKCatch([&] {
            s.Begin(kTagEntry);
            uint32_t index = s.GetU32();
            if (index == 0 || index >= high) Damaged();
            e->LoadBody(s, manager, true, loadNameless != 0);
            s.End();
            // The stored id is the other manager's: compared and added as the style it maps to.
            e->styleId = WSMMapID(manager, e->styleId, 1);
            e->subscribed = manager;
            Merge(e, this, index);
        });
        delete e;  // the merge kept a copy of its own, or an equal entry
        if (failed) TKThrow(failed.code);
    }
}
