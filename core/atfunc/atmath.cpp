// Registration of the mathematical bodies: opcodes of the run table and extended numbers.
#include "core/atfunc/atmath.h"

#include "core/formula/fmdispatch.h"

namespace {

// X(opcode or extended number, body)
#define AT_MATH_OPCODE_BODIES(X)                                                        \
    X(33, AtAbsolute) X(34, AtTruncate) X(35, AtSquareRoot) X(36, AtLog10)              \
    X(37, AtNaturalLog) X(38, AtPi) X(39, AtSine) X(40, AtCosine) X(41, AtTangent)      \
    X(42, AtArcTangent2) X(43, AtArcTangent) X(44, AtArcSine) X(45, AtArcCosine)        \
    X(46, AtExponential) X(47, AtRemainder) X(53, AtRandom) X(63, AtRoundDigits)
#define AT_MATH_EXTENDED_BODIES(X)                                                      \
    X(292, AtFlooredModulo) X(375, AtFracPriceToDecimal) X(376, AtDecimalToFracPrice)   \
    X(377, AtRandomInteger)

struct Row {
    uint32_t number;
    FMBody body;
};
#define AT_MATH_ROW(number, body) {number, body},
const Row kOpcodeBodies[] = {AT_MATH_OPCODE_BODIES(AT_MATH_ROW)};
const Row kExtendedBodies[] = {AT_MATH_EXTENDED_BODIES(AT_MATH_ROW)};
#undef AT_MATH_ROW

}  // namespace

void ATRegisterMathBodies()
{
    for (const Row& r : kOpcodeBodies) FMSetOpBody(r.number, r.body);
    for (const Row& r : kExtendedBodies) FMSetExtendedBody(r.number, r.body);
}
