// The frame manager's selection: plain activation, extending the selection into a view set
// of the frame, replacing one member by another, and taking objects out again.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkviewdset.h"

#include <initializer_list>

namespace {

// Keeps the frame's selection, which is nothing, one object, or a view set while kTKFrameModeOn is
// set and members points into that set. Calls that select pass TKFrameMgrCanActivate, then switch
// the views' active mark, post the events and end in SelectionChanged. That schedules the update
// pass, which works from lastObject and activeObject to notify the views. Deselecting shrinks the
// set and turns it back into a single object when one member remains.
TKcViewDSet* ViewSetOf(TKcObject* object) { return TKCastTo<TKcViewDSet>(object, kTKViewDSetId); }

void SetActiveObject(TKcFrameMgr* m, TKcSafeObj* object)
{
    TKPtrAssign(&m->activeObject, object);
    m->activeView = TKViewIfaceOf(object);
}

// members points into the active set's memberPart, so it has to go whenever that set stops being
// the selection. The set's contents stay untouched.
void FrameModeOff(TKcFrameMgr* m)
{
    m->state &= ~kTKFrameModeOn;
    m->members = nullptr;
}

void SelectionChanged(TKcFrameMgr* m)
{
    // With a nonzero word the update pass names no previous object when the same view gains the
    // activation again.
    m->lastWord = 1;
    TKFrameMgrScheduleUpdate(m);
}

// A member joins the frame's set: a view set's members one by one, or the object (or the
// view that stands in for it).
uint32_t Join(TKcFrameMgr* m, TKcObject* object)
{
    if (TKcViewDSet* set = ViewSetOf(object)) {
        for (int32_t i = 0, n = set->memberPart.Count(); i < n; ++i) {
            TKcObject* member = set->memberPart.At(i);
            TKcViewIface* view = TKViewIfaceOf(member);
            if (!view) return 0;
            m->members->Add(TKCastTo<TKcSafeObj>(member, kTKcSafeObjId), 0);
            view->SetActive(1);
        }
        return 1;
    }
    TKcViewIface* view = TKViewIfaceOf(object);
    TKcObject* joining = object;
    // The object's own view goes inactive and the substitute joins instead; view is fetched anew
    // so that the mark below lands on the substitute's view.
    if (TKcObject* substitute = view->Substitute()) {
        view->SetActive(0);
        joining = substitute;
        view = TKViewIfaceOf(substitute);
        if (!view) return 0;
    }
    m->members->Add(TKCastTo<TKcSafeObj>(joining, kTKcSafeObjId), 0);
    view->SetActive(1);
    return 1;
}

}  // namespace

uint32_t TKFrameMgrCanActivate(TKcFrameMgr* m, TKcObject* object)
{
    TKcViewIface* view = TKViewIfaceOf(object);
    if (!view || !view->IsSelectable()) return 0;
    // With a modalWord set, only objects that answer it can be selected; 0 lifts the test.
    if (m->modalWord && !object->QueryIface(m->modalWord)) return 0;
    return 1;
}

uint32_t TKFrameMgrActivate(TKcFrameMgr* m, TKcObject* object, TKcObject* text, uintptr_t a, uintptr_t)
{
    if (!object) {
        TKClearCurrentItem(m, a, 1);
        return 1;
    }
    TKcSafeObj* safe = TKCastTo<TKcSafeObj>(object, kTKcSafeObjId);
    // Already active: success without events or an update, and a text passed along is not taken
    // over.
    if (safe && m->activeObject.object == safe) return 1;
    if (!safe || !TKFrameMgrCanActivate(m, object)) return 0;
    if (TKcSafeObj* previous = m->activeObject.object) {
        if (m->activeView) m->activeView->SetActive(0);
        TKFrameMgrPostEvent(m, kTKEventDeactivated, previous);
    }
    FrameModeOff(m);
    SetActiveObject(m, safe);
    if (text) TKPtrAssign(&m->currentText, TKCastTo<TKcSafeObj>(text, kTKcSafeObjId));
    m->activeView->SetActive(1);
    TKFrameMgrPostEvent(m, kTKEventActivated, object);
    SelectionChanged(m);
    return 1;
}

void TKClearCurrentItem(TKcFrameMgr* m, uintptr_t, uintptr_t)
{
    TKcSafeObj* previous = m->activeObject.object;
    if (!previous) return;
    // Holds the object through the events, since SetActiveObject empties the cell that named it.
    previous->AddRef(0);
    if (m->activeView) m->activeView->SetActive(0);
    SetActiveObject(m, nullptr);
    FrameModeOff(m);
    TKFrameMgrPostEvent(m, kTKEventDeactivated, previous);
    TKFrameMgrPostEvent(m, kTKEventNoneLeft, nullptr);
    SelectionChanged(m);
    previous->Release(0);
}

// Unlike TKClearCurrentItem, this makes no call on the view and just drops the pointer to it;
// TKFrameMgrForgetBelow uses it for an active object under the given owner.
void TKFrameMgrForgetActive(TKcFrameMgr* m)
{
    TKcSafeObj* gone = m->activeObject.object;
    if (!gone) return;
    m->activeView = nullptr;
    TKPtrAssign(&m->activeObject, nullptr);
    FrameModeOff(m);
    TKFrameMgrPostEvent(m, kTKEventDeactivated, gone);
    TKFrameMgrPostEvent(m, kTKEventNoneLeft, nullptr);
    SelectionChanged(m);
}

namespace {

// The owner counts as below itself, and an object that is not a TKcNRoot is below nothing.
bool Below(TKcSafeObj* object, TKcNRoot* owner)
{
    auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    for (TKcNRoot* at = named; at; at = at->owner)
        if (at == owner) return true;
    return false;
}

}  // namespace

void TKFrameMgrForgetBelow(TKcFrameMgr* m, TKcNRoot* owner)
{
    if (Below(m->activeObject.object, owner)) TKFrameMgrForgetActive(m);
    // An empty lastObject gives the update pass no view to tell of its loss, and an empty
    // savedObject leaves TKFrameMgrEndModal nothing to reactivate.
    for (TKPtrCell* cell : {&m->lastObject, &m->savedObject, &m->resetObject})
        if (Below(cell->object, owner)) TKPtrAssign(cell, nullptr);
}

uint32_t TKFrameMgrExtend(TKcFrameMgr* m, TKcObject* object, uintptr_t a)
{
    TKcSafeObj* active = m->activeObject.object;
    if (!active) return TKFrameMgrActivate(m, object, nullptr, a, 1);
    TKcViewIface* view = TKViewIfaceOf(object);
    if (!TKFrameMgrCanActivate(m, object) || !view) return 0;
    TKcViewIface* activeView = m->activeView;
    TKcSafeObj* activeShown = activeView ? activeView->GetShownObject() : nullptr;
    // When the active view's shown object has selection events and the new view shows something
    // else, the two do not share a set: the selection starts over with the new object.
    if (activeShown && activeShown->CastTo(kTKTraitSelectionEvents) && !activeView->ShowsSame(view)) {
        TKClearCurrentItem(m, a, 1);
        return TKFrameMgrActivate(m, object, nullptr, a, 1);
    }
    if (!(m->state & kTKFrameModeOn)) {
        // The selection becomes a view set of the frame that holds what was active.
        TKcViewDSet* set = activeView ? ViewSetOf(activeView->NewViewSet(0)) : nullptr;
        if (!set) return 0;
        set->view.SetActive(1);
        // With A active, extending by B makes a set of A and B that becomes the active object;
        // extending by C then skips this block and only joins C.
        set->memberPart.Add(active, 0);
        SetActiveObject(m, set);
        m->members = &set->memberPart;
        m->state |= kTKFrameModeOn;
    }
    if (!Join(m, object)) return 0;
    TKFrameMgrPostEvent(m, kTKEventActivated, object);
    SelectionChanged(m);
    return 1;
}

uint32_t TKFrameMgrReplace(TKcFrameMgr* m, TKcObject* oldObject, TKcObject* newObject, uintptr_t a)
{
    if (!TKFrameMgrCanActivate(m, newObject)) return 0;
    if (m->activeObject.object && static_cast<TKcObject*>(m->activeObject.object) == oldObject)
        return TKFrameMgrActivate(m, newObject, nullptr, a, 1);
    if (!(m->state & kTKFrameModeOn) || !m->members) return 0;
    if (TKcViewIface* old = TKViewIfaceOf(oldObject)) old->SetActive(0);
    TKFrameMgrPostEvent(m, kTKEventDeactivated, oldObject);
    m->members->Replace(TKCastTo<TKcSafeObj>(oldObject, kTKcSafeObjId),
                        TKCastTo<TKcSafeObj>(newObject, kTKcSafeObjId), 0);
    TKViewIfaceOf(newObject)->SetActive(1);
    TKFrameMgrPostEvent(m, kTKEventActivated, newObject);
    SelectionChanged(m);
    return 1;
}

void TKFrameMgrDeselect(TKcFrameMgr* m, TKcObject* object, uintptr_t a)
{
    TKcSafeObj* safe = TKCastTo<TKcSafeObj>(object, kTKcSafeObjId);
    if (!safe) return;
    if (m->activeObject.object == safe) {
        TKClearCurrentItem(m, a, 1);
        return;
    }
    bool frameMode = (m->state & kTKFrameModeOn) && m->members;
    bool removed = false;
    // The object must outlast its removal from the set, as the event below still names it.
    safe->AddRef(0);
    auto leave = [&](TKcObject* member) {
        if (TKcViewIface* view = TKViewIfaceOf(member)) view->SetActive(0);
        m->members->Remove(TKCastTo<TKcSafeObj>(member, kTKcSafeObjId), 0);
        removed = true;
    };
    if (TKcViewDSet* set = ViewSetOf(object)) {
        if (frameMode) {
            for (int32_t i = set->memberPart.Count() - 1; i >= 0; --i) {
                TKcObject* member = set->memberPart.At(i);
                if (m->members->Contains(member)) leave(member);
            }
        } else if (set->memberPart.Contains(m->activeObject.object)) {
            // Without frame mode the selection is one object, which goes when the given set
            // contains it.
            TKClearCurrentItem(m, a, 1);
        }
    } else if (frameMode && m->members->Contains(object)) {
        leave(object);
    }
    if (removed) {
        if (m->members->Count() == 1) {
            // Read before SetActiveObject lets go of the set that members lies in. With A and B
            // selected, removing B makes A the active object and ends frame mode, so the next
            // extension builds a new set.
            TKcSafeObj* remaining = TKCastTo<TKcSafeObj>(m->members->At(0), kTKcSafeObjId);
            if (m->activeView) m->activeView->SetActive(0);
            SetActiveObject(m, remaining);
            FrameModeOff(m);
            if (m->activeView) m->activeView->SetActive(1);
        } else if (m->members->Count() == 0) {
            // Reached when one call takes out the last members, for example a given set that holds
            // both A and B while just these two are selected.
            SetActiveObject(m, nullptr);
            FrameModeOff(m);
            TKFrameMgrPostEvent(m, kTKEventNoneLeft, nullptr);
        }
        TKFrameMgrPostEvent(m, kTKEventDeactivated, object);
        SelectionChanged(m);
    }
    safe->Release(0);
}
