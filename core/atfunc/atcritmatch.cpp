// Criteria: parsing a criterion from a number or a text, the wildcard comparison of texts and the
// match of a cell.
#include "core/atfunc/atcritmatch.h"

#include "core/atfunc/atconvert.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tktext.h"

#include <cstring>
#include <string>

namespace {

bool IsWild(char c) { return c == char(kATWildRun) || c == char(kATWildOne); }

// The number the text-to-number @function reads in text; false when it reads none.
bool TextNumber(const char* text, double* out)
{
    if (FMNStackRoom() < 1) return false;
    FMNStackPushStringRef(text);
    AtTextToNumber(1);
    bool number = NStackClassifyAt(0) == kFMTagNumber;
    *out = FMNStackAt(0)->number;
    FMNStackDrop();
    return number;
}

// The operand copied with each "*" and "?" as its wildcard byte and "~*", "~?" as the character.
void EncodePattern(const char* operand, char* out)
{
    char* o = out;
    for (const char* p = operand; *p;) {
        uint32_t length = CMMbCharLength(p);
        if (length == 1 && *p == '~' && (p[1] == '*' || p[1] == '?')) {
            *o++ = p[1];
            p += 2;
        } else if (length == 1 && (*p == '*' || *p == '?')) {
            *o++ = char(*p == '*' ? kATWildRun : kATWildOne);
            ++p;
        } else {
            std::memcpy(o, p, length);
            o += length, p += length;
        }
    }
    *o = '\0';
}

// The kinds that compare in order: -1, 0 or 1 of the value against the operand.
bool OrderMatches(uint32_t kind, int sign)
{
    switch (kind) {
    case kATCritEqual:
        return sign == 0;
    case kATCritNotEqual:
        return sign != 0;
    case kATCritLess:
        return sign < 0;
    case kATCritLessEqual:
        return sign <= 0;
    case kATCritGreater:
        return sign > 0;
    case kATCritGreaterEqual:
        return sign >= 0;
    }
    return false;
}

// The pattern matches as equal (kind 1), or orders the text (kinds 3 to 6), round by round.
uint32_t Compare(uint32_t kind, const char* t, const char* p)
{
    const bool below = kind == kATCritLess || kind == kATCritLessEqual;
    for (;;) {
        uint32_t runs = 0, ones = 0;
        for (; IsWild(*p); ++p) (*p == char(kATWildRun) ? runs : ones) += 1;
        // Each "?" takes one character of the text, whatever it is.
        if (ones && !*t) return below ? 1 : 0;  // the text is shorter
        for (uint32_t i = 0; i < ones; ++i) {
            t += CMMbCharLength(t);
            if (*t) continue;
            bool whole = i + 1 == ones && !*p;  // the text and the pattern end together
            if (kind == kATCritEqual) return whole ? 1 : 0;
            if (whole) return kind == kATCritLessEqual || kind == kATCritGreaterEqual ? 1 : 0;
            return below ? 1 : 0;
        }
        const char* end = p;
        while (*end && !IsWild(*end)) ++end;
        const bool last = !*end;
        std::string segment(p, end);
        if (runs && kind != kATCritEqual) {
            // An ordering ends at the asterisk: a text used up there sorts before the rest.
            bool used = !*t;
            return below == used ? 1 : 0;
        }
        if (runs) {
            // The first occurrence of a segment is taken; the last segment must end the text.
            const char* at = t;
            if (!CMStrFind(&at, segment.c_str())) return 0;
            while (last && std::strcmp(at, segment.c_str()) != 0) {
                at += CMMbCharLength(at);
                if (!CMStrFind(&at, segment.c_str())) return 0;
            }
            t = at;
        }
        std::string part = last ? std::string(t) : std::string(t, CMMbCutLength(t, segment.size()));
        int sign = ATCompareTexts(part.c_str(), segment.c_str(), 0);
        if (sign != 0) return OrderMatches(kind, sign) ? 1 : 0;
        if (last)
            return kind == kATCritEqual || kind == kATCritLessEqual || kind == kATCritGreaterEqual ? 1 : 0;
        t += part.size();
        p = end;
    }
}

}  // namespace

void AtTextUpperBytes(char* text)
{
    for (char* c = text; *c; c += CMMbCharLength(c))
        if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
}

void AtCritFoldText(const char* text, char* out, uint32_t room)
{
    TKCopyMappedRecord r{text, -1, out, room - 1, kTKMapBaseLetters, 1};
    if (TKStrCopyMapped(&r) != 0) {
        // Without the code page's tables the text is taken as it stands.
        r.targetSize = uint32_t(CMMbCutLength(text, room - 1));
        std::memcpy(out, text, r.targetSize);
    }
    out[r.targetSize] = '\0';
    AtTextUpperBytes(out);
}

uint32_t AtWildcardCompare(uint32_t kind, const char* text, const char* pattern)
{
    // Not equal is the other outcome of equal, at an asterisk as anywhere else.
    if (kind == kATCritNotEqual) return 1 - Compare(kATCritEqual, text, pattern);
    return Compare(kind, text, pattern);
}

void AtCritMakeNumber(ATCriterion* out, uint32_t kind, double x)
{
    out->kind = kind;
    out->number = x;
    out->text = false;
    out->pattern[0] = '\0';
}

void AtCritMakePattern(ATCriterion* out, uint32_t kind, const char* operand)
{
    char folded[kATCritTextRoom];
    AtCritFoldText(operand, folded, sizeof folded);
    AtCritMakeNumber(out, kind, 0);
    out->text = true;
    EncodePattern(folded, out->pattern);
}

void AtCritParseNumber(double x, ATCriterion* out) { AtCritMakeNumber(out, kATCritEqual, x); }

void AtCritParseText(const char* text, ATCriterion* out)
{
    char folded[kATCritTextRoom];
    AtCritFoldText(text, folded, sizeof folded);
    struct Operator {
        const char* text;
        uint32_t kind;
    };
    static constexpr Operator kOperators[] = {
        {"<>", kATCritNotEqual}, {"<=", kATCritLessEqual},    {"<", kATCritLess},
        {"=", kATCritEqual},     {">=", kATCritGreaterEqual}, {">", kATCritGreater},
    };
    const char* operand = folded;
    out->kind = kATCritEqual;
    for (const Operator& o : kOperators) {
        size_t length = std::strlen(o.text);
        if (std::strncmp(folded, o.text, length) == 0) {
            out->kind = o.kind;
            operand = folded + length;
            break;
        }
    }
    AtCritMakeNumber(out, out->kind, 0);
    if (!*operand) {
        static constexpr uint32_t kEmpty[] = {
            0, kATCritBlank, kATCritNotBlank, kATCritBlank, kATCritNothing, kATCritBlank, kATCritNothing};
        out->kind = kEmpty[out->kind];
        return;
    }
    if (TextNumber(operand, &out->number)) return;
    out->text = true;
    EncodePattern(operand, out->pattern);
}

bool AtCritParse(uint32_t depth, ATCriterion* out)
{
    uint8_t kind = NStackClassifyAt(depth);
    if (kind & kFMTagString) {
        AtCritParseText(FMNStackStringAt(depth), out);
        return true;
    }
    if (kind != kFMTagNumber && kind != kFMTagBlank) return false;
    AtCritParseNumber(kind == kFMTagBlank ? 0.0 : FMNStackAt(depth)->number, out);
    return true;
}

bool AtCritMatch(const ATCriterion& c, const ATCell& cell)
{
    switch (c.kind) {
    case kATCritBlank:
        return cell.kind == kFMTagBlank || (ATIsText(cell) && !*cell.text);
    case kATCritNotBlank:
        return cell.kind != kFMTagBlank;
    case kATCritNothing:
        return false;
    }
    if (c.text) {
        if (!ATIsText(cell)) return false;
        char folded[kATCritTextRoom];
        AtCritFoldText(cell.text, folded, sizeof folded);
        return AtWildcardCompare(c.kind, folded, c.pattern) != 0;
    }
    if (cell.kind == kFMTagErr || cell.kind == kFMTagNA) return c.kind == kATCritNotEqual;
    if (cell.kind == kFMTagBlank) return false;
    double x = cell.number;
    if (ATIsText(cell) && !TextNumber(cell.text, &x)) return false;
    return OrderMatches(c.kind, ATCompareNumbers(x, c.number));
}
