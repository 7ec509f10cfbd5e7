// The edit control's state and the pieces its procedure is made of: the text with its
// selection and undo, the layout of its lines, and its painting.
#pragma once

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32edit.h"

#include <string>
#include <vector>

// One laid-out line: characters [start, end) are shown; the next line starts at next
// (after a line break, or at end for a wrapped line).
struct W32EditLine {
    size_t start;
    size_t end;
    size_t next;
};

struct W32EditState : W32ControlState {
    HWND hwnd = 0;
    std::u16string text;
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;  // the moving end, where the caret stands
    UINT limit = 0;
    bool modified = false;
    char16_t password = 0;
    // One level of undo, as the control keeps it: the text before the last change.
    std::u16string undoText;
    size_t undoAnchor = 0, undoCaret = 0;
    bool canUndo = false;
    bool typing = false;  // the last change was typing that the next character continues
    // How the text shows.
    HFONT font = 0;
    COLORREF textColour = 0, backColour = 0;
    bool ownTextColour = false, ownBackColour = false;
    INT align = 0;  // 0 left, 1 right, 2 centred
    RECT format{};  // where the text goes, in client coordinates
    bool ownFormat = false;
    size_t firstLine = 0;  // the top line shown (multi-line)
    INT scrollX = 0;  // pixels scrolled off the left
    bool followEnd = false;
    std::vector<W32EditLine> lines;
    // Input.
    bool focused = false;
    bool selecting = false;  // the left button is down in the field
    INT goalX = -1;  // the x that up and down keep
    std::u16string pending;  // the text about to go in while KVEN_INSERTING is out

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    size_t SelStart() const { return std::min(anchor, caret); }
    size_t SelEnd() const { return std::max(anchor, caret); }
};

// Layout (w32editlayout.cpp).
void W32EditLayout(W32EditState& e);  // lines and the format rectangle, from text, font and size
INT W32EditLineHeight(const W32EditState& e);
size_t W32EditLineOf(const W32EditState& e, size_t pos);  // the line a position lies on
// The client point of a position's cell (top-left), and the nearest position to a point.
POINT W32EditPointOf(const W32EditState& e, size_t pos);
size_t W32EditPosAt(const W32EditState& e, POINT client);
// The text as shown (password characters in place of the text).
std::u16string W32EditShown(const W32EditState& e, size_t start, size_t end);
size_t W32EditVisibleLines(const W32EditState& e);
// Scrolls so that the caret can be seen; true when the view moved.
bool W32EditScrollToCaret(W32EditState& e);
// Moves the view by lines or pixels (kept within the text); true when it moved.
bool W32EditScrollLines(W32EditState& e, INT lines);
// Sets the window's own scroll bars from the view.
void W32EditSyncScrollBars(W32EditState& e);

// Changes (w32edittext.cpp). Replace puts text in place of the selection within the
// limit (cut where it runs over; EN_MAXTEXT then) and answers whether anything changed;
// typed marks a change that further typing continues in one undo step.
bool W32EditReplace(W32EditState& e, std::u16string_view text, bool canUndo, bool typed);
void W32EditSetText(W32EditState& e, std::u16string_view text);
bool W32EditUndo(W32EditState& e);
void W32EditCopy(W32EditState& e);
void W32EditCut(W32EditState& e);
void W32EditPaste(W32EditState& e);
void W32EditClear(W32EditState& e);
// Typed input: one character (Backspace, line breaks and filters of the styles applied).
void W32EditTypeChar(W32EditState& e, char16_t ch);
// After any change of text or view: layout, scroll bars, repaint, EN_UPDATE and EN_CHANGE.
void W32EditChanged(W32EditState& e, bool notify);
// Repaint after a change of selection or view only.
void W32EditRedraw(W32EditState& e);

// Positions between two-byte characters and bytes of the system code page.
size_t W32EditToAnsi(const W32EditState& e, size_t widePos);
size_t W32EditFromAnsi(const W32EditState& e, size_t ansiPos);

// The edit library's extra messages (w32editlibrary.cpp); false for other messages.
bool W32EditLibraryMessage(W32EditState& e, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Painting and the caret (w32editpaint.cpp).
void W32EditPaint(W32EditState& e);
// Creates (focused) or destroys the caret of the field.
void W32EditFocusCaret(W32EditState& e, bool focused);
// Puts the caret where the text's caret position is shown.
void W32EditPlaceCaret(W32EditState& e);
