// The international settings that parsing and formatting read, and the four-digit-year setting.
#include "cellengine/ceformatintl.h"

namespace {

const CEIntlSettingsRecord kBuiltIn{};
const CEIntlSettingsRecord* gSettings = nullptr;
bool gSheetFourDigitYears = false;

}  // namespace

const CEIntlSettingsRecord* CEIntlSettings() { return gSettings ? gSettings : &kBuiltIn; }

void CESetIntlSettings(const CEIntlSettingsRecord* record) { gSettings = record; }

int CEIsAsianCountry(uint32_t flags)
{
    switch (CEIntlSettings()->country) {
    case 81:
        return (flags & 8) != 0;
    case 86:
        return (flags & 1) != 0;
    case 82:
        return (flags & 2) != 0;
    case 886:
        return (flags & 4) != 0;
    default:
        return 0;
    }
}

bool CESheetFourDigitYears() { return gSheetFourDigitYears; }

void CESetSheetFourDigitYears(bool on) { gSheetFourDigitYears = on; }
