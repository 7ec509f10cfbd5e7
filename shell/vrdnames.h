// The application's class and trait names, as the name registry resolves them for the tool
// registry's scopes and traits and for scripts.
#pragma once

#include "framework/kernel/tknamereg.h"

// The descriptor the application's start hands to TKNameRegistryInit (static, never null).
const TKNameDescriptor* VRDNameDescriptor();
