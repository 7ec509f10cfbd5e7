// WK3-family records of the store's own reader: range names defined, searched or handed to the
// link being read, the link records that end what a link read wants or carry its sheet names,
// the names a combining load keeps, and texts converted to and from the file's character set.
#include "core/filter/cmfile_internal.h"
#include "core/filter/cmfilestream.h"

#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmsave.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

namespace {

// Handles records that start with a type word and a length word, and converts texts between the
// file's character set and the interface's. The handlers test the stated length against the bytes
// held before they read the body, then act by load mode. They return 0 to go on, -1 when a link
// read needs nothing more, or an error code. The refresh bits in gLinkBits are shared by the
// handlers and must be set before a link is read, as they decide which records count.
constexpr uint32_t kHead = 4;
constexpr uint32_t kNameHead = 26;  // flag, 16-byte name, two corners
constexpr uint32_t kNoteRoom = 513;
constexpr uint16_t kLinkSheetName = 14000;
constexpr TKCodePage kFileSlot = 4;

uint16_t gLinkBits = 0;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// The sheet number is unsigned, so "none" is a value with the top bit set, such as 0xFFFFFFFF.
bool NoTarget(const CMLoadContext* c) { return int32_t(c->lastSheet) < 0; }

// The note after the corners, converted, or "" when the body has none.
bool NoteOf(const uint8_t* b, uint32_t length, char* note)
{
    *note = 0;
    if (length <= kNameHead) return true;
    char raw[kNoteRoom];
    // The search for the terminator stops at the end of the body or of the buffer, whichever is
    // nearer: a body of 36 bytes gives a note of at most 10.
    const uint32_t n = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(b + kNameHead),
                                                     std::min<uint32_t>(length - kNameHead, kNoteRoom - 1)));
    std::memcpy(raw, b + kNameHead, n);
    raw[n] = 0;
    return CMStrExportConvert(raw, note, kNoteRoom, 0) != 0;
}

uint32_t Annotate(CMRefHandle entry, const char* note)
{
    // An empty note, or no entry to hang it on, counts as success.
    return *note && entry ? CMNameSetAnnotation(note, entry) : 0;
}

}  // namespace

void CMFileSetLinkRefresh(uint16_t bits) { gLinkBits = bits; }
uint16_t CMFileLinkRefreshBits() { return gLinkBits; }

uint32_t CMLoadKeepName(CMLoadContext* c, const char* text, CMCellAddr first, CMCellAddr last)
{
    // Without a list nobody is collecting names, and that is no error.
    if (!c->names.list) return 0;
    CMLoadName* kept = nullptr;
    // An append that raises and one that returns null both come out as out of memory.
    if (TKCatch([&] { kept = static_cast<CMLoadName*>(TKChunkListAppendNew(&c->names)); }) || !kept)
        return kCMErrOutOfMemory;
    std::memset(kept->text, 0, sizeof kept->text);
    std::strncpy(kept->text, text, sizeof kept->text - 1);
    kept->first = first;
    kept->last = last;
    return 0;
}

int32_t CMFileNamedRangeRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    if (size < kHead) return int32_t(kCMErrBadRecord);
    const uint32_t length = Read16(record + 2);
    if (length < kNameHead || kHead + length > size) return int32_t(kCMErrBadRecord);
    const uint8_t* b = record + kHead;
    if (c->mode == kCMLoadLinkValues && !(gLinkBits & kCMLinkReread)) return 0;
    char raw[17] = {};
    // Takes 15 of the field's 16 bytes into a zeroed buffer, so the name is terminated even when
    // the field is full.
    std::memcpy(raw, b + 2, 15);
    char name[17];
    if (!raw[0] || !CMStrExportConvert(raw, name, sizeof name, 0)) return int32_t(kCMErrBadRecord);
    char note[kNoteRoom];
    if (!NoteOf(b, length, note)) return int32_t(kCMErrBadRecord);
    const int16_t file = int16_t(c->fileNumber);
    CMRefHandle entry = 0;
    // A set flag means the corners are not used: the name is only resolved by its text, and only
    // when a file is opened.
    if (Read16(b)) {
        if (c->mode != kCMLoadOpen) return 0;
        if (uint32_t rc = CMNameResolveText(name, file, &entry, 3)) return int32_t(rc);
        return int32_t(Annotate(entry, note));
    }
    CMCellAddr first = Read32(b + 18), last = Read32(b + 22);
    CMRefRecord range;
    switch (c->mode) {
    case kCMLoadLinkValues:
        CMRefMakeRange(&range, first, last);
        return int32_t(CMLinkDefineName(CMLinkBeingRead(), name, &range));
    case kCMLoadNameSearch:
        // The case of letters does not matter. The search goes on after a hit, so if the name
        // comes twice the later range stands.
        if (c->wantedName && !strcasecmp(name, c->wantedName)) {
            c->sourceFirst = first;
            c->sourceLast = last;
            c->nameFound = 1;
        }
        return 0;
    case kCMLoadCombine:
        return c->wholeFile ? 0 : int32_t(CMLoadKeepName(c, name, first, last));
    default:
        break;
    }
    // Sheets wrap at the receiving file's last sheet; without one they stand as they are.
    auto sheetOf = [c](CMCellAddr a) {
        // With lastSheet 2 the span is 3, so sheet 4 lands on 4 % 3 = 1 before sheetBase is added.
        // With lastSheet 0xFFFFFFFF the sum wraps to 0, which also guards the division.
        const uint32_t span = c->lastSheet + 1;
        return (span ? CMAddrSheet(a) % span : CMAddrSheet(a)) + c->sheetBase;
    };
    if (c->keepNames) {
        CMRefHandle old = CMNameLookup(name, uint32_t(std::strlen(name)), file);
        CMRefRecord held;
        // An existing name gives way only if its range can be read and lies on the sheet the new
        // one would start on; otherwise the record is passed over.
        if (old && (CMRefEntryRangeRaw(CMRefGet(old), &held, 0) || CMAddrSheet(held.first) != sheetOf(first)))
            return 0;
    }
    // Tested after wrapping and adding the base, before either corner is packed into an address.
    if (sheetOf(first) > 255 || sheetOf(last) > 255) return int32_t(kCMErrOutOfBounds);
    auto place = [&](CMCellAddr a) { return CMAddrMake(CMAddrColumn(a), CMAddrRow(a), sheetOf(a)); };
    if (uint32_t rc = CMNameCreateForRange(name, place(first), place(last), 0x40, &entry)) return int32_t(rc);
    return int32_t(Annotate(entry, note));
}

int32_t CMFileLinkStopRecord(const uint8_t*, uint32_t, CMLoadContext* c)
{
    return (gLinkBits & (kCMLinkReread | kCMLinkSheetsGrew)) && NoTarget(c) ? -1 : 0;
}

int32_t CMFileLinkDataRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    // Unless sheets grew, these records carry nothing of use, and with no target sheet the read
    // can end here.
    if (!(gLinkBits & kCMLinkSheetsGrew)) return NoTarget(c) ? -1 : 0;
    if (size < kHead) return int32_t(kCMErrBadRecord);
    const uint32_t length = Read16(record + 2);
    if (kHead + length > size) return int32_t(kCMErrBadRecord);
    // The body's first word tells the kinds of data apart, so it must hold two bytes before that
    // word is read.
    if (length < 2 || Read16(record + kHead) != kLinkSheetName) return 0;
    return int32_t(CMLoadSheetName(record + kHead, uint16_t(length), -1, kCMLoadLinkValues));
}

uint32_t CMStrExportConvert(const char* source, char* destination, uint32_t size, uint32_t direction)
{
    const uint8_t letter = CMFileCharSet();
    const size_t n = std::strlen(source);
    uint16_t code = 0, savedCode = 0;
    uint8_t sub = 0, savedSub = 0;
    TKCharsetGetInfo(1, &code, &sub);
    // These three letters select a code page by name and are converted both ways. With another
    // letter, text going to the file (direction not 0) is copied byte for byte; only reading may
    // convert it.
    const bool named = letter == 'e' || letter == 'f' || letter == 'g';
    // A file without a character set, or in the interface's own, keeps its bytes.
    if (!named && (letter == 0 || letter == sub || direction)) {
        if (n + 1 > size) return 0;
        std::memcpy(destination, source, n + 1);
        return 1;
    }
    // The conversion borrows this slot for the file's character set, so its settings are noted
    // first and put back once the text is converted.
    TKCharsetGetInfo(kFileSlot, &savedCode, &savedSub);
    const uint16_t fileCode = letter == 'e' ? 8 : letter == 'f' ? 0 : letter == 'g' ? 18 : code;
    if (TKCharsetSetInfo(kFileSlot, fileCode, named ? 0 : letter) || !size) return 0;
    // One byte is held back for the terminator. The converter gets room by address, and its value
    // afterwards gives the terminator's place, clamped to the buffer.
    uint32_t room = size - 1;
    TKConvertRecord r{source,      int32_t(n), direction ? TKCodePage(1) : kFileSlot,
                      destination, &room,      direction ? kFileSlot : TKCodePage(1)};
    const uint16_t rc = TKCharConvertRec(&r);
    TKCharsetSetInfo(kFileSlot, savedCode, savedSub);
    destination[room < size ? room : size - 1] = 0;
    return rc == 0 ? 1 : 0;
}
