// The language of the user interface and its resource modules, found only in the language's own
// folder of the resources, and the code-page set a module brings.
#include "shell/base/vrdlanguage.h"

#include "shell/base/vrdapphooks.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"

#include "platform/win32/w32locale.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32resource.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <sys/stat.h>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kCandidateFirst = 1281;
constexpr uint32_t kCandidateLast = 1296;
constexpr const char* kErrorCaption = "Tarvo Vyn Error";
constexpr UINT kErrorStyle = 48;

char gLanguage[3] = "EN";
char gFallbackLanguage[3] = "";
std::string gFolder;

// The candidate codes of the application's language: the string among 1281 to 1296 that
// begins with its code lists them after that code; without one, the code itself.
void Candidates(const char* code, char out[][3], int* count)
{
    *count = 0;
    // A string that has the code but lists nothing after it leaves the count at 0, so the search
    // goes on.
    for (uint32_t id = kCandidateFirst; id <= kCandidateLast && *count == 0; ++id) {
        uint16_t length = 0;
        const char* text = TKLoadString(id, &length);
        if (!text) continue;
        if (std::strncmp(text, code, 2) == 0) {
            // Eight is the room of the caller's array. For "DE" the string "DE,en,fr" gives EN and
            // FR; the leading code itself is not added.
            for (const char* p = text + 2; *p && *count < 8; ++p) {
                if (!VRDIsLanguageCode(p)) continue;
                out[*count][0] = char(std::toupper(static_cast<unsigned char>(p[0])));
                out[*count][1] = char(std::toupper(static_cast<unsigned char>(p[1])));
                out[(*count)++][2] = 0;
                // With the loop's own step this passes both letters of the code.
                ++p;
            }
        }
        TKResourceRelease(text);
    }
    if (*count == 0) {
        std::memcpy(out[0], code, 3);
        *count = 1;
    }
}

// A language module from its language's folder: "<folder>/<code>/<name>" in lower case.
HMODULE LoadResourceModule(const char* name, const char* code)
{
    if (HMODULE loaded = GetModuleHandleA(name)) return loaded;
    if (gFolder.empty()) return 0;
    std::string file = name;
    // Linux file names tell case apart: TKDE.DLL for "DE" is looked for as de/tkde.dll in the
    // folder.
    for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string language = {char(std::tolower(static_cast<unsigned char>(code[0]))),
                            char(std::tolower(static_cast<unsigned char>(code[1])))};
    std::string path = gFolder + "/" + language + "/" + file;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    HMODULE module = W32RegisterModule(name, nullptr, 0, path);
    if (!W32AttachModuleResources(module, path)) return 0;
    return module;
}

uint16_t SetOfLanguage(LANGID id, uint16_t own)
{
    // A LANGID holds the primary language in its low ten bits and the sub-language above them:
    // 0x0804 splits into 4 and 2 and gives 19.
    WORD primary = PRIMARYLANGID(id);
    WORD sub = SUBLANGID(id);
    switch (primary) {
    case 1:
    case 41:
        return 4;
    case 2:
    case 25:
    case 34:
    case 35:
    case 37:
    case 38:
    case 39:
        return 5;
    case 4:
        if (sub == 1 || sub == 3) return 18;
        if (sub == 2 || sub == 4) return 19;
        return own;
    case 5:
    case 14:
    case 21:
    case 24:
    case 26:
    case 27:
    case 28:
    case 36:
        return 6;
    case 8:
        return 2;
    case 13:
        return 3;
    case 17:
        return 16;
    case 18:
        return 17;
    case 30:
        return 11;
    case 31:
        return 8;
    default:
        return own;
    }
}

}  // namespace

void VRDSetLanguageFolder(const std::string& linuxFolder) { gFolder = linuxFolder; }
const std::string& VRDLanguageFolder() { return gFolder; }
const char* AppNextFallbackLanguage(void*, uint32_t* index)
{
    for (uint32_t id = kCandidateFirst; id <= kCandidateLast; ++id) {
        const char* text = TKLoadString(id, nullptr);
        if (!text) continue;
        size_t length = std::strlen(text);
        if (length < 2 || strncasecmp(text, gLanguage, 2) != 0) {
            TKResourceRelease(text);
            continue;
        }
        // The form is two letters, then a separator and two letters for each further code:
        // "EN,DE,FR" has 8 characters and 3 codes, at 0, 3 and 6. A length that does not fit, such
        // as 7, gives none.
        size_t items = length == 2 ? 1 : (length - 2) % 3 == 0 ? (length - 2) / 3 + 1 : 0;
        const char* result = nullptr;
        if (*index < items) {
            // Copied out because the text is released before the return.
            gFallbackLanguage[0] = text[3 * *index];
            gFallbackLanguage[1] = text[3 * *index + 1];
            gFallbackLanguage[2] = 0;
            // Raised only when a code is delivered, so calling from 0 until null walks the whole
            // list.
            ++*index;
            result = gFallbackLanguage;
        }
        TKResourceRelease(text);
        // The first string of the language decides, even with no code left at *index.
        return result;
    }
    return nullptr;
}

const char* TKGetLanguageCode() { return gLanguage; }

bool VRDIsLanguageCode(const char* code)
{
    // The second character is looked at only if the first is a letter, so an empty string is not
    // read past its end.
    return std::isalpha(static_cast<unsigned char>(code[0])) &&
           std::isalpha(static_cast<unsigned char>(code[1]));
}

void VRDSetLanguageCode(const char* code)
{
    gLanguage[0] = code[0];
    gLanguage[1] = code[1];
}

void VRDLanguageMessage(const char* format, const char* insert)
{
    char text[400];
    std::snprintf(text, sizeof text, format, insert);
    MessageBoxA(GetFocus(), text, kErrorCaption, kErrorStyle);
}

bool VRDLanguageListed(const char* list, const char* code)
{
    for (const char* p = list; *p;) {
        if (!std::isalpha(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        const char* start = p;
        while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
        size_t run = size_t(p - start);
        // Codes written together must come in pairs: "ENDE" holds EN and DE, while a run of three
        // such as "ENU" is passed over whole.
        if (run % 2) continue;
        // Steps of two keep to whole codes, so "ND" is not found in "ENDE". Only the list is
        // raised to upper case; code must already be so.
        for (size_t i = 0; i < run; i += 2)
            if (std::toupper(static_cast<unsigned char>(start[i])) == code[0] &&
                std::toupper(static_cast<unsigned char>(start[i + 1])) == code[1])
                return true;
    }
    return false;
}

HMODULE TKLoadLanguageModule(const char* prefix, bool withLanguage, char* nameBuffer)
{
    char name[kVRDModuleNameBytes] = {};
    HMODULE module = 0;
    if (withLanguage) {
        // The application's own language brings its candidates; before it has one, the chosen code.
        const VRDAppHooks* app = VRDGetAppHooks();
        const char* own = app ? app->language() : "";
        char candidates[8][3];
        int count = 0;
        if (own[0])
            Candidates(own, candidates, &count);
        else
            std::memcpy(candidates[count++], gLanguage, 3);
        // The first candidate that loads wins; after a failure name holds the last one tried,
        // which the buffer and the message then show.
        for (int i = 0; i < count && !module; ++i) {
            std::snprintf(name, sizeof name, "%s%s.DLL", prefix, candidates[i]);
            module = LoadResourceModule(name, candidates[i]);
        }
    } else {
        std::snprintf(name, sizeof name, "%s.DLL", prefix);
        module = LoadLibraryA(name);
        // Read at once, before another call can replace it. 8 and 14 are the system's codes for
        // lack of memory.
        DWORD error = GetLastError();
        if (!module && (error == 8 || error == 14))
            TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
    }
    if (nameBuffer) std::snprintf(nameBuffer, kVRDModuleNameBytes, "%s", name);
    // With the framework's module in place no box is shown, and the null result tells the caller.
    if (!module && !TKGetMainModule()) {
        if (withLanguage)
            VRDLanguageMessage("Unable to load language resource module %s.  Please reinstall Vyn.", name);
        else
            VRDLanguageMessage("Unable to load '%s'.  Please reinstall Vyn.", prefix);
    }
    return module;
}

uint16_t VRDCodePageSet(HMODULE module, const char* code)
{
    uint16_t own = 0;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(kTKStringBlockType))) {
        const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        // Bytes 6 and 7 are read, low byte first, so at least 8 are needed; a smaller or missing
        // resource leaves 0.
        if (data && SizeofResource(module, found) >= 8) own = uint16_t(data[6] | (data[7] << 8));
    }
    // Only "EN" goes by the system's language; its own set is still the answer for languages the
    // table does not name.
    if (std::strcmp(code, "EN") != 0) return own;
    return SetOfLanguage(GetSystemDefaultLangID(), own);
}
