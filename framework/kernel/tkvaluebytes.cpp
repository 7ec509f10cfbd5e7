// The 14-byte byte form of typed values, for records that travel between libraries and files.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"

namespace {

// Payloads that are addresses mean nothing outside this process.
bool HoldsAddress(uint8_t type)
{
    switch (type) {
    case kTKValText:
    case kTKValObject:
    case kTKValIdentity:
    case kTKValRecord:
    case kTKValCollection:
    case kTKValReference:
        return true;
    default:
        return false;
    }
}

// The low byte goes first whatever the machine's own order: 0x11223344 becomes 44 33 22 11, and
// Get32 puts it together the same way.
void Put32(uint8_t* at, uint32_t word)
{
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(word >> (8 * i));
}

uint32_t Get32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

[[noreturn]] void Refuse()
{
    TKReportError(kTKErrCannotConvert, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(kTKErrCannotConvert);
}

}  // namespace

void TKValueToBytes(const TKValue* value, uint8_t bytes[kTKValueBytes])
{
    // A null address refers to nothing and may travel. The test comes before the first write, so a
    // refused value leaves bytes untouched.
    if (HoldsAddress(value->type) && value->payload) Refuse();
    Put32(bytes, uint32_t(value->payload));
    Put32(bytes + 4, value->second);
    // Ownership stays with the record in memory; a reader that took over the bit would later
    // release something it never held.
    bytes[8] = value->flags & uint8_t(~kTKValOwned);
    bytes[9] = value->type;
    Put32(bytes + 10, value->extra);
}

void TKValueFromBytes(TKValue* value, const uint8_t bytes[kTKValueBytes])
{
    uint8_t type = bytes[9];
    uint32_t payload = Get32(bytes);
    // Everything is tested before the first assignment, so refused bytes leave the value as it
    // was. The fields are then overwritten without releasing anything.
    if ((HoldsAddress(type) && payload) || type == kTKValAny || type > kTKValReference) Refuse();
    value->payload = payload;
    value->second = Get32(bytes + 4);
    value->flags = bytes[8] & uint8_t(~kTKValOwned);
    value->type = type;
    value->extra = Get32(bytes + 10);
}
