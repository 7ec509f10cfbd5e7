// Chunked memory streams and their records in archives.
#include "framework/kernel/tkstreamchunk.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstream_internal.h"

#include <algorithm>
#include <cstring>

// Keeps a byte sequence in separately allocated chunks and moves it to and from archive records. A
// write pass begins in mode 1, appends whole chunks into the buffers of an earlier pass where
// there are some, and ends by deleting the leftovers. Reading and writing move the same index and
// offset, so the two passes cannot be interleaved. Saving does not write the chunk count, so the
// caller must supply it when loading.
TKStreamChunk::TKStreamChunk(uint32_t size, uint16_t m) : TKcObject(kTKModeBase)
{
    Grow(size);
    TKConstructed(this, m);
}

TKStreamChunk::~TKStreamChunk() { TKMemFree(data); }

void TKStreamChunk::Grow(uint32_t size)
{
    // The data test lets a new chunk of size 0 through, which then gets a one-byte buffer while
    // its capacity stays 0.
    if (size <= capacity && data) return;
    data = static_cast<uint8_t*>(TKMemRealloc(data, std::max(size, 1u), 0, kTKCleanupKeep));
    capacity = size;
}

TKcChunkStream::TKcChunkStream(uint16_t m) : TKcObject(kTKModeBase), chunks(0, 0xFFFFFFFF, 10, 0, 0, 0)
{
    TKConstructed(this, m);
}

TKcChunkStream::~TKcChunkStream()
{
    for (uint32_t i = chunks.Count(); i-- > 0;) delete Chunk(i);
}

void TKChunkStreamBegin(TKcChunkStream* s, uint8_t mode, uint32_t value)
{
    // The chunks and their count stay, so appends from index 0 on reuse the old buffers.
    if (mode == 1) s->total = 0;
    s->index = s->offset = s->readPos = 0;
    s->mode = mode;
    s->value = value;
}

uint32_t TKChunkStreamAppend(TKcChunkStream* s, const void* data, uint32_t length)
{
    TKStreamChunk* chunk = s->Chunk(s->index);
    if (chunk) {
        chunk->Grow(length);
    } else {
        chunk = new (kTKAllocUnmanaged, kTKGeneralPool) TKStreamChunk(length, 0);
        // Until the append succeeds nothing else refers to the chunk, so a failure deletes it
        // before raising again.
        TKCaught caught = TKCatch([&] { s->chunks.Append(chunk, 0); });
        if (caught) {
            delete chunk;
            TKThrow(caught.code);
        }
        s->index = s->chunks.Count() - 1;
    }
    if (length) std::memcpy(chunk->data, data, length);
    chunk->used = length;
    s->total += length;
    // The count follows the index: two appends over five old chunks leave it at 2, and ending the
    // pass deletes the other three.
    s->count = s->index = s->index + 1;
    return 1;
}

namespace {

// Moves index and offset to the read position, from the first chunk.
void Place(TKcChunkStream* s)
{
    uint32_t left = s->readPos;
    s->index = 0;
    // With chunks of 10 and 5 bytes, position 12 gives index 1, offset 2, and position 10 gives
    // index 1, offset 0. Empty chunks are stepped over.
    while (s->index < s->count && left >= s->Chunk(s->index)->used) {
        left -= s->Chunk(s->index)->used;
        ++s->index;
    }
    s->offset = left;
}

}  // namespace

uint32_t TKChunkStreamSkip(TKcChunkStream* s, uint32_t n)
{
    if (s->total < n) return 1;
    s->readPos = n;
    Place(s);
    return 0;
}

uint32_t TKChunkStreamRead(TKcChunkStream* s, void* buffer, uint32_t length, uint32_t* got)
{
    auto* to = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    // The inner minimum keeps the subtraction from wrapping when the read position lies beyond the
    // total.
    const uint32_t wanted = std::min(length, s->total - std::min(s->total, s->readPos));
    while (done < wanted && s->index < s->count) {
        TKStreamChunk* c = s->Chunk(s->index);
        if (s->offset >= c->used) {
            ++s->index;
            s->offset = 0;
            continue;
        }
        uint32_t run = std::min(wanted - done, c->used - s->offset);
        std::memcpy(to + done, c->data + s->offset, run);
        done += run;
        s->offset += run;
        s->readPos += run;
    }
    if (got) *got = done;
    return 1;
}

void TKChunkStreamEnd(TKcChunkStream* s)
{
    if (s->mode == 1)
        while (s->chunks.Count() > s->count) {
            TKStreamChunk* last = s->Chunk(s->chunks.Count() - 1);
            // Taken out of the array before it is deleted, so the array never holds a dead
            // pointer.
            s->chunks.RemoveLast(1, 0);
            delete last;
        }
    s->mode = 0;
}

void TKChunkStreamSaveHeader(TKcChunkStream* s, TKArchiveRecord* record)
{
    TKcArchive* a = record->saving;
    a->BeginRecord(kTKTagChunkLengths);
    for (uint32_t i = 0; i < std::min(s->count, kTKChunkLengthsInHeader); ++i)
        TKArchivePutWord(a, s->Chunk(i)->used);
    a->EndRecord();
}

void TKChunkStreamSaveBody(TKcChunkStream* s, TKArchiveRecord* record)
{
    TKcArchive* a = record->saving;
    for (uint32_t i = 0; i < s->count; ++i) {
        TKStreamChunk* c = s->Chunk(i);
        if (i >= kTKChunkLengthsInHeader) {
            a->BeginRecord(kTKTagChunkLengths);
            TKArchivePutWord(a, c->used);
            a->EndRecord();
        }
        TKArchiveWriteBlock(a, c->data, c->used);
    }
}

void TKChunkStreamLoadHeader(TKcChunkStream*, TKArchiveRecord* record, uint32_t* lengths, uint32_t count)
{
    TKcArchive* a = record->loading;
    a->BeginRecord(kTKTagChunkLengths);
    const uint32_t bytes = uint32_t(a->recordEnd - a->cursor);
    const uint32_t n = bytes / 4;
    // Checked before anything is stored, since lengths has room for no more. The number read is
    // not reported; entries beyond it keep what the caller put there.
    if (bytes % 4 || n > std::min(count, kTKChunkLengthsInHeader)) TKStreamFail(kTKErrReadFailed);
    for (uint32_t i = 0; i < n; ++i) lengths[i] = TKArchiveGetWord(a);
    a->EndRecord();
}

void TKChunkStreamLoadBody(TKcChunkStream* s, TKArchiveRecord* record, const uint32_t* lengths,
                           uint32_t count)
{
    TKcArchive* a = record->loading;
    TKChunkStreamBegin(s, 1, s->value);
    // Append sets the count only when it runs; without this, loading 0 chunks would keep the old
    // ones.
    s->count = 0;
    const uint32_t piece = a->PieceSize();
    // A piece size of 0 would divide by zero below.
    if (piece == 0 || piece > kTKArchivePieceSize) TKStreamFail(kTKErrNotSupported);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (i < kTKChunkLengthsInHeader) {
            length = lengths[i];
        } else {
            a->BeginRecord(kTKTagChunkLengths);
            length = TKArchiveGetWord(a);
            a->EndRecord();
        }
        // The length comes from the file: memory grows with the pieces that are really there.
        TKChunkStreamAppend(s, nullptr, 0);
        TKStreamChunk* c = s->Chunk(s->index - 1);
        // The last round reads the remainder: length 250 with pieces of 100 gives runs of 100, 100
        // and 50, and length 200 ends with a run of 0.
        for (uint32_t p = 0, n = length / piece; p <= n; ++p) {
            const uint32_t run = p < n ? piece : length % piece;
            // Capacity doubles up to the stated length: for 1000 bytes in pieces of 100, a new
            // chunk grows to 100, 200, 400, 800 and 1000.
            if (c->used + run > c->capacity)
                c->Grow(std::max(c->used + run, std::min(length, c->capacity * 2)));
            TKArchiveReadPiece(a, c->data + c->used, run);
            c->used += run;
        }
        // The empty append added nothing to the total, so the bytes are counted here.
        s->total += c->used;
    }
    TKChunkStreamEnd(s);
}
