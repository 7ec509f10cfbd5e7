// Small blocks of the memory service: chunks of 16 KB, each holding blocks of one size class
// for one pool, carved from slabs that the C++ heap hands out, and the way from a block back to
// its chunk. Under the address sanitizer every byte of a chunk that no block owns is poisoned.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kSvcChunkBytes = 16 * 1024;
inline constexpr size_t kSvcSmallMax = 1024;  // larger blocks are allocations of their own
inline constexpr uint32_t kSvcSizeClasses = 21;

struct SvcChunk;

// What a pool holds in chunks: for every size class the chunks with a free block, and every
// chunk it owns.
struct SvcSmallBlocks {
    SvcChunk* room[kSvcSizeClasses] = {};
    SvcChunk* all = nullptr;
};

// A block of size bytes (1 to kSvcSmallMax) for the pool whose chunks these are, owner being
// the pool itself; null when no chunk can be had.
void* SvcSmallAllocate(SvcSmallBlocks& blocks, void* owner, size_t size);
// The chunk that holds the block, or null when the block is an allocation of its own.
SvcChunk* SvcChunkOf(const void* block);
void* SvcChunkOwner(const SvcChunk* chunk);
size_t SvcSmallSize(const SvcChunk* chunk, const void* block);  // the size it was asked for
// True when size can be kept in the block's place: the block then stands for size bytes.
bool SvcSmallResize(SvcChunk* chunk, void* block, size_t size);
// Gives the block back to its chunk; its size. A chunk left empty goes back to its slab unless
// it is the last of its class with room.
size_t SvcSmallFree(SvcSmallBlocks& blocks, SvcChunk* chunk, void* block);
void SvcSmallReleaseAll(SvcSmallBlocks& blocks);  // every chunk of the pool, whatever it holds
