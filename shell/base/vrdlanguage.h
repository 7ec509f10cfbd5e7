// The language of the user interface: its two-letter code, chosen at start-up
// (shell/vrdlangchoice.h); its resource modules ("TK" + code + ".DLL" and those of the tools),
// found only in the language's own folder of the resources, and the code-page set a module
// brings.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>
#include <string>

inline constexpr size_t kVRDModuleNameBytes = 80;

// The folder (a Linux path) that holds one folder per language ("en", "de", ...), set by the
// main library at start-up. Empty: no language module can be loaded.
void VRDSetLanguageFolder(const std::string& linuxFolder);
const std::string& VRDLanguageFolder();

const char* TKGetLanguageCode();  // two letters, "EN" by default
bool VRDIsLanguageCode(const char* code);  // whether code begins with two letters
void VRDSetLanguageCode(const char* code);  // its first two letters become the code
// The next language of the application's fallback list (the string among 1281 to 1296 whose first
// two letters are its language, case ignored: the language, then a separator and a code for each
// fallback) at *index, which it then raises; null when the list has no more or there is none. The
// code lies in the application's three-byte buffer until the next call.
const char* AppNextFallbackLanguage(void* application, uint32_t* index);
// A resource module prefix + code + ".DLL" (withLanguage: the application's language and its
// candidates once it has one, else the code) or a library prefix + ".DLL"; the name tried goes
// to nameBuffer (kVRDModuleNameBytes) when given. Null after a message when nothing could be
// loaded and the framework's module is missing too.
HMODULE TKLoadLanguageModule(const char* prefix, bool withLanguage, char* nameBuffer);
// The code-page set of a language module: its own (resource 303/1, byte 6), or for "EN" the
// one the system's language needs.
uint16_t VRDCodePageSet(HMODULE module, const char* code);
// Whether code (two letters) is one of the whole codes of an installed list in any separator
// form ("EN DE", "EN,DE", "ENDE").
bool VRDLanguageListed(const char* list, const char* code);
// The format with its insert in the fixed error box of the start-up, before any text resource
// can be loaded.
void VRDLanguageMessage(const char* format, const char* insert);
