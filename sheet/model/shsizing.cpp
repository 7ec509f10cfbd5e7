// Column widths and row heights set, reset, hidden and shown over the current sheet or its
// group, between two band notices; the sheet's default sizes; one entry's size copied; and the
// size-change notification that tells the views when a total changed.
#include "sheet/model/shsizing.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shdrawlayer.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shunits.h"
#include "sheet/model/shworksheet.h"

namespace {

// Setting, resetting, hiding and showing take one path: the entry points build an SHDimUpdate of
// mask, values and size, and Change applies it over SHSheetSpan between a phase 0 and a phase 1
// band notice. Hiding passes CheckVisibleLeft first, so a refusal leaves the lists untouched.
// SHSizeChanged serves the notices: it keeps the total from phase 0 in the worksheet and compares
// it in phase 1, so the phases must come in that order. Default sizes bypass the lists and go
// through the display database.
constexpr uint16_t kZoneUndo = 0x2000;
// Used as a mask, this replaces both flags together, so one that is absent from the values is
// cleared.
constexpr uint32_t kSizeMask = kSHDimOwnSize | kSHDimExplicit;

// The first index at or after from whose entry is not hidden, or the list's count.
uint32_t NextVisible(SHDimensionList* list, uint32_t sheet, uint32_t from)
{
    for (uint32_t at = from; at < list->Count();) {
        if (!(list->EntryAt(sheet, at)->flags & kSHDimAnyHidden)) return at;
        // Steps over a whole run of hidden indexes at once; when RunEnd finds no further run, the
        // hidden ones reach the end and the count is the answer.
        if (!list->RunEnd(sheet, at, kSHDimAnyHidden, &at)) break;
    }
    return list->Count();
}

// Hiding first..last leaves a visible index on every sheet of the span, else the error.
void CheckVisibleLeft(SHDimensionList* list, uint32_t firstSheet, uint32_t lastSheet, uint32_t first,
                      uint32_t last, uint32_t error)
{
    for (uint32_t s = firstSheet; s <= lastSheet; ++s) {
        uint32_t before = NextVisible(list, s, 0);
        // With 10 columns, hiding 0..4 skips the first test, as nothing lies before 0, and needs a
        // visible index in 5..9. Hiding 5..9 fails the second test, as last + 1 is 10, and needs
        // one in 0..4. Indexes already hidden by any flag do not count.
        bool ok = (first > 0 && before < first) ||
                  (last + 1 < list->Count() && NextVisible(list, s, last + 1) < list->Count());
        // One failing sheet of a group refuses the change for the whole group.
        if (!ok) TKThrow(error);
    }
}

// One size or visibility change over the span between the band notices (value 1 for hiding
// and showing, whose notice after the change asks for a refresh; a size change that leaves
// the totals as they were asks for nothing).
void Change(SHcMVDS* ws, SHDimensionList* list, uint32_t first, uint32_t last, const SHDimUpdate& update,
            uint32_t value)
{
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    list->BandNotice(kSHBandSheets, fs, first, ls, last, 0, value, kZoneUndo, false);
    list->BandApply(fs, first, ls, last, update, true);
    list->BandNotice(kSHBandSheets, fs, first, ls, last, 1, value, kZoneUndo, value == 1);
}

void HideIndexes(SHcMVDS* ws, bool rows, uint32_t first, uint32_t last)
{
    SHDimensionList* list = rows ? ws->rowList : ws->columnList;
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    CheckVisibleLeft(list, fs, ls, first, last, rows ? kSHErrAllRowsHidden : kSHErrAllColumnsHidden);
    // Only the hidden bit is in the mask, so an entry's own size stays with it and applies again
    // once the index is shown.
    Change(ws, list, first, last, {kSHDimHidden, kSHDimHidden, 0, 0}, 1);
    SHKeepCursorVisible(ws);
    ws->PostNotice(TKNoticeRefresh, 1);
}

}  // namespace

void SHSheetSpan(SHcMVDS* ws, uint32_t* first, uint32_t* last)
{
    uint32_t s = ws->CurrentSheet();
    const SHSheetGroup& g = ws->sheetInfo->group;
    *first = *last = s;
    if (g.Holds(int32_t(s))) {
        *first = g.first;
        *last = g.last;
    }
}

void SHHideColumns(SHcMVDS* ws, uint32_t first, uint32_t last) { HideIndexes(ws, false, first, last); }

void SHUnhideColumns(SHcMVDS* ws, uint32_t first, uint32_t last)
{
    // Clears kSHDimHidden alone; an index that another flag hides as well stays hidden.
    Change(ws, ws->columnList, first, last, {kSHDimHidden, 0, 0, 0}, 1);
}

void SHSetColumnWidth(SHcMVDS* ws, uint32_t first, uint32_t last, int32_t chars)
{
    // The old cache word is logged before it is zeroed, so that undo has the value to put back.
    ws->LogWord(&ws->columnCache, kZoneUndo);
    ws->columnCache = 0;
    if (chars == 0) {
        SHHideColumns(ws, first, last);
        return;
    }
    // The explicit flag is in the mask but not in the values, so setting a width clears it,
    // whereas SHSetRowHeight sets both flags.
    Change(ws, ws->columnList, first, last, {kSizeMask, kSHDimOwnSize, chars * kSHUnitsPerChar, 0}, 0);
}

void SHResetColumnWidth(SHcMVDS* ws, uint32_t first, uint32_t last)
{
    // Without the own-size flag the entry follows the sheet's default again, so no size has to be
    // given.
    Change(ws, ws->columnList, first, last, {kSHDimOwnSize, 0, 0, 0}, 0);
}

void SHSetDefaultColumnWidth(SHcMVDS* ws, int32_t chars)
{
    ws->LogWord(&ws->columnCache, kZoneUndo);
    ws->columnCache = 0;
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    SHSheetInfoChange change;
    change.columnWidth = chars * kSHUnitsPerChar;
    ws->cadb->ApplySheetSettings(4, fs, ls, change);
}

void SHHideRows(SHcMVDS* ws, uint32_t first, uint32_t last) { HideIndexes(ws, true, first, last); }

void SHUnhideRows(SHcMVDS* ws, uint32_t first, uint32_t last)
{
    Change(ws, ws->rowList, first, last, {kSHDimHidden, 0, 0, 0}, 1);
}

void SHSetRowHeight(SHcMVDS* ws, uint32_t first, uint32_t last, int32_t chars)
{
    ws->LogWord(&ws->rowCache, kZoneUndo);
    ws->rowCache = 0;
    // Unlike the column version, this branch does not return, so a zero height that hides rows
    // also posts the property notice below.
    if (chars == 0) {
        SHHideRows(ws, first, last);
    } else {
        // Heights are converted through the worksheet's context, while widths are a fixed multiple
        // of kSHUnitsPerChar.
        int32_t units = SHCharsToUnits(SHWorksheetContext(ws), chars);
        Change(ws, ws->rowList, first, last, {kSizeMask, kSizeMask, units, 0}, 0);
    }
    ws->PostNotice(TKNoticePropertyChanged, kSHPropRowHeight);
}

void SHResetRowHeight(SHcMVDS* ws, uint32_t first, uint32_t last)
{
    Change(ws, ws->rowList, first, last, {kSHDimOwnSize, 0, 0, 0}, 0);
}

void SHSetDefaultRowHeight(SHcMVDS* ws, int32_t chars)
{
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    SHSheetInfoChange change;
    change.rowHeight = SHCharsToUnits(SHWorksheetContext(ws), chars);
    ws->cadb->ApplySheetSettings(5, fs, ls, change);
}

// Changes one entry on the target sheet alone, not across its group; with notify false neither
// band notice is sent.
void SHCopyDimEntry(SHcMVDS*, SHDimensionList* source, SHDimensionList* target, uint32_t targetSheet,
                    uint32_t targetIndex, uint32_t sourceSheet, uint32_t sourceIndex, bool notify)
{
    if (source == target && targetSheet == sourceSheet && targetIndex == sourceIndex) return;
    // Source and target may be the same list, so flags and size are taken from the entry before
    // BandApply changes anything.
    const SHDimEntry* e = source->EntryAt(sourceSheet, sourceIndex);
    SHDimUpdate update{kSizeMask, 0, 0, 0};
    if (e->flags & kSHDimOwnSize) {
        update.values = kSHDimOwnSize | (e->flags & kSHDimExplicit);
        update.size = SHDimEntrySize(e, source->DefaultSize(sourceSheet), source->showHidden, 0);
    } else {
        // The mask shrinks to the own-size flag, so the target's explicit flag stays as it was.
        update.mask = kSHDimOwnSize;  // back to the default
    }
    if (notify)
        target->BandNotice(kSHBandSheets, targetSheet, targetIndex, targetSheet, targetIndex, 0, 0, kZoneUndo,
                           false);
    target->BandApply(targetSheet, targetIndex, targetSheet, targetIndex, update, true);
    if (notify)
        target->BandNotice(kSHBandSheets, targetSheet, targetIndex, targetSheet, targetIndex, 1, 0, kZoneUndo,
                           true);
}

void SHSizeChanged(SHcMVDS* ws, bool rows, uint32_t operation, uint32_t first, uint32_t last, uint32_t phase,
                   uint32_t value, uint32_t refresh)
{
    SHDimensionList* list = rows ? ws->rowList : ws->columnList;
    // A reference, so that phase 0 writes the worksheet's own field and phase 1 finds it there;
    // rows and columns keep separate totals.
    int32_t& saved = rows ? ws->savedRowTotal : ws->savedColumnTotal;
    WGLHCTX context = rows ? SHWorksheetContext(ws) : 0;
    uint32_t sheet = ws->CurrentSheet();
    int32_t total = SHSumDimensions(list, sheet, first, last, nullptr, context);
    if (phase == 0) {
        saved = total;
    } else if (operation == kSHBandSheets && total == saved && !refresh) {
        return;  // nothing the views show has moved
    }
    if (phase != 0) SHDrawLayerSizeChanged(ws, rows, operation, first, last, saved, total);
    SHSizeNotice notice{first, last, phase, value};
    if (operation == kSHBandInserted || operation == kSHBandDeleted) {
        // All indexes behind an insert or delete move, so the range runs to the last one. With the
        // outline option it also starts one earlier, 5 becoming 4; 0 stays, because the unsigned
        // value would wrap.
        bool outline = rows ? SHCurSheetOpt20(ws) : SHCurSheetOpt10(ws);
        if (notice.first != 0 && outline) --notice.first;
        notice.last = rows ? kSHLastRow : kSHLastColumn;
    }
    // The notice lives in this stack frame, so a receiver must not keep its address.
    ws->PostNotice(rows ? kSHMsgRowsChanged : kSHMsgColumnsChanged, reinterpret_cast<uintptr_t>(&notice));
}
