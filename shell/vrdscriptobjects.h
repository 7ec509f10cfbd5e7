// Script objects created on demand: the range selector and the run object that their holders
// make on the first read of their property and hand out again on every later read, and the
// application's Windows collection over every document window of every open document.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tksubobject.h"
#include "framework/windows/tkwpointing.h"

#include <cstdint>

class VRDcAppl;

// Traits and their members: a property is the trait's id, a command the trait's id plus 0x100.
enum : uint32_t {
    kVRDPropRangeSelector = kVRDTraitHasRangeSelector,
    kVRDPropRun = kVRDTraitHasRun,
};
inline constexpr uint32_t kVRDRangeSelectorTag = 0x29130073;
inline constexpr uint32_t kVRDRunTag = 0x2913007A;
inline constexpr uint32_t kVRDAppWindowsTag = 0x2913005F;
// The text options of a picked range: in the caller's document, or in another.
enum : uint32_t { kVRDRangeTextSameDocument = 256, kVRDRangeTextOtherDocument = 258 };

class VRDcRangeSelector;

// The property part of a holder: the first read makes its sub-object, later reads hand out
// the same one (an object reference).
class VRDcSubObjectGetter : public TKcMemberIface {
public:
    VRDcSubObjectGetter(TKcObject* holder, TKClassId trait) : holder(holder), trait(trait) {}
    ~VRDcSubObjectGetter();  // lets go of the sub-object
    VRDcSubObjectGetter(const VRDcSubObjectGetter&) = delete;
    VRDcSubObjectGetter& operator=(const VRDcSubObjectGetter&) = delete;
    void Invoke(TKMemberCall& call) override;  // gets only
    TKcObject* holder;
    TKClassId trait;
    TKPtrCell cell{};  // counted; null until the first read
};

// VRDcHasRangeSelector (0x01020C00): the holder of the range selector.
class VRDcHasRangeSelector : public TKcListDSet {
public:
    VRDcHasRangeSelector(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // 0x0100C600 its property part
    TKClassId GetClassId() override { return kVRDcHasRangeSelectorId; }
    VRDcSubObjectGetter getter{this, kVRDTraitHasRangeSelector};
};

// VRDcHasRun (0x01021200): the holder of the run object.
class VRDcHasRun : public TKcListDSet {
public:
    VRDcHasRun(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // 0x0100EA00 its property part
    TKClassId GetClassId() override { return kVRDcHasRunId; }
    VRDcSubObjectGetter getter{this, kVRDTraitHasRun};
};

// VRDcRangeSelector: lets a script have the user pick a range in the active document window.
// A pick takes the window's keys first: Enter ends it with the window's selection, Escape
// with none; everything else reaches the window, where the user selects as always.
class VRDcRangeSelector : public TKcSubObject, public TKcMemberIface {
public:
    VRDcRangeSelector(TKcObject* holder, uint16_t mode);
    ~VRDcRangeSelector() override;  // a pick in progress ends without a range
    // 0x01020E00 itself, 0x0100C800 its command part, 0x01FC6800 the listener part.
    void* CastTo(TKClassId id) override;
    uint32_t GetOleClassTag() override { return kVRDRangeSelectorTag; }
    void Invoke(TKMemberCall& call) override;  // GetRange, GetRangeString

    // The listener of the pick: sees the window's events first and ends the pick.
    class Listener final : public TKcEventHandler, public TKcListenIface {
    public:
        explicit Listener(VRDcRangeSelector* selector) : selector(selector) {}
        void* CastTo(TKClassId id) override;  // 0x01FC6800 itself
        TKcObject* GetNamedObject() override { return selector; }
        uint32_t Event(TKEventRecord* event) override;
        // The window picked in went: the pick ends without a range.
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        // The end of the selection: with commit the window's selection, when a range, is kept.
        virtual void SelectionEnded(bool commit);
        VRDcRangeSelector* selector;
        TKcWindow* window = nullptr;  // whose events it sees
    };

    Listener listener{this};
    uint32_t picking = 0;
    TKcEventTask* pump = nullptr;  // the nested message pump of a pick
    TKPtrCell picked{};  // the range of the last pick, counted; cleared once handed out
};

// VRDRangeSelectorPick: 1 when a pick ran (or one is in progress), 0 without an application
// window with an active child window, or while the window layer points for another.
uint32_t VRDRangeSelectorPick(VRDcRangeSelector* selector);
// GetRange: after a pick, the picked range (or a null object) into the result; the cell cleared.
void VRDRangeSelectorGetRange(VRDcRangeSelector* selector, TKValue* result);
// GetRangeString: after a pick of a range, its text into the result: its own name when it lies
// in the caller's document, else with its document's; the cell cleared.
void VRDRangeSelectorGetRangeString(VRDcRangeSelector* selector, TKcObject* caller, TKValue* result);

// VRDcRun: the run object, whose Function does nothing.
class VRDcRun : public TKcSubObject, public TKcMemberIface {
public:
    VRDcRun(TKcObject* holder, uint16_t mode);
    void* CastTo(TKClassId id) override;  // 0x01021400 itself, 0x0100EC00 its command part
    uint32_t GetOleClassTag() override { return kVRDRunTag; }
    void Invoke(TKMemberCall&) override {}
};

// VRDcAppWindows: the application's Windows collection (its part answers 0x01FC5000): the
// windows of every document, in the order of the Documents collection and, within a document,
// of its DocWindows.
class VRDcAppWindows : public TKcNRoot {
public:
    VRDcAppWindows(VRDcAppl* app, uint16_t mode);
    void* CastTo(TKClassId id) override;  // its collection part
    uint32_t GetOleClassTag() override { return kVRDAppWindowsTag; }

    class Collection final : public TKcEnumIface {
    public:
        explicit Collection(VRDcAppWindows* windows) : windows(windows) {}
        TKcIterIface* NewIterator() override;  // VRDAppWindowsNewIter
        void DeleteObject(TKcObject* object) override;  // the object deleted; null ignored
        TKcObject* FindItem(const TKEnumKey* key) override;  // VRDAppWindowsItem
        uint32_t Count() override;  // VRDAppWindowsCount
        VRDcAppWindows* windows;
    };

    Collection collection{this};
    VRDcAppl* app;
};

// VRDcAppWindowsIter: a walk over the documents and, in each, its windows.
class VRDcAppWindowsIter : public TKcBasicObject, public TKcIterIface {
public:
    explicit VRDcAppWindowsIter(VRDcAppWindows* windows);
    ~VRDcAppWindowsIter() override;  // both iterators
    void* CastTo(TKClassId id) override;  // its iterator part
    TKcObject* GetNamedObject() override { return this; }
    TKcObject* First() override;  // VRDAppWindowsIterFirst
    TKcObject* Next() override;  // VRDAppWindowsIterNext

    VRDcAppWindows* windows;
    TKcIterIface* documents = nullptr;
    TKcIterIface* docWindows = nullptr;
    TKcObject* document = nullptr;
    TKcObject* window = nullptr;

private:
    TKcObject* FirstWindowFrom(TKcObject* fromDocument);
};

// VRDcScriptDialogs: the application's Dialogs object, a named object whose collection part
// holds nothing; saved and loaded as its persistence header alone.
inline constexpr uint32_t kVRDScriptDialogsTag = 0x29130001;
class VRDcScriptDialogs : public TKcNRoot {
public:
    VRDcScriptDialogs(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // and its collection part
    uint32_t GetOleClassTag() override { return kVRDScriptDialogsTag; }
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    class Collection final : public TKcEnumIface {};  // the defaults: no items
    Collection collection;
};

// The collection a property of an object holds (Documents of the application, DocWindows of a
// document), read by id; null when it holds none.
TKcEnumIface* VRDCollectionOf(TKcObject* object, uint32_t id);
