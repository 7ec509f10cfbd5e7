// Chunked lists: growable sequences of fixed-size elements kept in chunks that never move,
// so an element's address stays valid while the list grows. Lists without a pool of their
// own live in the kernel's pool "ST"; a list in a caller's pool is freed with that pool.
// User-interface thread only.
#pragma once

#include "framework/kernel/tkmemory.h"

#include <cstddef>
#include <cstdint>

struct TKChunk;
struct TKChunkList;

// A position in a list, owned by the caller: the current chunk and the offset of the current
// element in it (0: before the chunk's first element; the chunk's used end: after its last).
struct TKChunkIter {
    TKChunkList* list = nullptr;
    TKChunk* chunk = nullptr;
    uint32_t elementSize = 0;
    uint32_t offset = 0;
};

// A new empty list of elements of elementSize bytes, perChunk to a chunk, in pool (0: "ST").
// Owned by the caller (TKChunkListFree). Out of memory raises kTKErrOutOfMemory; a zero size
// or count raises kTKErrBadArgument.
TKChunkList* TKFixedPoolCreate(uint16_t elementSize, uint16_t perChunk, TKPoolId pool);
// Frees every chunk and the header, unless the list lives in a caller's pool. Null is ignored.
void TKChunkListFree(TKChunkList* list);
// A new list in pool (0: "ST") holding copies of every element; owned by the caller.
TKChunkList* TKChunkListCopy(const TKChunkList* list, TKPoolId pool);

// Appends a copy of elementSize bytes at source; returns the new element (owned by the list).
void* TKChunkListAppendCopy(TKChunkList* list, const void* source);
// Appends an uninitialised element and leaves the iterator on it; returns its address.
void* TKChunkListAppendNew(TKChunkIter* iter);
// Removes the last element and returns its address, valid until the list next changes; 0 for
// an empty list. The iterator is left at the end of the list.
void* TKChunkListRemoveLast(TKChunkIter* iter);
void* TKChunkListFirst(const TKChunkList* list);  // the first element, 0 when empty
uint32_t TKChunkListCount(const TKChunkList* list);  // elements in the list
uint16_t TKChunkListElemSize(const TKChunkList* list);  // bytes of one element
uint32_t TKChunkListChunkSize(const TKChunkList* list);  // bytes of a chunk, head included

// Iterators. Each answers the element it lands on, or 0 when there is none.
void DBChunkIterBegin(TKChunkList* list, TKChunkIter* iter);  // before the first element
void TKChunkIterRewind(TKChunkIter* iter);  // back before the first element
void* DBChunkIterNext(TKChunkIter* iter);  // the next element, 0 after the last
void* TKChunkIterPrev(TKChunkIter* iter);  // the previous element, 0 before the first
void* TKChunkIterCurrent(const TKChunkIter* iter);
uint32_t TKChunkIterToEnd(TKChunkIter* iter);  // after the last element; answers the element size
// Puts the iterator on element n and answers n's index within its chunk; for n at or past
// the count the iterator goes to the end and the answer is -1.
int32_t TKChunkIterSeek(TKChunkIter* iter, uint32_t n);
