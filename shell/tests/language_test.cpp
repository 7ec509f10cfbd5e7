// The language choice: /L, the registry's "Default", the fall-back to EN, codes that are not
// installed or not two letters, the language folders the modules come from, and the
// code-page set they bring.
#include "shell/base/vrdlanguage.h"
#include "shell/vrdlangchoice.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"

#include "platform/win32/w32locale.h"
#include "platform/win32/w32module.h"

#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kLanguages = "Software\\Tarvo\\Vyn\\98.0\\Languages";

// Built on the folders alone, without a started application, so the memory manager is set up and
// the language, resources and code pages are released by hand.
class LanguageTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        folder = root + "/lang";
        std::filesystem::create_directories(folder + "/en");
        std::filesystem::create_directories(folder + "/de");
        std::filesystem::copy_file(BuildResources() + "/en/tken.dll", folder + "/en/tken.dll");
        // The English module under the German name: the tests tell which file was loaded, not what
        // language its texts are in.
        std::filesystem::copy_file(BuildResources() + "/en/tken.dll", folder + "/de/tkde.dll");
        VRDSetLanguageFolder(folder);
    }
    void TearDown() override
    {
        TKTermLanguage();
        TKResourceTerm();
        TKSetMainModule(0);
        TKReleaseCodePages();
        TKStringServicesTerm();
        // One test changes the system's language, so it is reset for those that follow.
        W32SetSystemLangId(0);
        EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
        ShellFolders::TearDown();
    }
    void Seed(const char* name, const char* value)
    {
        W32RegSeed(HKEY_LOCAL_MACHINE, kLanguages, name, REG_SZ, value, DWORD(std::strlen(value) + 1));
    }

    std::string folder;
};

TEST_F(LanguageTest, AnInstalledCodeOfTheSwitchLoadsItsModule)
{
    Seed("Installed", "EN DE");
    // The code is given in small letters and comes back in capitals, as does the module's name.
    EXPECT_EQ(TKInitLanguage("/L de"), 0u);
    EXPECT_STREQ(TKGetLanguageCode(), "DE");
    EXPECT_NE(GetModuleHandleA("TKDE.DLL"), 0u);
    EXPECT_EQ(TKGetMainModule(), GetModuleHandleA("TKDE.DLL"));
}

TEST_F(LanguageTest, ACodeThatIsNotInstalledIsRefusedAndTheDefaultTaken)
{
    Seed("Installed", "EN");
    Seed("Default", "EN");
    W32QueueMessageBoxAnswer(IDOK,
                             "uninstalled language code specified on command line with /L switch ('DE')");
    // The switch may start with a dash as well as a slash. A refused code still gives 0, since the
    // default language loads.
    EXPECT_EQ(TKInitLanguage("-L DE"), 0u);
    EXPECT_STREQ(TKGetLanguageCode(), "EN");
    EXPECT_EQ(TKGetMainModule(), GetModuleHandleA("TKEN.DLL"));
}

TEST_F(LanguageTest, TheSwitchKeepsTwoLettersAndRefusesFewer)
{
    W32QueueMessageBoxAnswer(IDOK, "Unable to load language resource module TKFR.DLL");
    // "french" is cut to FR. Nothing was seeded as installed, so the code is not refused by a
    // list; its module fails to load and EN is taken instead.
    EXPECT_EQ(TKInitLanguage("/Lfrench"), 0u);
    EXPECT_STREQ(TKGetLanguageCode(), "EN");
    // The first language is let go and the main module cleared, so the second start cannot pass on
    // what the first left behind.
    TKTermLanguage();
    TKSetMainModule(0);
    W32QueueMessageBoxAnswer(IDOK, "('1X')");
    EXPECT_EQ(TKInitLanguage("/L 1X"), 0u);
    EXPECT_STREQ(TKGetLanguageCode(), "EN");
}

TEST_F(LanguageTest, WithoutTheKeyTheCodeIsEn)
{
    EXPECT_EQ(TKInitLanguage(nullptr), 0u);
    EXPECT_STREQ(TKGetLanguageCode(), "EN");
    EXPECT_EQ(TKGetMainModule(), GetModuleHandleA("TKEN.DLL"));
}

TEST_F(LanguageTest, AMalformedDefaultIsNotTaken)
{
    // Unlike the switch, a default that is too long is not cut: "DEU" does not become DE, although
    // tkde.dll is there to load.
    Seed("Default", "DEU");
    EXPECT_EQ(TKInitLanguage(""), 0u);
    EXPECT_STREQ(TKGetLanguageCode(), "EN");
}

TEST_F(LanguageTest, EnTakesTheCodePageSetOfTheSystemsLanguage)
{
    HMODULE en = TKLoadLanguageModule("TK", true, nullptr);
    ASSERT_NE(en, 0u);
    EXPECT_EQ(VRDCodePageSet(en, "EN"), 1);  // the module's own set
    W32SetSystemLangId(MAKELANGID(0x11, 1));  // Japanese
    EXPECT_EQ(VRDCodePageSet(en, "EN"), 16);
    // The module and the system language are the same as in the line above; just the code differs,
    // so the system's language counts for EN alone.
    EXPECT_EQ(VRDCodePageSet(en, "DE"), 1);
    W32SetSystemLangId(MAKELANGID(0x04, 2));  // Simplified Chinese
    EXPECT_EQ(VRDCodePageSet(en, "EN"), 19);
}

TEST(LanguageList, ComparesWholeCodes)
{
    EXPECT_TRUE(VRDLanguageListed("EN DE", "DE"));
    EXPECT_TRUE(VRDLanguageListed("en,de", "DE"));
    EXPECT_TRUE(VRDLanguageListed("ENDE", "DE"));
    // Codes written without a separator are read in pairs: "ENDE" is EN and DE, and "ND", which
    // lies across the two, is not found.
    EXPECT_FALSE(VRDLanguageListed("ENDE", "ND"));
    EXPECT_FALSE(VRDLanguageListed("ENG DE", "EN"));
    EXPECT_FALSE(VRDLanguageListed("", "EN"));
}

}  // namespace
