// Chunked memory streams: a sequence of separately allocated chunks, written by appending
// whole chunks and read across them, and saved in an archive as chunk lengths (tag 773)
// and chunk bodies in block pieces. The owner keeps the chunk count itself.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrarray.h"

#include <cstdint>

inline constexpr uint32_t kTKChunkLengthsInHeader = 12;

class TKStreamChunk : public TKcObject {
public:
    TKStreamChunk(uint32_t capacity, uint16_t mode);  // data from the general pool
    ~TKStreamChunk() override;
    void Grow(uint32_t capacity);  // keeps the bytes used

    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t used = 0;
};

class TKcChunkStream : public TKcObject {
public:
    explicit TKcChunkStream(uint16_t mode);  // TKChunkStreamCtor: empty
    ~TKcChunkStream() override;  // deletes the chunks from the last to the first

    TKStreamChunk* Chunk(uint32_t index) const
    {
        return static_cast<TKStreamChunk*>(chunks.At(int32_t(index)));
    }

    TKcPtrArray chunks;
    uint8_t flag = 1;
    uint32_t readPos = 0;  // bytes consumed
    uint32_t total = 0;
    uint32_t index = 0;  // the current chunk
    uint32_t offset = 0;  // in the current chunk
    uint32_t count = 0;  // chunks in use
    uint8_t mode = 0;  // 1 writing
    uint32_t value = 0;
};

// Mode 1 (writing) clears the total; index, offset and read position become 0.
void TKChunkStreamBegin(TKcChunkStream* stream, uint8_t mode, uint32_t value);
// Puts length bytes in the chunk at the current index (grown when smaller) or a new one; 1.
uint32_t TKChunkStreamAppend(TKcChunkStream* stream, const void* data, uint32_t length);
// Reads from the first chunk on after n bytes: 0, or 1 (nothing moved) when the total is less.
uint32_t TKChunkStreamSkip(TKcChunkStream* stream, uint32_t n);
// Reads up to length of the bytes not yet consumed, across chunks; *got the bytes read; 1.
uint32_t TKChunkStreamRead(TKcChunkStream* stream, void* buffer, uint32_t length, uint32_t* got);
// After writing, deletes the chunks beyond the count; the mode becomes 0.
void TKChunkStreamEnd(TKcChunkStream* stream);
inline uint32_t TKChunkStreamCount(const TKcChunkStream* stream) { return stream->count; }

// One record of tag 773 with the lengths of the first min(count, 12) chunks.
void TKChunkStreamSaveHeader(TKcChunkStream* stream, TKArchiveRecord* record);
// Each chunk's bytes in block pieces; from the 13th on preceded by its tag-773 length.
void TKChunkStreamSaveBody(TKcChunkStream* stream, TKArchiveRecord* record);
// Reads the tag-773 record into lengths (room for 12); a record of more than count or 12
// lengths, or not whole words, is refused with kTKErrReadFailed.
void TKChunkStreamLoadHeader(TKcChunkStream* stream, TKArchiveRecord* record, uint32_t* lengths,
                             uint32_t count);
// Reads count chunks; a chunk takes memory only as its pieces arrive.
void TKChunkStreamLoadBody(TKcChunkStream* stream, TKArchiveRecord* record, const uint32_t* lengths,
                           uint32_t count);
