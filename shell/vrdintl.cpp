// The international settings of the file dialogs: the application's preferences' settings
// read from the locale, or, without an application, the "intl" profile values: date order and
// separator, four-digit years, time separator, clock and day-part designators, country.
#include "shell/vrdintl.h"

#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"

#include "platform/win32/w32profile.h"

#include <cstring>

namespace {

// The preference's text when it fits the field; the field keeps its default otherwise.
template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    if (std::strlen(text) < N) std::strcpy(field, text);
}

bool FromPreferences(VRDIntlSettings* s)
{
    VRDcAppl* app = VRDGetApp();
    if (!app || !app->prefs) return false;
    const PREFIntlSettings& intl = app->prefs->intl;
    *s = VRDIntlSettings{"/", 256, 0, ":", "AM", "PM", 256, 1};
    CopyText(s->dateSeparator, intl.dateSeparator);
    CopyText(s->timeSeparator, intl.timeSeparator);
    CopyText(s->morning, intl.morning);
    CopyText(s->afternoon, intl.afternoon);
    s->dateOrder = intl.dateOrder;
    s->century = intl.century;
    s->timeFormat = intl.timeFormat;
    s->country = intl.country;
    return true;
}

}  // namespace

void VRDReadIntlSettings(VRDIntlSettings* s)
{
    if (FromPreferences(s)) return;
    *s = VRDIntlSettings{};
    GetProfileStringA("intl", "sDate", "/", s->dateSeparator, sizeof s->dateSeparator);
    GetProfileStringA("intl", "sTime", ":", s->timeSeparator, sizeof s->timeSeparator);
    GetProfileStringA("intl", "s1159", "AM", s->morning, sizeof s->morning);
    GetProfileStringA("intl", "s2359", "PM", s->afternoon, sizeof s->afternoon);
    const UINT order = GetProfileIntA("intl", "iDate", 0);
    s->dateOrder = order == 0 ? 256 : order == 1 ? 257 : 258;
    s->timeFormat = GetProfileIntA("intl", "iTime", 0) == 0 ? 256 : 257;
    char shortDate[32] = {};
    GetProfileStringA("intl", "sShortDate", "M/d/yy", shortDate, sizeof shortDate);
    s->century = std::strstr(shortDate, "yyyy") != nullptr;
    s->country = GetProfileIntA("intl", "iCountry", 1);
}
