// Outline grouping: level changes with the collapsed groups they merge expanded, collapse and
// expand with nested collapsed groups kept, show levels, the searches, the sheet's outline
// settings with the outline frames, clearing, and the outline trait's properties.
#include "sheet/model/shoutline.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwmsgbox.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shworksheet.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint16_t kZoneUndo = 0x2000;
// The present bit and the level are compared and written together, so an entry without a level has
// both at zero.
constexpr uint32_t kLevelMask = kSHDimLevelPresent | kSHDimLevel;  // 0x8FFFF
constexpr uint8_t kIconQuestion = 1;

// Descriptions of the undo steps: group, ungroup, collapse, expand, show levels.
struct StepIds {
    uint32_t group, ungroup, collapse, expand, showLevels;
};
constexpr StepIds kColumnSteps{kSHMethodDemoteColumn, kSHMethodPromoteColumn, 0x180B04, 0x180B06, 0x180701};
constexpr StepIds kRowSteps{kSHMethodDemoteRow, kSHMethodPromoteRow, 0x180B05, 0x180B07, 0x180702};
const StepIds& StepsOf(const SHDimensionList* list)
{
    return list->kind == kSHRowList ? kRowSteps : kColumnSteps;
}

// One undo step for the scope.
class Step {
public:
    explicit Step(uint32_t description)
    {
        TKUndoBeginStep(description, kTKStepUndoable | kTKStepDescriptionId, true);
    }
    // Steps nest: a level change or a show-levels call holds its own step open while the collapses
    // and expansions it makes open theirs.
    ~Step() { TKUndoEndStep(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
};

uint32_t Flags(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    return list->EntryAt(sheet, index)->flags;
}
bool Collapsed(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    return Flags(list, sheet, index) & kSHDimCollapsed;
}

// Only the bits in mask change, over first..last inclusive; values holds their new state, so a
// mask with values 0 clears them.
void Set(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last, uint32_t mask, uint32_t values)
{
    list->BandApply(sheet, first, sheet, last, {mask, values, 0, 0}, true);
}

// Called in pairs around a change of flags, phase 0 before and phase 1 after, with the same span
// both times.
void Band(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last, uint32_t phase)
{
    list->BandNotice(kSHBandSheets, sheet, first, sheet, last, phase, 1, kZoneUndo, phase == 1);
}

// Notice 2 over a span of the list's sheets (widened to the group) with a highest level.
void PostChanged(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last, uint32_t level)
{
    auto fs = int32_t(sheet), ls = int32_t(sheet);
    list->group.Widen(&fs, &ls);
    SHOutlineNotice n{list->kind, uint32_t(fs), first, uint32_t(ls), last, level};
    list->PostNotice(kSHDimNoticeChanged, reinterpret_cast<uintptr_t>(&n));
}
struct ChangedBody {
    SHDimensionList* list;
    SHOutlineNotice notice;
};
void RestoreChanged(SHcCadbComponent*, void* body)
{
    auto* b = static_cast<ChangedBody*>(body);
    b->list->PostNotice(kSHDimNoticeChanged, reinterpret_cast<uintptr_t>(&b->notice));
}
// An undo record that posts notice 2 over the whole list with the level it had.
void LogChanged(SHDimensionList* list, uint32_t sheet, uint32_t level)
{
    if (TKUndoIsSuspended()) return;
    auto fs = int32_t(sheet), ls = int32_t(sheet);
    list->group.Widen(&fs, &ls);
    auto* b = static_cast<ChangedBody*>(SHUndoReserve(list, RestoreChanged, nullptr, sizeof(ChangedBody)));
    *b = {list, {list->kind, uint32_t(fs), 0, uint32_t(ls), list->lastIndex, level}};
    TKUndoCommit();
}

// The runs of equal flags under mask over first..last, as {first, last} spans.
std::vector<std::pair<uint32_t, uint32_t>> Runs(SHDimensionList* list, uint32_t sheet, uint32_t first,
                                                uint32_t last, uint32_t mask)
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (uint32_t at = first; at <= last;) {
        uint32_t next = 0;
        uint32_t end = list->RunEnd(sheet, at, mask, &next) ? std::min(next - 1, last) : last;
        runs.push_back({at, end});
        at = end + 1;
    }
    return runs;
}

// Shows the detail of a group, from the entry after the summary on (side 1) or before it
// (side 0), except inside nested groups that are collapsed themselves.
void ShowDetail(SHDimensionList* list, uint32_t sheet, uint32_t summary, uint32_t side)
{
    const int32_t dir = side == 1 ? 1 : -1;
    const auto count = int32_t(list->Count());
    int32_t i = int32_t(summary) + dir;
    if (i < 0 || i >= count || !(Flags(list, sheet, uint32_t(i)) & kSHDimOutlineHidden)) return;
    int32_t stretch = -1;  // where the stretch being shown began
    auto flush = [&](int32_t end) {
        if (stretch < 0) return;
        // Walking backwards, end lies below the start of the stretch, so the two are put in order
        // first.
        Set(list, sheet, uint32_t(std::min(stretch, end)), uint32_t(std::max(stretch, end)),
            kSHDimOutlineHidden, 0);
        stretch = -1;
    };
    while (i >= 0 && i < count && (Flags(list, sheet, uint32_t(i)) & kSHDimOutlineHidden)) {
        if (stretch < 0) stretch = i;
        if (Collapsed(list, sheet, uint32_t(i))) {
            // A collapsed group inside: its summary shows, its detail stays hidden.
            uint32_t level = SHOutlineLevel(list, sheet, uint32_t(i));
            flush(i);
            i += dir;
            while (i >= 0 && i < count && SHOutlineLevel(list, sheet, uint32_t(i)) > level) i += dir;
            continue;
        }
        i += dir;
    }
    // i stands one past the last hidden entry. After a nested group that ended the walk no stretch
    // is open, and this does nothing.
    flush(i - dir);
}

// True tells the caller to do nothing, and depends only on the sheet having no range of its own;
// the writable check is left to SHCheckWritable, which runs first.
bool ReadOnlyRefused(SHcMVDS* ws)
{
    SHCheckWritable(ws);
    return !ws->hasOwnRange;
}

SHSheetInfoRecord* Record(SHcMVDS* ws)
{
    return ws->hasOwnRange ? SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet()) : nullptr;
}
// Without a range of its own or a record the flags read as 0, so each outline option counts as off
// and the summary side as after.
uint32_t SheetFlags(SHcMVDS* ws)
{
    SHSheetInfoRecord* r = Record(ws);
    return r ? r->sheetFlags : 0;
}

// Stores an option bit of the sheet's flags over the sheet span.
void StoreOption(SHcMVDS* ws, uint32_t bit, bool on)
{
    static constexpr uint32_t kBits[4] = {kSHOutlineColumnFrame, kSHOutlineRowFrame, kSHOutlineColumnsBefore,
                                          kSHOutlineRowsBefore};
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    SHSheetInfoChange change;
    change.mask = bit;
    for (int i = 0; i < 4; ++i)
        if (kBits[i] == bit) change.option[i] = on ? 1 : 0;
    ws->sheetInfo->SetSheets(fs, ls, change, true);
}

// A value equal to the stored one returns early, so neither the display option nor the sheet
// record is written again.
void SetFrame(SHcMVDS* ws, uint32_t bit, uint32_t displayBit, uint32_t value)
{
    if (!ws->hasOwnRange || bool(SheetFlags(ws) & bit) == (value != 0)) return;
    SHSetDisplayOptionBits(ws, displayBit, value != 0, false);
    StoreOption(ws, bit, value != 0);
}

// Every outline mark of a direction of the current sheet cleared between band records.
void ClearDirection(SHcMVDS* ws, bool rows)
{
    SHDimensionList* list = rows ? ws->rowList : ws->columnList;
    uint32_t s = ws->CurrentSheet(), last = rows ? ws->ownRange.lastRow : ws->ownRange.lastColumn;
    Band(list, s, 0, last, 0);
    Set(list, s, 0, last, kSHDimOutlineMarks, 0);
    Band(list, s, 0, last, 1);
}

struct ClearedBody {
    uint32_t direction;  // 1 columns, 2 rows
};
// The owner is the sheet the record was reserved on; the broadcast has the headings of that
// direction laid out again after an undo.
void RestoreCleared(void* owner, void* body)
{
    SHCadbGroupBroadcast(static_cast<SHcMVDS*>(owner), kSHMsgHeadingLayout,
                         static_cast<ClearedBody*>(body)->direction);
}

// A new summary side of a direction: with levels there, the user is asked first.
void SetSide(SHcMVDS* ws, bool rows, uint32_t value, uint32_t property)
{
    uint32_t bit = rows ? kSHOutlineRowsBefore : kSHOutlineColumnsBefore;
    if (!ws->hasOwnRange || bool(SheetFlags(ws) & bit) == (value != 0)) return;
    SHDimensionList* list = rows ? ws->rowList : ws->columnList;
    uint32_t s = ws->CurrentSheet(), last = rows ? ws->ownRange.lastRow : ws->ownRange.lastColumn;
    if (SHOutlineHighest(list, s, last) > 0) {
        uint8_t answer = TKMessageBox(kSHErrOutlineSideQuestion, kSHErrOutlineSideCaption, kTKBoxYesNo,
                                      nullptr, nullptr, nullptr, 0, 1, kIconQuestion);
        // Nothing has been changed up to here, so any answer but yes leaves both the outline and
        // the option as they were.
        if (answer != kTKResultYes) {
            VRDNotifyPropertyChanged(property);  // the dialog shows the old value again
            return;
        }
        ClearDirection(ws, rows);
        if (!TKUndoIsSuspended()) {
            static_cast<ClearedBody*>(ws->ReserveUndo(RestoreCleared, sizeof(ClearedBody)))->direction =
                rows ? 2 : 1;
            TKUndoCommit();
        }
        // The level is 0 because the direction has just been cleared.
        PostChanged(list, s, 0, last, 0);
    }
    StoreOption(ws, bit, value != 0);
}

}  // namespace

uint32_t SHOutlineLevel(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    uint32_t f = Flags(list, sheet, index);
    return (f & kSHDimLevelPresent) ? f & kSHDimLevel : 0;
}

// Entries of a run share their level, so reading the first of each run is enough. last may lie
// past the list's end and is cut to it.
uint32_t SHOutlineHighest(SHDimensionList* list, uint32_t sheet, uint32_t last)
{
    uint32_t highest = 0;
    for (const auto& [a, b] : Runs(list, sheet, 0, std::min(last, list->lastIndex), kLevelMask))
        highest = std::max(highest, SHOutlineLevel(list, sheet, a));
    return highest;
}

// A negative step groups and a positive one ungroups, since the step is subtracted from each
// level. The answer is 1 when levels were processed, and 0 when the span is invalid or no entry
// qualifies as a start; in that case no undo step has been opened.
uint32_t SHOutlineChangeLevel(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last,
                              uint32_t side, int32_t step)
{
    if (step == 0 || first > last || last > list->lastIndex) return 0;
    const bool grouping = step < 0;
    // Noted before the span is trimmed, because neighbourLevel needs to know that the request
    // reached the edge of the list.
    const bool beganAtFirst = first == 0, endedAtLast = last == list->lastIndex;
    // With the summary before its detail, entry 0 can never be detail, as nothing precedes it. For
    // side 0 the same holds for the last entry.
    if (side == 1 && first == 0) ++first;
    if (side == 0 && last == list->lastIndex) {
        if (last == 0) return 0;
        --last;
    }
    if (first > last) return 0;
    const uint32_t limit = grouping ? kSHMaxOutlineLevel : 0;
    // Grouping searches from the summary's end of the span and ungrouping from the other end. On
    // side 1 that is forward from first when grouping and backward from last when ungrouping.
    const bool forward = (side == 1) == grouping;
    const int32_t move = forward ? 1 : -1;
    // The level of the entry just behind the search. At the trimmed edge of a request that reached
    // the list's end it is 0, whatever the outermost entry holds.
    auto neighbourLevel = [&](int32_t at) -> int32_t {
        if (forward ? (beganAtFirst && at == int32_t(first)) : (endedAtLast && at == int32_t(last))) return 0;
        int32_t nb = at - move;
        if (nb < 0 || nb > int32_t(list->lastIndex)) return 0;
        return int32_t(SHOutlineLevel(list, sheet, uint32_t(nb)));
    };
    int32_t start = forward ? int32_t(first) : int32_t(last);
    const int32_t far = forward ? int32_t(last) : int32_t(first);
    const int32_t magnitude = std::abs(step);
    for (;;) {
        // Say entries 3..5 at level 0 are grouped by one on side 1, and entry 2 has level 1. Entry
        // 3 gives |0 + 1 - 1| = 0 and is passed over; entry 4 gives |0 + 1 - 0| = 1 and starts the
        // change. Only 4..5 are raised, and entry 3 can serve as their summary.
        auto level = int32_t(SHOutlineLevel(list, sheet, uint32_t(start)));
        // Entries one level below their neighbour and those at the limit are passed over, so
        // that rows grouped again all go one level deeper.
        if (std::abs(level + 1 - neighbourLevel(start)) >= magnitude && level != int32_t(limit)) break;
        if (start == far) return 0;
        start += move;
    }
    // The search moves only the near end; from the start it found, everything up to the far end is
    // changed, including entries that the test would have passed over.
    auto lo = uint32_t(std::min(start, far)), hi = uint32_t(std::max(start, far));
    uint32_t oldHighest = SHOutlineHighest(list, sheet, list->lastIndex);

    const StepIds& ids = StepsOf(list);
    // Opened only after the last early return, so a call that changes nothing leaves no empty step
    // behind.
    Step undo(grouping ? ids.group : ids.ungroup);
    LogChanged(list, sheet, oldHighest);
    // The runs of equal level as they were, each raised or lowered.
    for (const auto& [a, b] : Runs(list, sheet, lo, hi, kLevelMask)) {
        auto from = int32_t(SHOutlineLevel(list, sheet, a));
        // Each run moves by the same amount, which keeps the nesting: grouping levels 1 and 2 by
        // one gives 2 and 3. The clamp holds a run at the highest level, or at 0, when the step
        // would carry it further.
        uint32_t to = uint32_t(std::clamp(from - step, 0, int32_t(kSHMaxOutlineLevel)));
        // A summary raised to the level of its detail no longer stands above it, and Collapse and
        // ShowDetail tell detail by its deeper level. The group has to be opened while its summary
        // still has the old level, so this comes before the level is stored.
        if (grouping) {
            // A collapsed group that the run would merge with is shown first.
            if (side == 1 && Collapsed(list, sheet, b) && b < list->lastIndex &&
                SHOutlineLevel(list, sheet, b + 1) == to)
                SHOutlineExpand(list, sheet, b, side);
            // The mirror case: on side 0 the detail lies before the summary, so the first entry of
            // the run is tested against the one preceding it.
            if (side == 0 && a > 0 && Collapsed(list, sheet, a) && SHOutlineLevel(list, sheet, a - 1) == to)
                SHOutlineExpand(list, sheet, a, side);
        }
        Set(list, sheet, a, b, kLevelMask, to ? to | kSHDimLevelPresent : 0);
        // An entry at level 0 belongs to no group, so no expand could bring it back later if it
        // stayed hidden.
        if (to == 0) {
            // Entries a collapsed group hid come back.
            int32_t summary = side == 1 ? int32_t(a) - 1 : int32_t(b) + 1;
            // A collapsed summary next to the run is expanded as a whole, which also clears its
            // mark and leaves nested collapsed groups closed. Otherwise only the run's own hidden
            // bits are cleared.
            if (summary >= 0 && summary <= int32_t(list->lastIndex) &&
                Collapsed(list, sheet, uint32_t(summary)))
                SHOutlineExpand(list, sheet, uint32_t(summary), side);
            else
                Set(list, sheet, a, b, kSHDimOutlineHidden, 0);
        }
    }
    uint32_t highest = SHOutlineHighest(list, sheet, list->lastIndex);
    // The summary's entry is included in the notice although its level did not change. A change of
    // 4..6 is posted as 3..6 on side 1 and as 4..7 on side 0.
    uint32_t from = side == 1 && lo > 0 ? lo - 1 : lo;
    uint32_t to = side == 0 && hi < list->lastIndex ? hi + 1 : hi;
    PostChanged(list, sheet, from, to, highest);
    return 1;
}

// The detail is the unbroken stretch of entries deeper than the summary. With levels 0 1 2 1 0,
// summary 0 and side 1 it is 1..3. If the adjacent entry is not deeper there is no group, and the
// answer is 0 with nothing changed.
uint32_t SHOutlineCollapse(SHDimensionList* list, uint32_t sheet, uint32_t summary, uint32_t side)
{
    if (summary > list->lastIndex || Collapsed(list, sheet, summary)) return 0;
    uint32_t level = SHOutlineLevel(list, sheet, summary);
    uint32_t first = 0, last = 0;
    if (side == 1) {
        if (summary == list->lastIndex) return 0;
        first = last = summary + 1;
        if (SHOutlineLevel(list, sheet, first) <= level) return 0;
        while (last < list->lastIndex && SHOutlineLevel(list, sheet, last + 1) > level) ++last;
    } else {
        if (summary == 0) return 0;
        first = last = summary - 1;
        if (SHOutlineLevel(list, sheet, last) <= level) return 0;
        while (first > 0 && SHOutlineLevel(list, sheet, first - 1) > level) --first;
    }
    Step undo(StepsOf(list).collapse);
    uint32_t lo = std::min(first, summary), hi = std::max(last, summary);
    Band(list, sheet, lo, hi, 0);
    // Collapsed marks inside the detail are left alone; ShowDetail reads them on a later expand to
    // keep those inner groups closed.
    Set(list, sheet, first, last, kSHDimOutlineHidden, kSHDimOutlineHidden);
    Set(list, sheet, summary, summary, kSHDimCollapsed, kSHDimCollapsed);
    Band(list, sheet, lo, hi, 1);
    return 1;
}

uint32_t SHOutlineExpand(SHDimensionList* list, uint32_t sheet, uint32_t summary, uint32_t side)
{
    if (summary > list->lastIndex || !Collapsed(list, sheet, summary)) return 0;
    Step undo(StepsOf(list).expand);
    // The band: the summary and the hidden run next to it.
    uint32_t lo = summary, hi = summary;
    // The span is measured before any flag changes, because ShowDetail clears the very bits that
    // bound it. With summary 2 and hidden entries 3..6, RunEnd gives 7 as the next run and hi
    // becomes 6. If no other run follows, the span goes to the list's end.
    if (side == 1 && summary < list->lastIndex) {
        uint32_t next = 0;
        hi = list->RunEnd(sheet, summary + 1, kSHDimOutlineHidden, &next) ? next - 1 : list->lastIndex;
    } else if (side == 0 && summary > 0) {
        uint32_t previous = 0;
        lo = list->RunStart(sheet, summary - 1, kSHDimOutlineHidden, &previous) ? previous + 1 : 0;
    }
    Band(list, sheet, lo, hi, 0);
    // The mark goes even when the summary is at the list's edge and has no detail; ShowDetail then
    // returns at once.
    Set(list, sheet, summary, summary, kSHDimCollapsed, 0);
    ShowDetail(list, sheet, summary, side);
    Band(list, sheet, lo, hi, 1);
    return 1;
}

// Two passes: groups whose summary is at the asked level are collapsed, then collapsed summaries
// above that level are expanded. For level 1, summaries at level 1 with level 2 beside them close
// and those at level 0 open. Collapsing comes first, so the expansions meet the inner groups
// already marked and leave their detail hidden.
void SHOutlineShowLevels(SHDimensionList* list, uint32_t sheet, uint32_t level, uint32_t side)
{
    Step undo(StepsOf(list).showLevels);
    const uint32_t last = list->lastIndex;
    // At the highest level no entry can be deeper, so there is nothing to collapse.
    if (level < kSHMaxOutlineLevel) {
        for (const auto& [a, b] : Runs(list, sheet, 0, last, kLevelMask)) {
            if (SHOutlineLevel(list, sheet, a) != level + 1) continue;
            if (side == 1 && a > 0 && SHOutlineLevel(list, sheet, a - 1) == level)
                SHOutlineCollapse(list, sheet, a - 1, side);
            if (side == 0 && b < last && SHOutlineLevel(list, sheet, b + 1) == level)
                SHOutlineCollapse(list, sheet, b + 1, side);
        }
    }
    // Level 0 asks for the outermost summaries only, and no level lies below it to expand.
    if (level > 0) {
        for (const auto& [a, b] : Runs(list, sheet, 0, last, kLevelMask | kSHDimCollapsed)) {
            if (!Collapsed(list, sheet, a) || SHOutlineLevel(list, sheet, a) >= level) continue;
            // Neighbouring collapsed summaries of one level form a single run, so each entry of it
            // is expanded by itself.
            for (uint32_t s = a; s <= b; ++s) SHOutlineExpand(list, sheet, s, side);
        }
    }
}

// Searches towards to in either direction, both ends included: from 5 to 2 looks at 5, 4, 3 and 2.
// A start past the list's end finds nothing, and out is written only on success.
uint32_t SHOutlineFindLevel(SHDimensionList* list, uint32_t sheet, uint32_t from, uint32_t to, uint32_t level,
                            uint32_t* out)
{
    to = std::min(to, list->lastIndex);
    // The index is signed and 64 bits wide, so a step below 0 ends the loop instead of wrapping
    // round.
    for (int64_t i = from, step = from <= to ? 1 : -1; i >= 0 && i <= int64_t(list->lastIndex); i += step) {
        if (SHOutlineLevel(list, sheet, uint32_t(i)) == level) {
            *out = uint32_t(i);
            return 1;
        }
        if (i == int64_t(to)) break;
    }
    return 0;
}

// Searches in the same way as SHOutlineFindLevel. When from equals to the step is -1, but the loop
// stops after that one entry, so the direction makes no difference.
uint32_t SHOutlineFindCollapsed(SHDimensionList* list, uint32_t sheet, uint32_t from, uint32_t to,
                                uint32_t* out)
{
    to = std::min(to, list->lastIndex);
    for (int64_t i = from, step = from < to ? 1 : -1; i >= 0 && i <= int64_t(list->lastIndex); i += step) {
        if (Collapsed(list, sheet, uint32_t(i))) {
            *out = uint32_t(i);
            return 1;
        }
        if (i == int64_t(to)) break;
    }
    return 0;
}

void SHShowColumnLevels(SHcMVDS* ws, uint16_t level)
{
    if (ReadOnlyRefused(ws)) return;
    SHOutlineShowLevels(ws->columnList, ws->CurrentSheet(), level, SHColumnSummaryBefore(ws));
    // Runs after the levels have changed, since the collapse may have hidden the column that the
    // cursor is in.
    SHKeepCursorVisible(ws);
}

void SHShowRowLevels(SHcMVDS* ws, uint16_t level)
{
    if (ReadOnlyRefused(ws)) return;
    SHOutlineShowLevels(ws->rowList, ws->CurrentSheet(), level, SHRowSummaryBefore(ws));
    SHKeepCursorVisible(ws);
}

void SHSetColumnOutlineFrame(SHcMVDS* ws, uint32_t value)
{
    SetFrame(ws, kSHOutlineColumnFrame, kSHOptColumnOutline, value);
}
void SHSetRowOutlineFrame(SHcMVDS* ws, uint32_t value)
{
    SetFrame(ws, kSHOutlineRowFrame, kSHOptRowOutline, value);
}

// Stores the option only: unlike SetSide it asks nothing and leaves existing levels and collapsed
// marks in place.
void SHSetColumnSummarySide(SHcMVDS* ws, uint32_t value)
{
    if (ws->hasOwnRange) StoreOption(ws, kSHOutlineColumnsBefore, value != 0);
}
void SHSetRowSummarySide(SHcMVDS* ws, uint32_t value)
{
    if (ws->hasOwnRange) StoreOption(ws, kSHOutlineRowsBefore, value != 0);
}

// The answer doubles as the side argument of the outline functions: 1 when the summary stands
// before its detail, 0 when it stands after.
uint32_t SHColumnSummaryBefore(SHcMVDS* ws) { return SheetFlags(ws) & kSHOutlineColumnsBefore ? 1 : 0; }
uint32_t SHRowSummaryBefore(SHcMVDS* ws) { return SheetFlags(ws) & kSHOutlineRowsBefore ? 1 : 0; }

// Turns off both frames and clears both directions without a question. The summary sides keep
// their setting.
void SHClearOutline(SHcMVDS* ws)
{
    if (!ws->hasOwnRange) return;
    SHSetColumnOutlineFrame(ws, 0);
    SHSetRowOutlineFrame(ws, 0);
    ClearDirection(ws, false);
    ClearDirection(ws, true);
}

// Frames are read as booleans and summary sides as one of two long values. An unknown id leaves
// value untouched on a read and changes nothing on a write.
void SHOutlineRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind)
{
    uint32_t flags = SheetFlags(ws);
    if (kind == kSHRequestRead) {
        uint32_t answer = 0;
        uint8_t type = kTKValBool;
        switch (id) {
        case kSHPropRowOutlineFrame:
            answer = flags & kSHOutlineRowFrame ? 1 : 0;
            break;
        case kSHPropColumnOutlineFrame:
            answer = flags & kSHOutlineColumnFrame ? 1 : 0;
            break;
        case kSHPropColumnSummarySide:
            answer = flags & kSHOutlineColumnsBefore ? kSHSummaryBefore : kSHSummaryAfter;
            type = kTKValLong;
            break;
        case kSHPropRowSummarySide:
            answer = flags & kSHOutlineRowsBefore ? kSHSummaryBefore : kSHSummaryAfter;
            type = kTKValLong;
            break;
        default:
            return;
        }
        TKValueClear(value);
        TKValueSet(value, answer, type);
        value->flags = 0;
        if (SHDocumentReadOnly(ws)) SHReplyReadOnly(value);
        return;
    }
    // These two kinds are not answered here, and they return before the writable check because
    // they change nothing.
    if (kind == kSHRequestChoices || kind == kSHRequestObject) return;
    SHCheckWritable(ws);
    auto v = uint32_t(value->payload);
    switch (id) {
    case kSHPropRowOutlineFrame:
        SHSetRowOutlineFrame(ws, v);
        break;
    case kSHPropColumnOutlineFrame:
        SHSetColumnOutlineFrame(ws, v);
        break;
    case kSHPropColumnSummarySide:
        // Any value other than kSHSummaryBefore counts as after. The property id goes along so
        // that a refused change can be notified.
        SetSide(ws, false, v == kSHSummaryBefore, id);
        break;
    case kSHPropRowSummarySide:
        SetSide(ws, true, v == kSHSummaryBefore, id);
        break;
    default:
        break;
    }
}
