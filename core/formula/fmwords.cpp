#include "core/formula/fmwords.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkhash.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

constexpr uint32_t kAlternativeSpellings[] = {259, 260, 262};
constexpr uint32_t kDuplicateWord = 0x800cc100;

struct Words {
    char* texts[kFMFunctionNameCount];
    char* keywords[3];
    TKHashTable* index;
    bool built;
};
Words g_words;
FMFindAddInFn g_addInFinder;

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
    g_words.index = TKHashCreate(int32_t(kFMFunctionNameCount), -1, kTKHashTextFolded, 0);
    g_words.built = true;
    for (uint32_t i = 0; i < kFMFunctionNameCount; ++i) {
        if (!g_words.texts[i]) continue;
        if (TKHashOp(&g_words.index, uintptr_t(g_words.texts[i]), int32_t(i), kTKHashInsert) != kTKHashMissing)
            TKThrow(kDuplicateWord);
    }
}

}  // namespace

int32_t FMFunctionIndex(const char* name, uint32_t length)
{
    Build();
    if (!g_words.index || length == 0 || length > kFMFunctionNameMax) return -1;
    char key[kFMFunctionNameMax + 1];
    std::memcpy(key, name, length);
    key[length] = '\0';
    int32_t index = TKHashOp(&g_words.index, uintptr_t(key), 0, kTKHashLookup);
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
    TKHashFree(g_words.index);
    for (char*& t : g_words.texts) TKMemFree(t), t = nullptr;
    for (char*& t : g_words.keywords) TKMemFree(t), t = nullptr;
    g_words = Words{};
}

void FMSetAddInFinder(FMFindAddInFn finder) { g_addInFinder = finder; }
FMFindAddInFn FMAddInFinder() { return g_addInFinder; }
