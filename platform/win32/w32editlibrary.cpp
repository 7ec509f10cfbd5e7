// The edit library's extra messages of the edit control ("KVEDITD40").
#include "platform/win32/w32edit_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// Views the caller's zero-terminated text in place, so the view is good only while that buffer
// lives. A null pointer gives an empty view: KVEM_SETTEXT then empties the control and
// KVEM_REPLACESEL deletes the selection.
std::u16string_view Terminated(LPARAM lParam)
{
    auto p = reinterpret_cast<const char16_t*>(lParam);
    if (!p) return {};
    size_t n = 0;
    while (p[n]) ++n;
    return {p, n};
}

// Copies at most room - 1 characters and a terminator; answers the characters copied.
LRESULT CopyOut(std::u16string_view text, WPARAM room, LPARAM buffer)
{
    auto out = reinterpret_cast<char16_t*>(buffer);
    // room counts the terminator, so a room of 0 must be turned away here: room - 1 would wrap
    // round to a huge count.
    if (!out || room == 0) return 0;
    // Five characters into a room of 4 copy three, put the terminator at out[3] and answer 3.
    size_t n = std::min<size_t>(text.size(), room - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace

// Answers true when the message was handled, with its answer in *result; false leaves the message
// to the caller. *result starts at 0, so a case that refuses its input or has nothing to report
// need not set it.
bool W32EditLibraryMessage(W32EditState& e, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case KVEM_POSFROMCHAR: {
        // A position equal to the text's length is allowed: it is the place after the last
        // character.
        if (wParam > e.text.size()) {
            *result = -1;
            return true;
        }
        // x goes into the low word and y into the high one, each cut to 16 bits; a y of -5 travels
        // as 0xFFFB and has to be read back as signed.
        POINT p = W32EditPointOf(e, static_cast<size_t>(wParam));
        *result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        return true;
    }
    case KVEM_SETBKMODE:
        // A nonzero wParam gives up the own colour, and painting falls back to the control brush.
        e.ownBackColour = wParam == 0;
        if (e.ownBackColour) e.backColour = static_cast<COLORREF>(lParam);
        W32EditRedraw(e);
        return true;
    case KVEM_SETBKCOLOR:
        e.ownBackColour = true;
        e.backColour = static_cast<COLORREF>(lParam);
        W32EditRedraw(e);
        return true;
    case KVEM_SETTEXTCOLOR:
        e.ownTextColour = true;
        e.textColour = static_cast<COLORREF>(lParam);
        W32EditRedraw(e);
        return true;
    case KVEM_CLEARTEXT:
        W32EditSetText(e, u"");
        return true;
    case KVEM_SETTEXT:
        W32EditSetText(e, Terminated(lParam));
        *result = TRUE;
        return true;
    case KVEM_GETTEXT:
        *result = CopyOut(e.text, wParam, lParam);
        return true;
    case KVEM_REPLACESEL:
        // W32EditReplace resets the typing run only when it changes something; clearing it here
        // ends the run for an empty insertion too.
        e.typing = false;
        // The read-only style is not consulted here, unlike in W32EditTypeChar, W32EditPaste and
        // W32EditClear.
        if (W32EditReplace(e, Terminated(lParam), true, false)) {
            W32EditChanged(e, true);
            W32EditScrollToCaret(e);
        }
        return true;
    case KVEM_APPENDTEXT: {
        // W32EditReplace works on the selection, so an empty one is set at the end for the call
        // and the user's is put back. The saved positions stay valid because the text grows only
        // behind them. No undo state is saved, and an append that changes the text drops the
        // earlier one.
        size_t anchor = e.anchor, caret = e.caret;
        e.anchor = e.caret = e.text.size();
        bool changed = W32EditReplace(e, Terminated(lParam), false, false);
        e.anchor = anchor;
        e.caret = caret;
        if (changed) W32EditChanged(e, true);
        return true;
    }
    // There is pending text only while the parent handles KVEN_INSERTING; at other times this
    // copies an empty string.
    case KVEM_GETPENDING:
        *result = CopyOut(e.pending, wParam, lParam);
        return true;
    case KVEM_GETSELTEXT:
        *result = CopyOut(std::u16string_view(e.text).substr(e.SelStart(), e.SelEnd() - e.SelStart()), wParam,
                          lParam);
        return true;
    case KVEM_GETLINEWINDOW: {
        auto w = reinterpret_cast<KVEDITLINEWINDOW*>(lParam);
        if (!w) return true;
        // Lines are reported from 1, with the last one included: firstLine 10 with 5 visible lines
        // of 12 in all gives first 11, last 12.
        size_t last = std::min(e.firstLine + W32EditVisibleLines(e), e.lines.size());
        *w = KVEDITLINEWINDOW{static_cast<INT>(e.firstLine) + 1, static_cast<INT>(last),
                              static_cast<INT>(e.lines.size())};
        *result = TRUE;
        return true;
    }
    case KVEM_SETLINEWINDOW: {
        auto w = reinterpret_cast<const KVEDITLINEWINDOW*>(lParam);
        if (!w || w->first < 1 || w->last < w->first) return true;
        e.followEnd = false;
        // The scroll is relative and first counts from 1: first 21 with firstLine 5 moves 15 lines
        // down. The last line is checked above but does not affect the scroll.
        if (W32EditScrollLines(e, w->first - 1 - static_cast<INT>(e.firstLine))) {
            W32EditSyncScrollBars(e);
            W32EditRedraw(e);
        }
        *result = TRUE;
        return true;
    }
    case KVEM_SETALIGN:
        e.align = wParam == 1 ? 1 : wParam == 2 ? 2 : 0;
        e.scrollX = 0;
        W32EditChanged(e, false);
        return true;
    case KVEM_SETFOLLOW:
        // -1 turns on following the end; another value turns it off and is the line, counted from
        // 0, to bring to the top.
        e.followEnd = static_cast<INT>(wParam) == -1;
        if (!e.followEnd) W32EditScrollLines(e, static_cast<INT>(wParam) - static_cast<INT>(e.firstLine));
        W32EditChanged(e, false);
        return true;
    default:
        return false;
    }
}
