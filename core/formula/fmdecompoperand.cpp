// Texts of single operands for the decompiler: numbers, strings, cells, ranges and names.
#include "core/formula/fmdecomp_internal.h"

#include "core/formula/fmaddress.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmwords.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The functions that the compiler widens into extended forms keep their classic names.
struct Spelling {
    // A call to function `number` is written with the name of function `shown`.
    uint32_t number, shown;
};
constexpr Spelling kClassicSpellings[] = {{290, 86}, {291, 227}, {293, 62}};

void AppendCell(std::string& out, uint8_t flags, CMCellAddr address, int16_t fileId, uint32_t formulaSheet)
{
    // Room for the longest address and the sheet's name, whatever length it was stored with.
    uint32_t last = 0;
    // An external link's file id (below -2) has no sheet range asked for. Its `first` stays 0, and
    // no sheet name is looked up for any negative id.
    uint32_t first = fileId < -2 ? 0 : CMFileSheetRange(fileId, &last);
    // The address holds a global sheet number, so the file's first sheet is taken off to get the
    // index within that file. The name serves only to size the buffer.
    const char* name = fileId >= 0 ? CMSheetName(CMAddrSheet(address) - first, uint32_t(fileId)) : nullptr;
    std::vector<char> buffer(32 + (name ? std::strlen(name) : 0));
    char* cursor = buffer.data();
    FMWriteCellAddress(flags, address, fileId, formulaSheet, &cursor, 0x100);
    out.append(buffer.data(), size_t(cursor - buffer.data()));
}

// The store's text of a name: the file part when it lies in another file, "$" for the absolute form.
void AppendStoreName(std::string& out, const char* name, int16_t fileId, bool absolute)
{
    FMAppendFilePart(out, fileId);
    if (absolute) out += '$';
    out += name;
}

bool Destroyed(const CMRefRecord* r)
{
    // A null record counts as a free slot, so one test covers a handle without a record and a
    // deleted reference.
    uint8_t kind = r ? uint8_t(r->kind & 0x0F) : uint8_t(kCMRefFreeSlot);
    return kind == kCMRefFreeSlot || kind == kCMRefDeleted;
}

void AppendReference(FMDecompileText& d, CMRefHandle handle)
{
    const CMRefRecord* r = CMRefGet(handle);
    // This test comes first because everything below reads through `r`, which may be null.
    if (Destroyed(r)) return FMAppendResourceText(d.text, kStrErrText);
    uint8_t kind = r->kind & 0x0F;
    const char* name = CMRefFindName(r, d.flags & kFMDecompileAllNames);
    // These three kinds are shown by name even when the flags do not ask for names. If no name is
    // found here either, the record is resolved to a range below.
    if (!name && (kind == kCMRefDefinedName || kind == kCMRefIndirectName || kind == kCMRefAnyFileName))
        name = CMRefGetName(r);
    // Bits 0-2 belong to the first corner and bits 3-5 to the last. The name gets its "$" only
    // when all six are clear: flags 0x00 give it, 0x08 does not.
    if (name) return FMAppendName(d, name, r->fileId, (r->flags & 0x3F) == 0);
    CMRefRecord range = *r;
    if (kind != kCMRefCell && kind != kCMRefPlainRange && kind != kCMRefGenerated &&
        kind != kCMRefGeneratedCached) {
        if (CMRefResolve(r, &range, 0)) return FMAppendResourceText(d.text, kStrErrText);
        // The corner bits and kCMRefTwoCorners that FMAppendRangeText reads are those of the
        // reference itself, whatever resolving left in the copy.
        range.flags = r->flags;
    }
    if (range.fileId < -2) {
        // A link's range is written in the link's own sheets.
        FMAppendFilePart(d.text, range.fileId);
        return FMAppendRangeText(d.text, range, 0);
    }
    FMAppendRangeText(d.text, range, d.formulaSheet);
}

}  // namespace

void FMAppendResourceText(std::string& out, uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return;
    out.append(text, strnlen(text, length));  // the length counts the terminator
    TKResourceRelease(text);
}

void FMAppendFunctionName(std::string& out, uint32_t number)
{
    // 290 becomes 86 and takes that function's name. No `shown` value is itself a `number` in the
    // table, so going on with the loop cannot map twice.
    for (const Spelling& s : kClassicSpellings)
        if (number == s.number) number = s.shown;
    // The walk passes 0 for an extended call whose number it could not read. The bound sends that
    // to the error text and keeps the unsigned subtraction from wrapping.
    const char* name = number >= kFMFirstFunction ? FMFunctionName(number - kFMFirstFunction) : nullptr;
    if (name)
        out += name;
    else
        FMAppendResourceText(out, kStrErrText);
}

void FMAppendNumber(std::string& out, double x)
{
    if (!std::isfinite(x)) return FMAppendResourceText(out, kStrErrText);
    char buffer[520];
    uint32_t length = FMFormatGeneral(buffer, x);
    // The length may come from a registered formatter, so it is held to 519 bytes before the
    // buffer is read.
    out.append(buffer, length < sizeof buffer ? length : sizeof buffer - 1);
}

void FMAppendName(FMDecompileText& d, const char* name, int16_t fileId, bool absolute)
{
    if (d.nameWriter) {
        char buffer[600];
        char* cursor = buffer;
        d.nameWriter(&cursor, sizeof buffer, name, fileId, 258 | (absolute ? 4 : 0));
        // A writer that did not advance the cursor, or moved it past the buffer, adds no text.
        if (cursor > buffer && cursor <= buffer + sizeof buffer)
            d.text.append(buffer, size_t(cursor - buffer));
        return;
    }
    AppendStoreName(d.text, name, fileId, absolute);
}

void FMAppendRangeText(std::string& out, const CMRefRecord& range, uint32_t formulaSheet)
{
    // With flags 0x28 the first corner gets 0 and the last corner gets 5.
    AppendCell(out, range.flags & 0x07, range.first, range.fileId, formulaSheet);
    // One corner only where reading it back gives the same record.
    if (range.first == range.last && !(range.flags & kCMRefTwoCorners)) return;
    out += "..";
    AppendCell(out, (range.flags >> 3) & 0x07, range.last, range.fileId, formulaSheet);
}

void FMAppendOperand(FMDecompileText& d, const FMCode* element)
{
    uint8_t op = *element;
    if (op == kFMOpNumber) {
        double x;
        std::memcpy(&x, element + 1, sizeof x);
        return FMAppendNumber(d.text, x);
    }
    if (op == kFMOpPacked) return FMAppendNumber(d.text, FMUnpack32(FMGet32(element + 1)));
    // Both leave before the "+" below, so an operand without text of its own adds nothing.
    if (op == kFMOpHeldCell || op == kFMOpHidden) return;
    if (d.text.empty()) d.text += '+';
    switch (op) {
    case kFMOpCell: {
        uint8_t flags = element[1];
        CMCellAddr address = FMGet32(element + 2);
        // A cell has one corner, so three clear bits are enough for the "$". The element carries
        // no file id, so the formula's own file is used.
        if (const char* name = CMCellFindName(address, flags, d.flags & kFMDecompileAllNames))
            AppendStoreName(d.text, name, d.fileId, (flags & 0x07) == 0);
        else
            AppendCell(d.text, flags & 0x07, address, d.fileId, d.formulaSheet);
        break;
    }
    case kFMOpRef:
        AppendReference(d, FMGet32(element + 1));
        break;
    case kFMOpDeadRef:
    case kFMOpDeadCell:
    case kFMOpReserved:
        FMAppendResourceText(d.text, kStrErrText);
        break;
    case kFMOpString:
        d.text += '"';
        // Inner quotes are doubled: a"b is written "a""b". The loop relies on the terminator,
        // which FMElementLengthWithin has found inside the code before the element became a unit.
        for (const char* p = reinterpret_cast<const char*>(element + 1); *p; ++p) {
            if (*p == '"') d.text += '"';
            d.text += *p;
        }
        d.text += '"';
        break;
    default:
        break;  // the interchange text references and markers write nothing
    }
}

void FMAppendFilePart(std::string& out, int16_t fileId)
{
    char file[kCMLinkNameRoom];
    // CMLinkName fills `file`, so a failed lookup must return before the buffer is read.
    if (fileId >= -2 || !CMLinkName(file, fileId)) return;
    out += "<<";
    out += file;
    out += ">>";
}
