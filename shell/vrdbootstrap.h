// bootstrap: the one entry through which the launcher runs the application, from the start-up
// lock and the hand-over to a running instance, through start-up and the main loop, to the
// shutdown in reverse order. Nothing that fails after the first error frame escapes it.
#pragma once

#include <cstdint>

// What bootstrap answers.
enum : uint32_t {
    kVRDBootHandedOver = 0,  // the command line went to the running instance
    kVRDBootRan = 1,  // the application ran to its end (a fatal error in its run included)
    kVRDBootNotStarted = 2,  // a box said why nothing started, or the hand-over failed
};

// instance: the module instance (the splash class's instance and the application tool's
// module); commandLine: the arguments in the user-interface code page, or null; startTick:
// the launcher's tick count at its start.
uint32_t bootstrap(uint32_t instance, uint32_t reserved, const char* commandLine, uint32_t startTick);

// The last call before the locks go: the kernel's caches, the container library's context,
// the string services, the resource strings, the code-page tables and the memory services.
uint32_t TKFinalTermination();
