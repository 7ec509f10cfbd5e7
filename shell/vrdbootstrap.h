// bootstrap: the one entry through which the launcher runs the application, from the start-up
// lock and the hand-over to a running instance, through start-up and the main loop, to the
// shutdown in reverse order. Nothing that fails after the first error frame escapes it.
#pragma once

#include <cstdint>

// instance: the module instance (the splash class's instance and the application tool's
// module); commandLine: the arguments in the user-interface code page, or null; startTick:
// the launcher's tick count at its start. 0 after the command line was handed to a running
// instance; 1 otherwise (normal end, failed start, fatal error).
uint32_t bootstrap(uint32_t instance, uint32_t reserved, const char* commandLine, uint32_t startTick);

// The last call before the locks go: the kernel's caches, the container library's context,
// the string services, the resource strings, the code-page tables and the memory services.
uint32_t TKFinalTermination();
