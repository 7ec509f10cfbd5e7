// The international settings of the file dialogs from the "intl" profile values: date order
// and separator, four-digit years, time separator, clock and day-part designators, country.
#include "shell/vrdintl.h"

#include "platform/win32/w32profile.h"

#include <cstring>

void VRDReadIntlSettings(VRDIntlSettings* s)
{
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
