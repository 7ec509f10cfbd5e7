// The range selector and the run object: their holders' getters, which make them on the first
// read, and the range pick, which lets the user select in the active document window until
// Enter (or Escape) ends it, inside a nested message pump.
#include "shell/vrdscriptobjects.h"

#include "shell/vrdappl.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkwait.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

#include "platform/win32/w32message.h"

namespace {

// The document an object lies in: its container, or the object when it is the outermost.
TKcObject* DocumentOf(TKcObject* object)
{
    TKcNRoot* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    TKcNRoot* container = root ? root->GetContainer() : nullptr;
    return container ? static_cast<TKcObject*>(container) : object;
}

void SetReference(TKValue* value, TKcObject* object)
{
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(object), kTKValReference);
    value->flags = 0;
}

}  // namespace

VRDcSubObjectGetter::~VRDcSubObjectGetter() { TKPtrHolderDtor(&cell, 0); }

void VRDcSubObjectGetter::Invoke(TKMemberCall& call)
{
    // The property is read-only: a set, like a foreign id, is refused as a bad property.
    if (call.reason != kTKCallGet || call.id != trait) TKThrow(kTKErrBadProperty);
    // The object is made once, and later reads answer the same one until the getter's destructor
    // lets the cell go.
    if (!cell.object) {
        TKcObject* made = nullptr;
        if (trait == kVRDTraitHasRangeSelector)
            made = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcRangeSelector(holder, kTKAllocUnmanaged);
        else
            made = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcRun(holder, kTKAllocUnmanaged);
        TKPtrSet(&cell, TKCastTo<TKcSafeObj>(made, kTKcSafeObjId));
    }
    SetReference(call.value, cell.object);
}

VRDcHasRangeSelector::VRDcHasRangeSelector(TKcNRoot* owner, uint16_t mode)
    : TKcListDSet(0, owner, kTKModeBase)
{
    classTag = "HRSl";
    TKConstructed(this, mode);
}

void* VRDcHasRangeSelector::CastTo(TKClassId id)
{
    if (id == kVRDcHasRangeSelectorId) return static_cast<TKcObject*>(this);
    // The trait is answered by the getter member, not by this object, so calls on it arrive at
    // VRDcSubObjectGetter::Invoke.
    if (id == kVRDTraitHasRangeSelector) return static_cast<TKcMemberIface*>(&getter);
    return TKcListDSet::CastTo(id);
}

VRDcHasRun::VRDcHasRun(TKcNRoot* owner, uint16_t mode) : TKcListDSet(0, owner, kTKModeBase)
{
    classTag = "HRun";
    TKConstructed(this, mode);
}

void* VRDcHasRun::CastTo(TKClassId id)
{
    if (id == kVRDcHasRunId) return static_cast<TKcObject*>(this);
    if (id == kVRDTraitHasRun) return static_cast<TKcMemberIface*>(&getter);
    return TKcListDSet::CastTo(id);
}

VRDcRun::VRDcRun(TKcObject* holder, uint16_t mode) : TKcSubObject(holder, kVRDTraitHasRun)
{
    classTag = "VRun";
    classId = kVRDcHasRunId;
    TKConstructed(this, mode);
}

void* VRDcRun::CastTo(TKClassId id)
{
    if (id == kVRDcRunId) return static_cast<TKcObject*>(this);
    if (id == kVRDTraitRun) return static_cast<TKcMemberIface*>(this);
    return TKcSubObject::CastTo(id);
}

VRDcRangeSelector::VRDcRangeSelector(TKcObject* holder, uint16_t mode)
    : TKcSubObject(holder, kVRDTraitHasRangeSelector)
{
    classTag = "RSel";
    classId = kVRDcHasRangeSelectorId;
    TKConstructed(this, mode);
}

VRDcRangeSelector::~VRDcRangeSelector()
{
    // Ends a pick before the members go, so that neither the window layer nor the application
    // keeps a pointer to the listener. Without a pick it does nothing.
    listener.SelectionEnded(false);
    TKPtrHolderDtor(&picked, 0);
}

void* VRDcRangeSelector::CastTo(TKClassId id)
{
    if (id == kVRDcRangeSelectorId) return static_cast<TKcObject*>(this);
    if (id == kVRDTraitRangeSelector) return static_cast<TKcMemberIface*>(this);
    if (id == kTKTraitRangeDialogLink) return &listener;
    return TKcSubObject::CastTo(id);
}

void VRDcRangeSelector::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) TKThrow(kTKErrBadCommand);
    switch (call.id) {
    case kVRDCmdGetRange:
        VRDRangeSelectorGetRange(this, call.value);
        break;
    case kVRDCmdGetRangeString: {
        // An argument may be there and still be marked empty or missing; its payload is used only
        // without those marks. A null caller later stands for the active document.
        const bool given = call.count > 0 && !(call.args[0].flags & (kTKValEmpty | kTKValMissing));
        auto* caller = given ? reinterpret_cast<TKcObject*>(call.args[0].payload) : nullptr;
        VRDRangeSelectorGetRangeString(this, caller, call.value);
        break;
    }
    default:
        TKThrow(kTKErrBadCommand);
    }
}

void* VRDcRangeSelector::Listener::CastTo(TKClassId id)
{
    if (id == kTKTraitRangeDialogLink) return this;
    return TKcListenIface::CastTo(id);
}

uint32_t VRDcRangeSelector::Listener::Event(TKEventRecord* event)
{
    // Enter commits and Escape cancels, and both are consumed here. Everything else goes on to its
    // own window, so the user can select in the document as usual.
    if (event->kind == kTKEventKeyDown &&
        (event->key.keyCode == VK_RETURN || event->key.keyCode == VK_ESCAPE)) {
        SelectionEnded(event->key.keyCode == VK_RETURN);
        return 1;
    }
    return TKWindowDispatchEvent(event->target, event);
}

uint32_t VRDcRangeSelector::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code == kTKNoticeWindowDestroyed && window && data == reinterpret_cast<uintptr_t>(window)) {
        // Cleared first, so that VRDRangeSelectorPick does not give the focus back to a window
        // that is gone.
        window = nullptr;
        SelectionEnded(false);
    }
    return 0;
}

// The one way out of a pick, reached from the keys, the loss of the window, the destructor and the
// end of VRDRangeSelectorPick. It takes back what the pick set up, and the test of picking makes a
// second call harmless.
void VRDcRangeSelector::Listener::SelectionEnded(bool commit)
{
    VRDcRangeSelector* s = selector;
    if (!s->picking) return;
    if (commit) {
        TKcObject* selection = TKGetActiveView();
        auto* range = TKCastTo<TKcObject>(selection, kVRDcRangeId);
        // The selection is read while the pick still runs. If it is no range, picked stays as it
        // was and the pick ends all the same.
        if (range) TKPtrSet(&s->picked, TKCastTo<TKcSafeObj>(range, kTKcSafeObjId));
    }
    // The handler is removed only if it is still this listener, so one set by somebody else stays.
    if (TKPointingFrame* frame = TKAppPointingFrame(); frame && frame->handler == this)
        TKAppSetWindowHandler(nullptr, nullptr);
    TKAppUnlisten(this, kTKNoticeWindowDestroyed);
    if (TKWindowApp* windows = TKGetWindowApp(); windows && windows->destroyNotify) --windows->destroyNotify;
    s->picking = 0;
    if (TKcEventTask* pump = s->pump) {
        // Cleared before the task is destroyed, so that a call arriving meanwhile finds no pump to
        // destroy again. Destroying it ends the wait in VRDRangeSelectorPick.
        s->pump = nullptr;
        TKTaskDestroy(pump);
    }
}

// Answers 1 when a pick ran, even a cancelled one, and 0 when it could not start. A call during a
// running pick answers 1 at once and starts no second pump.
uint32_t VRDRangeSelectorPick(VRDcRangeSelector* s)
{
    if (s->picking) return 1;
    VRDcAppl* app = VRDGetApp();
    TKcAppViewData* view = app && app->mainFrame ? TKGetAppViewData(app->mainFrame) : nullptr;
    TKcWindow* frame = view ? TKViewDataWindow(view) : nullptr;
    TKcWindow* child = frame ? TKFrameGetActiveChild(frame) : nullptr;
    TKPointingFrame* pointing = TKAppPointingFrame();
    // The window layer lets one window's events go through a record at a time.
    if (!child || !pointing || pointing->handler) return 0;
    // Set before the handler and the listening are installed, because SelectionEnded cleans up
    // only while it is set.
    s->picking = 1;
    TKcWindow* pane = TKObjectActiveChild(child);
    TKSetFocus(pane ? pane : child, 0);
    // The focus is asked for again, as it may have landed on another window than the one named;
    // the child is the fallback.
    TKcWindow* window = TKGetFocus();
    s->listener.window = window ? window : child;
    TKAppSetWindowHandler(s->listener.window, &s->listener);
    ++TKGetWindowApp()->destroyNotify;
    TKAppListen(&s->listener, kTKNoticeWindowDestroyed);
    s->AddRef(0);  // the selector lives through its pick
    s->pump = TKNewEventTask(app, kTKPumpModal);
    // An error in the pump is held until the handler, the focus and the reference are put back,
    // and raised only then.
    TKCaught failed = TKCatch([&] { TKTaskWaitFor(s->pump, s->pump, 0); });
    // Cleans up when the wait ended by itself or by an error; after Enter or Escape it does
    // nothing.
    s->listener.SelectionEnded(false);
    if (TKcWindow* back = s->listener.window) TKSetFocus(back, 0);
    s->listener.window = nullptr;
    // Nothing below may use s, since this may be its last reference.
    s->Release(0);
    if (failed) TKThrow(failed.code);
    return 1;
}

void VRDRangeSelectorGetRange(VRDcRangeSelector* s, TKValue* result)
{
    // When the pick could not start, the result is left untouched.
    if (!VRDRangeSelectorPick(s)) return;
    if (result) {
        TKValueClear(result);
        TKValueSet(result, reinterpret_cast<uintptr_t>(s->picked.object), kTKValObject);
        result->flags = 0;
    }
    // Emptied after each use: a cancelled pick does not touch picked, so a range left here would
    // be answered again by the next one.
    TKPtrClear(&s->picked);
}

void VRDRangeSelectorGetRangeString(VRDcRangeSelector* s, TKcObject* caller, TKValue* result)
{
    if (!VRDRangeSelectorPick(s)) return;
    TKcObject* range = s->picked.object;
    auto* iface = range ? static_cast<TKcObjectIface*>(range->CastTo(kTKTraitObjectIface)) : nullptr;
    if (iface && result) {
        if (!caller) caller = TKAppGetActiveDocument(VRDGetApp());
        // The caller's document decides the form of the text: one kind when the range lies in the
        // same document, another when it lies elsewhere.
        TKCaptionRecord text{
            DocumentOf(caller) == DocumentOf(range) ? kVRDRangeTextSameDocument : kVRDRangeTextOtherDocument,
            {}};
        TKValueInitRecord(&text.value);
        // Caught so that the text value and the picked range are let go before the error is raised
        // again.
        TKCaught failed = TKCatch([&] { iface->GetCaption(&text); });
        if (!failed && text.value.type == kTKValText && text.value.payload)
            TKValueSetString(result, reinterpret_cast<const char*>(text.value.payload), 0);
        TKValueClear(&text.value);
        if (failed) {
            TKPtrClear(&s->picked);
            TKThrow(failed.code);
        }
    }
    TKPtrClear(&s->picked);
}
