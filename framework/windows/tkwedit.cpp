// The edit control: its native field of class "KVEDITD40" under the framework's window
// procedure, texts set in chunks and read back converted, the selection, focus bookkeeping,
// the field's notifications as notices, styles and fonts, the clipboard part and the line
// window of multi-line fields.
#include "framework/windows/tkwedit.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwitems.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32shim.h"

#include <cstring>
#include <vector>

namespace {

// Runs a native edit field as a framework control by sending it window messages. The constructor
// turns edit style bits into native styles before the window exists; after that, texts, fonts,
// colours and the line window go to its handle. Texts are converted to two-byte characters on the
// way in. Focus is recorded twice, in the control's own style word and in an application flag, and
// the two must change together. The field's WM_COMMAND codes become notices for the owner first
// and the listeners after it.
constexpr uint16_t kWsmTextColour = 14;
constexpr uint16_t kWsmFillColour = 23;
constexpr uint16_t kWsmAlignment = 12;

// Native styles of the edit style bits, in table order; a row applies when all its bits are set.
struct EditStylePair {
    uint32_t bits;
    DWORD native;
};
constexpr EditStylePair kEditStyles[] = {
    {kTKEditKeepCaret, ES_AUTOHSCROLL | ES_AUTOVSCROLL},
    {kTKEditMultiLine, ES_MULTILINE},
    {kTKEditReadOnly, ES_READONLY},
    {kTKEditPassword, ES_PASSWORD},
    {kTKEditKeepSelection, ES_NOHIDESEL},
    {kTKEditDigits, ES_NUMBER},
    {kTKEditFollowLines, 0},
};

// A text in two-byte characters, terminated.
std::vector<uint16_t> Wide(const char* text, int32_t length)
{
    size_t n = length < 0 ? std::strlen(text) : size_t(length);
    std::vector<uint16_t> wide(n + 1);
    uint32_t size = uint32_t(wide.size() * 2);
    TKCharConvert(text, int32_t(n), 1, reinterpret_cast<char*>(wide.data()), &size, 0, TKTwoByteCodePage(),
                  nullptr);
    // The converted size counts bytes, hence the half. The cap keeps the terminator inside the
    // vector: five source bytes give six elements, and if size is still 12 after the call, the
    // zero goes to index 5 instead of 6.
    wide[std::min<size_t>(size / 2, n)] = 0;
    return wide;
}

// The vector is sized by source bytes and can be longer than the converted text, so the length is
// counted up to the first zero.
size_t WideLength(const std::vector<uint16_t>& wide)
{
    size_t n = 0;
    while (n < wide.size() && wide[n]) n++;
    return n;
}

// Maps a notification code to its notice bit; 0 stands for a code that makes no notice, which
// NativeMessage then leaves unhandled.
uint32_t FieldNoticeBit(WORD code)
{
    switch (code) {
    case EN_CHANGE:
        return 0x100;
    case EN_MAXTEXT:
        return 0x20000;
    case EN_HSCROLL:
        return 0x4000;
    case EN_VSCROLL:
        return 0x8000;
    case KVEN_INSERTING:
        return 0x10000;
    default:
        return 0;
    }
}

// The application's flag is inverted: it is set while no edit has the focus, so gaining the focus
// clears it.
void SetAppEditFocus(bool editHasFocus)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    if (editHasFocus)
        app->flags &= ~kTKAppNoEditFocus;
    else
        app->flags |= kTKAppNoEditFocus;
}

}  // namespace

void TKEditClipboard::Copy() { SendMessageA(edit_->nativeWindow, WM_COPY, 0, 0); }
void TKEditClipboard::Cut() { SendMessageA(edit_->nativeWindow, WM_CUT, 0, 0); }
void TKEditClipboard::Paste()
{
    SendMessageA(edit_->nativeWindow, WM_PASTE, 0, 0);
    // The paste has changed the text by now, so a window that follows its text is sized to the new
    // one.
    if (edit_->editStyle & kTKEditFollowLines) TKEditSizeToText(edit_, false, nullptr);
}
void TKEditClipboard::Clear() { SendMessageA(edit_->nativeWindow, WM_CLEAR, 0, 0); }

TKcEdit::TKcEdit(uint32_t windowStyle, uint32_t styleWord, TKcWindow* parentWindow, TKcWindow* ownerWindow,
                 TKcWindow* after, uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h,
                 uint16_t mode)
    : TKcControlWindow(windowStyle, parentWindow, ownerWindow, after, windowId, px, py, w, h, 0, nullptr,
                       mode | kTKModeBase),
      editStyle(styleWord)
{
    // The class index and the native styles must be settled before CreateContext: the index names
    // the window class, and the code after that call already sends messages to the native window.
    classTag = "Edit";
    classIndex = 1;
    for (const EditStylePair& p : kEditStyles)
        if ((editStyle & p.bits) == p.bits) nativeStyle |= p.native;
    // The caret row of the table brings in both scroll styles; a multi-line field gives up the
    // horizontal one and keeps ES_AUTOVSCROLL.
    if (editStyle & kTKEditMultiLine) nativeStyle &= ~ES_AUTOHSCROLL;
    // WS_POPUP and WS_CHILD exclude each other in Win32, so each branch clears the one it does not
    // set.
    if (editStyle & kTKEditPopup)
        nativeStyle = (nativeStyle | WS_POPUP) & ~WS_CHILD;
    else
        nativeStyle = (nativeStyle | WS_CHILD) & ~WS_POPUP;
    state = (state | kTKStateOwnContext | kTKStatePaintsItself) & ~kTKStateNativeDc;
    CreateContext();
    // ES_READONLY alone would still let the field take the focus and the mouse; disabling the
    // window stops both.
    if (editStyle & kTKEditReadOnly) EnableWindow(nativeWindow, FALSE);
    if ((editStyle & kTKEditFollowLines) && (editStyle & kTKEditMultiLine))
        SendMessageA(nativeWindow, KVEM_SETFOLLOW, WPARAM(-1), 0);
    styleContext = context;
    TKConstructed(this, mode);
}

TKcEdit::~TKcEdit()
{
    TKMemFree(textBuffer);
    if (styleFont) DeleteObject(styleFont);
    // An edit destroyed while focused has to clear the application's record itself, or the
    // application would go on counting an edit as focused.
    if (editStyle & kTKEditHasFocus) {
        SetAppEditFocus(false);
        editStyle &= ~kTKEditHasFocus;
    }
}

void* TKcEdit::CastTo(TKClassId id)
{
    if (id == kTKTraitClipboardPart) return &clipboard;
    return TKControlCastTo(this, id);
}

uint32_t TKcEdit::RegisterWindowClass()
{
    // The mask has room for 32 classes. An index beyond it is registered again on each call, which
    // is harmless because an already existing class counts as success below.
    if (classIndex < 32 && (TKRegisteredClasses() & (1u << classIndex))) return 0;
    WNDCLASSA wc{};
    if (!GetClassInfoA(0, "KVEDITD40", &wc)) return kTKErrNotSupported;
    // The native class is copied together with its window procedure, and the eight bytes are added
    // behind its own extra bytes, whose offsets therefore stay as the procedure expects them.
    wc.cbWndExtra += 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = TKWindowClassName(classIndex);
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return kTKErrNotSupported;
    TKSetClassRegistered(classIndex, true);
    return 0;
}

void TKcEdit::Resize(int32_t w, int32_t h, uint32_t flags)
{
    TKcSysWindow::Resize(w, h, flags);
    if ((editStyle & (kTKEditMultiLine | kTKEditFollowLines)) != (kTKEditMultiLine | kTKEditFollowLines))
        return;
    HDC dc = GetDC(nativeWindow);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(GetFont()));
    SIZE zero{};
    GetTextExtentPoint32A(dc, "0", 1, &zero);
    SelectObject(dc, old);
    ReleaseDC(nativeWindow, dc);
    // A failed measurement leaves the height at 0, which would divide by zero below.
    if (zero.cy <= 0) return;
    // Rounds up, so a partly visible line counts: a height of 50 with lines of 16 gives 65 / 16 =
    // 4.
    int32_t visible = (h + zero.cy - 1) / zero.cy;
    KVEDITLINEWINDOW lines{};
    SendMessageA(nativeWindow, KVEM_GETLINEWINDOW, 0, LPARAM(&lines));
    int32_t shown = lines.last - lines.first + 1;
    if (shown == visible) return;
    // The last line shown stays in place; as many lines as the field shows end there.
    lines.first = std::max(1, lines.last + 1 - visible);
    lines.last = lines.first + visible - 1;
    SendMessageA(nativeWindow, KVEM_SETLINEWINDOW, 0, LPARAM(&lines));
}

uint32_t TKcEdit::OnFrameChange(TKEventRecord* e)
{
    if (!(e->frame.change & kTKChangeRescaled)) return 0;
    TKControlMeasureText(this, context);
    return 1;
}

uint32_t TKcEdit::OnFocus(TKEventRecord* e)
{
    if (e->focus.code & 1) {
        SetAppEditFocus(true);
        editStyle |= kTKEditHasFocus;
        if (editStyle & kTKEditKeepCaret) SendMessageA(nativeWindow, EM_SCROLLCARET, 0, 0);
    } else {
        SetAppEditFocus(false);
        editStyle &= ~kTKEditHasFocus;
    }
    return TKcControlWindow::OnFocus(e);
}

uint32_t TKcEdit::OnNotice(TKEventRecord* e)
{
    uint16_t sender = e->notice.senderId;
    // For these two senders the native message carried by the event goes on to the previous window
    // procedure; the answer is 1 in either case.
    if ((sender == 0xFFFE || sender == 0xFFFD) && e->message) CallPrevious(e->message);
    return 1;
}

uint32_t TKcEdit::NativeMessage(TKMessageRecord* r)
{
    if (r->message != WM_COMMAND || HWND(r->lParam) != nativeWindow) return 0;
    uint32_t bit = FieldNoticeBit(HIWORD(r->wParam));
    // A bit set in noticeMask suppresses its notice, and 0 leaves the message unhandled.
    if (!bit || (noticeMask & bit)) return 0;
    TKEventRecord notice(kTKEventNotice);
    notice.message = r;
    TKNoticeFill(this, &notice, this, kTKNoticeEditField, bit, 0);
    uint32_t result = TKWindowNotifyOwner(this, &notice);
    // Listeners hear of it after the owner and cannot change the result. The notice lives on this
    // stack frame, so its address must not be kept.
    link.PostNotice(1, reinterpret_cast<uintptr_t>(&notice));
    return result;
}

void TKcEdit::SetFont(HFONT font)
{
    if (!Lightweight()) SendMessageA(nativeWindow, WM_SETFONT, WPARAM(font), 0);
}

void TKcEdit::PaintText(WGLHCTX ctx, uint32_t focus) { TKItemPaintText(this, ctx, focus); }

void TKcEdit::SetStyles(WGLHCTX ctx, uint16_t text, uint16_t background)
{
    // Without a background style of its own, the field takes its fill colour from the text style.
    if (background == kTKNoStyle) background = text;
    textStyle = text;
    backgroundStyle = background;
    textWidth = 0;
    // The ids are stored even so, but the field keeps the font and colours it had.
    if (text == kTKNoStyle || !ctx) return;
    styleContext = ctx;
    // The field does not own a font it is given: the one it showed goes once it shows the next.
    HFONT font = WGLGetFontHandle(ctx, text);
    SetFont(font);
    if (styleFont) DeleteObject(styleFont);
    styleFont = font;
    WSMHANDLE manager = WGLGetStyleMgr(ctx);
    intptr_t align = WSMElemQuery(manager, text, kWsmAlignment);
    SendMessageA(nativeWindow, KVEM_SETALIGN, align == 2 ? 1 : align == 3 ? 2 : 0, 0);
    SendMessageA(nativeWindow, KVEM_SETTEXTCOLOR, 0,
                 LPARAM(WGLGetColorRef(ctx, uint32_t(WSMElemQuery(manager, text, kWsmTextColour)))));
    SendMessageA(nativeWindow, KVEM_SETBKCOLOR, 0,
                 LPARAM(WGLGetColorRef(ctx, uint32_t(WSMElemQuery(manager, background, kWsmFillColour)))));
}

void TKEditLimitText(TKcEdit* edit, int32_t count)
{
    edit->textLimit = count;
    SendMessageA(edit->nativeWindow, EM_LIMITTEXT, WPARAM(count), 0);
}

void TKEditSetText(TKcEdit* edit, const char* text, uint32_t update)
{
    if (!text) text = "";
    std::vector<uint16_t> wide = Wide(text, -1);
    // Up to 1024 two-byte units go in one message. Of a longer text, 2500 single-unit characters
    // go as chunks of 1024, 1024 and 452, after a clear, since the chunks are appended to whatever
    // the field holds.
    if (WideLength(wide) <= size_t(kTKEditChunk)) {
        SendMessageA(edit->nativeWindow, KVEM_SETTEXT, 0, LPARAM(wide.data()));
    } else {
        SendMessageA(edit->nativeWindow, KVEM_CLEARTEXT, 0, 0);
        const char* chunk = text;
        while (*chunk) {
            // A chunk of at most 1024 characters of the user-interface code page.
            const char* end = chunk;
            // Stepping by characters rather than bytes keeps a multi-byte character from being
            // split between two chunks, where each half would be converted on its own.
            for (int32_t n = 0; n < kTKEditChunk && *end; n++) TKStrAdvanceChar(&end, 1);
            std::vector<uint16_t> part = Wide(chunk, int32_t(end - chunk));
            SendMessageA(edit->nativeWindow, KVEM_APPENDTEXT, 0, LPARAM(part.data()));
            chunk = end;
        }
    }
    if (update) UpdateWindow(edit->nativeWindow);
}

int32_t TKEditGetText(TKcEdit* edit, char* buffer, int32_t size)
{
    return edit->ReadText(TKGetWindowTextLength(edit), KVEM_GETTEXT, buffer, size);
}

void TKEditSelect(TKcEdit* edit, int32_t first, int32_t last, uint32_t redraw)
{
    SendMessageA(edit->nativeWindow, EM_SETSEL, WPARAM(first), LPARAM(last));
    if (edit->editStyle & kTKEditKeepCaret) SendMessageA(edit->nativeWindow, EM_SCROLLCARET, 0, 0);
    if (redraw) UpdateWindow(edit->nativeWindow);
}
