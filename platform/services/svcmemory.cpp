// The memory service: named pools with their counts, and failure injection. Small blocks are
// carved from chunks (svcchunks.cpp); larger ones are heap blocks of their own behind a header
// that links them into their pool.
#include "platform/services/svcmemory.h"

#include "platform/services/svclinks.h"
#include "platform/services/svcmemory_internal.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

namespace {

struct Pool;

// A large block is preceded by its header, which links it into its pool's list so that a pool
// can be destroyed with the blocks left in it.
struct alignas(16) Header {
    Pool* pool;
    Header* prev;
    Header* next;
    size_t size;
};

struct Pool {
    std::string name;
    uint32_t attributes = 0;
    SvcPool handle = 0;
    Header* head = nullptr;
    SvcSmallBlocks small;
    size_t bytes = 0;
    size_t blocks = 0;
};

std::unordered_map<SvcPool, std::unique_ptr<Pool>>& Pools()
{
    static std::unordered_map<SvcPool, std::unique_ptr<Pool>> pools;
    return pools;
}

SvcPool nextHandle = 0x10000;

uint32_t failCountdown = 0;
bool failSticky = false;
uint32_t failuresInjected = 0;

// True when this request is the one chosen to fail.
bool InjectFailure()
{
    if (failCountdown == 0) return false;
    if (failCountdown > 1) {
        --failCountdown;
        return false;
    }
    if (!failSticky) failCountdown = 0;
    ++failuresInjected;
    return true;
}

Pool* FindPool(SvcPool handle)
{
    auto it = Pools().find(handle);
    return it == Pools().end() ? nullptr : it->second.get();
}

Header* HeaderOf(const void* block) { return static_cast<Header*>(const_cast<void*>(block)) - 1; }

void Link(Pool* pool, Header* h)
{
    h->pool = pool;
    SvcListPushFront(pool->head, h);
    pool->bytes += h->size;
    ++pool->blocks;
}

void Unlink(Header* h)
{
    Pool* pool = h->pool;
    SvcListUnlink(pool->head, h);
    pool->bytes -= h->size;
    --pool->blocks;
}

bool SizeFits(size_t size) { return size <= SIZE_MAX - sizeof(Header); }

// A block of the pool, from a chunk or of its own; null when the heap has no room.
void* AllocateIn(Pool* pool, size_t size)
{
    if (size <= kSvcSmallMax) {
        void* block = SvcSmallAllocate(pool->small, pool, size);
        if (!block) return nullptr;
        pool->bytes += size;
        ++pool->blocks;
        return block;
    }
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) return nullptr;
    h->size = size;
    Link(pool, h);
    return h + 1;
}

void FreeSmall(SvcChunk* chunk, void* block)
{
    auto* pool = static_cast<Pool*>(SvcChunkOwner(chunk));
    pool->bytes -= SvcSmallFree(pool->small, chunk, block);
    --pool->blocks;
}

}  // namespace

SvcMemory& SvcMemoryService()
{
    static SvcMemory service;
    return service;
}

void SvcMemory::InitHeap(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e)
{
    const uint32_t values[5] = {a, b, c, d, e};
    std::memcpy(heap_, values, sizeof heap_);
}

SvcPool SvcMemory::CreatePool(const char* name, uint32_t attributes, uint16_t, uint16_t)
{
    if (InjectFailure()) return 0;
    auto pool = std::make_unique<Pool>();
    pool->name = name ? name : "";
    pool->attributes = attributes;
    pool->handle = nextHandle++;
    SvcPool handle = pool->handle;
    Pools().emplace(handle, std::move(pool));
    return handle;
}

void SvcMemory::DestroyPool(SvcPool handle)
{
    auto it = Pools().find(handle);
    if (it == Pools().end()) return;
    for (Header* h = it->second->head; h;) {
        Header* next = h->next;
        std::free(h);
        h = next;
    }
    SvcSmallReleaseAll(it->second->small);
    Pools().erase(it);
}

void* SvcMemory::Allocate(SvcPool handle, size_t size, uint16_t flags)
{
    Pool* pool = FindPool(handle);
    if (!pool || !SizeFits(size) || InjectFailure()) return nullptr;
    void* block = AllocateIn(pool, size);
    if (block && (flags & kSvcZeroFill)) std::memset(block, 0, size);
    return block;
}

void* SvcMemory::Reallocate(void* block, size_t size, uint16_t flags)
{
    if (!block || !SizeFits(size) || InjectFailure()) return nullptr;
    if (SvcChunk* chunk = SvcChunkOf(block)) {
        auto* pool = static_cast<Pool*>(SvcChunkOwner(chunk));
        size_t old = SvcSmallSize(chunk, block);
        void* result = block;
        if (SvcSmallResize(chunk, block, size)) {
            pool->bytes += size - old;
        } else {
            if (!(result = AllocateIn(pool, size))) return nullptr;
            std::memcpy(result, block, old < size ? old : size);
            FreeSmall(chunk, block);
        }
        if ((flags & kSvcZeroFill) && size > old)
            std::memset(static_cast<char*>(result) + old, 0, size - old);
        return result;
    }
    Header* h = HeaderOf(block);
    Pool* pool = h->pool;
    size_t old = h->size;
    Unlink(h);
    auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + size));
    if (!moved) {
        Link(pool, h);
        return nullptr;
    }
    moved->size = size;
    Link(pool, moved);
    void* result = moved + 1;
    if ((flags & kSvcZeroFill) && size > old) std::memset(static_cast<char*>(result) + old, 0, size - old);
    return result;
}

size_t SvcMemory::Size(const void* block) const
{
    if (!block) return 0;
    if (const SvcChunk* chunk = SvcChunkOf(block)) return SvcSmallSize(chunk, block);
    return HeaderOf(block)->size;
}

void SvcMemory::Free(void* block)
{
    if (!block) return;
    if (SvcChunk* chunk = SvcChunkOf(block)) return FreeSmall(chunk, block);
    Header* h = HeaderOf(block);
    Unlink(h);
    std::free(h);
}

void SvcMemory::FreeInPool(SvcPool handle, void* block, size_t)
{
    if (!block) return;
    SvcChunk* chunk = SvcChunkOf(block);
    Pool* owner = chunk ? static_cast<Pool*>(SvcChunkOwner(chunk)) : HeaderOf(block)->pool;
    if (owner != FindPool(handle)) return;
    Free(block);
}

size_t SvcMemory::BytesInUse(SvcPool handle) const
{
    Pool* pool = FindPool(handle);
    return pool ? pool->bytes : 0;
}

size_t SvcMemory::BlocksInUse(SvcPool handle) const
{
    Pool* pool = FindPool(handle);
    return pool ? pool->blocks : 0;
}

bool SvcMemory::PoolExists(SvcPool handle) const { return FindPool(handle) != nullptr; }

const char* SvcMemory::PoolName(SvcPool handle) const
{
    Pool* pool = FindPool(handle);
    return pool ? pool->name.c_str() : nullptr;
}

void SvcFailAllocation(uint32_t nth, bool sticky)
{
    failCountdown = nth;
    failSticky = sticky;
    failuresInjected = 0;
}

uint32_t SvcFailuresInjected() { return failuresInjected; }
