// Lists of recent names kept in a registry value (each ended by a zero byte, an empty text
// last): the list of recently used files, newest first within its shown count, reached from
// any object through the preferences' interface, and the plain recent-entry lists of the
// dialogs, newest last.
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
// The preferences' recent-entry lists hold at most this many.
inline constexpr uint32_t kVRDRecentEntryMaximum = 10;

// VRDcRegStringList: the texts of the registry value of record, converted into the
// interface's set when made; a missing or unreadable value gives an empty list.
class VRDcRegStringList : public TKcBasicObject {
public:
    VRDcRegStringList(TKcObject* owner, uint16_t record, uint32_t maximum, uint16_t mode);
    ~VRDcRegStringList() override;

    TKcObject* owner;
    uint16_t record;
    uint32_t capacity;  // the maximum count
    TKCollection* names;
};

// VRDcRecentFileList: the File menu's list; its capacity is preference word 38 (the count
// shown), held to 1 to kVRDRecentMaxCapacity.
class VRDRecentFiles : public VRDcRegStringList {
public:
    VRDRecentFiles(TKcObject* owner, uint16_t record, uint32_t capacity, uint16_t mode);
};

// VRDcRecentEntryList: a plain list of at most kVRDRecentEntryMaximum texts.
class VRDcRecentEntryList : public VRDcRegStringList {
public:
    VRDcRecentEntryList(TKcObject* owner, uint16_t record, uint16_t mode);
};

// The capacity held to 1 to kVRDRecentMaxCapacity.
uint32_t VRDRecentClamp(uint32_t capacity);
// VRDRecentFilesAdd: the file goes to the front; an equal entry, else the last one when the
// list is full, goes first; then the File menu's entries are rebuilt.
void VRDRecentFilesAdd(VRDRecentFiles* list, VRDFileName* name);
// VRDNoteRecentFile: after a save or an open that went through, the file goes to the front of
// the application's recent files; a list that cannot take it (out of memory) stays as it was,
// and the file operation stands.
void VRDNoteRecentFile(VRDFileName* name);
// The File menu's recent-file items: item i is command kVRDItemFirstRecent + i, its text the
// numbered prefix (string kVRDTextFirstRecentPrefix + i) and the file name.
inline constexpr uint32_t kVRDItemFirstRecent = 32861;
inline constexpr uint32_t kVRDTextFirstRecentPrefix = 858;
// VRDRefreshRecentMenu: the main frame's File menu shows the first min(entries, capacity)
// files, each with its name as help text; the other items of the menu's eight are hidden.
void VRDRefreshRecentMenu(const VRDRecentFiles* list);
// VRDRecentNote: the text becomes the last entry; an entry equal to it ignoring case goes,
// else, on a full list, the first (oldest). An empty text does nothing.
void VRDRecentNote(VRDcRegStringList* list, const char* text);
// VRDRecentListNote: the entry at index goes when index is below the count; an index equal to
// the count on a full list takes the oldest out instead; then the text is appended.
void VRDRecentListNote(VRDcRegStringList* list, uint32_t index, const char* text);
// VRDRecentSetCount: the shown count into preference word 38 (mode 0x2000: undoable) and its
// registry value, held to the menu's entries; true when it changed, and then the File menu's
// entries are rebuilt.
bool VRDRecentSetCount(VRDRecentFiles* list, uint32_t count, uint16_t mode);
// The list written back to its registry value.
void VRDRegStringListSave(const VRDcRegStringList* list);
// PREFGetRecentFiles: the preferences' list, made on the first call with record 39 and the
// count of record 38 (5 until one is stored).
VRDRecentFiles* PREFGetRecentFiles(PREFcDeskPrefs* prefs);
// PREFRecentList: the dialogs' recent-entry list of a record (232 hyperlink addresses, 233
// hyperlink files, 234 web-table addresses), made on first use with at most 10 entries (the
// dialogs that note entries write it back); null for another record.
inline constexpr uint16_t kVRDRecordFirstRecentEntries = 232;
inline constexpr uint32_t kVRDRecentEntryLists = 3;
VRDcRecentEntryList* PREFRecentList(PREFcDeskPrefs* prefs, uint16_t record);
// VRDObjectRecentFiles: the list of the preferences an object reaches, or null.
VRDRecentFiles* VRDObjectRecentFiles(TKcObject* object);
