// Strings in archives: length, kind and bytes inside the open record, or, for a text that
// does not fit there, a long form whose bytes follow the record as block pieces.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstream_internal.h"

#include <cstring>

namespace {

// The 16-bit length that announces the long form: no record holds 65535 bytes, so no text
// saved in the short form can carry it.
constexpr uint16_t kLongForm = 0xFFFF;
constexpr uint32_t kShortHead = 4;

void Put16(TKcArchive* a, uint16_t v)
{
    const uint8_t bytes[2] = {uint8_t(v), uint8_t(v >> 8)};
    TKArchivePutBytes(a, bytes, 2);
}

uint16_t Get16(TKcArchive* a)
{
    uint8_t b[2];
    TKMemStreamRead(a, b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

uint32_t Room(const TKcArchive* a) { return a->cursor ? uint32_t(a->recordEnd - a->cursor) : 0; }

// Reads length bytes of block pieces into a block of the general pool (the caller frees
// it). The block grows with the pieces actually read, so a damaged length asks for no more
// memory than the file holds.
char* ReadPieces(TKcArchive* a, uint32_t length)
{
    const uint32_t s = a->PieceSize();
    if (s == 0 || s > kTKArchivePieceSize) TKStreamFail(kTKErrNotSupported);
    char* block = nullptr;
    uint32_t have = 0, room = 0;
    const TKCaught caught = TKCatch([&] {
        const uint32_t n = length / s;
        for (uint32_t i = 0; i <= n; ++i) {
            const uint32_t count = i < n ? s : length % s;
            if (!block || count > room - have) {
                room = room > length / 2 ? length : (room * 2 > have + count ? room * 2 : have + count);
                if (room == 0) room = 1;
                block = static_cast<char*>(TKMemRealloc(block, room, 0, kTKCleanupKeep));
            }
            TKArchiveReadPiece(a, block + have, count);
            have += count;
        }
    });
    if (caught) {
        TKMemFree(block);
        TKThrow(caught.code);
    }
    return block;
}

// A kind-1 text stored in the file's group, converted into code page 1 (3 bytes a character
// at most) and stored; the text ends at its first terminator.
void SetConverted(TKcArchive* a, TKcString* string, const char* stored, uint32_t length)
{
    const auto* nul = static_cast<const char*>(std::memchr(stored, 0, length));
    const uint32_t text = nul ? uint32_t(nul - stored) : length;
    TKMarkScope frame;
    const uint32_t size = 3 * text + 1;
    auto* out = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size, 0, kTKCleanupFrame));
    TKCharsetSetInfo(4, kTKQmbcs, a->group);
    uint32_t room = size - 1;
    const TKConvertRecord convert{stored, int32_t(text), 4, out, &room, 1};
    TKCharConvertRec(&convert);
    out[room < size ? room : size - 1] = '\0';
    TKStringSetText(string, out, uint32_t(std::strlen(out)) + 1, kTKKindInterface);
}

bool Converts(const TKcArchive* a, uint8_t kind)
{
    return kind == kTKKindInterface && (a->flags & kTKArchiveConvertTexts);
}

void LoadLong(TKcArchive* a, TKcString* string, uint8_t kind)
{
    const uint32_t length = TKArchiveGetWord(a);
    // The long form ends its record; anything after it means the record is not one.
    if (a->cursor != a->recordEnd) TKStreamFail(kTKErrReadFailed);
    const uint16_t tag = a->tag;
    a->EndRecord();
    char* block = ReadPieces(a, length);
    const TKCaught caught = TKCatch([&] {
        a->BeginRecord(tag);
        if (Converts(a, kind))
            SetConverted(a, string, block, length);
        else
            TKStringSetText(string, block, length, kind);
    });
    TKMemFree(block);
    if (caught) TKThrow(caught.code);
}

}  // namespace

TKcArchive* TKArchiveSaveString(TKcArchive* a, TKcString* string)
{
    const uint32_t length = string->length;
    if (length < kLongForm && kShortHead + length <= Room(a)) {
        Put16(a, uint16_t(length));
        Put16(a, string->kind);
        if (length) TKArchivePutBytes(a, string->buffer, length);
        return a;
    }
    Put16(a, kLongForm);
    Put16(a, string->kind);
    TKArchivePutWord(a, length);
    const uint16_t tag = a->tag;
    a->EndRecord();
    TKArchiveWriteBlock(a, string->buffer, length);
    a->BeginRecord(tag);
    return a;
}

TKcArchive* TKArchiveLoadString(TKcArchive* a, TKcString* string)
{
    const uint16_t length = Get16(a);
    const uint8_t kind = uint8_t(Get16(a));
    if (kind > kTKKindBytes) TKStreamFail(kTKErrReadFailed);
    if (length == kLongForm) {
        LoadLong(a, string, kind);
        return a;
    }
    if (length > Room(a)) TKStreamFail(kTKErrReadFailed);  // a text longer than its record
    const char* stored = reinterpret_cast<const char*>(a->cursor);
    if (Converts(a, kind)) {
        // The archive reads the text itself; it must end inside the stored bytes.
        if (!std::memchr(stored, 0, length)) TKStreamFail(kTKErrReadFailed);
        TKMarkScope frame;
        const uint32_t size = 3 * uint32_t(length) + 1;
        auto* out = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size, 0, kTKCleanupFrame));
        a->ReadText(out, size);
        a->cursor = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(stored)) + length;
        TKStringSetText(string, out, uint32_t(std::strlen(out)) + 1, kTKKindInterface);
        return a;
    }
    TKStringSetText(string, stored, length, kind);
    a->cursor += length;
    return a;
}
