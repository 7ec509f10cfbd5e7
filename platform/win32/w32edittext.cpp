// Changes to the edit control's text: replacing the selection within the limit, typing,
// undo, the clipboard, and positions in the system code page.
#include "platform/win32/w32edit_internal.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32process.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the whole text with its selection, not a difference, and there is one such state: each
// save overwrites the one before.
void SaveUndo(W32EditState& e)
{
    e.undoText = e.text;
    e.undoAnchor = e.anchor;
    e.undoCaret = e.caret;
    e.canUndo = true;
}

bool ReadOnly(const W32EditState& e) { return (e.Style() & ES_READONLY) != 0; }

// A single-line field takes a pasted or set text up to its first line break.
std::u16string_view FirstLine(const W32EditState& e, std::u16string_view text)
{
    // "ab\r\ncd" gives "ab" in a single-line field, and a text that begins with a line break gives
    // nothing.
    if (e.Multi()) return text;
    size_t eol = text.find_first_of(u"\r\n");
    return eol == std::u16string_view::npos ? text : text.substr(0, eol);
}

// Tells the parent that text is about to go in, with the text readable meanwhile.
void AnnounceInsert(W32EditState& e, std::u16string_view text)
{
    // KVEM_GETPENDING reads this during the notification. The limit has not been applied yet, so
    // the parent may see more than will go in.
    e.pending.assign(text);
    W32NotifyParent(e.hwnd, KVEN_INSERTING);
    e.pending.clear();
}

HGLOBAL GlobalCopy(const void* data, size_t size)
{
    // The clipboard takes movable blocks, and owns the block once SetClipboardData succeeds.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!h) return 0;
    if (void* p = GlobalLock(h)) {
        std::memcpy(p, data, size);
        GlobalUnlock(h);
    }
    return h;
}

}  // namespace

// Puts text in place of the selection, as far as the limit allows, and answers whether the
// control's text changed. Empty text over a selection deletes it. The caller has to run
// W32EditChanged afterwards, and scroll if the caret should be seen.
bool W32EditReplace(W32EditState& e, std::u16string_view text, bool canUndo, bool typed)
{
    size_t start = e.SelStart();
    size_t end = e.SelEnd();
    size_t kept = e.text.size() - (end - start);
    // With 10 characters, 4 of them selected, and a limit of 8, 6 are kept and 2 fit; a longer
    // text is cut to 2 and the parent gets EN_MAXTEXT. A text already over the limit leaves no
    // room instead of wrapping below zero.
    size_t room = e.limit > kept ? e.limit - kept : 0;
    bool cut = text.size() > room;
    if (cut) text = text.substr(0, room);
    // Nothing to insert or delete: leave before the undo state is touched.
    if (text.empty() && start == end) {
        if (cut) W32NotifyParent(e.hwnd, EN_MAXTEXT);
        return false;
    }
    // Characters typed in a row share one undo step: after "abc" the state saved before "a" is
    // still the stored one, and undo removes all three. Whatever breaks the run has to clear
    // e.typing, since the position test holds for any empty selection.
    bool continues = typed && e.typing && e.caret == start && start == end;
    if (canUndo && !continues) SaveUndo(e);
    // The stored state no longer leads up to the present text, so it may not be offered for undo.
    if (!canUndo) e.canUndo = false;
    e.text.replace(start, end - start, text);
    e.anchor = e.caret = start + text.size();
    e.typing = typed;
    e.modified = true;
    // Sent once text, caret and flags agree, because the parent may query the control while
    // handling it.
    if (cut) W32NotifyParent(e.hwnd, EN_MAXTEXT);
    return true;
}

void W32EditSetText(W32EditState& e, std::u16string_view text)
{
    text = FirstLine(e, text);
    // Text over the limit is cut without an EN_MAXTEXT.
    e.text.assign(text.substr(0, std::min<size_t>(text.size(), e.limit)));
    // The old caret and first line may lie beyond the new text, so they are reset before
    // W32EditChanged works with them.
    e.anchor = e.caret = 0;
    e.firstLine = 0;
    e.scrollX = 0;
    e.canUndo = false;
    e.typing = false;
    e.modified = false;
    W32EditChanged(e, true);
}

bool W32EditUndo(W32EditState& e)
{
    if (!e.canUndo || ReadOnly(e)) return false;
    // Swapping keeps the present state as the next one to return to, so a second undo brings the
    // change back.
    std::swap(e.text, e.undoText);
    std::swap(e.anchor, e.undoAnchor);
    std::swap(e.caret, e.undoCaret);
    // The next typed character must save a state of its own rather than join the run from before
    // the undo.
    e.typing = false;
    e.modified = true;
    W32EditChanged(e, true);
    W32EditScrollToCaret(e);
    return true;
}

void W32EditCopy(W32EditState& e)
{
    if (e.password || e.SelStart() == e.SelEnd()) return;
    std::u16string wide = e.text.substr(e.SelStart(), e.SelEnd() - e.SelStart());
    std::string ansi = W32WideToAnsi(wide);
    if (!OpenClipboard(e.hwnd)) return;
    EmptyClipboard();
    // The size includes the terminator, which W32EditPaste looks for when it reads the block back.
    if (HGLOBAL h = GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(char16_t)))
        SetClipboardData(CF_UNICODETEXT, h);
    if (HGLOBAL h = GlobalCopy(ansi.c_str(), ansi.size() + 1)) SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

void W32EditCut(W32EditState& e)
{
    // W32EditCopy refuses a password field but W32EditClear does not; without this test a cut
    // there would delete the text with no copy made.
    if (e.password || ReadOnly(e)) return;
    W32EditCopy(e);
    W32EditClear(e);
}

void W32EditClear(W32EditState& e)
{
    if (ReadOnly(e) || e.SelStart() == e.SelEnd()) return;
    e.typing = false;
    if (W32EditReplace(e, u"", true, false)) {
        W32EditChanged(e, true);
        W32EditScrollToCaret(e);
    }
}

void W32EditPaste(W32EditState& e)
{
    // Read-only is tested first, so that the early return cannot leave the clipboard open.
    if (ReadOnly(e) || !OpenClipboard(e.hwnd)) return;
    std::u16string text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        auto p = static_cast<const char16_t*>(GlobalLock(h));
        size_t units = GlobalSize(h) / sizeof(char16_t);
        // The block may be larger than its text or lack a terminator, so the search for the end is
        // bounded by the block's size.
        if (p) text.assign(p, std::find(p, p + units, u'\0'));
        GlobalUnlock(h);
    } else if (HANDLE a = GetClipboardData(CF_TEXT)) {
        auto p = static_cast<const char*>(GlobalLock(a));
        size_t bytes = GlobalSize(a);
        if (p)
            text = W32AnsiToWide(std::string_view(p, static_cast<size_t>(std::find(p, p + bytes, '\0') - p)));
        GlobalUnlock(a);
    }
    // The text is a copy by now. The clipboard is closed before the parent hears of the insertion,
    // so its handler can open it.
    CloseClipboard();
    std::u16string_view line = FirstLine(e, text);
    if (line.empty()) return;
    AnnounceInsert(e, line);
    e.typing = false;
    if (W32EditReplace(e, line, true, false)) {
        W32EditChanged(e, true);
        W32EditScrollToCaret(e);
    }
}

void W32EditTypeChar(W32EditState& e, char16_t ch)
{
    if (ReadOnly(e)) {
        MessageBeep(0);
        return;
    }
    DWORD style = e.Style();
    if (ch == u'\b') {
        if (e.SelStart() == e.SelEnd()) {
            if (e.caret == 0) return;
            size_t back = e.caret - 1;
            // A line break goes as one.
            if (back > 0 && e.text[back] == u'\n' && e.text[back - 1] == u'\r') --back;
            // Backspace becomes the deletion of a selection from back to the caret. In "a\r\nb"
            // with the caret at 3, back goes from 2 to 1 and both halves of the break are removed.
            e.anchor = back;
        }
        // Each backspace is an undo step of its own, and the next typed character starts a new
        // run.
        e.typing = false;
        W32EditReplace(e, u"", true, false);
    } else {
        std::u16string in(1, ch);
        // Either character enters the full pair, which is what backspace expects to remove as one.
        if (ch == u'\r' || ch == u'\n') {
            if (!e.Multi()) {
                MessageBeep(0);
                return;
            }
            in = u"\r\n";
        } else if (ch < u' ' && ch != u'\t') {
            return;
        } else if ((style & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
            MessageBeep(0);
            return;
        } else if ((style & ES_UPPERCASE) && ch >= u'a' && ch <= u'z') {
            // The case styles change ASCII letters only; other letters go in as typed.
            in[0] = static_cast<char16_t>(ch - u'a' + u'A');
        } else if ((style & ES_LOWERCASE) && ch >= u'A' && ch <= u'Z') {
            in[0] = static_cast<char16_t>(ch - u'A' + u'a');
        }
        // Announced after the filters and the case change, so the parent sees the characters as
        // they would go in.
        AnnounceInsert(e, in);
        if (!W32EditReplace(e, in, true, true)) return;
    }
    W32EditChanged(e, true);
    W32EditScrollToCaret(e);
}

// The byte position is the length of the converted prefix; a position past the end counts as the
// end.
size_t W32EditToAnsi(const W32EditState& e, size_t widePos)
{
    widePos = std::min(widePos, e.text.size());
    return W32WideToAnsi(std::u16string_view(e.text).substr(0, widePos)).size();
}

size_t W32EditFromAnsi(const W32EditState& e, size_t ansiPos)
{
    // In pure ASCII text each character is one byte, so both positions agree and the conversion
    // per character is spared.
    if (std::all_of(e.text.begin(), e.text.end(), [](char16_t c) { return c < 0x80; }))
        return std::min(ansiPos, e.text.size());
    size_t bytes = 0;
    for (size_t i = 0; i < e.text.size(); ++i) {
        // A position inside a multi-byte character moves on to the next one: with widths 1, 2, 1,
        // byte 2 gives character 2.
        if (bytes >= ansiPos) return i;
        bytes += W32WideToAnsi(std::u16string_view(e.text).substr(i, 1)).size();
    }
    return e.text.size();
}
