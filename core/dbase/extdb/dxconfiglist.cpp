// The configuration block that every driver sees, its set-up before each use, and the lists of
// configured drivers stepped one entry at a time.
#include "core/dbase/extdb/dxmanager_internal.h"

#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

DXConfigBlock gBlock;
bool gSetUp = false;

void* Allocate(uint32_t size) { return DXAlloc(size); }
uint32_t Free(void* block)
{
    DXFree(block);
    return 1;
}
uintptr_t Identity(uintptr_t value) { return value; }
void Nothing() {}
DXStatus One() { return 1; }

DXStatus LoadLibrary(const char* name, uint32_t* library, const DXDriverTable** table)
{
    *library = 0;
    *table = nullptr;
    uint32_t code = 0;
    if (TKCaught caught = TKCatch([&] { DXLoadLibraryEntry(name, false, library, table); }))
        code = caught.code;
    return code ? kDXFailed : kDXOk;
}

// Named entries compare character by character, letter case aside.
bool SameName(const char* a, const char* b)
{
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if ((*a >= 'a' && *a <= 'z' ? *a - 32 : *a) != (*b >= 'a' && *b <= 'z' ? *b - 32 : *b)) return false;
    return *a == *b;
}

void CopyEntry(DXEntryRecord* record, const DXConfigEntry* e, const char* name)
{
    record->flags = e->flags;
    record->name = name;
    record->description = e->description;
}

}  // namespace

bool DXSameName(const char* a, const char* b) { return SameName(a, b); }

DXConfigBlock* DXConfigCurrent() { return gSetUp ? &gBlock : nullptr; }

void DXConfigSetup(const char* driverName, DXConfigList** out)
{
    gBlock = DXConfigBlock{68,
                           4,
                           1,
                           0,
                           0,
                           0x8000,
                           0,
                           0x8000,
                           kDXProduct,
                           nullptr,
                           kDXConfigFileName,
                           Allocate,
                           Free,
                           Identity,
                           Nothing,
                           Allocate,
                           Free,
                           LoadLibrary,
                           One,
                           One};
    gSetUp = true;
    DXConfigRead(&gBlock);
    DXCheckStatus(DXConfigOpenList(0, driverName, out, &gBlock), nullptr, nullptr);
}

DXStatus DXConfigOpenList(uint32_t, const char* driverName, DXConfigList** out, DXConfigBlock* block)
{
    *out = nullptr;
    if (!block || !block->drivers) return kDXNoConfiguration;
    auto* list = static_cast<DXConfigList*>(DXAlloc(sizeof(DXConfigList)));
    if (!list) return kDXNoMemory;
    list->tag = kDXTagConfigList;
    list->block = block;
    if (driverName) {
        list->state = 0;
        for (DXConfigEntry* e = block->drivers; e && !list->current; e = e->next)
            if (SameName(e->driverName, driverName)) list->current = e;
    } else {
        list->state = 15;
        list->current = block->drivers;
    }
    *out = list;
    return kDXOk;
}

DXStatus DXConfigNext(DXConfigList* list)
{
    if (!list || list->tag != kDXTagConfigList ||
        (list->state != 0 && list->state != 14 && list->state != 15))
        return kDXNotList;
    DXConfigEntry* e = list->state == 14 ? nullptr : list->current;
    if (!e) {
        list->state = 14;
        return kDXEndOfList;
    }
    CopyEntry(&list->entry, e, e->driverName);
    if (list->state == 0)
        list->state = 14;
    else
        list->current = e->next;
    return kDXOk;
}

DXStatus DXConfigCloseList(DXConfigList* list)
{
    if (!list || list->tag != kDXTagConfigList) return kDXNotList;
    list->tag = 0;
    DXFree(list);
    return kDXOk;
}

void DXCopyEntryRecord(DXEntryRecord* record, const DXConfigEntry* e) { CopyEntry(record, e, e->name); }
