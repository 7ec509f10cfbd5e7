// Recent lists: read from their registry value and written back to it; the recently used
// files kept newest first within the shown count, the entry lists newest last.
#include "shell/vrdrecentfiles.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdeskprefs.h"

#include <cstring>

namespace {

// Names enter a list in its constructor, and the calls here then change only the collection in
// memory; nothing reaches the registry until VRDRegStringListSave is called. PREFGetRecentFiles
// and PREFRecentList make their lists on first use and keep them in the preferences object, so all
// who ask through them share one list. The file list removes from its end when full, the entry
// lists from their start. Changes to the file list or its count end with a rebuild of the menu.
constexpr uint8_t kInterfaceSet = 1;
constexpr uint8_t kSystemSet = 3;
constexpr uint32_t kRegBytesKind = 1;

// The zero-ended texts of the value, up to its end whether or not an empty text ends them.
void ReadNames(VRDcRegStringList* list)
{
    uint32_t size = 0;
    uint8_t type = 0;
    if (!TKRegQuery(list->record, &size, &type) || size == 0) return;
    TKMarkScope frame;
    // One byte more than the value and zero filled, so the last text is ended even when the stored
    // bytes have no closing zero.
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size + 1, kTKMemZeroFill, kTKCleanupFrame));
    TKRegData data{};
    data.data = block;
    data.kind = kRegBytesKind;
    uint32_t read = size;
    TKQuietSection quiet;
    // A read that fails, or that reports more bytes than were sized above, leaves the list empty
    // rather than walking past the block.
    if (TKCatch([&] { TKRegRead(list->record, &data, &read); }) || read > size) return;
    TKcDynString converted;
    // For the six bytes a, 0, b, c, 0, 0 the position goes 0, 2, 5 and stops at the empty text;
    // without the last two zeros it goes 0, 2, 5 and stops because 5 is past the four bytes read.
    for (uint32_t at = 0; at < read && block[at];) {
        const auto length = uint32_t(strnlen(block + at, read - at));
        TKStringSetConverted(&converted, block + at, length, kSystemSet, kInterfaceSet);
        TKCollectionAdd(list->names, converted.Text() ? converted.Text() : "", 0, kTKItemOwnsName, 0);
        at += length + 1;
    }
}

}  // namespace

uint32_t VRDRecentClamp(uint32_t capacity)
{
    // 0 gives 1, 5 stays 5 and 20 gives 8.
    return capacity < 1 ? 1 : capacity > kVRDRecentMaxCapacity ? kVRDRecentMaxCapacity : capacity;
}

VRDcRegStringList::VRDcRegStringList(TKcObject* listOwner, uint16_t value, uint32_t maximum, uint16_t mode)
    : TKcBasicObject(kTKModeBase), owner(listOwner), record(value), capacity(maximum)
{
    classTag = "RStr";
    names = new TKCollection(0, 0);
    // The collection must exist by now, since ReadNames adds to it. Capacity is not applied here:
    // a value with more texts is loaded whole.
    ReadNames(this);
    TKConstructed(this, mode);
}

VRDcRegStringList::~VRDcRegStringList() { delete names; }

VRDRecentFiles::VRDRecentFiles(TKcObject* listOwner, uint16_t value, uint32_t count, uint16_t mode)
    : VRDcRegStringList(listOwner, value, VRDRecentClamp(count), kTKModeBase)
{
    classTag = "RFil";
    // The base constructor was given kTKModeBase, so the caller's mode reaches TKConstructed only
    // here, once the outermost class is complete.
    TKConstructed(this, mode);
}

VRDcRecentEntryList::VRDcRecentEntryList(TKcObject* listOwner, uint16_t value, uint16_t mode)
    : VRDcRegStringList(listOwner, value, kVRDRecentEntryMaximum, kTKModeBase)
{
    classTag = "REnt";
    TKConstructed(this, mode);
}

void VRDRecentFilesAdd(VRDRecentFiles* list, VRDFileName* name)
{
    char path[kVRDPathBuffer] = {};
    name->CopyPath(path, sizeof path);
    int32_t remove = -1;
    VRDFileName entry("", 0, kVRDParseAll);
    for (int32_t i = 0; i < int32_t(list->names->Count()); ++i) {
        // An entry that is no file name (one too long, as a damaged value may hold) is not
        // this file; it stays for the full list to push out.
        TKQuietSection quiet;
        if (TKCatch([&] { entry.SetPath(TKCollectionGetName(list->names, i)); })) continue;
        if (entry.Compare(name, 0)) {
            remove = i;
            break;
        }
    }
    // With five entries and a capacity of 5, a new file removes index 4; a file already at index 2
    // removes only that one, so a repeat pushes nothing else out.
    if (remove < 0 && list->names->Count() >= list->capacity) remove = int32_t(list->names->Count()) - 1;
    if (remove >= 0) TKCollectionDeleteRange(list->names, remove, 1, 0);
    TKCollectionInsertNamed(list->names, path, 0, kTKItemOwnsName, -1, 0);
    VRDRefreshRecentMenu(list);
}

void VRDNoteRecentFile(VRDFileName* name)
{
    VRDRecentFiles* list = name ? VRDObjectRecentFiles(VRDGetApp()) : nullptr;
    if (!list) return;
    TKQuietSection quiet;
    TKCatch([&] { VRDRecentFilesAdd(list, name); });
}

void VRDRecentNote(VRDcRegStringList* list, const char* text)
{
    if (!text || !*text) return;
    uint32_t at = 0;
    const uint32_t count = list->names->Count();
    for (; at < count; ++at) {
        // Starts as unequal, so a comparison that does not finish cannot pass for a match.
        int sign = 1;
        if (TKStrCompareByChar(TKCollectionGetName(list->names, int32_t(at)), -1, text, -1, &sign,
                               kTKFoldKeepAccents, kInterfaceSet) == kTKTextDone &&
            sign == 0)
            break;
    }
    // Without a match the index equals the count, which VRDRecentListNote takes as a new text.
    VRDRecentListNote(list, at, text);
}

void VRDRecentListNote(VRDcRegStringList* list, uint32_t index, const char* text)
{
    const uint32_t count = list->names->Count();
    // The newest entry is the last: a full list gives up its first, the oldest.
    if (index < count)
        TKCollectionDeleteRange(list->names, int32_t(index), 1, 0);
    else if (count >= list->capacity && count > 0)
        TKCollectionDeleteRange(list->names, 0, 1, 0);
    // The removal has already happened, so text must not point into the entry that was taken out.
    TKCollectionAdd(list->names, text, 0, kTKItemOwnsName, 0);
}

bool VRDRecentSetCount(VRDRecentFiles* list, uint32_t count, uint16_t mode)
{
    // Lowering the count deletes no names: going from 8 to 4 hides the later ones, and raising it
    // again shows them.
    if (!PREFSetWordPref(&list->capacity, VRDRecentClamp(count), kVRDRecordRecentCount, mode)) return false;
    VRDRefreshRecentMenu(list);
    return true;
}

void VRDRegStringListSave(const VRDcRegStringList* list) { PREFSaveTextList(list->names, list->record); }

VRDRecentFiles* PREFGetRecentFiles(PREFcDeskPrefs* prefs)
{
    if (!prefs->recentFiles) {
        uint32_t count = kVRDRecentCapacity;
        {
            TKQuietSection quiet;
            // A failed read is swallowed so that the list is still made, with the count preset
            // above.
            TKCatch([&] { TKPrefReadInt(&count, kVRDRecordRecentCount); });
        }
        // The pointer is stored only after the constructor returns; if that throws, the field
        // stays null and the next call tries again.
        prefs->recentFiles = new (kTKAllocUnmanaged, kTKGeneralPool)
            VRDRecentFiles(prefs, kVRDRecordRecentFiles, count, kTKAllocUnmanaged);
    }
    return prefs->recentFiles;
}

VRDcRecentEntryList* PREFRecentList(PREFcDeskPrefs* prefs, uint16_t record)
{
    const uint32_t which = uint32_t(record - kVRDRecordFirstRecentEntries);
    // Record 233 gives slot 1; 235 gives 3 and is turned away before the array is indexed.
    if (record < kVRDRecordFirstRecentEntries || which >= kVRDRecentEntryLists) return nullptr;
    VRDcRecentEntryList*& list = prefs->recentEntries[which];
    if (!list)
        list = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcRecentEntryList(prefs, record, kTKAllocUnmanaged);
    return list;
}

VRDRecentFiles* VRDObjectRecentFiles(TKcObject* object)
{
    auto* iface = object ? static_cast<TKcMemberIface*>(object->QueryIface(kPREFIfaceUserPrefs)) : nullptr;
    // A cast keeps null as null, so an object without the interface falls through to the null
    // result.
    auto* user = static_cast<PREFcDeskPrefs::UserPart*>(iface);
    return user ? PREFGetRecentFiles(user->owner) : nullptr;
}
