// The edit window a text object hosts over itself while its text is edited in place
// (DRcTextEditWindow): an edit control whose keys end the edit instead of moving between
// controls. Enter commits when its style says so (one-line texts) and is a new line otherwise,
// Escape cancels, Alt is swallowed, and losing the focus commits. Commit and cancel go to its
// owner as the notices of class bit 16, data 1 and 0.
#pragma once

#include "framework/windows/tkwedit.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

// Style bits of the editor window.
enum : uint32_t { kDREditorEnterEnds = 1 };

class DRcTextEditWindow : public TKcEdit {
public:
    // Over the rectangle (the parent's coordinates); edit style kTKEditKeepCaret, with
    // kTKEditMultiLine unless Enter ends the edit.
    DRcTextEditWindow(TKcWindow* parent, const WGLRECT& rect, uint32_t editorStyle, uint16_t mode);

    uint32_t OnKey(TKEventRecord* event) override;
    uint32_t OnFocus(TKEventRecord* event) override;  // losing it to another window commits

    uint32_t editorStyle;
};

// Where the editor of a text control goes: its box (device units of the parent) at least 16
// by 16, then cut to the parent's visible area (from origin, of size); a one-line text keeps
// its box.
WGLBBOX DRTextEditorBox(WGLBBOX box, WGLPOINT origin, WGLPOINT size, bool oneLine);
// Commit (data 1) or cancel (0), sent to the editor's owner.
void DRTextEditorSendEnd(DRcTextEditWindow* editor, bool commit);
