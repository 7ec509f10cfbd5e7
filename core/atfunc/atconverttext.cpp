// The number that a text stands for: a typed value, or a fraction such as 3/4 or (3/4).
#include "core/atfunc/atconvert.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tktextsearch.h"

#include <cstring>

namespace {

bool OnlyBlanksFrom(const char* p)
{
    CMStrSkipBlanks(&p);
    return *p == '\0';
}

// A signed numerator, '/', a denominator without a minus sign, optionally in parentheses that
// negate it (then the numerator must not be negative), and only blanks after it.
bool ParseFraction(const char* p, double* out)
{
    bool parenthesised = *p == '(';
    if (parenthesised) ++p;
    int32_t numerator = 0, denominator = 0;
    if (TKParseInt(&p, &numerator) != 0 || *p++ != '/' || *p == '-' || TKParseInt(&p, &denominator) != 0)
        return false;
    if (parenthesised && (*p++ != ')' || numerator < 0)) return false;
    if (!OnlyBlanksFrom(p)) return false;
    double x = double(numerator) / double(denominator);
    *out = parenthesised ? -x : x;
    return true;
}

// The number of a text: blanks alone are 0; a typed value that uses the text up to trailing
// blanks; else a fraction.
bool TextToNumber(const char* text, double* out)
{
    const char* p = text;
    CMStrSkipBlanks(&p);
    if (!*p) {
        *out = 0;
        return true;
    }
    CECellValue value;
    uint32_t used = FMParseValue(p, uint32_t(std::strlen(p)), &value);
    uint8_t kind = value.kind & uint8_t(~kCEValueFromFormula);
    if (used && OnlyBlanksFrom(p + used) && (kind == kCEValueNumber || kind == kCEValuePacked)) {
        *out = kind == kCEValuePacked ? FMUnpack32(value.payload.packed) : value.payload.number;
        return true;
    }
    return ParseFraction(p, out);
}

}  // namespace

void AtTextToNumber(int32_t count)
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackCheckValue1() || !(NStackClassifyAt(0) & kFMTagString)) return;
    double x;
    TextToNumber(FMNStackStringAt(0), &x) ? ATReplaceTop(x) : NStackDropPushErr(1);
}
