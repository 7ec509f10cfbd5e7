// The language chosen at start-up, from /L, the registry's "Default" or "EN", and the
// language recorded for the application.
#include "shell/vrdlangchoice.h"

#include "shell/base/vrdlanguage.h"
#include "shell/vrdappl.h"
#include "shell/vrdcmdline.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"

#include "platform/win32/w32atom.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Start-up reads 204 and 205 to pick a language; VRDSetLanguage checks 205 and writes 206.
constexpr uint16_t kRecordDefault = 204;
constexpr uint16_t kRecordInstalled = 205;
constexpr uint16_t kRecordCurrent = 206;
constexpr uint32_t kInstalledBytes = 512;
constexpr uint32_t kWarnNotInstalled = 0x403FC14C;

ATOM gAtom = 0;

void Upper(char* text)
{
    // The cast matters because toupper is undefined for a negative char, which a byte above 127
    // becomes where char is signed.
    for (; *text; ++text) *text = char(std::toupper(static_cast<unsigned char>(*text)));
}

// A string value of a registry record; a missing or unreadable one (of another type, too)
// counts as absent.
bool ReadText(uint16_t record, char* buffer, uint32_t capacity)
{
    std::memset(buffer, 0, capacity);
    // One byte is held back for the NUL set after the read, so a value stored without one still
    // ends inside the buffer.
    uint32_t size = capacity - 1;
    TKRegData data{};
    data.data = buffer;
    data.kind = 1;
    bool present = false;
    TKQuietSection quiet;
    TKCaught caught = TKCatch([&] { present = TKRegReadIfPresent(record, &data, &size) != 0; });
    buffer[capacity - 1] = 0;
    return present && !caught;
}

// The code given with /L (or -L) on the command line, or "" without one.
void LanguageSwitch(const char* commandLine, char* code, size_t size)
{
    code[0] = 0;
    char token[kVRDTokenBytes];
    for (const char* p = commandLine; p;) {
        p = TKNextCommandToken(p, token, sizeof token);
        // The first L switch wins. Its code may be attached or be the next token, so "/LDE" and
        // "/L DE" both give "DE"; a bare "/L" at the end leaves the code empty, which AcceptSwitch
        // treats as no switch.
        if (VRDSwitchLetter(token) != 'L') continue;
        const char* value = token + 2;
        if (!*value && p) {
            p = TKNextCommandToken(p, token, sizeof token);
            value = token;
        }
        std::snprintf(code, size, "%s", value);
        return;
    }
}

// The /L code when it is two letters and installed (or nothing says what is installed).
bool AcceptSwitch(const char* commandLine)
{
    char code[kVRDTokenBytes];
    LanguageSwitch(commandLine, code, sizeof code);
    if (!code[0]) return false;
    Upper(code);
    char installed[kInstalledBytes];
    bool listed = VRDIsLanguageCode(code);
    // Without a readable installed list, the code's form alone decides.
    if (listed && ReadText(kRecordInstalled, installed, sizeof installed)) {
        Upper(installed);
        char pair[3] = {code[0], code[1], 0};
        listed = VRDLanguageListed(installed, pair);
    }
    if (!listed) {
        VRDLanguageMessage(
            "Invalid or uninstalled language code specified on command line with /L switch ('%s').", code);
        return false;
    }
    VRDSetLanguageCode(code);
    return true;
}

bool AcceptDefault()
{
    // Room for four characters, not two, so that a longer value such as "ENG" shows its length of
    // 3 and is refused instead of passing as "EN".
    char code[5];
    if (!ReadText(kRecordDefault, code, sizeof code) || std::strlen(code) != 2 || !VRDIsLanguageCode(code))
        return false;
    VRDSetLanguageCode(code);
    return true;
}

}  // namespace

uint32_t TKInitLanguage(const char* commandLine)
{
    if (!TKMMInit()) return kTKErrNotSupported;
    HMODULE module = 0;
    // Each source must both give an acceptable code and have a module that loads; otherwise the
    // next one is tried, and its code replaces the one set before.
    if (AcceptSwitch(commandLine)) module = TKLoadLanguageModule("TK", true, nullptr);
    if (!module && AcceptDefault()) module = TKLoadLanguageModule("TK", true, nullptr);
    if (!module) {
        VRDSetLanguageCode("EN");
        module = TKLoadLanguageModule("TK", true, nullptr);
    }
    TKSetMainModule(module);
    TKRegSetLanguageCode(TKGetLanguageCode());
    uint16_t set = VRDCodePageSet(module, TKGetLanguageCode());
    TKKeepStringBlock(module, 275);
    TKKeepStringBlock(module, 49492);
    if (TKLoadFullPitchTables(set) != 0) return kTKErrNotSupported;
    TKStringServicesInit();
    // Added last, so the failure returns above leave gAtom at 0 and TKTermLanguage has no atom to
    // delete.
    gAtom = GlobalAddAtomA("TESK");
    return 0;
}

void TKTermLanguage()
{
    // A global atom outlives the process that added it, so it has to be deleted explicitly;
    // zeroing gAtom makes a second call harmless.
    if (gAtom) GlobalDeleteAtom(gAtom);
    gAtom = 0;
    VRDSetLanguageCode("EN");
}

void VRDSetLanguage(VRDcAppl* app, const char* code)
{
    char installed[kInstalledBytes];
    // This only warns: an unlisted code is still recorded below, and without a readable list there
    // is no warning.
    if (ReadText(kRecordInstalled, installed, sizeof installed) && !VRDLanguageListed(installed, code))
        TKReportError(kWarnNotInstalled, code, nullptr, nullptr, 0, 0);
    std::snprintf(app->language, sizeof app->language, "%s", code);
    TKRegData data{};
    data.data = const_cast<char*>(app->language);
    data.kind = 1;
    // The length is that of the copy in the application, cut to its field if need be, plus its
    // NUL.
    TKRegWrite(kRecordCurrent, &data, uint32_t(std::strlen(app->language) + 1), true);
}
