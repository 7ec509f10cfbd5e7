// The bars of a frame: the bar base with its shown and option values and its menu item, the
// bar that wraps another window, and the sheet bar.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwmenuinput.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32window.h"

namespace {

// Looked up from the frame on each call and may be null; callers test for that before using its
// properties.
TKcObject* TopLevelObject(TKcBar* bar) { return TKGetTopLevelWindow(bar->frame); }

}  // namespace

// The ring is linked to itself before it joins the state's list. A bar created without a state
// stays in no list, and the later removals test for that.
TKcBar::TKcBar(const TKBarCreation& creation, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase),
      frame(creation.frame),
      frameWindow(creation.frameWindow),
      value(creation.value)
{
    classTag = "Bar ";
    ring.MakeSelfLinked(this);
    if (creation.state) {
        TKPtrAssign(&state, creation.state);
        creation.state->bars.Append(&ring, 0);
    }
    TKConstructed(this, mode);
}

TKcBar::~TKcBar()
{
    // The list lives in the frame state, so the bar leaves it before the hold on the state is
    // given up. Detach keeps the same order.
    if (ring.Linked()) {
        auto* s = static_cast<TKcFrameState*>(state.object);
        if (s) s->bars.Remove(&ring, 1, 0);
    }
    TKPtrHolderDtor(&state, 0);
}

void* TKcBar::CastTo(TKClassId id)
{
    // The pointer handed out is the TKcObject part of the bar; a caller must convert it from that
    // type. Other ids give null.
    if (id == kTKTraitBar || id == 0) return static_cast<TKcObject*>(this);
    return nullptr;
}

void TKcBar::SetShown(uint32_t v)
{
    // Stored first, because UpdateMenuItem reads the value back through the virtual GetShown. In a
    // window bar that reports the wrapped window's visibility instead of this field.
    shown = v;
    UpdateMenuItem();
}

uint32_t TKcBar::GetShown() { return shown; }
void TKcBar::SetOption(uint32_t v) { option = v; }
uint32_t TKcBar::GetOption() { return option; }
void TKcBar::ModeChanged(uint32_t, bool) {}
void TKcBar::SourceChanged(TKcWindow*, TKcSafeObj*) {}

// Bit 0 means disabled, so enabling clears it; the other bits are left alone.
void TKcBar::Enable(uint32_t on)
{
    if (on)
        enableBits &= ~1u;
    else
        enableBits |= 1u;
}

void TKcBar::Refresh() {}
void TKcBar::UpdateStates(TKcObject*) {}

void TKcBar::SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    *left = *top = *right = *bottom = 0;
}

void TKcBar::MenuItemChanged(TKcObject*, uint32_t) {}

// Brings two things in line with the shown state: the menu item's texts and the top level's
// property. Either is skipped when its id is 0.
void TKcBar::UpdateMenuItem()
{
    uint32_t on = GetShown() ? 1 : 0;
    if (commandId) {
        if (TKcItem* item = TKFrameFindMenuItem(TopLevelObject(this), commandId)) {
            // textIds holds pairs of text and help, the hidden pair first: a hidden bar uses
            // entries 0 and 1, a shown one 2 and 3. An id of 0 keeps the item's present text.
            if (textIds[on * 2]) TKItemSetTextRes(item, textIds[on * 2], 0);
            if (textIds[on * 2 + 1]) TKItemSetHelpRes(item, textIds[on * 2 + 1], 0);
        }
    }
    TKcObject* top = TopLevelObject(this);
    if (!propertyId || !top) return;
    // The property is set only when it differs. A top level without it reads as 1, so a shown bar
    // tries no set; a hidden one does, and the failure is caught below.
    if (TKBarPropertyValue(this) == on) return;
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, on, kTKValLong);
    // Caught so that the value is cleared on failure too. Only lack of memory is thrown on; other
    // errors are dropped.
    TKCaught caught = TKCatch([&] { TKSetById(top, 0, propertyId, &v, 0); });
    TKValueClear(&v);
    if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
}

void TKcBar::ColoursChanged() {}
void TKcBar::ShowContext(uintptr_t, uintptr_t) {}
void TKcBar::PositionsReset() {}
void TKcBar::FrameSized() {}

void TKcBar::Detach(uint32_t)
{
    auto* s = static_cast<TKcFrameState*>(state.object);
    if (s && ring.Linked()) s->bars.Remove(&ring, 1, 0);
    TKPtrHolderDtor(&state, 0);
}

// The bar must have been allocated with new, and the caller may not touch it afterwards.
void TKcBar::Discard() { delete this; }

uint32_t TKBarPropertyValue(TKcBar* bar)
{
    TKcObject* top = TopLevelObject(bar);
    if (!bar->propertyId || !top) return 1;
    TKValue v;
    TKValueInitRecord(&v);
    uint32_t answer = 1;
    // A top level that has no such property leaves the bar shown, without a report.
    TKQuietSection quiet;
    TKCaught caught = TKCatch([&] {
        TKInvokeById(top, 0, bar->propertyId, &v, 0);
        answer = uint32_t(TKValueLong(&v));
    });
    TKValueClear(&v);
    if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
    return caught ? 1 : answer;
}

// The base constructor sees kTKModeBase added, while TKConstructed below gets the mode as the
// caller passed it. A further derived class has to add the bit in its turn.
TKcWindowBar::TKcWindowBar(const TKBarCreation& creation, TKcWindow* window, uint16_t mode)
    : TKcBar(creation, mode | kTKModeBase), wrapped(window)
{
    TKConstructed(this, mode);
}

uint32_t TKcWindowBar::GetShown() { return TKPartIsVisible(wrapped); }

// wrappedEnabled records the wanted state even while the wrapped window has no native window.
// Ready enables whatever the value of on.
void TKcWindowBar::ModeChanged(uint32_t mode, bool on)
{
    if (!wrapped) return;
    auto* s = static_cast<TKcFrameState*>(state.object);
    bool busy = s && TKStateCountIsSet(s, kTKModeBusy);
    switch (mode) {
    case kTKModeReady:
        wrappedEnabled = true;
        if (wrapped->nativeWindow) EnableWindow(wrapped->nativeWindow, TRUE);
        break;
    case 2:
    case 4:
    case 6:
        wrappedEnabled = !on;
        if (wrapped->nativeWindow) EnableWindow(wrapped->nativeWindow, !on);
        break;
    case kTKModeIdle5:
    case kTKModePointing:
        // While the busy count is set, entering or leaving these two modes changes nothing.
        if (busy) break;
        wrappedEnabled = !on;
        if (wrapped->nativeWindow) EnableWindow(wrapped->nativeWindow, !on);
        break;
    default:
        break;
    }
}

void TKcWindowBar::SourceChanged(TKcWindow*, TKcSafeObj* source)
{
    // A hidden bar keeps the source and class it last had.
    if (!TKPartIsVisible(wrapped)) return;
    wrappedSource = source;
    wrappedSourceClass = source ? source->GetClassId() : 0;
}

void TKcWindowBar::Enable(uint32_t on)
{
    auto* s = static_cast<TKcFrameState*>(state.object);
    // Enabling is refused while the state is neither ready nor busy. Disabling goes through, as
    // does enabling a bar without a state.
    if (on && s && !TKStateIsReady(s) && !TKStateCountIsSet(s, kTKModeBusy)) return;
    TKcBar::Enable(on);
    if (wrapped && wrapped->nativeWindow) EnableWindow(wrapped->nativeWindow, on ? TRUE : FALSE);
}

TKcSheetBar::TKcSheetBar(const TKBarCreation& creation, TKcWindow* sheetWindow, uint16_t mode)
    : TKcBar(creation, mode | kTKModeBase), window(sheetWindow)
{
    TKConstructed(this, mode);
}

void TKcSheetBar::Enable(uint32_t on)
{
    TKcBar::Enable(on);
    if (window) window->Enable(on);
}
