// The edit console's window operations and the sheet edit windows' event handler.
#include "framework/windows/tkweditconsole.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32module.h"

#include <algorithm>

namespace {

// Joins a dialog and a frame bar into one edit console, and separately handles the events of sheet
// edit windows. The frame talks to the nested bar, which passes mode changes, refreshes, sizing
// and border queries on to the console's methods; several of these do nothing at this level. The
// console paints from rectangles and style ids that it stores. SHEditWindowEvent lets the window's
// state machine take an event first, falls back to default handlers, and then carries out the
// actions that the machine asked for.
inline constexpr uint16_t kConsoleStyle = kTKDlgChild | kTKDlgColourMode | kTKDlgNotBold | kTKDlgLateHandle;

uint8_t ConsolePoints()
{
    return VRDIsAsianCountry(kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan) ? 9 : 10;
}

// TabReturnKeyMovement: 257 (the default) Enter stays Enter, 256 Enter moves down.
inline constexpr uint16_t kRecordTabReturn = 50;
inline constexpr uint32_t kTabDefault = 257;
inline constexpr uint32_t kTabDown = 256;
inline constexpr uint16_t kDownKey = 40;

// A missing or unreadable setting gives 257, so Enter keeps its plain meaning.
uint32_t TabReturnKeyMovement()
{
    TKRegData data{};
    uint32_t size = sizeof(uint32_t);
    bool present = false;
    TKCatch([&] { present = TKRegReadIfPresent(kRecordTabReturn, &data, &size) != 0; });
    return present ? data.number : kTabDefault;
}

void Line(WGLHCTX ctx, int32_t x, int32_t y, uint32_t mode, WSMID style)
{
    WGLPOINT p{x, y};
    WGLLineTo(ctx, &p, mode, style);
}

}  // namespace

// The bar gets the console's address while the console is still being built and may only store it.
// CreateHandle reads the bar and cannot be reached from the base constructor, so the window has to
// wait for TKDlgFinishCreate, and context is used only after that call.
TDcEditConsole::TDcEditConsole(const TKBarCreation& creation, const char* face, uint16_t mode)
    : TKcNewDialog(creation.frame, nullptr, "", 0, 0, 0, 0, ConsolePoints(), face, kConsoleStyle,
                   mode | kTKModeBase),
      bar(creation, this)
{
    classTag = "ECon";
    id = kTKEditConsoleId;
    acceptance |= 0x80000000;
    bar.propertyId = kTKEditConsoleProperty;
    bar.commandId = kTKEditConsoleCommand;
    const uint32_t texts[4] = {0x003F012F, 0x003F0127, 0x003F0133, 0x003F012B};
    std::copy(texts, texts + 4, bar.textIds);
    TKDlgFinishCreate(this);
    WSMHANDLE manager = WGLGetStyleMgr(context);
    inBarText = floatingText = leftText = textStyle;
    WSMSubscribe(manager, textStyle, 3);
    WSMElemSet(manager, &leftText, kWsmAlign, 3, 1);
    TKConstructed(this, mode);
}

TDcEditConsole::~TDcEditConsole()
{
    // Mirrors the constructor's subscription with the same arguments; without a context there is
    // no style manager to ask.
    if (context) WSMUnsubscribe(WGLGetStyleMgr(context), textStyle, 3);
}

void* TDcEditConsole::CastTo(TKClassId id)
{
    if (id == kTDcEditConsoleId || id == 0) return this;
    // These traits lead to the bar member rather than the console, so a caller gets a different
    // object from the one it asked.
    if (id == kTKTraitBar || id == kTKTraitListenIface) return static_cast<TKcObject*>(&bar);
    return TKcNewDialog::CastTo(id);
}

void TDcEditConsole::FrameModeChanged(uint32_t, bool) {}
void TDcEditConsole::FrameActivated() {}
void TDcEditConsole::LayOut() {}
void TDcEditConsole::RefreshBar(uint32_t) {}

void TDcEditConsole::ClaimedBorder(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    *left = *top = *right = *bottom = 0;
}

TDcEditConsole::Bar::Bar(const TKBarCreation& creation, TDcEditConsole* owner)
    : TKcBar(creation, kTKModeNotNew), console(owner)
{
}

void* TDcEditConsole::Bar::CastTo(TKClassId id)
{
    if (id == kTKTraitListenIface) return static_cast<TKcObject*>(this);
    return TKcBar::CastTo(id);
}

void TDcEditConsole::Bar::ModeChanged(uint32_t mode, bool on) { console->FrameModeChanged(mode, on); }
void TDcEditConsole::Bar::SourceChanged(TKcWindow*, TKcSafeObj*) { console->FrameActivated(); }

void TDcEditConsole::Bar::Enable(uint32_t on)
{
    TKcBar::Enable(on);
    console->Enable(on);
}

void TDcEditConsole::Bar::Refresh() { console->RefreshBar(0); }
void TDcEditConsole::Bar::UpdateStates(TKcObject*) { console->RefreshBar(0); }

void TDcEditConsole::Bar::SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    console->ClaimedBorder(left, top, right, bottom);
}

void TDcEditConsole::Bar::FrameSized() { console->LayOut(); }
// The bar is a member of the console and cannot be freed alone, so discarding it destroys the
// console's window.
void TDcEditConsole::Bar::Discard() { TKWindowDestroy(console, 0); }

TDcEditConsole* TKFrameCreateEditConsole(TKcFrameState* state)
{
    // The record lives on this stack frame and its address is passed as the attach object, so it
    // is valid only while the creation call runs.
    TKBarCreation record{state, state->frame, state->frame, 0};
    TKcObject* made = nullptr;
    // The attach object is the creation record; a tool that is not there makes no console.
    TKCatch([&] {
        TKQuietSection quiet;
        made = TKCreateObject(nullptr, kTDcEditConsoleId, nullptr, reinterpret_cast<TKcObject*>(&record), 0,
                              false);
    });
    auto* console = TKCastTo<TDcEditConsole>(made, kTDcEditConsoleId);
    // A console is handed back hidden when the bar's property value is 0.
    if (console && TKBarPropertyValue(&console->bar)) console->Show(1);
    return console;
}

uint32_t TDcEditConsole::CreateHandle()
{
    HWND frame = bar.frameWindow ? bar.frameWindow->nativeWindow : 0;
    // For a child window Win32 takes the control id in the menu parameter, hence the cast; the id
    // is cut to 16 bits.
    nativeWindow = CreateWindowExA(0, TKWindowClassName(classIndex), nullptr, nativeStyle, x, y, width,
                                   height, frame, HMENU(uintptr_t(TKWindowNativeId(this) & 0xFFFF)),
                                   GetModuleHandleA(nullptr), nullptr);
    return nativeWindow ? 0u : uint32_t(kTKErrNotSupported);
}

void TDcEditConsole::Move(int32_t px, int32_t py, uint32_t flags)
{
    TKcSysWindow::Move(px, py, flags);
    if (!floatingEdit || !floatingEdit->Visible()) return;
    // The floating edit is placed in screen coordinates, so it does not travel with the console.
    // With the console's client origin at (100, 200) and the in-bar rectangle at (60, 4), it moves
    // to (160, 204). A hidden one is left where it was.
    POINT at{inBarRect.x, inBarRect.y};
    ClientToScreen(nativeWindow, &at);
    floatingRect.x = at.x;
    floatingRect.y = at.y;
    floatingEdit->Move(at.x, at.y, 0);
}

void TDcEditConsole::Show(uint32_t on)
{
    TKcNewDialog::Show(on);
    bar.SetShown(on);  // the menu item's texts and the bar's property follow
    if (on) {
        if (floatingEdit) floatingEdit->Resize(floatingRect.width, floatingRect.height, 0);
        if (inBarEdit) inBarEdit->Resize(inBarRect.width, inBarRect.height, 0);
    }
    bar.UpdateStates(nullptr);
}

uint32_t TDcEditConsole::OnPaint(TKEventRecord*)
{
    WGLHRGN region = 0;
    WGLHCTX ctx = BeginPaint(&region);
    if (!ctx) return 1;
    WGLRECT bounds{};
    WGLGetRgnBounds(region, &bounds);
    // The fill covers the bounds of the region to repaint and would wipe out frame lines there, so
    // the frames are drawn after it.
    WGLRect(ctx, &bounds, 2, background);
    PaintFrames(ctx);
    EndPaint(ctx);
    return 1;
}

void TDcEditConsole::PaintFrames(WGLHCTX ctx)
{
    int32_t w = 0, h = 0;
    TKWindowOuterSize(this, &w, &h);
    if (w < 1 || h < 1) return;
    WGLBeginRender(ctx);
    // The outer frame is one closed path. For a size of 200 by 30 it runs from (0, 28) up to (0,
    // 0) and across to (199, 0) in lineA, then down to (199, 28) and back in lineB.
    WGLPOINT start{0, h - 2};
    WGLMoveTo(ctx, &start);
    Line(ctx, 0, 0, 1, lineA);
    Line(ctx, w - 1, 0, 1, lineA);
    Line(ctx, w - 1, h - 2, 1, lineB);
    Line(ctx, 0, h - 2, 1, lineB);
    // These frames lie one unit outside their rectangles and swap the two line styles, so their
    // edges are shaded the opposite way to the outer frame. A rectangle at (10, 5) of 100 by 20 is
    // framed from (9, 25) over (9, 4), (110, 4) and (110, 25).
    for (const TKLayoutRect& r : {leftRect, inBarRect}) {
        WGLPOINT corner{r.x - 1, r.y + r.height};
        WGLMoveTo(ctx, &corner);
        Line(ctx, r.x - 1, r.y - 1, 0, lineB);
        Line(ctx, r.x + r.width, r.y - 1, 0, lineB);
        Line(ctx, r.x + r.width, r.y + r.height, 0, lineA);
        Line(ctx, r.x - 1, r.y + r.height, 0, lineA);
    }
    WGLEndRender(ctx);
}

// The two texts inside the bar share one colour, v[3], while the floating edit has its own
// background and text colours in v[4] and v[5].
void TDcEditConsole::ApplyDefaultColours()
{
    uint32_t v[6];
    TKDefaultStyleValues(v);
    WSMHANDLE manager = WGLGetStyleMgr(context);
    WSMElemSet(manager, &background, kWsmFillColor, v[0], 1);
    WSMElemSet(manager, &floatingBackground, kWsmFillColor, v[4], 1);
    WSMElemSet(manager, &lineA, kWsmLineColor, v[1], 1);
    WSMElemSet(manager, &lineB, kWsmLineColor, v[2], 1);
    WSMElemSet(manager, &leftText, kWsmTextColor, v[3], 1);
    WSMElemSet(manager, &inBarText, kWsmTextColor, v[3], 1);
    WSMElemSet(manager, &floatingText, kWsmTextColor, v[5], 1);
}

// With this default SHEditWindowEvent stops before any action, so a window that wants actions
// carried out has to override it with a real view.
TKSheetEditView* TKcSheetEditWindow::EditView() { return nullptr; }
TKcWindow* TKcSheetEditWindow::FocusWindow() { return nullptr; }
void TKcSheetEditWindow::EndOfEdit() {}

uint32_t SHEditWindowEvent(TKcSheetEditWindow* w, TKEventRecord* event)
{
    uint32_t answer = 1;
    uintptr_t actions = 0;
    uint16_t taken =
        w->machine ? TKStateMachineDispatch(w->machine, int32_t(event->kind), event, nullptr, &actions, 0)
                   : 0;
    if (!taken) {
        // A machine that did not take the event may still have written actions; clearing them
        // makes every event handled by default return right after the switch.
        actions = 0;
        switch (event->kind) {
        case kTKEventKeyDown:
            answer = w->TKcWindow::OnKeyDown(event);
            break;
        case kTKEventKeyUp:
            answer = w->TKcWindow::OnKeyUp(event);
            break;
        case kTKEventChar:
            answer = TKControlOnKey(w, event);
            break;
        case kTKEventMouseDown:
            answer = w->TKcWindow::OnMouseDown(event);
            break;
        case kTKEventDoubleClick:
            answer = w->TKcWindow::OnDoubleClick(event);
            break;
        case kTKEventFocus:
            answer = w->TKcEdit::OnFocus(event);
            break;
        case kTKEventPaint:
            answer = TKPaintLightweightBackground(w, event);
            break;
        case kTKEventRectQuery:
            event->rect.rect[0] = event->rect.rect[1] = 0;
            event->rect.rect[2] = w->width;
            event->rect.rect[3] = w->height;
            break;
        default:
            answer = 0;
            break;
        }
    }
    if (!actions) return answer;
    TKSheetEditView* view = w->EditView();
    if (!view) return answer;
    // Runs before the focus moves and for any nonzero action, not just for delivery.
    w->EndOfEdit();
    // Taken now because the character may be rewritten below.
    const bool enter = event->kind == kTKEventChar && event->key.character == 13;
    if (actions & kTKEditActFocus) {
        TKSetFocus(w->FocusWindow(), 0);
        if (event->kind == kTKEventChar && view->EntryMode() == 1) {
            view->BeginTracking();
            if (enter) {
                // With 256, Enter turns into key 40 and the delivery below no longer sees a 13.
                // With any other value the views are told of the current cell and the delivery is
                // dropped, so Enter ends here.
                if (TabReturnKeyMovement() == kTabDown) {
                    event->key.character = kDownKey;
                } else {
                    view->TellViewsCurrentCell();
                    actions &= ~uintptr_t(kTKEditActDeliver);
                }
            }
        }
    }
    if (actions & kTKEditActDeliver) {
        answer = TKWindowDispatchEvent(view->ViewWindow(), event);
        view->SetViewValue(1);
        // Reached with 13 only when the focus branch did not handle Enter, for example in another
        // entry mode. For any setting but 257 the same event then goes out a second time as a key
        // release, and that answer replaces the first.
        if (TabReturnKeyMovement() != kTabDefault && event->kind == kTKEventChar &&
            event->key.character == 13) {
            event->kind = kTKEventKeyUp;
            answer = TKWindowDispatchEvent(view->ViewWindow(), event);
        }
    }
    // Comes last, so the focus change and the delivery are done before the command runs.
    if (actions & kTKEditActGoTo)
        if (TKcAppl* app = TKGetApp()) app->CallAppCommand(12674, 0, 0);
    return answer;
}
