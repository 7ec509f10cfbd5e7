// Little-endian fields of the engine's archive records.
#include "cellengine/cearchive.h"

#include <cstring>

// Moves words, bytes, doubles and texts between memory and an archive, always low byte first
// whatever the machine's own order. Fields carry no type mark, so a reader must ask for them in
// the order they were written; only records have a tag.
void CEArchivePutShort(TKcArchive* archive, uint16_t word)
{
    const uint8_t bytes[2] = {uint8_t(word), uint8_t(word >> 8)};
    TKArchivePutBytes(archive, bytes, 2);
}

uint16_t CEArchiveGetShort(TKcArchive* archive)
{
    uint8_t bytes[2];
    TKMemStreamRead(archive, bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

void CEArchivePutByte(TKcArchive* archive, uint8_t byte) { TKArchivePutBytes(archive, &byte, 1); }

uint8_t CEArchiveGetByte(TKcArchive* archive)
{
    uint8_t byte = 0;
    TKMemStreamRead(archive, &byte, 1);
    return byte;
}

void CEArchivePutDouble(TKcArchive* archive, double number)
{
    uint64_t bits;
    // Copying the bits keeps the number exact: 1.0 is 0x3FF0000000000000, so six zero bytes go
    // out, then F0 and 3F.
    std::memcpy(&bits, &number, sizeof bits);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(bits >> (8 * i));
    TKArchivePutBytes(archive, bytes, 8);
}

double CEArchiveGetDouble(TKcArchive* archive)
{
    uint8_t bytes[8];
    TKMemStreamRead(archive, bytes, 8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(bytes[i]) << (8 * i);
    double number;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

void CEArchivePutText(TKcArchive* archive, const char* text)
{
    // The extra byte is the NUL, so an empty text still writes one byte.
    TKArchivePutBytes(archive, text, uint32_t(std::strlen(text) + 1));
}

void CEArchiveEmptyRecord(TKcArchive* archive, uint16_t tag)
{
    archive->BeginRecord(tag);
    archive->EndRecord();
}

bool CEArchiveNextIs(TKcArchive* archive, uint16_t tag)
{
    uint16_t next = 0;
    return archive->Peek(&next, nullptr) && next == tag;
}
