// The stream archive: records collected in a buffer of one block and one largest record,
// written to the stream in whole blocks, and read back without splitting a record.
#include "framework/kernel/tkarchive.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstream_internal.h"
#include "framework/kernel/tktext.h"

#include <cstring>

namespace {

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Makes at least need bytes available at the read position, reading on when the stream has
// more; whether they are there.
bool Fill(TKcStreamArchive* a, uint32_t need)
{
    uint32_t held = a->writePos - a->readPos;
    if (held >= need) return true;
    std::memmove(a->buffer, a->buffer + a->readPos, held);
    a->readPos = 0;
    a->writePos = held;
    while (a->writePos < need && !a->atEnd) {
        uint32_t got = 0;
        a->stream->Read(a->buffer + a->writePos, kTKArchiveBufferSize - a->writePos, &got);
        if (got == 0) a->atEnd = true;
        a->writePos += got;
        a->progress += got;
    }
    return a->writePos >= need;
}

}  // namespace

TKcStreamArchive::TKcStreamArchive(uint16_t mode)
    : buffer(static_cast<uint8_t*>(TKMemAlloc(kTKGeneralPool, kTKArchiveBufferSize, 0, kTKCleanupKeep)))
{
    TKConstructed(this, mode);
}

TKcStreamArchive::~TKcStreamArchive() { TKMemFree(buffer); }

void TKcStreamArchive::Open(TKcStream* on, uint8_t how)
{
    stream = on;
    mode = how;
    readPos = writePos = 0;
    atEnd = open = false;
    cursor = recordEnd = nullptr;
}

void TKcStreamArchive::Close()
{
    if (mode == kTKArchiveWriting && writePos) {
        stream->Write(buffer, writePos);
        progress += writePos;
        writePos = 0;
    }
    open = false;
    cursor = recordEnd = nullptr;
}

bool TKcStreamArchive::Peek(uint16_t* nextTag, uint16_t* nextLength)
{
    if (mode != kTKArchiveReading) TKStreamFail(kTKErrReadFailed);
    if (!Fill(this, kTKArchiveRecordHead)) {
        if (writePos == readPos) return false;
        TKStreamFail(kTKErrReadFailed);  // a record cut inside its head
    }
    const uint8_t* head = buffer + readPos;
    const uint16_t length = Get16(head + 2);
    // No writer makes a longer record; one that claims more is damaged.
    if (length > kTKArchivePieceSize || !Fill(this, kTKArchiveRecordHead + length))
        TKStreamFail(kTKErrReadFailed);
    head = buffer + readPos;
    if (nextTag) *nextTag = Get16(head);
    if (nextLength) *nextLength = length;
    return true;
}

void TKcStreamArchive::BeginRecord(uint16_t wanted)
{
    if (open) TKStreamFail(kTKErrNotSupported);  // records do not nest
    if (mode == kTKArchiveWriting) {
        cursor = buffer + writePos + kTKArchiveRecordHead;
        recordEnd = cursor + kTKArchivePieceSize;
    } else {
        uint16_t found = 0, length = 0;
        if (!Peek(&found, &length)) TKStreamFail(kTKErrReadFailed);
        if (found != wanted) TKStreamFail(kTKErrTruncateFailed);
        cursor = buffer + readPos + kTKArchiveRecordHead;
        recordEnd = cursor + length;
        if (cipher) cipher->Decipher(cursor, length);
    }
    tag = wanted;
    open = true;
}

void TKcStreamArchive::EndRecord()
{
    if (!open) TKStreamFail(kTKErrNotSupported);
    uint8_t* payload = buffer + (mode == kTKArchiveWriting ? writePos : readPos) + kTKArchiveRecordHead;
    open = false;
    if (mode == kTKArchiveWriting) {
        const uint16_t length = uint16_t(cursor - payload);
        if (cipher) cipher->Encipher(payload, length);
        TKArchiveAppendRecord(this, tag, length);
    } else {
        readPos += kTKArchiveRecordHead + uint32_t(recordEnd - payload);
    }
    cursor = recordEnd = nullptr;
}

void TKArchiveAppendRecord(TKcStreamArchive* a, uint16_t tag, uint16_t length)
{
    Put16(a->buffer + a->writePos, tag);
    Put16(a->buffer + a->writePos + 2, length);
    a->writePos += kTKArchiveRecordHead + length;
    if (a->writePos > kTKArchiveBlockSize) {
        a->stream->Write(a->buffer, kTKArchiveBlockSize);
        a->progress += kTKArchiveBlockSize;
        a->writePos -= kTKArchiveBlockSize;
        std::memmove(a->buffer, a->buffer + kTKArchiveBlockSize, a->writePos);
    }
}

void TKArchivePutBytes(TKcArchive* a, const void* data, uint32_t count)
{
    if (!a->cursor || count > uint32_t(a->recordEnd - a->cursor)) TKStreamFail(kTKErrWriteFailed);
    std::memcpy(a->cursor, data, count);
    a->cursor += count;
}

void TKMemStreamRead(TKcArchive* a, void* buffer, uint32_t count)
{
    if (!a->cursor || count > uint32_t(a->recordEnd - a->cursor)) TKStreamFail(kTKErrReadFailed);
    std::memcpy(buffer, a->cursor, count);
    a->cursor += count;
}

void TKArchivePutWord(TKcArchive* a, uint32_t word)
{
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    TKArchivePutBytes(a, bytes, 4);
}

uint32_t TKArchiveGetWord(TKcArchive* a)
{
    uint8_t b[4];
    TKMemStreamRead(a, b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

namespace {

uint32_t PieceSizeOf(TKcArchive* a)
{
    const uint32_t s = a->PieceSize();
    if (s == 0 || s > kTKArchivePieceSize) TKStreamFail(kTKErrNotSupported);
    return s;
}

}  // namespace

uint32_t TKArchiveWriteBlock(TKcArchive* a, const void* data, uint32_t length)
{
    const uint32_t s = PieceSizeOf(a);
    const uint32_t n = length / s;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i <= n; ++i) {
        a->BeginRecord(kTKTagBlockPiece);
        TKArchivePutBytes(a, bytes + size_t(i) * s, i < n ? s : length % s);
        a->EndRecord();
    }
    return n + 1;
}

void TKArchiveReadPiece(TKcArchive* a, void* buffer, uint32_t count)
{
    a->BeginRecord(kTKTagBlockPiece);
    TKMemStreamRead(a, buffer, count);
    a->EndRecord();
}

uint32_t TKArchiveReadBlock(TKcArchive* a, void* buffer, uint32_t length)
{
    const uint32_t s = PieceSizeOf(a);
    const uint32_t n = length / s;
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i <= n; ++i) TKArchiveReadPiece(a, bytes + size_t(i) * s, i < n ? s : length % s);
    return n + 1;
}

char* TKCopyTextAtCursor(const uint8_t** cursor, const uint8_t* end, char* buffer, uint32_t size)
{
    const auto* at = *cursor;
    const auto* nul = at < end ? static_cast<const uint8_t*>(std::memchr(at, 0, size_t(end - at))) : nullptr;
    if (!nul || uint32_t(nul - at) >= size) return nullptr;
    const size_t n = size_t(nul - at) + 1;
    std::memcpy(buffer, at, n);
    *cursor = nul + 1;
    return buffer + n;
}

void TKArchiveGetText(TKcArchive* a, char* buffer, uint32_t size)
{
    if (!a->cursor || size == 0) TKStreamFail(kTKErrReadFailed);
    const uint8_t* at = a->cursor;
    if (TKCopyTextAtCursor(&at, a->recordEnd, buffer, size)) {
        a->cursor = const_cast<uint8_t*>(at);
        return;
    }
    const auto* nul = static_cast<const uint8_t*>(std::memchr(at, 0, size_t(a->recordEnd - at)));
    if (!nul) TKStreamFail(kTKErrReadFailed);  // a text without its end would run past the record
    char* out = buffer;
    const TKCopyTruncatedRecord cut{reinterpret_cast<const char*>(at), int32_t(nul - at), &out, size, 0, 1};
    TKStrCopyTruncated(&cut);
    a->cursor = const_cast<uint8_t*>(nul) + 1;
}

void TKcArchive::ReadText(char* buffer, uint32_t size) { TKArchiveGetText(this, buffer, size); }

void TKcStreamArchive::ReadText(char* out, uint32_t size)
{
    if (!(flags & kTKArchiveConvertTexts)) {
        TKArchiveGetText(this, out, size);
        return;
    }
    if (!cursor || size == 0) TKStreamFail(kTKErrReadFailed);
    const auto* nul = static_cast<const uint8_t*>(std::memchr(cursor, 0, size_t(recordEnd - cursor)));
    if (!nul) TKStreamFail(kTKErrReadFailed);
    TKCharsetSetInfo(4, kTKQmbcs, group);
    uint32_t room = size - 1;
    const TKConvertRecord convert{
        reinterpret_cast<const char*>(cursor), int32_t(nul - cursor), 4, out, &room, 1};
    TKCharConvertRec(&convert);
    out[room < size ? room : size - 1] = '\0';
    cursor = const_cast<uint8_t*>(nul) + 1;
}
