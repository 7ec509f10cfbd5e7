// The undo log's own state: blocks, positions and the record table. Kernel-internal.
#pragma once

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <cstddef>
#include <cstdint>

// Data areas are this size; a larger request gets a block of exactly its size.
constexpr size_t kTKUndoBlockBytes = 16320;
// Records are laid out on this boundary, so pointer-sized fields stay aligned.
constexpr size_t kTKUndoAlign = 8;
// The largest record a 16-bit size can describe on that boundary.
constexpr size_t kTKUndoMaxRecord = 0xFFF8;

constexpr size_t TKUndoRound(size_t bytes) { return (bytes + kTKUndoAlign - 1) & ~(kTKUndoAlign - 1); }

// A block of the ring. The header comes from the objects pool, the data from the log's pool.
struct TKUndoBlock {
    TKUndoBlock* prev;
    TKUndoBlock* next;
    uint32_t flags;  // bit 0: the ring's sentinel
    uint32_t word;
    char* dataStart;
    char* dataEnd;
    char* first;  // first record
    char* end;  // where the next record goes
};

constexpr uint32_t kTKUndoSentinel = 0x1;

struct TKUndoCreationRecord;

struct TKUndoLog {
    TKcObject* owner;
    char* flushMark;  // first record not yet discarded; null until a block exists
    TKUndoBlock ring;  // sentinel; its prev is the current block
    TKUndoStep* oldest;
    TKUndoStep* newest;
    bool spareReuseDisabled;
    TKUndoBlock* spare;  // one emptied block kept in reserve
    void* focusWindow;
    TKPoolId pool;  // the pool "Undo"
    uint16_t level;  // open nesting level
    uint16_t undoableCount;
    uint16_t detachedBegins;
    uint16_t reservedSize;  // record reserved by TKUndoAlloc, not yet committed
    bool hold;
    bool flushEnabled;
    uint16_t maxSteps;
    TKUndoCreationRecord* creations;  // newest type-8 record, chained through their link field
    TKUndoCreationRecord* kept;  // type-8 records left in steps after construction, likewise
    bool suspended;
    bool discarding;
    bool holdPending;
    uint32_t savepointCounter;
    char* afterSavepoint;
    char* lastSavepoint;
    bool savepointsEnabled;
    bool inFlush;
    bool inEndStep;
    bool inSavepoint;
    bool created;
    const TKUndoUiHooks* hooks;
};

TKUndoLog& TKUndoState();

// Record layouts after the head. Addresses and pointers are pointer-sized.
struct TKUndoAddressRecord {  // types 0 (32-bit), 1, 2, 3; word: the old value
    TKUndoRecord head;
    void* address;
};
struct TKUndoPointerRecord {  // type 0 for a pointer-sized word
    TKUndoRecord head;
    void** address;
    void* old;
};
struct TKUndoMaskedRecord {  // type 4; word: old value & mask
    TKUndoRecord head;
    uint32_t* address;
    uint32_t mask;
};
struct TKUndoStyleRecord {  // type 5; word: the old id
    TKUndoRecord head;
    uint16_t* address;
    TKStyleMap* map;
};
struct TKUndoBlockRecord {  // types 6, 7, 9 (the object), 11 (the frame)
    TKUndoRecord head;
    void* block;
};
struct TKUndoCreationRecord {  // type 8
    TKUndoRecord head;
    TKcObject* object;
    TKUndoCreationRecord* link;  // the previous type-8 record
};
struct TKUndoCustomRecord {  // type 0xFFFF; payload follows
    TKUndoRecord head;
    TKUndoRoutine restore;
    TKUndoRoutine release;
};
struct TKUndoCustomExRecord {  // type 0xFFFE; payload follows
    TKUndoRecord head;
    TKUndoRoutine restore;
    TKUndoRoutine release;
    uintptr_t extra;
};

// --- Blocks and positions (tkundoblock.cpp) ---
// Space for a record of this many bytes at the current end (not yet entered).
char* TKUndoReserve(size_t bytes, bool rethrow);
// Reserves, writes the tag and enters a record of a fixed size; raises when out of memory.
TKUndoRecord* TKUndoAppend(uint16_t type, size_t bytes);
bool TKUndoAddBlock(size_t bytes, bool rethrow);
void TKUndoTrimBlocks();
void TKUndoFreeBlock(TKUndoBlock* block);
void TKUndoReleaseBlocks();  // frees every block and the spare
TKUndoBlock* TKUndoCurrentBlock();
char* TKUndoEnd();  // the current end of the log
// Cuts the log so that it ends at a position of the log.
void TKUndoCutAt(char* position);

// Walks records forwards across blocks.
struct TKUndoIter {
    TKUndoBlock* block;
    char* pos;
    bool Valid() const { return block != nullptr; }
    TKUndoRecord* Record() const { return reinterpret_cast<TKUndoRecord*>(pos); }
    void Next();
};
TKUndoIter TKUndoIterAt(char* position);  // invalid when the position is no record of the live log
TKUndoIter TKUndoIterStart();  // the flush mark

// --- Record table (tkundorecord.cpp) ---
bool TKUndoHasRestore(const TKUndoRecord* record);
void TKUndoRunRestore(TKUndoRecord* record);
void TKUndoRunRelease(TKUndoRecord* record);

// --- Steps (tkundostep.cpp) ---
void TKUndoStepHandler(TKUndoStep* step);
void TKUndoForgetSavepoint(const char* position);
// Runs release routines from a position: mode 0 one record, 1 one step with its nested
// steps, 2 to the end, 3 up to the next step record. Answers the position after them.
enum TKUndoDiscardMode { kTKDiscardOne = 0, kTKDiscardStep = 1, kTKDiscardToEnd = 2, kTKDiscardLoose = 3 };
char* TKUndoDiscardRecords(char* position, TKUndoDiscardMode mode);
void TKUndoDiscardStep(TKUndoStep* step, bool truncate);

// --- Objects (tkundoobject.cpp) ---
void TKUndoDisposeObject(TKcObject* object, bool constructed);  // a creation undone
void TKUndoDeleteObject(TKcObject* object);  // deleting destructor, flags 3
// Takes a record out of a chain of type-8 records; false when it is not there.
bool TKUndoUnchainCreation(TKUndoCreationRecord** chain, TKUndoCreationRecord* record);
// Sends a notice with its data on the application's notice hub, when there is one.
void TKUndoNotify(uint32_t notice, uintptr_t data);

// The largest payload of a record with a head of this many bytes; larger ones report
// out of memory (kTKErrOutOfMemory).
void TKUndoCheckSize(size_t headBytes, size_t payloadBytes);
TKUndoBlock* TKUndoNewBlock(size_t bytes);
