// The desk preferences loaded through the services the application lends the window layer:
// texts converted into their cells, and the working folder made a folder's full file name.
#include "shell/vrddeskprefs.h"
#include "shell/vrdservices.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"

#include <string>

namespace {

class DeskPrefsTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKUndoCreate();
        VRDRegisterServices();
    }
    void TearDown() override
    {
        VRDWithdrawServices();
        TKUndoTerminate();
        TKReleaseCodePages();
        TKStringServicesTerm();
        TKMMTerm();
        ShellFolders::TearDown();
    }
};

TEST_F(DeskPrefsTest, TextsAndTheWorkingFolderComeThroughTheApplicationsServices)
{
    W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\User Preferences", "DefaultFontName", REG_SZ,
               "Courier", 8);
    auto* prefs = new (kTKAllocUnmanaged, kTKGeneralPool) PREFcDeskPrefs(kTKAllocUnmanaged);
    PREFDeskPrefsLoad(prefs);
    ASSERT_NE(prefs->fontName, nullptr);
    EXPECT_STREQ(prefs->fontName, "Courier");
    char current[kTKPathBuffer] = {};
    ASSERT_EQ(TKGetCurrentDirectory(current), 0u);
    ASSERT_NE(prefs->workingFolder, nullptr);
    std::string folder = prefs->workingFolder;
    // A folder's full name ends in one backslash, which a drive's root already has.
    std::string expected = current;
    if (expected.back() != '\\') expected += '\\';
    EXPECT_EQ(folder, expected);
    delete prefs;
}

}  // namespace
