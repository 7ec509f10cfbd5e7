// The name registry: turns tool, class and trait names into ids for scripts, the tool
// registry and dispatch. Its state lives in its own pool "CmdHeap", one per process.
#pragma once

#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr uint32_t kTKToolNameCount = 56;
inline constexpr uint32_t kTKClassNameGroups = 56;
inline constexpr uint32_t kTKTraitNameGroups = 64;

// The names of one group's classes or traits; names[i] has the index i + 1.
struct TKNameList {
    const char* const* names;
    uint16_t count;
};
// The name tables that the registry copies at start-up. A group 0 without classes gets the
// kernel's own application-level classes.
struct TKNameDescriptor {
    TKNameList classes[kTKClassNameGroups];
    TKNameList traits[kTKTraitNameGroups];
};

// Creates the pool and the state from the descriptor (kept by the caller); again: replaces it.
void TKNameRegistryInit(const TKNameDescriptor* descriptor);
void TKNameRegistryTerm();  // destroys the state and its pool

const char* TKToolNameOf(uint32_t group);  // the tool-name table (0..55), or null
// 0x01000000 | (group << 18) for one of the 56 tool names (case ignored), else 0.
TKClassId VRDToolIdByName(const char* name);
// The first class of groups 0..55 (in order, from index 1) with that name, else 0.
TKClassId VRDClassIdByName(const char* name);
// The first trait of groups 0..63 with that name, else 0.
TKClassId VRDTraitIdByName(const char* name);

// The nesting counter of the registry's users; leaving at 0 raises kTKErrNoRecorder.
void TKRegistryEnter();
void TKRegistryLeave();
uint16_t TKRegistryNesting();
