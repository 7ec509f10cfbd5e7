// The two changed-sheet sets: marking, testing, clearing and shifting their bits.
#include "core/formula/fmsheetset.h"

namespace {

// Keeps two sets of changed-sheet bits, one bit per global sheet number. Marking a sheet sets its
// bit in both, while clearing and testing work on one set at a time. Test, Set and Clear do no
// range check, so their callers must keep the sheet below kSheets.
constexpr uint32_t kSheets = 256;
constexpr uint32_t kWords = kSheets / 16;

// The first set, then the second.
uint16_t g_sets[2][kWords];

// Sheet 37 is bit 5 of word 2.
bool Test(int set, uint32_t s) { return (g_sets[set][s / 16] >> (s % 16)) & 1; }
void Set(int set, uint32_t s) { g_sets[set][s / 16] |= uint16_t(1u << (s % 16)); }
void Clear(int set, uint32_t s) { g_sets[set][s / 16] &= uint16_t(~(1u << (s % 16))); }

uint32_t ClearRun(int set, uint32_t first, uint32_t count)
{
    if (count == 0) return 0;
    if (first >= kSheets) return 1;
    // The 64-bit sum cannot wrap. For first 250 and count 10, sheets 250 to 255 are cleared and
    // the answer is 1.
    uint64_t end = uint64_t(first) + count;  // one past the last sheet asked for
    for (uint32_t s = first; s < end && s < kSheets; ++s) Clear(set, s);
    return end > kSheets ? 1 : 0;
}

uint32_t AnyRun(int set, uint32_t first, uint32_t count)
{
    uint64_t end = uint64_t(first) + count;
    for (uint32_t s = first; s < end && s < kSheets; ++s)
        if (Test(set, s)) return 1;
    return 0;
}

// Moves the bit of sheet from to sheet to in both sets: ORed into the target, the source cleared.
void Move(uint32_t from, uint32_t to)
{
    for (int set = 0; set < 2; ++set) {
        if (Test(set, from)) Set(set, to);
        Clear(set, from);
    }
}

}  // namespace

void CMSheetMarkChanged(uint32_t sheet)
{
    if (sheet >= kSheets) return;
    Set(0, sheet);
    Set(1, sheet);
}

uint32_t CMSheetClearMarks(uint32_t first, uint32_t count) { return ClearRun(0, first, count); }
uint32_t CMSheetClearMarks2(uint32_t first, uint32_t count) { return ClearRun(1, first, count); }
uint32_t CMSheetAnyChanged(uint32_t first, uint32_t count) { return AnyRun(0, first, count); }
uint32_t CMSheetAnyChanged2(uint32_t first, uint32_t count) { return AnyRun(1, first, count); }

void CMSheetMarksShift(uint32_t sheet, int32_t count)
{
    if (count == 0 || sheet >= kSheets) return;
    if (count > 0) {
        uint32_t n = uint32_t(count) < kSheets ? uint32_t(count) : kSheets;
        for (uint32_t s = kSheets - n; s < kSheets; ++s) Clear(0, s), Clear(1, s);
        // Runs downwards so that each target has been emptied before a bit is ORed into it. The
        // index is signed because it starts at -1 when n is 256.
        for (int64_t t = int64_t(kSheets) - 1 - n; t >= int64_t(sheet); --t)
            Move(uint32_t(t), uint32_t(t) + n);
        return;
    }
    // Widened before negating, since the lowest int32_t has no positive counterpart.
    uint32_t n = uint32_t(-int64_t(count));
    if (n > kSheets - sheet) n = kSheets - sheet;
    for (uint32_t s = sheet; s < sheet + n; ++s) Clear(0, s), Clear(1, s);
    // Runs upwards for the same reason: with sheet 4 and count -2, 6 moves to 4, then 7 to 5.
    for (uint32_t t = sheet + n; t < kSheets; ++t) Move(t, t - n);
}
