// The language chosen at start-up: from /L, the registry's "Default" or "EN"; the code-page
// set of the framework's module sets up the user-interface code page. The language itself
// and its modules are the shell base's (shell/base/vrdlanguage.h).
#pragma once

#include <cstdint>

class VRDcAppl;

// Chooses the language and loads the framework's module, sets up the user-interface code
// page and the string services. 0, or kTKErrNotSupported when the memory services or the
// code pages cannot be started.
uint32_t TKInitLanguage(const char* commandLine);
// Gives back what TKInitLanguage made that the kernel's terminations do not: the "TESK" atom.
void TKTermLanguage();
// Records the language in the application and as the registry's "Current" language; a code
// that "Installed" does not list is reported as a warning.
void VRDSetLanguage(VRDcAppl* app, const char* code);
