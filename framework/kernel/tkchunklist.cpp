// Chunked lists: adding, copying, removing and freeing elements and their chunks.
#include "framework/kernel/tkchunk_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

TKPoolId gStPool = 0;

// Headers and chunks are taken untied, so exhaustion answers null and is raised here
// without a report.
void* TakeBlock(TKPoolId pool, uint32_t size)
{
    if (pool == 0) {
        if (gStPool == 0) gStPool = TKPoolCreate(1, 0, "ST", kTKCleanupNone);
        if (gStPool == 0) TKThrow(kTKErrOutOfMemory);
        pool = gStPool;
    }
    void* block = TKMemAlloc(pool, size, 0, kTKCleanupNone);
    if (!block) TKThrow(kTKErrOutOfMemory);
    return block;
}

void ResetChunk(TKChunk* chunk, uint32_t chunkSize, uint32_t elementSize)
{
    chunk->start = kTKChunkHead;
    chunk->usedEnd = kTKChunkHead;
    chunk->limit = chunkSize - elementSize;
}

// The chunk emptied by the last removal is kept so that the removed element stays readable;
// any later change of the list reuses or frees it.
void DropSpare(TKChunkList* list)
{
    if (!list->spare) return;
    TKChunkRelease(list, list->spare);
    list->spare = nullptr;
}

// Room for one more element at the end, in a new chunk when the last is full.
void* Grow(TKChunkList* list)
{
    TKChunk* last = list->last;
    if (last->usedEnd > last->limit) last = TKChunkAdd(list);
    void* element = reinterpret_cast<char*>(last) + last->usedEnd;
    last->usedEnd += list->elementSize;
    list->count++;
    return element;
}

// Frees the chunks and the header in any pool: a list that no one can reach any more.
void FreeWhole(TKChunkList* list)
{
    TKMemFree(list->spare);
    for (TKChunk* chunk = list->first; chunk;) {
        TKChunk* next = chunk->next;
        TKMemFree(chunk);
        chunk = next;
    }
    TKMemFree(list);
}

}  // namespace

TKPoolId TKChunkStPool() { return gStPool; }

void TKChunkRelease(const TKChunkList* list, void* block)
{
    if (list->pool == 0) TKMemFree(block);
}

TKChunk* TKChunkAdd(TKChunkList* list)
{
    TKChunk* chunk = list->spare;
    list->spare = nullptr;
    if (!chunk) chunk = static_cast<TKChunk*>(TakeBlock(list->pool, list->chunkSize));
    ResetChunk(chunk, list->chunkSize, list->elementSize);
    chunk->prev = list->last;
    chunk->next = nullptr;
    list->last->next = chunk;
    list->last = chunk;
    list->chunkCount++;
    return chunk;
}

TKChunkList* TKFixedPoolCreate(uint16_t elementSize, uint16_t perChunk, TKPoolId pool)
{
    if (elementSize == 0 || perChunk == 0) TKThrow(kTKErrBadArgument);
    auto* list = static_cast<TKChunkList*>(TakeBlock(pool, sizeof(TKChunkList)));
    memset(list, 0, sizeof *list);
    list->elementSize = elementSize;
    list->chunkSize = uint32_t(elementSize) * perChunk + kTKChunkHead;
    list->pool = pool;
    TKChunk* chunk = nullptr;
    TKCaught caught = TKCatch([&] { chunk = static_cast<TKChunk*>(TakeBlock(pool, list->chunkSize)); });
    if (caught) {
        TKMemFree(list);
        TKThrow(caught.code);
    }
    ResetChunk(chunk, list->chunkSize, elementSize);
    chunk->prev = chunk->next = nullptr;
    list->first = list->last = chunk;
    return list;
}

void TKChunkListFree(TKChunkList* list)
{
    if (list && list->pool == 0) FreeWhole(list);
}

TKChunkList* TKChunkListCopy(const TKChunkList* list, TKPoolId pool)
{
    uint32_t perChunk = (list->chunkSize - kTKChunkHead) / list->elementSize;
    TKChunkList* copy = TKFixedPoolCreate(list->elementSize, uint16_t(perChunk), pool);
    TKCaught caught = TKCatch([&] {
        for (const TKChunk* chunk = list->first; chunk; chunk = chunk->next) {
            const char* base = reinterpret_cast<const char*>(chunk);
            for (uint32_t at = chunk->start; at < chunk->usedEnd; at += list->elementSize)
                memcpy(Grow(copy), base + at, list->elementSize);
        }
    });
    if (caught) {
        FreeWhole(copy);
        TKThrow(caught.code);
    }
    return copy;
}

void* TKChunkListAppendCopy(TKChunkList* list, const void* source)
{
    void* element = Grow(list);
    memcpy(element, source, list->elementSize);
    return element;
}

void* TKChunkListAppendNew(TKChunkIter* iter)
{
    TKChunkList* list = iter->list;
    void* element = Grow(list);
    iter->chunk = list->last;
    iter->elementSize = list->elementSize;
    iter->offset = list->last->usedEnd - list->elementSize;
    return element;
}

void* TKChunkListRemoveLast(TKChunkIter* iter)
{
    TKChunkList* list = iter->list;
    DropSpare(list);
    if (list->count == 0) {
        list->first->start = list->first->usedEnd = kTKChunkHead;
        TKChunkIterToEnd(iter);
        return nullptr;
    }
    list->count--;
    TKChunk* chunk = list->last;
    chunk->usedEnd -= list->elementSize;
    void* element = reinterpret_cast<char*>(chunk) + chunk->usedEnd;
    if (chunk->usedEnd == chunk->start && chunk != list->first) {
        list->last = chunk->prev;
        list->last->next = nullptr;
        list->chunkCount--;
        list->spare = chunk;
    }
    TKChunkIterToEnd(iter);
    return element;
}

void* TKChunkListFirst(const TKChunkList* list)
{
    if (list->count == 0) return nullptr;
    for (TKChunk* chunk = list->first; chunk; chunk = chunk->next)
        if (chunk->usedEnd > chunk->start) return reinterpret_cast<char*>(chunk) + chunk->start;
    return nullptr;
}

uint32_t TKChunkListCount(const TKChunkList* list) { return list->count; }
uint16_t TKChunkListElemSize(const TKChunkList* list) { return list->elementSize; }
uint32_t TKChunkListChunkSize(const TKChunkList* list) { return list->chunkSize; }
