// View data: windows closed with the view, the owner's list, the viewed object, persistence.
#include "framework/kernel/tkviewdata.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

TKcObject* WindowOf(TKcViewPart* part) { return TKCastTo<TKcObject>(part, kTKcWindowId); }

// A view data may view another; a damaged file can close the chain into a loop, which would
// name and save itself through itself for ever: such a view is taken as viewing nothing named.
constexpr int kLongestViewChain = 64;

// The loop only proves that the chain ends; the answer is the object directly viewed, not the last
// one. When A views B and B views a model, A gets B, and B's own GetName then walks on to the
// model. A chain that is still going after 64 steps gives null.
TKcNRoot* ViewedNamed(const TKcViewData* view)
{
    const TKcViewData* at = view;
    for (int step = 0; step < kLongestViewChain; ++step) {
        at = TKCastTo<TKcViewData>(at->Viewed(), kTKcViewDataId);
        if (!at) return TKCastTo<TKcNRoot>(view->Viewed(), kTKcNRootId);
    }
    return nullptr;
}

}  // namespace

// The part only remembers its owner here. partNumber stays 0 until it is registered, and until
// then its destructor touches no slot.
TKcViewPart::TKcViewPart(TKcViewData* owner, uint16_t mode) : TKcBasicObject(kTKModeBase), owner(owner)
{
    TKConstructed(this, mode);
}

TKcViewPart::~TKcViewPart()
{
    // Part numbers count from 1, so part 2 clears parts[1]; the test for 0 keeps the index from
    // becoming -1.
    if (partNumber && owner) owner->parts[partNumber - 1] = nullptr;
}

void TKcViewPart::UndoableDelete()
{
    // Slot and number are both saved for undo, so undoing restores the pair together. With the
    // number at 0, destroying the part later cannot clear a slot that another part has taken
    // since.
    if (partNumber && owner) {
        *TKUndoSaveWord(&owner->parts[partNumber - 1], kTKUndoMode) = nullptr;
        *TKUndoSaveShort(&partNumber, kTKUndoMode) = 0;
    }
    TKUndoLogObject(this);
}

void* TKcViewPart::CastTo(TKClassId id) { return id == kTKTraitViewPart ? this : nullptr; }
void* TKcViewPart::QueryIface(TKClassId id) { return served ? served->QueryIface(id) : nullptr; }

TKcViewData::TKcViewData(TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner)
{
    classTag = "VDAT";
    // The new view data is in no list yet; Load inserts it, and code that removes it asks Linked()
    // first.
    viewLink.MakeSelfLinked(this);
    TKConstructed(this, mode);
}

TKcViewData::~TKcViewData()
{
    for (TKcViewPart*& part : parts) {
        if (!part) continue;
        // part refers to the slot itself, and a registered part's destructor sets that slot to
        // null, so the pointer is copied before the deletion.
        TKcViewPart* p = part;
        if (TKcObject* window = WindowOf(p))
            TKObjectDelete(this, window, 0);
        else
            delete p;
        part = nullptr;
    }
    // The link is a member of this object, so it must leave the list before the memory goes, or
    // the list would keep a dangling link.
    if (viewLink.Linked()) {
        if (TKcList* list = TKViewListOf(owner)) list->Remove(&viewLink, 1, 0);
    }
    TKPtrHolderDtor(&viewed, 2);
}

void TKcViewData::UndoableDelete() { TKObjectDeleteWithUndo(this); }

void TKcViewData::Save(TKArchiveRecord* record) { TKcViewDataSave(this, record); }
void TKcViewData::Load(TKArchiveRecord* record) { TKcViewDataLoad(this, record); }

void* TKcViewData::CastTo(TKClassId id)
{
    if (id == kTKcViewDataId) return static_cast<TKcObject*>(this);
    return TKcNRoot::CastTo(id);
}

void TKcViewData::GetName(char* buffer, size_t size)
{
    if (TKcNRoot* named = ViewedNamed(this))
        named->GetName(buffer, size);
    else if (size)
        *buffer = 0;
}

int TKcViewData::AcceptsArchive(TKcArchive* archive)
{
    // The question passes down a chain of view data to the object at its end. A looping chain
    // gives null here and so answers 0, which keeps it from being saved through itself.
    TKcNRoot* named = ViewedNamed(this);
    if ((viewFlags & kTKViewNotSaved) || !Viewed()) return 0;
    return named ? named->AcceptsArchive(archive) : 0;
}

TKcObject* TKcViewData::CreateView(TKcObject*) { return nullptr; }
void TKcViewData::SetFrameMode(uint32_t, bool) {}

void TKcViewData::ShowObject(TKcObject* object)
{
    // TKcViewedObject is not a base of TKcObject, so only a run-time cross cast can find it. A
    // viewed object that does not implement it is passed over silently.
    auto* shown = Viewed() ? dynamic_cast<TKcViewedObject*>(static_cast<TKcObject*>(Viewed())) : nullptr;
    auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    if (shown) shown->ShowInView(this, object, named ? named->owner : nullptr);
}

void* TKcViewData::GetCaption(uint32_t kind, uintptr_t a, uintptr_t b)
{
    auto* shown = Viewed() ? dynamic_cast<TKcViewedObject*>(static_cast<TKcObject*>(Viewed())) : nullptr;
    return shown ? shown->GetViewCaption(this, kind, a, b) : nullptr;
}

void TKcViewData::GetInitialRect(int32_t rect[4]) { std::memset(rect, 0, 4 * sizeof(int32_t)); }

void TKViewDataGetBounds(TKcViewData* view, int32_t rect[4])
{
    // An override that fills only some of the four numbers leaves zeros in the others, and the
    // caller's rectangle is written only after GetInitialRect returns.
    int32_t r[4] = {0, 0, 0, 0};
    view->GetInitialRect(r);
    std::memcpy(rect, r, sizeof r);
}

// Takes the same steps as the destructor, but each is logged so that undo can bring back the
// windows, the slots, the place in the list and the viewed object.
void TKObjectDeleteWithUndo(TKcViewData* view)
{
    for (TKcViewPart*& part : view->parts) {
        if (!part) continue;
        TKcViewPart* p = part;
        if (TKcObject* window = WindowOf(p))
            TKObjectDelete(view, window, kTKUndoMode);
        else
            p->UndoableDelete();
        *TKUndoSaveWord(&part, kTKUndoMode) = nullptr;
    }
    if (view->viewLink.Linked()) {
        if (TKcList* list = TKViewListOf(view->owner)) list->Remove(&view->viewLink, 1, kTKUndoMode);
    }
    TKPtrClearUndoable(&view->viewed);
    // Named by class on purpose: a virtual call would arrive at TKcViewData::UndoableDelete, which
    // calls this function again without end.
    view->TKcSafeObj::UndoableDelete();
}

uintptr_t TKcViewPart::Request(uint32_t message, uintptr_t data)
{
    return receiver ? receiver->OnViewMessage(message, data) : 0;
}

// The last part present decides, even with 0: answers of 5 and then 0 give 0.
uintptr_t TKSendToParts(uintptr_t, TKcViewData* view, uint32_t message, uintptr_t data)
{
    uintptr_t answer = 0;
    for (TKcViewPart* part : view->parts)
        if (part) answer = part->Request(message, data);
    return answer;
}

void TKcViewDataSave(TKcViewData* view, TKArchiveRecord* record)
{
    // TKcViewDataLoad reads in this same order, the header and then the record with the cell; the
    // two must change together.
    TKPersistSaveHeader(view, record);
    record->saving->BeginRecord(kTKTagViewData);
    TKPtrSave(&view->viewed, record);
    record->saving->EndRecord();
}

void TKcViewDataLoad(TKcViewData* view, TKArchiveRecord* record)
{
    TKPersistLoadHeader(view, record);
    record->loading->BeginRecord(kTKTagViewData);
    TKPtrReadWatched(&view->viewed, record);
    TKcList* list = TKViewListOf(view->owner);
    // Appended behind the last view data, so loading keeps the saved order. The Linked() test
    // prevents a second insertion of the same link, which would damage the list.
    if (list && !view->viewLink.Linked()) list->Insert(&view->viewLink, list->Last(), 0);
    record->loading->EndRecord();
}

TKcList* TKViewListOf(TKcNRoot* owner)
{
    auto* model = TKCastTo<TKcMViewDSet>(owner, kTKcMViewDSetId);
    return model ? &model->views : nullptr;
}
