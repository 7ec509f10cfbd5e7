// Iterators of chunked lists: stepping, seeking and rewinding across chunks.
#include "framework/kernel/tkchunk_internal.h"

namespace {

char* At(TKChunk* chunk, uint32_t offset) { return reinterpret_cast<char*>(chunk) + offset; }

}  // namespace

void DBChunkIterBegin(TKChunkList* list, TKChunkIter* iter)
{
    iter->list = list;
    TKChunkIterRewind(iter);
}

void TKChunkIterRewind(TKChunkIter* iter)
{
    iter->chunk = iter->list->first;
    iter->elementSize = iter->list->elementSize;
    iter->offset = 0;
}

void* DBChunkIterNext(TKChunkIter* iter)
{
    TKChunk* chunk = iter->chunk;
    uint32_t offset = iter->offset == 0 ? chunk->start : iter->offset + iter->elementSize;
    if (offset >= chunk->usedEnd) {
        // Past the end of this chunk: on to the next one that holds anything.
        TKChunk* next = chunk->next;
        while (next && next->usedEnd <= next->start) next = next->next;
        if (!next) {
            iter->offset = chunk->usedEnd > chunk->start ? chunk->usedEnd : iter->offset;
            return nullptr;
        }
        chunk = next;
        offset = chunk->start;
    }
    iter->chunk = chunk;
    iter->offset = offset;
    return At(chunk, offset);
}

void* TKChunkIterPrev(TKChunkIter* iter)
{
    TKChunk* chunk = iter->chunk;
    if (iter->offset > chunk->start) {
        iter->offset -= iter->elementSize;
        return At(chunk, iter->offset);
    }
    // Before the first element of this chunk: back to the last element of an earlier one.
    TKChunk* prev = chunk->prev;
    while (prev && prev->usedEnd <= prev->start) prev = prev->prev;
    if (!prev) {
        iter->offset = 0;
        return nullptr;
    }
    iter->chunk = prev;
    iter->offset = prev->usedEnd - iter->elementSize;
    return At(prev, iter->offset);
}

void* TKChunkIterCurrent(const TKChunkIter* iter)
{
    TKChunk* chunk = iter->chunk;
    if (iter->offset < chunk->start || iter->offset >= chunk->usedEnd) return nullptr;
    return At(chunk, iter->offset);
}

uint32_t TKChunkIterToEnd(TKChunkIter* iter)
{
    TKChunkList* list = iter->list;
    iter->chunk = list->last;
    iter->elementSize = list->elementSize;
    iter->offset = list->last->usedEnd;
    return list->elementSize;
}

int32_t TKChunkIterSeek(TKChunkIter* iter, uint32_t n)
{
    TKChunkList* list = iter->list;
    if (n >= list->count) {
        TKChunkIterToEnd(iter);
        return -1;
    }
    iter->elementSize = list->elementSize;
    for (TKChunk* chunk = list->first; chunk; chunk = chunk->next) {
        uint32_t held = (chunk->usedEnd - chunk->start) / list->elementSize;
        if (n < held) {
            iter->chunk = chunk;
            iter->offset = chunk->start + n * list->elementSize;
            return int32_t(n);
        }
        n -= held;
    }
    TKChunkIterToEnd(iter);
    return -1;
}
