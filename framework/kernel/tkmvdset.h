// Model-view data sets: the model of a document, a data set that also keeps the view data
// of every view that shows it, makes new views through the object its context word names,
// finds the view of an object, and saves its views with it (deep) or the views' state.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkviewdata.h"

#include <cstdint>

// Archive record flag: the views' state only, read onto the model's existing views.
inline constexpr uint32_t kTKPersistViewState = 0x4000000;

class TKcMViewDSet : public TKcDSet {
public:
    // context: the tool (a TKcTool*) that makes the model's view data.
    TKcMViewDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode);
    ~TKcMViewDSet() override;  // every view is deleted first

    void UndoableDelete() override;  // every view undoably, then the named root's
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    void* CastTo(TKClassId id) override;  // kTKcMViewDSetId, then the data set's ids
    // The view data of this model that shows what the owner's view of this model is; null
    // when the owner has none (and at the top).
    TKcViewData* ViewOf(TKcObject* object) override;

    virtual TKClassId GetViewDataClass(TKcObject* object) = 0;  // the view-data class for the object
    virtual uintptr_t GetContextWord() { return context; }
    virtual TKcObject* GetEventSource() { return nullptr; }

    TKcList views;  // of view data, through their view links
};

// The model with the named child list of list data sets.
class TKcListMViewDSet : public TKcMemberSetOwner<TKcMViewDSet> {
public:
    TKcListMViewDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode);
    ~TKcListMViewDSet() override;  // the children outright, then the views
    void UndoableDelete() override;  // the children undoably, then the model's
};

// A new view of the object: view data of the model's class for it made by the context's
// tool (cleanup mode and attach flag as TKToolCreateObject takes them), appended to the
// views in the mode, showing the object. Null when nothing makes it.
TKcViewData* TKDSetNewView(TKcMViewDSet* model, TKcSafeObj* object, uint16_t mode, bool flag);
// Deletes the model's views one by one through its DeleteChild.
void TKObjRemoveChildren(TKcMViewDSet* model, uint16_t mode);
