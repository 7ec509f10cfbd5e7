// Small blocks carved from chunks: a chunk of 16 KB holds blocks of one size class for one
// pool, with the size each block was asked for beside the blocks; chunks come from slabs of 32
// that the C++ heap hands out, and a slab goes back once none of its chunks is in use.
#include "platform/services/svcmemory_internal.h"

#include "platform/services/svclinks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYN_SVC_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VYN_SVC_POISON 1
#endif
#ifdef VYN_SVC_POISON
#include <sanitizer/asan_interface.h>
#define SVC_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SVC_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SVC_POISON(p, n) ((void)(p), (void)(n))
#define SVC_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr uint32_t kSlabChunks = 32;
constexpr uint32_t kSizesOfClasses[kSvcSizeClasses] = {8,   16,  32,  48,  64,  80,  96,  112, 128, 160, 192,
                                                       224, 256, 320, 384, 448, 512, 640, 768, 896, 1024};
static_assert(kSizesOfClasses[kSvcSizeClasses - 1] == kSvcSmallMax);

struct Slab;

}  // namespace

// At the start of its 16 KB, followed by one size entry per block (the bytes short of the
// block's size up to 256, else the size itself), then the blocks, 16-aligned.
struct SvcChunk {
    void* owner;
    Slab* slab;
    SvcChunk* prev;  // among the chunks of its class with room
    SvcChunk* next;
    SvcChunk* allPrev;  // among every chunk of the pool
    SvcChunk* allNext;
    void* freeList;  // blocks given back, linked through their first word
    uint32_t blockSize;
    uint32_t capacity;
    uint32_t used;
    uint32_t fresh;  // blocks never handed out start here
    uint32_t firstOffset;
    uint8_t sizeClass;
    bool inRoom;
};

namespace {

struct Slab {
    char* raw;  // the heap's block
    uintptr_t first;  // the first chunk, aligned to its size
    uint32_t freeMask;  // chunks not in use
};

// Slabs by address, for the way from a block back to its chunk. Never destroyed: blocks of
// pools that outlive the program's static objects stay reachable.
std::vector<Slab*>& Slabs()
{
    static auto* slabs = new std::vector<Slab*>;
    return *slabs;
}

uint32_t ClassOf(size_t size)
{
    if (size <= 8) return 0;
    if (size <= 128) return uint32_t((size + 15) / 16);
    if (size <= 256) return uint32_t(8 + (size - 128 + 31) / 32);
    if (size <= 512) return uint32_t(12 + (size - 256 + 63) / 64);
    return uint32_t(16 + (size - 512 + 127) / 128);
}

bool NarrowSizes(const SvcChunk* c) { return c->blockSize <= 256; }
uint8_t* Sizes(SvcChunk* c) { return reinterpret_cast<uint8_t*>(c + 1); }
const uint8_t* Sizes(const SvcChunk* c) { return reinterpret_cast<const uint8_t*>(c + 1); }
char* Blocks(SvcChunk* c) { return reinterpret_cast<char*>(c) + c->firstOffset; }
uint32_t IndexOf(const SvcChunk* c, const void* block)
{
    return uint32_t((static_cast<const char*>(block) - reinterpret_cast<const char*>(c) - c->firstOffset) /
                    c->blockSize);
}

size_t SizeAt(const SvcChunk* c, uint32_t i)
{
    if (NarrowSizes(c)) return c->blockSize - Sizes(c)[i];
    uint16_t s;
    std::memcpy(&s, Sizes(c) + 2 * i, sizeof s);
    return s;
}

void SetSize(SvcChunk* c, uint32_t i, size_t size)
{
    if (NarrowSizes(c)) {
        Sizes(c)[i] = uint8_t(c->blockSize - size);
        return;
    }
    uint16_t s = uint16_t(size);
    std::memcpy(Sizes(c) + 2 * i, &s, sizeof s);
}

Slab* NewSlab()
{
    auto* raw = static_cast<char*>(std::malloc((kSlabChunks + 1) * kSvcChunkBytes));
    if (!raw) return nullptr;
    auto* slab = new (std::nothrow) Slab{raw, 0, ~0u};
    if (!slab) {
        std::free(raw);
        return nullptr;
    }
    slab->first = (reinterpret_cast<uintptr_t>(raw) + kSvcChunkBytes - 1) & ~uintptr_t(kSvcChunkBytes - 1);
    SVC_POISON(raw, (kSlabChunks + 1) * kSvcChunkBytes);
    std::vector<Slab*>& slabs = Slabs();
    slabs.insert(std::upper_bound(slabs.begin(), slabs.end(), slab,
                                  [](const Slab* a, const Slab* b) { return a->first < b->first; }),
                 slab);
    return slab;
}

void FreeSlab(Slab* slab)
{
    std::vector<Slab*>& slabs = Slabs();
    slabs.erase(std::find(slabs.begin(), slabs.end(), slab));
    SVC_UNPOISON(slab->raw, (kSlabChunks + 1) * kSvcChunkBytes);
    std::free(slab->raw);
    delete slab;
}

SvcChunk* NewChunk(void* owner, uint32_t sizeClass)
{
    Slab* slab = nullptr;
    for (Slab* s : Slabs())
        if (s->freeMask) {
            slab = s;
            break;
        }
    if (!slab && !(slab = NewSlab())) return nullptr;
    uint32_t i = uint32_t(__builtin_ctz(slab->freeMask));
    slab->freeMask &= ~(1u << i);
    auto* c = reinterpret_cast<SvcChunk*>(slab->first + i * kSvcChunkBytes);
    SVC_UNPOISON(c, sizeof *c);
    uint32_t size = kSizesOfClasses[sizeClass], entry = size <= 256 ? 1 : 2;
    uint32_t capacity = uint32_t((kSvcChunkBytes - sizeof(SvcChunk) - 15) / (size + entry));
    uint32_t firstOffset = uint32_t((sizeof(SvcChunk) + capacity * entry + 15) & ~size_t(15));
    *c = SvcChunk{owner,
                  slab,
                  nullptr,
                  nullptr,
                  nullptr,
                  nullptr,
                  nullptr,
                  size,
                  capacity,
                  0,
                  0,
                  firstOffset,
                  uint8_t(sizeClass),
                  false};
    SVC_UNPOISON(Sizes(c), capacity * entry);
    return c;
}

void ReleaseChunk(SvcChunk* c)
{
    Slab* slab = c->slab;
    SVC_POISON(c, kSvcChunkBytes);
    slab->freeMask |= 1u << ((reinterpret_cast<uintptr_t>(c) - slab->first) / kSvcChunkBytes);
    if (slab->freeMask == ~0u) FreeSlab(slab);
}

// Lists of chunks, through either pair of links.
struct RoomLinks {
    static SvcChunk*& Prev(SvcChunk* c) { return c->prev; }
    static SvcChunk*& Next(SvcChunk* c) { return c->next; }
};
struct AllLinks {
    static SvcChunk*& Prev(SvcChunk* c) { return c->allPrev; }
    static SvcChunk*& Next(SvcChunk* c) { return c->allNext; }
};

template <typename L>
void PushFront(SvcChunk*& head, SvcChunk* c)
{
    L::Prev(c) = nullptr;
    L::Next(c) = head;
    if (head) L::Prev(head) = c;
    head = c;
}

template <typename L>
void Unlink(SvcChunk*& head, SvcChunk* c)
{
    if (L::Prev(c))
        L::Next(L::Prev(c)) = L::Next(c);
    else
        head = L::Next(c);
    if (L::Next(c)) L::Prev(L::Next(c)) = L::Prev(c);
    L::Prev(c) = L::Next(c) = nullptr;
}

}  // namespace

void* SvcSmallAllocate(SvcSmallBlocks& blocks, void* owner, size_t size)
{
    uint32_t k = ClassOf(size);
    SvcChunk* c = blocks.room[k];
    if (!c) {
        if (!(c = NewChunk(owner, k))) return nullptr;
        PushFront<AllLinks>(blocks.all, c);
        PushFront<RoomLinks>(blocks.room[k], c);
        c->inRoom = true;
    }
    char* block;
    // Blocks never handed out go first, so that a block given back rests before it is reused.
    if (c->fresh < c->capacity) {
        block = Blocks(c) + size_t(c->fresh++) * c->blockSize;
    } else {
        block = static_cast<char*>(c->freeList);
        SVC_UNPOISON(block, sizeof(void*));
        std::memcpy(&c->freeList, block, sizeof(void*));
    }
    SVC_UNPOISON(block, size);
    SetSize(c, IndexOf(c, block), size);
    if (++c->used == c->capacity) {
        Unlink<RoomLinks>(blocks.room[k], c);
        c->inRoom = false;
    }
    return block;
}

SvcChunk* SvcChunkOf(const void* block)
{
    uintptr_t at = reinterpret_cast<uintptr_t>(block);
    const std::vector<Slab*>& slabs = Slabs();
    auto it = std::upper_bound(slabs.begin(), slabs.end(), at,
                               [](uintptr_t a, const Slab* s) { return a < s->first; });
    if (it == slabs.begin()) return nullptr;
    const Slab* slab = *(it - 1);
    uintptr_t i = (at - slab->first) / kSvcChunkBytes;
    if (i >= kSlabChunks || (slab->freeMask & (1u << i))) return nullptr;
    return reinterpret_cast<SvcChunk*>(slab->first + i * kSvcChunkBytes);
}

void* SvcChunkOwner(const SvcChunk* chunk) { return chunk->owner; }

size_t SvcSmallSize(const SvcChunk* chunk, const void* block) { return SizeAt(chunk, IndexOf(chunk, block)); }

bool SvcSmallResize(SvcChunk* chunk, void* block, size_t size)
{
    if (size == 0 || ClassOf(size) != chunk->sizeClass) return false;
    SVC_POISON(block, chunk->blockSize);
    SVC_UNPOISON(block, size);
    SetSize(chunk, IndexOf(chunk, block), size);
    return true;
}

size_t SvcSmallFree(SvcSmallBlocks& blocks, SvcChunk* c, void* block)
{
    size_t size = SizeAt(c, IndexOf(c, block));
    SVC_UNPOISON(block, sizeof(void*));
    std::memcpy(block, &c->freeList, sizeof(void*));
    c->freeList = block;
    SVC_POISON(block, c->blockSize);
    --c->used;
    SvcChunk*& room = blocks.room[c->sizeClass];
    if (!c->inRoom) {
        PushFront<RoomLinks>(room, c);
        c->inRoom = true;
    } else if (c->used == 0 && (c->prev || c->next)) {
        Unlink<RoomLinks>(room, c);
        Unlink<AllLinks>(blocks.all, c);
        ReleaseChunk(c);
    }
    return size;
}

void SvcSmallReleaseAll(SvcSmallBlocks& blocks)
{
    for (SvcChunk* c = blocks.all; c;) {
        SvcChunk* next = c->allNext;
        ReleaseChunk(c);
        c = next;
    }
    blocks = SvcSmallBlocks{};
}
