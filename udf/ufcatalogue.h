// The format catalogue: 152 entries in seven categories (frequently used, numbers,
// currencies, ISO currencies, dates, times, special), built by the format manager from the
// UDF tool's language texts, the country of the international settings and the saved
// preferences; the entries' sections, names and descriptions, the frequently used list, the
// currency symbols a user replaces, and the refresh after the settings change. Objects here
// are owned by the manager; texts handed out stay the manager's unless said otherwise.
#pragma once

#include "cellengine/cefmtword.h"
#include "framework/ids/ids.h"
#include "udf/ufcode.h"

#include "framework/kernel/tklink.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKCollection;

inline constexpr uint32_t kUFEntryCount = 152;
inline constexpr uint32_t kUFCategoryCount = 7;
inline constexpr uint32_t kUFCategoryFrequent = 0;
// Entry flags beyond those of cefmtword.h.
inline constexpr uint32_t kUFEntryHidden = 0x80;
// Indexes of the name tables in the kernel's registry of text tables.
inline constexpr uint32_t kUFTableCategoryNames = 32;
inline constexpr uint32_t kUFTableEntryNames = 33;
inline constexpr uint32_t kUFTableDescriptions = 34;

// A block of pointers indexed from a first index.
class UFcArray final : public TKcObject {
public:
    UFcArray(uint32_t capacity, uint32_t growth, int32_t firstIndex);
    ~UFcArray() override;  // the block; what it points to stays the caller's

    int32_t Append(void* item);  // grows by the step when full; the new last index
    void* At(int32_t index) const;  // null outside
    uint32_t Count() const { return count; }

    void** block = nullptr;  // general pool
    uint32_t capacity, growth, count = 0;
    int32_t last = -1, first;
};

class UFcNode final : public TKcObject {
public:
    explicit UFcNode(void* data);
    void* data;
    UFcNode* next = nullptr;
    UFcNode* previous = nullptr;
};

// A doubly linked list of data pointers with a cursor that makes walks in order cheap.
class UFcLinkList final : public TKcObject {
public:
    UFcLinkList();
    ~UFcLinkList() override;  // the nodes

    UFcNode* NodeAt(uint32_t index);  // moves the cursor there; null past the end
    void* At(uint32_t index);  // the node's data, or null
    void InsertAt(uint32_t index, void* data);  // index count or more appends
    void Append(void* data) { InsertAt(count, data); }
    bool Remove(void* data);  // false when no node holds it
    int32_t IndexOf(const void* data) const;  // -1 when absent

    UFcNode* firstNode = nullptr;
    UFcNode* lastNode = nullptr;
    UFcNode* cursor = nullptr;
    uint32_t cursorIndex = 0;
    uint32_t count = 0;
};

// One section of an entry: its condition, flags, digits and code text.
class UFcCndFormat final : public TKcObject {
public:
    UFcCndFormat(uint32_t flags, const UFDigits& digits, uint32_t codeId);
    ~UFcCndFormat() override;  // the code text

    // The code text, loaded from codeId on first use; "" when there is none.
    const uint8_t* Code();
    // Takes a code text made by loadLocalizedText (or null: loaded again from codeId).
    void SetCode(char* text);
    uint32_t CodeLength();  // bytes of the code text
    // What the number operations of the code text ask of the number text.
    bool ShowsPercent();
    bool ShowsExponent();

    double constant = 0;
    int32_t condition = kUFCondAlways;  // UFCondition
    uint32_t flags;
    UFDigits digits;
    uint32_t codeId;  // resource id of the built-in code text, 0 for none
    char* code = nullptr;  // owned (freed with UFFreeText)

private:
    void Describe();  // the length and the number operations of a code just set
    bool described_ = false;
    uint32_t length_ = 0;
    bool percent_ = false, exponent_ = false;
};

// A catalogue entry.
class UFcFormat final : public TKcObject {
public:
    UFcFormat(uint32_t category, uint32_t number, uint32_t nameId, uint32_t flags);
    ~UFcFormat() override;  // name, description and sections

    void AddSection(UFcCndFormat* section);  // takes it; at most three
    UFcCndFormat* Section(uint32_t i) const { return i < sectionCount ? sections[i] : nullptr; }

    uint32_t category, number;
    uint32_t nameId;  // resource id of the name
    uint32_t flags;  // subkind and kUFEntry* bits
    char* name = nullptr;  // loaded once, or made from a sample value
    char* description = nullptr;
    uint32_t sectionCount = 0;
    UFcCndFormat* sections[3] = {};
};

class UFcCategory final : public TKcObject {
public:
    explicit UFcCategory(uint32_t index);
    ~UFcCategory() override;  // the name (not the entries, which the manager owns)

    uint32_t index;
    char* name = nullptr;  // loaded once
    UFcLinkList entries;
};

// The format manager: categories and entries, the caches of name lists, the name tables, and
// the parts through which it tells its dependants (its link part) and hears the settings (its
// listener part).
class UFcFmtMgr final : public TKcObject, public TKcLinkIface, public TKcListenIface {
public:
    // Builds the catalogue and its name lists and listens to the international settings.
    UFcFmtMgr();
    // Saves the preferences (values 171, 172 and 173), then deletes everything it holds.
    ~UFcFmtMgr() override;

    void* CastTo(TKClassId id) override;  // the link part, the listener part, 0 itself
    TKcObject* GetNamedObject() override { return this; }
    // The settings' notices 0x2000001 and 0x2000003, and the changed notice after an undo.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    UFcArray categories{10, 10, 0};
    UFcArray entries{150, 60, 1};
    uint32_t buildCounter = 0;
    uint32_t currencyIndex = 0;  // of the current country; 0 until computed
    int32_t cachedCategory = -1;  // the name-list cache
    TKCollection* cachedNames = nullptr;
    uint32_t cachedCount = 0;
    TKCollection* allNames = nullptr;  // the names of the frequently used category
    uint32_t allCount = 0;
    const char** nameTables[3] = {};  // category names, entry names, descriptions
    bool tablesRegistered = false;
    bool refreshPending = false;  // an undo record of a refresh is in the log
    void* pendingRecord = nullptr;  // the payload of that undo record while it is in the log
};

// --- Lookups ---
UFcFormat* UFMgrFormatAt(UFcFmtMgr* manager, uint32_t number);  // null past the end
UFcCategory* UFMgrCategoryAt(UFcFmtMgr* manager, uint32_t index);  // null past the end
void* UFListItemDataAt(UFcLinkList* list, uint32_t index);  // null past the end
// The default entry of a category: for currencies the country's entry (index + 10, ISO
// index + 60), else the category's first listed entry (0 when it lists none).
uint32_t UFFormatCode(UFcFmtMgr* manager, uint32_t category);
// The currency index of a country code (1..44; 44 for any country the table does not name).
uint32_t UFCurrencyIndexOfCountry(int32_t country);
uint32_t UFMgrCurrencyIndex(UFcFmtMgr* manager);  // of the current country, computed once

// --- Names ---
const char* UFGetFormatName(UFcFormat* entry);
const char* UFFormatDescription(UFcFormat* entry);
const char* UFCategoryName(UFcCategory* category);
// The names of the listed entries of a category (values number - 1; currencies in name
// order), cached until the category or the list changes; the collection stays the manager's.
void UFGetCategoryFormatNames(UFcFmtMgr* manager, uint32_t category, TKCollection** names, uint32_t* count);
void UFGetAllFormatNames(UFcFmtMgr* manager, TKCollection** names, uint32_t* count);
// Builds the three name tables again and registers them (tables 32, 33 and 34); the first
// registration announces the property changes of the format names.
void UFMgrRegisterNameTables(UFcFmtMgr* manager);
void UFMgrDropNameLists(UFcFmtMgr* manager, bool category0Only);

// --- The frequently used category ---
// 1 when the entry is frequently used.
int UFFormatIsFlagged(UFcFmtMgr* manager, uint32_t number);
// Adds the entry to category 0 in category-and-number order, or removes it (never the last
// one); false when nothing changed.
bool UFMgrSetFrequentlyUsed(UFcFmtMgr* manager, uint32_t number, bool on);

// --- Currency symbols ---
// Replaces the symbol of a currency entry (position kUFSymbolBefore or kUFSymbolAfter; an
// empty symbol restores the resource code text): 0, kUFStatusDuplicate, kUFStatusFixedCode or
// kUFStatusLongSymbol.
int UFSetFormatText(UFcFmtMgr* manager, uint32_t number, const char* symbol, uint32_t position);
// The same without the duplicate test (export ordinal 1393).
int UFSetEntrySymbol(UFcFormat* entry, const char* symbol, uint32_t position);
// The symbol position of the entry's first section: kUFSymbolBefore or kUFSymbolAfter, 0 when
// the code may not be replaced (export ordinal 1681); of an entry, 0 without a section (1362).
uint32_t UFMgrSymbolPosition(UFcFmtMgr* manager, uint32_t number);
uint32_t UFEntrySymbolPosition(UFcFormat* entry);
// The symbol text of the entry's first section, in one module buffer until the next call;
// null when the code may not be replaced (export ordinal 1682); of an entry, null without a
// section (1363).
const char* UFMgrSymbolText(UFcFmtMgr* manager, uint32_t number);
const char* UFEntrySymbolText(UFcFormat* entry);

// --- Building and refreshing ---
// The catalogue from the texts, the country and the preferences (the manager's constructor).
void UFMgrBuildCatalogue(UFcFmtMgr* manager);
// The code texts and names of the six international entries from the settings, the name
// lists and tables again, and the notices of the change.
void UFMgrRefresh(UFcFmtMgr* manager);
// Reads the saved symbols of value 171 (category 2) or 172 (category 3) into the entries.
void UFMgrLoadSymbols(UFcFmtMgr* manager, uint32_t category);
// Writes values 171, 172 and 173; reports kTKErrPrefsWrite when a write fails.
void UFMgrSavePreferences(UFcFmtMgr* manager);
