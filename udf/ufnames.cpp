// Names of the catalogue: entry names and descriptions, category names, the name lists of a
// category and of the frequently used entries, and the name tables of the kernel's registry.
#include "udf/udf_internal.h"

#include "framework/kernel/tkcmdtable.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"

namespace {

// A copy of a resource text; "" when it is missing.
char* LoadCopy(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    // The resource is released straight after copying, so the result belongs to the caller, who
    // must free it.
    char* copy = TKStrDupIn(kTKGeneralPool, 0, 0, text ? text : "");
    if (text) TKResourceRelease(text);
    return copy;
}

// Needs a non-null category. Each name carries its entry number less one, so entry 12 has the
// value 11; unsorted names keep the order of the category's list. The caller owns the collection.
TKCollection* ListNames(UFcCategory* category, bool sorted, uint32_t* count)
{
    auto* names = new TKCollection(0, 0);
    for (uint32_t i = 0; i < category->entries.count; ++i) {
        auto* entry = static_cast<UFcFormat*>(category->entries.At(i));
        auto value = int32_t(entry->number - 1);
        if (sorted)
            TKCollectionInsertSorted(names, UFGetFormatName(entry), value, kTKItemOwnsName, false);
        else
            TKCollectionAdd(names, UFGetFormatName(entry), value, kTKItemOwnsName, 0);
    }
    *count = names->Count();
    return names;
}

}  // namespace

const char* UFGetFormatName(UFcFormat* entry)
{
    // Loaded once and owned by the entry. UFFormatBuildSampleName frees the name and may leave
    // null, which brings the text of nameId back here.
    if (!entry->name) entry->name = LoadCopy(entry->nameId);
    return entry->name;
}

const char* UFFormatDescription(UFcFormat* entry)
{
    if (!entry->description) entry->description = LoadCopy(kUFResDescriptions + entry->number);
    return entry->description;
}

const char* UFCategoryName(UFcCategory* category)
{
    if (!category->name) category->name = LoadCopy(kUFResCategoryNames + category->index);
    return category->name;
}

// There is one cached list: asking for another category deletes the list handed out before, so
// callers must neither keep nor delete the collection.
void UFGetCategoryFormatNames(UFcFmtMgr* m, uint32_t category, TKCollection** names, uint32_t* count)
{
    UFcCategory* c = UFMgrCategoryAt(m, category);
    if (!c) {
        *names = nullptr;
        *count = 0;
        return;
    }
    if (m->cachedCategory != int32_t(category) || !m->cachedNames) {
        delete m->cachedNames;
        bool sorted = category == kUFCategoryCurrencies || category == kUFCategoryIsoCurrencies;
        m->cachedNames = ListNames(c, sorted, &m->cachedCount);
        m->cachedCategory = int32_t(category);
    }
    *names = m->cachedNames;
    *count = m->cachedCount;
}

// Despite the name, the list holds only the entries of the frequent category.
void UFGetAllFormatNames(UFcFmtMgr* m, TKCollection** names, uint32_t* count)
{
    if (!m->allNames) m->allNames = ListNames(UFMgrCategoryAt(m, kUFCategoryFrequent), false, &m->allCount);
    *names = m->allNames;
    *count = m->allCount;
}

void UFMgrDropNameLists(UFcFmtMgr* m, bool category0Only)
{
    delete m->allNames;
    m->allNames = nullptr;
    m->allCount = 0;
    // allNames is built from the frequent category, so it goes in both cases; the one-category
    // cache stays if it holds another category.
    if (category0Only && m->cachedCategory != int32_t(kUFCategoryFrequent)) return;
    delete m->cachedNames;
    m->cachedNames = nullptr;
    m->cachedCount = 0;
    m->cachedCategory = -1;
}

void UFMgrRegisterNameTables(UFcFmtMgr* m)
{
    uint32_t entries = m->entries.Count();
    const uint32_t counts[3] = {m->categories.Count(), entries, entries};
    for (int t = 0; t < 3; ++t) {
        // The extra byte keeps the request above zero when a table has no rows.
        auto** table =
            static_cast<const char**>(TKMemAlloc(kTKGeneralPool, counts[t] * sizeof(char*) + 1, 0, 0));
        for (uint32_t i = 0; i < counts[t]; ++i) {
            if (t == 0) {
                table[i] = UFCategoryName(UFMgrCategoryAt(m, i));
                continue;
            }
            // Entry numbers start at 1, so row 0 is entry 1, while categories count from 0.
            UFcFormat* entry = UFMgrFormatAt(m, i + 1);
            table[i] = t == 1 ? UFGetFormatName(entry) : UFFormatDescription(entry);
        }
        // The new table is registered before the old one is freed, so the registry is not left
        // with a freed table. The rows borrow the strings of the entries and categories.
        TKRegisterCommandTable(kUFTableCategoryNames + uint32_t(t), table, counts[t]);
        TKMemFree(m->nameTables[t]);
        m->nameTables[t] = table;
    }
    // Listeners are told only on the first registration.
    if (!m->tablesRegistered) {
        m->tablesRegistered = true;
        VRDNotifyPropertyChanged(kSHPropFormatCategory);
        VRDNotifyPropertyChanged(kSHPropFormatName);
    }
}
