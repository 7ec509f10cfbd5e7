// The text form of addresses, ranges and name references: corners with their "$" marks and
// sheet parts, the range form, the file part of another file's or a link's range, and names.
#include "core/cellmgr/cmaddr.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"

#include <cstring>
#include <string>

namespace {

// Builds each text whole in a std::string and copies it to the caller's cursor in one step, so
// that a text without room leaves an empty one and no fragment. The global writers first bring the
// range and the base cell to sheet numbers counted within their files, since the corner writer
// compares the two. File ids then decide whether a file part goes in front, and the record's kind
// decides between corners and a name. No state is kept here: file and sheet names come from the
// store, its hooks and the links.
constexpr size_t kFilePartMax = 258;
constexpr char kFileOpen[] = "<<";  // what the reference parser reads as a file part
constexpr char kFileClose[] = ">>";

struct Corner {
    uint32_t column, row, sheet;
    bool columnRel, rowRel, sheetRel;
};

Corner MakeCorner(CMCellAddr a, uint8_t marks, bool absolute)
{
    Corner c{CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a), false, false, false};
    // With absolute set the marks are ignored and every part gets its "$".
    if (!absolute) {
        c.columnRel = marks & 1;
        c.rowRel = marks & 2;
        c.sheetRel = marks & 4;
    }
    return c;
}

// Distances wrap within the width of their field: column 2 seen from base column 5 becomes 253 and
// is written "IT". The sheet and the absolute parts stay as they are.
void ToDistance(Corner& c, CMCellAddr base)
{
    if (c.rowRel) c.row = (c.row - CMAddrRow(base)) & 0xFFFF;
    if (c.columnRel) c.column = (c.column - CMAddrColumn(base)) & 0xFF;
}

// Marks are not compared: two corners on one cell count as the same even when their "$" differ,
// and the first corner's marks are then the ones written.
bool Same(const Corner& a, const Corner& b)
{
    return a.column == b.column && a.row == b.row && a.sheet == b.sheet;
}

void Letters(std::string& out, uint32_t n)
{
    // Two bytes hold any column or sheet number, as both come from 8-bit fields.
    char buffer[2];
    char* p = buffer;
    CMAppendLetters(&p, n);
    out.append(buffer, size_t(p - buffer));
}

// One corner; sheet names (0x100) are those of a local file's sheets.
void WriteCorner(std::string& out, const Corner& c, uint32_t contextSheet, uint32_t flags, int16_t fileId)
{
    // A corner without a sheet part implies a sheet that is relative when its column or row is,
    // and absolute when both are absolute. A mark that departs from this has to be spelled out:
    // cell A1 on the context sheet with only its sheet absolute gives "$A:A1", and with only its
    // sheet relative "A:$A$1".
    bool sheetPart = (flags & kCMTextAllSheets) || c.sheet != contextSheet ||
                     (!c.sheetRel && (c.columnRel || c.rowRel)) || (c.sheetRel && !c.columnRel && !c.rowRel);
    if (sheetPart) {
        if (!c.sheetRel) out += '$';
        const char* name =
            (flags & kCMTextSheetNames) && fileId >= 0 ? CMSheetName(c.sheet, uint32_t(fileId)) : nullptr;
        // An unnamed sheet, or a negative file id, falls back to letters.
        if (name)
            out += name;
        else
            Letters(out, c.sheet);
        out += ':';
    }
    if (!c.columnRel) out += '$';
    Letters(out, c.column);
    if (!c.rowRel) out += '$';
    // Rows are held from 0 and written from 1.
    out += std::to_string(c.row + 1);
}

std::string RangeText(CMCellAddr first, CMCellAddr last, uint8_t marks, CMCellAddr base, int16_t fileId,
                      uint32_t flags)
{
    bool absolute = flags & kCMTextAbsolute;
    Corner a = MakeCorner(first, marks, absolute);
    // The last corner's marks sit in bits 3-5; the shift brings them to the bits MakeCorner reads.
    Corner b = MakeCorner(last, uint8_t(marks >> 3), absolute);
    // Under distances the corners are compared once the first is converted, so that a
    // one-cell range whose relative parts move is written in the range form.
    if (flags & kCMTextDistances) ToDistance(a, base);
    // With base B2 the relative cell C3 has become B2 here and differs from the unconverted last
    // corner, so the text is "B2..B2"; with base A1 nothing moves and it stays "C3".
    bool rangeForm = (flags & kCMTextRangeForm) || !Same(a, b);
    // Must follow the comparison above, or the moved cell would look like a single corner again.
    if (flags & kCMTextDistances) ToDistance(b, base);
    std::string out;
    WriteCorner(out, a, CMAddrSheet(base), flags, fileId);
    if (rangeForm) {
        out += "..";
        WriteCorner(out, b, CMAddrSheet(base), flags, fileId);
    }
    return out;
}

// "<<name>>": a link's file name, a loaded file's name as its document gives it, "?" otherwise.
std::string FilePart(int16_t fileId)
{
    std::string name = "?";
    if (fileId >= 0) {
        const CMStoreHooks* h = CMStoreGetHooks();
        char buffer[kFilePartMax + 1];
        int32_t n = h && h->fileName ? h->fileName(uint16_t(fileId), buffer, sizeof buffer) : -1;
        // The returned length is capped so that a name longer than the buffer is not read past its
        // end.
        if (n > 0) name.assign(buffer, size_t(n) < kFilePartMax ? size_t(n) : kFilePartMax);
    } else if (fileId < -2) {
        char link[kCMLinkNameRoom];
        if (CMLinkName(link, fileId)) name = link;
    }
    std::string out = kFileOpen + name + kFileClose;
    // The whole part is cut to its limit, as the parser reads no longer one.
    if (out.size() > kFilePartMax) out.resize(kFilePartMax);
    return out;
}

// The text at the cursor with its NUL, the cursor left on the NUL; false (an empty text)
// when it does not fit the room.
bool Emit(const std::string& text, char** cursor, size_t capacity)
{
    // Without room even for a NUL the cursor must not be written through.
    if (!capacity) return false;
    if (text.size() + 1 > capacity) {
        **cursor = 0;
        return false;
    }
    // The NUL is copied too, but the cursor stops on it, so the next text appended there
    // overwrites it.
    std::memcpy(*cursor, text.c_str(), text.size() + 1);
    *cursor += text.size();
    return true;
}

bool Fail(char** cursor, size_t capacity)
{
    if (capacity) **cursor = 0;
    return false;
}

int16_t FileOfSheet(uint32_t sheet) { return int16_t(CMSheetFileIndex(sheet)); }

std::string NameText(const CMRefRecord* entry, int16_t fileId, uint32_t flags, bool* ok)
{
    // A record without a name clears ok, and the caller then drops whatever text was built.
    const char* name = CMRefGetName(entry);
    *ok = name != nullptr;
    std::string out;
    // A negative file id gets its file part even when the flag is clear. The "$" of an absolute
    // name comes after that part, directly before the name.
    if ((flags & kCMTextFilePart) || fileId < 0) out = FilePart(fileId);
    if (flags & kCMTextAbsolute) out += '$';
    if (name) out += name;
    return out;
}

}  // namespace

bool CMLocalRangeToText(CMCellAddr first, CMCellAddr last, uint8_t marks, CMCellAddr base, char** cursor,
                        size_t capacity, uint32_t flags)
{
    // File id -1 means sheets are written by letters even under kCMTextSheetNames, and no file
    // part is added.
    return Emit(RangeText(first, last, marks, base, -1, flags), cursor, capacity);
}

bool CMRangeCornersToText(CMCellAddr first, CMCellAddr last, uint8_t marks, char** cursor, size_t capacity,
                          uint32_t flags)
{
    return CMLocalRangeToText(first, last, marks, 0, cursor, capacity, flags);
}

bool CMRangeToText(const CMRefRecord* range, const CMTextContext* context, char** cursor, size_t capacity,
                   uint32_t flags)
{
    if ((flags & kCMTextFilePart) || range->fileId < 0) {
        // Another file's sheet numbers say nothing about the base cell's sheet, so the sheet part
        // may not be left out even when the numbers match.
        flags |= kCMTextFilePart | kCMTextAllSheets;
        // One relative cell on a link's first sheet thus reads "A:A1..A:A1" after the file part,
        // unless the caller keeps the one-corner form. A range of another loaded file, below, is
        // not forced into the range form.
        if (!(flags & kCMTextKeepForm)) flags |= kCMTextRangeForm;
    } else if (range->fileId != context->fileId) {
        flags |= kCMTextFilePart | kCMTextAllSheets;
    }
    std::string text = flags & kCMTextFilePart ? FilePart(range->fileId) : std::string();
    text += RangeText(range->first, range->last, range->flags, context->base, range->fileId, flags);
    return Emit(text, cursor, capacity);
}

bool CMGlobalRangeToText(const CMRefRecord* range, CMCellAddr base, int16_t fileId, char** cursor,
                         size_t capacity, uint32_t flags)
{
    // Works on a copy, as the conversion to file-relative sheets would otherwise change the
    // caller's record.
    CMRefRecord r = *range;
    if ((flags & kCMTextFilePart) || fileId < 0)
        flags |= kCMTextFilePart | kCMTextAllSheets | kCMTextRangeForm;
    CMCellAddr local = CMAddrMake(CMAddrColumn(base), CMAddrRow(base), 0);
    if (fileId >= 0) {
        CMRangeMakeFileRelative(&r, fileId);
        int16_t baseFile = FileOfSheet(CMAddrSheet(base));
        uint32_t last;
        uint32_t baseFirst = baseFile >= 0 ? CMFileSheetRange(baseFile, &last) : 0;
        // The base is counted from its own file's first sheet, like the range: global sheet 5 in a
        // file starting at sheet 3 becomes 2.
        local = CMAddrMake(CMAddrColumn(base), CMAddrRow(base), CMAddrSheet(base) - baseFirst);
        // Sheets of two files can get the same relative number, so a base in another file forces
        // both parts.
        if (baseFile != fileId) flags |= kCMTextFilePart | kCMTextAllSheets;
    }
    std::string text;
    if (flags & kCMTextFilePart)
        text = FilePart(fileId == -2 ? FileOfSheet(CMAddrSheet(range->first)) : fileId);
    text += RangeText(r.first, r.last, r.flags, local, fileId, flags);
    return Emit(text, cursor, capacity);
}

bool CMGlobalRangeToTextAtSheet(const CMRefRecord* range, uint32_t sheet, char** cursor, size_t capacity,
                                uint32_t flags)
{
    // The base is the first cell of the given sheet, so kCMTextDistances leaves columns and rows
    // unchanged.
    return CMGlobalRangeToText(range, CMAddrMake(0, 0, sheet), FileOfSheet(CMAddrSheet(range->first)), cursor,
                               capacity, flags);
}

bool CMAddrToText(uint8_t marks, CMCellAddr a, CMCellAddr context, char** cursor, size_t capacity,
                  uint32_t flags)
{
    CMRefRecord r;
    CMRefMakeRange(&r, a, a);
    // Bits 3-5 matter only when the flags bring out the second corner.
    r.flags = marks;
    return CMGlobalRangeToTextAtSheet(&r, CMAddrSheet(context), cursor, capacity, flags);
}

bool CMAppendNameText(char** cursor, size_t capacity, const CMRefRecord* entry, int16_t fileId,
                      uint32_t flags)
{
    bool ok;
    std::string text = NameText(entry, fileId, flags, &ok);
    if (!ok) return Fail(cursor, capacity);
    return Emit(text, cursor, capacity);
}

bool CMRefToTextInFile(const CMRefRecord* reference, const CMTextContext* context, char** cursor,
                       size_t capacity, uint32_t flags)
{
    // The target takes the place of the indirect record, and its kind chooses the form below.
    if ((reference->kind & 0x0F) == kCMRefIndirectName) {
        reference = CMRefIndirectTarget(reference);
        if (!reference) return Fail(cursor, capacity);
    }
    CMRefRecord r;
    switch (reference->kind & 0x0F) {
    case kCMRefCell:  // the ranges compiled code holds: a local file's in global sheets
    case kCMRefPlainRange:
        r = *reference;
        // File id -1 leaves the file to be found from the first corner's sheet. A plain range that
        // already has a file id is taken as file-relative and left alone; converting it would
        // shift its sheets a second time.
        if (r.fileId == -1)
            CMRangeMakeFileRelative(&r, FileOfSheet(CMAddrSheet(r.first)));
        else if (r.fileId >= 0 && (reference->kind & 0x0F) == kCMRefCell)
            CMRangeMakeFileRelative(&r, r.fileId);
        return CMRangeToText(&r, context, cursor, capacity, flags);
    case kCMRefLocalName:
    case kCMRefExternalName:
        // These names are written as names unless the caller asks for their ranges; the kinds
        // below are always written by range.
        if (!(flags & kCMTextRangeNames)) break;
        [[fallthrough]];
    case kCMRefGenerated:
    case kCMRefDefinedName:
    case kCMRefGeneratedCached:
        // A nonzero result means there is no range to write, which ends in an empty text.
        if (CMRefEntryRange(reference, &r)) return Fail(cursor, capacity);
        return CMRangeToText(&r, context, cursor, capacity, flags);
    default:
        break;
    }
    int16_t file = CMRefFileId(reference);
    // A name of the context's own file goes without a file part unless the flags ask for one.
    if (file != context->fileId) flags |= kCMTextFilePart;
    return CMAppendNameText(cursor, capacity, reference, file, flags);
}
