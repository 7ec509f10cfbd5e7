// The base-conversion bodies: their arguments checked and the value argument read as a digit
// text of the source base, then converted by the shared writer.
#include "core/atfunc/atbase.h"

#include "core/atfunc/atbase_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/atfunc/attext_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"

#include <algorithm>

namespace {

constexpr int32_t kMostLimit = 510;  // a digit limit of 511 or more becomes this

// The value argument at depth as the digit text of the operand: a text as it stands (an empty
// text or a blank, the digit 0), a number as its decimal digits, which only bases up to 16 read
// and a negative one only bases without complements. False when the value stands for no digits.
bool AtBaseArg(uint32_t depth, int32_t base, ATBaseOperand* operand)
{
    gFMCheckResult = 0;
    NStackClassifyAt(depth);
    if (!NStackCheckArgType(depth, kFMMaskValue)) return false;
    const FMStackValue* v = FMNStackAt(depth);
    const uint8_t tag = v->tag & uint8_t(~kFMTagFromCell);
    if (tag & kFMTagString) {
        const char* text = FMNStackStringAt(depth);
        operand->text = *text ? text : "0";
        return true;
    }
    if (tag != kFMTagNumber) {
        operand->text = "0";  // a blank
        return true;
    }
    const double x = v->number;
    if (base > kATBaseOneCharMost || (x < 0 && AtBaseHasComplement(base))) return false;
    if (x == 0) {
        operand->text = "0";
        return true;
    }
    if (!FMFormatDigits(operand->buffer, x, kFMGeneralDecimals, false)) return false;
    operand->text = operand->buffer;
    return true;
}

// The count arguments replaced by the conversion of the first, as text or as its number.
void ConvertFirstArg(int32_t count, const ATBaseFormatMode& mode, bool numberResult)
{
    ATBaseOperand operand;
    if (!AtBaseArg(uint32_t(count - 1), mode.from, &operand) || !AtBaseFormat(&operand, mode))
        ATReplaceArgsByErr(count);
    else if (numberResult)
        ATReplaceArgsByNumber(count, operand.value);
    else
        ATReplaceArgsByText(count, operand.text);
}

// The conversion of the fixed converters: at most 10 digits, negative numbers as complements.
ATBaseFormatMode FixedMode(int32_t from, int32_t to)
{
    return {from, to, kATBaseComplementPlaces, false, true, false, true};
}

void FixedToNumber(int32_t count, int32_t from)
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    ConvertFirstArg(count, FixedMode(from, 10), true);
}

// value [, places]: places 0..10 limit the digits and fill the text with zeros up to them.
void FixedToText(int32_t count, int32_t from, int32_t to)
{
    if (count < 1 || count > 2 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATBaseFormatMode mode = FixedMode(from, to);
    if (count == 2) {
        double places = 0;
        if (!ATNumberAt(0, &places)) {
            ATReplaceArgsByErr(count);
            return;
        }
        places = FMTruncNudgedValue(places);
        if (!(places >= 0 && places <= kATBaseComplementPlaces)) {
            ATReplaceArgsByErr(count);
            return;
        }
        mode.limit = int32_t(places);
        mode.zeroFill = true;
    }
    ConvertFirstArg(count, mode, false);
}

// The truncated number argument at depth, within least..most; false otherwise.
bool WholeArg(uint32_t depth, double least, double most, int32_t* out)
{
    double x = 0;
    if (!ATNumberAt(depth, &x)) return false;
    x = FMTruncNudgedValue(x);
    if (!(x >= least && x <= most)) return false;
    *out = int32_t(x);
    return true;
}

}  // namespace

void AtBaseConvert(int32_t count)
{
    if (count < 3 || count > 5 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    // From the last argument back; a digit limit of 511 or more becomes 510, and bases outside
    // 2..100 are refused by the conversion.
    int32_t fractional = 0, limit = 0, to = 0, from = 0;
    uint32_t depth = 0;
    bool ok = (count < 5 || WholeArg(depth++, 0, 2147483647.0, &fractional)) &&
              (count < 4 || WholeArg(depth++, 0, 2147483647.0, &limit)) &&
              WholeArg(depth++, -2147483648.0, 2147483647.0, &to) &&
              WholeArg(depth, -2147483648.0, 2147483647.0, &from);
    if (!ok) {
        ATReplaceArgsByErr(count);
        return;
    }
    ATBaseFormatMode mode{from, to, std::min(limit, kMostLimit), fractional != 0, false, false, false};
    ConvertFirstArg(count, mode, to == 10);
}

void AtBinToDec(int32_t count) { FixedToNumber(count, 2); }
void AtHexToDec(int32_t count) { FixedToNumber(count, 16); }
void AtOctToDec(int32_t count) { FixedToNumber(count, 8); }
void AtBinToHex(int32_t count) { FixedToText(count, 2, 16); }
void AtBinToOct(int32_t count) { FixedToText(count, 2, 8); }
void AtDecToBin(int32_t count) { FixedToText(count, 10, 2); }
void AtDecToHex(int32_t count) { FixedToText(count, 10, 16); }
void AtDecToOct(int32_t count) { FixedToText(count, 10, 8); }
void AtHexToBin(int32_t count) { FixedToText(count, 16, 2); }
void AtHexToOct(int32_t count) { FixedToText(count, 16, 8); }
void AtOctToBin(int32_t count) { FixedToText(count, 8, 2); }
void AtOctToHex(int32_t count) { FixedToText(count, 8, 16); }
