// Reference records: making, ranging and normalising them.
#include "core/cellmgr/cmref.h"

#include <utility>

void CMRefInit(CMRefRecord* record, int16_t fileId)
{
    *record = CMRefRecord{};
    record->fileId = fileId;
}

CMRefRecord* CMRefMakeRange(CMRefRecord* record, CMCellAddr first, CMCellAddr last)
{
    // The corners are stored as given, neither compared nor swapped. A caller with real flags
    // writes them afterwards, as Locate does.
    record->kind = kCMRefPlainRange;
    record->flags = 0xFF;
    record->fileId = -1;
    record->first = first;
    record->last = last;
    return record;
}

namespace {

// One dimension of a packed address: its shift and mask, and the relative bit of the first corner.
struct Dimension {
    uint32_t shift, mask;
    uint8_t relative;
};
constexpr Dimension kDimensions[] = {{24, 0xFF, 0x01}, {0, 0xFFFF, 0x02}, {16, 0xFF, 0x04}};

uint32_t Part(CMCellAddr a, const Dimension& d) { return (a >> d.shift) & d.mask; }
// v is not masked here, so it must already fit; CMRangeNormalize passes values that Part cut with
// the same dimension.
CMCellAddr WithPart(CMCellAddr a, const Dimension& d, uint32_t v)
{
    return (a & ~(d.mask << d.shift)) | (v << d.shift);
}

}  // namespace

// Each dimension is swapped on its own. The result holds the last corner's relative bit of each
// swapped one: top bytes 5 and 2 with flags 0x01 become 2 and 5 with flags 0x08, and 0x08 is
// returned.
uint8_t CMRangeNormalize(CMRefRecord* record)
{
    uint8_t swapped = 0;
    for (const Dimension& d : kDimensions) {
        uint32_t a = Part(record->first, d), b = Part(record->last, d);
        if (a <= b) continue;
        record->first = WithPart(record->first, d, b);
        record->last = WithPart(record->last, d, a);
        // The relative marks travel with their coordinates.
        uint8_t low = record->flags & d.relative, high = record->flags & uint8_t(d.relative << 3);
        record->flags = uint8_t((record->flags & ~(d.relative | d.relative << 3)) | low << 3 | high >> 3);
        swapped |= uint8_t(d.relative << 3);
    }
    return swapped;
}

// The corners stay as they are, and a stale mark is cleared. CMRefInternRange needs this before
// its lookup, because flags count when records are compared.
CMRefRecord* CMRefOrderedMark(CMRefRecord* record)
{
    bool inOrder = true;
    for (const Dimension& d : kDimensions)
        if (Part(record->first, d) > Part(record->last, d)) inOrder = false;
    record->flags =
        inOrder ? uint8_t(record->flags | kCMRefInOrder) : uint8_t(record->flags & ~kCMRefInOrder);
    return record;
}

// Unlike CMRangeNormalize this leaves the flags alone and reports both corners' bits: low words 9
// and 4 change places and give 0x12, which is 0x02 with 0x10.
uint32_t CMRangeOrder(CMRefRecord* range)
{
    struct Part {
        uint32_t shift, mask, bits;
    };
    constexpr Part kParts[] = {{0, 0xFFFF, 0x12}, {24, 0xFF, 0x09}, {16, 0xFF, 0x24}};
    uint32_t swapped = 0;
    for (const Part& p : kParts) {
        uint32_t a = (range->first >> p.shift) & p.mask, b = (range->last >> p.shift) & p.mask;
        if (a <= b) continue;
        range->first = (range->first & ~(p.mask << p.shift)) | b << p.shift;
        range->last = (range->last & ~(p.mask << p.shift)) | a << p.shift;
        swapped |= p.bits;
    }
    return swapped;
}
