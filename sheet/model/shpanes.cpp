// The worksheet's pane records: the list the views add to and remove from, and record 667.
#include "sheet/model/shpanes.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"

#include <cstring>

namespace {

constexpr uint32_t kDateOwnFlags = 970201;  // from then on the flags are stored whole
constexpr uint16_t kMostSecondWord = 256;
constexpr uint32_t kOldFlagBits = 0x0F;
constexpr uint32_t kOldMarkFlag = 0x40;

// Integer division drops the fraction here, so FromStream adds 64, half of its divisor, to round
// back. In the old form 7 is written as 896 / 10 = 89 and read as (890 + 64) / 128 = 7; without
// the 64 it would come back as 6.
int32_t ToStream(int32_t v, const SHStream& s) { return s.OldForm() ? v * 128 / 10 : v; }
int32_t FromStream(int32_t v, const SHStream& s) { return s.OldForm() ? (v * 10 + 64) / 128 : v; }

}  // namespace

// A full list moves to a block of twice the capacity (4, 8, 16 and so on) and the old block is
// freed, so a pointer from SHPaneAt must not be kept across an add.
uint32_t SHPaneAdd(SHcMVDS* ws, const SHPaneRecord& record)
{
    if (ws->paneCount == ws->paneCapacity) {
        uint32_t capacity = ws->paneCapacity ? ws->paneCapacity * 2 : 4;
        auto* grown = static_cast<SHPaneRecord*>(
            TKMemAlloc(kTKGeneralPool, capacity * uint32_t(sizeof(SHPaneRecord)), 0, kTKCleanupKeep));
        if (ws->paneCount) std::memcpy(grown, ws->panes, ws->paneCount * sizeof(SHPaneRecord));
        TKMemFree(ws->panes);
        ws->panes = grown;
        ws->paneCapacity = capacity;
    }
    ws->panes[ws->paneCount] = record;
    return ws->paneCount++;
}

// Later records move down one place, so indexes above the removed one, as returned by SHPaneAdd,
// drop by one. The capacity stays for later adds.
void SHPaneRemove(SHcMVDS* ws, uint32_t index)
{
    if (index >= ws->paneCount) return;
    std::memmove(ws->panes + index, ws->panes + index + 1,
                 (ws->paneCount - index - 1) * sizeof(SHPaneRecord));
    --ws->paneCount;
}

uint32_t SHPaneCount(const SHcMVDS* ws) { return ws->paneCount; }
SHPaneRecord* SHPaneAt(SHcMVDS* ws, uint32_t index)
{
    return index < ws->paneCount ? ws->panes + index : nullptr;
}

// The order of the fields must match SHPaneRead, which takes them back by position.
void SHPaneWrite(const SHPaneRecord& r, SHStream& s)
{
    s.Begin(kSHTagPane);
    s.PutU32(uint32_t(ToStream(r.first, s)));
    s.PutU32(uint32_t(ToStream(r.second, s)));
    for (uint16_t w : r.words) s.PutU16(w);
    s.PutU32(r.flags);
    s.End();
}

SHPaneRecord SHPaneRead(SHStream& s)
{
    SHPaneRecord r{};
    s.Begin(kSHTagPane);
    r.first = FromStream(int32_t(s.GetU32()), s);
    r.second = FromStream(int32_t(s.GetU32()), s);
    for (uint16_t& w : r.words) w = s.GetU16();
    if (r.words[1] > kMostSecondWord) r.words[1] = kMostSecondWord;
    // Only the low four bits of the old word survive, and any non-zero mark becomes 0x40: word
    // 0x35 with mark 1 gives 0x05 | 0x40 = 0x45.
    if (s.date < kDateOwnFlags) {
        uint32_t word = s.GetU32();
        uint16_t mark = s.GetU16();
        r.flags = (word & kOldFlagBits) | (mark ? kOldMarkFlag : 0);
    } else {
        r.flags = s.GetU32();
    }
    s.End();
    return r;
}
