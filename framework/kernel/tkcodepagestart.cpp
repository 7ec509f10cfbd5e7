// The start-up of the seven code pages from the profile, the window system's code page and
// the framework's code-page resource.
#include "framework/kernel/tkcodepage.h"

#include "framework/kernel/tkresource.h"
#include "platform/win32/w32profile.h"

#include <cstring>

namespace {

constexpr uint32_t kCodePageResourceId = 0x003F0136;

}  // namespace

uint32_t TKQueryCodePage() { return CPLSystemCodePage(); }

uint16_t TKLoadFullPitchTables(uint16_t kind)
{
    const uint32_t country = GetProfileIntA("intl", "iCountry", 0);
    char language[8] = {};
    GetProfileStringA("intl", "sLanguage", "", language, sizeof language);
    char resource[21] = {};
    uint16_t length = 0;
    if (const char* text = TKLoadString(kCodePageResourceId, &length)) {
        std::strncpy(resource, text, 20);
        TKResourceRelease(text);
    }
    // Western languages give no kind of their own; their records take group 1.
    const uint8_t group = kind >= 1 && kind <= 31 ? uint8_t(kind) : 1;
    return TKSetUpCodePages(group, country, language, TKQueryCodePage(), resource);
}
