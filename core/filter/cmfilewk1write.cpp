// The records of a WK1 save: add-in names, range names, blanks of formatted empty cells and the
// cells of a range, with formula code translated into WK1 code (what WK1 cannot express written in
// the add-in form the reader takes back, or refused). Every record goes to the event in force.
#include "core/filter/cmfilewk1write.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmsave.h"
#include "core/cellmgr/cmvisit.h"
#include "core/filter/cmfilestream.h"
#include "core/filter/cmfilewk1forms.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkresource.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns cells, names and formulas into WK1 record bodies and hands each one to the save's event.
// CMWriteRange and the name writers clear the shared warning in gWriter first; cuts and losses met
// further down set it, and it is returned only when no error came before. CMWriteRange also leaves
// its formulas switch in gWriter, where WriteCell finds it as the visitor brings the cells.
// Formula code goes through Writer, which walks the stored elements and throws an error code at
// what it cannot express; CMWriteFormulaCode turns that throw back into a return value.
constexpr uint32_t kLabelRoom = 240;
// Run tests kCodeRoom after each finished element, while Put tests kCodeLimit on every append, so
// a single long element is stopped part way. The closing byte comes after Run's last test, so
// finished code can reach 2001 bytes.
constexpr uint32_t kCodeRoom = 2000, kCodeLimit = 2036;
constexpr uint8_t kDefaultFormat = 0xFF;  // the WK1 format byte of a cell without a format of its own
// As IEEE doubles these are plus and minus infinity, so ERR and NA travel in the same eight bytes
// as a number.
constexpr uint64_t kErrBits = 0x7FF0000000000000ull, kNABits = 0xFFF0000000000000ull;
// Fills the value field of a formula whose result is neither a number, ERR nor NA; a string's text
// follows in a record of its own.
constexpr uint64_t kStringBits = 0x7FF0000000099FFAull;

// Kept outside the functions because the visitor and name callbacks need it too. During a run the
// warning only goes from 0 to kCMFileWarnCut, so a later cell written in full cannot erase it.
struct WriterState {
    uint32_t warning = 0;
    uint32_t sheet = 0;
    uint32_t formulas = 0;
};
WriterState gWriter;

// The saved range's first cell, which the records' addresses are measured from.
CMCellAddr Origin() { return CMSaveCurrentBounds().origin; }
bool SavingRange() { return CMSaveCurrentBounds().kind == kCMSaveRange; }

// The bytes start uninitialised; only the first length of them are sent.
struct Body {
    uint8_t bytes[kCMFileBodyRoom];
    uint16_t length = 0;
    // All or nothing: data that does not fit leaves the body as it was. Byte and Word drop the
    // answer, so their callers must stay within the room.
    bool Put(const void* data, size_t n)
    {
        if (length + n > sizeof bytes) return false;
        std::memcpy(bytes + length, data, n);
        length = uint16_t(length + n);
        return true;
    }
    void Byte(uint8_t b) { Put(&b, 1); }
    void Word(uint16_t w) { Put(&w, 2); }
};

// Format byte, column and row of a cell, measured from the saved range's origin.
Body CellHead(CMCellAddr a)
{
    Body b;
    b.Byte(kDefaultFormat);
    // With a range saved from B3, cell D7 gets column 2 and row 4. The head is five bytes long,
    // which the offset 15 in WriteFormula counts on.
    b.Word(uint16_t(CMAddrColumn(a) - CMAddrColumn(Origin())));
    b.Word(uint16_t(CMAddrRow(a) - CMAddrRow(Origin())));
    return b;
}

uint32_t Send(uint16_t type, const Body& b) { return CMFileWriteRecord(type, b.length, b.bytes); }

// The text in the file's character set, cut to room characters (the warning set when cut).
std::string FileText(const char* text, uint32_t room)
{
    char converted[kCMLabelMax + 2];
    if (!CMStrExportConvert(text, converted, sizeof converted, 1)) {
        // A text that cannot be converted is still written, with its own bytes. strncpy leaves no
        // terminator when the text fills the buffer, hence the zero set by hand.
        gWriter.warning = kCMFileWarnCut;
        std::strncpy(converted, text, sizeof converted - 1);
        converted[sizeof converted - 1] = 0;
    }
    std::string out = converted;
    // The room counts bytes without the terminator, which callers add through size() + 1.
    if (out.size() > room) {
        out.resize(room);
        gWriter.warning = kCMFileWarnCut;
    }
    return out;
}

// Whole numbers from -32767 to 32767 take the two-byte integer record, the rest the eight-byte
// one: 12 goes out as type 13, 12.5 and 40000 as type 14.
uint32_t SendNumber(CMCellAddr a, double x)
{
    Body b = CellHead(a);
    if (x == std::floor(x) && x >= -32767 && x <= 32767) {
        b.Word(uint16_t(int16_t(x)));
        return Send(13, b);
    }
    b.Put(&x, sizeof x);
    return Send(14, b);
}

// Keeps the bit pattern and the record type whatever the value: a formula result of 5 sent through
// here is a type 14 record, where SendNumber would choose type 13.
uint32_t SendBits(CMCellAddr a, uint64_t bits)
{
    Body b = CellHead(a);
    b.Put(&bits, sizeof bits);
    return Send(14, b);
}

// At most 240 characters and a zero follow the five-byte head, so the body never passes 246 bytes.
uint32_t SendLabel(CMCellAddr a, const char* text)
{
    Body b = CellHead(a);
    const std::string t = FileText(text, kLabelRoom);
    b.Put(t.c_str(), t.size() + 1);
    return Send(15, b);
}

// The count byte of a function written with one: the formula's own for a variable count, else
// the opcode's fixed count.
bool Variable(uint8_t opcode)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    return h && h->argumentCount && h->argumentCount(opcode) < 0;
}
uint8_t FixedCount(uint8_t opcode)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    // A variable count is reported as a negative number; without the max, -1 would become a count
    // of 255.
    return h && h->argumentCount ? uint8_t(std::max(h->argumentCount(opcode), 0)) : 0;
}

// One Writer serves one formula, since relative references are measured from cell_. Errors are
// thrown cast to uint32_t because a handler catches by exact type, with no integer conversion: a
// bare enumerator would pass by the catch in CMWriteFormulaCode.
class Writer {
public:
    explicit Writer(CMCellAddr cell) : cell_(cell) {}

    void Word(uint16_t w) { Put(&w, 2); }
    void Byte(uint8_t b) { Put(&b, 1); }
    void Put(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
        if (out_.size() > kCodeLimit) throw uint32_t(kCMFileErrFormulaRoom);
    }
    // The same split as in SendNumber: 100 takes three bytes, code 5 and a word, while 100.5 takes
    // nine, code 0 and the double.
    void Number(double x)
    {
        if (x == std::floor(x) && x >= -32767 && x <= 32767) {
            Byte(5);
            Word(uint16_t(int16_t(x)));
        } else {
            Byte(0);
            Put(&x, sizeof x);
        }
    }
    // A column and row of the formula's sheet: relative ones as offsets from the formula's cell.
    void Corner(CMCellAddr a, bool columnRelative, bool rowRelative)
    {
        // The two words hold a column and a row but no sheet, so a reference to another sheet
        // cannot be written.
        if (CMAddrSheet(a) != CMAddrSheet(cell_)) throw uint32_t(kCMFileErrNoRange);
        // Absolute positions move with the origin only when a range is saved; in other saves they
        // stand as they are.
        const bool own = SavingRange();
        // The top bit marks a relative part, and the mask keeps a negative offset out of the bits
        // above it. From a formula in C5, a relative A4 gives column 0x8000 | (-2 & 0xFF) = 0x80FE
        // and row 0x8000 | (-1 & 0x1FFF) = 0x9FFF.
        if (columnRelative)
            Word(uint16_t(0x8000 | ((CMAddrColumn(a) - CMAddrColumn(cell_)) & 0xFF)));
        else
            Word(uint16_t(CMAddrColumn(a) - (own ? CMAddrColumn(Origin()) : 0)));
        if (rowRelative)
            Word(uint16_t(0x8000 | ((CMAddrRow(a) - CMAddrRow(cell_)) & 0x1FFF)));
        else
            Word(uint16_t(CMAddrRow(a) - (own ? CMAddrRow(Origin()) : 0)));
    }
    void Range(const uint8_t* element, uint8_t next)
    {
        CMRefHandle handle;
        std::memcpy(&handle, element + 1, sizeof handle);
        const CMRefRecord* r = CMRefGet(handle);
        // A handle without a live record still has to leave an operand in the code, so an invalid
        // range takes its place and the formula is kept.
        if (!r || (r->kind & 0x0F) == kCMRefFreeSlot) {
            InvalidRange();
            return;
        }
        if ((r->kind & 0x0F) == kCMRefName) {
            // WK1 keeps no names in formulas: only an undefined one is written, as an invalid range.
            CMRefRecord range;
            if (!CMRefResolve(r, &range, 0)) throw uint32_t(kCMFileErrSeveralSheets);
            gWriter.warning = kCMFileWarnCut;
            InvalidRange();
            return;
        }
        if (CMIsLinkId(r->fileId)) {
            ExternalRange(r);
            return;
        }
        if (CMAddrSheet(r->first) != CMAddrSheet(r->last)) throw uint32_t(kCMFileErrSeveralSheets);
        const uint8_t f = r->flags;
        // Bits 0 and 1 are the first corner's relative column and row, bits 3 and 4 the last
        // one's. Flags 0x1B give 3 and 3, so one cell will do; 0x03 gives 3 and 0, and the pair
        // stays a range so that each corner keeps its own mode.
        const bool single = r->first == r->last && (f & 0x03) == ((f >> 3) & 0x03);
        if (single && !TakesRange(next)) {
            Byte(1);
            Corner(r->first, f & 0x01, f & 0x02);
            return;
        }
        Byte(2);
        Corner(r->first, f & 0x01, f & 0x02);
        Corner(r->last, f & 0x08, f & 0x10);
    }
    // Another file's range: its text with the file part, to be looked up again (WK1 115).
    void ExternalRange(const CMRefRecord* r)
    {
        // The text is made as seen from the formula's own file, so the sheet is counted from that
        // file's first: sheet 6 in a file starting at sheet 4 becomes 2. Without a file index the
        // sheet number stays as it is.
        const int32_t file = CMSheetFileIndex(CMAddrSheet(cell_));
        const int32_t first = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : 0;
        const CMTextContext context{
            CMAddrMake(CMAddrColumn(cell_), CMAddrRow(cell_), CMAddrSheet(cell_) - uint32_t(first)),
            int16_t(file)};
        char text[kCMLabelMax + 1];
        char* cursor = text;
        if (!CMRangeToText(r, &context, &cursor, sizeof text, 0)) throw uint32_t(kCMFileErrNoRange);
        Byte(6);
        const std::string t = FileText(text, kCMLabelMax);
        Put(t.c_str(), t.size() + 1);
        Byte(115);
        gWriter.warning = kCMFileWarnCut;
    }
    void InvalidRange()
    {
        Byte(2);
        for (int i = 0; i < 4; ++i) Word(0xFFFF);
    }
    // An operator or @function in the form the table gives it.
    void Function(uint8_t op, const uint8_t* element)
    {
        const CMWk1Row& row = kCMWk1Forms[op];
        // The element's second byte is read as a count only for functions the hooks report as
        // variable.
        auto count = [&] { return Variable(op) ? element[1] : FixedCount(op); };
        auto withCount = [&](uint8_t wk1) {
            Byte(wk1);
            Byte(count());
            gWriter.warning = kCMFileWarnCut;
        };
        switch (row.form) {
        case CMWk1Form::Same:
            Byte(row.code);
            return;
        case CMWk1Form::Counted:
            Byte(row.code);
            Byte(count());
            return;
        case CMWk1Form::Three:
            // With three arguments WK1's own function fits and needs no count byte; any other
            // number goes to the add-in code in row.second, followed by the count.
            if (count() == 3) {
                Byte(row.code);
            } else {
                withCount(row.second);
            }
            return;
        case CMWk1Form::AddIn:
        case CMWk1Form::Lossy:
            return withCount(row.code);
        // One stored operator becomes two WK1 codes in a row, neither with a count.
        case CMWk1Form::Then:
            Byte(row.code);
            Byte(row.second);
            return;
        case CMWk1Form::None:
            break;
        }
        throw uint32_t(kCMFileErrNoRange);
    }

    void Run(const uint8_t* code, uint32_t length);
    std::vector<uint8_t> out_;

private:
    static bool TakesRange(uint8_t next)
    {
        // @functions over lists and ranges take a range even of one cell.
        return next >= 80 && next <= 88;
    }
    CMCellAddr cell_;
};

void Writer::Run(const uint8_t* code, uint32_t length)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    for (uint32_t at = 0; at < length;) {
        const uint8_t* e = code + at;
        const uint8_t op = e[0];
        const uint32_t n = h->elementLength(e);
        // A length of zero would keep the loop on the same element for ever, and one past the end
        // would read beyond the code.
        if (!n || at + n > length) throw uint32_t(kCMFileErrNoRange);
        // Range needs the element that follows, to know whether a function there takes a range
        // even of one cell. After the last element, kCMOpEnd stands in.
        const uint8_t next = at + n < length ? code[at + n] : uint8_t(kCMOpEnd);
        switch (op) {
        case kCMOpEnd:
            Byte(3);
            return;
        case kCMOpNumber: {
            double x;
            std::memcpy(&x, e + 1, sizeof x);
            Number(x);
            break;
        }
        case kCMOpPacked: {
            // The packed form is not decoded here: it is evaluated as a formula of this one
            // element, and the result is written as a plain number.
            const uint8_t packed[] = {kCMOpPacked, e[1], e[2], e[3], e[4], kCMOpEnd};
            CMEvalValue v{};
            h->evaluate(packed, cell_, &v);
            Number(v.number);
            break;
        }
        case kCMOpCell: {
            CMCellAddr a;
            std::memcpy(&a, e + 2, sizeof a);
            Byte(1);
            Corner(a, e[1] & 0x01, e[1] & 0x02);
            break;
        }
        case kCMOpRef:
            Range(e, next);
            break;
        case kCMOpParen:
            Byte(4);
            break;
        case kCMOpString: {
            Byte(6);
            const std::string t = FileText(reinterpret_cast<const char*>(e + 1), kCMLabelMax);
            Put(t.c_str(), t.size() + 1);
            break;
        }
        case kCMOpDeadRef:
            InvalidRange();
            break;
        case kCMOpDeadCell:
            Byte(1);
            Word(0xFFFF);
            Word(0xFFFF);
            break;
        case kCMOpAddIn: {
            // A call by name: its name as a string constant, then the marker add-in 156.
            uint16_t len;
            std::memcpy(&len, e + 2, sizeof len);
            Byte(6);
            const std::string name(reinterpret_cast<const char*>(e + 4),
                                   strnlen(reinterpret_cast<const char*>(e + 4), len));
            Put(name.c_str(), name.size() + 1);
            Byte(156);
            // The name string counts as one more argument, so a call with two arguments is written
            // with 3.
            Byte(uint8_t(e[1] + 1));
            gWriter.warning = kCMFileWarnCut;
            break;
        }
        default:
            Function(op, e);
        }
        at += n;
        if (out_.size() > kCodeRoom) throw uint32_t(kCMFileErrFormulaRoom);
    }
    // Reached only when the code ran out without a kCMOpEnd; such code is refused, not closed
    // here.
    throw uint32_t(kCMFileErrNoRange);
}

uint32_t WriteFormula(CMCellAddr a, const CMFormulaRecord* f, const CMCellView& v)
{
    Body b = CellHead(a);
    uint64_t bits = kStringBits;
    if (v.kind == kCMViewErr) bits = kErrBits;
    if (v.kind == kCMViewNA) bits = kNABits;
    if (v.kind == kCMViewNumber) std::memcpy(&bits, &v.number, sizeof bits);
    b.Put(&bits, sizeof bits);
    uint32_t length = 0;
    // The code goes straight to its final place, after 5 bytes of head, 8 of value and 2 of
    // length. Its length is known only now, so Word fills bytes 13 and 14 afterwards, and b.length
    // is set by hand because the code bypassed Put: 20 bytes of code make a body of 35.
    if (uint32_t rc = CMWriteFormulaCode(a, f, b.bytes + 15, &length)) return rc;
    b.Word(uint16_t(length));
    b.length = uint16_t(15 + length);
    if (uint32_t rc = Send(16, b)) return rc;
    if (v.kind != kCMViewString) return 0;
    Body s = CellHead(a);
    const std::string t = FileText(v.text ? v.text : "", kLabelRoom);
    s.Put(t.c_str(), t.size() + 1);
    return Send(51, s);
}

uint32_t WriteCell(CMCellAddr a, void* record, uint8_t kind, void*)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    switch (kind) {
    case kCMKindLabel: {
        const char* stored = static_cast<const char*>(record);
        return SendLabel(a, stored);
    }
    case kCMKindNumber:
        return SendNumber(a, v.number);
    case kCMKindPacked:
    case kCMKindShortPacked: {
        // Builds a formula that just refers to this cell, the address in little-endian bytes as
        // Run reads it back, so that the evaluator unpacks the number.
        const uint8_t code[] = {kCMOpCell,        0,       uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16),
                                uint8_t(a >> 24), kCMOpEnd};
        CMEvalValue value{};
        CMFormulaGetHooks()->evaluate(code, a, &value);
        return SendNumber(a, value.number);
    }
    case kCMKindError:
        return SendBits(a, v.kind == kCMViewNA ? kNABits : kErrBits);
    case kCMKindFormula:
        // With the switch off, the formula is replaced by its current value; a result of another
        // kind leaves no record.
        if (gWriter.formulas) return WriteFormula(a, static_cast<const CMFormulaRecord*>(record), v);
        switch (v.kind) {
        case kCMViewNumber:
            return SendBits(a, [&] {
                uint64_t bits;
                std::memcpy(&bits, &v.number, sizeof bits);
                return bits;
            }());
        case kCMViewErr:
            return SendBits(a, kErrBits);
        case kCMViewNA:
            return SendBits(a, kNABits);
        case kCMViewString:
            // A computed string carries no label prefix, so an apostrophe is put before it; stored
            // labels go out as they are.
            return SendLabel(a, (std::string("'") + (v.text ? v.text : "")).c_str());
        default:
            return 0;
        }
    default:
        return 0;
    }
}

uint32_t WriteAddinName(uint8_t opcode, const std::string& name)
{
    Body b;
    b.Byte(opcode);
    b.Byte(0x7F);
    const std::string text = std::string("@") + name + "(";
    // The one Put whose answer is checked, since the length of a name has no limit here.
    if (!b.Put(text.c_str(), text.size() + 1)) return kCMFileErrNoRange;
    return CMFileWriteRecord(104, b.length, b.bytes);
}

std::string Resource(uint32_t id)
{
    uint16_t n = 0;
    const char* text = TKLoadString(id, &n);
    // A missing string gives an empty name, which CMWriteAddinNames skips for ordinary functions.
    if (!text) return {};
    std::string out = text;
    TKResourceRelease(text);
    return out;
}

}  // namespace

uint32_t CMFileWriteRecord(uint16_t type, uint16_t length, const uint8_t* body)
{
    if (!body && length) {
        assert(!"!(dptr == NULL_PTR && bodylen != 0)");
        return kCMErrBadRecord;
    }
    return CMSaveSend(type, body, length);
}

uint32_t CMWriteFormulaCode(CMCellAddr cell, const CMFormulaRecord* f, uint8_t* out, uint32_t* length)
{
    const uint32_t codeLength = CMFormulaLength(f) & kCMCodeLengthMask;
    if (codeLength > kCodeRoom) return kCMFileErrFormulaRoom;
    Writer w(cell);
    try {
        w.Run(CMFormulaCode(f), codeLength);
    } catch (uint32_t rc) {
        return rc;
    }
    // Reached only when the whole formula was translated: after an error neither out nor *length
    // has been touched.
    std::memcpy(out, w.out_.data(), w.out_.size());
    *length = uint32_t(w.out_.size());
    return 0;
}

uint32_t CMWriteAddinNames()
{
    gWriter.warning = 0;
    if (uint32_t rc = WriteAddinName(156, Resource(kCMWk1MarkerName))) return rc;
    const uint32_t extended = kStrFunctionNames + kCMOpExtended - kCMFirstFunction;
    if (uint32_t rc = WriteAddinName(kCMWk1Forms[kCMOpExtended].code, Resource(extended))) return rc;
    for (uint32_t op = kCMFirstFunction; op < kCMWk1Forms.size(); ++op) {
        const CMWk1Row& row = kCMWk1Forms[op];
        // Only these two forms need a name record here; 0 marks a row to be passed over.
        const uint8_t file = row.form == CMWk1Form::Three   ? row.second
                             : row.form == CMWk1Form::AddIn ? row.code
                                                            : 0;
        if (!file || !CMOpcodeUsed(uint8_t(op))) continue;
        const std::string name = Resource(kStrFunctionNames + op - kCMFirstFunction);
        if (name.empty() || name[0] == '-') continue;
        if (uint32_t rc = WriteAddinName(file, name)) return rc;
    }
    return gWriter.warning;
}

uint32_t CMWriteRangeNames(int16_t file)
{
    gWriter.warning = 0;
    struct Walk {
        uint32_t rc = 0;
    } walk;
    CMNameWalkFile(
        file,
        [](const char* text, const CMRefRecord* entry, void* user) -> int32_t {
            auto* w = static_cast<Walk*>(user);
            // Returning 0 passes over an entry and goes on to the next one; only a failed write
            // returns -1, with its code kept in walk.rc.
            if (!entry || (entry->kind & 0x0F) != kCMRefLocalName) return 0;
            CMRefRecord range;
            if (CMRefEntryRangeRaw(entry, &range, 0)) return 0;
            const CMSaveBounds saved = CMSaveCurrentBounds();
            // A name reaching outside the saved range is left out without a warning, while one
            // spanning sheets, tested next, sets it.
            if (saved.kind == kCMSaveRange && (!CMAddrInRange(range.first, saved.origin, saved.last) ||
                                               !CMAddrInRange(range.last, saved.origin, saved.last)))
                return 0;
            if (CMAddrSheet(range.first) != CMAddrSheet(range.last)) {
                gWriter.warning = kCMFileWarnCut;
                return 0;
            }
            Body b;
            // The field goes out at its full 16 bytes, so it is zeroed first. With origin A1, a
            // name for B2..D5 is followed by the words 1, 1, 3, 4 and the byte 1, which is 0 for a
            // single cell.
            char name[16] = {};
            if (!CMStrExportConvert(text, name, sizeof name, 1)) gWriter.warning = kCMFileWarnCut;
            b.Put(name, sizeof name);
            b.Word(uint16_t(CMAddrColumn(range.first) - CMAddrColumn(Origin())));
            b.Word(uint16_t(CMAddrRow(range.first) - CMAddrRow(Origin())));
            b.Word(uint16_t(CMAddrColumn(range.last) - CMAddrColumn(Origin())));
            b.Word(uint16_t(CMAddrRow(range.last) - CMAddrRow(Origin())));
            b.Byte(range.first != range.last ? 1 : 0);
            w->rc = CMFileWriteRecord(71, b.length, b.bytes);
            return w->rc ? -1 : 0;
        },
        &walk);
    return walk.rc ? walk.rc : gWriter.warning;
}

uint32_t CMWriteBlanks(uint32_t row, uint32_t firstColumn, uint32_t lastColumn, uint8_t format)
{
    gWriter.warning = 0;
    // Both ends are included, and the limit of 256 also ends the loop for a huge lastColumn: 254
    // to 300 writes two blanks, for columns 254 and 255.
    for (uint32_t column = firstColumn; column <= lastColumn && column < 256; ++column) {
        Body b;
        b.Byte(format);
        b.Word(uint16_t(column - CMAddrColumn(Origin())));
        b.Word(uint16_t(row - CMAddrRow(Origin())));
        if (uint32_t rc = Send(12, b)) return rc;
    }
    return 0;
}

uint32_t CMWriteRange(const CMRefRecord* range, uint32_t formulas)
{
    gWriter.warning = 0;
    // Must be set before the visit, which passes WriteCell no user data.
    gWriter.formulas = formulas;
    CMRefRecord g;
    if (uint32_t rc = CMRangeToGlobal(range, &g)) return rc;
    gWriter.sheet = CMAddrSheet(g.first);
    if (uint32_t rc = CMRangeVisit(&g, WriteCell, nullptr, 0)) return rc;
    return gWriter.warning;
}
