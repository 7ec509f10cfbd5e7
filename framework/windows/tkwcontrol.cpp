// The control window base: its parts and casts, the label and its measurement, the text
// reader, the control key handler and the focus handler; the listener object; the default
// style values.
#include "framework/windows/tkwcontrol.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxtext.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFirstDefaultStyle = 240;

// Tab goes backwards with Shift: the notice carries 128 instead of the Tab key.
constexpr uintptr_t kTabBackwards = 128;

}  // namespace

TKcObject* TKControlLink::GetNamedObject() { return window_; }
TKcObject* TKControlListener::GetNamedObject() { return window_; }

void* TKControlListener::CastTo(TKClassId id)
{
    return id == kTKTraitListenIface ? this : TKcListenIface::CastTo(id);
}

uint32_t TKControlListener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    if (code == kTKNoticeSystemColors) window_->styleElement = kFirstDefaultStyle;
    return 0;
}

uintptr_t TKControlStatus::Status()
{
    TKcWindow* parent = window_->parent;
    auto* part = parent ? static_cast<TKControlStatus*>(parent->CastTo(kTKTraitStatusPart)) : nullptr;
    return part ? part->Status() : 0;
}

uintptr_t TKTwoByteCodePage()
{
    static const CPLRecord twoByte = [] {
        CPLRecord r{};
        r.id = 160;
        return r;
    }();
    return TKCodePageOf(&twoByte);
}

uint32_t* TKDefaultStyleValues(uint32_t record[6])
{
    for (uint32_t i = 0; i < 6; i++) record[i] = kFirstDefaultStyle + i;
    return record;
}

TKcControlWindow::TKcControlWindow(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow,
                                   TKcWindow* after, uint16_t windowId, int32_t px, int32_t py, int32_t w,
                                   int32_t h, uint32_t optionWord, const char* label, uint16_t mode)
    : TKcSysWindow(windowStyle, parentWindow, ownerWindow, after, windowId, px, py, w, h, mode | kTKModeBase),
      options(optionWord)
{
    classTag = "Ctrl";
    noticeMask |= 0xF;  // no automatic notices of keys, frames, focus and mouse
    SetText(label);
    uint32_t defaults[6];
    styleElement = TKDefaultStyleValues(defaults)[0];
    TKAppListen(&listener, kTKNoticeSystemColors);
    TKConstructed(this, mode);
}

TKcControlWindow::~TKcControlWindow()
{
    TKAppUnlisten(&listener, kTKNoticeSystemColors);
    TKMemFree(text);
    TKMemFree(readBuffer);
}

void* TKcControlWindow::CastTo(TKClassId id) { return TKControlCastTo(this, id); }

void* TKControlCastTo(TKcControlWindow* control, TKClassId id)
{
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(&control->link);
    if (id == kTKTraitStatusPart) return &control->status;
    if (id == kTKTraitListenIface) return &control->listener;
    if (id == kTKcWindowId || id == 0) return static_cast<TKcObject*>(control);
    return nullptr;
}

void TKcControlWindow::SetText(const char* label)
{
    TKMemFree(text);
    text = label ? TKStrDupIn(kTKGeneralPool, 0, 0, label) : nullptr;
    textWidth = textHeight = 0;
}

int32_t TKcControlWindow::ReadText(int32_t length, UINT message, char* buffer, int32_t size)
{
    if (size <= 0) return 0;
    if (length < 0) length = 0;
    if (readCapacity < length + 1) {
        TKMemFree(readBuffer);
        readBuffer = static_cast<uint16_t*>(TKMemAlloc(kTKGeneralPool, uint32_t(2 * length + 2), 0, 0));
        readCapacity = length + 1;
    }
    readBuffer[0] = 0;
    LRESULT got = SendMessageA(nativeWindow, message, WPARAM(length + 1), LPARAM(readBuffer));
    readBuffer[std::clamp<LRESULT>(got, 0, length)] = 0;
    uint32_t out = uint32_t(size);
    if (TKCharConvert(reinterpret_cast<const char*>(readBuffer), -1, TKTwoByteCodePage(), buffer, &out, 0, 1,
                      nullptr) != kTKTextDone &&
        out == 0)
        buffer[0] = 0;
    buffer[std::min<uint32_t>(out, uint32_t(size - 1))] = 0;
    return int32_t(std::strlen(buffer));
}

void TKcControlWindow::SetFont(HFONT font)
{
    if (!Lightweight() && nativeWindow) SendMessageA(nativeWindow, WM_SETFONT, WPARAM(font), 0);
}

HFONT TKcControlWindow::GetFont()
{
    return Lightweight() || !nativeWindow ? 0 : HFONT(SendMessageA(nativeWindow, WM_GETFONT, 0, 0));
}

void TKcControlWindow::PaintText(WGLHCTX, uint32_t) {}

void TKcControlWindow::TextMargins(int32_t* mx, int32_t* my) { *mx = *my = 0; }

void TKcControlWindow::PaintFocusFrame(WGLHCTX ctx, const WGLRECT* box)
{
    WGLRECT frame = *box;
    WGLInflateRect(&frame, 1, 1);
    WGLRect(ctx, &frame, WGL_EDGE | WGL_DOTTED, WGL_STYLE_OUTLINE_DARK);
}

void TKControlMeasureText(TKcControlWindow* control, WGLHCTX ctx)
{
    control->textWidth = control->textHeight = 0;
    if (!ctx || !control->text) return;
    WGLGetTextExtentPoint(ctx, control->text, -1, control->textStyle, &control->textWidth,
                          &control->textHeight);
}

uint32_t TKControlOnKey(TKcControlWindow* control, TKEventRecord* e)
{
    if (!(e->key.flags & kTKKeyHasCode)) return 0;
    uint16_t key = e->key.keyCode;
    switch (key) {
    case VK_TAB:
        TKWindowSendEvent(control, kTKNoticeControlKey, kTKNoticeMove,
                          (e->modifiers & kTKModShift) ? kTabBackwards : VK_TAB);
        return 1;
    case VK_RETURN:
        TKWindowSendEvent(control, kTKNoticeControlKey, kTKNoticeEnd, 1);
        return 1;
    case VK_ESCAPE:
        TKWindowSendEvent(control, kTKNoticeControlKey, kTKNoticeEnd, 0);
        return 1;
    default:
        if (key >= VK_PRIOR && key <= VK_DOWN)
            TKWindowSendEvent(control, kTKNoticeControlKey, kTKNoticeMove, key);
        return 0;
    }
}

uint32_t TKcControlWindow::OnKey(TKEventRecord* event) { return TKControlOnKey(this, event); }

uint32_t TKcControlWindow::OnFocus(TKEventRecord* e)
{
    bool gained = e->focus.code & 1;
    if ((options & kTKControlPassesFocus) && gained) {
        if (options & kTKControlPassingFocus) return 1;
        options |= kTKControlPassingFocus;
        // A parent that moves the focus backwards gets it passed to the previous sibling.
        TKcWindow* next = nullptr;
        if (parent && (parent->state & kTKStateFocusBackwards))
            next = prevSibling ? prevSibling : TKWindowLastChild(parent);
        else
            next = nextSibling ? nextSibling : (parent ? parent->firstChild : nullptr);
        if (next && next != this) TKSetFocus(next, 0);
        options &= ~kTKControlPassingFocus;
        return 1;
    }
    if (gained)
        options |= kTKControlHasFocus;
    else
        options &= ~kTKControlHasFocus;
    if (options & kTKControlFocusMark) InvalidateRect(nullptr, 0);
    return 0;
}

uint32_t TKcControlWindow::GetEventRect(TKEventRecord* e)
{
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    e->rect.rect[0] = e->rect.rect[1] = 0;
    e->rect.rect[2] = w;
    e->rect.rect[3] = h;
    return 1;
}

TKcListenerPair::TKcListenerPair(TKcSafeObj* a, TKcSafeObj* b)
{
    TKPtrAssign(&first, a);
    TKPtrAssign(&second, b);
    TKConstructed(this, kTKAllocUnmanaged);
}

TKcListenerPair::~TKcListenerPair()
{
    TKPtrHolderDtor(&first, 0);
    TKPtrHolderDtor(&second, 0);
}

void TKcListenerPair::LastRelease(uint16_t) { delete this; }

TKcListener::TKcListener(TKcSafeObj* follow, uint32_t m1, uint32_t m2, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase),
      mask1(m1 == 0xFFFFFFFF ? 0x8002 : m1),
      mask2(m2 == 0xFFFFFFFF ? 0x8010 : m2)
{
    TKPtrCellInit(&target);
    if (follow) TKPtrAssign(&target, follow);
    TKConstructed(this, mode);
}

TKcListener::TKcListener(TKcSafeObj* a, TKcSafeObj* b, uint32_t m1, uint32_t m2, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase),
      mask1(m1 == 0xFFFFFFFF ? 0x8002 : m1),
      mask2(m2 == 0xFFFFFFFF ? 0x8010 : m2)
{
    TKPtrCellInit(&target);
    TKPtrAssign(&target, new (kTKAllocUnmanaged, kTKGeneralPool) TKcListenerPair(a, b));
    TKConstructed(this, mode);
}

TKcListener::~TKcListener() { TKPtrHolderDtor(&target, 0); }

void* TKcListener::CastTo(TKClassId id) { return id == kTKTraitListener ? this : TKcBasicObject::CastTo(id); }

uint32_t TKcListener::PopupMenu() { return 0x7FFFFFFF; }

TKcSafeObj* TKListenerTarget(TKcWindow* window)
{
    for (TKcWindow* w = window; w; w = w->owner)
        if (auto* listener = static_cast<TKcListener*>(w->CastTo(kTKTraitListener)))
            return listener->target.object;
    return nullptr;
}
