// The list of recently used files: the paths kept in a registry value (each ended by a zero
// byte, an empty text last), newest first, at most its capacity; the application's list of the
// desktop preferences, reached from any object through the preferences' interface.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

class PREFcDeskPrefs;
class TKCollection;
class VRDFileName;

inline constexpr uint16_t kVRDRecordRecentCount = 38;
inline constexpr uint16_t kVRDRecordRecentFiles = 39;
inline constexpr uint32_t kVRDRecentCapacity = 5;
// The menu numbers its entries 1 to 8; a larger count is held to that.
inline constexpr uint32_t kVRDRecentMaxCapacity = 8;

class VRDRecentFiles : public TKcBasicObject {
public:
    // The names from the registry value of record, converted into the interface's set; a
    // missing or unreadable value gives an empty list.
    VRDRecentFiles(TKcObject* owner, uint16_t record, uint32_t capacity, uint16_t mode);
    ~VRDRecentFiles() override;

    TKcObject* owner;
    uint16_t record;
    uint32_t capacity;  // 1 to kVRDRecentMaxCapacity
    TKCollection* names;
};

// The capacity held to 1 to kVRDRecentMaxCapacity.
uint32_t VRDRecentClamp(uint32_t capacity);
// VRDRecentFilesAdd: the file goes to the front; an equal entry, else the last one when the
// list is full, goes first.
void VRDRecentFilesAdd(VRDRecentFiles* list, VRDFileName* name);
// PREFGetRecentFiles: the preferences' list, made on the first call with record 39 and the
// count of record 38 (5 until one is stored).
VRDRecentFiles* PREFGetRecentFiles(PREFcDeskPrefs* prefs);
// VRDObjectRecentFiles: the list of the preferences an object reaches, or null.
VRDRecentFiles* VRDObjectRecentFiles(TKcObject* object);
