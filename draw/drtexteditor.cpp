// The in-place text editor's keys and focus.
#include "draw/drtexteditor.h"

#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwdispatch.h"
#include "platform/win32/w32types.h"

namespace {

constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyAlt = 18;
constexpr uint16_t kKeyEscape = 27;

}  // namespace

DRcTextEditWindow::DRcTextEditWindow(TKcWindow* parent, const WGLRECT& r, uint32_t style, uint16_t mode)
    : TKcEdit(kTKStyleVisible,
              style & kDREditorEnterEnds ? kTKEditKeepCaret : kTKEditKeepCaret | kTKEditMultiLine, parent,
              parent, nullptr, 0, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, mode),
      editorStyle(style)
{
}

void DRTextEditorSendEnd(DRcTextEditWindow* editor, bool commit)
{
    TKWindowSendEvent(editor, kTKNoticeControlKey, kTKNoticeEnd, commit ? 1 : 0);
}

uint32_t DRcTextEditWindow::OnKey(TKEventRecord* e)
{
    if (!(e->key.flags & kTKKeyHasCode)) {
        if (e->modifiers & kTKModAlt) DRTextEditorSendEnd(this, true);
        return 0;
    }
    switch (e->key.keyCode) {
    case kKeyEnter:
        if (!(editorStyle & kDREditorEnterEnds)) return 0;  // a new line
        DRTextEditorSendEnd(this, true);
        return 1;
    case kKeyAlt:
        return 1;
    case kKeyEscape:
        DRTextEditorSendEnd(this, false);
        return 1;
    default:
        return 0;  // Tab and the moving keys stay in the text
    }
}

uint32_t DRcTextEditWindow::OnFocus(TKEventRecord* e)
{
    const uint32_t answer = TKcEdit::OnFocus(e);
    if (!(e->focus.code & 1) && e->focus.other != this) DRTextEditorSendEnd(this, true);
    return answer;
}
