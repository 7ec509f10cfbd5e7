// The edit console's refresh: the address box names the current selection and the contents
// box shows the contents of the current cell (nothing for a hidden cell of a protected sheet,
// a date or time value as its date text), or the console goes blank without a worksheet
// selection.
#include "cellengine/cecellvalue.h"
#include "cellengine/cefmtword.h"
#include "core/formula/fmaddress.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwsys.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

inline constexpr uint32_t kHiddenFormat = 0x2000;
inline constexpr uint32_t kDateCategory = 4;
inline constexpr uint32_t kTimeCategory = 5;
inline constexpr double kLastSerial = 2958465;

// The main frame's frame state, or null.
TKcFrameState* MainFrameState()
{
    TKWindowApp* layer = TKGetWindowApp();
    return layer && layer->mainFrame ? TKFrameStateOf(layer->mainFrame) : nullptr;
}

// The keyboard machine of the tool's active worksheet view, or null.
SHcKeyboardMachine* ActiveKeyboardMachine(SheetToolBase* tool)
{
    SHWorksheetViewBase* view = tool ? SHWorksheetViewOf(tool->activeSheetView) : nullptr;
    return view ? view->keyboard : nullptr;
}

// A box that shows the text already is left as it is: the console refreshes on each mode change
// of the frames, and every text set goes through the box's change notices and its redraw.
void Show(TKcEdit* box, const char* text)
{
    const int32_t length = TKGetWindowTextLength(box);
    if (length >= 0 && size_t(length) == std::strlen(text)) {
        std::string shown(size_t(length) + 1, '\0');
        if (TKEditGetText(box, shown.data(), length + 1) == length && std::strcmp(shown.c_str(), text) == 0)
            return;
    }
    TKEditSetText(box, text, 0);
}

void Blank(SHcEditConsole* c)
{
    Show(c->addressBox, "");
    Show(c->contentsBox, "");
    c->buttons[kSHButtonNames]->Enable(0);
    c->buttons[kSHButtonFunctions]->Enable(0);
    TDEditSetReadOnly(c->contentsBox, 1);
    c->contentsBox->Enable(0);
}

// The cell's number when it holds one (from a formula too).
bool CellNumber(const CEDocument* doc, const uint16_t cell[3], double* number)
{
    CECellValue value{};
    if (CEGetCellValueRecord(doc, cell[1], cell[0], cell[2], nullptr, &value, 0) != 0) return false;
    uint8_t kind = value.kind & ~kCEValueFromFormula;
    if (kind != kCEValueNumber && kind != kCEValuePacked) return false;
    CEValuePush(&value, number);
    return true;
}

void CellContents(TDcRange* range, SHcMVDS* ws, char* text, uint32_t size)
{
    const SHCellRange& p = ws->cellPointer;
    const uint16_t cell[3] = {uint16_t(p.firstColumn), uint16_t(p.firstRow), uint16_t(p.firstSheet)};
    SHcCadbFormatLayer* layer = ws->cadb->formatLayer;
    auto* entry = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(layer, cell[2], cell[0], cell[1]));
    uint32_t code = SHCellFormatCode(layer, entry, cell[2]);
    text[0] = 0;
    if (SHRangeTestBit80(ws->cadb, cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]) &&
        (code & kHiddenFormat))
        return;
    uint32_t category = CEFormatCategoryOfCode(code);
    double number = 0;
    if ((category == kDateCategory || category == kTimeCategory) && CellNumber(ws->doc, cell, &number) &&
        (category == kTimeCategory || (number >= 1 && number <= kLastSerial))) {
        SHCellDisplayTextAt(range, cell[2], cell[0], cell[1], text, size);
        return;
    }
    SHCellEntryText(range, cell, text, size);
}

// The address of the worksheet's cell pointer: its first cell.
void CellPointerAddress(SHcMVDS* ws, char* text, uint32_t size)
{
    char* cursor = text;
    FMPutColumnLetters(&cursor, ws->cellPointer.firstColumn);
    std::snprintf(cursor, size - (cursor - text), "%u", unsigned(ws->cellPointer.firstRow) + 1);
}

}  // namespace

void SHcEditConsole::RefreshBar(uint32_t notice) { SHConsoleRefresh(this, notice); }

void SHConsoleRefresh(SHcEditConsole* c, uint32_t notice)
{
    TKcFrameState* main = MainFrameState();
    if (!main || !TKStateCountIsSet(main, kTKModeBars) || c->Busy()) return;
    TKcFrameState* own = TKFrameStateOf(c);
    if (own && TKStateCountIsSet(own, kTKModeMessageBox) && notice == 0) return;
    if (notice != 0 && notice != kTKIfaceObject && notice != kBKPropPageName &&
        notice != kCEIntlPropYearWindow)
        return;
    TKcObject* item = SHActiveItem();
    if (!item || item->CastTo(kTKcAppViewDataId)) return Blank(c);
    c->buttons[kSHButtonNames]->Enable(1);
    c->buttons[kSHButtonFunctions]->Enable(1);
    c->contentsBox->Enable(1);
    TDEditSetReadOnly(c->contentsBox, 0);
    if (!c->Editing()) Show(c->contentsBox, "");

    char address[kSHConsoleAddressBytes] = {};
    TDcRange* range = item->CastTo(kSHTraitRange) ? SHRangeOf(item) : nullptr;
    if (range)
        range->DisplayText(range->Record(), address, sizeof address - 1, 0);
    else if (auto* named = TKCastTo<TKcNRoot>(item, kTKcNRootId))
        named->GetName(address, sizeof address);
    Show(c->addressBox, address);

    SHcMVDS* ws = range ? SHRangeOwnerSheet(range) : nullptr;
    if (!ws || !ws->hasCellPointer || c->Editing() || TKAppKeyHookHeld()) return;
    // While a held cell-pointer key repeats only the address follows; the move that ends the
    // repeat shows the cell in full.
    SHcKeyboardMachine* machine = ActiveKeyboardMachine(c->tool);
    if (machine && (machine->current != kSHKeyRepeat || !machine->repeat.command)) {
        char text[kSHLastEntryRoom] = {};
        CellContents(range, ws, text, sizeof text);
        Show(c->contentsBox, text);
        return;
    }
    CellPointerAddress(ws, address, sizeof address);
    Show(c->addressBox, address);
}
