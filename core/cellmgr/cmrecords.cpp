// Cell records by kind: their sizes, which kinds own a record, and freeing them.
#include "core/cellmgr/cmstore_internal.h"

#include "core/cellmgr/cmformula.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

// Sizes, frees and converts cell payloads by the kind bits left under kCMKindMask; CMRecordFree
// asks CMKindOwnsRecord first, since only label, formula and error payloads are pointers to free.
bool CMKindOwnsRecord(uint8_t kind)
{
    kind &= kCMKindMask;
    return kind == kCMKindLabel || kind == kCMKindFormula || kind == kCMKindError;
}

uint32_t CMRecordSize(uint8_t kind, const void* record)
{
    switch (kind & kCMKindMask) {
    case kCMKindLabel:
        return uint32_t(std::strlen(static_cast<const char*>(record)) + 1);
    case kCMKindNumber:
        return 8;
    case kCMKindError:
        return 4;
    default:
        return 0;
    }
}

void CMRecordFree(uint8_t kind, uint64_t payload)
{
    if (!CMKindOwnsRecord(kind) || !payload) return;
    if ((kind & kCMKindMask) == kCMKindFormula)
        CMFormulaFree(reinterpret_cast<CMFormulaRecord*>(uintptr_t(payload)));
    else
        CMMemFree(reinterpret_cast<void*>(uintptr_t(payload)));
}

uint32_t CMPackedFromShort(uint16_t packed, uint32_t* out)
{
    if (packed & 1) return kCMErrBadRecord;
    // The shift keeps the sign, which then moves to bit 5 beside the magnitude: 0xFFFA is -6,
    // halves to -3 and gives 3 << 6 | 0x20 | 20 = 0xF4.
    int32_t value = int16_t(packed) >> 1;
    uint32_t magnitude = uint32_t(value < 0 ? -value : value);
    *out = (magnitude << 6) | (value < 0 ? 0x20u : 0u) | 20u;
    return 0;
}
