// The button: its look and on state, Space and the mouse pressing and clicking it, the drag
// events over it as notices, its value, command value and enabling.
#include "framework/windows/tkwbutton.h"

#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32shim.h"

namespace {

constexpr uint16_t kWsmTextColour = 14;
constexpr intptr_t kEnabledText = 239;
constexpr intptr_t kDisabledText = 159;

// The key code is looked at only when the flag says the event has one.
bool IsSpace(const TKEventRecord* e) { return (e->key.flags & kTKKeyHasCode) && e->key.keyCode == VK_SPACE; }
bool IsLeft(const TKEventRecord* e) { return e->mouse.buttons & kTKButtonLeft; }

// Repaints even when the bit already had the wanted value, so the key and move handlers test the
// look before they set it.
void Set(TKcButton* button, uint32_t bit, bool on)
{
    if (on)
        button->buttonState |= bit;
    else
        button->buttonState &= ~bit;
    button->InvalidateRect(nullptr, 0);
}

bool LookOn(const TKcButton* button) { return button->buttonState & kTKButtonStateLook; }
bool Latches(const TKcButton* button) { return !(button->buttonState & kTKButtonStateNonLatching); }

// Painted at once, so the new state is on the screen before the click notice that follows reaches
// a listener.
void Toggle(TKcButton* button)
{
    TKButtonSetOn(button, !(button->buttonState & kTKButtonStateOn));
    button->UpdateNow();
}

void Clicked(TKcButton* button) { TKWindowSendEvent(button, kTKNoticeButton, kTKNoticeButtonClicked, 0); }

// A drag event the button accepts: the look set or cleared (or left), the notice with the record.
uint32_t DragNotice(TKcButton* button, TKEventRecord* e, int look, uint32_t bit)
{
    // A refused event changes no look and sends no notice; the 0 tells the caller it was not
    // taken.
    if (!button->Accepts(e)) return 0;
    if (look >= 0) TKButtonSetLook(button, look == 1);
    TKWindowSendEvent(button, kTKNoticeButton, bit, reinterpret_cast<uintptr_t>(e));
    return 1;
}

}  // namespace

void TKButtonSetLook(TKcButton* button, bool on) { Set(button, kTKButtonStateLook, on); }
void TKButtonSetOn(TKcButton* button, bool on) { Set(button, kTKButtonStateOn, on); }

void TKWindowSetStyleElement(TKcWindow* window, WSMID* style, uint16_t element, intptr_t value)
{
    // Without a context there is no style manager to ask, and the style stays as it is.
    if (window->context) WSMElemSet(WGLGetStyleMgr(window->context), style, element, value, 1);
}

TKcButton::TKcButton(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow, TKcWindow* after,
                     uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h, uint32_t optionWord,
                     uint32_t firstState, const char* label, uint16_t mode)
    : TKcControlWindow(windowStyle, parentWindow, ownerWindow, after, windowId, px, py, w, h,
                       optionWord | kTKControlFocusMark, label, mode | kTKModeBase),
      buttonState(firstState)
{
    nativeStyle |= WS_CHILD;
    state |= kTKStateOwnContext;  // it paints its face through a context of its own
    CreateContext();
    TKConstructed(this, mode);
}

uint32_t TKcButton::OnKeyDown(TKEventRecord* e)
{
    // A held Space repeats its key down; the test keeps the repeats from repainting. The base
    // class gets the key in either case.
    if (IsSpace(e) && !LookOn(this)) TKButtonSetLook(this, true);
    return TKcControlWindow::OnKeyDown(e);
}

uint32_t TKcButton::OnKeyUp(TKEventRecord* e)
{
    // The release clicks only if the look is still on. Unlike a mouse release, it clears the look
    // of a button that does not latch as well.
    if (IsSpace(e) && LookOn(this)) {
        TKButtonSetLook(this, false);
        if (Latches(this)) Toggle(this);
        Clicked(this);
    }
    return TKcControlWindow::OnKeyUp(e);
}

uint32_t TKcButton::OnMouseDown(TKEventRecord* e)
{
    if (!IsLeft(e)) return TKcControlWindow::OnMouseDown(e);
    TKButtonSetLook(this, true);
    // The former holder is remembered so that OnMouseUp can give the capture back to it.
    previousCapture = TKSetCaptureWindow(this);
    buttonState |= kTKButtonStateCaptured;
    TKWindowSendEvent(this, kTKNoticeButton, kTKNoticeButtonPressed, 0);
    return 1;
}

uint32_t TKcButton::OnMouseUp(TKEventRecord* e)
{
    if (!IsLeft(e)) return TKcControlWindow::OnMouseUp(e);
    if (buttonState & kTKButtonStateCaptured) {
        // The fields are cleared before the capture is handed back, so code that runs during the
        // change finds the button no longer capturing.
        TKcWindow* previous = previousCapture;
        previousCapture = nullptr;
        buttonState &= ~kTKButtonStateCaptured;
        TKSetCaptureWindow(previous);
    }
    // OnMouseMove turns the look off outside the button, so a release there clicks nothing. A
    // latching button with state 0x2 at release ends with 0x1, and the next click brings it to 0.
    // One that does not latch keeps its look and only sends the notice.
    if (LookOn(this)) {
        if (Latches(this)) {
            TKButtonSetLook(this, false);
            Toggle(this);
        }
        Clicked(this);
    }
    return 1;
}

uint32_t TKcButton::OnMouseMove(TKEventRecord* e)
{
    if (!(buttonState & kTKButtonStateCaptured)) return TKcControlWindow::OnMouseMove(e);
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    // The far edges are outside: at a width of 80, x = 79 is inside while 80 and -1 are not.
    // Dragging back in restores the look.
    bool inside = e->mouse.x >= 0 && e->mouse.x < w && e->mouse.y >= 0 && e->mouse.y < h;
    if (inside != LookOn(this)) TKButtonSetLook(this, inside);
    return 1;
}

// Windows reports the second press of a quick pair as a double click instead of a press. Treating
// it as a press makes two fast clicks toggle twice. The event is rebuilt because its kind differs.
uint32_t TKcButton::OnDoubleClick(TKEventRecord* e)
{
    if (!IsLeft(e)) return TKcControlWindow::OnDoubleClick(e);
    TKEventRecord down(kTKEventMouseDown);
    down.target = e->target;
    down.modifiers = e->modifiers;
    down.mouse = e->mouse;
    return OnMouseDown(&down);
}

// The look argument is 1 to press, 0 to release and -1 to leave alone, so moving over the button
// does not repaint it each time. The event travels in the notice as a pointer.
uint32_t TKcButton::OnDragEnter(TKEventRecord* e) { return DragNotice(this, e, 1, kTKNoticeButtonDragEnter); }
uint32_t TKcButton::OnDragOver(TKEventRecord* e) { return DragNotice(this, e, -1, kTKNoticeButtonDragOver); }
uint32_t TKcButton::OnDrop(TKEventRecord* e) { return DragNotice(this, e, 0, kTKNoticeButtonDrop); }
uint32_t TKcButton::OnDragLeave(TKEventRecord* e) { return DragNotice(this, e, 0, kTKNoticeButtonDragLeave); }

void TKcButton::Enable(uint32_t on)
{
    // The label is drawn in textStyle, so the colour is changed there and the whole face
    // invalidated before the base class does its part.
    TKWindowSetStyleElement(this, &textStyle, kWsmTextColour, on ? kEnabledText : kDisabledText);
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    WGLRECT whole{0, 0, w, h};
    InvalidateRect(&whole, 0);
    TKcControlWindow::Enable(on);
}

uint32_t TKcButton::AcceptsClass(TKClassId) { return 1; }

void TKcButton::SetValue(uintptr_t value, uint16_t kind)
{
    if (kind == kTKButtonValueOn) TKButtonSetOn(this, value != 0);
}

uintptr_t TKcButton::GetValue(uint16_t kind)
{
    // The on bit is 0x1, so the answer is 0 or 1; another kind gives 0, and SetValue ignores it.
    return kind == kTKButtonValueOn ? (buttonState & kTKButtonStateOn) : 0;
}

void TKcButton::SetCommandValue(uintptr_t value)
{
    // The bit tells a command value of 0 from none set.
    buttonState |= kTKButtonStateCommand;
    commandValue = value;
}

uint32_t TKcButton::Accepts(TKEventRecord*) { return 1; }

void TKcButton::PaintBackground(WGLHCTX ctx)
{
    WGLRECT rect{0, 0, width, height};
    // The on state looks sunken too, so a latched button stays down after the mouse is released.
    bool sunken = buttonState & (kTKButtonStateLook | kTKButtonStateOn);
    WGLRect(ctx, &rect, WGL_FILL, faceStyle);
    if (text) {
        // A width of 0 stands for not yet measured, so the measuring is put off until there is a
        // context to paint with.
        if (textWidth == 0) TKControlMeasureText(this, ctx);
        int32_t shift = sunken ? 1 : 0;
        // Centred, and moved one pixel right and down when sunken: a 30 wide label in a width of
        // 80 starts at 25, or 26 when pressed. The focus frame uses the same box and moves along.
        WGLRECT box{(width - textWidth) / 2 + shift, (height - textHeight) / 2 + shift, 0, 0};
        box.x2 = box.x1 + textWidth;
        box.y2 = box.y1 + textHeight;
        WGLTextZone(ctx, text, -1, &box, 0, 0, 4, textStyle);
        if (options & kTKControlHasFocus) PaintFocusFrame(ctx, &box);
    }
    // Drawn last, so that neither face nor label covers the edge.
    WGLRect(ctx, &rect, WGL_EDGE, sunken ? WGL_STYLE_OUTLINE_DARK : WGL_STYLE_OUTLINE_LIGHT);
}
