// WK1 cell and range-name records: each record's cell mapped under the load context and stored
// through the file-fed cell records, its range names defined, searched or handed to a link, and
// the origin of the file's active range that names and absolute references are measured from.
#include "core/filter/cmfile_internal.h"
#include "core/filter/cmfilestream.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmnames.h"
#include "core/system/cmerror.h"

#include <strings.h>
#include <cstring>

namespace {

// Each handler takes one raw record (type word, length word, body), checks the body's length, and
// either feeds a rebuilt record to CMFileCellRecord or drops the cell when the load mode has no
// use for it. The origin is shared state: the range record sets it, and name records and absolute
// formula references subtract it, so the range record has to come before them. Handlers give 0 for
// a record they skip, kCMErrBadRecord for one too short, and -1 when a link read has gone past its
// sheet.
constexpr uint32_t kHead = 4;
constexpr uint32_t kCellHead = 5;  // format byte, column, row
constexpr uint32_t kNameBody = 24;
constexpr uint32_t kNameText = 16;
constexpr uint64_t kErrBits = 0x7FF0000000000000ull;
constexpr uint64_t kNABits = 0xFFF0000000000000ull;

uint32_t gOriginRow = 0, gOriginColumn = 0;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The body when the record holds at least minimum bytes of it within size, else null.
const uint8_t* Body(const uint8_t* record, uint32_t size, uint32_t minimum, uint32_t* length)
{
    if (size < kHead) return nullptr;
    *length = Read16(record + 2);
    if (*length < minimum || kHead + *length > size) return nullptr;
    return record + kHead;
}

// A WK3-family cell record of the type for the WK1 cell, through the file-fed cell records.
int32_t FeedCell(uint16_t type, uint16_t column, uint16_t row, const void* payload, uint32_t bytes,
                 CMLoadContext* c)
{
    // The rebuilt record is type, length, a four-byte address and the payload. A number has 8
    // payload bytes, so its length word is 12.
    uint8_t record[kHead + 4 + kCMFileBodyRoom];
    // A payload that would outgrow the buffer or a column past 255 is dropped with 0, so loading
    // goes on without the cell.
    if (bytes > kCMFileBodyRoom - 4 || column > 255) return 0;
    const CMCellAddr a = CMAddrMake(column, row, 0);
    const uint16_t length = uint16_t(4 + bytes);
    std::memcpy(record, &type, 2);
    std::memcpy(record + 2, &length, 2);
    std::memcpy(record + 4, &a, 4);
    if (bytes) std::memcpy(record + 8, payload, bytes);
    return CMFileCellRecord(record, kHead + length, c);
}

bool Combining(const CMLoadContext* c)
{
    return c->mode == kCMLoadCombine && (c->combine == 2 || c->combine == 3);
}

// Whether the cell is wanted: 0 to go on, -1 when a link read has passed its target sheet.
int32_t Refused(uint16_t column, uint16_t row, CMLoadContext* c, bool* wanted)
{
    uint32_t accepted = 0;
    // The column is masked to fit the address, which would let column 256 pass as column 0, so the
    // next line tests the unmasked number as well.
    CMLoadMapAddress(CMAddrMake(column & 0xFF, row, 0), c, &accepted);
    *wanted = accepted && column <= 255;
    return !*wanted && c->mode == kCMLoadLinkValues && c->pastTarget ? -1 : 0;
}

// A range name: its text converted from the file and its corners measured from the origin.
int32_t NameRecord(const uint8_t* record, uint32_t size, CMLoadContext* c, bool flagged)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, flagged ? kNameBody + 1 : kNameBody, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    if (!b[0]) return 0;
    uint32_t sheet = c->sheetBase;
    if (c->mode == kCMLoadNameSearch) sheet = 0;
    if (c->mode == kCMLoadLinkValues) {
        if (!(CMFileLinkRefreshBits() & kCMLinkReread)) return 0;
        sheet = 0;
    }
    // The extra zero byte terminates a name that fills all 16 characters.
    char raw[kNameText + 1] = {};
    std::memcpy(raw, b, kNameText);
    char name[kNameText + 1];
    if (!CMStrExportConvert(raw, name, sizeof name, 0)) return int32_t(kCMErrBadRecord);
    const uint16_t firstRow = Read16(b + 18), lastRow = Read16(b + 22);
    // The subtraction is unsigned and may wrap, but 256 and 8192 divide 2^32, so the remainder
    // stays right: column 2 with origin 5 gives 253, and row 3 with origin 10 gives 8185.
    const uint32_t c0 = (Read16(b + 16) - gOriginColumn) % 256, r0 = (firstRow - gOriginRow) % 8192;
    const uint32_t c1 = (Read16(b + 20) - gOriginColumn) % 256, r1 = (lastRow - gOriginRow) % 8192;
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(c0, r0, sheet), CMAddrMake(c1, r1, sheet));
    switch (c->mode) {
    case kCMLoadOpen: {
        CMRefHandle entry = 0;
        // With row words of 0xFFFF the name is resolved by its text alone, and the corners
        // computed above are not used.
        if ((firstRow | lastRow) == 0xFFFF)
            return int32_t(CMNameResolveText(name, int16_t(c->fileNumber), &entry, 3));
        // Byte 24 is read only for flagged records, since only their length check covers it.
        const bool plain = flagged && b[24] == 0;
        return int32_t(CMNameCreateForRange(name, range.first, range.last, plain ? 0 : 0x40, &entry));
    }
    case kCMLoadLinkValues:
        return int32_t(CMLinkDefineName(CMLinkBeingRead(), name, &range));
    case kCMLoadNameSearch:
        // The search does not stop at a match, so a later record with the same name, in any letter
        // case, replaces the corners found earlier.
        if (c->wantedName && !strcasecmp(name, c->wantedName)) {
            c->sourceFirst = range.first;
            c->sourceLast = range.last;
            c->nameFound = 1;
        }
        return 0;
    default:
        if (!c->wholeFile) return int32_t(CMLoadKeepName(c, name, range.first, range.last));
        return 0;
    }
}

}  // namespace

void CMFileOriginReset() { gOriginRow = gOriginColumn = 0; }
uint32_t CMFileOriginRow() { return gOriginRow; }
uint32_t CMFileOriginColumn() { return gOriginColumn; }

int32_t CMFileRangeRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, 4, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    const uint16_t column = Read16(b), row = Read16(b + 2);
    // Either word being 0xFFFF gives the origin 0, 0, which leaves names and references unshifted.
    if (column == 0xFFFF || row == 0xFFFF)
        gOriginRow = gOriginColumn = 0;
    else
        gOriginRow = row, gOriginColumn = column;
    // A partial load keeps the origin already in the context, which absolute references need for
    // their shift to the destination.
    if (c->wholeFile) {
        c->originRow = gOriginRow;
        c->originColumn = gOriginColumn;
    }
    return 0;
}

int32_t CMFileNameRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    return NameRecord(record, size, c, false);
}

int32_t CMFileNameFlagRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    return NameRecord(record, size, c, true);
}

// A blank stores nothing; it is still mapped so that a link read learns from the -1 that it can
// stop.
int32_t CMFileBlankRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, kCellHead, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    if (c->mode == kCMLoadCombine || c->mode == kCMLoadNameSearch) return 0;
    bool wanted;
    return Refused(Read16(b + 1), Read16(b + 3), c, &wanted);
}

int32_t CMFileIntegerRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, kCellHead + 2, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    if (c->mode == kCMLoadNameSearch) return 0;
    // The word is signed: bytes FE FF read as 65534 and become -2.0.
    const double x = int16_t(Read16(b + 5));
    return FeedCell(kCMFileNumber, Read16(b + 1), Read16(b + 3), &x, sizeof x, c);
}

int32_t CMFileFeedValue(uint16_t column, uint16_t row, const uint8_t* value, CMLoadContext* c)
{
    uint64_t bits;
    std::memcpy(&bits, value, sizeof bits);
    // The two exact patterns are tested first because their exponent bits are all ones too, and
    // the string test below would otherwise take them.
    if (bits == kErrBits) return FeedCell(kCMFileErr, column, row, nullptr, 0, c);
    if (bits == kNABits) return FeedCell(kCMFileNA, column, row, nullptr, 0, c);
    if ((bits >> 52 & 0x7FF) == 0x7FF) {
        // No number: the value of a formula whose result is a string; the cell reads as blank.
        bool wanted;
        return Refused(column, row, c, &wanted);
    }
    return FeedCell(kCMFileNumber, column, row, value, 8, c);
}

int32_t CMFileNumberRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, kCellHead + 8, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    if (c->mode == kCMLoadNameSearch) return 0;
    return CMFileFeedValue(Read16(b + 1), Read16(b + 3), b + 5, c);
}

int32_t CMFileLabelRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, kCellHead, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    if (c->mode == kCMLoadNameSearch || Combining(c)) return 0;
    // All that follows the five head bytes is passed on, possibly nothing; a text too long for
    // FeedCell's buffer is dropped there.
    return FeedCell(kCMFileLabel, Read16(b + 1), Read16(b + 3), b + kCellHead, length - kCellHead, c);
}

// Carries the text of a formula whose own record was stored without a value, so it comes after
// that record.
int32_t CMFileStringRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    uint32_t length;
    const uint8_t* b = Body(record, size, kCellHead, &length);
    if (!b) return int32_t(kCMErrBadRecord);
    if (c->mode == kCMLoadNameSearch || Combining(c)) return 0;
    return FeedCell(kCMFileString, Read16(b + 1), Read16(b + 3), b + kCellHead, length - kCellHead, c);
}
