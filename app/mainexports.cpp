// The entries of the main library that the launcher and the sibling libraries find by name.
// Each forwards to the subsystem function of the same name; bootstrap first prepares the
// process for the application.
#include "app/mainlaunch.h"
#include "framework/kernel/tkmemory.h"
#include "shell/vrdbootstrap.h"

#include <string>

#define VYN_EXPORT extern "C" __attribute__((visibility("default")))

namespace vyn_exports {

VYN_EXPORT uint32_t TKMMInit() { return ::TKMMInit(); }

VYN_EXPORT uint32_t bootstrap(uint32_t instance, uint32_t reserved, const char* commandLine,
                              uint32_t startTick)
{
    VynPrepareLaunch();
    std::string line = VynDosCommandLine(commandLine);
    uint32_t result = ::bootstrap(instance, reserved, commandLine ? line.c_str() : nullptr, startTick);
    VynEndLaunch();
    return result;
}

}  // namespace vyn_exports
