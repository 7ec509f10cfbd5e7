// The find steps over the range's find state: the cell walk, the worksheets and hidden lines it
// passes over, and the entry text of the cell it reached.
#include "sheet/range/shrangefind.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cedocops.h"
#include "cellengine/cerangeiter.h"
#include "cellengine/cereport.h"
#include "core/formula/fmcellvalue.h"
#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwtabbar.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shactivecell.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// An entry holds at most 511 characters of text: with one byte for a label prefix and one for the
// NUL that makes 513, the size of the buffers in SHFindCellText and SHRangeReplaceFound.
constexpr uint32_t kEntryRoom = 513;
constexpr uint32_t kErrTextTooLong = 0x800CC12D;

// Gives back one reference instead of deleting, so a range must have had its AddRef before a
// unique_ptr with this deleter takes it.
struct RangeDelete {
    void operator()(SHcRange* range) const { range->Release(0); }
};

// Makes the state on first use. SHFindNextShown and SHFindCellText do not come through here:
// without a state they answer 0.
SHRangeFindState& StateOf(TDcRange* range)
{
    if (!range->find) range->find = std::make_unique<SHRangeFindState>();
    return *range->find;
}

// The cell is held as column, row, sheet, the order used for cell arrays throughout; ws is null
// when no worksheet from the owner on has its own range on that sheet.
struct Current {
    uint16_t cell[3];
    SHcMVDS* ws;
};

// The walk's current cell and the worksheet of its sheet (from the owner on), or no worksheet.
Current CurrentCell(TDcRange* range, const SHRangeFindState& state)
{
    Current c{};
    CERangeIterCurrentCell(&state.iterator, c.cell);
    for (SHcMVDS* ws = SHRangeOwnerSheet(range); ws; ws = SHSiblingSheet(ws, true))
        if (ws->hasOwnRange && ws->ownRange.firstSheet == c.cell[2]) {
            c.ws = ws;
            break;
        }
    return c;
}

// Needs c.ws, which SHFindNextShown checks first. One hidden line, row or column, is enough to
// hide the cell; a worksheet without a display database counts all its cells as shown.
bool LineHidden(const Current& c)
{
    SHcCADB* cadb = c.ws->cadb;
    if (!cadb) return false;
    return (cadb->rowList->EntryAt(c.cell[2], c.cell[1])->flags & kSHDimAnyHidden) ||
           (cadb->columnList->EntryAt(c.cell[2], c.cell[0])->flags & kSHDimAnyHidden);
}

// A label's alignment prefix, as its entry text begins with it.
bool IsPrefix(char c) { return c == '\'' || c == '"' || c == '^' || c == '\\' || c == '|'; }

}  // namespace

uint32_t SHFindStep(TDcRange* range)
{
    SHRangeFindState& state = StateOf(range);
    if (!CERangeIterInit(&state.iterator, &range->holder, kCEIterSkipBlanks)) return 0;
    if (!CERangeIterNext(&state.iterator)) return 0;
    return SHFindNextShown(range);
}

uint32_t SHFindNextShown(TDcRange* range)
{
    if (!SHRangeOwnerSheet(range) || !range->find) return 0;
    SHRangeFindState& state = *range->find;
    // The current cell is tested before the walk moves, so a second call without a step returns
    // the same cell. A caller that wants the next one advances the iterator first, as FindNextItem
    // does.
    for (;;) {
        const Current c = CurrentCell(range, state);
        if (!c.ws) return 0;
        if (c.ws->hidden) {
            // The sheet step is followed by a cell step to have a cell to test, and the loop then
            // looks up the worksheet anew, since the next sheet may be hidden too.
            if (!CERangeIterStepSheet(&state.iterator) || !CERangeIterNext(&state.iterator)) return 0;
            continue;
        }
        if (!LineHidden(c)) return 1;
        if (!CERangeIterNext(&state.iterator)) return 0;
    }
}

uint32_t SHFindCellText(TDcRange* range, char* buffer, uint32_t size, uint32_t options, uint32_t* length,
                        uint32_t clearPrefix)
{
    *length = 0;
    if (!range->find) return 0;
    SHRangeFindState& state = *range->find;
    uint16_t cell[3];
    CERangeIterCurrentCell(&state.iterator, cell);
    CECellValue raw{};
    CEGetCellValue(range->Record(), cell[1], cell[0], cell[2], &raw);
    const bool label = raw.kind & kCEValueString, formula = raw.kind & kCEValueFormula;
    const bool number = raw.kind & (kCEValueNumber | kCEValuePacked);
    // A formula with a numeric result is not taken as a value: a search for kSHFindValues alone
    // passes it over, and kSHFindFormulas finds it.
    const bool wanted = (label && (options & kSHFindLabels)) || (formula && (options & kSHFindFormulas)) ||
                        (number && !formula && (options & kSHFindValues));
    if (!wanted) return 0;
    char text[kEntryRoom] = {};
    SHCellEntryText(range, cell, text, sizeof text);
    const char* shown = text;
    state.prefix = 0;
    // Only a label's first character is taken as a prefix; a formula or number whose text starts
    // with one of these characters keeps it.
    if (label && IsPrefix(text[0])) {
        state.prefix = text[0];
        ++shown;
    }
    // The prefix stays cut from the text but is forgotten, so a later SHRangeReplaceFound enters
    // its text without one.
    if (clearPrefix) state.prefix = 0;
    *length = uint32_t(std::strlen(shown)) + 1;
    // A buffer that is too small is left untouched while *length still tells the size needed. The
    // label 'abc gives the prefix ' and the text abc with length 4, which FindReadText turns into
    // 3.
    if (buffer && size >= *length) std::memcpy(buffer, shown, *length);
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    // Protection affects only the result: the text and length of a locked cell are already
    // delivered, so it can be found but not replaced.
    const bool locked =
        ws && ws->cadb && SHRangeTestBit80(ws->cadb, cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]);
    return locked ? 0 : 1;
}

uint32_t SHRangeReplaceFound(TDcRange* range, const char* text)
{
    SHRangeFindState& state = StateOf(range);
    uint16_t cell[3];
    CERangeIterCurrentCell(&state.iterator, cell);
    // The erase comes before the prefix is put back; otherwise an empty replacement would enter
    // the bare prefix as the cell's contents.
    if (!*text) {
        CECellErase(range->Record(), cell);
        return 1;
    }
    if (std::strlen(text) > kEntryRoom - 2) CEReportError(kErrTextTooLong);
    char entry[kEntryRoom] = {};
    entry[0] = state.prefix;
    std::strcpy(entry + (state.prefix ? 1 : 0), text);
    SHEnterCellData(range, entry, cell, 0);
    return 1;
}

void SHRangeGoToFound(TDcRange* range)
{
    SHRangeFindState& state = StateOf(range);
    uint16_t cell[3];
    CERangeIterCurrentCell(&state.iterator, cell);
    SHcMVDS* ws = SHWorksheetOfSheet(range->Record(), cell[2]);
    if (!ws) return;
    // The book turns to the found cell's page (nothing when it shows it already).
    if (ws->owner && ws->owner->CastTo(kTKTraitPage))
        TKExecuteCommand(ws->owner, nullptr, kTKCmdPageSelect, nullptr, 0, 0, 0);
    const uint16_t extent[6] = {cell[0], cell[1], cell[2], cell[0], cell[1], cell[2]};
    SHcRange* found = SHRangeOver(range->Record(), extent, 0);
    // The reference is taken before the holder exists because the holder's end releases one; the
    // range stays alive through the activation and the showing below.
    found->AddRef(0);
    std::unique_ptr<SHcRange, RangeDelete> held(found);
    SHMoveCellPointer(ws, cell[0], cell[1]);
    TKObjectActivateView(found);
    SHShowRangeDefault(found);
    callActiveViewHelper(ws, kTKIfaceObject);
}

void* SHSheetFindPart(SHcMVDS* ws)
{
    if (!ws->hasOwnRange || !ws->doc) return nullptr;
    const SHCellRange& own = ws->ownRange;
    const uint16_t extent[6] = {uint16_t(own.firstColumn), uint16_t(own.firstRow), uint16_t(own.firstSheet),
                                uint16_t(own.lastColumn),  uint16_t(own.lastRow),  uint16_t(own.lastSheet)};
    auto* range = dynamic_cast<SHcRange*>(ws->findRange);
    if (!range) {
        range = SHRangeOver(ws->doc, extent, 0);
        range->AddRef(0);
        ws->findRange = range;
    } else {
        // The worksheet's sheet moves when sheets come and go before it.
        uint16_t now[6];
        if (SHGetRangeExtent(range, now) != 0 || !std::equal(now, now + 6, extent)) range->SetExtent(extent);
    }
    // The cast to the base comes before the conversion to void*, so the pointer is the address of
    // the TKcSpellFindTarget part, which may differ from that of findPart itself.
    return static_cast<TKcSpellFindTarget*>(&range->findPart);
}

void* SHcRangeFindPart::CastTo(TKClassId id) { return range_->CastTo(id); }

TKcObject* SHcRangeFindPart::GetNamedObject() { return range_; }

uint32_t SHcRangeFindPart::TKSpellTargetPrepare(uint32_t) { return SHFindStep(range_); }

bool SHcRangeFindPart::FindNextItem(uint32_t)
{
    // The order matters: the state must exist, then the walk leaves the cell it is on, and only
    // then are hidden cells passed over from the new one.
    return range_->find && CERangeIterNext(&range_->find->iterator) && SHFindNextShown(range_);
}

bool SHcRangeFindPart::FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length, bool)
{
    uint32_t withNul = 0;
    const uint32_t replaceable = SHFindCellText(range_, buffer, capacity, kind, &withNul, 0);
    *length = withNul ? withNul - 1 : 0;
    return replaceable != 0;
}

bool SHcRangeFindPart::FindReplaceText(const char* text) { return SHRangeReplaceFound(range_, text) != 0; }

void SHcRangeFindPart::FindSelect(uint32_t, uint32_t) { SHRangeGoToFound(range_); }
