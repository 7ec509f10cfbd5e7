// The edit control's window procedure: its messages, keys and mouse.
#include "platform/win32/w32edit_internal.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32scrollbar.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs an edit field. W32EditProc creates its state on WM_NCCREATE and then offers each message to
// OnEditMessage, next to W32EditLibraryMessage, and last to its own switch for keys, mouse,
// scrolling, focus and painting. The handlers share that state: caret and anchor are positions in
// the UTF-16 text, and what lies between them is the selection. Keys and mouse move the caret
// through MoveCaret. A change of text, font or format goes on to W32EditChanged, which lays out
// the lines again before anything relies on them.
bool Down(int key) { return GetKeyState(key) < 0; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The position one character before or after, a line break counting as one.
size_t Before(const W32EditState& e, size_t pos)
{
    if (pos == 0) return 0;
    // Steps over "\r\n" as a whole, so that the caret does not stop inside the pair: in "a\r\nb",
    // 3 goes to 1. After does the same forwards, from 1 to 3.
    if (pos >= 2 && e.text[pos - 1] == u'\n' && e.text[pos - 2] == u'\r') return pos - 2;
    return pos - 1;
}

size_t After(const W32EditState& e, size_t pos)
{
    if (pos >= e.text.size()) return e.text.size();
    if (e.text[pos] == u'\r' && pos + 1 < e.text.size() && e.text[pos + 1] == u'\n') return pos + 2;
    return pos + 1;
}

// Skips the blanks on the left and then the word before them, so it stops at a word's first
// character: in "foo bar ", 8 goes to 4 and 4 goes to 0.
size_t WordBefore(const W32EditState& e, size_t pos)
{
    while (pos > 0 && IsBlank(e.text[pos - 1])) --pos;
    while (pos > 0 && !IsBlank(e.text[pos - 1])) --pos;
    return pos;
}

// Skips the rest of the word and then the blanks after it: in "foo bar", 0 and 2 both go to 4.
// Line breaks are blanks too, so the move can cross lines. Without a next word the result is the
// end of the text.
size_t WordAfter(const W32EditState& e, size_t pos)
{
    size_t n = e.text.size();
    while (pos < n && !IsBlank(e.text[pos])) ++pos;
    while (pos < n && IsBlank(e.text[pos])) ++pos;
    return pos;
}

// Moves the caret; with extend the anchor stays, so the selection grows or shrinks.
void MoveCaret(W32EditState& e, size_t pos, bool extend)
{
    e.typing = false;  // typing after a move is a new step of undo
    // goalX is left alone here, because Vertical may just have set it for a run of up and down
    // moves. OnKeyDown clears it for the other keys.
    e.caret = std::min(pos, e.text.size());
    if (!extend) e.anchor = e.caret;
    if (W32EditScrollToCaret(e)) W32EditSyncScrollBars(e);
    W32EditRedraw(e);
}

// The position on the line `delta` lines away at the kept x.
size_t Vertical(W32EditState& e, INT delta)
{
    POINT p = W32EditPointOf(e, e.caret);
    // goalX is the wanted x with scrolling added in, or -1 when none is kept. The first vertical
    // move stores it and the next ones reuse it, so a caret that passes through a short line
    // returns to its old column on a longer one.
    if (e.goalX < 0) e.goalX = p.x + e.scrollX;
    INT line = static_cast<INT>(W32EditLineOf(e, e.caret)) + delta;
    // Above the first line the caret goes to the start of the text, below the last line to its
    // end.
    if (line < 0) return 0;
    if (line >= static_cast<INT>(e.lines.size())) return e.text.size();
    INT h = W32EditLineHeight(e);
    POINT at{e.goalX - e.scrollX, e.format.top + (line - static_cast<INT>(e.firstLine)) * h};
    return W32EditPosAt(e, at);
}

void OnKeyDown(W32EditState& e, WPARAM key)
{
    bool shift = Down(VK_SHIFT);
    bool control = Down(VK_CONTROL);
    bool hasSel = e.SelStart() != e.SelEnd();
    bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    if (!vertical) e.goalX = -1;
    // Looked up before the caret moves, so Home and End refer to the line it is on now. The state
    // must have been laid out, with at least one line.
    const W32EditLine& line = e.lines[W32EditLineOf(e, e.caret)];
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        // In a single-line field Up and Down act as Left and Right. With a selection and neither
        // Shift nor Ctrl, the arrow only collapses it to its near end: a selection from 2 to 5
        // leaves the caret at 2 for Left and at 5 for Right.
        if (key == VK_UP && e.Multi()) {
            MoveCaret(e, Vertical(e, -1), shift);
        } else if (!shift && hasSel && !control) {
            MoveCaret(e, e.SelStart(), false);
        } else {
            MoveCaret(e, control ? WordBefore(e, e.caret) : Before(e, e.caret), shift);
        }
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (key == VK_DOWN && e.Multi()) {
            MoveCaret(e, Vertical(e, 1), shift);
        } else if (!shift && hasSel && !control) {
            MoveCaret(e, e.SelEnd(), false);
        } else {
            MoveCaret(e, control ? WordAfter(e, e.caret) : After(e, e.caret), shift);
        }
        break;
    case VK_HOME:
        MoveCaret(e, control ? 0 : line.start, shift);
        break;
    case VK_END:
        MoveCaret(e, control ? e.text.size() : line.end, shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (e.Multi()) {
            INT page = static_cast<INT>(W32EditVisibleLines(e));
            INT delta = key == VK_PRIOR ? -page : page;
            // The target is found and the view scrolled by a page before the caret moves, so that
            // the scroll to the caret inside MoveCaret starts from the new page.
            size_t pos = Vertical(e, delta);
            if (W32EditScrollLines(e, delta)) W32EditSyncScrollBars(e);
            MoveCaret(e, pos, shift);
        }
        break;
    case VK_DELETE:
        if (shift) {
            W32EditCut(e);
        } else if (!(e.Style() & ES_READONLY)) {
            // Without a selection, Delete selects the next character and clears that, which
            // removes "\r\n" as a whole. The read-only test has to come first, or the key would
            // leave a selection behind.
            if (!hasSel) e.anchor = After(e, e.caret);
            W32EditClear(e);
        }
        break;
    case VK_INSERT:
        if (control) W32EditCopy(e);
        if (shift) W32EditPaste(e);
        break;
    default:
        break;
    }
}

void OnChar(W32EditState& e, WPARAM ch)
{
    switch (ch) {
    case 0x01:  // Ctrl+A: the whole text
        // The anchor is set by hand, and extend keeps MoveCaret from pulling it to the caret.
        e.anchor = 0;
        MoveCaret(e, e.text.size(), true);
        return;
    case 0x03:  // Ctrl+C
        W32EditCopy(e);
        return;
    case 0x16:  // Ctrl+V
        W32EditPaste(e);
        return;
    case 0x18:  // Ctrl+X
        W32EditCut(e);
        return;
    case 0x1A:  // Ctrl+Z
        W32EditUndo(e);
        return;
    case 0x1B:  // Escape belongs to the dialog or the owner
        return;
    case '\t':
        if (e.Multi()) W32EditTypeChar(e, u'\t');
        return;
    default:
        break;
    }
    // Characters arrive in the system code page.
    char byte = static_cast<char>(ch);
    // Codes below 0x80 are the same in UTF-16, and the others are converted as a single byte.
    // Control codes without a case above, such as Backspace and Enter, also reach W32EditTypeChar.
    std::u16string wide =
        ch < 0x80 ? std::u16string(1, static_cast<char16_t>(ch)) : W32AnsiToWide({&byte, 1});
    for (char16_t c : wide) W32EditTypeChar(e, c);
}

// The coordinates are signed: while the mouse is captured, a point left of the window can arrive
// as 0xFFFB, which must become -5 and not 65531.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                 static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

void OnMouse(W32EditState& e, UINT message, LPARAM lParam)
{
    POINT p = PointOf(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (GetFocus() != e.hwnd) SetFocus(e.hwnd);
        e.goalX = -1;
        e.selecting = true;
        // The capture brings moves and the release from outside the window as well, so a drag can
        // go on past its border.
        SetCapture(e.hwnd);
        MoveCaret(e, W32EditPosAt(e, p), Down(VK_SHIFT));
        break;
    case WM_MOUSEMOVE:
        if (e.selecting) MoveCaret(e, W32EditPosAt(e, p), true);
        break;
    case WM_LBUTTONUP:
        if (e.selecting) {
            e.selecting = false;
            ReleaseCapture();
        }
        break;
    case WM_LBUTTONDBLCLK: {
        size_t pos = W32EditPosAt(e, p);
        // Widens from the clicked position to the nearest blanks or the ends of the text. The
        // selecting flag is not set, so moving the mouse afterwards leaves the word selected.
        size_t start = pos, end = pos;
        while (start > 0 && !IsBlank(e.text[start - 1])) --start;
        while (end < e.text.size() && !IsBlank(e.text[end])) ++end;
        e.anchor = start;
        MoveCaret(e, end, true);
        break;
    }
    default:
        break;
    }
}

// A window scroll-bar message of the field's own bars.
void OnScroll(W32EditState& e, UINT message, WPARAM wParam)
{
    WORD code = LOWORD(wParam);
    bool moved = false;
    if (message == WM_VSCROLL) {
        INT page = static_cast<INT>(W32EditVisibleLines(e));
        INT delta = code == SB_LINEUP     ? -1
                    : code == SB_LINEDOWN ? 1
                    : code == SB_PAGEUP   ? -page
                    : code == SB_PAGEDOWN ? page
                                          : 0;
        // The thumb gives an absolute line, so the present first line is subtracted: thumb 30 with
        // firstLine 12 is a delta of 18.
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            delta = static_cast<INT>(HIWORD(wParam)) - static_cast<INT>(e.firstLine);
        if (code == SB_TOP) delta = -static_cast<INT>(e.firstLine);
        if (code == SB_BOTTOM) delta = static_cast<INT>(e.lines.size());
        moved = W32EditScrollLines(e, delta);
        if (moved) W32NotifyParent(e.hwnd, EN_VSCROLL);
    } else {
        INT step = W32MeasureFont(e.font).averageWidth;
        INT page = e.format.right - e.format.left;
        INT x = code == SB_LINELEFT                                   ? e.scrollX - step
                : code == SB_LINERIGHT                                ? e.scrollX + step
                : code == SB_PAGELEFT                                 ? e.scrollX - page
                : code == SB_PAGERIGHT                                ? e.scrollX + page
                : (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? static_cast<INT>(HIWORD(wParam))
                : code == SB_LEFT                                     ? 0
                                                                      : e.scrollX;
        // A step of 7 to the left from offset 3 would give -4; the view stops at 0 and still
        // counts as moved.
        x = std::max(x, 0);
        moved = x != e.scrollX;
        e.scrollX = x;
        if (moved) W32NotifyParent(e.hwnd, EN_HSCROLL);
    }
    if (moved) {
        W32EditSyncScrollBars(e);
        W32EditRedraw(e);
    }
}

LRESULT OnDialogCode(const W32EditState& e, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A single-line field asks for no more than characters and arrows, which leaves Tab, Enter and
    // Escape to the dialog.
    if (!e.Multi()) return code;
    // A multi-line field takes every key but the dialog's own: Tab, Escape, and Enter
    // unless it wants returns.
    auto msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN) {
        if (msg->wParam == static_cast<WPARAM>(VK_TAB) && !Down(VK_CONTROL)) return code;
        if (msg->wParam == static_cast<WPARAM>(VK_ESCAPE)) return code;
        if (msg->wParam == static_cast<WPARAM>(VK_RETURN) && !(e.Style() & ES_WANTRETURN)) return code;
    }
    // Also the answer when lParam carries no message, that is, when the question is not about one
    // certain key.
    return code | DLGC_WANTALLKEYS;
}

// The size includes the terminator: "hello" into 5 bytes copies "hell" and returns 4. A size of 0
// has to leave early, because size - 1 would wrap to a huge number.
LRESULT CopyAnsi(const std::string& text, WPARAM size, LPARAM buffer)
{
    auto out = reinterpret_cast<LPSTR>(buffer);
    if (!out || size == 0) return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// The edit messages (EM_*) and the standard ones the field answers itself.
LRESULT OnEditMessage(W32EditState& e, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    INT signedW = static_cast<INT>(wParam);
    // Callers count positions in bytes of the code page, the state in UTF-16 units. The two drift
    // apart once a character takes two bytes, so positions are converted on the way in and out.
    auto ansi = [&](size_t pos) { return static_cast<LRESULT>(W32EditToAnsi(e, pos)); };
    switch (message) {
    case EM_GETSEL: {
        DWORD start = static_cast<DWORD>(W32EditToAnsi(e, e.SelStart()));
        DWORD end = static_cast<DWORD>(W32EditToAnsi(e, e.SelEnd()));
        // The pointers receive full 32-bit positions. The packed result has 16 bits for each and
        // stops at 65535.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
        INT start = signedW;
        INT end = static_cast<INT>(lParam);
        // A start of -1 drops the selection and leaves the caret in place. A negative end means
        // the end of the text, so 0 and -1 select everything. The view does not scroll; that is
        // left to EM_SCROLLCARET.
        if (start == -1) {
            e.anchor = e.caret;
        } else {
            size_t to = end < 0 ? e.text.size() : W32EditFromAnsi(e, static_cast<size_t>(end));
            e.anchor = W32EditFromAnsi(e, static_cast<size_t>(std::max(start, 0)));
            e.caret = to;
        }
        e.goalX = -1;
        e.typing = false;
        W32EditRedraw(e);
        return 0;
    }
    case EM_REPLACESEL: {
        std::u16string text = W32AnsiToWide(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // A single-line field takes the text up to its first line break: "ab\r\ncd" inserts "ab".
        if (!e.Multi()) text = text.substr(0, text.find_first_of(u"\r\n"));
        e.typing = false;
        if (W32EditReplace(e, text, wParam != 0, false)) {
            W32EditChanged(e, true);
            W32EditScrollToCaret(e);
        }
        return 0;
    }
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(e.lines.size());
    case EM_LINEINDEX: {
        // A negative number asks for the caret's line, and a line past the last one gives -1.
        size_t line = signedW < 0 ? W32EditLineOf(e, e.caret) : static_cast<size_t>(signedW);
        return line < e.lines.size() ? ansi(e.lines[line].start) : -1;
    }
    case EM_LINELENGTH: {
        if (signedW < 0) {
            // The characters of the selection's lines that are not selected.
            const W32EditLine& first = e.lines[W32EditLineOf(e, e.SelStart())];
            const W32EditLine& last = e.lines[W32EditLineOf(e, e.SelEnd())];
            // For the line "hello world" with 6 to 8 selected, 6 characters lie before the
            // selection and 11 - 8 = 3 after it, so the result is 9.
            return ansi(e.SelStart()) - ansi(first.start) + ansi(last.end) - ansi(e.SelEnd());
        }
        // The parameter is a character position and not a line number.
        const W32EditLine& line = e.lines[W32EditLineOf(e, W32EditFromAnsi(e, static_cast<size_t>(signedW)))];
        return ansi(line.end) - ansi(line.start);
    }
    case EM_LINEFROMCHAR: {
        size_t pos = signedW < 0 ? e.SelStart() : W32EditFromAnsi(e, static_cast<size_t>(signedW));
        return static_cast<LRESULT>(W32EditLineOf(e, pos));
    }
    case EM_GETLINE: {
        auto buffer = reinterpret_cast<LPSTR>(lParam);
        if (!buffer || static_cast<size_t>(wParam) >= e.lines.size()) return 0;
        // The caller passes the buffer's size in its first WORD, which has to be read before the
        // text overwrites it. The memcpy works for a buffer of any alignment.
        WORD room = 0;
        std::memcpy(&room, buffer, sizeof room);
        const W32EditLine& line = e.lines[wParam];
        std::string text =
            W32WideToAnsi(std::u16string_view(e.text).substr(line.start, line.end - line.start));
        size_t n = std::min<size_t>(text.size(), room);
        std::memcpy(buffer, text.data(), n);  // no terminator, as the message has it
        return static_cast<LRESULT>(n);
    }
    case EM_LIMITTEXT:
        // 0 asks for the largest limit, and greater values are cut to it.
        e.limit = wParam == 0 ? W32_EDIT_MAX_LIMIT
                              : static_cast<UINT>(std::min<WPARAM>(wParam, W32_EDIT_MAX_LIMIT));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(e.limit);
    case EM_CANUNDO:
        return e.canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        return W32EditUndo(e) ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        e.canUndo = false;
        e.typing = false;
        return 0;
    case EM_GETMODIFY:
        return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        e.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD style = e.Style();
        SetWindowLongA(e.hwnd, GWL_STYLE,
                       static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        W32EditRedraw(e);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        e.password = static_cast<char16_t>(wParam & 0xFF);
        DWORD style = e.Style();
        SetWindowLongA(e.hwnd, GWL_STYLE,
                       static_cast<LONG>(e.password ? style | ES_PASSWORD : style & ~ES_PASSWORD));
        // Masked characters can have other widths, so the lines are laid out again. The text
        // itself is the same, so the parent is not notified.
        W32EditChanged(e, false);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return static_cast<LRESULT>(e.password);
    case EM_SCROLLCARET:
        if (W32EditScrollToCaret(e)) {
            W32EditSyncScrollBars(e);
            W32EditRedraw(e);
        }
        return TRUE;
    case EM_SCROLL: {
        if (!e.Multi()) return 0;
        INT page = static_cast<INT>(W32EditVisibleLines(e));
        INT delta = wParam == SB_LINEUP     ? -1
                    : wParam == SB_LINEDOWN ? 1
                    : wParam == SB_PAGEUP   ? -page
                    : wParam == SB_PAGEDOWN ? page
                                            : 0;
        // The distance is taken from firstLine before and after, so the result tells how many
        // lines the view really moved and not how many were asked for.
        size_t before = e.firstLine;
        if (W32EditScrollLines(e, delta)) {
            W32EditSyncScrollBars(e);
            W32EditRedraw(e);
        }
        INT moved = static_cast<INT>(e.firstLine) - static_cast<INT>(before);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(moved), TRUE));
    }
    case EM_LINESCROLL: {
        if (!e.Multi()) return FALSE;
        // wParam counts characters of average width and lParam lines; the offset does not go below
        // 0.
        e.scrollX = std::max(0, e.scrollX + signedW * W32MeasureFont(e.font).averageWidth);
        W32EditScrollLines(e, static_cast<INT>(lParam));
        W32EditSyncScrollBars(e);
        W32EditRedraw(e);
        return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
        // A multi-line field answers with a line, a single-line one with the position of its first
        // visible character.
        if (e.Multi()) return static_cast<LRESULT>(e.firstLine);
        return ansi(W32EditPosAt(e, POINT{e.format.left, e.format.top}));
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = e.format;
        return 0;
    case EM_SETRECT:
        // Records whether the caller's own rectangle is in force; null ends that. Flag and
        // rectangle are stored before W32EditChanged runs the layout.
        e.ownFormat = lParam != 0;
        if (lParam) e.format = *reinterpret_cast<const RECT*>(lParam);
        W32EditChanged(e, false);
        return 0;
    case EM_POSFROMCHAR: {
        size_t pos = W32EditFromAnsi(e, static_cast<size_t>(wParam));
        // Tests the caller's number and not the converted one. The position just after the last
        // character still counts as inside.
        if (wParam > W32EditToAnsi(e, e.text.size())) return -1;
        POINT p = W32EditPointOf(e, pos);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    case EM_CHARFROMPOS: {
        size_t pos = W32EditPosAt(e, PointOf(lParam));
        return static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(ansi(pos)), static_cast<WORD>(W32EditLineOf(e, pos))));
    }
    case WM_SETTEXT:
        W32EditSetText(e, W32AnsiToWide(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""));
        return TRUE;
    case WM_GETTEXT:
        return CopyAnsi(W32WideToAnsi(e.text), wParam, lParam);
    case WM_GETTEXTLENGTH:
        // Counts bytes without the terminator, so WM_GETTEXT needs a size one larger to return the
        // whole text.
        return static_cast<LRESULT>(W32WideToAnsi(e.text).size());
    case WM_CUT:
        W32EditCut(e);
        return 0;
    case WM_COPY:
        W32EditCopy(e);
        return 0;
    case WM_PASTE:
        W32EditPaste(e);
        return 0;
    case WM_CLEAR:
        W32EditClear(e);
        return 0;
    // Takes back the claim made at the top, so that W32EditProc goes on to its next handlers.
    default:
        *handled = false;
        return 0;
    }
}

// Only fills in the state; the first layout waits for WM_CREATE. A null result makes W32EditProc
// answer WM_NCCREATE with FALSE, which stops the creation of the window.
std::shared_ptr<W32EditState> Create(HWND hwnd, const CREATESTRUCTA* cs)
{
    auto e = W32ControlStateMake<W32EditState>(hwnd);
    if (!e) return nullptr;
    e->hwnd = hwnd;
    DWORD style = static_cast<DWORD>(cs->style);
    e->limit = W32_EDIT_DEFAULT_LIMIT;
    e->password = (style & ES_PASSWORD) && !(style & ES_MULTILINE) ? u'*' : 0;
    e->align = (style & ES_RIGHT) ? 1 : (style & ES_CENTER) ? 2 : 0;
    // The name can be a resource number in place of a pointer and must not be read as text then.
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e->text = W32AnsiToWide(cs->lpszName);
    if (!(style & ES_MULTILINE)) e->text = e->text.substr(0, e->text.find_first_of(u"\r\n"));
    return e;
}

}  // namespace

void W32EditChanged(W32EditState& e, bool notify)
{
    // Comes first, because the visible part and the scroll bars below depend on the new lines. The
    // clamps matter when the text got shorter: a caret at 10 in a text of 4 goes to 4.
    W32EditLayout(e);
    e.anchor = std::min(e.anchor, e.text.size());
    e.caret = std::min(e.caret, e.text.size());
    if (e.followEnd) {
        size_t visible = W32EditVisibleLines(e);
        e.firstLine = e.lines.size() > visible ? e.lines.size() - visible : 0;
    }
    W32EditSyncScrollBars(e);
    if (notify) W32NotifyParent(e.hwnd, EN_UPDATE);
    W32EditRedraw(e);
    // EN_UPDATE goes out before the redraw and EN_CHANGE after it. The parent may destroy the
    // field while handling the first, hence the check.
    if (notify && IsWindow(e.hwnd)) W32NotifyParent(e.hwnd, EN_CHANGE);
}

// The caret is placed again along with the repaint, as scrolling or a new layout may have moved
// its character on the screen.
void W32EditRedraw(W32EditState& e)
{
    W32ControlInvalidate(e.hwnd);
    W32EditPlaceCaret(e);
}

LRESULT W32EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        if (!Create(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lParam))) return FALSE;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto e = W32ControlStateOf<W32EditState>(hwnd);
    // Messages that find no state, such as those before WM_NCCREATE, get the default handling.
    if (!e) return DefWindowProcA(hwnd, message, wParam, lParam);
    bool handled = false;
    LRESULT result = OnEditMessage(*e, message, wParam, lParam, &handled);
    if (handled || W32EditLibraryMessage(*e, message, wParam, lParam, &result)) return result;
    switch (message) {
    case WM_CREATE:
        W32EditLayout(*e);
        W32EditSyncScrollBars(*e);
        return 0;
    case WM_SIZE:
        // The layout has to fit the new size before the scroll to the caret can use its lines.
        // Bars and redraw follow whether or not the view moved.
        W32EditLayout(*e);
        W32EditScrollToCaret(*e);
        W32EditSyncScrollBars(*e);
        W32EditRedraw(*e);
        return 0;
    case WM_SETFONT:
        // Stored first, since the caret and the layout below are made for the new font.
        e->font = static_cast<HFONT>(wParam);
        if (e->focused) W32EditFocusCaret(*e, true);  // the caret is as high as a line
        W32EditChanged(*e, false);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(e->font);
    case WM_SETFOCUS:
        e->focused = true;
        W32EditFocusCaret(*e, true);
        W32EditRedraw(*e);
        W32NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        W32EditFocusCaret(*e, false);
        // Focus can leave in the middle of a drag. Without this the flag would stay set and later
        // mouse moves would go on selecting.
        if (e->selecting) {
            e->selecting = false;
            ReleaseCapture();
        }
        W32EditRedraw(*e);
        W32NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        W32EditRedraw(*e);
        return 0;
    case WM_GETDLGCODE:
        return OnDialogCode(*e, lParam);
    case WM_KEYDOWN:
        OnKeyDown(*e, wParam);
        return 0;
    case WM_CHAR:
        OnChar(*e, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        OnMouse(*e, message, lParam);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(*e, message, wParam);
        return 0;
    case WM_PAINT:
        W32EditPaint(*e);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // the paint fills the background itself
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
