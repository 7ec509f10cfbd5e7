// Sheet names as the engine sets them: the checks of a proposed name, its uniqueness within a
// file, and undo of renaming and clearing.
#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmsheetname.h"
#include "core/formula/fmsyntax.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"
#include "platform/win32/w32clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A store of one file of four sheets, the second named "Sales", and a second file of two
// sheets on global sheets 4 and 5, with the undo log.
class SheetNameCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        W32ClockSetTest(1000);
        TKUndoCreate();
        ASSERT_EQ(CMStoreStartup(), 0u);
        int32_t file = -1;
        ASSERT_EQ(CMFileAddSheets(0, 4, -1, 0, &file), 0u);
        ASSERT_EQ(CMFileAddSheets(4, 2, -1, 0, &other_), 0u);
        ASSERT_EQ(CMSetSheetName("Sales", 1, 0, 1), 0u);
    }
    void TearDown() override
    {
        SvcFailAllocation(0);
        CMSetUndoEnabled(1);
        TKUndoTerminate();
        CMStoreShutdown();
        W32ClockUseSystem();
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }
    static std::string Name(uint32_t sheet, int32_t file)
    {
        const char* n = CMSheetName(sheet, uint32_t(file));
        return n ? n : "(none)";
    }
    static void Begin() { ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr); }
    static void EndAndUndo()
    {
        TKUndoEndStep();
        TKUndoPerform(nullptr);
    }
    int32_t other_ = -1;
    TKErrorReportHook quiet_ = nullptr;
};

TEST_F(SheetNameCheckTest, ProposedNamesAreCheckedAsFormulaTextReadsThem)
{
    struct Case {
        const char* name;
        uint32_t result;
        const char* stored;  // on sheet 2 of file 0
    };
    const Case cases[] = {
        {"Costs", 0, "Costs"},
        {"ABCDEFGHIJKLMNO", 0, "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMNOP", kFMErrSheetNameLong, nullptr},
        {"   ABCDEFGHIJKLMNO", 0, "ABCDEFGHIJKLMNO"},
        {"  Q3 plan", 0, "Q3 plan"},
        {"A1", kFMErrSheetNameBad, nullptr},
        {"iv2", kFMErrSheetNameBad, nullptr},
        {"$X", kFMErrSheetNameBad, nullptr},
        {"@Y", kFMErrSheetNameBad, nullptr},
        {"!Z", kFMErrSheetNameBad, nullptr},
        {"a:b", kFMErrSheetNameBad, nullptr},
        {"x+y", kFMErrSheetNameBad, nullptr},
        {"x;y", kFMErrSheetNameBad, nullptr},
        {"f(x", kFMErrSheetNameBad, nullptr},
        {"A1.5", kFMErrSheetNameBad, nullptr},
        {"A1..B", kFMErrSheetNameBad, nullptr},
        {".x", kFMErrSheetNameBad, nullptr},
        {"x..y", 0, "x..y"},
        {"1.5", 0, "1.5"},
        {"", kFMErrSheetNameBad, nullptr},
        {"   ", kFMErrSheetNameBad, nullptr},
        // Sheet letters read as the letters of a sheet, whether that sheet exists or not.
        {"A", kFMErrSheetNameBad, nullptr},
        {"IV", kFMErrSheetNameBad, nullptr},
        {"ab", kFMErrSheetNameBad, nullptr},
        {"IW", 0, "IW"},
        {"ABC", 0, "ABC"},
        {"sales", kFMErrSheetNameUsed, nullptr},
        {" SALES", kFMErrSheetNameUsed, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CMRemoveSheetName(2, 0), 0u);
        EXPECT_EQ(CMSetSheetName(c.name, 2, 0, 1), c.result) << '"' << c.name << '"';
        EXPECT_EQ(Name(2, 0), c.stored ? c.stored : "(none)") << '"' << c.name << '"';
    }
    // Without the check the text is stored as it is.
    EXPECT_EQ(CMSetSheetName(" a:b", 2, 0, 0), 0u);
    EXPECT_EQ(Name(2, 0), " a:b");
    EXPECT_EQ(Name(1, 0), "Sales");
    // A sheet's own name is no clash: only another sheet of the file counts.
    EXPECT_EQ(CMSetSheetName("SALES", 1, 0, 1), 0u);
    EXPECT_EQ(Name(1, 0), "SALES");
    EXPECT_EQ(CMSetSheetName("Sales", 1, int16_t(other_), 1), 0u);
    EXPECT_EQ(CMSetSheetName("sales", 1, int16_t(other_), 1), 0u);
    EXPECT_EQ(Name(1, other_), "sales");
}

TEST_F(SheetNameCheckTest, ValidityIsTheCharacterRulesAlone)
{
    EXPECT_EQ(CMIsValidSheetName("Sales"), 1u);
    EXPECT_EQ(CMIsValidSheetName("IV"), 1u);
    EXPECT_EQ(CMIsValidSheetName("A1"), 0u);
    EXPECT_EQ(CMIsValidSheetName("a b"), 1u);
    FMSetArgSeparator(',');
    EXPECT_EQ(CMIsValidSheetName("a,b"), 0u);
    FMSetArgSeparator(0);
    EXPECT_EQ(CMIsValidSheetName("a,b"), 1u);
}

TEST_F(SheetNameCheckTest, NamesAreUniqueWithinAFileOnly)
{
    EXPECT_EQ(CMSetSheetName("Sales", 0, int16_t(other_), 1), 0u);
    EXPECT_EQ(CMSetSheetName("Sales", 1, int16_t(other_), 1), kFMErrSheetNameUsed);
    EXPECT_EQ(CMSheetIndexByName("sales", 0), 1);
    EXPECT_EQ(CMSheetIndexByName("  SALES", int16_t(other_)), 4);
    // All global sheets: the first sheet that has the name.
    EXPECT_EQ(CMSheetIndexByName("Sales", -1), 1);
    EXPECT_EQ(CMSheetIndexByName("Costs", 0), -1);
    // Letters count from the file's first sheet.
    EXPECT_EQ(CMSheetIndexByName("b", int16_t(other_)), 5);
    EXPECT_EQ(CMSheetIndexByName("IV", -1), 255);
    EXPECT_EQ(CMSheetIndexByName("Sales", -5), -1);
    EXPECT_EQ(CMSetSheetName("Far", 2, int16_t(other_), 1), kCMErrOutOfBounds);
    EXPECT_EQ(CMSetSheetName("Far", 0, 7, 1), kCMErrOutOfBounds);
}

TEST_F(SheetNameCheckTest, RenamingAndClearingAreUndone)
{
    size_t bytes = TKPoolBytesInUse(CMDataHeap());
    Begin();
    ASSERT_EQ(CMSetSheetName("Costs", 1, 0, 1), 0u);
    ASSERT_EQ(CMSetSheetName("Plan", 0, 0, 1), 0u);
    ASSERT_EQ(CMRemoveSheetName(0, 0), 0u);
    EXPECT_EQ(Name(1, 0), "Costs");
    EXPECT_EQ(Name(0, 0), "(none)");
    EndAndUndo();
    EXPECT_EQ(Name(1, 0), "Sales");
    EXPECT_EQ(Name(0, 0), "(none)");
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), bytes);
    // A step that can no longer be undone frees the names it replaced.
    Begin();
    ASSERT_EQ(CMSetSheetName("Costs", 1, 0, 1), 0u);
    TKUndoEndStep();
    CMUndoDiscardStep();
    EXPECT_EQ(Name(1, 0), "Costs");
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), bytes);
}

TEST_F(SheetNameCheckTest, NoMemoryForTheNameChangesNothing)
{
    // Every allocation failed in turn, until the rename goes through.
    for (uint32_t n = 1;; ++n) {
        ASSERT_LT(n, 16u);
        Begin();
        SvcFailAllocation(n);
        uint32_t rc = CMSetSheetName("Costs", 1, 0, 1);
        bool failed = SvcFailuresInjected() != 0;
        SvcFailAllocation(0);
        TKUndoEndStep();
        if (!failed) {
            EXPECT_EQ(rc, 0u);
            EXPECT_EQ(Name(1, 0), "Costs");
            break;
        }
        EXPECT_EQ(rc, kCMErrOutOfMemory) << n;
        EXPECT_EQ(Name(1, 0), "Sales") << n;
    }
}

}  // namespace
