#include "core/formula/fmwords.h"

#include "core/formula/fmcode.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

constexpr uint32_t kAlternativeSpellings[] = {259, 260, 262};

// Names are looked up on every "@" the compiler reads: an open-addressed table of the names
// folded to upper case (ASCII letters), 1024 slots for 351 names.
constexpr uint32_t kSlots = 1024;

struct Words {
    char* texts[kFMFunctionNameCount];
    char* keywords[3];
    int16_t slots[kSlots];  // index + 1, 0 when free
    bool built;
};
Words g_words;
FMFindAddInFn g_addInFinder;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

uint32_t Hash(const char* name, uint32_t length)
{
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(Upper(name[i]))) * 16777619u;
    return h;
}

bool SameName(const char* stored, const char* name, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        if (Upper(stored[i]) != Upper(name[i])) return false;
    return stored[length] == '\0';
}

// The slot that holds the name, or the free slot where it would go.
uint32_t Probe(const char* name, uint32_t length)
{
    uint32_t slot = Hash(name, length) & (kSlots - 1);
    while (g_words.slots[slot] && !SameName(g_words.texts[g_words.slots[slot] - 1], name, length))
        slot = (slot + 1) & (kSlots - 1);
    return slot;
}

char* CopyString(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return nullptr;
    char* copy = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupNone, text);
    TKResourceRelease(text);
    return copy;
}

void Build()
{
    if (g_words.built) return;
    uint32_t loaded = 0;
    for (uint32_t i = 0; i < kFMFunctionNameCount; ++i) loaded += (g_words.texts[i] = CopyString(kFMFunctionTextId + 31 + i)) != nullptr;
    for (uint32_t i = 0; i < 3; ++i) g_words.keywords[i] = CopyString(kFMKeywordTextId + i);
    if (!loaded) return;  // no language module yet: try again on the next lookup
    g_words.built = true;
    for (uint32_t i = 0; i < kFMFunctionNameCount; ++i) {
        const char* text = g_words.texts[i];
        if (!text) continue;
        uint32_t slot = Probe(text, uint32_t(std::strlen(text)));
        if (g_words.slots[slot]) TKThrow(kFMErrEngine);
        g_words.slots[slot] = int16_t(i + 1);
    }
}

}  // namespace

int32_t FMFunctionIndex(const char* name, uint32_t length)
{
    if (!g_words.built) Build();
    if (!g_words.built || length == 0 || length > kFMFunctionNameMax) return -1;
    int32_t index = int32_t(g_words.slots[Probe(name, length)]) - 1;
    for (uint32_t alternative : kAlternativeSpellings)
        if (index == int32_t(alternative)) return -1;
    return index;
}

const char* FMFunctionName(uint32_t index)
{
    Build();
    return index < kFMFunctionNameCount ? g_words.texts[index] : nullptr;
}

const char* FMKeywordText(uint32_t i)
{
    Build();
    const char* text = i < 3 ? g_words.keywords[i] : nullptr;
    return text && text[0] == '#' ? text + 1 : text;
}

void FMWordsReset()
{
    for (char*& t : g_words.texts) TKMemFree(t), t = nullptr;
    for (char*& t : g_words.keywords) TKMemFree(t), t = nullptr;
    g_words = Words{};
}

void FMSetAddInFinder(FMFindAddInFn finder) { g_addInFinder = finder; }
FMFindAddInFn FMAddInFinder() { return g_addInFinder; }
