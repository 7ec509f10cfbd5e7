// The minimal window registration manager: counted registrations by system window handle in
// an object list, and the delegation of every operation to a full manager once one is there.
#include "framework/kernel/tkddmgr.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tknew.h"

TKcWindowRegEntry::TKcWindowRegEntry(HWND window, uint16_t mode) : TKcBasicObject(kTKModeBase), key(window)
{
    TKConstructed(this, mode);
}

void* TKcDDMgrPart::CastTo(TKClassId id) { return id == kTKTraitDDManager ? this : nullptr; }

uintptr_t TKcDDMgrPart::Delegated1(uintptr_t a, uintptr_t b)
{
    return delegate ? delegate->Delegated1(a, b) : 0;
}
uint32_t TKcDDMgrPart::Delegated2() { return delegate ? delegate->Delegated2() : 0; }
uintptr_t TKcDDMgrPart::Delegated3(uintptr_t a) { return delegate ? delegate->Delegated3(a) : 0; }
uintptr_t TKcDDMgrPart::Delegated4(uintptr_t a) { return delegate ? delegate->Delegated4(a) : 0; }

void TKcDDMgrPart::Register(HWND window)
{
    if (delegate) {
        delegate->Register(window);
        return;
    }
    TKcWindowRegEntry* entry = nullptr;
    TKDDMgrRegister(this, window, &entry);
}

void TKcDDMgrPart::Unregister(HWND window)
{
    if (delegate)
        delegate->Unregister(window);
    else
        TKDDMgrRelease(this, window);
}

TKcObjList* TKcDDMgrPart::GetEntryList() { return entries; }
void TKcDDMgrPart::SetEntryList(TKcObjList* list) { entries = list; }

uint32_t TKcDDMgrPart::Transfer()
{
    if (!delegate) return 0;
    TKcAppl* app = TKGetApp();
    if (!app || !app->QueryIface(kTKTraitDataTransfer)) return 0;
    return delegate->Transfer();
}

void TKcDDMgrPart::Clear() { TKDDMgrClear(this); }
void TKcDDMgrPart::Add(TKcWindowRegEntry* entry) { TKDDMgrAdd(this, entry); }
void TKcDDMgrPart::CountUp(TKcWindowRegEntry* entry) { ++entry->useCount; }
void TKcDDMgrPart::Release(HWND window) { TKDDMgrRelease(this, window); }
TKcWindowRegEntry* TKcDDMgrPart::Find(TKcObjList* list, HWND window) { return TKDDMgrFind(list, window); }
uint32_t TKcDDMgrPart::FindOrCreate(HWND window, TKcWindowRegEntry** entry)
{
    return TKDDMgrRegister(this, window, entry);
}
void TKcDDMgrPart::SetExtraWord(uint32_t word) { extraWord = word; }

TKcWindowRegEntry* TKDDMgrFind(TKcObjList* list, HWND window)
{
    if (!list) return nullptr;
    for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next) {
        auto* entry = static_cast<TKcWindowRegEntry*>(l->object);
        if (entry->key == window) return entry;
    }
    return nullptr;
}

uint32_t TKDDMgrRegister(TKcDDMgrPart* part, HWND window, TKcWindowRegEntry** entry)
{
    if (TKcWindowRegEntry* found = TKDDMgrFind(part->GetEntryList(), window)) {
        part->CountUp(found);
        *entry = found;
        return 0;
    }
    auto* made = new (kTKAllocTracked, kTKGeneralPool) TKcWindowRegEntry(window, 0);
    made->node = new (kTKAllocTracked, kTKGeneralPool) TKcObjNode(made, 0);
    part->Add(made);
    *entry = made;
    return 1;
}

void TKDDMgrAdd(TKcDDMgrPart* part, TKcWindowRegEntry* entry)
{
    TKcObjList* list = part->GetEntryList();
    if (!list) {
        list = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
        part->SetEntryList(list);
    }
    list->Prepend(&entry->node->link, 0);
}

void TKDDMgrRelease(TKcDDMgrPart* part, HWND window)
{
    TKcObjList* list = part->GetEntryList();
    TKcWindowRegEntry* entry = TKDDMgrFind(list, window);
    if (!entry || --entry->useCount > 0) return;
    list->Remove(&entry->node->link, 1, 0);
    delete entry->node;
    delete entry;
}

void TKDDMgrClear(TKcDDMgrPart* part)
{
    TKcObjList* list = part->GetEntryList();
    if (!list) return;
    while (!list->Empty()) {
        auto* entry = static_cast<TKcWindowRegEntry*>(list->First()->object);
        list->Remove(&entry->node->link, 1, 0);
        delete entry->node;
        delete entry;
    }
    delete list;
    part->SetEntryList(nullptr);
}

TKMinimalDDMgr::TKMinimalDDMgr(TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner)
{
    classTag = "DDMg";
    TKConstructed(this, mode);
}

TKMinimalDDMgr::~TKMinimalDDMgr() { TKDDMgrClear(this); }

void* TKMinimalDDMgr::CastTo(TKClassId id)
{
    if (id == kTKcNRootId) return static_cast<TKcObject*>(this);
    return TKcNRoot::CastTo(id);
}
