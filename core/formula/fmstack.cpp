// The value stack: pushes, pops, classification and rearranging. Errors are values: a text
// that cannot be copied becomes ERR, and a push on a full stack is refused, never written.
#include "core/formula/fmstack.h"

#include "core/formula/fmpacked.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Holds the operands and results of formula evaluation in one array whose top is entry gFMDepth -
// 1. Pushes go through FMNStackPushEntry; pops read the number slot or the text first and then
// drop the entry. An owned text belongs to a single entry until it is freed, handed to the caller
// or moved to another entry. ERR and NA travel as NaN patterns in the number slot, and
// classification turns them back into tags. Temporary references sit in a separate list: an
// evaluation takes its length as a mark at the start and passes that mark to NStackEndCleanup at
// the end.
FMStackValue gFMStack[kFMStackCapacity];
uint32_t gFMDepth = 0;

namespace {

uint32_t gOverflows = 0;
std::vector<CMRefHandle> gTemps;  // the temporaries of every evaluation in progress, innermost last

// Must follow each change of gTemps, because the inline NStackTempMark reads this count and not
// the vector.
void CountTemps() { gFMTempCount = uint32_t(gTemps.size()); }

double FromBits(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

FMStackValue& Top() { return gFMStack[gFMDepth - 1]; }

FMStackValue* Push(uint8_t tag, double number) { return FMNStackPushEntry(tag, number); }

// Leaves the tag as it is, so the caller must retag, overwrite or drop the entry. The pointer is
// cleared so that a second release frees nothing.
void Release(FMStackValue& v)
{
    if (v.tag == kFMTagOwned && v.text) CMStrPoolFreeString(const_cast<char*>(v.text));
    v.text = nullptr;
}

// The text must not be null. The size includes the terminating zero; null comes back when the pool
// has no block.
char* CopyText(const char* text)
{
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(CMStrPoolAlloc(uint32_t(n)));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

double FMErrValue() { return FromBits(kFMErrBits); }
double FMNAValue() { return FromBits(kFMNABits); }

uint8_t FMNumberErrKind(double x)
{
    if (std::isfinite(x)) return 0;
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // The low byte of a NaN tells the two apart: 1 as in kFMNABits is NA, anything else is ERR. An
    // infinity is ERR too, whatever its bits.
    return std::isnan(x) && (bits & 0xFF) == 1 ? kFMTagNA : kFMTagErr;
}

void FMNStackInit()
{
    while (gFMDepth) FMNStackDrop();
    for (CMRefHandle h : gTemps) CMRefUse(h, 0);
    gTemps.clear();
    CountTemps();
    gFMCheckResult = 0;
}

uint32_t gFMCheckResult = 0;
uint32_t gFMTempCount = 0;

uint32_t FMNStackOverflows() { return gOverflows; }
FMStackValue* FMNStackRefusePush()
{
    ++gOverflows;
    return nullptr;
}
void FMNStackFreeText(FMStackValue& v) { Release(v); }

// --- Pushes ---

double* FMNStackPushNumber(const double* x)
{
    FMStackValue* v = Push(kFMTagNumber, *x);
    return v ? &v->number : nullptr;
}
// The operand's size in bytes is returned even when the push was refused.
uint32_t FMNStackPushDouble(const double* x) { return FMNStackPushNumber(x), 8; }
uint32_t FMNStackPushLong(int32_t x) { return Push(kFMTagNumber, double(x)), 4; }
uint32_t FMNStackPushShort(int32_t x) { return Push(kFMTagNumber, double(x)), 2; }
uint32_t NStackPushUnsigned(uint32_t x) { return Push(kFMTagNumber, double(x)), 2; }
void FMNStackPushZero() { Push(kFMTagNumber, 0.0); }
void FMNStackPushOne() { Push(kFMTagNumber, 1.0); }
void FMNStackPushPi() { Push(kFMTagNumber, FromBits(0x400921FB54442D18ull)); }
void FMNStackPushBlank() { Push(kFMTagBlank, 0.0); }
void FMNStackPushErr() { Push(kFMTagErr, FMErrValue()); }
void FMNStackPushNA() { Push(kFMTagNA, FMNAValue()); }

void FMNStackPushStringRef(const char* text)
{
    if (FMStackValue* v = Push(kFMTagBorrowed, 0.0)) v->text = text;
}

void FMNStackPushLabel(const char* record)
{
    // The entry points into the record, which must therefore outlive it.
    if (FMStackValue* v = Push(kFMTagLabel, 0.0)) v->text = record + 1;
}

// The block is taken over in either case: on a full stack it is freed here, so the caller must not
// free it again.
void NStackPushOwnedString(char* block)
{
    if (FMStackValue* v = Push(kFMTagOwned, 0.0))
        v->text = block;
    else
        CMStrPoolFreeString(block);
}

void FMNStackPushString(const char* text)
{
    char* copy = CopyText(text);
    copy ? NStackPushOwnedString(copy) : FMNStackPushErr();
}

uint8_t FMNStackPushCopy(uint32_t depth)
{
    if (depth >= gFMDepth) {
        FMNStackPushErr();
        return kFMTagErr;
    }
    FMStackValue from = gFMStack[gFMDepth - 1 - depth];
    from.tag &= uint8_t(~kFMTagFromCell);
    if (from.tag == kFMTagOwned) {
        // Two entries with the same owned block would free it twice, so the copy gets its own.
        // Label, borrowed and range entries just share the pointer or handle.
        char* copy = CopyText(from.text);
        if (!copy) {
            FMNStackPushErr();
            return kFMTagErr;
        }
        from.text = copy;
    }
    FMStackValue* v = Push(from.tag, from.number);
    if (!v) {
        if (from.tag == kFMTagOwned) CMStrPoolFreeString(const_cast<char*>(from.text));
        return from.tag;
    }
    *v = from;
    return from.tag;
}

void FMNStackDup() { FMNStackPushCopy(0); }

void FMNStackPushPacked32(uint32_t packed) { NStackPushReal(FMUnpack32(packed)); }
void FMNStackPushPackedShort(uint16_t word) { NStackPushReal(FMUnpack16(word)); }

void FMNStackPushRange(CMRefHandle ref, double slot)
{
    if (FMStackValue* v = Push(kFMTagRange, slot)) v->ref = ref;
}

// --- Pops and reads ---

void FMNStackDrop2() { FMNStackDropN(2); }
void FMNStackDropN(uint32_t n)
{
    while (n-- && gFMDepth) FMNStackDrop();
}
void NStackDropPushErr(uint32_t n) { FMNStackDropN(n), FMNStackPushErr(); }
void NStackDropPushNA(uint32_t n) { FMNStackDropN(n), FMNStackPushNA(); }

int32_t FMNStackPopNumber()
{
    // An empty stack reads as ERR, whose NaN fails the finite test below and gives INT32_MIN.
    double x = gFMDepth ? Top().number : FMErrValue();
    FMNStackDrop();
    double t = std::trunc(x);
    if (!std::isfinite(t) || t < -2147483648.0 || t > 2147483647.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}

uint32_t FMNStackPopDouble(double* out)
{
    *out = gFMDepth ? Top().number : FMErrValue();
    FMNStackDrop();
    return 1;
}

uint32_t FMNStackPopValue(double* out)
{
    if (!gFMDepth) {
        *out = FMErrValue();
        return 192;
    }
    // Classified before the slot is read, since that may rewrite the slot to the standard ERR or
    // NA pattern. Strings and ranges return 1 with their number view.
    uint8_t tag = NStackClassifyAt(0);
    *out = Top().number;
    FMNStackDrop();
    if (tag == kFMTagErr) return 192;
    if (tag == kFMTagNA) return 208;
    return tag == kFMTagBlank ? 0 : 1;
}

int32_t FMNStackPopInt()
{
    double x = gFMDepth ? Top().number : FMErrValue();
    FMNStackDrop();
    // Rounding comes before the range test: 2147483647.5 becomes 2147483648 and gives INT32_MIN,
    // while FMNStackPopNumber truncates it to 2147483647.
    double r = std::nearbyint(x);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

int32_t NStackPopInt()
{
    double x = gFMDepth ? Top().number : FMErrValue();
    FMNStackDrop();
    double t = std::trunc(x);
    // Written as a negated test so that NaN, which fails both comparisons, also gives -32768.
    // 32767.9 is truncated first and passes as 32767.
    if (!(t >= -32768.0 && t < 32768.0)) return -32768;
    return int32_t(t);
}

char* FMNStackPopString()
{
    if (!gFMDepth) return nullptr;
    FMStackValue& v = Top();
    char* result = nullptr;
    if (v.tag & kFMTagString) {
        if ((v.tag & ~kFMTagFromCell) == kFMTagOwned) {
            result = const_cast<char*>(v.text);
            // The block now belongs to the caller; without this the drop below would free it.
            v.text = nullptr;
        } else {
            result = CopyText(v.text);
        }
    }
    FMNStackDrop();
    return result;
}

CMRefHandle FMNStackPopPointer()
{
    CMRefHandle h = gFMDepth && (Top().tag & ~kFMTagFromCell) == kFMTagRange ? Top().ref : 0;
    FMNStackDrop();
    return h;
}

const char* FMNStackStringAt(uint32_t depth)
{
    FMStackValue* v = FMNStackAt(depth);
    return v && (v->tag & kFMTagString) ? v->text : nullptr;
}

int FMNStackTopSign()
{
    if (!gFMDepth) return 0;
    double x = Top().number;
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

uint8_t NStackClassifyEntry(FMStackValue* v)
{
    if (!v) return kFMTagErr;
    uint8_t tag = v->tag & uint8_t(~kFMTagFromCell);
    // Strings and ranges keep their tag whatever their number slot holds; for the rest a
    // non-finite slot decides the kind.
    if (std::isfinite(v->number) || tag == kFMTagRange || (tag & kFMTagString)) return tag;
    // Decided by the pattern alone: no floating-point flag carries from earlier work.
    uint8_t kind = FMNumberErrKind(v->number);
    Release(*v);
    // The entry itself is rewritten, so a number that overflowed to infinity stays a tagged ERR
    // for later reads.
    v->tag = kind;
    v->number = kind == kFMTagNA ? FMNAValue() : FMErrValue();
    return kind;
}
uint8_t FMNStackClassifyTop() { return NStackClassifyAt(0); }
uint32_t NStackIsRange() { return gFMDepth && NStackClassifyAt(0) == kFMTagRange ? 1 : 0; }

// --- Rearranging ---

void NStackExchange(uint32_t depth)
{
    if (depth >= gFMDepth || depth == 0) return;
    FMStackValue& a = Top();
    FMStackValue& b = gFMStack[gFMDepth - 1 - depth];
    // For two numbers just the slots change places; source cells and from-cell bits stay where
    // they were. Other pairs swap whole entries and lose the from-cell bit.
    if ((a.tag & ~kFMTagFromCell) == kFMTagNumber && (b.tag & ~kFMTagFromCell) == kFMTagNumber) {
        std::swap(a.number, b.number);
        return;
    }
    a.tag &= uint8_t(~kFMTagFromCell);
    b.tag &= uint8_t(~kFMTagFromCell);
    std::swap(a, b);
}
void NStackSwap() { NStackExchange(1); }
// Keeps the top and removes the depth entries beneath it: with a, b, c (c on top) and depth 2, the
// exchange gives c, b, a and the drop leaves c.
void NStackCollapse(uint32_t depth)
{
    NStackExchange(depth);
    FMNStackDropN(depth);
}

// Overwrites the entry at depth with the top and pops once, keeping those between: a, b, c with
// depth 2 becomes c, b.
void NStackStoreTopAt(uint32_t depth)
{
    if (depth >= gFMDepth || depth == 0) return;
    FMStackValue& dst = gFMStack[gFMDepth - 1 - depth];
    Release(dst);
    dst = Top();
    Top().text = nullptr;  // the text moved along
    Top().tag = kFMTagNumber;
    // Lowered directly, not through FMNStackDrop, as the text now belongs to dst.
    --gFMDepth;
}

void NStackOwnTopString()
{
    if (!gFMDepth || !(Top().tag & kFMTagString)) return;
    // Copied before the release, because the old text may be the entry's own block.
    char* copy = CopyText(Top().text);
    if (!copy) {
        NStackDropPushErr(1);
        return;
    }
    Release(Top());
    Top().tag = kFMTagOwned;
    Top().text = copy;
}

// --- Temporaries ---

uint32_t NStackRegisterTempRef(CMRefHandle ref)
{
    try {
        gTemps.push_back(ref);
    } catch (const std::bad_alloc&) {
        return kCMErrOutOfMemory;
    }
    CountTemps();
    return 0;
}

void NStackPushTempRange(const CMRefRecord* range)
{
    CMRefHandle h = CMRefInternRange(range, 0, 0);
    if (!h) {
        FMNStackPushErr();
        return;
    }
    // An unregistered handle would be missed by NStackEndCleanup, so it is given back here. Once
    // registered, it is released there even if the range push is refused.
    if (NStackRegisterTempRef(h)) {
        CMRefUse(h, 0);
        FMNStackPushErr();
        return;
    }
    FMNStackPushRange(h, 0.0);
}

void NStackEndCleanup(uint32_t mark)
{
    if (gTemps.size() <= mark) return;
    // A label result is copied before the references go. With no temporaries above the mark the
    // function has already returned, and the label stays a pointer into its record.
    if (gFMDepth && (Top().tag & ~kFMTagFromCell) == kFMTagLabel) NStackOwnTopString();
    // Newest first, down to the mark: with 5 registered and a mark of 3, two are released and the
    // outer evaluation's 3 remain.
    while (gTemps.size() > mark) {
        CMRefUse(gTemps.back(), 0);
        gTemps.pop_back();
    }
    CountTemps();
}
