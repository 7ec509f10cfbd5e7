// The framework's assertion handler: an Abort/Retry/Ignore box, or with the environment
// variable KVASSERT set, no box and Ignore (an assertion, flag 0, is then reported as
// kTKErrAssertion and raised). Ignore of an assertion abandons the current action (raises
// kTKErrAbandon); an alert (flag set) returns the answer. Abort ends the process (0xFFFF)
// only when the application says that no work is unsaved, else it counts as Ignore; Retry
// breaks into an attached debugger, and without one counts as Ignore too.
#pragma once

#include <cstdint>

// Returns the answer (IDABORT 3, IDRETRY 4, IDIGNORE 5) when it returns at all.
int TKAssertFailed(int flag, const char* condition, const char* file, int line, uint32_t unused);
// The same for an assertion with further arguments (not used), and for an alert.
int TKAssertFailedV(const char* condition, const char* file, int line, ...);
int TKAlertFailed(const char* text, const char* file, int line);

// What the handler asks of the layers above, registered by them (entries may be null).
struct TKAssertServices {
    bool (*debuggerAttached)() = nullptr;  // the window layer's
    bool (*workUnsaved)() = nullptr;  // the application's; null counts as unsaved work
};
void TKSetAssertServices(const TKAssertServices* services);  // the table stays the caller's
