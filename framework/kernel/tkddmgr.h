// The minimal window registration manager (TKMinimalDDMgr, class 0x01FE3400): windows
// register for drag and drop by their system handle, counted, and unregister when they go.
// With a full manager installed as its delegate every operation goes there instead.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tknroot.h"

#include "platform/win32/w32types.h"

#include <cstdint>

// One registration: the window's system handle and its use count.
class TKcWindowRegEntry : public TKcBasicObject {
public:
    TKcWindowRegEntry(HWND key, uint16_t mode);
    HWND key;
    int32_t useCount = 1;
    TKcObjNode* node = nullptr;  // its node in the entry list (owned by the list)
};

// The manager part (trait 0x01FC4E00). The first six operations and Transfer go to the
// delegate when one is installed.
class TKcDDMgrPart {
public:
    TKcDDMgrPart() = default;
    virtual ~TKcDDMgrPart() = default;
    TKcDDMgrPart(const TKcDDMgrPart&) = delete;
    TKcDDMgrPart& operator=(const TKcDDMgrPart&) = delete;

    virtual void* CastTo(TKClassId id);  // this part for kTKTraitDDManager
    virtual TKcObject* GetNamedObject() = 0;
    virtual uintptr_t Delegated1(uintptr_t a, uintptr_t b);  // null without a delegate
    virtual uint32_t Delegated2();  // 0
    virtual uintptr_t Delegated3(uintptr_t a);  // null
    virtual uintptr_t Delegated4(uintptr_t a);  // null
    virtual void Register(HWND window);  // TKDDMgrRegister
    virtual void Unregister(HWND window);  // TKDDMgrRelease
    virtual TKcObjList* GetEntryList();
    virtual void SetEntryList(TKcObjList* list);
    // With a delegate, and only while the application answers the data-transfer manager
    // (trait 0x01FC4C00); else 0.
    virtual uint32_t Transfer();
    virtual void Clear();  // TKDDMgrClear
    virtual void Add(TKcWindowRegEntry* entry);  // TKDDMgrAdd
    virtual void CountUp(TKcWindowRegEntry* entry);
    virtual void Release(HWND window);  // TKDDMgrRelease
    virtual TKcWindowRegEntry* Find(TKcObjList* list, HWND window);  // TKDDMgrFind
    virtual uint32_t FindOrCreate(HWND window, TKcWindowRegEntry** entry);  // 1 when created
    virtual void SetExtraWord(uint32_t word);

    uint32_t ExtraWord() const { return extraWord; }

    TKcObjList* entries = nullptr;  // made on the first registration
    uint32_t extraWord = 0;
    TKcDDMgrPart* delegate = nullptr;  // the installed full manager's part
};

class TKMinimalDDMgr : public TKcNRoot, public TKcDDMgrPart {
public:
    TKMinimalDDMgr(TKcNRoot* owner, uint16_t mode);
    ~TKMinimalDDMgr() override;  // the registrations go (TKDDMgrClear)

    void* CastTo(TKClassId id) override;  // kTKcNRootId and the named root's ids (the part: its own)
    TKcObject* GetNamedObject() override { return TKcNRoot::GetNamedObject(); }
    TKClassId GetClassId() override { return kTKMinimalDDMgrId; }
};

TKcWindowRegEntry* TKDDMgrFind(TKcObjList* list, HWND window);
// 1 with a new entry (count 1), 0 with the existing one counted up; the entry in *entry.
uint32_t TKDDMgrRegister(TKcDDMgrPart* part, HWND window, TKcWindowRegEntry** entry);
void TKDDMgrAdd(TKcDDMgrPart* part, TKcWindowRegEntry* entry);  // at the front of the list
void TKDDMgrRelease(TKcDDMgrPart* part, HWND window);  // the last release removes the entry
void TKDDMgrClear(TKcDDMgrPart* part);  // every entry and the list go
