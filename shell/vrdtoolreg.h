// The tool registry: the tools, their objects, the objects' view kinds, traits and scopes,
// read from the built-in configuration table at start-up, written to the per-user
// "ConfigCache" key, and the PRELOAD tools loaded.
#pragma once

#include "framework/kernel/tktool.h"

#include <cstdint>

// Kind bits of the view kinds.
enum : uint32_t {
    kVRDViewSheet = 1,
    kVRDViewFrame = 2,
    kVRDViewCustomize = 4,
    kVRDViewTool = 8,
    kVRDViewWindow = 16,
    kVRDViewFile = 32,
    kVRDViewDefFile = 160,
};

struct VRDViewKindRecord {
    uint32_t kind;
    char* name;  // display name, own copy
    uint32_t extra;  // ICONRESID for FRAME, else 0
    uint16_t objectIndex;
};
struct VRDTraitRecord {
    TKClassId id;  // trait or class id
    uint16_t objectIndex;
};
struct VRDScopeRecord {
    uint16_t objectIndex;
    TKClassId id;
};

// The application's registry tables (general pool). tools.tools and tools.classMap (the
// object records) are what the tool loader reads.
struct VRDToolRegistry {
    TKToolRegistry tools;
    VRDViewKindRecord* viewKinds = nullptr;
    uint16_t viewKindCount = 0, viewKindCapacity = 0;
    VRDTraitRecord* traits = nullptr;
    uint16_t traitCount = 0, traitCapacity = 0;
    VRDScopeRecord* scopes = nullptr;
    uint16_t scopeCount = 0, scopeCapacity = 0;
};

// The profile lookup that the reader asks (TKGetBuiltinProfileString by default).
using VRDProfileFn = uint32_t (*)(uint32_t mode, const char* directory, const char* fileName,
                                  const char* section, const char* key, const char* defaultText, char* buffer,
                                  uint32_t size);

// Reads the whole registry, writes the cache and (with preload) loads the PRELOAD tools. No
// source that lists the tools: 0xC000C116, which ends the process. Loading errors pass on.
void VRDReadToolRegistry(VRDToolRegistry* registry, VRDProfileFn profile = nullptr, bool preload = true);
// Loads the PRELOAD tools; one that this build does not hold (its library, constructor
// entry or tool object missing) is left for its first use, which reports why. Other errors
// pass on.
void VRDLoadPreloadTools(VRDToolRegistry* registry);
// Frees the tables and their texts (not the tool objects, which the application deletes).
void VRDFreeToolRegistry(VRDToolRegistry* registry);

// 1 with the value when text begins with a decimal number or "0x"/"0X" and hexadecimal
// digits (the value stops at the first other character), else 0.
int VRDParseNumber(const char* text, uint32_t* value);
// Writes the tables into "Software\Tarvo\Vyn\98.0\ConfigCache" with the source's path.
void VRDWriteToolCache(const VRDToolRegistry* registry, const char* path);
