// The view interface: the active flag with its notices, the shown object, activation through
// the application's frame manager, and the shown object's reference in deep saves.
#include "framework/kernel/tkviewiface.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdset.h"

namespace {

// Null while no application exists or it has no frame manager; the callers below then do nothing
// or answer 0.
TKcFrameMgr* FrameManager()
{
    TKcAppl* app = TKGetApp();
    return app ? app->frameMgr : nullptr;
}

}  // namespace

// CastTo hands back an untyped pointer, so an override must return the address of its TKcViewIface
// part for this trait; no adjustment happens here.
TKcViewIface* TKViewIfaceOf(TKcObject* object)
{
    return object ? static_cast<TKcViewIface*>(object->CastTo(kTKTraitViewIface)) : nullptr;
}

TKcViewIface::~TKcViewIface() { TKPtrHolderDtor(&shown, 2); }

void TKcViewIface::ReleaseUndoable()
{
    TKcFrameMgr* manager = FrameManager();
    // The current item is cleared only when this view's own object is the active one, so releasing
    // a background view leaves the activation of another view alone.
    if (manager && manager->activeObject.object &&
        static_cast<TKcObject*>(manager->activeObject.object) == GetNamedObject())
        TKClearCurrentItem(manager, 0, 1);
    TKPtrClearUndoable(&shown);
}

void TKcViewIface::Save(TKArchiveRecord* record)
{
    // Load tests the same flag, so a shallow record holds no view tag and none is looked for; the
    // two tests must change together.
    if (!(record->flags & kTKPersistDeep)) return;
    record->saving->BeginRecord(kTKTagViewIface);
    TKPtrSave(&shown, record);
    record->saving->EndRecord();
}

void TKcViewIface::Load(TKArchiveRecord* record)
{
    if (!(record->flags & kTKPersistDeep)) return;
    record->loading->BeginRecord(kTKTagViewIface);
    TKPtrReadWatched(&shown, record);
    record->loading->EndRecord();
}

void* TKcViewIface::CastTo(TKClassId id)
{
    return id == kTKTraitViewIface || id == kTKIfaceView ? this : nullptr;
}

uint32_t TKcViewIface::ActivateByRecord(const uintptr_t* record)
{
    return Activate(reinterpret_cast<TKcObject*>(record[0]), 1, 1);
}

uint32_t TKcViewIface::ActivateInFrameNow() { return ActivateInFrame(1); }
void TKcViewIface::Deselect1() { Deselect(1); }

void TKcViewIface::ActiveProperty(TKValue* value, uint16_t mode)
{
    // Modes other than reading leave the value untouched.
    if (mode == kTKModeRead) TKValueSet(value, active ? 1 : 0, kTKValBool);
}

uint32_t TKcViewIface::IsActive() { return active; }

void TKcViewIface::SetActive(uint32_t flag)
{
    // The flag is stored before the notice goes out, so a listener that asks IsActive sees the new
    // state. There is no test for a change: setting the same flag twice posts twice.
    active = flag;
    TKcObject* carrier = GetNamedObject();
    if (!carrier) return;
    if (auto* link = static_cast<TKcLinkIface*>(carrier->CastTo(kTKTraitLinkIface)))
        link->PostNotice(flag ? kTKNoticeViewActivated : kTKNoticeViewDeactivated, 0);
}

void TKcViewIface::SetShownObject(TKcSafeObj* object, uint16_t mode)
{
    if (mode == kTKUndoMode) TKPtrClearUndoable(&shown);
    if (!object) {
        TKPtrAssign(&shown, nullptr);
        return;
    }
    // An object that is not a named root is not stored. In undo mode the cell is already empty by
    // then; in other modes it keeps what it held.
    if (object->CastTo(kTKcNRootId)) TKPtrAssign(&shown, object);
}

TKcSafeObj* TKcViewIface::GetShownObject() { return shown.object; }

TKcObject* TKcViewIface::NewViewSet(uint16_t cleanupMode)
{
    // The container asked is the carrier's, not that of the shown object. A carrier that is no
    // named root, or a container that is no data set, gives null.
    TKcObject* carrier = GetNamedObject();
    auto* named = TKCastTo<TKcNRoot>(carrier, kTKcNRootId);
    TKcNRoot* container = named ? named->GetContainer() : nullptr;
    auto* owner = TKCastTo<TKcDSet>(container, kTKcDSetId);
    return owner ? owner->NewChild(kTKViewDSetId, nullptr, nullptr, cleanupMode, true) : nullptr;
}

uint32_t TKcViewIface::Activate(TKcObject* object, uintptr_t a, uintptr_t b)
{
    // Activates the object passed in, whereas ActivateInFrame and Deselect act on the carrier.
    TKcFrameMgr* manager = FrameManager();
    return manager ? TKFrameMgrActivate(manager, object, nullptr, a, b) : 0;
}

uint32_t TKcViewIface::ActivateInFrame(uintptr_t a)
{
    TKcFrameMgr* manager = FrameManager();
    return manager ? TKFrameMgrExtend(manager, GetNamedObject(), a) : 0;
}

void TKcViewIface::Deselect(uintptr_t a)
{
    if (TKcFrameMgr* manager = FrameManager()) TKFrameMgrDeselect(manager, GetNamedObject(), a);
}

uint32_t TKcViewIface::IsSelectable() { return 1; }
TKcListenerPart* TKcViewIface::GetMenuOwner() { return nullptr; }
void TKcViewIface::ActivationChanged(TKcObject*, uint32_t, uint32_t) {}
TKcObject* TKcViewIface::Substitute() { return nullptr; }

uint32_t TKcViewIface::ShowsSame(TKcViewIface* other)
{
    // Both sides go through the virtual getter, so a view set answers with its current member's
    // object. Two views showing nothing count as the same, since null equals null.
    return other && other->GetShownObject() == GetShownObject() ? 1 : 0;
}

uint32_t TKcViewIface::ShowInPanel() { return IsSelectable(); }

void TKcViewIface::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kTKCmdSelect: {
        // A one-word record is enough because ActivateByRecord reads only word 0; it lives on the
        // stack for the length of the call.
        const uintptr_t record[1] = {reinterpret_cast<uintptr_t>(GetNamedObject())};
        ActivateByRecord(record);
        break;
    }
    case kTKCmdSelectAdd:
        ActivateInFrameNow();
        break;
    case kTKCmdSelectDrop:
        Deselect1();
        break;
    default:
        break;
    }
}
void TKcViewIface::FillPanel(TKcDialogIface*) {}
