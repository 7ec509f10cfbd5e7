// The console field: the edit console's contents box and editor as an entry field, with its
// target the active worksheet view, the protection check before editing and its commit.
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwpointing.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shtool.h"

namespace {

constexpr uint32_t kConsoleEditStyle = kTKEditKeepCaret | kTKEditMultiLine;
constexpr int32_t kConsoleTextBytes = 1537;  // what the contents box hands the editor

// The cancel and confirm buttons show only while the contents editor is over the box.
void ShowEditButtons(TDcEditConsole* console, bool on)
{
    for (TKcWindow* child = console->firstChild; child; child = child->nextSibling)
        if (child->id == kSHConsoleCancel || child->id == kSHConsoleConfirm) child->Show(on ? 1 : 0);
}

}  // namespace

// The windows that take the focus from a field without committing it: the console's own
// children, the in-cell editor and the framework's pseudo-windows. The cancel and confirm
// buttons keep the field busy until their notice arrives.
uint32_t SHEntryFocusStaysNear(TDcEntryField* field, TKcWindow* focus)
{
    if (!focus) return 0;
    const uint16_t id = focus->id;
    if (id == kSHConsoleCancel || id == kSHConsoleConfirm) field->busy = 1;
    return (id >= kSHConsoleFirstChild && id <= kSHConsoleLastChild) || id == kSHCellEditorId ||
           id == kSHPseudoWindowA || id == kSHPseudoWindowB;
}

TDcConsoleField::TDcConsoleField(TDcEditConsole* owningConsole, uint32_t style, uint32_t editStyle,
                                 TKcWindow* parent, TKcWindow* owner, uint16_t id, int32_t x, int32_t y,
                                 int32_t width, int32_t height, uint16_t mode)
    : TDcEntryField(style, editStyle | kConsoleEditStyle, parent, owner, id, x, y, width, height, mode),
      console(owningConsole)
{
}

uint32_t TDcConsoleField::OnMouseDown(TKEventRecord* event)
{
    if (event->mouse.buttons & (kTKButtonMiddle | kTKButtonRight)) return 1;
    if (!MayEdit()) {
        if (console && console->parent) TKSetFocus(console->parent->GetFocusDelegate(), 0);
        return 1;
    }
    if (editStyle & kTKEditPopup) return Dispatch(event);
    BeginConsoleEditing(event);
    return 1;
}

uint32_t TDcConsoleField::OnDoubleClick(TKEventRecord* event)
{
    if (event->mouse.buttons & (kTKButtonMiddle | kTKButtonRight)) return 1;
    if (!MayEdit()) return 1;
    if (editStyle & kTKEditPopup) return Dispatch(event);
    BeginConsoleEditing(event);
    return 1;
}

TDcConsoleField* TDcConsoleField::Editor()
{
    auto* editor = console ? dynamic_cast<TDcConsoleField*>(console->floatingEdit) : nullptr;
    return editor && editor != this && (editor->editStyle & kTKEditPopup) ? editor : nullptr;
}

void TDcConsoleField::BeginConsoleEditing(TKEventRecord* event)
{
    TDcConsoleField* editor = Editor();
    if (!editor) {
        Dispatch(event);
        return;
    }
    ShowEditButtons(console, true);
    editor->placed = true;
    POINT at{console->inBarRect.x, console->inBarRect.y};
    ClientToScreen(console->nativeWindow, &at);
    console->floatingRect.x = at.x;
    console->floatingRect.y = at.y;
    editor->Move(at.x, at.y, 0);
    char text[kConsoleTextBytes] = {};
    TKEditGetText(this, text, sizeof text);
    TKEditSetText(editor, text, 0);
    editor->Show(1);
    TKSetFocus(editor, 0);
    if (event->kind == kTKEventDoubleClick)
        editor->OnDoubleClick(event);
    else
        editor->OnMouseDown(event);
    if (TKMessageRecord* m = event->message)
        SendMessageA(editor->nativeWindow, m->message, m->wParam, m->lParam);
}

void TDcConsoleField::EndConsoleEditing()
{
    if (!placed || !console) return;
    ShowEditButtons(console, false);
    Show(0);
    placed = false;
    console->InvalidateRect(nullptr, 0);
    TKcWindow* frame = console->bar.frameWindow;
    TKcWindow* active = frame ? frame->GetFocusDelegate() : nullptr;
    if (active && active != this && active->Visible() && !active->Disabled()) TKSetFocus(active, 0);
}

bool TDcConsoleField::MayEdit()
{
    TDcConsoleField* editor = Editor();
    if (mode || (editor && editor->placed)) return true;
    SHTableView* target = Target();
    if (!target || !SHRangeOf(TKGetActiveView()) || target->tracking) return false;
    if (TKAppKeyHookHeld()) return false;
    SHcMVDS* ws = TargetWorksheet();
    if (!ws || !ws->hasCellPointer) return true;
    SHCellTriple at{};
    SHGetCursorCell(ws, &at);
    if (!SHRangeTestBit80(ws->cadb, at.sheet, at.column, at.row, at.sheet, at.column, at.row)) return true;
    TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, 0x01);
    return false;
}

uint32_t TDcConsoleField::Commit(TKcWindow* focus)
{
    if (SHEntryFocusStaysNear(this, focus)) return 1;
    if (ReadText() == 0) return 1;
    if (editCell.column == 0xFFFF) Prepare();
    SHViewDataBase* data = TargetViewData();
    return data && SHViewCommitEntry(data, editCell, this) == 0;
}

SHTableView* TDcConsoleField::Target()
{
    if (!targetView) {
        SheetToolBase* tool = SHGetSheetTool();
        targetView = tool ? dynamic_cast<SHTableView*>(tool->activeSheetView) : nullptr;
    }
    return targetView;
}

SHTableView* TDcConsoleField::LastTarget() { return lastTarget ? lastTarget : Target(); }

// The target becomes the last target; the entry's cell is its worksheet's cell pointer.
void TDcConsoleField::Prepare()
{
    lastTarget = Target();
    SHcMVDS* ws = TargetWorksheet();
    if (!ws) return;
    SHGetCursorCell(ws, &editCell);
}

void TDcConsoleField::StartEditing(bool emptyFirst)
{
    if (emptyFirst) TKEditSetText(this, "", 0);
    Show(1);
    TKSetFocus(this, 0);
}

void TDcConsoleField::EndEditing()
{
    TDcEntryField::EndEditing();
    if (editStyle & kTKEditPopup) {
        EndConsoleEditing();
        TKEditSetText(this, "", 0);
    }
    targetView = nullptr;
    editCell = {0xFFFF, 0xFFFF, 0xFFFF};
}

// One line leaves upwards and downwards; more lines leave only downwards from the last line,
// where pointing could start.
bool TDcConsoleField::LineTest(bool up)
{
    const LRESULT lines = SendMessageA(nativeWindow, EM_GETLINECOUNT, 0, 0);
    if (lines <= 1) return true;
    if (up) return false;
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    if (SendMessageA(nativeWindow, EM_LINEFROMCHAR, WPARAM(end), 0) != lines - 1) return false;
    return CanPointingStart();
}
