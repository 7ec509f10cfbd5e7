// Typed allocation of framework objects and the completion of their construction.
// A factory writes `new (type, pool) TKcFoo(..., mode)`: TKNew takes the zero-filled block
// and ties it to the current error frame or to the undo log by the allocation type; the
// constructor ends with TKConstructed (object, mode). An error that leaves the constructor
// destroys the constructed parts and frees the block. Constructors initialise every field
// they read: what the block held before construction does not count. The TKcObject base
// comes first in every class, so that the block and the object share their address.
#pragma once

#include "framework/kernel/tkmemory.h"

#include <cstddef>
#include <cstdint>

class TKcObject;

// Allocation types, X(name, type, flags-word code). Any other type (0 included) is an
// object of the current frame: code 0x11, a clean-up-only frame open while it is built.
#define TK_ALLOC_TYPES(X) \
    X(kTKAllocFrameTemp, 1, 0x0021) /* deleted when the current frame ends */ \
    X(kTKAllocOnError, 2, 0x0041) /* deleted only if an error unwinds the frame */ \
    X(kTKAllocUnmanaged, 16, 0x0081) /* tied to nothing */ \
    X(kTKAllocUndoable, 0x2000, 0x0009) /* its creation stays in the open undo step */ \
    X(kTKAllocTracked, 0x4000, 0x0101) /* guarded by the undo log while it is built */

enum TKAllocType : uint16_t {
#define TK_ALLOC_TYPE_ENUM(name, type, code) name = type,
    TK_ALLOC_TYPES(TK_ALLOC_TYPE_ENUM)
#undef TK_ALLOC_TYPE_ENUM
};
inline constexpr uint16_t kTKAllocCodeFrame = 0x0011;

// Bits of an object's flags word.
enum : uint16_t {
    kTKObjMadeByNew = 0x001,  // TKNew made it, so deletions can go to the undo log
    kTKObjUndoable = 0x008,
    kTKObjMarkOpen = 0x010,  // a clean-up-only frame is open for its construction
    kTKObjTracked = 0x100,
};

// Construction modes: a base part of a derived constructor, an object TKNew did not make.
inline constexpr uint16_t kTKModeBase = 0x8000;
inline constexpr uint16_t kTKModeNotNew = 0x1000;

// The flags-word code of an allocation type.
uint16_t TKAllocCode(uint16_t type);
// A zero-filled block for an object of the type, tied as the type says (types 0x2000 and
// 0x4000 count as 0 while the undo log is suspended); never null, raises out of memory.
// Use it through the operator new of TKcObject, so that a failing constructor frees it.
void* TKNew(uint32_t size, uint16_t type, TKPoolId pool);
// Completes a construction; every constructor calls it last with its own mode.
void TKConstructed(TKcObject* object, uint16_t mode);

// --- Kernel-internal: the constructions in progress ---
// The flags-word code TKNew gave the block, or 0 when TKNew did not make it.
uint16_t TKConstructionCode(const void* block);
// Whether the object's construction has not yet completed.
bool TKUnderConstruction(const void* block);
// How many constructions have begun and not completed (none between commands).
size_t TKConstructionsInProgress();
// The block of a construction that failed: unties it and frees it.
void TKAbandonConstruction(void* block);
