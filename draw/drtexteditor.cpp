// The in-place text editor's keys and focus.
#include "draw/drtexteditor.h"

#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwdispatch.h"
#include "platform/win32/w32types.h"

#include <algorithm>

namespace {

constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyAlt = 18;
constexpr uint16_t kKeyEscape = 27;
constexpr int32_t kLeastEditor = 16;

// One axis of the box cut to the area [start, start + size).
void Cut(int32_t* at, int32_t* length, int32_t start, int32_t size)
{
    // The far edge stays put: a box at -5 of length 20, cut to an area starting at 0, becomes 0
    // with length 15.
    if (*at < start) {
        *length = std::max(0, *length - (start - *at));
        *at = start;
    }
    // The ends are summed in 64 bits so they cannot overflow. At 90 with length 30 in an area of 0
    // to 100, the length becomes 10; a box wholly past the end gets length 0 and keeps its
    // position.
    const int64_t end = int64_t(start) + size;
    if (int64_t(*at) + *length > end) *length = int32_t(std::max<int64_t>(0, end - *at));
}

}  // namespace

DRcTextEditWindow::DRcTextEditWindow(TKcWindow* parent, const WGLRECT& r, uint32_t style, uint16_t mode)
    : TKcEdit(kTKStyleVisible,
              style & kDREditorEnterEnds ? kTKEditKeepCaret : kTKEditKeepCaret | kTKEditMultiLine, parent,
              parent, nullptr, 0, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, mode),
      editorStyle(style)
{
}

WGLBBOX DRTextEditorBox(WGLBBOX box, WGLPOINT origin, WGLPOINT size, bool oneLine)
{
    if (oneLine) return box;
    // Growing comes before cutting, so the result can still be under 16: a box 4 wide at 90 grows
    // to 16, then is cut to 10 in an area ending at 100.
    box.width = std::max(box.width, kLeastEditor);
    box.height = std::max(box.height, kLeastEditor);
    Cut(&box.x, &box.width, origin.x, size.x);
    Cut(&box.y, &box.height, origin.y, size.y);
    return box;
}

void DRTextEditorSendEnd(DRcTextEditWindow* editor, bool commit)
{
    TKWindowSendEvent(editor, kTKNoticeControlKey, kTKNoticeEnd, commit ? 1 : 0);
}

uint32_t DRcTextEditWindow::OnKey(TKEventRecord* e)
{
    // An event without a key code ends the edit with a commit if Alt is held, yet still answers 0.
    // The Alt key itself arrives with a code and is handled below without ending anything.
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
    // The base class handles the event first, and its answer is kept for the return, so no member
    // is touched once the owner has been told of the end.
    const uint32_t answer = TKcEdit::OnFocus(e);
    // A clear low bit means the focus is being lost; a change that names this same window as the
    // other one does not end the edit.
    if (!(e->focus.code & 1) && e->focus.other != this) DRTextEditorSendEnd(this, true);
    return answer;
}
