// WK1 formula records: their code translated into compiled formula code (references measured
// from the formula's cell and the file's origin, operators and @functions mapped, add-in calls by
// the names the file declared), and the add-in name records with the tables they fill.
#include "core/filter/cmfile_internal.h"
#include "core/filter/cmfilestream.h"
#include "core/filter/cmfilewk1forms.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmformula.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"

#include <bitset>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A formula record is checked, its cell mapped, and a Translation walks the WK1 code one opcode at
// a time, appending compiled bytes that CMFormulaStoreAt then stores with the file's computed
// value. Code that cannot be expressed throws Untranslatable, and the cell falls back on that
// value through CMFileFeedValue. Add-in opcodes are looked up in gAddins, which the name records
// fill, so those must come before the formulas that use them. CMFileAddinReset has to run before a
// file's records, since it arms the mode choice and clears the origin too.
constexpr uint32_t kHead = 4;
constexpr uint32_t kFormulaHead = 15;  // format, column, row, value, code length
constexpr uint32_t kCodeRoom = 1300;  // compiled code a WK1 formula may become
constexpr uint8_t kFileEnd = 3;
constexpr uint32_t kFirstAddin = kCMWk1FirstAddin, kSecondAddin = 206, kLastAddin = kCMWk1LastAddin;
constexpr uint32_t kSlotText = 19;

struct Slot {
    // Counts the terminator; 0 marks an opcode with no usable name.
    uint16_t length;
    char text[kSlotText];
};
struct AddinState {
    Slot first[52];  // file opcodes 156 to 205
    Slot second[48];  // 206 to 253
    // Opcodes 206 and 207 have an entry in both maps: 206 is firstMap[50] and secondMap[0].
    uint8_t firstMap[52];  // 156 to 207: internal opcode, 0xA5 none
    uint8_t secondMap[48];  // 206 to 253: internal opcode, 0 none
    // 0 finds add-ins through secondMap or the names in the slots; 1 and 2 both go through
    // firstMap and can take a call's name from a string constant.
    uint8_t mode;
    bool firstRecord;
};
AddinState gAddins{};
std::bitset<256> gUsed;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The opcode must lie from 156 to 253, which callers check first: 205 gives first[49] and 206
// gives second[0].
Slot* SlotOf(uint32_t opcode)
{
    return opcode < kSecondAddin ? &gAddins.first[opcode - kFirstAddin]
                                 : &gAddins.second[opcode - kSecondAddin];
}

bool Variable(uint8_t opcode)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    return h && h->argumentCount && h->argumentCount(opcode) < 0;
}

// The text of a string resource ("" when there is none).
std::string ResourceText(uint32_t id)
{
    uint16_t n = 0;
    const char* text = TKLoadString(id, &n);
    if (!text) return {};
    std::string out = text;
    TKResourceRelease(text);
    return out;
}

// A name text without its leading '@' and its last character, compared with a resource text.
bool BeginsWith(const char* name, size_t length, uint32_t id)
{
    const std::string text = ResourceText(id);
    // An empty resource text is refused because it would match the start of every name.
    return !text.empty() && text.size() <= length && !strncasecmp(name, text.c_str(), text.size());
}

// Why a formula cannot be translated: it is then stored as its value.
struct Untranslatable {};

// Holds the output and the references of one formula. A throw leaves both half built, and there is
// no destructor to give references back, so the caller must call Release when it abandons the
// code.
class Translation {
public:
    Translation(const CMLoadContext* c, CMCellAddr cell) : c_(c), cell_(cell) {}

    void Byte(uint8_t b)
    {
        if (out_.size() >= kCodeRoom) throw Untranslatable{};
        out_.push_back(b);
    }
    void Bytes(const void* p, size_t n)
    {
        if (out_.size() + n > kCodeRoom) throw Untranslatable{};
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void Number(double x)
    {
        Byte(kCMOpNumber);
        Bytes(&x, sizeof x);
    }

    // A WK1 coordinate: bit 15 relative (an offset from the formula's cell), else absolute and
    // measured from the file's origin. *relative tells which it was.
    uint32_t Row(uint16_t word, bool* relative) const
    {
        *relative = word & 0x8000;
        const uint32_t base = CMAddrRow(cell_);
        // Offsets wrap inside the 13 row bits, so a reference upwards is a large number: from row
        // 10, the word 0x9FFF gives (10 + 8191) % 8192, row 9.
        if (*relative) return (base + (word & 0x1FFF)) % 8192;
        if (c_->wholeFile) return word & 0x1FFF;
        // Unsigned wrap does no harm here, as 8192 divides 2^32. Word 20 with file origin 5,
        // combined from source row 0 to row 100, gives 115.
        return (word - CMFileOriginRow() + Shift(c_->destRow, c_->originRow)) % 8192;
    }
    uint32_t Column(uint16_t word, bool* relative) const
    {
        *relative = word & 0x8000;
        const uint32_t base = CMAddrColumn(cell_);
        if (*relative) return (base + word) & 0xFF;
        if (c_->wholeFile) return word & 0xFF;
        return (word - CMFileOriginColumn() + Shift(c_->destColumn, c_->originColumn)) & 0xFF;
    }
    CMCellAddr Corner(const uint8_t* p, uint8_t columnBit, uint8_t rowBit, uint8_t* flags) const
    {
        bool rc = false, rr = false;
        const uint32_t column = Column(Read16(p), &rc), row = Row(Read16(p + 2), &rr);
        if (rc) *flags |= columnBit;
        if (rr) *flags |= rowBit;
        return CMAddrMake(column, row, CMAddrSheet(cell_));
    }
    void Cell(const uint8_t* p)
    {
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) {
            const uint8_t gap[5] = {};
            Byte(kCMOpDeadCell);
            Bytes(gap, sizeof gap);
            return;
        }
        uint8_t flags = 0;
        const CMCellAddr a = Corner(p, 0x01, 0x02, &flags);
        // Bit 0x04 goes with any relative part: a relative column alone gives 0x05.
        if (flags) flags |= 0x04;
        Byte(kCMOpCell);
        Byte(flags);
        Bytes(&a, sizeof a);
    }
    void Range(const uint8_t* p)
    {
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) {
            const uint8_t gap[4] = {};
            Byte(kCMOpDeadRef);
            Bytes(gap, sizeof gap);
            return;
        }
        uint8_t flags = 0;
        const CMCellAddr first = Corner(p, 0x01, 0x02, &flags);
        const CMCellAddr last = Corner(p + 4, 0x08, 0x10, &flags);
        // Each corner has its own three bits: a last corner relative only in its row gives 0x10,
        // then 0x30.
        if (flags & 0x03) flags |= 0x04;
        if (flags & 0x18) flags |= 0x20;
        CMRefRecord r;
        CMRefMakeRange(&r, first, last);
        r.kind = kCMRefCell;
        r.flags = uint8_t(flags | kCMRefTwoCorners);
        r.fileId = int16_t(c_->fileNumber);
        CMRangeNormalize(&r);
        const CMRefHandle handle = CMRefInternRange(&r, CMAddrSheet(cell_), kCMRefTwoCorners);
        if (!handle) TKThrow(kCMErrOutOfMemory);
        handles_.push_back(handle);
        Byte(kCMOpRef);
        Bytes(&handle, sizeof handle);
    }
    // The call by name of an add-in: its count and the name's text with '@' and terminator.
    void CallByName(uint8_t count, const char* text, uint16_t length)
    {
        Byte(kCMOpAddIn);
        Byte(count);
        Bytes(&length, sizeof length);
        Bytes(text, length);
    }
    // The string constant just emitted becomes the name of a call (modes 1 and 2).
    void StringToCall(uint8_t count)
    {
        if (lastString_ < 0) throw Untranslatable{};
        const size_t at = size_t(lastString_);
        // The text is copied out before the cut, because CallByName appends to the same buffer it
        // came from.
        std::vector<uint8_t> text(out_.begin() + long(at) + 1, out_.end());
        out_.resize(at);
        // The name was itself one of the arguments, so a count of 3 becomes 2.
        CallByName(uint8_t(count ? count - 1 : 0), reinterpret_cast<const char*>(text.data()),
                   uint16_t(text.size()));
    }

    void Run(const uint8_t* code, uint32_t length);
    void Release()
    {
        for (CMRefHandle h : handles_) CMRefUse(h, 0);
        handles_.clear();
    }

    std::vector<uint8_t> out_;
    uint8_t flags_ = 0;

private:
    uint32_t Shift(uint32_t dest, uint32_t origin) const
    {
        // Only a partial combine moves absolute references. A move from column 10 to 2 wraps to a
        // huge number, but the caller's mask still brings column 12 to 4.
        return c_->mode == kCMLoadCombine && !c_->wholeFile ? dest - origin : 0;
    }
    const CMLoadContext* c_;
    CMCellAddr cell_;
    std::vector<CMRefHandle> handles_;
    // Offset in out_ of the latest string opcode, or -1 before there is one.
    long lastString_ = -1;
};

void Translation::Run(const uint8_t* code, uint32_t length)
{
    bool afterExtended = false;
    uint32_t at = 0;
    auto need = [&](uint32_t n) {
        if (at + n > length) throw Untranslatable{};
    };
    // The end opcode is the only normal way out; code that lacks it runs into need(1) and throws.
    for (;;) {
        need(1);
        const uint8_t op = code[at++];
        switch (op) {
        case kFileEnd:
            Byte(kCMOpEnd);
            return;
        case 0: {
            need(8);
            double x;
            std::memcpy(&x, code + at, sizeof x);
            at += 8;
            Number(x);
            break;
        }
        case 1:
            need(4);
            Cell(code + at);
            at += 4;
            break;
        case 2:
            need(8);
            Range(code + at);
            at += 8;
            break;
        case 4:
            Byte(kCMOpParen);
            break;
        case 5:
            need(2);
            // Three bytes in the file become nine, so compiled code can outgrow its room even when
            // the file's code fits.
            Number(int16_t(Read16(code + at)));
            at += 2;
            break;
        case 6: {
            const void* nul = std::memchr(code + at, 0, length - at);
            if (!nul) throw Untranslatable{};
            const uint32_t n = uint32_t(static_cast<const uint8_t*>(nul) - (code + at));
            char raw[kCodeRoom + 1], text[kCodeRoom + 1];
            if (n > kCodeRoom) throw Untranslatable{};
            std::memcpy(raw, code + at, n);
            raw[n] = 0;
            if (!CMStrExportConvert(raw, text, sizeof text, 0)) throw Untranslatable{};
            at += n + 1;
            lastString_ = long(out_.size());
            Byte(kCMOpString);
            Bytes(text, std::strlen(text) + 1);
            break;
        }
        default:
            if (op >= kFirstAddin) {
                // Add-in opcodes: by the names the file declared.
                if (op == 254) afterExtended = true;
                if (op > kLastAddin || afterExtended) throw Untranslatable{};
                need(1);
                const uint8_t count = code[at++];
                uint8_t mapped = 0;
                if (gAddins.mode == 0) {
                    // In this mode opcodes 156 to 205 always go by name; 210 looks at secondMap[4]
                    // first.
                    mapped = op >= kSecondAddin ? gAddins.secondMap[op - kSecondAddin] : 0;
                    if (!mapped) {
                        const Slot* s = SlotOf(op);
                        if (!s->length) throw Untranslatable{};
                        CallByName(count, s->text, s->length);
                        break;
                    }
                } else {
                    // Opcodes above 207 share the last entry; 160 uses firstMap[4].
                    mapped = gAddins.firstMap[op > 207 ? 51 : op - kFirstAddin];
                    if (mapped == kCMOpAddIn) {
                        StringToCall(count);
                        break;
                    }
                }
                // Catches entries that were never filled, 0 or 0xA5, and numbers below the
                // functions.
                if (mapped < kCMFirstFunction || mapped == 0xA5) throw Untranslatable{};
                Byte(mapped);
                if (Variable(mapped)) Byte(count);
                flags_ |= CMOpcodeMarkUsed(mapped);
                break;
            }
            // WK1 operators and @functions below the add-ins, by the forms' table.
            const uint8_t mapped = kCMWk1Read[op];
            if (!mapped) throw Untranslatable{};
            Byte(mapped);
            const CMWk1Form form = kCMWk1Forms[mapped].form;
            // The file has no count byte for this form, so 3 is supplied and nothing is read.
            if (form == CMWk1Form::Three) {
                Byte(3);
            } else if (form == CMWk1Form::Counted) {
                // The count must be consumed even when it is not written, or it would be taken as
                // the next opcode.
                need(1);
                const uint8_t count = code[at++];
                if (Variable(mapped)) Byte(count);
            }
            flags_ |= CMOpcodeMarkUsed(mapped);
            const FMFunctionRow* row = FMFunctionRowOf(mapped);
            if (row && (row->traits & kFMFlagVolatile)) flags_ |= kCMFormulaVolatile;
        }
        if (out_.size() > kCodeRoom) throw Untranslatable{};
    }
}

}  // namespace

uint8_t CMOpcodeMarkUsed(uint8_t opcode)
{
    if (opcode < kCMFirstFunction) return 0;
    gUsed.set(opcode);
    return 0;
}
bool CMOpcodeUsed(uint8_t opcode) { return gUsed.test(opcode); }

void CMFileAddinReset()
{
    // A file's add-in names are its own: nothing of an earlier file's carries over.
    std::memset(&gAddins, 0, sizeof gAddins);
    gAddins.firstRecord = true;
    // The origin goes back to 0 as well, so the reset must precede the file's range record.
    CMFileOriginReset();
}

int32_t CMFileAddinNameRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    if (size < kHead) return int32_t(kCMErrBadRecord);
    const uint32_t length = Read16(record + 2);
    if (length < 3 || kHead + length > size) return int32_t(kCMErrBadRecord);
    const uint8_t* b = record + kHead;
    const uint8_t opcode = b[0];
    const char* text = reinterpret_cast<const char*>(b + 2);
    const size_t n = strnlen(text, length - 2);
    // Byte 1 is passed over; the text from byte 2 must have its terminator inside the body, so
    // reaching the limit is damage.
    if (n == length - 2u) return int32_t(kCMErrBadRecord);
    // Only the first name record chooses the mode, and it does so before the opcode and load mode
    // are checked, so even a record rejected below settles it.
    if (gAddins.firstRecord) {
        gAddins.firstRecord = false;
        std::memset(gAddins.firstMap, 0xA5, sizeof gAddins.firstMap);
        // The first and last characters are left out: a name of 5 characters leaves 3. Below 2 the
        // subtraction would wrap.
        const size_t bare = n >= 2 ? n - 2 : 0;
        if (opcode == 156 && n >= 2 && BeginsWith(text + 1, bare, kCMWk1MarkerName))
            gAddins.mode = 2;
        else if (opcode == 157 && n >= 2 &&
                 BeginsWith(text + 1, bare, kStrFunctionNames + kCMOpAddIn + 1 - 31))
            gAddins.mode = 1;
        else
            gAddins.mode = 0;
    }
    if (opcode < kFirstAddin || opcode > kLastAddin) return int32_t(kCMFileErrAddinOpcode);
    // Link reads, name searches and combines 2 and 3 never translate code, so their slots and maps
    // are not needed.
    if (c->mode != kCMLoadOpen && c->combine != 1) return 0;
    // A name longer than its slot cannot stand for the add-in: the slot stays empty.
    Slot* slot = SlotOf(opcode);
    *slot = {};
    if (n + 1 <= kSlotText) {
        std::memcpy(slot->text, text, n + 1);
        slot->length = uint16_t(n + 1);
    }
    if (n >= 2 && text[0] == '@') {
        // The first text stands for opcode 31, so offset 91 maps to 122, the call by name. Lengths
        // must agree as well, so a mere prefix does not match.
        for (uint32_t id = kStrFunctionNames; id <= kStrFunctionNames + 183; ++id) {
            const std::string name = ResourceText(id);
            if (name.size() != n - 2 || strncasecmp(name.c_str(), text + 1, name.size())) continue;
            const uint8_t internal = uint8_t(id - kStrFunctionNames + 31);
            if (opcode <= 207) gAddins.firstMap[opcode - kFirstAddin] = internal;
            if (opcode >= kSecondAddin) gAddins.secondMap[opcode - kSecondAddin] = internal;
            return 0;
        }
    }
    // Without a match among the function texts, 156 becomes 165 and 207 becomes 216. Only modes 1
    // and 2 read this entry; mode 0 calls the name in the slot.
    if (opcode <= 207) gAddins.firstMap[opcode - kFirstAddin] = uint8_t(opcode + 9);
    return 0;
}

int32_t CMFileFormulaRecord(const uint8_t* record, uint32_t size, CMLoadContext* c)
{
    if (size < kHead) return int32_t(kCMErrBadRecord);
    const uint32_t length = Read16(record + 2);
    if (length < kFormulaHead || kHead + length > size) return int32_t(kCMErrBadRecord);
    const uint8_t* b = record + kHead;
    // A code length past the body (and so any above the largest body) is damage.
    const uint32_t codeLength = Read16(b + 13);
    if (codeLength > length - kFormulaHead) return int32_t(kCMErrBadRecord);
    if (c->mode == kCMLoadNameSearch) return 0;
    const uint16_t column = Read16(b + 1), row = Read16(b + 3);
    const bool combining = c->mode == kCMLoadCombine && (c->combine == 2 || c->combine == 3);
    const bool valuesOnly = c->mode == kCMLoadCombine && c->combine == 1 && c->valuesOnly;
    // These loads want only the result, so the code is not looked at.
    if (combining || valuesOnly || c->mode == kCMLoadLinkValues)
        return CMFileFeedValue(column, row, b + 5, c);
    uint32_t accepted = 0;
    // Mapping comes first because relative references are measured from the cell the formula lands
    // on.
    const CMCellAddr a = CMLoadMapAddress(CMAddrMake(column & 0xFF, row, 0), c, &accepted);
    if (!accepted || column > 255) return c->mode == kCMLoadLinkValues && c->pastTarget ? -1 : 0;
    Translation t(c, a);
    const uint8_t* code = b + kFormulaHead;
    bool translated = true;
    // Such code never reaches Run, which would throw on empty code for lack of an end byte; a lone
    // end opcode is stored with the value instead.
    if (codeLength == 0 || code[0] == kFileEnd || codeLength > kCodeRoom) {
        t.Byte(kCMOpEnd);
    } else {
        try {
            t.Run(code, codeLength);
        } catch (const Untranslatable&) {
            translated = false;
        }
    }
    if (!translated) {
        // What the store cannot compute again keeps the value the file computed.
        t.Release();
        return CMFileFeedValue(column, row, b + 5, c);
    }
    uint64_t bits;
    std::memcpy(&bits, b + 5, sizeof bits);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    CMEvalValue value{kCMValueNumber, x, nullptr};
    if (bits == 0x7FF0000000000000ull)
        value = {kCMValueErr, 0, nullptr};
    else if (bits == 0xFFF0000000000000ull)
        value = {kCMValueNA, 0, nullptr};
    // A string result comes in the string record that follows.
    const bool stringResult = (bits >> 52 & 0x7FF) == 0x7FF && value.kind == kCMValueNumber;
    // The stored formula holds the uses of its references.
    return int32_t(CMFormulaStoreAt(a, 0, t.out_.data(), uint32_t(t.out_.size()),
                                    uint8_t(t.flags_ | kCMFormulaDirty), stringResult ? nullptr : &value, 0));
}
