// Conversion of a text between two code pages, through Unicode.
#include "platform/codepage/cpcharset_internal.h"

#include <cstring>

// Converts in two passes: the whole source is decoded to Unicode characters in scratch memory,
// then each character is encoded for the target, replaced by the target's substitute when it has
// no mapping. A count-only call runs the same loop without touching the target, so its size comes
// from the same encoding steps. Each return after a successful decode has to pass CPLScratchFree.
uint16_t CPLConvert(const char* source, int32_t sourceLength, const CPLRecord* sourceRecord, char* target,
                    uint32_t* targetSize, uint32_t options, const CPLRecord* targetRecord,
                    uint16_t* secondary)
{
    if (secondary) *secondary = kCPLOk;
    if (!source || !sourceRecord || !targetRecord || !targetSize) return kCPLBadArgument;
    bool countOnly = (options & kCPLCountOnly) != 0;
    // A null target with a size of 0 is let through: the first character then fails the room test
    // before any copy.
    if (!countOnly && !target && *targetSize != 0) return kCPLBadArgument;
    const CPLCharset* out = CPLCharsetById(targetRecord->id);
    if (!out || !CPLCharsetById(sourceRecord->id)) return kCPLUnknownSet;

    // The whole source is decoded first, so a failed allocation leaves the target untouched.
    char32_t* chars;
    size_t count;
    bool substituted = false;
    uint16_t status = CPLDecodeText(source, sourceLength, *sourceRecord, &chars, &count, &substituted);
    if (status != kCPLOk) return status;

    const size_t room = *targetSize;
    const size_t terminator = options & kCPLTerminate ? CPLTerminatorSize(*out) : 0;
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t bytes[4];
        size_t n = CPLEncodeChar(chars[i], *targetRecord, *out, bytes);
        if (n == 0) {
            substituted = true;
            n = CPLEncodeChar(CPLSubstitute(*out), *targetRecord, *out, bytes);
        }
        if (!countOnly) {
            // The terminator's room is held back for every character, so a cut text can still be
            // ended. With room 5, a 1-byte terminator and 2-byte characters, two fit (2 + 2 + 1 =
            // 5) and the third is cut.
            if (written + n + terminator > room) {
                status = kCPLCut;
                break;
            }
            std::memcpy(target + written, bytes, n);
        }
        written += n;
    }
    if (terminator) {
        if (!countOnly && written + terminator <= room) std::memset(target + written, 0, terminator);
        written += terminator;
    }
    CPLScratchFree(chars);
    *targetSize = uint32_t(countOnly || status == kCPLOk ? written : written > room ? room : written);
    if (secondary && substituted) *secondary = kCPLSubstituted;
    return status;
}
