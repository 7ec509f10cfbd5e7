// Import of the interchange form into memory code. Every element is read within the source's
// length and measured against the room left before it is copied, so that neither buffer is
// overrun whatever the input holds.
#include "core/formula/fmxchg_internal.h"

#include "core/formula/fmdecomp_internal.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmreftext.h"

#include "core/cellmgr/cellmgr.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Marks an optional two-byte prefix standing in front of an add-in's text; the byte after it
// selects the flag that AddIn sets.
constexpr uint8_t kAddInPrefix = 24;
// Upper bound on an add-in's stated text length, its NUL included.
constexpr uint32_t kAddInTextMax = 600;

// Holds the state of one import. Run takes an opcode at a time from p, Element and its helpers
// translate it into code at index at, and Run then closes, balances and depth-checks the result.
// Each helper asks Room for its whole element before writing any of it, and returns no error once
// it has written part. So after a failure the code up to at is still a run of complete elements,
// which FMImportCode can close with an end opcode and walk to give back the reference records.
struct Importer {
    FMCode code[kFMCodeBuffer];
    uint32_t at = 0;
    FMXchgAddressRule rule;
    FMCellPosition cell;
    uint32_t sheet;  // the formula's global sheet
    uint32_t format;
    // True for any mode but 0. It decides the layout of numbers, ranges, packed numbers and text
    // references in the source.
    bool fileForm;
    FMFormulaFlags flags = 0;
    const FMImportFilterContext* filter;
    bool noted = false;
    // The starting value lies beyond any index that at can reach, so the first element is never
    // taken to have a packed operand before it.
    uint32_t previous = kFMCodeBuffer;  // where the element before the current one starts
    const FMCode* p;
    const FMCode* end;

    // The next n bytes of the source, or null when it ends first.
    const FMCode* Take(size_t n)
    {
        // Compares with the bytes left instead of forming p + n, which could point far beyond the
        // source when n is large.
        if (size_t(end - p) < n) return nullptr;
        const FMCode* q = p;
        p += n;
        return q;
    }
    // A NUL-terminated text of the source and its length.
    const char* TakeText(size_t* length)
    {
        // The search stops at end. When no NUL is found p stays where it was, and Run relies on
        // that to take the remaining bytes as an unterminated annotation.
        const void* nul = std::memchr(p, 0, size_t(end - p));
        if (!nul) return nullptr;
        const char* text = reinterpret_cast<const char*>(p);
        *length = size_t(static_cast<const FMCode*>(nul) - p);
        p += *length + 1;
        return text;
    }
    // The comparison is strict, so one byte below the limit is still free after any admitted
    // element. FMImportCode needs it for the end opcode it writes at the failing position.
    bool Room(size_t n) const { return at + n < kFMImportLimit; }
    void Emit(const void* bytes, size_t n)
    {
        // No check is made here or in the other Emit methods; the caller must have asked Room for
        // the full element.
        std::memcpy(code + at, bytes, n);
        at += uint32_t(n);
    }
    void EmitByte(uint8_t b) { code[at++] = b; }
    void EmitWord(uint8_t op, uint32_t w)
    {
        code[at] = op;
        FMPut32(code + at + 1, w);
        at += 5;
    }

    uint32_t Number(double x)
    {
        if (!Room(9)) return kFMErrTooComplex;
        EmitByte(kFMOpNumber);
        Emit(&x, sizeof x);
        return 0;
    }

    uint32_t Shared(CMRefRecord* record)
    {
        // Room is checked before the record is interned, so a handle is never obtained without a
        // place in the code to hold it.
        if (!Room(5)) return kFMErrTooComplex;
        CMRangeNormalize(record);
        // A range of a file in global sheets, as the compiler makes it (a plain range with a file
        // id would count its sheets from the file's first sheet).
        record->kind = kCMRefCell;
        CMRefHandle handle = CMRefInternRange(record, sheet, record->flags & kCMRefTwoCorners);
        if (!handle) return kCMErrOutOfMemory;
        EmitWord(kFMOpRef, handle);
        return 0;
    }

    uint32_t Range()
    {
        // Both forms end in nine bytes: a flag byte and two four-byte corners. The internal form
        // puts a four-byte handle and a two-byte file id in front, which makes 15.
        const FMCode* b = Take(fileForm ? 9 : 15);
        if (!b) return kCMErrBadRecord;
        // The internal form carries the source's record handle (a record is made anew here) and
        // the file; the file form's ranges are the formula's own file.
        int16_t fileId = fileForm ? cell.fileId : int16_t(FMGet16(b + 4));
        if (!fileForm) b += 6;
        CMRefRecord r{0, b[0], fileId, FMGet32(b + 1), FMGet32(b + 5)};
        // In the internal form, all bits set in the first corner marks a range that no longer
        // exists. It becomes a dead reference and interns no record.
        if (!fileForm && r.first == 0xFFFFFFFFu) {
            if (!Room(5)) return kFMErrTooComplex;
            EmitWord(kFMOpDeadRef, 0);
            return 0;
        }
        // Each corner has its own three mark bits: flags 0x2B gives 3 for the first corner and 5
        // for the last.
        r.first = FMXchgAddressIn(rule, r.first, r.flags & 0x07);
        r.last = FMXchgAddressIn(rule, r.last, (r.flags >> 3) & 0x07);
        return Shared(&r);
    }

    uint32_t NoteCell()
    {
        // The cell is noted once per formula, however many text references the formula holds.
        if (!filter || !filter->textRefCells || noted) return 0;
        try {
            // Growing the list may throw; the exception is turned into a result code like the
            // importer's other failures. The noted mark is set only after the cell is in the list.
            filter->textRefCells->push_back(CMAddrFromFileRelative(cell));
        } catch (const std::bad_alloc&) {
            return kCMErrOutOfMemory;
        }
        noted = true;
        return 0;
    }

    uint32_t TextReference(bool absolute)
    {
        // The internal form has four bytes ahead of the text, which are skipped.
        if (!fileForm && !Take(4)) return kCMErrBadRecord;
        size_t length = 0;
        const char* text = TakeText(&length);
        if (!text) return kCMErrBadRecord;
        if (uint32_t rc = NoteCell()) return rc;
        // Six bytes cover the longer outcome, an inline cell, and are asked for before the parse
        // can hand over a record.
        if (!Room(6)) return kFMErrTooComplex;
        // An absolute text reference is a name read in its "$" form.
        std::string t =
            absolute && text[0] != '$' && text[0] != '!' && text[0] != '<' ? "$" + std::string(text) : text;
        const char* cursor = t.c_str();
        CMRefHandle handle = 0;
        CMRefRecord single{};
        int32_t r = CMRefParseOperand(&cursor, int32_t(sheet), &handle, &single, 3);
        if (r != 0 && r != -1) return uint32_t(r);
        // Read now, because the handle may be given back before the inline cell's marks are
        // written.
        bool named = handle && (CMRefGet(handle)->kind & 0x0F) == kCMRefName;
        if (*cursor) {
            // More text than one reference: what the parse holds is given back.
            if (r == 0) {
                FMCode element[6] = {kFMOpRef, 0, 0, 0, 0, kFMOpEnd};
                FMPut32(element + 1, handle);
                FMFormulaReleaseRefs(cell, element);
            } else if (handle) {
                CMRefUse(handle, 0);
            }
            return kCMRefErrUnusable;
        }
        // Operands come before their operator, so the next source byte shows whether a function
        // that takes references follows directly. If so, a single cell must stay a reference
        // record; otherwise it is stored inline. At the end of the source the end opcode stands
        // in.
        uint8_t next = p < end ? *p : uint8_t(kFMOpEnd);
        bool referencePosition = next >= kFMFirstFunction && (FMOpInfo[next] & kFMOpRefArg);
        if (r == -1 && !referencePosition) {
            // An inline cell holds no record, so the one that came with the name is given back.
            if (handle) CMRefUse(handle, 0);
            code[at] = kFMOpCell;
            code[at + 1] = uint8_t((single.flags & 0x07) | (named ? kFMCellFromName : 0));
            FMPut32(code + at + 2, single.first);
            at += 6;
            return 0;
        }
        // A single cell without a record, standing where a reference is wanted, gets one made from
        // its address in the formula's own file.
        if (r == -1 && !handle) {
            single.fileId = cell.fileId;
            return Shared(&single);
        }
        EmitWord(kFMOpRef, handle);
        return 0;
    }

    uint32_t Packed()
    {
        // Here the packed number already has its four-byte memory form and is copied. The narrow
        // file form has two bytes, which are unpacked and packed anew, or stored as a full number
        // when the value does not fit the packed form.
        if (FMXchgWideNumbers(format) || !fileForm) {
            const FMCode* b = Take(4);
            if (!b) return kCMErrBadRecord;
            if (!Room(5)) return kFMErrTooComplex;
            EmitWord(kFMOpPacked, FMGet32(b));
            return 0;
        }
        const FMCode* b = Take(2);
        if (!b) return kCMErrBadRecord;
        double x = FMUnpack16(FMGet16(b));
        FMPacked32 packed;
        if (!FMPackDouble(x, &packed)) return Number(x);
        if (!Room(5)) return kFMErrTooComplex;
        EmitWord(kFMOpPacked, packed);
        return 0;
    }

    uint32_t AddIn()
    {
        const FMCode* head = Take(3);
        if (!head) return kCMErrBadRecord;
        uint8_t count = head[0];
        size_t length = FMGet16(head + 1);
        int prefix = 0;
        if (length >= 1 && p < end && *p == kAddInPrefix) {
            const FMCode* b = Take(2);
            if (!b) return kCMErrBadRecord;
            // A zero second byte counts as 2, so that 0 can go on meaning that there was no
            // prefix.
            prefix = b[1] ? b[1] : 2;
            // In the narrow formats the stated length includes the two prefix bytes: 12 leaves 10
            // bytes of text. In the wide formats it covers the text alone.
            if (!FMXchgWideNumbers(format)) {
                if (length < 2) return kCMErrBadRecord;
                length -= 2;
            }
        }
        const FMCode* bytes = Take(length);
        if (!bytes || !length || length > kAddInTextMax) return kCMErrBadRecord;
        const char* text = reinterpret_cast<const char*>(bytes);
        // The text ends at its first NUL; bytes behind it within the stated length have been taken
        // from the source but are not copied.
        size_t textLength = strnlen(text, length);
        if (textLength == length) return kCMErrBadRecord;  // no NUL

        char name[64];
        uint32_t nameLength = sizeof name;
        // A text that maps to a function number is stored as an extended call instead of an
        // add-in. The number goes in as one more operand, so a call with 2 arguments is written
        // with count 3, and a count of 255 is refused because the sum would not fit its byte.
        if (uint32_t number =
                FMXchgExtendedNumber(text, textLength, format, name, sizeof name, &nameLength)) {
            FMPacked32 packed = 0;
            if (!Room(7) || count == 255) return kFMErrTooComplex;
            FMPackDouble(double(number), &packed);
            EmitWord(kFMOpPacked, packed);
            EmitByte(kFMOpExtended), EmitByte(uint8_t(count + 1));
            flags |= FMOpMarkUsed(number);
            // The format compared is the filter's when a filter is given, otherwise the one being
            // read.
            if (number == 267 && (filter ? filter->format : format) == kFMFormat4099)
                flags |= kFMFlagRestored;
            return 0;
        }
        // Opcode, count and a two-byte length make four bytes, followed by the text with its NUL.
        if (!Room(4 + textLength + 1)) return kFMErrTooComplex;
        EmitByte(kFMOpAddIn), EmitByte(count);
        code[at] = uint8_t(textLength + 1), code[at + 1] = uint8_t((textLength + 1) >> 8);
        at += 2;
        Emit(text, textLength + 1);
        flags |= prefix == 1 ? kFMFlagAttr6 : prefix == 0 ? kFMFlagAttr5 : 0;
        return 0;
    }

    uint32_t Element(uint8_t op)
    {
        switch (op) {
        case kFMOpNumber: {
            // Eight bytes are a double as it stands; the narrow file form has ten, which are
            // converted.
            bool wide = !fileForm || FMXchgWideNumbers(format);
            const FMCode* b = Take(wide ? 8 : 10);
            if (!b) return kCMErrBadRecord;
            double x;
            if (wide)
                std::memcpy(&x, b, sizeof x);
            else
                x = FMExtendedValue(b);
            return Number(x);
        }
        case kFMOpCell: {
            const FMCode* b = Take(5);
            if (!b) return kCMErrBadRecord;
            if (!Room(6)) return kFMErrTooComplex;
            // Four mark bits are kept, but only the lower three take part in the address
            // conversion: 0x1B is stored as 0x0B and converted with 3.
            uint8_t marks = b[0] & 0x0F;
            code[at] = kFMOpCell, code[at + 1] = marks;
            FMPut32(code + at + 2, FMXchgAddressIn(rule, FMGet32(b + 1), marks & 0x07));
            at += 6;
            return 0;
        }
        case kFMOpRef:
            return Range();
        case kFMOpParen:
            if (!Room(1)) return kFMErrTooComplex;
            EmitByte(op);
            return 0;
        case kFMOpPacked:
            return Packed();
        case kFMOpString: {
            size_t length = 0;
            const char* text = TakeText(&length);
            if (!text) return kCMErrBadRecord;
            if (!Room(length + 2)) return kFMErrTooComplex;
            EmitByte(op);
            Emit(text, length + 1);
            return 0;
        }
        case kFMOpTextRef7:
        case kFMOpTextRef8:
            return TextReference(op == kFMOpTextRef8);
        case kFMOpDeadRef:
        case kFMOpDeadCell:
        case kFMOpReserved: {
            size_t n = op == kFMOpDeadRef ? 4 : op == kFMOpDeadCell ? 5 : 8;
            const FMCode* b = Take(n);
            if (!b) return kCMErrBadRecord;
            if (!Room(n + 1)) return kFMErrTooComplex;
            EmitByte(op);
            Emit(b, n);
            return 0;
        }
        case kFMOpAddIn:
            return AddIn();
        default:
            break;
        }
        if (op < kFMOpNegate) return kCMErrBadRecord;  // 12 and 13 never travel
        bool counted = op >= kFMFirstFunction && (FMOpInfo[op] & kFMOpVariable);
        const FMCode* count = counted ? Take(1) : nullptr;
        if (counted && !count) return kCMErrBadRecord;
        if (!Room(2)) return kFMErrTooComplex;
        uint32_t start = at;
        EmitByte(op);
        if (op >= kFMFirstFunction) {
            if (counted) EmitByte(count[0]);
            // An extended call of memory code names its function by the operand before it.
            uint32_t number = op;
            // The distance of five shows that the preceding element was a lone packed number. It
            // is tested first, so code is not read at the starting value of previous.
            if (op == kFMOpExtended && previous + 5 == start && code[previous] == kFMOpPacked)
                number = uint32_t(FMPackedToInt(code + previous + 1));
            // A negative operand turns into a very large unsigned number and fails this bound, so
            // it marks nothing.
            if (number <= kFMLastFunction) flags |= FMOpMarkUsed(number);
        }
        return 0;
    }

    // Every operator and function finds its operands, and one value is left at the end.
    bool Balanced() const
    {
        // Counts the values on an imagined stack. Two cells and a binary operator give 1, 2 and
        // then 2 + 1 - 2 = 1. The walk stops at the end opcode, so Run must write that first.
        int32_t count = 0;
        for (const FMCode* q = code; *q != kFMOpEnd; q += CMCodeElemLength(q)) {
            uint8_t op = *q;
            int32_t consumed;
            if (op < kFMOpNegate) {
                // A parenthesis takes one value and leaves one; -1 marks an operand, which only
                // adds one.
                consumed = op == kFMOpParen ? 1 : -1;
            } else if (op <= kFMOpConcat) {
                consumed = op == kFMOpNegate || op == kFMOpNot || op == kFMOpPlus ? 1 : 2;
            } else {
                consumed =
                    op == kFMOpAddIn || (FMOpInfo[op] & kFMOpVariable) ? q[1] : FMOpInfo[op] & kFMOpCountMask;
            }
            if (consumed < 0) {
                ++count;
                continue;
            }
            if (count < consumed) return false;
            count += 1 - consumed;
        }
        return count == 1;
    }

    uint32_t Run()
    {
        while (true) {
            const FMCode* b = Take(1);
            if (!b) return kCMErrBadRecord;
            if (*b == kFMOpEnd) break;
            uint32_t start = at;
            if (uint32_t rc = Element(*b)) return rc;
            // Updated after Element returns, since Element still needs the start of the element
            // before its own.
            previous = start;
        }
        // The end opcode and the annotation behind it.
        size_t length = 0;
        const char* note = p < end ? TakeText(&length) : nullptr;
        // An annotation without a NUL runs to the end of the source; the NUL is added when it is
        // written.
        if (p < end && !note) note = reinterpret_cast<const char*>(p), length = size_t(end - p);
        if (!Room(1 + (note ? length + 1 : 0))) return kFMErrTooComplex;
        EmitByte(kFMOpEnd);
        if (note) {
            Emit(note, length);
            EmitByte(0);
        }
        if (!Balanced()) return kCMErrBadRecord;
        return FMCodeCheckDepth(code, &flags);
    }
};

}  // namespace

// Imports one formula into out, whose code buffer must have room for anything below
// kFMImportLimit. On success the reference records named in the code stay held, and the caller
// gives them back with FMFormulaReleaseRefs. On failure none stay held, and out has length 0, no
// flags and a lone end opcode.
uint32_t FMImportCode(const FMCode* source, uint32_t sourceLength, FMXchgResult* out, FMCellPosition cell,
                      uint32_t mode, uint32_t format, const FMImportFilterContext* filter)
{
    Importer im;
    im.rule = FMXchgImportRule(cell, mode, format);
    im.cell = cell;
    im.sheet = CMAddrSheet(CMAddrFromFileRelative(cell));
    im.format = format;
    im.fileForm = mode != 0;
    im.filter = filter;
    im.p = source;
    im.end = source + sourceLength;
    uint32_t rc = im.Run();
    if (rc) {
        // Closes the elements written so far, so that the release below finds every record already
        // in the code and stops there.
        im.code[im.at] = kFMOpEnd;
        FMFormulaReleaseRefs(cell, im.code);
        out->code[0] = kFMOpEnd;
        out->length = 0;
        out->flags = 0;
        return rc;
    }
    std::memcpy(out->code, im.code, im.at);
    out->length = im.at;
    out->flags = im.flags;
    return 0;
}

// Takes a global cell address, reads as format 4099 and notes no cells.
uint32_t FMImportCodeFor(const FMCode* source, uint32_t sourceLength, FMXchgResult* out, CMCellAddr cell,
                         uint32_t mode)
{
    return FMImportCode(source, sourceLength, out, FMCellPositionOf(cell), mode, kFMFormat4099, nullptr);
}

// Fixed to mode 0x02, hence the file form. The flags are handed back as their low eight bits.
uint32_t FMImportFileCode(const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr cell,
                          uint8_t* out, uint32_t* outLength, uint8_t* flags)
{
    FMXchgResult result{out, 0, 0};
    uint32_t rc = FMImportCode(code, length, &result, FMCellPositionOf(cell), 0x02, format, nullptr);
    *outLength = result.length;
    *flags = uint8_t(result.flags);
    return rc;
}
