// Value-stack entries for cells and fixed-point words: a cell's view pushed or read as a number,
// a formula's result popped for its cell, and the 16.16 fixed form with its 65535 divisor.
#include "core/formula/fmstack.h"

#include "core/formula/fmpacked.h"

#include <cmath>

// Moves values between cell views, the value stack and 16.16 fixed-point words. FMCellViewNumber
// turns a number or packed view into a double, and FMNStackPushCellView relies on it, then marks
// the new entry with the cell it came from. FMNStackPopToCell hands a result out as a number, a
// text or a reference, after clearing all three outputs. The Fixed16 pair converts through a
// signed high half and a fraction counted in 65535ths.
bool FMCellViewNumber(const CMCellView& v, double* out)
{
    switch (v.kind) {
    case kCMViewNumber:
        *out = v.number;
        return true;
    case kCMViewPacked:
        *out = FMUnpack32(v.word);
        return true;
    case kCMViewShortPacked:
        *out = FMUnpack16(uint16_t(v.word));
        return true;
    default:
        return false;
    }
}

void FMNStackPushCellView(const CMCellView& v, CMCellAddr a)
{
    FMStackValue* top;
    double x;
    switch (v.kind) {
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
        FMCellViewNumber(v, &x);
        top = FMNStackPushEntry(kFMTagNumber, x);
        break;
    case kCMViewLabel:
    case kCMViewString:
        top = FMNStackPushEntry(v.kind == kCMViewLabel ? kFMTagLabel : kFMTagBorrowed, 0.0);
        if (top) top->text = v.text;
        break;
    case kCMViewErr:
        top = FMNStackPushEntry(kFMTagErr, FMErrValue());
        break;
    case kCMViewNA:
        top = FMNStackPushEntry(kFMTagNA, FMNAValue());
        break;
    default:
        top = FMNStackPushEntry(kFMTagBlank, 0.0);
    }
    if (top) {
        top->tag |= kFMTagFromCell;
        top->source = a;
    }
}

uint32_t FMNStackPopToCell(double* number, char** text, CMRefHandle* ref)
{
    *number = 0;
    *text = nullptr;
    *ref = 0;
    FMStackValue* v = FMNStackAt(0);
    if (!v) return 192;
    // Without the from-cell bit the tag can be compared for equality; a number pushed from a cell
    // would otherwise miss the kFMTagNumber test below.
    uint8_t tag = v->tag & uint8_t(~kFMTagFromCell);
    if (tag & kFMTagString) {
        *text = FMNStackPopString();
        return *text ? 224 : 192;
    }
    if (tag == kFMTagRange) {
        *ref = FMNStackPopPointer();
        return 0;
    }
    if (std::isfinite(v->number) && (tag == kFMTagNumber || tag == kFMTagBlank)) {
        FMNStackPopDouble(number);
        return 1;
    }
    return FMNStackPopValue(number);
}

void FMNStackPushFixed16(uint32_t value)
{
    int32_t i = int16_t(value >> 16);
    uint32_t l = value & 0xFFFF;
    // A negative word is rebuilt from its magnitude: 0xFFFF8000 gives i = -1 and l = 32768, so -(0
    // + 32768/65535), about -0.500008.
    if (i >= 0)
        NStackPushReal(i + l / 65535.0);
    else if (l == 0)
        NStackPushReal(i);
    else
        NStackPushReal(-((-i) - 1 + (65536.0 - l) / 65535.0));
}

namespace {

// Truncation toward zero after a nudge of a few units in the last place, so that 0.29*100 is 29.
double NudgedTrunc(double x)
{
    double nudged = x + std::copysign(std::fabs(x) * 8.881784197001252e-16, x);
    return std::trunc(nudged);
}

}  // namespace

void FMNStackPopFixed16(uint32_t* out)
{
    double x;
    FMNStackPopDouble(&x);
    // The signed high half cannot hold these; the word given for them is also the one that pushes
    // back as -32768.
    if (!std::isfinite(x) || std::fabs(x) >= 32768.0) {
        *out = 0x80000000u;
        return;
    }
    double whole = NudgedTrunc(x);
    int32_t i = int32_t(whole);
    uint32_t f = uint32_t(std::lround(std::fabs(x - std::trunc(x)) * 65535.0));
    // The fraction counts up from the next lower whole number: -0.5 has i = 0 and f = 32768, which
    // become -1 and 65536 - 32768 = 32768.
    if (x < 0 && f != 0) {
        i -= 1;
        f = (65536 - f) & 0xFFFF;
    }
    *out = uint32_t(uint16_t(int16_t(i))) << 16 | (f & 0xFFFF);
}
