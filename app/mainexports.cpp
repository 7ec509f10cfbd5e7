// The entries of the main library that the launcher and the sibling libraries find by name.
// Each forwards to the subsystem function of the same name.
#include "framework/kernel/tkmemory.h"

#define VYN_EXPORT extern "C" __attribute__((visibility("default")))

namespace vyn_exports {

VYN_EXPORT uint32_t TKMMInit() { return ::TKMMInit(); }

}  // namespace vyn_exports
