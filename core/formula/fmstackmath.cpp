// Arithmetic and comparison on the top entries of the value stack. ERR and NA travel as their
// patterns; which one a result carries is decided from the operands (ERR wins over NA), never
// from how the hardware happens to propagate NaNs.
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"

#include <cmath>
#include <cstring>

namespace {

bool IsErrTag(uint8_t tag) { return tag == kFMTagErr || tag == kFMTagNA; }

// The slot of second op top: an ERR operand gives ERR, else an NA operand gives NA.
double Combine(double a, double b, double result)
{
    uint8_t ka = FMNumberErrKind(a), kb = FMNumberErrKind(b);
    if (ka == kFMTagErr || kb == kFMTagErr) return FMErrValue();
    if (ka == kFMTagNA || kb == kFMTagNA) return FMNAValue();
    return result;
}

// Replaces the two top entries by a number with the given slot.
void Replace2(double slot)
{
    FMNStackDrop2();
    NStackPushReal(slot);
}

template <typename Op>
void Guarded(Op op)
{
    if (FMNStackDepth() < 2) {
        NStackDropPushErr(FMNStackDepth());
        return;
    }
    FMStackValue* top = FMNStackAt(0);
    FMStackValue* second = FMNStackAt(1);
    if (IsErrTag(top->tag) || IsErrTag(second->tag)) {
        NStackCheckNum2();
        return;
    }
    double a = second->number, b = top->number;
    Replace2(Combine(a, b, op(a, b)));
}

int Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

int CompareTexts(const char* top, const char* second, uint32_t mode)
{
    if (mode == 3) return Sign(double(std::strcmp(top, second)));
    if (mode == 2) {
        const char* cursor = top;
        if (CMStrMatchKeyword(second, &cursor) == 0) return 0;
    }
    return CMStrCompare(top, second, mode == 1 ? 1 : 0);
}

// blank < string < NA < number < ERR; anything else counts as greater than all.
int KindRank(uint8_t tag)
{
    if (tag == kFMTagBlank) return 0;
    if (tag & kFMTagString) return 1;
    if (tag == kFMTagNA) return 2;
    if (tag == kFMTagNumber) return 3;
    if (tag == kFMTagErr) return 4;
    return 5;
}

void CompareOp(bool (*pick)(int sign))
{
    if (!NStackCheckCompare2()) return;
    NStackReplace2Int(pick(FMNStackCompare(0)) ? 1 : 0);
}

}  // namespace

void FMNStackAdd()
{
    Guarded([](double a, double b) { return a + b; });
}
void FMNStackSub()
{
    Guarded([](double a, double b) { return a - b; });
}
void FMNStackMul()
{
    Guarded([](double a, double b) { return a * b; });
}
void NStackPower() { Guarded(FMPowerValue); }

void FMNStackDiv()
{
    if (FMNStackDepth() < 2) {
        NStackDropPushErr(FMNStackDepth());
        return;
    }
    double a = FMNStackAt(1)->number, b = FMNStackAt(0)->number;
    double q = a / b;
    Replace2(Combine(a, b, std::isfinite(q) ? q : FMErrValue()));
}

void FMNStackRemainder()
{
    if (!NStackCheckNum2()) return;
    double x = FMNStackAt(1)->number, y = FMNStackAt(0)->number, r;
    Replace2(FMRemainder(x, y, &r) ? r : FMErrValue());
}

uint32_t packNumber()
{
    FMStackValue* v = FMNStackAt(0);
    FMPacked32 packed;
    if (!v || !FMPackDouble(v->number, &packed)) return 0;
    FMNStackDrop();
    return packed;
}

uint16_t FMNStackPackShort()
{
    FMStackValue* v = FMNStackAt(0);
    FMPacked16 word;
    if (!v || !FMPackShort(v->number, &word)) return 0;
    FMNStackDrop();
    return word;
}

// --- Comparisons ---

int FMCompareNumbers()
{
    double top = FMNStackAt(0)->number, second = FMNStackAt(1)->number;
    if (top == second || FMNumbersEqual(top, second)) return 0;
    return top > second ? 1 : -1;
}

int FMNStackCompare(uint32_t mode)
{
    if (FMNStackDepth() < 2) return 0;
    FMStackValue* top = FMNStackAt(0);
    FMStackValue* second = FMNStackAt(1);
    uint8_t t = top->tag & uint8_t(~kFMTagFromCell), s = second->tag & uint8_t(~kFMTagFromCell);
    bool strings = (t & kFMTagString) && (s & kFMTagString);
    if (mode == 0 || mode == 2)
        return strings ? CompareTexts(top->text, second->text, mode) : FMCompareNumbers();
    if (!strings && t != s) return KindRank(t) > KindRank(s) ? 1 : -1;
    if (t == kFMTagErr || t == kFMTagNA || t == kFMTagBlank) {
        if (mode == 4) return 1;
        if (t != kFMTagBlank) return 0;
    }
    if (strings) return CompareTexts(top->text, second->text, mode == 4 ? 0 : mode);
    return FMCompareNumbers();
}

void NStackReplace2Int(int32_t value)
{
    FMNStackDrop2();
    FMNStackPushLong(value);
}

// The sign is top - second: the left operand is the second.
void FMNStackEqual()
{
    CompareOp([](int s) { return s == 0; });
}
void NStackNotEqual()
{
    CompareOp([](int s) { return s != 0; });
}
void FMNStackLess()
{
    CompareOp([](int s) { return s < 0; });
}
void FMNStackGreater()
{
    CompareOp([](int s) { return s > 0; });
}
void NStackLessEqual()
{
    CompareOp([](int s) { return s <= 0; });
}
void NStackGreaterEqual()
{
    CompareOp([](int s) { return s >= 0; });
}

void FMFracOperand()
{
    if (FMStackValue* v = FMNStackAt(0)) v->number -= std::trunc(v->number);
}
