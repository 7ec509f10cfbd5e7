// Merging an entry from another table, the clipboard or a partial stream: an equal entry of
// the same name is reused, a clash is renamed with "_1", "_2", ... until a name is free, and
// a new entry takes a style id of this table's manager. Each source entry is merged once.
#include "sheet/model/shnamedstyle.h"

#include "framework/kernel/tktext.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr TKCodePage kUiCodePage = 1;

// base followed by "_n", the base cut at a character so that the whole fits the name field.
void Suffixed(const char* base, uint32_t n, char* out)
{
    char suffix[16];
    int digits = std::snprintf(suffix, sizeof suffix, "_%u", n);
    size_t room = kSHStyleNameBytes - 1 - size_t(digits);
    size_t length = std::strlen(base);
    if (length > room) length = TKStrCharStart(base + room, base, kUiCodePage);
    std::memcpy(out, base, length);
    std::memcpy(out + length, suffix, size_t(digits) + 1);
}

}  // namespace

uint32_t SHNamedStyleTable::Merge(SHNamedStyle* entry, SHNamedStyleTable* source, uint32_t sourceIndex)
{
    if (remapMode && sourceIndex && sourceIndex < remapCapacity && remap[sourceIndex])
        return remap[sourceIndex];
    WSMID before = entry->styleId;
    SHNamedStyle* copy = nullptr;  // the private copy of a source's entry
    uint32_t result = 0;
    if (!entry->name[0]) {
        // An anonymous style has no name to clash: an equal anonymous entry is reused.
        for (uint32_t i = 1; i < highWater && !result; ++i) {
            SHNamedStyle* e = Entry(i);
            if (e && !e->name[0] && SHNamedStylesEqual(source, entry, this, e, nullptr)) result = i;
        }
    } else {
        char base[kSHStyleNameBytes];
        std::memcpy(base, entry->name, sizeof base);
        int32_t found = FindByName(entry->name);
        for (uint32_t n = 1; found > 0 && !result; ++n) {
            SHNamedStyle* existing = Entry(uint32_t(found));
            if (SHNamedStylesEqual(source, copy ? copy : entry, this, existing, nullptr)) {
                result = uint32_t(found);
                break;
            }
            if (sourceIndex && !copy) {
                copy = New();
                std::memcpy(copy->name, entry->name, sizeof copy->name);
                copy->styleId = entry->styleId;
                copy->formatCode = entry->formatCode;
                std::memcpy(copy->border, entry->border, sizeof copy->border);
            }
            SHNamedStyle* renamed = copy ? copy : entry;
            char name[kSHStyleNameBytes];
            Suffixed(base, n, name);
            SHListEntrySetName(renamed, name, false);
            found = FindByName(name);
        }
    }
    if (result) {
        // Reused: the incoming entry (or its copy) goes without touching any subscription.
        SHNamedStyle* unused = copy ? copy : (sourceIndex ? nullptr : entry);
        if (unused) {
            unused->subscribed = 0;
            delete unused;
        }
    } else {
        SHNamedStyle* added = copy;
        if (!added && sourceIndex) {
            added = New();
            std::memcpy(added->name, entry->name, sizeof added->name);
            added->styleId = entry->styleId;
            added->formatCode = entry->formatCode;
            std::memcpy(added->border, entry->border, sizeof added->border);
        }
        if (!added) added = entry;
        WSMID id = source ? WSMMapStyleID(source->manager, added->styleId, manager, 1)
                          : WSMMapID(manager, added->styleId, 1);
        if (added->subscribed) WSMUnsubscribe(added->subscribed, added->styleId, 1);
        added->styleId = id;
        added->subscribed = manager;
        added->useCount = 0;
        added->mark = 0;
        result = AddEntry(added, true);
    }
    if (remapMode && sourceIndex && sourceIndex < remapCapacity) remap[sourceIndex] = result;
    WSMNamedStyleTransitionTableEntry(before, Entry(result)->styleId);
    return result;
}
