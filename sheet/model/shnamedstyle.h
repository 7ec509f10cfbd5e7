// Named styles: the table of a display database's cell styles. An entry joins a style of the
// style manager with a format code and four border words, and carries a name and the count of
// the cells that use it; index 0 means no entry (the sheet's default style). Named entries are
// the user's styles; anonymous ones live as long as cells use them. The table hands out
// stable indexes from 1, saves whole or only marked entries, and merges entries from another
// table, renaming a clashing name with "_1", "_2", ... and translating style ids. Every change
// is undo-logged in mode 0x2000.
#pragma once

#include "framework/kernel/tkobject.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shundo.h"

#include <cstdint>

class TKCollection;
struct SHStream;

inline constexpr uint32_t kSHStyleNameBytes = 193;  // the name field, terminator included
inline constexpr uint32_t kSHStyleNameMaxChars = 64;  // what the range commands accept
inline constexpr uint32_t kSHFormatDefault = 0x7F;  // the default format code
inline constexpr uint32_t kSHFormatNamedStyle = 0x800;  // a cell's code refers to its named style

// The base of the entries of a slot table: the partial-save mark first.
class SHSlotEntry : public TKcObject {
public:
    SHSlotEntry() : TKcObject(kTKModeBase) {}
    uint32_t mark = 0;
};

class SHNamedStyle final : public SHSlotEntry {
public:
    explicit SHNamedStyle(uint16_t mode);
    ~SHNamedStyle() override;  // the style id's subscription goes
    // The entry's body as record 2689 holds it (SHNamedStyleSave) and its reading back.
    void SaveBody(SHStream& s) const;
    // keepSubscription: the id is not subscribed in manager; clearName: the name is dropped.
    void LoadBody(SHStream& s, WSMHANDLE manager, bool keepSubscription, bool clearName);

    char name[kSHStyleNameBytes] = {};  // empty: anonymous
    WSMID styleId = 0;
    uint32_t formatCode = kSHFormatDefault;
    uint32_t border[4] = {};  // top, left, bottom, right: colour in bits 0-7, line style 8-11
    uint32_t useCount = 0;
    WSMHANDLE subscribed = 0;  // the manager the style id holds a subscription in, or 0
};

// A table of entries by stable index (0 and indexes never handed out answer null).
class SHSlotTable : public TKcObject {
public:
    SHSlotTable();  // a base: the derived table completes the construction
    ~SHSlotTable() override;  // the entries go with it

    TKcObject* GetNamedObject() override { return this; }

    SHSlotEntry* At(uint32_t index) const { return index < highWater ? items[index] : nullptr; }
    uint32_t Add(SHSlotEntry* entry, bool undo);  // the first free index, else a new one
    void Remove(uint32_t index, bool undo);  // the entry goes (undoably: to the undo log)
    void SetSlot(uint32_t index, SHSlotEntry* entry, bool undo);
    uint32_t Remapped(uint32_t index) const;  // remap[index] in remap mode (0 past it), else index
    void PrepareRemap(uint32_t n);  // room for n remap entries, all 0
    bool Mark(uint32_t index);  // marks the entry once; false for an empty slot
    void ClearMarks();

    SHSlotEntry** items;
    uint32_t capacity = 16;
    uint32_t live = 0;
    uint32_t marked = 0;
    uint32_t highWater = 1;  // one more than the highest index handed out
    uint32_t remapMode = 0;
    uint32_t* remap;
    uint32_t remapCapacity = 16;
    SHUndoToken* token;  // of the table's undo records
};

class SHNamedStyleTable final : public SHSlotTable {
public:
    SHNamedStyleTable(WSMHANDLE manager, uint16_t mode);
    ~SHNamedStyleTable() override;  // every entry's style id unsubscribed

    SHNamedStyle* Entry(uint32_t index) const { return static_cast<SHNamedStyle*>(At(index)); }
    SHNamedStyle* New();  // a zero-filled entry, not in the table
    uint32_t AddEntry(SHNamedStyle* entry, bool undo) { return Add(entry, undo); }  // SHNamedStyleAdd
    // 0 for the default style's name, the index of the first entry named so, -1 for none.
    int32_t FindByName(const char* name) const;
    int32_t FindById(WSMID id) const;  // 0 for id 0, the first entry with it, -1 for none
    // The user deletes a named style: its name goes; unused, the entry goes too.
    void Unname(uint32_t index, bool undo);
    // A new entry with the entry's name, style id (subscribed here unless in remap mode),
    // format code and borders.
    SHNamedStyle* Clone(const SHNamedStyle* entry);
    // Gives the entry (of source, or the caller's when source is null) a place in this table:
    // an equal entry of the same name is taken, a clash gets a new name. The index.
    uint32_t Merge(SHNamedStyle* entry, SHNamedStyleTable* source, uint32_t sourceIndex);
    bool MarkEntry(uint32_t index, bool manager);  // also WSMMark of its style when asked
    // A cell takes or lets go of an index (0 does nothing). Undoably a use lasts while the
    // change can be undone; the last use of an anonymous entry deletes it.
    void Use(uint32_t index, bool undo);
    void Release(uint32_t index, bool undo);
    // Records 2688 and 2689: every entry, or in a partial save (archive flag 2) the marked ones.
    void SaveTo(SHStream& s);
    // Reads what Save wrote into an empty table; bad data raises kTKErrReadFailed.
    void LoadFrom(SHStream& s);
    // Reads what another table's (partial) Save wrote into this one: each entry merged (Merge),
    // its stored index remapped to where it went, its style id mapped by the manager's map
    // (the style definitions are read first).
    // Remap mode is this table's for the caller to switch on before and off after.
    void MergeFrom(SHStream& s);

    // The last use went: an anonymous entry is deleted, its slot cleared (not logged).
    void DropIfUnused(uint32_t index);

    WSMHANDLE manager;
    SHNamedStyle* templateEntry;
    uint32_t loadNameless = 0;  // loaded entries lose their names
    uint32_t loadAsIs = 0;  // a partial load adds entries as they come instead of merging
};

// Sets the entry's name (null: none), logging the bytes that change when undo is asked.
void SHListEntrySetName(SHNamedStyle* entry, const char* text, bool undo);
// The entry's format code becomes code without bit 0x800 (not logged).
SHNamedStyle* SHNamedStyleSetFormat(SHNamedStyle* entry, uint32_t code);
// Same style (as the style managers decide), format code and borders; mapped (may be null)
// gets b's style in a's pool, subscribed once.
bool SHNamedStylesEqual(const SHNamedStyleTable* a, const SHNamedStyle* entryA, const SHNamedStyleTable* b,
                        const SHNamedStyle* entryB, WSMID* mapped);
// 0 for a name of 1 to 64 characters, else 0x8006C118.
uint32_t SHNamedStyleNameCheck(const char* text);
// A new collection of every named entry's name in name order, the entry's index as the
// item's value (anonymous entries are left out); the caller's.
TKCollection* SHNamedStyleNames(const SHNamedStyleTable* table);
