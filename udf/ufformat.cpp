// Formatting by catalogue entries: the section a value chooses, and the shared helpers of the
// number and the date and time layouts.
#include "udf/udf_internal.h"

#include "cellengine/ceformatintl.h"
#include "core/formula/fmpacked.h"

#include <cmath>
#include <cstring>

bool UFIsJapan() { return CEIntlSettings()->country == 81; }

bool UFIsChineseKoreanOrTaiwanese()
{
    int32_t country = CEIntlSettings()->country;
    return country == 82 || country == 86 || country == 886;
}

bool UFNumberOf(const CECellValue* value, double* out)
{
    // The formula bit is masked off, so a computed value is classified by the same kinds as a
    // typed one.
    switch (value->kind & ~kCEValueFromFormula) {
    case kCEValueBlank:
        *out = 0;
        return true;
    case kCEValueNumber:
        *out = value->payload.number;
        // An infinity or NaN is stored in *out but reported as no number, so callers must test the
        // result before they use *out.
        return std::isfinite(*out);
    case kCEValuePacked:
        *out = FMUnpack32(value->payload.packed);
        return true;
    default:
        return false;
    }
}

void UFOut::Put(const char* text) { Put(text, uint32_t(std::strlen(text))); }

void UFWriteTwoDigits(UFOut& out, int32_t n)
{
    // Negative input prints as 00 and only the last two digits survive: 2024 gives 24.
    n = n < 0 ? 0 : n % 100;
    out.Put(char('0' + n / 10));
    out.Put(char('0' + n % 10));
}

void UFWriteOneOrTwoDigits(UFOut& out, int32_t n)
{
    n = n < 0 ? 0 : n % 100;
    if (n >= 10) out.Put(char('0' + n / 10));
    out.Put(char('0' + n % 10));
}

void UFWriteFourDigits(UFOut& out, int32_t n)
{
    n = n < 0 ? 0 : n % 10000;
    // 2005 is written as the pairs 20 and 05, so leading zeros are kept.
    UFWriteTwoDigits(out, n / 100);
    UFWriteTwoDigits(out, n % 100);
}

// Returns the index of the first section whose condition holds, or -1 for an entry without
// sections. The last section's condition is never tested: it takes whatever the earlier ones
// refuse. With two sections, the first being "less than 0", -3 gives 0 and 5 gives 1.
int UFChooseSection(const UFcFormat* entry, const CECellValue* value)
{
    if (entry->sectionCount == 0) return -1;
    double x = 0;
    bool number = UFNumberOf(value, &x);
    for (uint32_t i = 0; i + 1 < entry->sectionCount; ++i) {
        const UFcCndFormat* s = entry->sections[i];
        // A value that is no number gets sign 0, which would look equal to the constant; the
        // number test in each comparison below keeps it out. Such a value can only match
        // kUFCondAlways or fall through to the last section.
        int sign = !number ? 0 : (x < s->constant ? -1 : (x > s->constant ? 1 : 0));
        bool holds = false;
        switch (s->condition) {
        case kUFCondAlways:
            holds = true;
            break;
        case kUFCondLess:
            holds = number && sign < 0;
            break;
        case kUFCondLessEqual:
            holds = number && sign <= 0;
            break;
        case kUFCondNotEqual:
            holds = number && sign != 0;
            break;
        case kUFCondEqual:
            holds = number && sign == 0;
            break;
        case kUFCondGreaterEqual:
            holds = number && sign >= 0;
            break;
        case kUFCondGreater:
            holds = number && sign > 0;
            break;
        default:
            break;
        }
        if (holds) return int(i);
    }
    return int(entry->sectionCount - 1);
}

int UFFormatSection(UFcCndFormat* section, UFFormatRequest* request)
{
    if (request->size == 0) return 0;
    return section->flags & kUFSecNumber ? UFFormatNumberSection(section, request)
                                         : UFFormatDateSection(section, request);
}

int UFFormatEntryValue(UFcFormat* entry, UFFormatRequest* request)
{
    if (request->state != 1) return 0;
    int i = UFChooseSection(entry, request->value);
    if (i < 0) return 0;
    int result = UFFormatSection(entry->sections[i], request);
    // A negative status is returned to the caller as it is, but the length becomes 0, so the
    // buffer is never described by an error code.
    request->length = result > 0 ? uint32_t(result) : 0;
    return result;
}

int UFMgrFormatValue(UFcFmtMgr* manager, UFFormatRequest* request)
{
    UFcFormat* entry = UFMgrFormatAt(manager, request->number);
    // A number with no entry is formatted by entry 1; if that is absent too, the result is 0.
    if (!entry) entry = UFMgrFormatAt(manager, 1);
    return entry ? UFFormatEntryValue(entry, request) : 0;
}
