// The class of a selection kind and the context menu that fits it: the sheet's, a drawn
// object's, the column or row menu with its whole-band item checked while it shows, the chart
// menus, or the cell menu with the items of the active view's menu set brought up to date.
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwview.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shmenus.h"

#include <iterator>

namespace {

struct ClassRow {
    uint32_t masked, bits;
};
constexpr ClassRow kClasses[] = {
    {0x20000000, 0},         {0x40000000, 0x2000000}, {0x01000000, 0x100000},
    {0x02000000, 0x8000000}, {0x00010000, 0x100000},  {0x00030000, 0x2000000},
    {0x00040000, 0x8000000}, {0x000C0000, 0x2000000}, {0x80000000, 0x2000000},
};
constexpr uint32_t kClassMask = 0xF30F0000;

void Enable(TKcObject* view, uint32_t id, bool on)
{
    TKCmdItemUpdate(view, id, on ? kTKCmdEnable : kTKCmdDisable, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr, 0);
}

void SetText(TKcObject* view, uint32_t id, uint32_t stringId)
{
    uint16_t length = 0;
    const char* text = TKLoadString(stringId, &length);
    TKCmdItemUpdate(view, id, kTKCmdText, text ? text : "", nullptr, 0, 0, 0, 0, 0, nullptr, 0);
    if (text) TKResourceRelease(text);
}

// A property of the view read as a 32-bit word (with the value given first); false when it fails.
bool ReadWord(TKcObject* view, uint32_t id, uint32_t given, uint32_t* out)
{
    TKValue value;
    TKValueInitRecord(&value);
    value.payload = given;
    value.type = kTKValLong;
    TKCaught caught = TKCatch([&] { TKInvokeById(view, 0, id, &value, 0); });
    *out = uint32_t(value.payload);
    TKValueClear(&value);
    return !caught.raised;
}

// The items of the cell menu in the active view's menu set.
void UpdateCellItems(TKcObject* view)
{
    Enable(view, kSHItemPasteA, false);
    Enable(view, kSHItemPasteB, false);
    uint32_t word = 0;
    if (view->CastTo(kVRDIfaceHyperlinkable) && ReadWord(view, kVRDIfaceHyperlinkable, 0, &word) &&
        word != 256) {
        Enable(view, kSHItemPasteA, true);
        Enable(view, kSHItemPasteB, true);
    }
    Enable(view, kSHItemToggleOn, false);
    Enable(view, kSHItemToggleOff, false);
    if (!view->CastTo(kSHIfaceToggle) || !ReadWord(view, kSHPropToggleState, 1, &word) || !(word & 0x2))
        return;
    const bool on = word & 0x10;
    const uint32_t enabled = on ? kSHItemToggleOn : kSHItemToggleOff;
    Enable(view, enabled, true);
    if (word & 0x20) {
        if (TKcMenuPart* part = TKMenuPartOf(view); part && part->bar) TKCmdStateRefresh(part->bar, enabled);
    } else {
        SetText(view, kSHItemToggleOn, on ? kStrToggleOnSet : kStrToggleOnClear);
        SetText(view, kSHItemToggleOff, on ? kStrToggleOffSet : kStrToggleOffClear);
    }
}

}  // namespace

uint32_t SHSelectionClass(uint32_t word)
{
    uint32_t bits = 0;
    for (const ClassRow& row : kClasses) {
        if ((word & kClassMask) == row.masked) {
            bits = row.bits;
            break;
        }
    }
    return (word & kSHSelMultiple) ? bits + 0x40 : bits;
}

uint32_t SHContextPopup(uint32_t w, bool byDefault, uint32_t* checkItem)
{
    *checkItem = 0;
    if (w & kSHSelWholeSheet) return kSHPopupSheet;
    if (w & kSHSelDrawing) {
        if ((w & 0xF30C0000) == 0 && (w & 0x30000)) return kSHPopupColumns;
        if ((w & 0xF3030000) == 0 && (w & 0xC0000)) return kSHPopupRows;
        if (w & (kSHSelColumns | kSHSelRows)) return kSHPopupDrawingBands;
        return kSHPopupDrawing;
    }
    if (w & kSHSelColumns) {
        if (!(w & kSHSelAllColumns)) *checkItem = kSHItemColumnsChecked;
        return kSHPopupColumns;
    }
    if (w & kSHSelRows) {
        if (!(w & kSHSelAllRows)) *checkItem = kSHItemRowsChecked;
        return kSHPopupRows;
    }
    if (w & kSHSelChart) return (w & kSHSelChartSecond) ? kSHPopupChartSecond : kSHPopupChart;
    return byDefault ? uint32_t(kSHPopupCells) : 0u;
}

void SHShowContextMenu(SHcMVDS*, uint32_t w, bool byDefault)
{
    TKcObject* view = TKGetActiveView();
    const bool cells = !(w & (kSHSelWholeSheet | kSHSelDrawing | kSHSelColumns | kSHSelRows));
    if (cells && view) UpdateCellItems(view);
    uint32_t check = 0;
    const uint32_t popup = SHContextPopup(w, byDefault, &check);
    if (!popup) return;
    if (check && view) TKCmdItemSetFlag(view, check, true);
    TKShowPopupMenu(0, popup, 0);
    if (check && view) TKCmdItemSetFlag(view, check, false);
}
