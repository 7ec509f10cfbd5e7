// View data: the per-view state of a model (the object the view shows, the two window parts
// that show it, its flags), linked into the model's list of view data, deleted outright or
// undoably with its windows, and saved with a reference to the object it shows (record 259).
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class TKcViewData;

inline constexpr uint16_t kTKTagViewData = 259;
inline constexpr uint32_t kTKViewNotSaved = 0x1;  // view flags: not saved with its model

// What a view answers the view messages of its view data with (a table view's message part).
class TKcViewMessageIface {
public:
    virtual uintptr_t OnViewMessage(uint32_t message, uintptr_t data) = 0;

protected:
    ~TKcViewMessageIface() = default;
};

// A window part registered in a view data (part number 1 or 2, 0 while not registered).
// A part that is a window answers kTKcWindowId with the window; the view data closes it
// through TKObjectDelete. Any other part belongs to its view data once registered.
class TKcViewPart : public TKcBasicObject {
public:
    TKcViewPart(TKcViewData* owner, uint16_t mode);
    ~TKcViewPart() override;  // a registered part leaves its slot
    void UndoableDelete() override;  // leaves its slot undoably, then to the undo log
    void* CastTo(TKClassId id) override;  // this part for kTKTraitViewPart only (not even 0)
    void* QueryIface(TKClassId id) override;  // the served object's answer
    // A view message (0x602nn) with its data, answered by the view's message part; 0 without one.
    virtual uintptr_t Request(uint32_t message, uintptr_t data);

    TKcViewData* owner;
    uint16_t partNumber = 0;
    TKcObject* served = nullptr;
    TKcViewMessageIface* receiver = nullptr;  // set by the view that answers view messages
};

// What a viewed object does for the views that show it; models and the objects in them
// implement it.
class TKcViewedObject {
public:
    virtual void ShowInView(TKcViewData* view, TKcObject* object, TKcObject* owner) = 0;
    virtual void* GetViewCaption(TKcViewData* view, uint32_t kind, uintptr_t a, uintptr_t b) = 0;

protected:
    ~TKcViewedObject() = default;
};

class TKcViewData : public TKcNRoot {
public:
    TKcViewData(TKcNRoot* owner, uint16_t mode);  // self-linked view link, empty cell and parts
    ~TKcViewData() override;  // closes its windows, leaves the owner's list, empties the cell

    void UndoableDelete() override;  // TKObjectDeleteWithUndo
    void Save(TKArchiveRecord* record) override;  // TKcViewDataSave
    void Load(TKArchiveRecord* record) override;  // TKcViewDataLoad
    void* CastTo(TKClassId id) override;  // kTKcViewDataId, then the named root's ids
    void GetName(char* buffer, size_t size) override;  // the viewed object's; "" without one
    int AcceptsArchive(TKcArchive* archive) override;  // 0 when not saved or showing nothing

    virtual TKcObject* CreateView(TKcObject* parent);  // null: derived view data make windows
    virtual void ShowObject(TKcObject* object);  // the viewed object's ShowInView
    virtual void Show(TKcObject* object) { ShowObject(object); }
    // The viewed object's caption of the kind (0 to 2), or null.
    virtual void* GetCaption(uint32_t kind, uintptr_t a, uintptr_t b);
    virtual void GetInitialRect(int32_t rect[4]);  // four zeros
    // A mode of the frame that shows the view (application view data keep them); nothing here.
    virtual void SetFrameMode(uint32_t mode, bool on);

    TKcSafeObj* Viewed() const { return viewed.object; }

    TKListLink viewLink;  // in the owner's list of view data; object: this view data
    TKPtrCell viewed;  // watched
    TKcViewPart* parts[2] = {nullptr, nullptr};
    uint32_t viewFlags = 0;
};

// A view message to each of the view data's two parts (their Request); the last answer, 0
// without parts. The context names the sender's document and is not used here.
uintptr_t TKSendToParts(uintptr_t context, TKcViewData* view, uint32_t message, uintptr_t data);
// The view data's initial rectangle (zeroed first).
void TKViewDataGetBounds(TKcViewData* view, int32_t rect[4]);
void TKObjectDeleteWithUndo(TKcViewData* view);
void TKcViewDataSave(TKcViewData* view, TKArchiveRecord* record);
void TKcViewDataLoad(TKcViewData* view, TKArchiveRecord* record);
// The owner's list of view data (a model's), or null.
TKcList* TKViewListOf(TKcNRoot* owner);
