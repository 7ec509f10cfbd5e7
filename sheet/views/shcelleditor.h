// The in-cell editor (TDcCellEditor): the clip window, id 550, that the cell pane lays over the
// cell being edited. It holds the in-cell field, keeps the field's text placed in the cell by
// the cell's vertical alignment, paints the field's background, and fits itself to the text on
// every change of it. The SHEET tool keeps one editor, bound to one window at a time.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwsys.h"
#include "sheet/views/shcellpointer.h"

#include <cstdint>

class SHcCellPane;
class SheetToolBase;
class TDcCellEditField;

inline constexpr uint16_t kSHCellEditorId = 550;
inline constexpr uint32_t kSHCellEditorKind = 0x200;  // window kind of the editor and its field
inline constexpr uint32_t kSHCellFieldStyle = kTKEditKeepCaret | kTKEditMultiLine | kTKEditFollowLines;
// The edit notices the editor acts on (the field's notifications, notice value 8).
enum : uint32_t {
    kSHEditChanged = 0x100,
    kSHEditScrolledH = 0x4000,
    kSHEditScrolledV = 0x8000,
};

// Horizontal alignments that decide how the editor grows (style element 12).
enum : intptr_t { kSHEditAlignLeft = 1, kSHEditAlignRight = 2, kSHEditAlignCentre = 3 };

class TDcCellEditor : public TKcClipWindow {
public:
    // The editor at the given place in parent, and its field inside it at 0,0 with the same
    // size and the field id; the field's target is the table view of the pane parent is.
    TDcCellEditor(uint32_t style, uint32_t fieldStyle, TKcWindow* parent, TKcWindow* owner, uint16_t fieldId,
                  int32_t x, int32_t y, int32_t width, int32_t height, uint16_t zone);
    ~TDcCellEditor() override;  // the field first; the tool forgets the editor

    void Show(uint32_t on) override;  // the window and the field alike
    // The field as wide as the window and as high as what is left under its offset.
    void Resize(int32_t width, int32_t height, uint32_t flags) override;
    uint32_t OnPaint(TKEventRecord* event) override;  // the field's background style
    // A right press (the field hands it on) opens the context menu.
    uint32_t OnMouseDown(TKEventRecord* event) override;
    // The field's text changes and scrolls fit the editor to the text; while hidden, or for
    // other notices, the text is kept in the cell.
    uint32_t OnNotice(TKEventRecord* event) override;

    TDcCellEditField* field = nullptr;  // owned
    uint32_t shown = 0;
    SheetToolBase* tool = nullptr;  // the tool that caches it
    SHcCellPane* pane = nullptr;  // the pane that edits in it, while an edit is open
    SHCellTriple cell{0xFFFF, 0xFFFF, 0xFFFF};  // the cell being edited
    uint32_t cellHidden = 0;  // the cell's own format hid its text before the edit
    intptr_t alignment = kSHEditAlignLeft;  // the cell's own horizontal alignment
    intptr_t wraps = 0;  // the cell's style wraps words
};

// The field's vertical offset in a window of height H for a style with metrics m1 (height)
// and m2 (ascent) and vertical alignment valign: top (0, 1) -1, middle by half the room left
// above the ascent (rounded away from the middle), bottom (3, 4) H - m1.
int32_t SHCellEditorTextOffset(int32_t height, int32_t m1, int32_t m2, intptr_t valign);
// The field placed vertically by its text style; with none, at 0,0.
void SHCellEditorPlaceText(TDcCellEditor* editor);
// The field's text and background styles from a style of the context's manager, then the
// vertical placement.
void SHCellEditorSetStyle(TDcCellEditor* editor, WGLHCTX context, uint16_t style);
// The editor fitted to the field's text as the pane allows it to grow: wider (to the left for
// right-aligned text, both ways for centred), then taller once the pane's edge is reached.
void SHCellEditorFit(TDcCellEditor* editor);
// The start of editing in the field: a field with text fits the editor to it, its caret goes
// to the end, it takes the focus, and its text is kept in the cell.
void SHCellEditorStartEditing(TDcCellEditor* editor);
// The editor that holds a field, or null.
TDcCellEditor* SHCellEditorOf(TKcWindow* field);
// The field's text scrolled so that its caret stays inside the cell.
void SHCellEditorKeepCaret(TDcCellEditor* editor);

// The field's context menu: cut, copy and clear disabled while the field has no selection,
// paste as the frame's paste command is; the items so disabled are enabled again after it.
void SHCellEditorContextMenu(TDcCellEditor* editor);

// SHToolFindHelperView: the tool's editor when it is bound to window, else null.
TDcCellEditor* SHToolFindHelperView(SheetToolBase* tool, TKcWindow* window);
// SHToolGetHelperView: the same; otherwise the cached editor is deleted and a new one made
// in window, hidden, and cached.
TDcCellEditor* SHToolGetHelperView(SheetToolBase* tool, TKcWindow* window);
