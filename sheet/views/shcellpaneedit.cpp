// In-cell editing in the cell pane: opening the SHEET tool's editor over the cell pointer cell
// (refused on a protected cell before anything changes), the cell's text hidden under it by a
// format mark whose three bits come back as they were, ending the edit, and the room the editor
// may grow into.
#include "sheet/views/shcellpaneedit.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwpaint.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shtool.h"

#include <algorithm>
#include <iterator>

namespace {

// The cell menu's edit commands and the items whose texts they show while an edit is open.
constexpr uint32_t kEditCommands[] = {32890, 32891, 32892, 32893};
// Paired by index with kEditCommands: ShowEditTexts walks both arrays with one counter, so they
// must keep the same length and order.
constexpr uint32_t kEditItems[] = {kSHEditItemCut, kSHEditItemCopy, kSHEditItemPaste, kSHEditItemClear};
constexpr uint32_t kItemTextBytes = 256;

// The format bits the mark writes: hidden (0x2000) under the three bits of its group.
constexpr uint32_t kEditMarkMask = 0xE000;
// One bit of the three in kEditMarkMask. Writing it under the whole mask also clears the other
// two, which is why MarkCell saves all three first.
constexpr uint32_t kEditMarkValue = 0x2000;

// The worksheet's document: the first owner that is a link source.
TKcLinkIface* DocumentLinks(SHcMVDS* ws)
{
    // The walk starts at the worksheet's owner, not at the worksheet itself, and ends in null when
    // no owner offers the trait; callers test for that.
    for (TKcNRoot* at = ws->owner; at; at = at->owner)
        if (void* part = at->CastTo(kTKTraitLinkIface)) return static_cast<TKcLinkIface*>(part);
    return nullptr;
}

// A format request over one cell (without a change: the default record), outside undo; the
// cell's text repaints as it now shows.
void FormatCell(SHcCellPane* pane, const SHCellTriple& cell, const SHFormatChange* change)
{
    if (!pane->formatLayer) return;
    // Both corners of the block are the same cell, each given as sheet, column, row.
    pane->formatLayer->SetSheets(cell.sheet, cell.column, cell.row, cell.sheet, cell.column, cell.row, change,
                                 true, false, false, true);
    pane->formatLayer->MergeBlock(cell.sheet, cell.column, cell.row, cell.sheet, cell.column, cell.row,
                                  false);
    pane->rowLayout.stale = 1;
    SHPaneInvalidateRangeFrame(pane, cell.column, cell.row, cell.column, cell.row);
}

// The cell's mark: its own three bits and whether its record was the default one are kept.
void MarkCell(SHcCellPane* pane, TDcCellEditor* editor)
{
    const SHCellTriple& cell = editor->cell;
    auto* own = pane->formatLayer ? static_cast<SHcCadbFormatEntry*>(
                                        SHCadbCellAt(pane->formatLayer, cell.sheet, cell.column, cell.row))
                                  : nullptr;
    // A cell without a record counts as default, so UnmarkCell later passes no change instead of
    // writing zero bits into a record of its own.
    pane->editFormatDefault = !own || own->IsDefault();
    // With a code of 0x4005 this keeps 0x4000. The mark turns the group into 0x2000, and
    // UnmarkCell writes 0x4000 back under the same mask, leaving the low 0x0005 alone throughout.
    pane->editMarks = own ? own->FormatCode() & kEditMarkMask : 0;
    uint32_t shown = own ? SHCellFormatCode(pane->formatLayer, own, cell.sheet) : 0;
    // Has to be read before FormatCell below, or the edit's own mark would make the cell look
    // hidden by its format.
    editor->cellHidden = shown & kEditMarkValue;
    const SHFormatChange mark{kEditMarkMask, kEditMarkValue, 0, 0};
    FormatCell(pane, cell, &mark);
}

// Works from the one set of saved values in the pane, so it must follow the MarkCell of the same
// cell, with no other MarkCell on this pane in between.
void UnmarkCell(SHcCellPane* pane, const SHCellTriple& cell)
{
    const SHFormatChange own{kEditMarkMask, pane->editMarks, 0, 0};
    FormatCell(pane, cell, pane->editFormatDefault ? nullptr : &own);
}

// The edit style: the cell's style, left-aligned and unwrapped, as the editor shows text;
// subscribed while the edit is open.
WSMID EditStyle(SHcCellPane* pane, TDcCellEditor* editor)
{
    WSMHANDLE manager = WGLGetStyleMgr(pane->context);
    const SHCellTriple& cell = editor->cell;
    auto* own = pane->styleLayer ? static_cast<SHcCadbStyleEntry*>(
                                       SHCadbCellAt(pane->styleLayer, cell.sheet, cell.column, cell.row))
                                 : nullptr;
    WSMID style = own ? own->Style() : WSM_DEFAULT;
    // Alignment and wrapping are noted before the edit elements replace them; SHCellPaneEditExtent
    // needs the cell's own wrapping to choose how the editor grows.
    editor->alignment = WSMElemQuery(manager, style, kWsmAlign);
    editor->wraps = WSMElemQuery(manager, style, kWsmWrap);
    WSMSubscribe(manager, style, 1);
    const WSMELEMVALUE edit[] = {{kWsmAlign, 1},  {kWsmWrap, 0},        {kWsmSpill, 1},
                                 {kWsmIndent, 0}, {kWsmOrientation, 0}, {WSM_END, 0}};
    // The call takes the address of the id and may change it, so the value returned, not the
    // cell's style, is the one the pane keeps and later unsubscribes.
    WSMElemSetMulti(manager, &style, edit, 1);
    return style;
}

void GiveScale(SHcCellPane* pane, TKcWindow* window)
{
    double sx = 0, sy = 0;
    pane->GetScale(&sx, &sy);
    // A scale with a zero or negative factor is not passed on; the window then keeps the one it
    // has.
    if (sx > 0 && sy > 0) window->SetScale(0, sx, sy);
    if (window->context) WGLSetZoomMode(window->context, 1);
}

int32_t OuterWidth(TKcWindow* window)
{
    int32_t w = 0, h = 0;
    TKWindowOuterSize(window, &w, &h);
    return w;
}

// The column under a point of the cell's row, or none.
bool ColumnAt(SHcCellPane* pane, int32_t x, int32_t y, uint32_t* column)
{
    // The hit test wants a place for the row too, but the answer is dropped: callers pass a y at
    // the middle of the edited cell's row.
    uint32_t row = 0;
    return SHPaneHitTest(pane, x, y, column, &row, false);
}

// A cell's box, empty when it is not shown.
WGLBBOX CellBox(SHcCellPane* pane, uint32_t column, uint32_t row)
{
    WGLBBOX box{};
    SHPaneCellRect(pane, column, row, &box);
    return box;
}

void ShowEditTexts(SHcCellPane* pane)
{
    for (size_t i = 0; i < std::size(kEditCommands); ++i) {
        TKcItem* source = TKFrameFindMenuItem(pane, kEditItems[i]);
        if (!source) continue;
        // Declared inside the loop so that each item starts from an empty text and cannot show the
        // text of the item before it.
        char text[kItemTextBytes] = "";
        TKItemGetText(source, text, sizeof text);
        TKCmdItemUpdate(pane, kEditCommands[i], kTKCmdText, text, nullptr, 0, 0, 0, 0, 0, nullptr, 0);
    }
}

// No texts are saved while the edit is open; the commands are refreshed on the menu bar instead.
// Without a menu part or bar there is nothing to do.
void RestoreEditTexts(SHcCellPane* pane)
{
    TKcMenuPart* part = TKMenuPartOf(pane);
    if (!part || !part->bar) return;
    for (uint32_t id : kEditCommands) TKCmdStateRefresh(part->bar, id);
}

}  // namespace

// Answers 0 once the editor is open, and kTKErrNotSupported without a worksheet or sheet tool or
// on a protected cell. A null event opens the editor without passing any input to the field.
uint32_t SHCellPaneBeginEdit(SHcCellPane* pane, TKEventRecord* event, uint32_t mode)
{
    SHcMVDS* ws = pane->Worksheet();
    SheetToolBase* tool = SHGetSheetTool();
    if (!ws || !tool) return kTKErrNotSupported;
    uint32_t sheet = ws->CurrentSheet();
    const SHCellTriple cell{uint16_t(pane->pointerColumn), uint16_t(pane->pointerRow), uint16_t(sheet)};
    // Tested before anything is subscribed, hidden or moved: a refusal leaves all as it was.
    if (SHRangeTestBit80(ws->cadb, sheet, cell.column, cell.row, sheet, cell.column, cell.row)) {
        TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        return kTKErrNotSupported;
    }
    // An edit still open must end before MarkCell runs: the saved format bits, style and link live
    // in the pane once, and overwriting them would leave the former cell hidden.
    if (pane->editing) SHCellPaneEndEdit(pane);
    TDcCellEditor* editor = SHToolGetHelperView(tool, pane);
    TDcCellEditField* field = editor->field;
    if (TKcLinkIface* document = DocumentLinks(ws))
        pane->editLink = document->AddLink(&pane->listener, kTKNoticeHostHide, 0);
    field->Show(0);
    pane->editMode = mode;
    SHSetCursorCell(ws, cell.column, cell.row);

    editor->pane = pane;
    // Set before MarkCell and EditStyle, which both take the cell from the editor.
    editor->cell = cell;
    field->editCell = cell;
    MarkCell(pane, editor);

    GiveScale(pane, editor);
    GiveScale(pane, field);
    SHPaneCalcLayout(pane);
    WGLBBOX box{};
    SHPaneCellRect(pane, cell.column, cell.row, &box);
    // A position and a size, one unit inside the cell's box on every side. A box at x 100 with
    // width 64 gives 101 and 62, leaving 100 and 163 free for the cell's edges.
    WGLPOINT place[2] = {{box.x + 1, box.y + 1}, {box.width - 2, box.height - 2}};
    WGLMapRelPoint(pane->context, place, 2, WGL_MAP_TO_DEVICE);

    // The text is placed against the cell's own height; the room of the second line the
    // editor takes below keeps that placement.
    editor->Move(place[0].x, place[0].y, 0);
    editor->Resize(place[1].x, place[1].y, 0);
    pane->editStyle = EditStyle(pane, editor);
    SHCellEditorSetStyle(editor, pane->context, pane->editStyle);
    WGLTEXTMETRICS metrics{};
    WGLGetTextMetrics(pane->context, pane->editStyle, &metrics);
    WGLPOINT lines{0, 2 * metrics.height};
    WGLMapRelPoint(pane->context, &lines, 1, WGL_MAP_TO_DEVICE);
    // At least two text lines high, but no lower than the cell: with 16 per line and no scaling, a
    // cell height of 18 becomes 32, while one of 60 stays 60.
    editor->Resize(place[1].x, std::max(place[1].y, lines.y), 0);
    SHCellPaneInvalidatePointer(pane);
    editor->Show(1);
    // Set before the event is dispatched, because the field's handling may end the edit at once
    // and SHCellPaneEndEdit does nothing while this is 0.
    pane->editing = 1;

    if (event) TKWindowDispatchEvent(field, event);
    // The keys after the first are the entry's: the field takes the focus from the view whose
    // key opened it, unless that key already ended the edit.
    if (pane->editing && TKGetFocus() != field) TKSetFocus(field, 0);
    TKcAppl* app = TKGetApp();
    if (app && (app->flags & kTKApplPendingMode)) TKAppEndPendingMode(app);
    ShowEditTexts(pane);
    return 0;
}

void SHCellPaneEndEdit(SHcCellPane* pane)
{
    // Makes the call harmless when no edit is open, so SHCellPaneDropEditor can call it without
    // asking.
    if (!pane->editing) return;
    SHcMVDS* ws = pane->Worksheet();
    TDcCellEditor* editor = SHToolFindHelperView(SHGetSheetTool(), pane);
    if (ws) SHSetCursorCell(ws, pane->pointerColumn, pane->pointerRow);
    // The mark comes off the cell the editor was opened on, which need not be the pointer cell any
    // more.
    if (editor) UnmarkCell(pane, editor->cell);
    pane->UpdateNow();
    SHPaneCalcLayout(pane);
    uint32_t selection = pane->selectionShown;
    // The selection is taken off while the cell and the area under the editor repaint, and its
    // former state is put back after the second update.
    pane->SetSelectionShown(0, 0);
    if (editor) {
        editor->Show(0);
        if (editor->field) {
            TKEditSetText(editor->field, "", 0);
            // The edit control is used again for later cells; with its undo buffer emptied, an
            // undo there cannot bring back this cell's text.
            SendMessageA(editor->field->nativeWindow, EM_EMPTYUNDOBUFFER, 0, 0);
        }
        editor->pane = nullptr;
    }
    SHCellPaneInvalidatePointer(pane);
    pane->UpdateNow();
    pane->SetSelectionShown(selection, 1);

    pane->editing = 0;
    WSMUnsubscribe(WGLGetStyleMgr(pane->context), pane->editStyle, 1);
    pane->editStyle = 0;
    // The document is looked up again through the owners, as it was when the link was added; the
    // pane's pointer is cleared whether or not it is found.
    if (pane->editLink && ws)
        if (TKcLinkIface* document = DocumentLinks(ws)) document->RemoveLink(pane->editLink, 0);
    pane->editLink = nullptr;
    RestoreEditTexts(pane);
}

// Takes the text's width in width and answers 1 with the size to use, or 0 when there is no editor
// or the columns it covers need not change. Direction is 1 where the editor can grow leftwards
// (right-aligned or centred) and -1 where its left edge stays.
uint32_t SHCellPaneEditExtent(SHcCellPane* pane, int32_t* width, int32_t* height, intptr_t alignment,
                              int32_t* direction, bool keepSize, bool singleLine)
{
    TDcCellEditor* editor = SHToolFindHelperView(SHGetSheetTool(), pane);
    if (!editor) return 0;
    const SHCellTriple& cell = editor->cell;
    WGLBBOX box{};
    if (!SHPaneCellRect(pane, cell.column, cell.row, &box)) {
        // With the cell out of view there is nothing to measure against, so the present outer size
        // is answered and direction is left as passed.
        TKWindowOuterSize(editor, width, height);
        return 1;
    }
    const int32_t left = pane->cellArea.x1, right = pane->cellArea.x2;
    const int32_t cellLeft = box.x + 1, cellRight = box.x + box.width - 1;
    int32_t maximum = 0;
    if (editor->wraps) {
        // Wrapped text stays within its own cell's width; further lines add to the height below.
        maximum = box.width - 2;
        *direction = -1;
    } else if (alignment == kSHEditAlignRight) {
        maximum = cellRight - left;
        *direction = 1;
    } else if (alignment == kSHEditAlignCentre) {
        maximum = right - left;
        *direction = 1;
    } else {
        maximum = right - cellLeft;
        *direction = -1;
    }
    WGLTEXTMETRICS metrics{};
    WGLGetTextMetrics(pane->context, pane->editStyle, &metrics);
    const int32_t current = OuterWidth(editor);
    const int32_t y = box.y + box.height / 2;
    if (*width <= maximum) {
        // One average character more than the text, so the editor widens before the text touches
        // its edge.
        const int32_t wanted = *width + metrics.aveCharWidth;
        uint32_t now = 0, next = 0;
        if (alignment == kSHEditAlignRight) {
            ColumnAt(pane, editor->x, y, &now);
            // Growth goes by whole columns. With cellRight 300, left 0 and wanted 120 the point is
            // 180; if that column starts at 160, the width becomes 300 - 161 = 139. The same
            // column as now means no change.
            if (!ColumnAt(pane, std::max(left, cellRight - wanted), y, &next) || next == now) return 0;
            *width = std::min(maximum, cellRight - (CellBox(pane, next, cell.row).x + 1));
        } else if (alignment == kSHEditAlignCentre) {
            const int32_t centre = box.x + box.width / 2;
            int32_t from = centre - wanted / 2, to = centre + (wanted + 1) / 2;
            // What runs past one edge is moved to the other side rather than cut. With left 0,
            // centre 40 and wanted 120, the span -20 to 100 becomes 0 to 120, if the right edge
            // allows it.
            if (from < left) to = std::min(right, to + left - from), from = left;
            if (to > right) from = std::max(left, from - (to - right)), to = right;
            uint32_t farLeft = 0, farRight = 0;
            ColumnAt(pane, editor->x, y, &now);
            if (!ColumnAt(pane, from, y, &farLeft)) farLeft = now;
            // The end of the span is exclusive, hence the 1 taken off. A miss falls back to the
            // left column found just above.
            if (!ColumnAt(pane, to - 1, y, &farRight)) farRight = farLeft;
            uint32_t nowRight = 0;
            ColumnAt(pane, editor->x + current - 1, y, &nowRight);
            if (farLeft == now && farRight == nowRight) return 0;
            const WGLBBOX l = CellBox(pane, farLeft, cell.row), r = CellBox(pane, farRight, cell.row);
            // The wider side counts for both, which keeps the editor centred: with centre 200 and
            // columns reaching from 150 to 280, the sides are 49 and 79, and the width becomes
            // 158.
            const int32_t half = std::max(centre - (l.x + 1), r.x + r.width - 1 - centre);
            *width = std::min(maximum, 2 * half);
        } else {
            ColumnAt(pane, editor->x + current - 1, y, &now);
            // Held to the last point inside the cell area. With cellLeft 101 and wanted 120 the
            // point is 221; a column from 200 to 264 there gives a width of 264 - 1 - 101 = 162.
            if (!ColumnAt(pane, std::min(right - 1, cellLeft + wanted), y, &next) || next == now) return 0;
            const WGLBBOX reached = CellBox(pane, next, cell.row);
            *width = std::min(maximum, reached.x + reached.width - 1 - cellLeft);
        }
        return 1;
    }
    *width = maximum;
    if (keepSize) return 1;
    // The resize must come before the line count, since the edit control breaks its lines by its
    // current width.
    editor->Resize(maximum, *height, 0);
    TKcEdit* field = editor->field;
    int32_t lines = field ? int32_t(SendMessageA(field->nativeWindow, EM_GETLINECOUNT, 0, 0)) : 1;
    // An edit control reports at least one line, so singleLine recomputes the height every time;
    // otherwise it stays as passed until a second line appears.
    if (lines >= (singleLine ? 1 : 2)) {
        const int32_t extra = field ? field->y : 0;
        // Height ends at the bottom of the cell area. Three lines of 16 with the field 2 down need
        // 50, and a smaller room wins over that.
        const int32_t room = pane->cellArea.y2 - (box.y + 1);
        *height = std::min(room, std::max(*height - 1, lines * metrics.height + extra));
    }
    return 1;
}

// Keeps the open editor over its cell as the layout changes. When the cell is not wholly inside
// the cell area the editor is hidden, but the edit stays open with its text.
void SHCellPaneFollowEdit(SHcCellPane* pane)
{
    if (!pane->editing) return;
    TDcCellEditor* editor = SHToolFindHelperView(SHGetSheetTool(), pane);
    if (!editor) return;
    SHPaneCalcLayout(pane);
    WGLBBOX box{};
    const WGLRECT& area = pane->cellArea;
    // The rectangle call comes first in the chain because the comparisons after it read the box it
    // fills.
    bool whole = SHPaneCellRect(pane, editor->cell.column, editor->cell.row, &box) && box.x >= area.x1 &&
                 box.y >= area.y1 && box.x + box.width <= area.x2 && box.y + box.height <= area.y2;
    if (whole) {
        WGLPOINT at{box.x + 1, box.y + 1};
        WGLMapRelPoint(pane->context, &at, 1, WGL_MAP_TO_DEVICE);
        editor->Move(at.x, at.y, 0);
    }
    if (uint32_t(whole) != editor->shown) editor->Show(whole);
}

void SHCellPaneDropEditor(SHcCellPane* pane)
{
    SheetToolBase* tool = SHGetSheetTool();
    TDcCellEditor* editor = SHToolFindHelperView(tool, pane);
    if (!editor) return;
    // Must precede the delete: ending the edit looks the editor up again and needs its cell to
    // take the format mark off.
    SHCellPaneEndEdit(pane);
    delete editor;
}
