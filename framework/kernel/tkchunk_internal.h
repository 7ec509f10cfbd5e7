// The layout of chunked lists, shared by the list and iterator files. Kernel-internal.
#pragma once

#include "framework/kernel/tkchunk.h"

// A chunk: this head, then the elements from `start` to `usedEnd`. Offsets count from the
// chunk's first byte and are 32-bit, so chunks of any element size and count stay sound.
struct TKChunk {
    TKChunk* prev;
    TKChunk* next;
    uint32_t start;  // offset of the first element, just past the head
    uint32_t usedEnd;  // offset after the last element; the start when empty
    uint32_t limit;  // chunk size - element size: the last offset an element may start at
    uint32_t pad;
};

struct TKChunkList {
    TKChunk* first;
    TKChunk* last;  // appends go here
    uint16_t elementSize;
    uint32_t chunkSize;  // element size x elements per chunk + head
    uint32_t count;
    uint32_t chunkCount;  // chunks after the first
    TKPoolId pool;  // the caller's pool, or 0 for "ST"
    TKChunk* spare;  // the chunk emptied by the last removal, kept until the list next changes
};

constexpr uint32_t kTKChunkHead = sizeof(TKChunk);

// A new chunk of the list's chunk size, linked after the last; raises when out of memory.
TKChunk* TKChunkAdd(TKChunkList* list);
// Returns a block to the list's pool (freed in "ST"; left to the pool's owner otherwise).
void TKChunkRelease(const TKChunkList* list, void* block);
// The kernel's pool "ST", 0 until a list without a pool of its own has been made.
TKPoolId TKChunkStPool();
