// The framework's assertion handler: an Abort/Retry/Ignore box, or with the environment
// variable KVASSERT set, no box and Ignore (an assertion, flag 0, is then reported as
// kTKErrAssertion and raised). Ignore of an assertion abandons the current action (raises
// kTKErrAbandon); an alert (flag set) returns the answer. Abort ends the process (0xFFFF).
#pragma once

#include <cstdint>

// Returns the answer (IDABORT 3, IDRETRY 4, IDIGNORE 5) when it returns at all.
int TKAssertFailed(int flag, const char* condition, const char* file, int line, uint32_t unused);
