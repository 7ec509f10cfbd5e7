// The in-cell field: the entry field of the in-cell editor, whose target is the worksheet view
// of the pane it edits in; it fills itself with the cell's contents, starts and ends its editing
// through the editor and the cell pane, and ends the editing when its entry is handed over.
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shtableview.h"

#include <cstring>

TDcCellEditField::TDcCellEditField(SHTableView* owningView, uint32_t style, uint32_t editStyle,
                                   TKcWindow* parent, TKcWindow* owner, uint16_t id, int32_t x, int32_t y,
                                   int32_t width, int32_t height, uint16_t mode)
    : TDcEntryField(style | kSHCellEditorKind, editStyle | kSHCellFieldStyle, parent, owner, id, x, y, width,
                    height, mode),
      view(owningView)
{
    backgroundStyle = kTKNoStyle;
}

uint32_t TDcCellEditField::OnMouseDown(TKEventRecord* event)
{
    if (!(event->mouse.buttons & kTKButtonRight)) return TKcSheetEditWindow::OnMouseDown(event);
    if (TDcCellEditor* editor = SHCellEditorOf(this)) SHCellEditorContextMenu(editor);
    return 1;
}

SHTableView* TDcCellEditField::Target()
{
    if (view) return view;
    TDcCellEditor* editor = SHCellEditorOf(this);
    for (TKcWindow* at = editor && editor->pane ? editor->pane->parent : nullptr; at; at = at->parent)
        if (auto* table = dynamic_cast<SHTableView*>(at)) return table;
    return nullptr;
}

void TDcCellEditField::TakeEditCell()
{
    if (editCell.column != 0xFFFF) return;
    if (TDcCellEditor* editor = SHCellEditorOf(this))
        editCell = editor->cell;
    else if (SHcMVDS* ws = TargetWorksheet())
        SHGetCursorCell(ws, &editCell);
}

uint32_t TDcCellEditField::Commit(TKcWindow* focus)
{
    if (SHEntryFocusStaysNear(this, focus)) return 1;
    if (ReadText() == 0) {
        EndEditing();
        return 1;
    }
    TakeEditCell();
    SHViewDataBase* data = TargetViewData();
    if (!data || SHViewCommitEntry(data, editCell, this) != 0) return 0;
    EndEditing();
    return 1;
}

void TDcCellEditField::Prepare()
{
    SHcMVDS* ws = TargetWorksheet();
    if (!ws) return;
    TakeEditCell();
    if (editCell.column == 0xFFFF) return;
    const uint16_t cell[3] = {editCell.column, editCell.row, editCell.sheet};
    const uint16_t extent[6] = {cell[0], cell[1], cell[2], cell[0], cell[1], cell[2]};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    range->AddRef(0);
    char text[kSHEntryTextBytes] = {};
    SHCellEntryText(range, cell, text, sizeof text);
    range->Release(0);
    TKEditSetText(this, text, 1);
    const int32_t end = int32_t(std::strlen(text));
    TKEditSelect(this, end, end, 1);
}

void TDcCellEditField::StartEditing(bool emptyFirst)
{
    if (emptyFirst) TKEditSetText(this, "", 0);
    if (TDcCellEditor* editor = SHCellEditorOf(this)) {
        SHCellEditorStartEditing(editor);
        return;
    }
    Show(1);
    TKSetFocus(this, 0);
}

void TDcCellEditField::EndEditing()
{
    TDcEntryField::EndEditing();
    TDcCellEditor* editor = SHCellEditorOf(this);
    if (editor && editor->pane) {
        // Hiding the editor takes the focus from the field: that is no end of an entry.
        busy = 1;
        SHCellPaneEndEdit(editor->pane);
        busy = 0;
    }
    editCell = {0xFFFF, 0xFFFF, 0xFFFF};
}

// Up leaves from the first line, Down from the last.
bool TDcCellEditField::LineTest(bool up)
{
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    if (up) return SendMessageA(nativeWindow, EM_LINEFROMCHAR, WPARAM(start), 0) == 0;
    const LRESULT lines = SendMessageA(nativeWindow, EM_GETLINECOUNT, 0, 0);
    return SendMessageA(nativeWindow, EM_LINEFROMCHAR, WPARAM(end), 0) >= lines - 1;
}
