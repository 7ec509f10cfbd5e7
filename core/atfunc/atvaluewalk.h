// Walk callbacks made from one function of a value's kind and number: the delivered value
// popped, or each number of a stretch of plain numbers.
#pragma once

#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cstdint>

// kFMTagNumber for a number, else ERR or NA as it is.
inline uint8_t ATKindOf(double x)
{
    uint8_t kind = FMNumberErrKind(x);
    return kind ? kind : uint8_t(kFMTagNumber);
}

// The delivered value: its kind (kFMTagNumber, ERR or NA) and number (texts and blanks hold 0),
// popped.
inline uint8_t ATTakeValue(double* x)
{
    uint8_t kind = NStackClassifyAt(0);
    *x = FMNStackAt(0)->number;
    FMNStackDrop();
    return kind == kFMTagErr || kind == kFMTagNA ? kind : uint8_t(kFMTagNumber);
}

// The value callback and the run callback that hand every walked value to visit.
template <void (*visit)(uint8_t kind, double x)>
void ATVisitValue()
{
    double x;
    uint8_t kind = ATTakeValue(&x);
    visit(kind, x);
}
template <void (*visit)(uint8_t kind, double x)>
void ATVisitRun(const uint64_t* bits, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        double x = FMRunNumber(bits, i);
        visit(ATKindOf(x), x);
    }
}
