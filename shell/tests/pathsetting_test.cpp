// A path setting read into a string cell: the registry's text when the setting exists, the
// cell's text written as the setting when it does not (an empty cell writes the empty text),
// by value record and by a key's language-named value, and the old text kept for undo.
#include "shell/base/vrdpathsetting.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"

#include <cstring>
#include <string>

namespace {

constexpr uint8_t kDatabaseFolder = 48;  // a value record of the key table
constexpr uint8_t kDatabaseKey = 34;  // its key

class PathSettingTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKUndoCreate();
    }
    void TearDown() override
    {
        TKMemFree(cell);
        TKUndoTerminate();
        TKReleaseCodePages();
        TKStringServicesTerm();
        TKMMTerm();
        ShellFolders::TearDown();
    }
    static std::string Stored(uint8_t record)
    {
        char text[520] = "";
        TKRegData data{};
        data.data = text;
        data.kind = 1;
        uint32_t size = sizeof text - 1;
        TKRegRead(record, &data, &size);
        return text;
    }
    static void Store(uint8_t record, const char* text)
    {
        TKRegData data{};
        data.data = const_cast<char*>(text);
        data.kind = 1;
        ASSERT_EQ(TKRegWrite(record, &data, uint32_t(std::strlen(text) + 1), false), 1);
    }
    std::string Cell() const { return cell ? cell : ""; }

    char* cell = nullptr;
};

TEST_F(PathSettingTest, AMissingSettingTakesTheCellsText)
{
    uint32_t size = 0;
    uint8_t type = 0;
    ASSERT_EQ(TKRegQuery(kDatabaseFolder, &size, &type), 0);
    EXPECT_EQ(VRDReadPathSetting(&cell, kDatabaseFolder, 0), 0u);
    EXPECT_EQ(Cell(), "") << "an empty cell stays empty";
    ASSERT_EQ(TKRegQuery(kDatabaseFolder, &size, &type), 1) << "the empty text is written";
    EXPECT_EQ(Stored(kDatabaseFolder), "");
    // Now the setting exists, empty: the cell's own text gives way to it.
    TKStrCellSet(&cell, "C:\\Old", -1, 0, 0);
    EXPECT_EQ(VRDReadPathSetting(&cell, kDatabaseFolder, 0), 0u);
    EXPECT_EQ(Cell(), "");
}

TEST_F(PathSettingTest, TheCellsTextIsWrittenAndAStoredSettingIsRead)
{
    TKStrCellSet(&cell, "C:\\Databases", -1, 0, 0);
    EXPECT_EQ(VRDReadPathSetting(&cell, kDatabaseFolder, 0), 0u);
    EXPECT_EQ(Stored(kDatabaseFolder), "C:\\Databases");
    EXPECT_EQ(Cell(), "C:\\Databases");
    Store(kDatabaseFolder, "Z:\\srv\\data");
    TKUndoBeginStep(uintptr_t("read"), kTKStepUndoable, true);
    EXPECT_EQ(VRDReadPathSetting(&cell, kDatabaseFolder, 0), 0u);
    TKUndoEndStep();
    EXPECT_EQ(Cell(), "Z:\\srv\\data");
    TKUndoPerform(nullptr);
    EXPECT_EQ(Cell(), "C:\\Databases") << "the old text is kept for undo";
}

TEST_F(PathSettingTest, AKeysLanguageNamedValueServesWithTheFlag)
{
    TKStrCellSet(&cell, "C:\\Shared", -1, 0, 0);
    EXPECT_EQ(VRDReadPathSetting(&cell, kDatabaseKey, 1), 0u);
    char text[64] = "";
    TKRegData data{};
    data.data = text;
    data.kind = 1;
    uint32_t size = sizeof text - 1;
    TKRegReadLangString(kDatabaseKey, &data, &size);
    EXPECT_STREQ(text, "C:\\Shared");
    const char* other = "Z:\\other";
    TKRegData write{};
    write.data = const_cast<char*>(other);
    write.kind = 1;
    ASSERT_EQ(TKRegWriteLangString(kDatabaseKey, &write, uint32_t(std::strlen(other) + 1), false), 1);
    EXPECT_EQ(VRDReadPathSetting(&cell, kDatabaseKey, 1), 0u);
    EXPECT_EQ(Cell(), "Z:\\other");
}

}  // namespace
