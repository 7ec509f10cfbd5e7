// The fields of the display components' records.
#include "sheet/model/shstream.h"

#include <cstring>

// Integers and doubles are stored low part first, and each reader takes them back in the order its
// writer put them.
bool SHStream::NextIs(uint16_t tag)
{
    uint16_t next = 0;
    return archive->Peek(&next, nullptr) && next == tag;
}

void SHStream::PutU16(uint16_t v)
{
    // 0x1005 goes out as the bytes 05 and 10 in hex, whatever the machine's own order.
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    TKArchivePutBytes(archive, b, 2);
}

void SHStream::PutU32(uint32_t v) { TKArchivePutWord(archive, v); }
void SHStream::PutBytes(const void* data, uint32_t count) { TKArchivePutBytes(archive, data, count); }

void SHStream::PutDouble(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(uint32_t(bits));
    PutU32(uint32_t(bits >> 32));
}

uint16_t SHStream::GetU16()
{
    uint8_t b[2];
    TKMemStreamRead(archive, b, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t SHStream::GetU32() { return TKArchiveGetWord(archive); }
void SHStream::GetBytes(void* data, uint32_t count) { TKMemStreamRead(archive, data, count); }

double SHStream::GetDouble()
{
    // Read in its own statement, because C++ does not fix which operand of | is evaluated first
    // and the low half must come first.
    uint64_t lo = GetU32();
    uint64_t bits = lo | (uint64_t(GetU32()) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void SHStream::GetText(char* buffer, uint32_t size) { archive->ReadText(buffer, size); }
