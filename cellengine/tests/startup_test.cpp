// The engine's start-up: the layers below it wired in order, the hook check, a failed start-up
// taken back whole, and the shutdown.
#include "cellengine/cellengine.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmload.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmwords.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdlgiface.h"
#include "framework/windows/tkwstartup.h"
#include "platform/services/svcmemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Memory comes up first, then the code pages, and the engine is left to each test, since its
// start-up is what is tested. TearDown also runs after tests that have shut the engine down
// themselves, so a repeated shutdown must do no harm.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        // The call gives back the hook that was set before, which TearDown restores.
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
    }
    void TearDown() override
    {
        // Injected failures are switched off first, as a test may have stopped while they were on.
        // Documents are closed before the engine, and memory goes last.
        SvcFailAllocation(0);
        CEDocCloseAll();
        CEEngineShutdown();
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }
    TKErrorReportHook quiet_ = nullptr;
};

TEST_F(StartupTest, EngineStartupLendsTheDecompilerItsValueText)
{
    ASSERT_EQ(CEEngineStartup(), 0u);
    int32_t first = -1, second = -1;
    ASSERT_EQ(CMFileAddSheets(0, 3, -1, 0, &first), 0u);
    ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);
    CEDocument* doc = CEDocOpen(int16_t(second));
    ASSERT_NE(doc, nullptr);
    CESetActiveDoc(doc);
    // The second file's sheets follow the three of the first, so the first cell of its first sheet
    // is on global sheet 0 + 3 = 3.
    EXPECT_EQ(FMCurrentCell(), CMAddrMake(0, 0, 3));
    char out[513];
    FMFormatGeneral(out, 0.25);
    EXPECT_STREQ(out, "0.25");
    EXPECT_EQ(FMParseValueLength("12", 2), 2u);
    EXPECT_EQ(FMAddInFinder(), CEAddInFinder);
    ASSERT_NE(FMGetEvalHooks(), nullptr);
    EXPECT_EQ(FMGetEvalHooks()->currentCell(), CMAddrMake(0, 0, 3));
    EXPECT_EQ(CMStoreGetHooks(), CEStoreHooks());
    EXPECT_TRUE(TKWindowsUp()) << "the window layer's hooks are set by the one start-up";
    EXPECT_NE(TKGetWindowApp(), nullptr);
    EXPECT_EQ(FMGetCellEngineHooks(), CERecalcHooks());
    // The shutdown is done here and not left to TearDown, so that the test can see each hook taken
    // back.
    CEDocCloseAll();
    CEEngineShutdown();
    EXPECT_EQ(CMStoreGetHooks(), nullptr);
    EXPECT_EQ(FMGetEvalHooks(), nullptr);
    EXPECT_EQ(FMAddInFinder(), nullptr);
    EXPECT_EQ(FMGetCellEngineHooks(), nullptr);
    EXPECT_EQ(CMFormulaGetHooks(), nullptr);
    EXPECT_EQ(CMFormulaGetTextHooks(), nullptr);
    EXPECT_EQ(CMLoadGetHooks(), nullptr);
    EXPECT_FALSE(TKWindowsUp());
}

// The record points at the text buffer and does not hold the characters, so text written into the
// buffer later is what the next parse reads, and formatting writes back into it.
TEST_F(StartupTest, DialogNumberFieldsParseAndFormatThroughTheEnginesNumbers)
{
    char text[kTKDlgNumberTextBytes] = "12.5";
    TKDlgNumberRecord record{0, {}, text};
    // The number services come with the engine's start-up. Without them nothing is read, the
    // answer is 0 and the kind is 2, meaning no number.
    EXPECT_EQ(TKDlgParseNumber(nullptr, &record), 0u);  // no engine yet
    EXPECT_EQ(record.kind, 2u);
    ASSERT_EQ(CEEngineStartup(), 0u);
    // The answer is the count of characters read, four for "12.5", and the kind becomes 1.
    EXPECT_EQ(TKDlgParseNumber(nullptr, &record), 4u);
    EXPECT_EQ(record.kind, 1u);
    double number = 0;
    // The number lies in the record's words as raw bytes, so it is copied out and not read through
    // a cast pointer.
    std::memcpy(&number, record.words, sizeof number);
    EXPECT_EQ(number, 12.5);
    std::strcpy(text, "12 apples");
    TKDlgNumberRecord partly{0, {}, text};
    // The leading 12 is read, so the count is above zero, but the rest of the text keeps the kind
    // at 2.
    EXPECT_GT(TKDlgParseNumber(nullptr, &partly), 0u);
    EXPECT_EQ(partly.kind, 2u);  // not the whole text
    number = 0.25;
    std::memcpy(record.words, &number, sizeof number);
    EXPECT_EQ(TKDlgFormatNumber(nullptr, &record), 1u);
    EXPECT_STREQ(text, "0.25");
    CEEngineShutdown();
    EXPECT_EQ(TKGetNumberTextServices(), nullptr);
}

// Each case takes one table away, expects the check to fail, puts the table back and expects it to
// pass. The second check keeps one case from spoiling the next.
TEST_F(StartupTest, EveryRegisteredTableIsChecked)
{
    ASSERT_EQ(CEEngineStartup(), 0u);
    ASSERT_EQ(CEEngineCheckHooks(), 0u);
    // These three tables are remembered as the start-up registered them, because the cases put
    // back these same pointers.
    const CMFormulaHooks* formula = CMFormulaGetHooks();
    const CMFormulaTextHooks* text = CMFormulaGetTextHooks();
    const CMLoadHooks* load = CMLoadGetHooks();
    // A copy with a single null entry shows that the check looks inside the table and not only for
    // its presence. The copy must live as long as it is registered, here until its case restores
    // the original.
    const CMFormulaHooks noElementLength = [&] {
        CMFormulaHooks h = *formula;
        h.elementLength = nullptr;
        return h;
    }();
    struct Case {
        const char* table;
        std::function<void()> clear, restore;
    };
    const Case cases[] = {
        {"store's formula hooks", [] { CMFormulaSetHooks(nullptr); }, [&] { CMFormulaSetHooks(formula); }},
        {"element length", [&] { CMFormulaSetHooks(&noElementLength); }, [&] { CMFormulaSetHooks(formula); }},
        {"formula text", [] { CMFormulaSetTextHooks(nullptr); }, [&] { CMFormulaSetTextHooks(text); }},
        {"file load", [] { CMLoadSetHooks(nullptr); }, [&] { CMLoadSetHooks(load); }},
        {"store", [] { CMStoreSetHooks(nullptr); }, [] { CMStoreSetHooks(CEStoreHooks()); }},
        {"recalculation", [] { FMSetCellEngineHooks(nullptr); },
         [] { FMSetCellEngineHooks(CERecalcHooks()); }},
        {"value text", [] { FMSetValueTextHooks(nullptr); }, [] { FMSetValueTextHooks(CEValueTextHooks()); }},
        {"evaluator", [] { FMSetEvalHooks(nullptr); }, [] { FMSetEvalHooks(CEEvalHooks()); }},
        {"add-in finder", [] { FMSetAddInFinder(nullptr); }, [] { FMSetAddInFinder(CEAddInFinder); }},
        {"window layer", [] { TKWindowsShutdown(); }, [] { TKWindowsStartup(); }},
    };
    for (const Case& c : cases) {
        c.clear();
        EXPECT_EQ(CEEngineCheckHooks(), kCEErrLayerMissing) << c.table;
        c.restore();
        EXPECT_EQ(CEEngineCheckHooks(), 0u) << c.table;
    }
}

TEST_F(StartupTest, ASecondStartupChangesNothing)
{
    ASSERT_EQ(CEEngineStartup(), 0u);
    int32_t file = -1;
    ASSERT_EQ(CMFileAddSheets(0, 3, -1, 0, &file), 0u);
    EXPECT_EQ(CEEngineStartup(), 0u);
    // The three sheets are still there, so the second start-up did not set up the store afresh.
    EXPECT_EQ(CMFileSheetCount(0), 3);
    // Shutdown is called as often as start-up was, and TearDown calls it once more on an engine
    // already down.
    CEEngineShutdown();
    CEEngineShutdown();
    EXPECT_EQ(CMStoreGetHooks(), nullptr);
}

TEST_F(StartupTest, AFailedStoreStartupRegistersNothing)
{
    // The failure is set before the start-up and switched off before the checks. The start-up that
    // then succeeds shows that the failed one left nothing in its way.
    SvcFailAllocation(1, true);
    EXPECT_EQ(CEEngineStartup(), kCMErrOutOfMemory);
    SvcFailAllocation(0);
    EXPECT_EQ(CMStoreGetHooks(), nullptr);
    EXPECT_EQ(CMFormulaGetHooks(), nullptr);
    EXPECT_EQ(FMGetEvalHooks(), nullptr);
    EXPECT_EQ(CEEngineStartup(), 0u);
    EXPECT_EQ(CMStoreGetHooks(), CEStoreHooks());
}

TEST_F(StartupTest, CodePagesThatAreNotUpAreLoaded)
{
    // SetUp has already loaded the code pages, so they are released first. A handle of 0 means
    // that the page is not loaded.
    ASSERT_EQ(TKReleaseCodePages(), 0u);
    ASSERT_EQ(TKGetCodePage(0)->handle, 0u);
    ASSERT_EQ(CEEngineStartup(), 0u);
    EXPECT_NE(TKGetCodePage(0)->handle, 0u);
}

}  // namespace
