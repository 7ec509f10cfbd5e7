// The code texts of the international entries, built from the date order, the separators and
// the clock of the settings, and the entry names shown by formatting a sample value.
#include "udf/udf_internal.h"

#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkmemory.h"

#include <cstring>
#include <string>

namespace {

constexpr double kSample = 35430.958322;  // 31 December 1996, 22:59:59
constexpr double kAsianSample = 35430.083322;  // 01:59:59 of the same day

void PutDate(std::string& code, uint32_t layout, uint8_t year)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    bool withYear = layout == kUFIntlDateYear || layout == kUFIntlDateYearTime;
    const uint8_t monthDay[] = {kUFOpMonth2, kUFOpDateSeparator, kUFOpDay2};
    const uint8_t dayMonth[] = {kUFOpDay2, kUFOpDateSeparator, kUFOpMonth2};
    if (intl->dateOrder == kCEDateOrderYearMonthDay) {
        if (withYear) code += {char(year), char(kUFOpDateSeparator)};
        code.append(reinterpret_cast<const char*>(monthDay), sizeof monthDay);
        return;
    }
    const uint8_t* first = intl->dateOrder == kCEDateOrderDayMonthYear ? dayMonth : monthDay;
    code.append(reinterpret_cast<const char*>(first), 3);
    if (withYear) code += {char(kUFOpDateSeparator), char(year)};
}

}  // namespace

void UFSectionBuildIntlCode(UFcCndFormat* section)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    uint32_t layout = (section->flags & kUFSecIntlMask) >> kUFSecIntlShift;
    if (layout < kUFIntlDate || layout > kUFIntlTime) return;
    uint8_t year = intl->longYear ? kUFOpYear4 : kUFOpYear;
    bool dated = layout <= kUFIntlDateYearTime;
    bool timed = layout == kUFIntlDateTime || layout >= kUFIntlDateYearTime;
    std::string code;
    if (dated) PutDate(code, layout, year);
    if (dated && timed) code += {char(kUFOpLiteral), 1, ' '};
    if (timed) {
        bool asian = UFIsChineseKoreanOrTaiwanese();
        bool twelve = intl->timeCycle != kCETimeCycle24Hours;
        section->flags &= ~kUFSec12Hour;
        if (twelve) section->flags |= kUFSec12Hour;
        // The Asian clock puts its morning or evening word before the hour (sub-code 82).
        if (asian && twelve) code += {char(kUFOpSubCode), 82};
        code += char(asian && !twelve ? kUFOpHour : kUFOpHour2);
        code += {char(kUFOpTimeSeparator), char(kUFOpMinute2)};
        if (layout == kUFIntlDateYearTime || layout == kUFIntlTimeSeconds)
            code += {char(kUFOpTimeSeparator), char(kUFOpSecond2)};
        if (twelve && !asian) code += {char(kUFOpLiteral), 1, ' ', char(kUFOpAmPm)};
    }
    auto* text = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(code.size() + 1), 0, 0));
    std::memcpy(text, code.c_str(), code.size() + 1);
    section->SetCode(text);
}

void UFFormatBuildSampleName(UFcFormat* entry)
{
    CECellValue sample{};
    sample.kind = kCEValueNumber;
    sample.payload.number = UFIsChineseKoreanOrTaiwanese() ? kAsianSample : kSample;
    char name[kCETextRoom];
    UFFormatRequest request{1, &sample, entry->number, 0, 0, nullptr, name, sizeof name, 0};
    TKMemFree(entry->name);
    // A code this build cannot show leaves the name of the language texts.
    entry->name = UFFormatEntryValue(entry, &request) > 0 ? TKStrDupIn(kTKGeneralPool, 0, 0, name) : nullptr;
}
