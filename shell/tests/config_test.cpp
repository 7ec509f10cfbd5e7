// The built-in configuration table.
#include "shell/vrdconfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Ask(const char* section, const char* key, const char* file = "TVYNR6.CFG")
{
    char buffer[512];
    std::memset(buffer, '#', sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    // A default is passed, yet a miss must return 0 without copying it: buffer[0] would then be
    // 'd' instead of '#'.
    uint32_t n = TKGetBuiltinProfileString(1, "", file, section, key, "default", buffer, sizeof buffer);
    if (n == 0) {
        EXPECT_EQ(buffer[0], '#') << section << " " << key << ": the buffer stays untouched";
        return "<none>";
    }
    EXPECT_EQ(std::strlen(buffer), n);
    return buffer;
}

TEST(BuiltinConfig, EverySectionFormAndKeyIgnoringCase)
{
    struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"TVYNR6_BOOK", "INITIALTOOL", "WORKSHEET"},
        {"tvynr6_book", "initialtool", "WORKSHEET"},
        {"TVYNR6_BOOK", "HASMENURESOURCE", "YES"},
        {"TVYNR6_SERVER", "HASMENURESOURCE", "NO"},
        {"TVYNR6_CORVEX", "PRELOAD", "YES"},
        {"TVYNR6_DESKTOP", "TOOLID", "0"},
        {"TVYNR6_DESKTOP", "DLLFILE", "NONE"},
        {"TVYNR6_HI", "TOOLID", "HLIGHTER"},
        {"TVYNR6_hi", "DLLFILE", "kx9hlght"},
        {"TVYNR6_SHEET", "RESFILE", "SHEET"},
        {"TVYNR6_SHEET", "OBJECTS", "WKSHEET, RNGVIEW, CADB"},
        {"TVYNR6_SBOBJ", "OBJECTS", "<none>"},
        {"TVYNR6_SCRIPT", "DLLFILE", "<none>"},
        {"TVYNR6_BOOK_BOOKMVDS", "CTORVERB", "BKCMVIEWDSET"},
        {"TVYNR6_BOOK_BOOKMVDS", "DEFFILE", "Book"},
        {"TVYNR6_SHEET_RNGVIEW", "FRAME", "Range View"},
        {"TVYNR6_SHEET_WKSHEET", "sheet", "Worksheet"},
        {"TVYNR6_VARDLE_STYLEMANAGER", "TRAITS", "0x1fcc800"},
        {"TVYNR6_VARDLE_STYLEMANAGER", "SCOPE", "VRDCCNVARDLE, VRDcAppl"},
        {"TVYNR6_Net_INetDset", "TRAITS", "%Net"},
        {"TVYNR6_WSL_SESSION", "SCOPE", "<none>"},
        {"TVYNR6_SHEET_CADB", "CTORVERB", "<none>"},
        {"TVYNR6", "OBJECTS", "<none>"},
        {"TVYNR6_NOSUCHTOOL", "DLLFILE", "<none>"},
    };
    for (auto& c : cases) EXPECT_EQ(Ask(c.section, c.key), c.value) << c.section << " " << c.key;
    std::string tools = Ask("TVYNR6", "tools");
    // The three names take 5 + 3 + 10 letters and two commas, 20 in all; the length below pins the
    // rest of the list without spelling it out.
    EXPECT_EQ(tools.substr(0, 20), "PREFS,UDF,CELLENGINE");
    EXPECT_EQ(tools.size(), 340u);
    EXPECT_EQ(Ask("TVYNR6_BOOK", "INITIALTOOL", "WIN.INI"), "WORKSHEET");  // the file is not read
}

TEST(BuiltinConfig, EveryListedToolButFourHasALibrary)
{
    // The added comma ends the last name too. For "PREFS,UDF," the loop takes 0 to 5, then 6 to 9,
    // and stops at 10, where no comma is left.
    std::string tools = Ask("TVYNR6", "TOOLS") + ",";
    int registered = 0;
    std::string missing;
    for (size_t at = 0, end; (end = tools.find(',', at)) != std::string::npos; at = end + 1) {
        std::string section = "TVYNR6_" + tools.substr(at, end - at);
        if (Ask(section.c_str(), "DLLFILE") == "<none>")
            missing += tools.substr(at, end - at) + " ";
        else
            ++registered;
    }
    EXPECT_EQ(registered, 48);
    // Misses keep the list's order, each followed by a space; with the 48 found, the list has 52
    // names.
    EXPECT_EQ(missing, "FRMMGMT SCRIPT SOLVER FFWJ ");
}

TEST(BuiltinConfig, ShortBufferIsCutAndTerminated)
{
    char buffer[5] = "xxxx";
    // Five bytes hold four letters of WORKSHEET and the zero; the returned length leaves the zero
    // out.
    EXPECT_EQ(TKGetBuiltinProfileString(0, nullptr, nullptr, "TVYNR6_BOOK", "INITIALTOOL", nullptr, buffer,
                                        sizeof buffer),
              4u);
    EXPECT_STREQ(buffer, "WORK");
}

}  // namespace
