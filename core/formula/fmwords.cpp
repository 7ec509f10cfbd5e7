// The words of formula text from the language resources, hashed for lookup, and the add-in finder.
#include "core/formula/fmwords.h"

#include "core/formula/fmcode.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

struct TableInfo {
    uint32_t firstId;
    uint32_t count;
    bool folded;
};
constexpr TableInfo kTables[kFMWordTableCount] = {
#define FM_WORD_TABLE_INFO(name, first, count, folded) {first, count, folded},
    FM_WORD_TABLES(FM_WORD_TABLE_INFO)
#undef FM_WORD_TABLE_INFO
};

// Words are looked up on every "@" the compiler reads: an open-addressed table per word list,
// at least twice as many slots as words.
constexpr uint32_t kSlots = 1024;

struct Table {
    char** texts;  // count entries, general pool
    int16_t* slots;  // kSlots entries: index + 1, 0 when free
    bool built;
};
Table g_tables[kFMWordTableCount];
FMFindAddInFn g_addInFinder;

char Fold(char c, bool folded) { return folded && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

uint32_t Hash(const char* word, uint32_t length, bool folded)
{
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < length; ++i)
        h = (h ^ static_cast<unsigned char>(Fold(word[i], folded))) * 16777619u;
    return h;
}

bool SameWord(const char* stored, const char* word, uint32_t length, bool folded)
{
    for (uint32_t i = 0; i < length; ++i)
        if (!stored[i] || Fold(stored[i], folded) != Fold(word[i], folded)) return false;
    return stored[length] == '\0';
}

// The slot that holds the word, or the free slot where it would go.
uint32_t Probe(const Table& t, const TableInfo& info, const char* word, uint32_t length)
{
    uint32_t slot = Hash(word, length, info.folded) & (kSlots - 1);
    while (t.slots[slot] && !SameWord(t.texts[t.slots[slot] - 1], word, length, info.folded))
        slot = (slot + 1) & (kSlots - 1);
    return slot;
}

// *copy is the word of a resource string, or null when the language module has none; false
// when the word is there but could not be copied.
bool CopyString(uint32_t id, char** copy)
{
    TKMemFree(*copy);  // left by an attempt that stopped
    *copy = nullptr;
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return true;
    *copy = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupNone, text);
    TKResourceRelease(text);
    return *copy != nullptr;
}

void Forget(Table& t, uint32_t count)
{
    for (uint32_t i = 0; t.texts && i < count; ++i) TKMemFree(t.texts[i]);
    TKMemFree(t.texts);
    TKMemFree(t.slots);
    t = Table{};
}

Table* Built(FMWordTable which)
{
    if (which >= kFMWordTableCount) return nullptr;
    Table& t = g_tables[which];
    if (t.built) return &t;
    const TableInfo& info = kTables[which];
    if (!t.texts) {
        t.texts = static_cast<char**>(
            TKMemAlloc(kTKGeneralPool, info.count * sizeof(char*), kTKMemZeroFill, kTKCleanupNone));
        t.slots = static_cast<int16_t*>(
            TKMemAlloc(kTKGeneralPool, kSlots * sizeof(int16_t), kTKMemZeroFill, kTKCleanupNone));
        if (!t.texts || !t.slots) {
            Forget(t, info.count);
            return nullptr;
        }
    }
    uint32_t loaded = 0;
    for (uint32_t i = 0; i < info.count; ++i) {
        // Short of memory: a table with a hole would stay so; try again on the next use.
        if (!CopyString(info.firstId + i, &t.texts[i])) return nullptr;
        loaded += t.texts[i] != nullptr;
    }
    if (!loaded) return nullptr;  // no language module yet: try again on the next use
    for (uint32_t i = 0; i < info.count; ++i) {
        const char* text = t.texts[i];
        if (!text) continue;
        uint32_t slot = Probe(t, info, text, uint32_t(std::strlen(text)));
        if (t.slots[slot]) {
            Forget(t, info.count);
            TKThrow(kFMErrEngine);
        }
        t.slots[slot] = int16_t(i + 1);
    }
    t.built = true;
    return &t;
}

}  // namespace

int32_t FMWordIndex(FMWordTable table, const char* word, uint32_t length)
{
    const Table* t = Built(table);
    if (!t || length == 0) return -1;
    return int32_t(t->slots[Probe(*t, kTables[table], word, length)]) - 1;
}

const char* FMWordText(FMWordTable table, uint32_t index)
{
    const Table* t = Built(table);
    return t && index < kTables[table].count ? t->texts[index] : nullptr;
}

uint32_t FMWordCount(FMWordTable table) { return table < kFMWordTableCount ? kTables[table].count : 0; }

int32_t FMFunctionIndex(const char* name, uint32_t length)
{
    if (length > kFMFunctionNameMax) return -1;
    int32_t index = FMWordIndex(kFMWordsFunctions, name, length);
    return FMMainSpelling(uint32_t(index)) == uint32_t(index) ? index : -1;
}

const char* FMFunctionName(uint32_t index) { return FMWordText(kFMWordsFunctions, index); }

uint32_t FMMainSpelling(uint32_t index)
{
    for (const auto& [alternative, main] : kFMAlternativeSpellings)
        if (index == alternative) return main;
    return index;
}

const char* FMKeywordText(uint32_t i)
{
    const char* text = FMWordText(kFMWordsKeywords, i);
    return text && text[0] == '#' ? text + 1 : text;
}

void FMWordsReset()
{
    for (uint32_t i = 0; i < kFMWordTableCount; ++i) Forget(g_tables[i], kTables[i].count);
}

void FMSetAddInFinder(FMFindAddInFn finder) { g_addInFinder = finder; }
FMFindAddInFn FMAddInFinder() { return g_addInFinder; }
