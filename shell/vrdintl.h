// The international settings the file dialogs format dates and times with (the preferences'
// settings 0x174020B to 0x1740211) and the user's country (0x1740201), from the application's
// preferences, or from the Win32 layer's "intl" profile values when there is no application.
#pragma once

#include <cstdint>

struct VRDIntlSettings {
    char dateSeparator[8];
    uint32_t dateOrder;  // 256 month, day, year; 257 day, month, year; else year, month, day
    uint32_t century;  // non-zero: four-digit years
    char timeSeparator[8];
    char morning[16];
    char afternoon[16];
    uint32_t timeFormat;  // 256: the 12-hour clock
    uint32_t country;
};
void VRDReadIntlSettings(VRDIntlSettings* settings);

struct VRDFileClock;
struct VRDFileDate;
// VRDFormatFileDateTime with the settings given.
void VRDFormatDateTimeWith(const VRDIntlSettings& settings, const VRDFileClock* time, const VRDFileDate* date,
                           char* output);
