// The records of a script module in the document's archive (the module's own Save and Load
// are in idepersist.cpp).
#pragma once

#include <cstdint>

enum : uint16_t {
    kIDETagModule = 768,  // format, global-sub count, stream use count, stream-record count
    kIDETagHandle = 769,  // a scripted handle's kinds, then its target's reference
    kIDETagGlobalSub = 770,  // quick key, procedure name, menu text, prompt
    kIDETagStreamRecord = 774,  // format, id, length, chunk count; then the stream's records
};
inline constexpr uint32_t kIDEModuleFormat = 1;
inline constexpr uint32_t kIDEStreamRecordFormat = 1;

// Set when a loaded module brought the debugger's data: the debugger is opened with the module.
extern bool gIDEDebuggerWanted;
