// A document's named-style pool in its stream: between the empty records 270 and 271 the
// pool's saved form, in block pieces so that it is enciphered with the rest of a protected file.
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkpersist.h"

#include <vector>

namespace {

enum : uint16_t { kTagPoolBegins = 270, kTagPoolEnds = 271 };

void EmptyRecord(TKcArchive* a, uint16_t tag)
{
    a->BeginRecord(tag);
    a->EndRecord();
}

// The pieces of one block: each of the piece size but the last, which is shorter (or empty).
std::vector<uint8_t> ReadPieces(TKcArchive* a)
{
    const uint32_t size = TKArchivePieceSize(a);
    std::vector<uint8_t> bytes;
    uint8_t piece[kTKArchivePieceSize];
    for (;;) {
        uint16_t tag = 0, length = 0;
        if (!a->Peek(&tag, &length) || tag != kTKTagBlockPiece || length > size) TKThrow(kTKErrReadFailed);
        TKArchiveReadPiece(a, piece, length);
        bytes.insert(bytes.end(), piece, piece + length);
        if (length < size) return bytes;
    }
}

}  // namespace

void SMcDSet::Save(TKArchiveRecord* record)
{
    TKPersistSaveHeader(this, record);
    TKcArchive* a = record->saving;
    EmptyRecord(a, kTagPoolBegins);
    std::vector<uint8_t> bytes;
    auto writer = [](void* stream, const void* data, uint32_t length) -> uint32_t {
        auto* out = static_cast<std::vector<uint8_t>*>(stream);
        const auto* p = static_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + length);
        return 0;
    };
    if (WSMSWrite(styles, &bytes, writer, 0)) TKThrow(kTKErrWriteFailed);
    TKArchiveWriteBlock(a, bytes.data(), uint32_t(bytes.size()));
    EmptyRecord(a, kTagPoolEnds);
}

void SMcDSet::Load(TKArchiveRecord* record)
{
    TKPersistLoadHeader(this, record);
    TKcArchive* a = record->loading;
    uint16_t tag = 0;
    if (!a->Peek(&tag, nullptr) || tag != kTagPoolBegins) return;
    EmptyRecord(a, kTagPoolBegins);
    const std::vector<uint8_t> bytes = ReadPieces(a);
    if (WSMSReadBytes(styles, bytes.data(), bytes.size())) TKThrow(kTKErrReadFailed);
    EmptyRecord(a, kTagPoolEnds);
}
