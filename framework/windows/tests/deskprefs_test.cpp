// Desk preference loading over a registry of the test's own: the first run writes every value
// from the fields, stored values replace them (bits with undo records), the start-maximised
// flag, the undo log emptied, the year window, the favourite functions with their names, the
// sort driver no name matches and the working folder taken from the current directory.
#include "framework/windows/tkwdeskprefs.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A text setting as the shell reads it: the stored text into the cell, else the cell's text
// stored (no conversion: the tests' texts are plain).
uint32_t ReadText(char** cell, uint8_t setting, uint32_t flag)
{
    // The buffer is zero-filled and the size given to the read is one less, so the text ends with
    // a zero even if the stored bytes do not.
    char text[519] = {};
    TKRegData data{};
    data.data = text;
    data.kind = 1;
    uint32_t size = sizeof text - 1;
    // flag chooses between the strings kept per language and the plain ones, here and again when
    // writing. Without a stored value the code falls through to the writing half.
    if (flag ? TKRegCopyDefaultLangString(setting) : TKRegCopyDefault(setting)) {
        if (flag)
            TKRegReadLangString(setting, &data, &size);
        else
            TKRegRead(setting, &data, &size);
        // kTKUndoMode records the cell's old text, which lets an undo after loading bring back the
        // earlier font name.
        TKStrCellSet(cell, text, -1, 1, kTKUndoMode);
        return 0;
    }
    // A null cell is stored as an empty text. The stored size counts the closing zero.
    std::strncpy(text, *cell ? *cell : "", sizeof text - 1);
    size = uint32_t(std::strlen(text)) + 1;
    flag ? TKRegWriteLangString(setting, &data, size, false) : TKRegWrite(setting, &data, size, false);
    return 0;
}

// Adds the backslash that the working folder test expects after the current directory. A path too
// long for the buffer is cut by snprintf.
bool FolderText(const char* folder, char* buffer, uint32_t size)
{
    std::snprintf(buffer, size, "%s\\", folder);
    return true;
}

// The table's address is handed over in SetUp and withdrawn in TearDown, so it has to outlive the
// tests.
const TKDeskPrefsServices kServices = {.readText = ReadText, .folderText = FolderText};

// Seeded values have to lie under the very key the loader reads; with another path a test would
// silently run on the defaults.
constexpr const char* kUserPrefs = "Software\\Tarvo\\Vyn\\98.0\\User Preferences";

class DeskPrefs : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        root_ = folder_.Path();
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldHome_ = old;
        // User and machine settings go to two folders below the scratch folder, so nothing stored
        // on the computer reaches a test. The redirection has to precede any registry access.
        setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
        W32RegSetMachineDir(root_ + "/machine");
        // The loader refuses to run without these services, as the last test of this group shows.
        TKSetDeskPrefsServices(&kServices);
    }
    void TearDown() override
    {
        TKDeskPrefsFree(&prefs);
        TKSetDeskPrefsServices(nullptr);
        if (oldHome_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        W32RegSetMachineDir("");
        // Ends the fixed time that the year window test sets. It runs after each test, so a failed
        // one cannot leave the clock stopped for the next.
        W32ClockUseSystem();
        WindowTest::TearDown();
    }
    // Has to be called before the load, which would otherwise find the value missing and write the
    // field's own.
    static void Seed(const char* name, uint32_t number)
    {
        W32RegSeed(HKEY_CURRENT_USER, kUserPrefs, name, REG_DWORD, &number, sizeof number);
    }
    static void SeedBytes(const char* name, const void* data, uint32_t size)
    {
        W32RegSeed(HKEY_CURRENT_USER, kUserPrefs, name, REG_BINARY, data, size);
    }
    // The number a row holds, or -1 when it is missing.
    static int64_t Number(uint16_t row)
    {
        TKRegData data{};
        uint32_t size = sizeof(uint32_t);
        int found = 0;
        // An error raised by the read is caught here and leaves found at 0. The result is 64 bits
        // wide so that -1 cannot be confused with a stored 0xFFFFFFFF.
        TKCatch([&] { found = TKRegReadIfPresent(row, &data, &size); });
        return found ? int64_t(data.number) : -1;
    }
    // Asks for size and type without reading the data, so it works for text rows as well as
    // numbers.
    static bool Present(uint16_t row)
    {
        uint32_t size = 0;
        uint8_t type = 0;
        return TKRegQuery(row, &size, &type) != 0;
    }
    TKDeskPrefs prefs;

private:
    ScratchFolder folder_{"desk"};
    std::string root_, oldHome_;
};

// The registry is empty, so every row read back below was written by the load itself. The two
// fields set first show that the values come from prefs.
TEST_F(DeskPrefs, TheFirstRunWritesEveryValueFromTheFields)
{
    prefs.fontSize = 10;
    TKStrCellSet(&prefs.defaultExtension, "VY3", -1, 0, 0);
    PREFDeskPrefsLoad(&prefs);
    // Bit n of the mask belongs to row 12 + n. The clear bits 3, 8, 21 and 25 make rows 15, 20, 33
    // and 37 expect 0; the other rows expect 1.
    for (uint16_t row = 12; row <= 37; ++row)
        EXPECT_EQ(Number(row), (0x1DFFEF7 >> (row - 12)) & 1) << "flag row " << row;
    EXPECT_EQ(Number(41), 10);
    EXPECT_EQ(Number(50), 257);
    EXPECT_EQ(Number(51), 47);
    EXPECT_EQ(Number(53), 10);
    for (uint16_t row = 67; row <= 69; ++row) EXPECT_EQ(Number(row), 1) << "view row " << row;
    // The same scheme from row 70 on: bits 4 and 8 are clear, so rows 74 and 78 expect 0.
    for (uint16_t row = 70; row <= 78; ++row)
        EXPECT_EQ(Number(row), (0xEF >> (row - 70)) & 1) << "view row " << row;
    EXPECT_EQ(Number(80), 100);
    EXPECT_EQ(Number(215), 1) << "PreviouslyMaximized";
    EXPECT_EQ(Number(63), 1) << "MorvikSortCompatibility";
    EXPECT_EQ(Number(218), 3);
    EXPECT_EQ(Number(181), prefs.spellLanguage);
    EXPECT_NE(prefs.spellLanguage, 0u);
    EXPECT_TRUE(Present(49)) << "DefaultExtension";
    EXPECT_TRUE(Present(62)) << "SortDriver";
    EXPECT_FALSE(Present(235)) << "Range stays absent";
    EXPECT_FALSE(Present(57));
    EXPECT_FALSE(Present(58));
    EXPECT_FALSE(Present(222));
    EXPECT_EQ(prefs.favourites, nullptr);
    EXPECT_EQ(prefs.sortDriver, 24u) << "no driver name matches";

    // The working folder is the current directory as a folder, written back.
    char current[kTKPathBuffer] = {};
    ASSERT_EQ(TKGetCurrentDirectory(current), 0u);
    ASSERT_NE(prefs.workingFolder, nullptr);
    EXPECT_EQ(std::string(prefs.workingFolder), std::string(current) + "\\");
    char stored[519] = {};
    TKRegData data{};
    data.data = stored;
    data.kind = 1;
    uint32_t size = sizeof stored;
    // Strings kept per language have numbers of their own: this 25 is the working folder, while
    // row 25 in the loop above is a flag.
    TKRegReadLangString(25, &data, &size);
    EXPECT_STREQ(stored, prefs.workingFolder);

    // The year window of the default range of 80 years.
    SYSTEMTIME now{};
    // The expected window is worked out from today's date by the same function, so this check
    // holds in any year. The arithmetic itself is checked with fixed years in a separate test.
    GetLocalTime(&now);
    int32_t start = 0, century = 0;
    TKDeskYearWindow(80, now.wYear, &start, &century);
    EXPECT_EQ(prefs.yearWindowStart, start);
    EXPECT_EQ(prefs.yearWindowCentury, century);
}

TEST_F(DeskPrefs, StoredValuesReplaceTheFieldsAndBitsChangeWithUndo)
{
    Seed("DefaultFontSize", 14);
    // Undo has to stay enabled here, because a stored 0 would empty the log that the second half
    // of this test needs.
    Seed("IsUndoEnabled", 1);
    Seed("ZintMasterOn", 0);
    Seed("SortBlanksFirst", 1);
    // The size 8 is the seven letters of Courier and the closing zero.
    W32RegSeed(HKEY_CURRENT_USER, kUserPrefs, "DefaultFontName", REG_SZ, "Courier", 8);
    uint32_t hidden = 0;
    W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\View Preferences", "ShowScrollBars", REG_DWORD,
               &hidden, sizeof hidden);
    prefs.flags |= 0xFC000000;  // bits 26 to 31 are not the loader's
    TKUndoCreate();
    // The load runs inside one undoable step, so a single TKUndoPerform takes back all its
    // changes.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    PREFDeskPrefsLoad(&prefs);
    TKUndoEndStep();
    EXPECT_EQ(prefs.fontSize, 14);
    EXPECT_STREQ(prefs.fontName, "Courier");
    // Both directions are covered: ZintMasterOn clears bit 0, which is set by default, and
    // SortBlanksFirst sets bit 21, which is clear by default.
    EXPECT_EQ(prefs.flags & 0x1, 0u);
    EXPECT_EQ(prefs.flags & (1u << 21), 1u << 21);
    EXPECT_EQ(prefs.flags & 0xFC000000, 0xFC000000);
    EXPECT_EQ(prefs.viewFlagsB & 0x2, 0u);

    TKUndoPerform(nullptr);
    EXPECT_EQ(prefs.flags & 0x1, 0x1u) << "undo gives the bits back";
    EXPECT_EQ(prefs.flags & (1u << 21), 0u);
    EXPECT_EQ(prefs.viewFlagsB & 0x2, 0x2u);
    EXPECT_EQ(prefs.fontName, nullptr) << "and the text its cell held";
    TKUndoTerminate();
}

TEST_F(DeskPrefs, UndoSwitchedOffEmptiesTheUndoLog)
{
    TKUndoCreate();
    uint32_t word = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // The log now holds the value 1 for word. If the load left the log alone, the undo below would
    // turn the 2 back into 1.
    TKUndoSaveWord(&word, kTKUndoMode);
    word = 2;
    TKUndoEndStep();
    Seed("IsUndoEnabled", 0);
    PREFDeskPrefsLoad(&prefs);
    EXPECT_EQ(prefs.flags & 0x2, 0u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(word, 2u) << "nothing is left to undo";
    TKUndoTerminate();
}

TEST_F(DeskPrefs, ShowMaximizedAndPreviouslyMaximizedGiveTheStartMaximisedFlag)
{
    struct Case {
        uint32_t showMaximized, previously;
        bool maximised;
    };
    for (const Case& c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 0, true}}) {
        Seed("ShowMaximized", c.showMaximized);
        Seed("PreviouslyMaximized", c.previously);
        // The flag lives in the window application and not in prefs, so it would carry over from
        // one case to the next if it were not cleared.
        TKGetWindowApp()->flags &= ~kTKAppOpenMaximised;
        PREFDeskPrefsLoad(&prefs);
        EXPECT_EQ((TKGetWindowApp()->flags & kTKAppOpenMaximised) != 0, c.maximised)
            << c.showMaximized << " " << c.previously;
    }
}

TEST_F(DeskPrefs, TheYearWindowFollowsTheRangeAndTheCurrentYear)
{
    struct Case {
        int32_t range, year, start, century;
    };
    // The window starts range years before the given year. 1998 - 80 = 1918 gives 18 with century
    // 0; 2005 - 30 = 1975 gives 75; 2090 - 80 = 2010 gives 10 with century 100.
    for (const Case& c : {Case{80, 1998, 18, 0}, Case{30, 2005, 75, 0}, Case{80, 2090, 10, 100}}) {
        int32_t start = -1, century = -1;
        TKDeskYearWindow(c.range, c.year, &start, &century);
        EXPECT_EQ(start, c.start) << c.range << " in " << c.year;
        EXPECT_EQ(century, c.century) << c.range << " in " << c.year;
    }
    uint32_t range = 30;
    // Range is read from a key of its own, outside the user preferences.
    W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Y2K", "Range", REG_DWORD, &range, sizeof range);
    // The clock is fixed at 15 June 2005, so the load has to reach the result of the second case
    // above.
    SYSTEMTIME start{2005, 6, 0, 15, 12, 0, 0, 0};
    W32ClockSetTest(1000, &start);
    PREFDeskPrefsLoad(&prefs);
    EXPECT_EQ(prefs.yearWindowStart, 75);
    EXPECT_EQ(prefs.yearWindowCentury, 0);
}

TEST_F(DeskPrefs, FavouriteFunctionsTakeTheNamesOfUserFunctionsInOrder)
{
    // Entries with the top bit set take the next stored name, the others an empty one. With the
    // single name N, the second entry gets it and the fourth finds none left.
    const uint32_t values[] = {5, 0x80000001u, 7, 0x80000002u};
    SeedBytes("FavoriteAtFunctions", values, sizeof values);
    // The size 2 covers N and its zero; the empty string that closes a list of strings is not
    // stored.
    W32RegSeed(HKEY_CURRENT_USER, kUserPrefs, "FavoriteUserDefFuncs", REG_MULTI_SZ, "N\0", 2);
    PREFDeskPrefsLoad(&prefs);
    ASSERT_NE(prefs.favourites, nullptr);
    ASSERT_EQ(prefs.favourites->Count(), 4u);
    EXPECT_STREQ(TKCollectionGetName(prefs.favourites, 0), "");
    EXPECT_EQ(TKCollectionGetValue(prefs.favourites, 0), 5);
    EXPECT_STREQ(TKCollectionGetName(prefs.favourites, 1), "N");
    EXPECT_EQ(uint32_t(TKCollectionGetValue(prefs.favourites, 1)), 0x80000001u);
    EXPECT_STREQ(TKCollectionGetName(prefs.favourites, 2), "");
    EXPECT_STREQ(TKCollectionGetName(prefs.favourites, 3), "") << "no name is left for it";

    // A second load replaces the collection.
    TKCollection* first = prefs.favourites;
    PREFDeskPrefsLoad(&prefs);
    EXPECT_NE(prefs.favourites, first);
    EXPECT_EQ(prefs.favourites->Count(), 4u);
}

TEST_F(DeskPrefs, AStoredValueOfAnotherTypeIsReplacedByTheField)
{
    // The text "big" with its zero takes 4 bytes, just like a number, so the size cannot give the
    // mismatch away and the loader has to look at the type.
    W32RegSeed(HKEY_CURRENT_USER, kUserPrefs, "DefaultFontSize", REG_SZ, "big", 4);
    prefs.fontSize = 12;
    PREFDeskPrefsLoad(&prefs);
    EXPECT_EQ(prefs.fontSize, 12);
    EXPECT_EQ(Number(41), 12);
}

TEST_F(DeskPrefs, WithoutTheShellsServicesNothingIsLoaded)
{
    TKSetDeskPrefsServices(nullptr);
    TKCaught caught = TKCatch([&] { PREFDeskPrefsLoad(&prefs); });
    EXPECT_EQ(caught.code, uint32_t(kTKErrNotSupported));
    // Row 12 is the first of the flag rows; its absence shows that the error came before that row
    // was written.
    EXPECT_FALSE(Present(12));
}

}  // namespace
