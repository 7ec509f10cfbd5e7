// Registration of the mathematical bodies: opcodes of the run table and extended numbers.
#include "core/atfunc/atmath.h"

#include "core/atfunc/atbodyrows.h"

namespace {

// X(opcode or extended number, body, extended)
// clang-format off
#define AT_MATH_BODIES(X)                                                                          \
    X(33, AtAbsolute, false) X(34, AtTruncate, false) X(35, AtSquareRoot, false)                  \
    X(36, AtLog10, false) X(37, AtNaturalLog, false) X(38, AtPi, false) X(39, AtSine, false)      \
    X(40, AtCosine, false) X(41, AtTangent, false) X(42, AtArcTangent2, false)                    \
    X(43, AtArcTangent, false) X(44, AtArcSine, false) X(45, AtArcCosine, false)                  \
    X(46, AtExponential, false) X(47, AtRemainder, false) X(53, AtRandom, false)                  \
    X(63, AtRoundDigits, false) X(292, AtFlooredModulo, true) X(375, AtFracPriceToDecimal, true)  \
    X(376, AtDecimalToFracPrice, true) X(377, AtRandomInteger, true)
// clang-format on

const ATBodyRow kBodies[] = {AT_MATH_BODIES(AT_BODY_ROW)};

}  // namespace

void ATRegisterMathBodies() { ATRegisterRows(kBodies); }
