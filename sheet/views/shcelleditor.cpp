// The in-cell editor window: its field, showing, sizing and painting, the text's vertical
// placement by the cell's style, its fitting to the text as it changes, and the SHEET tool's
// cached editor.
#include "sheet/views/shcelleditor.h"

#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwpaint.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32window.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shsheetviewcommit.h"
#include "sheet/views/shtool.h"

#include <algorithm>
#include <iterator>

namespace {

// The editor is a window around one edit field, and most work here keeps the two in step. A text
// change or scroll reaches OnNotice, which calls SHCellEditorFit; that measures the text, asks the
// pane how far the editor may grow, then moves and resizes the window, and Resize passes the size
// on to the field. SHCellEditorPlaceText sets the field's vertical offset, which later resizes
// keep. Fitting needs the pane pointer and does nothing while it is null. Editor and tool point at
// each other, so the destructor clears the tool's side.
constexpr uint32_t kPaintStyleMode = 2;
constexpr uint16_t kHelperFieldId = 1;
// The menu items that need a selection; the context menu's list of items to restore is sized from
// this array.
constexpr uint32_t kSelectionItems[] = {kSHEditItemCut, kSHEditItemCopy, kSHEditItemClear};
constexpr uint32_t kPasteCommand = 0x807C;

// The call's return value serves as the height; the two values it fills in are dropped.
int32_t OuterHeight(TKcWindow* window)
{
    int32_t w = 0, h = 0;
    return TKWindowOuterSize(window, &w, &h);
}

}  // namespace

// The view stays null when the parent is not a pane or the pane's owner is not a table view, and
// the field is then made without a target.
TDcCellEditor::TDcCellEditor(uint32_t windowStyle, uint32_t fieldStyle, TKcWindow* parentWindow,
                             TKcWindow* ownerWindow, uint16_t fieldId, int32_t px, int32_t py, int32_t w,
                             int32_t h, uint16_t zone)
    : TKcClipWindow(windowStyle | kSHCellEditorKind, parentWindow, ownerWindow, nullptr, kSHCellEditorId, px,
                    py, w, h, kTKModeBase)
{
    classTag = "CEdt";
    auto* pane = dynamic_cast<SHcPane*>(parentWindow);
    auto* view = pane ? dynamic_cast<SHTableView*>(pane->owner) : nullptr;
    // The field takes the editor as both parent and owner, and SHCellEditorOf relies on that
    // parent link. It starts visible only if the window style has the visible bit.
    field = new (TKAllocType(zone), kTKGeneralPool) TDcCellEditField(
        view, windowStyle & kTKStyleVisible, fieldStyle, this, this, fieldId, 0, 0, w, h, zone);
    TKConstructed(this, zone);
}

TDcCellEditor::~TDcCellEditor()
{
    if (pane) SHCellPaneEndEdit(pane);  // the pane's edit does not outlive its editor
    delete field;
    field = nullptr;
    // The tool may already cache another editor, so its pointer is cleared only when it still
    // names this one.
    if (tool && tool->helperView == this) tool->helperView = nullptr;
}

void TDcCellEditor::Show(uint32_t on)
{
    shown = on;
    TKcClipWindow::Show(on);
    if (field) field->Show(on);
}

void TDcCellEditor::Resize(int32_t w, int32_t h, uint32_t flags)
{
    TKcClipWindow::Resize(w, h, flags);
    // The field's bottom stays on the window's bottom whatever the offset: in a window 20 high, a
    // field at y 4 becomes 16 high, and one at y -1 becomes 21.
    if (field) field->Resize(w, h - field->y, flags);
}

uint32_t TDcCellEditor::OnPaint(TKEventRecord*)
{
    WGLHRGN region = 0;
    WGLHCTX ctx = BeginPaint(&region);
    if (!ctx) return 1;
    WGLRECT bounds{};
    WGLGetRgnBounds(region, &bounds);
    // A field moved down by its alignment leaves a strip of the editor bare above it; painting in
    // the field's background style makes the two look like one surface.
    if (field) WGLRect(ctx, &bounds, kPaintStyleMode, field->backgroundStyle);
    EndPaint(ctx);
    return 1;
}

uint32_t TDcCellEditor::OnMouseDown(TKEventRecord* event)
{
    if (!(event->mouse.buttons & kTKButtonRight)) return TKcClipWindow::OnMouseDown(event);
    SHCellEditorContextMenu(this);
    return 1;
}

uint32_t TDcCellEditor::OnNotice(TKEventRecord* event)
{
    if (!Visible() || event->notice.value != kTKNoticeEditField) {
        SHCellEditorKeepCaret(this);
        return 1;
    }
    // Only a text change runs the overtype check. Scroll notices enter below it and go straight to
    // the fit.
    switch (event->notice.classBit) {
    case kSHEditChanged:
        if (field && !field->OvertypeLimit()) return 0;  // cut back to the limit: it fits already
        [[fallthrough]];
    case kSHEditScrolledH:
    case kSHEditScrolledV:
        // Every change fits the editor, not every second one: the text would otherwise run
        // past the editor's edge on alternate keystrokes.
        SHCellEditorFit(this);
        return 1;
    default:
        return 0;
    }
}

// Middle, with h 20 and ascent 13: d is 7, half is 3, the odd remainder adds 1 and the final step
// takes 1 off, giving 3. Bottom, with height 16: 20 - 16 = 4; text taller than the window gets a
// negative offset and loses its top, not its last line.
int32_t SHCellEditorTextOffset(int32_t h, int32_t m1, int32_t m2, intptr_t valign)
{
    switch (valign) {
    case 2: {
        int32_t d = h - m2;
        return d / 2 + (d % 2 != 0 ? 1 : 0) - 1;
    }
    case 3:
    case 4:
        return h - m1;
    default:  // 0 and 1: top
        return -1;
    }
}

void SHCellEditorPlaceText(TDcCellEditor* editor)
{
    TKcEdit* field = editor->field;
    if (!field) return;
    int32_t w = 0, h = 0;
    TKWindowOuterSize(editor, &w, &h);
    int32_t offset = 0;
    if (field->textStyle != kTKNoStyle && field->styleContext) {
        WGLTEXTMETRICS m{};
        WGLGetTextMetrics(field->styleContext, field->textStyle, &m);
        intptr_t valign = WSMElemQuery(WGLGetStyleMgr(field->styleContext), field->textStyle, kWsmVAlign);
        offset = SHCellEditorTextOffset(h, m.height, m.ascent, valign);
    }
    // The offset set here is the one Resize subtracts later, so the field's height must be worked
    // out the same way in both places.
    field->Move(0, offset, 0);
    field->Resize(w, h - offset, 0);
}

void SHCellEditorSetStyle(TDcCellEditor* editor, WGLHCTX context, uint16_t style)
{
    WSMHANDLE manager = WGLGetStyleMgr(context);
    // A style number has meaning only within its manager, so the editor and the field both switch
    // to the context's manager before the number is used. Placement comes last because it reads
    // the field's text style.
    WGLSetStyleMgr(editor->context, manager);
    if (!editor->field) return;
    WGLSetStyleMgr(editor->field->context, manager);
    editor->field->SetStyles(context, style, style);
    SHCellEditorPlaceText(editor);
}

void SHCellEditorFit(TDcCellEditor* editor)
{
    SHcCellPane* pane = editor->pane;
    TKcEdit* field = editor->field;
    if (!pane || !field) return;
    char text[kSHEntryTextBytes];
    TKEditGetText(field, text, int32_t(sizeof text));
    int32_t textWidth = 0, textHeight = 0;
    if (text[0]) WGLGetTextExtentPoint(pane->context, text, -1, pane->editStyle, &textWidth, &textHeight);
    // The width starts from the text (0 when empty) and the height from the window as it stands;
    // the measured text height is not used. The pane adjusts both, and if it refuses, the editor
    // stays as it is.
    int32_t w = textWidth, h = OuterHeight(editor), direction = -1;
    if (!SHCellPaneEditExtent(pane, &w, &h, editor->alignment, &direction, false, false)) return;
    int32_t x = editor->x;
    if (direction > 0) {
        WGLBBOX box{};
        if (SHPaneCellRect(pane, editor->cell.column, editor->cell.row, &box)) {
            // For a cell at x 100, 60 wide, and an editor 90 wide: right-aligned text keeps the
            // right edge, 159 - 90 = 69, and centred text gives 100 + 30 - 45 = 85. The clamp then
            // holds the editor inside the cell area; when it is wider than the area, the left
            // limit wins.
            int32_t right = box.x + box.width - 1;
            x = editor->alignment == kSHEditAlignRight ? right - w : box.x + box.width / 2 - w / 2;
            x = std::max(pane->cellArea.x1, std::min(x, pane->cellArea.x2 - w));
        }
    }
    if (x != editor->x) editor->Move(x, editor->y, 0);
    editor->Resize(w, h, 0);
}

void SHCellEditorStartEditing(TDcCellEditor* editor)
{
    TKcEdit* field = editor->field;
    if (!field) return;
    char text[kSHEntryTextBytes];
    int32_t length = TKEditGetText(field, text, int32_t(sizeof text));
    if (length > 0) SHCellEditorFit(editor);
    // An empty selection at the text's end puts the caret there. It follows the fit, and the caret
    // is scrolled into view last, once size, selection and focus are settled.
    TKEditSelect(field, length, length, 1);
    TKSetFocus(field, 0);
    SHCellEditorKeepCaret(editor);
}

TDcCellEditor* SHCellEditorOf(TKcWindow* field)
{
    auto* editor = field ? dynamic_cast<TDcCellEditor*>(field->parent) : nullptr;
    // The second test turns away any other child window an editor may have.
    return editor && editor->field == field ? editor : nullptr;
}

void SHCellEditorKeepCaret(TDcCellEditor* editor)
{
    if (editor->field && editor->field->nativeWindow)
        SendMessageA(editor->field->nativeWindow, EM_SCROLLCARET, 0, 0);
}

void SHCellEditorContextMenu(TDcCellEditor* editor)
{
    TKcEdit* field = editor->field;
    if (!field) return;
    DWORD first = 0, last = 0;
    SendMessageA(field->nativeWindow, EM_GETSEL, WPARAM(&first), LPARAM(&last));
    TKcItem* disabled[std::size(kSelectionItems)] = {};
    size_t count = 0;
    for (uint32_t id : kSelectionItems) {
        TKcItem* item = TKFrameFindMenuItem(field, id);
        // Only items this call disables itself are remembered, so one already disabled, by a
        // script or otherwise, is not enabled by the loop after the menu. Equal selection ends
        // mean nothing is selected.
        if (!item || (item->itemFlags & (kTKItemDisabled | kTKItemDisabledByScript)) || first != last)
            continue;
        TKItemSetFlags(item, kTKItemDisabled, true, 0);
        disabled[count++] = item;
    }
    TKcItem* paste = TKFrameFindMenuItem(field, kSHEditItemPaste);
    TKcItem* command = TKFrameFindMenuItem(field, kPasteCommand);
    if (paste && command) TKItemSetFlags(paste, kTKItemDisabled, command->itemFlags & kTKItemDisabled, 0);
    TKShowPopupMenu(0, kSHEditMenu, 0);
    for (size_t i = 0; i < count; ++i) TKItemSetFlags(disabled[i], kTKItemDisabled, false, 0);
}

TDcCellEditor* SHToolFindHelperView(SheetToolBase* tool, TKcWindow* window)
{
    // The cast holds because SHToolGetHelperView stores nothing but a TDcCellEditor here.
    auto* editor = tool ? static_cast<TDcCellEditor*>(tool->helperView) : nullptr;
    return editor && editor->owner == window ? editor : nullptr;
}

TDcCellEditor* SHToolGetHelperView(SheetToolBase* tool, TKcWindow* window)
{
    if (!tool) return nullptr;
    if (TDcCellEditor* editor = SHToolFindHelperView(tool, window)) return editor;
    // The old editor's destructor ends any edit open in it and clears the tool's pointer, so
    // pointers to it kept elsewhere are dead after a change of window. The new one has no size
    // until it is resized.
    delete tool->helperView;
    auto* editor = new (kTKAllocUnmanaged, kTKGeneralPool)
        TDcCellEditor(0, 0, window, window, kHelperFieldId, 0, 0, 0, 0, kTKAllocUnmanaged);
    editor->tool = tool;
    tool->helperView = editor;
    return editor;
}
