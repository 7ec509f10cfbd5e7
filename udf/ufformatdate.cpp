// Date and time sections: the calendar and clock parts of the value, and the code text's
// fields, names, literals and separators written one after the other.
#include "udf/udf_internal.h"
#include "udf/ufasian_internal.h"

#include "cellengine/ceformatdate.h"
#include "cellengine/ceformatintl.h"

#include <cstring>

namespace {

// The parts of the value, each half made on first use; a status once one fails.
class Parts {
public:
    // Only the pointer is kept, so the value must outlive this object.
    explicit Parts(const CECellValue* value) : value_(value) {}

    int Date(CEDateTimeParts** parts)
    {
        // The done flag is set even when the conversion fails, so a failing value is converted
        // once and the same status comes back on later calls. The parts pointer is set in either
        // case; the caller must check the status before reading through it.
        if (!dateDone_) {
            dateStatus_ = CEValueToDateParts(value_, &date_);
            dateDone_ = true;
        }
        *parts = &date_;
        return dateStatus_;
    }
    int Time(CEDateTimeParts** parts)
    {
        if (!timeDone_) {
            timeStatus_ = CEValueToTimeParts(value_, &time_);
            timeDone_ = true;
        }
        *parts = &time_;
        return timeStatus_;
    }

private:
    const CECellValue* value_;
    CEDateTimeParts date_{}, time_{};
    bool dateDone_ = false, timeDone_ = false;
    int dateStatus_ = 0, timeStatus_ = 0;
};

bool IsTimeField(uint8_t op) { return op >= kUFOpSecond && op <= kUFOpHour2; }
bool IsDateField(uint8_t op) { return op >= kUFOpDay && op <= kUFOpDayLongLower; }

// Name fields 28..39: the name's type of UFDateName and its letter case.
void NameOf(uint8_t op, int* type, int* letterCase)
{
    // The twelve operations are six for months, then six for days, each group running short, long
    // in three letter cases. Byte 31 gives i = 3: a long month name, type 3, variant 1, so letter
    // case 3 (upper). Byte 38 gives i = 10: a short day name, type 2, variant 2, so letter case 1
    // (lower). The caller must pass only bytes 28 to 39.
    int i = op - kUFOpMonthShort;  // 0..11
    bool day = i >= 6;
    bool longName = i % 2 == 1;
    *type = day ? (longName ? 1 : 2) : (longName ? 3 : 4);
    int variant = (i % 6) / 2;  // 0 as it stands, 1 upper, 2 lower
    *letterCase = variant == 0 ? 2 : (variant == 1 ? 3 : 1);
}

bool FourDigitYear(const CEDateTimeParts& d, const UFFormatRequest* request)
{
    // Any one of three grounds is enough: the settings, a year from 2000 on in the listed
    // countries, or the request's own flag.
    return CEIntlSettings()->fourDigitYears || (UFIsChineseKoreanOrTaiwanese() && d.year >= 2000) ||
           (request->flags & kUFFormatFourDigitYears);
}

}  // namespace

int UFFormatDateSection(UFcCndFormat* section, UFFormatRequest* request)
{
    const uint8_t* code = section->Code();
    const uint8_t* end = code + section->CodeLength();
    request->cursor = code;
    UFOut out{request->buffer, request->size};
    double x = 0;
    // A value that is no number ends here with nothing put into the output, and the code text is
    // not read.
    if (!UFNumberOf(request->value, &x)) return out.Finish();
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    bool twelveHour = section->flags & kUFSec12Hour;
    Parts parts(request->value);
    for (const uint8_t* p = code; p < end;) {
        uint8_t op = *p++;
        CEDateTimeParts* part = nullptr;
        // The half of the value that an operation needs is fetched before the switch, so part is
        // non-null in each case that reads it. A new field operation must be covered by these
        // range tests, or its case would dereference null. Codes with only literals and separators
        // never convert the value.
        if (IsDateField(op) || op == kUFOpAmPm) {
            int status = IsDateField(op) ? parts.Date(&part) : parts.Time(&part);
            if (status) return status;
        } else if (IsTimeField(op)) {
            if (int status = parts.Time(&part)) return status;
        }
        switch (op) {
        case kUFOpSecond:
        case kUFOpMinute:
            UFWriteOneOrTwoDigits(out, op == kUFOpSecond ? part->second : part->minute);
            break;
        case kUFOpSecond2:
        case kUFOpMinute2:
            UFWriteTwoDigits(out, op == kUFOpSecond2 ? part->second : part->minute);
            break;
        case kUFOpHour:
        case kUFOpHour2: {
            int32_t hour = part->hour;
            // Midnight and noon both show 12: hour 0 becomes 12, 12 stays, 13 becomes 1 and 23
            // becomes 11.
            if (twelveHour) hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
            if (op == kUFOpHour)
                UFWriteOneOrTwoDigits(out, hour);
            else
                UFWriteTwoDigits(out, hour);
            break;
        }
        case kUFOpDay:
            UFWriteOneOrTwoDigits(out, part->day);
            break;
        case kUFOpDay2:
            UFWriteTwoDigits(out, part->day);
            break;
        case kUFOpMonth:
            UFWriteOneOrTwoDigits(out, part->month);
            break;
        case kUFOpMonth2:
            UFWriteTwoDigits(out, part->month);
            break;
        case kUFOpYear:
            // The short year field widens to four digits when FourDigitYear says so; otherwise
            // 2005 prints as 05.
            if (FourDigitYear(*part, request))
                UFWriteFourDigits(out, part->year);
            else
                UFWriteTwoDigits(out, part->year % 100);
            break;
        case kUFOpYear4:
            UFWriteFourDigits(out, part->year);
            break;
        case kUFOpText:
        case kUFOpLiteral: {
            // A count byte precedes the literal. It is cut to the bytes that remain, so a count of
            // 10 with 4 bytes left copies 4 and ends the loop.
            uint32_t n = p < end ? *p++ : 0;
            if (n > uint32_t(end - p)) n = uint32_t(end - p);
            out.Put(reinterpret_cast<const char*>(p), n);
            p += n;
            break;
        }
        case kUFOpChar:
            if (p < end) out.Put(char(*p++));
            break;
        case kUFOpNothing:
            break;
        case kUFOpAmPm: {
            char text[sizeof intl->evening];
            // UFDateName returns the length it copied, so 0 means the settings hold no text for
            // this half of the day. A text too long for the array is shortened to fit.
            if (UFDateName(5, part->afternoon ? 2 : 1, 2, text, sizeof text) == 0)
                out.Drop();
            else
                out.Put(text);
            break;
        }
        case kUFOpDateSeparator:
            out.Put(intl->dateSeparator, uint32_t(strnlen(intl->dateSeparator, sizeof intl->dateSeparator)));
            break;
        case kUFOpTimeSeparator:
            out.Put(intl->timeSeparator, uint32_t(strnlen(intl->timeSeparator, sizeof intl->timeSeparator)));
            break;
        case kUFOpSubCode:
            if (p < end) {
                // The address of p is passed so that the callee can move it past the bytes it
                // reads; the loop goes on from wherever p is left. A sub-code operation at the
                // very end of the code is ignored.
                if (int status = UFAsianSubcodeFormat(request, &p, out)) return status;
            }
            break;
        default:
            if (op >= kUFOpMonthShort && op <= kUFOpDayLongLower) {
                int type = 0, letterCase = 0;
                NameOf(op, &type, &letterCase);
                bool dayName = type <= 2;
                // Both lists are indexed from 0. Weekday 1 maps to index 0 and weekday 0 to index
                // 6, the addition of 6 avoiding a negative remainder; month 1 maps to index 0.
                int index = dayName ? (part->weekday + 6) % 7 : part->month - 1;
                char name[64];
                UFDateName(type, index, letterCase, name, sizeof name);
                out.Put(name);
                break;
            }
            // A byte outside the language stops the whole section with an error, unlike a number
            // section, where such a byte just ends the code.
            return kUFStatusUnknownCode;
        }
    }
    return out.Finish();
}
