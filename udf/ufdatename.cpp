// Day and month names and the morning and evening texts of the international settings, in the
// letter case a code asks for.
#include "udf/udf_internal.h"

#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkcodepage.h"

#include <cstring>

namespace {

// The four Asian lists serve the formatter under the Asian system code pages; which lists
// serve is decided once, on first use.
bool AsianCodePage()
{
    static const bool asian = [] {
        uint32_t cp = TKQueryCodePage();
        return cp == 932 || cp == 936 || cp == 949 || cp == 950;
    }();
    return asian;
}

uint32_t Copy(const char* text, int letterCase, char* out, uint32_t room)
{
    if (room == 0) return 0;
    uint32_t n = uint32_t(strnlen(text, room - 1));
    for (uint32_t i = 0; i < n; ++i) {
        char c = text[i];
        if (letterCase == 1 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (letterCase == 3 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        out[i] = c;
    }
    out[n] = 0;
    return n;
}

}  // namespace

uint32_t UFDateName(int type, int index, int letterCase, char* out, uint32_t room)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    const CEIntlNames& lists = AsianCodePage() ? intl->asianNames : intl->names;
    // The standard names are plain ASCII: the same bytes in every code page of the interface.
    static const CEIntlNames kStandard{};
    switch (type) {
    case 1:
        return Copy(CEIntlName(lists, 2, index), letterCase, out, room);
    case 2:
        return Copy(CEIntlName(lists, 3, index), letterCase, out, room);
    case 3:
        return Copy(CEIntlName(lists, 0, index), letterCase, out, room);
    case 4:
        return Copy(CEIntlName(lists, 1, index), letterCase, out, room);
    case 5:
        return Copy(index == 2 ? intl->evening : intl->morning, letterCase, out, room);
    case 6:
        return Copy(CEIntlName(kStandard, 2, index), letterCase, out, room);
    case 7:
        return Copy(CEIntlName(kStandard, 0, index), letterCase, out, room);
    default:
        return Copy("", letterCase, out, room);
    }
}
