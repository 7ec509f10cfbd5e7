// Export of memory code into the interchange form, element by element to the end opcode.
#include "core/formula/fmxchg_internal.h"

#include "core/formula/fmdecomp_internal.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmwords.h"

#include "core/cellmgr/cellmgr.h"

#include <cstring>
#include <string>

namespace {

// Rewrites a formula's memory code in the interchange form. FMExportCode sets the address rule,
// flags, format and mode in an Exporter and walks the elements up to the end opcode, while the
// exporter's methods append the translation to a growing buffer. Elements can grow or shrink on
// the way, so the result is copied to the caller only once all of it has succeeded and fits; on an
// error the destination is untouched and the length is 0.
constexpr uint8_t kAddInPrefix = 24;

struct Exporter {
    std::vector<uint8_t> out;
    FMXchgAddressRule rule;
    FMFormulaFlags flags;
    uint32_t format;
    bool fileForm;
    bool names;  // references that have a range name go as the name

    void Byte(uint8_t b) { out.push_back(b); }
    void Bytes(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void Word(uint32_t w)
    {
        uint8_t b[4];
        FMPut32(b, w);
        Bytes(b, 4);
    }
    void Text(const std::string& text) { Bytes(text.c_str(), text.size() + 1); }

    void Number(double x)
    {
        Byte(kFMOpNumber);
        // Formats other than 4099 and 4101 take 10-byte reals, so a number element grows from 9
        // bytes to 11.
        if (fileForm && !FMXchgWideNumbers(format)) {
            uint8_t real[10];
            FMDoubleToExtended(x, real);
            return Bytes(real, sizeof real);
        }
        Bytes(&x, sizeof x);
    }

    void Packed(FMPacked32 packed)
    {
        FMPacked16 word;
        if (!fileForm || FMXchgWideNumbers(format)) {
            Byte(kFMOpPacked);
            return Word(packed);
        }
        double x = FMUnpack32(packed);
        // A value that FMPackShort refuses goes out as a full number instead, 11 bytes rather than
        // 3.
        if (!FMPackShort(x, &word)) return Number(x);
        Byte(kFMOpPacked);
        Byte(uint8_t(word)), Byte(uint8_t(word >> 8));
    }

    // A reference written as text: 8 for an absolute local one, else 7; the internal form keeps
    // the record's handle in front of the text.
    void TextReference(CMRefHandle handle, const std::string& text, bool absolute)
    {
        Byte(absolute ? kFMOpTextRef8 : kFMOpTextRef7);
        if (!fileForm) Word(handle);
        Text(text);
    }

    bool Cell(const FMCode* element)
    {
        uint8_t marks = element[1];
        CMCellAddr address = FMGet32(element + 2);
        if (!fileForm) {
            Byte(kFMOpCell), Byte(marks);
            Word(address);
            return true;
        }
        // A name takes the place of the address, so the 13-bit row limit does not apply to it. The
        // handle 0 is never written, because names is set only for the file form.
        if (names) {
            if (const char* name = CMCellFindName(address, marks, 0)) {
                TextReference(0, name, (marks & 0x07) == 0);
                return true;
            }
        }
        CMCellAddr converted;
        if (!FMXchgAddressOut(rule, address, marks & 0x07, &converted)) return false;
        Byte(kFMOpCell), Byte(marks);
        Word(converted);
        return true;
    }

    bool Reference(CMRefHandle handle)
    {
        const CMRefRecord* r = CMRefGet(handle);
        // A missing record counts as a free slot and so ends as a dead reference below, without r
        // being read.
        uint8_t kind = r ? uint8_t(r->kind & 0x0F) : uint8_t(kCMRefFreeSlot);
        bool plain = kind == kCMRefCell || kind == kCMRefPlainRange;
        // Generated ranges leave as text only for file ids below -2; with other ids they become
        // dead references.
        bool external =
            r && r->fileId < -2 && (plain || kind == kCMRefGenerated || kind == kCMRefGeneratedCached);
        if (kind == kCMRefName) {
            const char* name = CMRefGetName(r);
            // The low six flag bits are the marks of both corners, three each, so 0 means that no
            // part is relative.
            TextReference(handle, name ? name : "", (r->flags & 0x3F) == 0);
            return true;
        }
        if (external || (plain && names)) {
            if (const char* name = CMRefFindNameAlways(r)) {
                std::string text;
                FMAppendFilePart(text, r->fileId);
                TextReference(handle, text + name, !external && (r->flags & 0x3F) == 0);
                return true;
            }
        }
        if (external) {
            std::string text;
            FMAppendFilePart(text, r->fileId);
            FMAppendRangeText(text, *r, 0);
            TextReference(handle, text, false);
            return true;
        }
        if (!plain) {
            Byte(kFMOpDeadRef);
            Word(handle);
            return true;
        }
        Byte(kFMOpRef);
        // The internal form carries the record's contents along with its handle, 16 bytes in all
        // against 10 in the file form.
        if (!fileForm) {
            Word(handle);
            Byte(uint8_t(r->fileId)), Byte(uint8_t(uint16_t(r->fileId) >> 8));
            Byte(r->flags);
            Word(r->first), Word(r->last);
            return true;
        }
        CMCellAddr first, last;
        if (!FMXchgAddressOut(rule, r->first, r->flags & 0x07, &first) ||
            !FMXchgAddressOut(rule, r->last, (r->flags >> 3) & 0x07, &last))
            return false;
        Byte(r->flags);
        Word(first), Word(last);
        return true;
    }

    // An add-in element with the prefix its kind asks for; the length counts the prefix except
    // in formats 4099 and 4101.
    void AddIn(uint8_t count, const char* text, size_t length, int prefix)
    {
        // With a prefix, a text of 12 bytes is stored with length 14 in format 4096 but 12 in
        // format 4099, although the two prefix bytes are written in both.
        bool counted = prefix && !FMXchgWideNumbers(format);
        size_t written = length + (counted ? 2 : 0);
        Byte(kFMOpAddIn), Byte(count);
        Byte(uint8_t(written)), Byte(uint8_t(written >> 8));
        if (prefix) Byte(kAddInPrefix), Byte(uint8_t(prefix));
        Bytes(text, length);
    }

    // [5 number][166 count] as "@<<@Vyn>>name(", which replaces both; false when the function
    // has no interchange name.
    bool Extended(const FMCode* packed, const FMCode* call)
    {
        double n = FMUnpack32(FMGet32(packed + 1));
        // The negated test also refuses NaN. The count includes the function number itself, so it
        // must be at least 1, or the subtraction below would wrap to 255. Nothing has been
        // appended when this fails, so the caller can still write the plain number.
        if (!(n >= 167 && n <= kFMLastFunction) || call[1] == 0) return false;
        uint32_t number = FMXchgSwapNumber(uint32_t(n), format);
        const char* word = FMWordText(kFMWordsInterchange, number - kFMFirstFunction);
        if (!word) return false;
        std::string text = std::string(kFMProductPrefix) + word + "(";
        AddIn(uint8_t(call[1] - 1), text.c_str(), text.size() + 1, 1);
        return true;
    }

    int AddInPrefix() const
    {
        // Attr6 decides when both flags are set; with neither set the prefix kind is 2.
        if ((flags & kFMFlagAttr5) && !(flags & kFMFlagAttr6)) return 0;
        return flags & kFMFlagAttr6 ? 1 : 2;
    }
};

}  // namespace

uint32_t FMExportCode(const FMXchgSource* source, FMCode* destination, uint32_t* length, FMCellPosition cell,
                      uint32_t mode, uint32_t format)
{
    uint32_t capacity = *length;
    *length = 0;
    // Refused at once, even where the output would turn out shorter than the source.
    if (capacity < source->length) return kFMErrXchgRoom;
    Exporter e;
    e.rule = FMXchgExportRule(cell, mode, format);
    e.flags = source->flags;
    e.format = format;
    e.fileForm = mode != 0;
    // Of the four named formats, only 4096 can carry names.
    e.names = e.fileForm && (mode & kFMXchgNames) && format != kFMFormat4098 && format != kFMFormat4099 &&
              format != kFMFormat4101;

    const FMCode* p = source->code;
    const FMCode* end = source->code + source->length;
    while (p < end && *p != kFMOpEnd) {
        // A held-back cell keeps the layout of the inline cell it stands on.
        uint32_t n = *p == kFMOpHeldCell ? (end - p >= 6 ? 6 : 0) : FMElementLengthWithin(p, end);
        if (!n) return kCMErrBadRecord;
        const FMCode* next = p + n;
        uint8_t op = *p;
        switch (op) {
        case kFMOpNumber: {
            double x;
            std::memcpy(&x, p + 1, sizeof x);
            e.Number(x);
            break;
        }
        case kFMOpCell:
        case kFMOpHeldCell:
            // Cell writes its own opcode, so a held-back cell leaves as an ordinary one.
            if (!e.Cell(p)) return kCMRefErrUnusable;
            break;
        case kFMOpRef:
            if (!e.Reference(FMGet32(p + 1))) return kCMRefErrUnusable;
            break;
        case kFMOpPacked:
        case kFMOpHidden:
            // The function number must stand directly before the call. The length check comes
            // first because Extended reads the count byte behind the call's opcode.
            if (e.fileForm && next < end && *next == kFMOpExtended && FMElementLengthWithin(next, end) &&
                e.Extended(p, next)) {
                // Steps over the call's opcode and count, which the add-in element has replaced.
                next += 2;
                break;
            }
            e.Packed(FMGet32(p + 1));
            break;
        case kFMOpTextRef7:
        case kFMOpTextRef8:
            // The text is not carried over; only the four bytes after the opcode go on, in the
            // place where a dead reference has its handle.
            e.Byte(kFMOpDeadRef);
            e.Bytes(p + 1, 4);
            break;
        case kFMOpAddIn:
            if (e.fileForm) {
                const char* text = reinterpret_cast<const char*>(p + 4);
                e.AddIn(p[1], text, FMGet16(p + 2), e.AddInPrefix());
                break;
            }
            [[fallthrough]];
        default:
            e.Bytes(p, n);
            break;
        }
        p = next;
    }
    // Only an end opcode ends the walk properly; code that runs out before one is rejected.
    if (p >= end) return kCMErrBadRecord;
    e.Bytes(p, size_t(end - p));  // the end opcode and the annotation behind it
    // The first check is not enough, since numbers may have grown: ten of them need 20 bytes more
    // in format 4096.
    if (e.out.size() > capacity) return kFMErrXchgRoom;
    std::memcpy(destination, e.out.data(), e.out.size());
    *length = uint32_t(e.out.size());
    return 0;
}

uint32_t FMExportFileCode(const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr cell,
                          uint8_t* out, uint32_t* outLength)
{
    // The flags are 0 here, so add-in elements copied from the code get prefix kind 2, while
    // extended functions still get 1.
    const FMXchgSource source{code, length, 0};
    return FMExportCode(&source, out, outLength, FMCellPositionOf(cell), kFMXchgRelativeMarked, format);
}
