// The find steps over the range's find state: the cell walk, the worksheets and hidden lines it
// passes over, and the entry text of the cell it reached.
#include "sheet/range/shrangefind.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cerangeiter.h"
#include "core/formula/fmcellvalue.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kEntryRoom = 513;

SHRangeFindState& StateOf(TDcRange* range)
{
    if (!range->find) range->find = std::make_unique<SHRangeFindState>();
    return *range->find;
}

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
    for (;;) {
        const Current c = CurrentCell(range, state);
        if (!c.ws) return 0;
        if (c.ws->hidden) {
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
    const bool wanted = (label && (options & kSHFindLabels)) || (formula && (options & kSHFindFormulas)) ||
                        (number && !formula && (options & kSHFindValues));
    if (!wanted) return 0;
    char text[kEntryRoom] = {};
    SHCellEntryText(range, cell, text, sizeof text);
    const char* shown = text;
    state.prefix = 0;
    if (label && IsPrefix(text[0])) {
        state.prefix = text[0];
        ++shown;
    }
    if (clearPrefix) state.prefix = 0;
    *length = uint32_t(std::strlen(shown)) + 1;
    if (buffer && size >= *length) std::memcpy(buffer, shown, *length);
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    const bool locked =
        ws && ws->cadb && SHRangeTestBit80(ws->cadb, cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]);
    return locked ? 0 : 1;
}
