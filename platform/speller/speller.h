// The speller library of the suite, "CUMRAV81": a built-in library over Hunspell whose
// entries 20 to 39 are found by number, as the spelling commands load it. Words pass in the
// system code page and are converted to each dictionary's own encoding. The skip-all and
// replace-all lists live in memory for the session; a user dictionary is a Hunspell personal
// dictionary file, one word a line.
#pragma once

#include <cstdint>

inline constexpr const char* kSPSpellerLibrary = "CUMRAV81";
inline constexpr uint32_t kSPWordBytes = 513;  // a word or a replacement and its NUL
inline constexpr uint32_t kSPAlternativeBytes = 65;  // one suggestion and its NUL
inline constexpr uint32_t kSPMaxLanguages = 32;

// Answers of entry 24.
inline constexpr uint32_t kSPMisspelled = 0;
inline constexpr uint32_t kSPCorrect = 1;
inline constexpr uint32_t kSPRepeated = 2;
inline constexpr uint32_t kSPReplacement = 4;
// Option bits of entry 24: bit 0 check the word, bit 4 flag a repeat of the word before.
inline constexpr uint32_t kSPOptionRepeats = 0x10;
// Answers of entries 27 and 36.
inline constexpr uint32_t kSPDone = 1;
inline constexpr uint32_t kSPRefused = 2;

// The record of entry 39: count, then the language ids.
struct SPLanguageList {
    uint16_t count;
    uint16_t ids[kSPMaxLanguages];
};

// The entries, by number. Work and dictionary areas are the caller's, cleared before an open.
using SPAreaSizeFn = uint32_t (*)();  // 20, 21
using SPOpenMainFn = uint32_t (*)(void* work, const char* path, uint16_t language);  // 22
using SPOpenAuxFn = uint32_t (*)(void* work, void* dict, const char* path, uint32_t,
                                 const char* tempDir);  // 23
using SPLanguagesFn = void (*)(SPLanguageList* out, const char* path);  // 39
using SPResetFn = void (*)(void* work, uint32_t);  // 29
using SPCheckFn = uint32_t (*)(void* work, const char* word, uint32_t, uint32_t options,
                               char* suggestion);  // 24
using SPAlternativesFn = uint32_t (*)(void* work, const char* word, uint32_t,
                                      char (*out)[kSPAlternativeBytes], uint32_t most, uint32_t);  // 25
using SPAddUserFn = uint32_t (*)(void* work, void* dict, const char* word, uint32_t, uint32_t,
                                 uint32_t);  // 27
using SPRemoveUserFn = uint32_t (*)(void* work, void* dict, const char* word, uint32_t);  // 36
using SPListStartFn = uint32_t (*)(void* work, void* dict);  // 31
using SPListNextFn = uint32_t (*)(void* work, void* dict, char* word, uint32_t* out);  // 30
using SPSkipAllFn = uint32_t (*)(void* work, const char* tempDir, const char* word, uint32_t);  // 28
using SPReplaceAllFn = uint32_t (*)(void* work, const char* tempDir, const char* word, uint32_t,
                                    const char* replacement);  // 34
using SPPrepareFn = void (*)(void* work, const char* word, uint32_t, char* out);  // 35
using SPCloseMainFn = void (*)(void* work);  // 32
using SPCloseAuxFn = void (*)(void* work, void* dict);  // 33

// Language ids and the dictionary names that stand for them ("en_US" is 1033).
uint16_t SPLanguageOfName(const char* name);
const char* SPNameOfLanguage(uint16_t language);

// Registers the built-in library "CUMRAV81.DLL" (again does nothing new).
void SPRegisterSpeller();
