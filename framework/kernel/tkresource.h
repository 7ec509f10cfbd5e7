// Resource strings and resource modules: string blocks (resource type 303) loaded from a
// tool's resource module, kept in a list of loaded-block records with lock counts.
// A string id: tool number in bits 29-16, block in bits 14-8, string in bits 7-0.
#pragma once

#include <cstdint>

class TKcResString;

inline constexpr uint16_t kTKStringBlockType = 303;

// A loaded string block (plain data; owned by the list, pool "Resource").
struct TKResourceRecord {
    TKResourceRecord* next;
    const uint8_t* data;  // the locked block, or null while unlocked
    uint32_t size;  // bytes of the data
    uint32_t module;  // the module that holds the block
    uint32_t handle;  // the loaded resource
    uint32_t resource;  // the found resource (for its size)
    uint16_t block;  // resource id: the block number
    uint16_t layout;  // 0 plain, else the extended layout's marker
    uint16_t cleanupKind;  // from the block's header
    int16_t lockCount;  // strings handed out and not yet released
    uint16_t flags;  // kTKResourcePermanent
};
inline constexpr uint16_t kTKResourcePermanent = 0x0001;

// The text of a string id inside its locked block (length: bytes with the terminator), from
// the module of the tool named in the id, else the main module, or null and length 0. Release it with TKResourceRelease, unless the block ties it to the frame.
const char* TKLoadString(uint32_t id, uint16_t* length);
// The same from a given module (0: the main module), using the low 16 bits of the id.
const char* TKLoadStringFrom(uint32_t module, uint32_t id, uint16_t* length);
// Releases one lock of the block that holds pointer (or whose record it is); the last lock
// frees the record unless it is permanent. A pointer in no block is ignored.
void TKResourceRelease(const void* pointer);

uint32_t TKGetMainModule();  // the main resource module, 0 before the language is chosen
void TKSetMainModule(uint32_t module);  // set when the language is chosen
// The resource module of a tool (kTKFrameworkToolId: the main module); resolved through the tool
// registry once it registers a resolver: the loaded tool's module, the main module until the
// tool is loaded.
uint32_t TKGetToolResModule(uint32_t toolId);
void TKSetToolResModuleResolver(uint32_t (*resolve)(uint32_t toolId));

// A loaded resource, or 0. Zone 0x2000 logs an undo record that frees it when discarded;
// another non-zero zone ties its release to the current frame with that kind.
uint32_t TKLoadResource(uint32_t module, uint16_t type, uint16_t id, uint16_t zone);
void TKFreeResourceData(uint32_t handle, uint16_t zone);  // zone 0x2000 defers it to the undo log

TKResourceRecord* TKResourceFind(uint32_t module, uint16_t block);  // or null; module 0: main
TKResourceRecord* TKResourceAddBlock(uint32_t module, uint16_t block);  // new record, lock count 0
void TKKeepStringBlock(uint32_t module, uint32_t id);  // pins the block that holds the id
void TKKeepToolString(uint32_t id);  // the same in the id's tool's module
// Clears the pin of the block that holds the id; an unlocked record goes now, a locked one
// with its last release. Nothing happens when the block has no record.
void TKStringBlockUnpin(uint32_t module, uint32_t id);
// Builds a resource string (marked as holding the loaded text) in memory of
// sizeof(TKcResString) bytes; the string releases the text when destroyed.
TKcResString* TKStringFromResourceCtor(void* string, uint32_t id);
// Shutdown: frees every record (pinned ones too) and the "Resource" pool.
void TKResourceTerm();
