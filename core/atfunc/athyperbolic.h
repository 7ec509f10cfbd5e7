// Hyperbolic functions and their inverses, the reciprocal trigonometric functions and their
// inverses, angle conversion and the sign: one-argument @functions in radians. Each body takes
// its argument count, the argument on the value stack, and leaves one result; a value outside a
// function's domain or at a pole gives ERR.
#pragma once

#include <cstdint>

// Function codes of the two shared hyperbolic routines.
enum : int32_t {
    kATSinh = 1,
    kATCosh,
    kATTanh,
    kATSech,
    kATCsch,
    kATCoth,
    kATAsinh,
    kATAcosh,
    kATAtanh,
    kATAsech,
    kATAcsch,
    kATAcoth,
};
// The number on top replaced by the hyperbolic function of code kATSinh..kATCoth, or by the
// inverse of code kATAsinh..kATAcoth; ERR and NA stay.
void AtHyperbolicEval(int32_t code);
void AtInvHyperbolicEval(int32_t code);

// Hyperbolic functions (extended 170, 180 to 183, 239) and inverses (171, 184 to 188).
void AtSinh(int32_t count);
void AtCosh(int32_t count);
void AtTanh(int32_t count);
void AtSech(int32_t count);
void AtCsch(int32_t count);
void AtCoth(int32_t count);
void AtAsinh(int32_t count);
void AtAcosh(int32_t count);
void AtAtanh(int32_t count);
void AtAsech(int32_t count);
void AtAcsch(int32_t count);
void AtAcoth(int32_t count);
// Reciprocal trigonometry and inverses (extended 234 to 238, 249).
void AtArccot(int32_t count);  // in (0, pi)
void AtArccsc(int32_t count);  // in [-pi/2, pi/2]
void AtArcsec(int32_t count);  // in [0, pi]
void AtCot(int32_t count);
void AtCsc(int32_t count);
void AtSec(int32_t count);
// Angles and the sign (extended 242, 248, 250).
void AtDegToRad(int32_t count);
void AtRadToDeg(int32_t count);
void AtSign(int32_t count);  // -1, 0 or 1
