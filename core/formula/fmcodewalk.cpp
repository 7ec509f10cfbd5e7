// Walking compiled code element by element: lengths, the depth check and the release of
// reference operands.
#include "core/formula/fmcode.h"

#include "core/formula/fmreftext.h"

#include <cstring>

uint32_t CMCodeElemLength(const FMCode* element)
{
    // An entry without a positive length is laid out as opcode, text and NUL, so the text "ab"
    // makes 2 + 2 = 4 bytes.
    uint8_t op = element[0];
    if (op < kCMFirstFunction) {
        int8_t length = kCMOpShapes[op].length;
        return length > 0 ? uint32_t(length)
                          : uint32_t(2 + std::strlen(reinterpret_cast<const char*>(element + 1)));
    }
    if (op == kFMOpAddIn) return 4u + FMGet16(element + 2);
    // Every other number, the database engine's codes among them, by its attribute byte.
    return FMOpInfo[op] & kFMOpVariable ? 2 : 1;
}

const FMCode* FMFormulaEnd(const FMCode* code)
{
    // The element at code is tested first, so a caller looking for the next match must step past
    // the one returned.
    for (const FMCode* p = code; uint32_t(p - code) <= kFMWalkLimit; p += CMCodeElemLength(p)) {
        uint8_t op = *p;
        if (op == kFMOpCell || op == kFMOpRef || op == kFMOpEnd || op == kFMOpHeldCell) return p;
    }
    return nullptr;
}

uint32_t FMFormulaReleaseRefs(FMCellPosition, const FMCode* code)
{
    const FMCode* p = code;
    while (uint32_t(p - code) <= kFMWalkLimit && *p != kFMOpEnd) {
        // The handle stays in the code, so a second walk over the same code would drop its use
        // again.
        if (*p == kFMOpRef) CMRefUse(FMGet32(p + 1), 0);
        p += CMCodeElemLength(p);
    }
    return uint32_t(p - code);
}

uint32_t FMCodeCheckDepth(const FMCode* code, FMFormulaFlags* flags)
{
    // Values waiting on the evaluation stack. An operand adds one; an operator or call takes
    // consumed and leaves one, so 1+2*3 climbs to 3, then falls to 2 and 1. The limit is tested
    // only before an operator or call, where 50 waiting values are already too many.
    int32_t count = 0;
    for (const FMCode* p = code; uint32_t(p - code) <= kFMWalkLimit;) {
        uint8_t op = *p;
        if (op == kFMOpEnd) return 0;
        const CMOpShape& s = kCMOpShapes[op];
        if (s.what & kCMOpOperand) {
            if (!(s.what & kCMOpPassThrough)) ++count;
            p += CMCodeElemLength(p);
            continue;
        }
        if (FMOpIsVolatile(op)) *flags |= kFMFlagVolatile;
        if (count >= int32_t(kFMDepthLimit)) return kFMErrTooDeep;
        int32_t consumed;
        if (s.what & kCMOpOperator)
            consumed = s.taken;
        else if (s.taken == kCMTakesCountByte || (FMOpInfo[op] & kFMOpVariable))
            consumed = p[1];
        else
            consumed = FMOpInfo[op] & kFMOpCountMask;
        count += 1 - consumed;
        p += CMCodeElemLength(p);
    }
    return kFMErrTooComplex;
}
