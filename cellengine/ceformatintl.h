// The international settings that value parsing and formatting read, and the SHEET tool's
// four-digit-year setting. The application's PREFS tool hands its settings record over at
// start-up; until then the engine reads a built-in record of the default country. Fields are
// read afresh at every use, so a change applies to the next parse or format; whoever changes
// a field tells the settings' listeners (CEIntlSettingsChanged).
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TKcLinkIface;

inline constexpr int32_t kCENegativeParentheses = 257;
// Date orders and the 24-hour time cycle.
inline constexpr int32_t kCEDateOrderMonthDayYear = 256;
inline constexpr int32_t kCEDateOrderDayMonthYear = 257;
inline constexpr int32_t kCEDateOrderYearMonthDay = 258;
inline constexpr int32_t kCETimeCycle24Hours = 257;

// Month names (twelve, from January) and day names (seven, from Monday) in the system code
// page; a null list stands for the standard English one.
struct CEIntlNames {
    const char* const* months = nullptr;
    const char* const* shortMonths = nullptr;
    const char* const* days = nullptr;
    const char* const* shortDays = nullptr;
};

struct CEIntlSettingsRecord {
    int32_t country = 1;  // the international dialling code: 81 Japan, 82 Korea, ...
    char decimal[4] = ".";  // decimal separator, NUL-terminated
    uint32_t decimalLength = 1;
    char thousands[4] = ",";  // thousands separator, NUL-terminated
    uint32_t thousandsLength = 1;
    int32_t defaultDecimals = 2;
    int32_t negativeStyle = 0;  // kCENegativeParentheses, or a leading minus
    char dateSeparator[4] = "/";
    char timeSeparator[4] = ":";
    char morning[8] = "AM";
    char evening[8] = "PM";
    bool fourDigitYears = false;  // the display flag of the settings
    int32_t dateOrder = kCEDateOrderMonthDayYear;
    bool longYear = false;  // the settings' own date forms write four-digit years
    int32_t timeCycle = 0;  // kCETimeCycle24Hours, else a 12-hour clock
    CEIntlNames names;
    CEIntlNames asianNames;  // the lists of Japan, Korea, China and Taiwan
    // The two-digit-year window is the desk preferences' (VRDPreferences).
};

// Entry i (0-based) of a name list of the settings: the record's own, else the English one.
// kind 0 months, 1 short months, 2 days, 3 short days; i beyond the list gives "".
const char* CEIntlName(const CEIntlNames& names, int kind, int i);

// The settings' source of change notices, where listeners link; never null.
TKcLinkIface* CEIntlSettingsLinks();
// Tells the listeners that a property of the settings in force changed (restored: by undo).
void CEIntlSettingsChanged(uint32_t propertyId, bool restored);

// The settings in force; the application's record or the built-in one. Never null.
const CEIntlSettingsRecord* CEIntlSettings();
// The application's record, kept (not copied) for the life of the process; null: the built-in.
void CESetIntlSettings(const CEIntlSettingsRecord* record);

// 1 when the country is one of those flagged: 8 Japan, 1 China, 2 Korea, 4 Taiwan.
int CEIsAsianCountry(uint32_t flags);

// The SHEET tool's "always four-digit years" setting, set by that tool.
bool CESheetFourDigitYears();
void CESetSheetFourDigitYears(bool on);
