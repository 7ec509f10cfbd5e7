// Row and column settings of a range: the set side of the Range trait's dimension properties,
// the corner coordinates and the reset, hide, show and fit methods.
#include "sheet/range/shrowcolumn.h"

#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeprops.h"

namespace {

// Changes the row and column settings of a range and reads its corner coordinates. Nearly every
// entry point builds a Target, which resolves the owner worksheet and the extent once, and then
// applies the change sheet by sheet or to the extent as a block. SHRangeDimSetProperty is the hub:
// the hide, reset and fit methods are called from it, and some setters call back into it through
// SetNumber or SHRangeFitTallest. Reports raise, so the checks need no error path, and the
// properties affected by a change are announced after it.
constexpr uint32_t kAlignOverBit = 0x1000;
constexpr uint16_t kFromFitTallest = 0x1;  // mode bit: FitTallest sets, so no second fit

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// The resolved form of a range. The constructor raises when there is no worksheet or extent, so
// code holding a Target may use ws and e without testing them. The extent e holds column, row and
// sheet of the first cell, then the same of the last.
struct Target {
    explicit Target(TDcRange* r) : range(r), ws(SHRangeOwnerSheet(r))
    {
        if (!ws || SHGetRangeExtent(r, e) != 0) Report(kSHErrUnresolvable);
        // The block takes each corner as sheet, column, row, so the extent is reordered: first
        // corner 2, 0, 1 and last corner 5, 3, 4.
        block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);
    }
    void CheckWritable() const
    {
        if (SHDocumentReadOnly(ws)) Report(kSHErrReadOnly);
    }
    // Each worksheet of the range, from its first sheet while there is one.
    template <typename F>
    void ForEachSheet(F&& f) const
    {
        // The counter is wider than the extent's 16 bits, so a last sheet of 65535 cannot make it
        // wrap and loop forever. The first sheet without a worksheet ends the walk, even if later
        // ones exist.
        for (uint32_t s = e[2]; s <= e[5]; ++s) {
            SHcMVDS* sheet = SHWorksheetOfSheet(range->Record(), s);
            if (!sheet) break;
            f(sheet);
        }
    }
    // The rows of a worksheet's own range fitted again after its columns changed.
    void FitOwnRows(SHcMVDS* sheet) const
    {
        // Takes the rows of the sheet's whole own range, not just those of the changed range,
        // because a new column width can alter the height of any row with text in that column.
        const SHCellRange& o = sheet->ownRange;
        const uint16_t own[6] = {uint16_t(o.firstColumn), uint16_t(o.firstRow), uint16_t(o.firstSheet),
                                 uint16_t(o.lastColumn),  uint16_t(o.lastRow),  uint16_t(o.lastSheet)};
        SHFitRowHeights(range, own, 0);
    }
    TDcRange* range;
    SHcMVDS* ws;
    uint16_t e[6] = {};
    SHCadbBlock block{};
};

// Undoing the change announces the property as changed too.
void RestoreAnnouncement(void* payload) { VRDNotifyPropertyChanged(*static_cast<uint32_t*>(payload)); }
void LogAnnouncement(uint32_t id)
{
    // While undo is suspended nothing is recorded, so no payload is allocated either.
    if (TKUndoIsSuspended()) return;
    auto* payload = static_cast<uint32_t*>(TKUndoAlloc(RestoreAnnouncement, nullptr, sizeof(uint32_t), true));
    *payload = id;
    TKUndoCommit();
}

// A page break before the range's first row (rows) or column on its first sheet, or none.
void SetPageBreak(const Target& t, bool rows, bool on)
{
    SHDimensionList* list = rows ? t.ws->cadb->rowList : t.ws->cadb->columnList;
    // Only the first row or column of the range is used: for rows 4 to 9 the break is set at index
    // 4 and the others stay as they are.
    const uint32_t s = t.e[2], index = rows ? t.e[1] : t.e[0];
    list->BandNotice(kSHBandSheets, s, index, s, index, 0, 0, kTKUndoMode, false);
    // The first word names the bit to change and the second gives its new state, so the other
    // dimension flags are kept. The notices before and after, told apart by 0 and 1, must enclose
    // the change.
    list->BandApply(s, index, s, index, {kSHDimPageBreak, on ? kSHDimPageBreak : 0u, 0, 0}, true);
    list->BandNotice(kSHBandSheets, s, index, s, index, 1, 0, kTKUndoMode, true);
}

void Hide(TDcRange* range, bool rows)
{
    Target t(range);
    t.CheckWritable();
    const uint16_t state = SHGetRangeState(range);
    // A range of whole rows covers every column, so hiding its columns would leave none to show;
    // the next test is the same for rows. Showing again needs no such test.
    if (!rows && (state & kSHStateWholeRows)) Report(kSHErrAllColumnsHidden);
    if (rows && (state & kSHStateWholeColumns)) Report(kSHErrAllRowsHidden);
    // The worksheet moves a cell pointer left in a hidden row or column to a shown cell.
    t.ForEachSheet([&](SHcMVDS* ws) {
        if (rows)
            SHHideRows(ws, t.e[1], t.e[4]);
        else
            SHHideColumns(ws, t.e[0], t.e[3]);
    });
}

void Unhide(TDcRange* range, bool rows)
{
    Target t(range);
    t.CheckWritable();
    t.ForEachSheet([&](SHcMVDS* ws) {
        if (rows)
            SHUnhideRows(ws, t.e[1], t.e[4]);
        else
            SHUnhideColumns(ws, t.e[0], t.e[3]);
    });
}

// Sends a plain number through the property setter, so it passes the same checks, limits and
// announcements as a set from outside.
void SetNumber(TDcRange* range, uint32_t id, uint32_t number, uint16_t mode)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, number, kTKValLong);
    SHRangeDimSetProperty(range, &v, id, mode);
}

void Choices(const Target& t, TKValue* value, uint32_t id)
{
    if (id != kSHPropStyleName && id != kSHPropStyleNameNamed) return;
    TKCollection* names = SHNamedStyleNames(t.ws->cadb->namedStyles);
    if (!names) return;
    // The default style's name is added for this property only; the other one lists just the names
    // the style table gives.
    if (id == kSHPropStyleName) {
        const char* text = TKLoadString(kStrDefaultStyleName, nullptr);
        TKCollectionAddNamed(names, text ? text : "", 0, kTKItemOwnsName);
        if (text) TKResourceRelease(text);
    }
    TKValueClear(value);
    // The shift binds before the or, so the type stays in the low byte and the ownership flag goes
    // into the next one.
    TKValueSet(value, reinterpret_cast<uintptr_t>(names), kTKValCollection | kTKValOwned << 8);
}

void SetRowHeight(const Target& t, uint32_t v)
{
    if (v == 0) {
        // Hide builds its own Target and applies the tests for whole rows and columns, which a
        // zero height must pass too.
        Hide(t.range, true);
    } else {
        // The comparison is unsigned, so a negative input is caught here as well: -1 arrives as
        // 4294967295. It must come before the cast to a signed number.
        if (v > uint32_t(kSHMaxRowUnits)) Report(kSHErrRowHeight);
        t.ForEachSheet([&](SHcMVDS* ws) { SHSetRowHeight(ws, t.e[1], t.e[4], int32_t(v)); });
    }
    // Announces the counterpart of the property that was set: kSHPropRangeRowHeight carries the
    // height, while kSHPropRowHeight is the switch served by SetFitTallest.
    VRDNotifyPropertyChanged(kSHPropRowHeight);
}

void SetColumnWidth(const Target& t, uint32_t v)
{
    if (v == 0) {
        Hide(t.range, false);
    } else {
        if (v > uint32_t(kSHMaxColumnChars)) Report(kSHErrColumnWidth);
        t.ForEachSheet([&](SHcMVDS* ws) {
            SHSetColumnWidth(ws, t.e[0], t.e[3], int32_t(v));
            // Runs after the new width is in place, since the fit measures the texts against the
            // current columns.
            t.FitOwnRows(ws);
        });
    }
    VRDNotifyPropertyChanged(kSHPropIsColumnWidthDefault);
}

void SetFitTallest(const Target& t, uint32_t v, uint16_t mode)
{
    // Recorded for undo because the switch also changes the heights, which are a property of their
    // own.
    LogAnnouncement(kSHPropRangeRowHeight);
    // True lets the rows follow their texts again, false keeps their current heights.
    SHDimensionList* rows = t.ws->cadb->rowList;
    rows->BandNotice(kSHBandSheets, t.e[2], t.e[1], t.e[5], t.e[4], 0, 0, kTKUndoMode, false);
    rows->BandApply(t.e[2], t.e[1], t.e[5], t.e[4], {kSHDimExplicit, v == 0 ? kSHDimExplicit : 0u, 0, 0},
                    true);
    rows->BandNotice(kSHBandSheets, t.e[2], t.e[1], t.e[5], t.e[4], 1, 0, kTKUndoMode, false);
    if (v != 0) {
        SHFitRowHeights(t.range, nullptr, 0);
        // SHRangeFitTallest comes back here with the mode bit set. A plain set of 1 thus clears
        // the explicit flag and fits, does both once more in the nested call, and stops there
        // because of the bit.
        if (!(mode & kFromFitTallest)) SHRangeFitTallest(t.range);
    } else if (!(mode & kFromFitTallest)) {
        // Switching off in a plain set goes on to give the rows the worksheet's default height
        // through the height property.
        SetNumber(t.range, kSHPropRangeRowHeight, uint32_t(SHDefaultRowHeightChars(t.ws)), kSHModeSet);
    }
    VRDNotifyPropertyChanged(kSHPropRangeRowHeight);
}

}  // namespace

void SHRangeDimSetProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    if (mode == kSHModeGet) return;
    Target t(range);
    // Handled before the write check, so the choices can be listed while the layout is locked.
    if (mode == kSHModeList) {
        Choices(t, value, id);
        return;
    }
    t.CheckWritable();
    // Meaningful for the numeric and boolean properties only; the style name case reads the value
    // itself.
    const auto v = uint32_t(value->payload);
    switch (id) {
    case kSHPropRangeRowHeight:
        SetRowHeight(t, v);
        break;
    case kSHPropColumnWidth:
        SetColumnWidth(t, v);
        break;
    case kSHPropAlignOverColumns:
        // Mask and state again: only a value of exactly 1 sets the bit, and anything else clears
        // it.
        t.ws->renderer->ApplyBlockFormat(t.block, {kAlignOverBit, v == 1 ? kAlignOverBit : 0u, 0, 0});
        SHFitRowHeights(range, nullptr, 0);
        break;
    case kSHPropHorizontalPageBreak:
        SetPageBreak(t, true, v == 1);
        break;
    case kSHPropVerticalPageBreak:
        SetPageBreak(t, false, v == 1);
        break;
    case kSHPropStyleName: {
        const char* name = value->type == kTKValText ? TKValueText(value) : "";
        int32_t index = t.ws->cadb->namedStyles->FindByName(name);
        // The report must come before the cast below, which would turn a negative index into a
        // huge one.
        if (index < 0) Report(kSHErrNoSuchStyle);
        t.ws->cadb->ApplyNamedStyle(uint32_t(index), t.block);
        SHFitRowHeights(range, nullptr, 0);
        break;
    }
    case kSHPropIsColumnHidden:
        v ? SHRangeHideColumns(range) : SHRangeUnhideColumns(range);
        break;
    case kSHPropIsRowHidden:
        v ? SHRangeHideRows(range) : SHRangeUnhideRows(range);
        break;
    case kSHPropIsColumnWidthDefault:
        // Undoing brings the old widths back, so the width property has to be announced then too.
        LogAnnouncement(kSHPropColumnWidth);
        if (v)
            SHRangeResetColumnWidth(range);
        else
            SetNumber(range, kSHPropColumnWidth, uint32_t(SHDefaultColumnWidthChars(t.ws)), kSHModeSet);
        VRDNotifyPropertyChanged(kSHPropColumnWidth);
        break;
    case kSHPropRowHeight:
        SetFitTallest(t, v, mode);
        break;
    default:
        break;
    }
}

void SHRangeCornerProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    if (mode != kSHModeGet) return;
    Target t(range);
    const bool upper = id == kSHPropUpperLeftX || id == kSHPropUpperLeftY;
    int32_t x = 0, y = 0;
    // Takes the first cell with flag 1 for the near corner and the last cell with flag 0 for the
    // far one. Both coordinates are computed and one is returned: for kSHPropLowerRightX that is x
    // from e[3] and e[4].
    SHCellOffset(t.ws, &x, &y, upper ? t.e[0] : t.e[3], upper ? t.e[1] : t.e[4], upper ? 1 : 0, 0);
    TKValueClear(value);
    TKValueSet(value, uint32_t(id == kSHPropUpperLeftX || id == kSHPropLowerRightX ? x : y), kTKValLong);
    value->flags = 0;
}

void SHRangeResetRowHeight(TDcRange* range)
{
    Target t(range);
    // There is no write check here, unlike in the hide and show methods, since a reset is allowed
    // while the layout is locked.
    t.ForEachSheet([&](SHcMVDS* ws) { SHResetRowHeight(ws, t.e[1], t.e[4]); });
    VRDNotifyPropertyChanged(kSHPropRangeRowHeight);
    VRDNotifyPropertyChanged(kSHPropRowHeight);
}

void SHRangeResetColumnWidth(TDcRange* range)
{
    Target t(range);
    t.ForEachSheet([&](SHcMVDS* ws) {
        SHResetColumnWidth(ws, t.e[0], t.e[3]);
        t.FitOwnRows(ws);
    });
    VRDNotifyPropertyChanged(kSHPropColumnWidth);
    VRDNotifyPropertyChanged(kSHPropIsColumnWidthDefault);
}

void SHRangeHideColumns(TDcRange* range) { Hide(range, false); }
void SHRangeHideRows(TDcRange* range) { Hide(range, true); }
void SHRangeUnhideColumns(TDcRange* range) { Unhide(range, false); }
void SHRangeUnhideRows(TDcRange* range) { Unhide(range, true); }

void SHRangeFitTallest(TDcRange* range)
{
    Target t(range);
    t.CheckWritable();
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, 1, kTKValBool);
    // The extra bit makes the mode differ from both the get and the list mode, so it is handled as
    // a set, and it keeps SetFitTallest from calling back here without end.
    SHRangeDimSetProperty(range, &v, kSHPropRowHeight, kSHModeSet | kFromFitTallest);
    VRDNotifyPropertyChanged(kSHPropRangeRowHeight);
    VRDNotifyPropertyChanged(kSHPropRowHeight);
}
