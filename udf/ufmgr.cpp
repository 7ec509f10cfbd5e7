// The format manager's life (built, listening to the settings, saved and taken apart) and its
// lookups of entries, categories and the default entry of a category.
#include "udf/udf_internal.h"

#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkcmdtable.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwcollection.h"

// Owns the entries and categories through two arrays and answers lookups by number or index, with
// null for one out of range. Construction builds the catalogue first, because the name lists
// filled next read it. The currency index is worked out on first use, kept, and picks the default
// entry of the two currency categories. Taking apart saves the preferences while the entries still
// exist, then frees the objects, the lists and the name tables.
UFcFmtMgr::UFcFmtMgr() : TKcObject(kTKModeBase)
{
    classTag = "UFMg";
    UFMgrBuildCatalogue(this);
    TKCollection* names = nullptr;
    uint32_t count = 0;
    UFGetCategoryFormatNames(this, kUFCategoryFrequent, &names, &count);
    UFGetAllFormatNames(this, &names, &count);
    CEIntlSettingsLinks()->AddLink(this, kCEIntlNoticeChanged, 0);
    CEIntlSettingsLinks()->AddLink(this, kCEIntlNoticeRestored, 0);
    refreshPending = false;
    TKConstructed(this, 0);
}

UFcFmtMgr::~UFcFmtMgr()
{
    UFMgrSavePreferences(this);
    UFMgrForgetPendingRefresh(this);
    // Categories hold only nodes that point at entries, and deleting a node leaves its data alone,
    // so the entries can go first.
    for (int32_t i = entries.first; i <= entries.last; ++i) delete static_cast<UFcFormat*>(entries.At(i));
    for (int32_t i = categories.first; i <= categories.last; ++i)
        delete static_cast<UFcCategory*>(categories.At(i));
    UFMgrDropNameLists(this, false);
    // The registry gets null tables before the memory of the old ones is freed.
    if (tablesRegistered) {
        TKRegisterCommandTable(kUFTableCategoryNames, nullptr, 0);
        TKRegisterCommandTable(kUFTableEntryNames, nullptr, 0);
        TKRegisterCommandTable(kUFTableDescriptions, nullptr, 0);
    }
    for (const char** table : nameTables) TKMemFree(table);
}

void* UFcFmtMgr::CastTo(TKClassId id)
{
    // The result is an untyped pointer, so the cast to the interface must happen here, where the
    // compiler can still adjust the address.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return TKcObject::CastTo(id);
}

UFcFormat* UFMgrFormatAt(UFcFmtMgr* manager, uint32_t number)
{
    return number > kUFEntryCount ? nullptr : static_cast<UFcFormat*>(manager->entries.At(int32_t(number)));
}

UFcCategory* UFMgrCategoryAt(UFcFmtMgr* manager, uint32_t index)
{
    return index >= kUFCategoryCount ? nullptr
                                     : static_cast<UFcCategory*>(manager->categories.At(int32_t(index)));
}

void* UFListItemDataAt(UFcLinkList* list, uint32_t index) { return list->At(index); }

uint32_t UFCurrencyIndexOfCountry(int32_t country)
{
    struct Row {
        int32_t country;
        uint32_t index;
    };
    static constexpr Row kRows[] = {
        {54, 1},  {61, 2},   {43, 3},   {32, 4},  {55, 5},   {44, 6},   {2, 7},    {86, 8},   {42, 9},
        {421, 9}, {45, 10},  {358, 13}, {33, 14}, {49, 15},  {30, 16},  {852, 17}, {36, 18},  {91, 19},
        {62, 20}, {353, 21}, {39, 22},  {81, 23}, {352, 24}, {60, 25},  {52, 26},  {31, 27},  {64, 28},
        {47, 29}, {48, 30},  {351, 31}, {40, 32}, {7, 33},   {65, 34},  {422, 34}, {386, 36}, {27, 37},
        {82, 38}, {34, 39},  {46, 40},  {41, 41}, {88, 42},  {886, 42}, {66, 43},
    };
    // Country 33 gives 14; country 1 has no row and gets 44.
    for (const Row& row : kRows)
        if (row.country == country) return row.index;
    return 44;
}

uint32_t UFMgrCurrencyIndex(UFcFmtMgr* manager)
{
    // Zero means not yet looked up; the table's indexes start at 1, so a found index is never
    // mistaken for it.
    if (!manager->currencyIndex) manager->currencyIndex = UFCurrencyIndexOfCountry(CEIntlSettings()->country);
    return manager->currencyIndex;
}

uint32_t UFFormatCode(UFcFmtMgr* manager, uint32_t category)
{
    // The index is shifted into entry numbers: index 14 gives 24 here and 74 in the next category.
    if (category == kUFCategoryCurrencies) return UFMgrCurrencyIndex(manager) + 10;
    if (category == kUFCategoryIsoCurrencies) return UFMgrCurrencyIndex(manager) + 60;
    UFcCategory* c = UFMgrCategoryAt(manager, category);
    auto* first = c ? static_cast<UFcFormat*>(c->entries.At(0)) : nullptr;
    return first ? first->number : 0;
}
