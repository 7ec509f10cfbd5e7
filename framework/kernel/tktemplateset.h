// Compiled user-interface templates: the template module of a tool (resource 300 of its
// language module, compiled from a .templates text), checked whole when it is loaded, and the
// sets that TKRunTemplate searches for a template by its handle.
//
// Module layout (little-endian): "VTM1", the tool index (16 bits), the template count n (16
// bits), the module's size in bytes (32 bits), then n offsets (16 bits each, ascending) into the
// module. A template at offset o is its handle (32 bits: the tool index in the high half, o in
// the low half), its step count (8 bits) and its steps, each an opcode byte and a command id (32
// bits). Opcodes: 'e' enable, 'd' disable, 'c' check, 'u' uncheck, 's' show, 'h' hide, and 'r'
// run, whose word is the handle of another template of the module (the handles name fixed
// places, so a long template lies further on and a short one runs it). A template ends before
// the next one begins; bytes between templates are zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint32_t kTKTemplateResourceType = 300;
inline constexpr uint32_t kTKTemplateResourceId = 1;

// One step of a template: what happens to the item of a command id.
enum class TKTemplateStep : uint8_t {
    kEnable = 'e',
    kDisable = 'd',
    kCheck = 'c',
    kUncheck = 'u',
    kShow = 's',
    kHide = 'h',
    kRun = 'r',  // the id is a template's handle
};

struct TKTemplateSet {
    uint32_t toolIndex = 0;
    std::vector<uint8_t> bytes;  // the module, checked
    TKTemplateSet* inner = nullptr;  // searched after this set, then next; not owned
    TKTemplateSet* next = nullptr;
};

// The module's bytes checked and copied into the set: kTKErrReadFailed is raised for a module
// that is truncated, names another size, holds an offset outside it or out of order, a
// template whose handle does not name its own place, runs into the next template or past the
// end, a step that is no opcode, or a run of a handle that names no template of the module.
void TKTemplateSetLoad(TKTemplateSet* set, const uint8_t* bytes, size_t size);

// The template module of a language module loaded into the set (TKTemplateSetLoad's checks
// and refusal); false, the set left as it was, when the module holds none.
bool TKTemplateSetFromModule(TKTemplateSet* set, uint32_t module);

// The template of the handle in the set, else in its inner set and then its next set (each
// searched the same way): its steps as (opcode, command id) pairs; false when none holds it.
bool TKTemplateFind(const TKTemplateSet* set, uint32_t handle,
                    std::vector<std::pair<TKTemplateStep, uint32_t>>* steps);
