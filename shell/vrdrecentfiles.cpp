// The recently used files: read from their registry value, kept newest first within the
// capacity, reached from the preferences.
#include "shell/vrdrecentfiles.h"

#include "shell/vrddeskprefs.h"
#include "shell/vrdfilename.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdeskprefs.h"

#include <cstring>

namespace {

constexpr uint8_t kInterfaceSet = 1;
constexpr uint8_t kSystemSet = 3;
constexpr uint32_t kRegBytesKind = 1;

// The zero-ended texts of the value, up to its end whether or not an empty text ends them.
void ReadNames(VRDRecentFiles* list)
{
    uint32_t size = 0;
    uint8_t type = 0;
    if (!TKRegQuery(list->record, &size, &type) || size == 0) return;
    TKMarkScope frame;
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size + 1, kTKMemZeroFill, kTKCleanupFrame));
    TKRegData data{};
    data.data = block;
    data.kind = kRegBytesKind;
    uint32_t read = size;
    TKQuietSection quiet;
    if (TKCatch([&] { TKRegRead(list->record, &data, &read); }) || read > size) return;
    TKcDynString converted;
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
    return capacity < 1 ? 1 : capacity > kVRDRecentMaxCapacity ? kVRDRecentMaxCapacity : capacity;
}

VRDRecentFiles::VRDRecentFiles(TKcObject* listOwner, uint16_t value, uint32_t count, uint16_t mode)
    : TKcBasicObject(kTKModeBase), owner(listOwner), record(value), capacity(VRDRecentClamp(count))
{
    classTag = "RFil";
    names = new TKCollection(0, 0);
    ReadNames(this);
    TKConstructed(this, mode);
}

VRDRecentFiles::~VRDRecentFiles() { delete names; }

void VRDRecentFilesAdd(VRDRecentFiles* list, VRDFileName* name)
{
    char path[kVRDPathBuffer] = {};
    name->CopyPath(path, sizeof path);
    int32_t remove = -1;
    VRDFileName entry("", 0, kVRDParseAll);
    for (int32_t i = 0; i < int32_t(list->names->Count()); ++i) {
        entry.SetPath(TKCollectionGetName(list->names, i));
        if (entry.Compare(name, 0)) {
            remove = i;
            break;
        }
    }
    if (remove < 0 && list->names->Count() >= list->capacity) remove = int32_t(list->names->Count()) - 1;
    if (remove >= 0) TKCollectionDeleteRange(list->names, remove, 1, 0);
    TKCollectionInsertNamed(list->names, path, 0, kTKItemOwnsName, -1, 0);
}

VRDRecentFiles* PREFGetRecentFiles(PREFcDeskPrefs* prefs)
{
    if (!prefs->recentFiles) {
        uint32_t count = kVRDRecentCapacity;
        {
            TKQuietSection quiet;
            TKCatch([&] { TKPrefReadInt(&count, kVRDRecordRecentCount); });
        }
        prefs->recentFiles = new (kTKAllocUnmanaged, kTKGeneralPool)
            VRDRecentFiles(prefs, kVRDRecordRecentFiles, count, kTKAllocUnmanaged);
    }
    return prefs->recentFiles;
}

VRDRecentFiles* VRDObjectRecentFiles(TKcObject* object)
{
    auto* iface = object ? static_cast<TKcMemberIface*>(object->QueryIface(kPREFIfaceUserPrefs)) : nullptr;
    auto* user = static_cast<PREFcDeskPrefs::UserPart*>(iface);
    return user ? PREFGetRecentFiles(user->owner) : nullptr;
}
