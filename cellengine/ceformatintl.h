// The international settings that value parsing and formatting read, and the SHEET tool's
// four-digit-year setting. The application's PREFS tool hands its settings record over at
// start-up; until then the engine reads a built-in record of the default country. Fields are
// read afresh at every use, so a change applies to the next parse or format.
#pragma once

#include <cstdint>

inline constexpr int32_t kCENegativeParentheses = 257;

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
};

// The settings in force; the application's record or the built-in one. Never null.
const CEIntlSettingsRecord* CEIntlSettings();
// The application's record, kept (not copied) for the life of the process; null: the built-in.
void CESetIntlSettings(const CEIntlSettingsRecord* record);

// 1 when the country is one of those flagged: 8 Japan, 1 China, 2 Korea, 4 Taiwan.
int CEIsAsianCountry(uint32_t flags);

// The SHEET tool's "always four-digit years" setting, set by that tool.
bool CESheetFourDigitYears();
void CESetSheetFourDigitYears(bool on);
