// Number sections: the number text of the value, and its layout by the code text's digit
// positions, decimal point, exponent, literals and currency operations.
#include "udf/udf_internal.h"
#include "udf/ufasian_internal.h"

#include "cellengine/ceformat.h"
#include "cellengine/ceformatintl.h"
#include "framework/kernel/tktext.h"

#include <cstring>

namespace {

constexpr uint32_t kWorkRoom = 2048;

// The byte just past the operation at p (its literal bytes included), not past end.
const uint8_t* NextOp(const uint8_t* p, const uint8_t* end)
{
    // Reads *p at once, so p must be before end. Each path moves at least one byte forward, which
    // is what lets the loops over a code text finish.
    switch (*p) {
    case kUFOpNumText:
    case kUFOpNumLiteral: {
        if (p + 1 >= end) return end;
        uint32_t n = p[1];
        // The operation takes n + 2 bytes: itself, the count and the literal. With n = 3 and 9
        // bytes left the result is p + 5; with 4 left the literal is cut short and the result is
        // end.
        return uint32_t(end - p) > n + 2 ? p + 2 + n : end;
    }
    case kUFOpNumChar: {
        const char* c = reinterpret_cast<const char*>(p + 1);
        if (p + 1 >= end) return end;
        // A character may take more than one byte in the code page, so the step is left to the
        // text helper; the clamp below covers a lead byte that stands last in the code.
        TKStrAdvanceChar(&c, 1);
        const uint8_t* next = reinterpret_cast<const uint8_t*>(c);
        return next > end ? end : next;
    }
    case kUFOpNumSubCode:
        return end - p > 2 ? p + 2 : end;
    default:
        return p + 1;
    }
}

// Works from a list of known operations, so a new number operation has to be added here as well as
// to the switch of UFFormatNumberSection, or the code would stop at it.
bool EndsCode(uint8_t op)
{
    switch (op) {
    case kUFOpDigit:
    case kUFOpDigit2:
    case kUFOpSkip:
    case kUFOpPoint:
    case kUFOpPercent:
    case kUFOpWholeNumber:
    case kUFOpExponent:
    case kUFOpExponent9:
    case kUFOpExponent10:
    case kUFOpExponent11:
    case kUFOpNumText:
    case kUFOpNumLiteral:
    case kUFOpNumChar:
    case kUFOpSkip50:
    case kUFOpNumberRest:
    case kUFOpNumSubCode:
        return false;
    default:
        return true;
    }
}

bool IsExponentStart(uint8_t op) { return op >= kUFOpExponent && op <= kUFOpExponent11; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number text and where its parts lie: [begin, point) the integer part (with grouping),
// the decimal separator of the settings at point, [.., e) the fraction, from e the exponent.
struct NumberText {
    const char* text;
    uint32_t length;
    uint32_t point;  // length when there is no separator
    uint32_t e;  // length when there is no exponent
    uint32_t pointLength;
};

NumberText Layout(const char* text, uint32_t length)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    NumberText t{text, length, length, length, intl->decimalLength};
    // The exponent is located first so that the separator is searched for only in front of it.
    if (const void* e = std::memchr(text, 'E', length)) t.e = uint32_t(static_cast<const char*>(e) - text);
    if (t.pointLength) {
        const void* point = memmem(text, t.e, intl->decimal, t.pointLength);
        if (point) t.point = uint32_t(static_cast<const char*>(point) - text);
    }
    // Without a separator, point falls back to e, which makes the fraction [point, e) empty.
    // "1,234.50" with '.' as separator gives point 5 and e 8; "1E+05" gives 1 for both.
    if (t.point == length) t.point = t.e;
    return t;
}

uint32_t CountDigits(const char* text, uint32_t from, uint32_t to)
{
    uint32_t n = 0;
    for (uint32_t i = from; i < to; ++i) n += IsDigit(text[i]);
    return n;
}

// Copies the number text to the output piece by piece as the code's operations ask for it. pos_ is
// the next character not yet printed and only moves forward, while the phase tells which part a
// digit position belongs to.
class Run {
public:
    Run(UFOut& out, const NumberText& t, uint32_t pos, const UFDigits& d) : out_(out), t_(t), pos_(pos)
    {
        // Digits are counted from pos, so a sign the caller has already written is left out, and
        // grouping separators do not count.
        intLeft_ = CountDigits(t.text, pos, t.point);
        fracLeft_ = CountDigits(t.text, t.point, t.e);
        expLeft_ = CountDigits(t.text, t.e, t.length);
        intPositions_ = d.integer;
        expPositions_ = d.exponent;
    }

    // One digit position in the current phase.
    void Digit()
    {
        // Fraction digits pair with positions from the left, one each; positions beyond the last
        // digit print nothing.
        if (phase_ == Phase::Fraction) {
            if (fracLeft_ > 0 && CopyThroughDigit(t_.e)) --fracLeft_;
            return;
        }
        bool integer = phase_ == Phase::Integer;
        uint32_t& left = integer ? intLeft_ : expLeft_;
        uint32_t& positions = integer ? intPositions_ : expPositions_;
        uint32_t limit = integer ? t_.point : t_.length;
        // A '-' is still here only if the caller left the sign to the text; it goes out ahead of
        // the digits.
        if (pos_ < limit && t_.text[pos_] == '-') out_.Put(t_.text[pos_++]);
        while (left > positions && CopyThroughDigit(limit)) --left;
        // Integer and exponent digits are aligned to the right. With 3 positions, "7" prints
        // nothing at the first two and 7 at the third. "12345" has more digits than positions, so
        // the first position prints 123 and the next two print 4 and 5.
        if (left < positions) {
            --positions;
        } else if (left > 0) {
            if (CopyThroughDigit(limit)) --left;
            --positions;
        }
    }

    void Point()
    {
        if (phase_ != Phase::Integer) return;
        if (pos_ < t_.point && t_.text[pos_] == '-') out_.Put(t_.text[pos_++]);
        // Integer digits not yet claimed by a position are printed now, so a code with too few
        // positions before the point loses none of them.
        Copy(t_.point);
        intLeft_ = 0;
        phase_ = Phase::Fraction;
        // The separator appears only if the number text has one; a value laid out without decimals
        // shows no bare point.
        if (pos_ < t_.e && t_.point < t_.e) {
            out_.Put(CEIntlSettings()->decimal, CEIntlSettings()->decimalLength);
            pos_ = t_.point + t_.pointLength;
        }
    }

    void Exponent()
    {
        // Fraction digits for which the code had no position are skipped here, not printed. The
        // loop below then copies the 'E' and the sign, and stops at the first exponent digit for
        // Digit to place.
        if (pos_ < t_.e) pos_ = t_.e;
        intLeft_ = fracLeft_ = 0;
        phase_ = Phase::Exponent;
        while (pos_ < t_.length && !IsDigit(t_.text[pos_])) out_.Put(t_.text[pos_++]);
    }

    void WholeNumber()
    {
        // Only the first such operation prints. Moving pos_ to the end leaves nothing for later
        // digit positions to copy.
        if (wholeDone_) return;
        wholeDone_ = true;
        out_.Put(t_.text, t_.length);
        pos_ = t_.length;
    }

    void Rest()
    {
        // Takes everything from pos_ on, the separator and exponent included; clearing the counts
        // makes later digit positions print nothing.
        Copy(t_.length);
        intLeft_ = fracLeft_ = expLeft_ = 0;
    }

private:
    enum class Phase { Integer, Fraction, Exponent };

    void Copy(uint32_t limit)
    {
        while (pos_ < limit) out_.Put(t_.text[pos_++]);
    }
    // Characters up to and including the next digit before limit; false when none is left.
    bool CopyThroughDigit(uint32_t limit)
    {
        // Looks ahead before copying, so characters with no digit after them are not printed. In
        // "1,234" the step after the 1 copies ",2", which is how grouping reaches the output.
        uint32_t at = pos_;
        while (at < limit && !IsDigit(t_.text[at])) ++at;
        if (at >= limit) return false;
        Copy(at + 1);
        return true;
    }

    UFOut& out_;
    // Held by reference, like the output, so both must outlive the Run.
    const NumberText& t_;
    uint32_t pos_;
    uint32_t intLeft_, fracLeft_, expLeft_;
    uint32_t intPositions_, expPositions_;
    Phase phase_ = Phase::Integer;
    bool wholeDone_ = false;
};

}  // namespace

void UFScanNumberCode(const uint8_t* code, const uint8_t* end, bool* percent, bool* exponent)
{
    *percent = *exponent = false;
    // Stepping by NextOp skips literal bytes, so a literal that contains byte 5 is not taken for a
    // percent operation. The scan stops at the same ending byte as the formatting loop.
    for (const uint8_t* p = code; p < end && !EndsCode(*p); p = NextOp(p, end)) {
        if (*p == kUFOpPercent) *percent = true;
        if (IsExponentStart(*p)) *exponent = true;
    }
}

int UFFormatNumberSection(UFcCndFormat* section, UFFormatRequest* request)
{
    const uint8_t* code = section->Code();
    const uint8_t* end = code + section->CodeLength();
    request->cursor = code;
    UFOut out{request->buffer, request->size};
    double x = 0;
    if (!UFNumberOf(request->value, &x)) return out.Finish();
    bool layout = section->flags & kUFSecCodeLayout;
    int decimals =
        section->flags & kUFSecRequestDecimals ? int(request->decimals) : section->digits.decimals2;
    bool percent = section->ShowsPercent(), exponent = section->ShowsExponent();

    char work[kWorkRoom];
    // Without a code layout the number is written straight into the request's buffer; with one it
    // goes to work first, since literals and signs will be mixed in.
    char* text = layout ? work : request->buffer;
    uint32_t room = layout ? kWorkRoom : request->size;
    uint32_t n = 0;
    if (section->digits.exponent) {
        // The Asian sub-codes lay such a number out themselves.
        if (!section->digits.integer && !section->digits.decimals1) return kUFStatusBadField;
        // n stays 0 here, so the Run below has no digits and only literals, signs and sub-codes
        // can write.
        work[0] = 0;
    } else if (exponent) {
        // The exponent operations read an exponent from the number text, so it is written with one.
        n = room >= kCETextRoom ? CEFormatExponential(text, request->value, uint32_t(decimals)) : 0;
    } else {
        char sign;
        // A code that prints '%' shows the value in hundredths, as the percent format does.
        n = CEFormatDigits(request->value, text, room, percent ? -2 : 0, decimals,
                           (section->flags & kUFSecGrouping) != 0, true, nullptr, &sign, false);
    }
    if (!layout) {
        // The text already stands in the request's buffer, so only its length has to be recorded.
        out.length = n;
        return out.Finish();
    }

    NumberText t = Layout(work, n);
    bool negative = n > 0 && work[0] == '-';
    // Under the Japanese setting a code that starts with a sub-code gets no sign up front. The '-'
    // stays in the number text, and Run prints it at the first digit position or point.
    bool ownSign = !(UFIsJapan() && code[0] == kUFOpNumSubCode);
    bool parenthesised = false;
    if (request->flags & kUFFormatParentheses) out.Put('(');
    if (negative && ownSign) {
        parenthesised = CEIntlSettings()->negativeStyle == kCENegativeParentheses;
        out.Put(parenthesised ? '(' : '-');
    }
    // Starting at 1 skips the '-' that has just been written as '-' or '('; starting at 0 would
    // print it again.
    Run run(out, t, negative && ownSign ? 1 : 0, section->digits);
    for (const uint8_t* p = code; p < end && !EndsCode(*p);) {
        uint8_t op = *p;
        const uint8_t* next = NextOp(p, end);
        switch (op) {
        case kUFOpDigit:
        case kUFOpDigit2:
            run.Digit();
            break;
        case kUFOpPoint:
            run.Point();
            break;
        case kUFOpPercent:
            out.Put('%');
            break;
        case kUFOpWholeNumber:
            run.WholeNumber();
            break;
        case kUFOpNumText:
        case kUFOpNumLiteral:
            // The literal starts after the operation and its count byte. The test rejects an
            // operation cut off before its count, where next is only p + 1 and the length would
            // wrap around.
            if (p + 2 <= next) out.Put(reinterpret_cast<const char*>(p + 2), uint32_t(next - p - 2));
            break;
        case kUFOpNumChar:
            out.Put(reinterpret_cast<const char*>(p + 1), uint32_t(next - p - 1));
            break;
        case kUFOpNumberRest:
            run.Rest();
            break;
        case kUFOpNumSubCode: {
            // The callee moves a copy of the pointer, so the loop still advances by NextOp, two
            // bytes for a sub-code, however far the callee reads.
            const uint8_t* subcode = p + 1;
            if (subcode < end) {
                if (int status = UFAsianSubcodeFormat(request, &subcode, out)) return status;
            }
            break;
        }
        default:
            if (IsExponentStart(op)) run.Exponent();
            break;  // 3 and 0x50 print nothing
        }
        // Digits that no operation has asked for when the loop ends are not printed: a code of
        // integer positions alone leaves the fraction out.
        p = next;
    }
    if (parenthesised) out.Put(')');
    if (request->flags & kUFFormatParentheses) out.Put(')');
    return out.Finish();
}
