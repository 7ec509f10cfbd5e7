// The language of the user interface: chosen from /L, the registry's "Default" or "EN"; its
// resource modules ("TK" + code + ".DLL" and those of the tools) are found only in the
// language's own folder of the resources; the code-page set of the framework's module sets
// up the user-interface code page.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>
#include <string>

class VRDcAppl;

inline constexpr size_t kVRDModuleNameBytes = 80;

// The folder (a Linux path) that holds one folder per language ("en", "de", ...), set by the
// main library at start-up. Empty: no language module can be loaded.
void VRDSetLanguageFolder(const std::string& linuxFolder);
const std::string& VRDLanguageFolder();

// Chooses the language and loads the framework's module, sets up the user-interface code
// page and the string services. 0, or kTKErrNotSupported when the memory services or the
// code pages cannot be started.
uint32_t TKInitLanguage(const char* commandLine);
// Gives back what TKInitLanguage made that the kernel's terminations do not: the "TESK" atom.
void TKTermLanguage();
const char* TKGetLanguageCode();  // two letters, "EN" by default
// A resource module prefix + code + ".DLL" (withLanguage) or a library prefix + ".DLL"; the
// name tried goes to nameBuffer (kVRDModuleNameBytes) when given. Null after a message when
// nothing could be loaded and the framework's module is missing too.
HMODULE TKLoadLanguageModule(const char* prefix, bool withLanguage, char* nameBuffer);
// The code-page set of a language module: its own (resource 303/1, byte 6), or for "EN" the
// one the system's language needs.
uint16_t VRDCodePageSet(HMODULE module, const char* code);
// Records the language in the application and as the registry's "Current" language; a code
// that "Installed" does not list is reported as a warning.
void VRDSetLanguage(VRDcAppl* app, const char* code);
// Whether code (two letters) is one of the whole codes of an installed list in any separator
// form ("EN DE", "EN,DE", "ENDE").
bool VRDLanguageListed(const char* list, const char* code);
