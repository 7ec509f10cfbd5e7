// Error texts, small-code mapping, the reporter and assertions.
#include "framework/kernel/tests/report_fixture.h"
#include "framework/kernel/tests/string_blocks.h"
#include "framework/kernel/tkassert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32msgbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class ErrorTest : public ::testing::Test {
protected:
    // The text block has to be in place before a test reports anything. Its number 0x41 and the
    // entry numbers are the last two bytes of a text id, so 0x003F4154 finds entry 0x54, "Out of
    // memory."
    void SetUp() override
    {
        TKMMInit();
        InstallBlock(ReportCapture::Module(), 0x41,
                     PlainBlock({{0x01, "Condition two."},
                                 {0x02, "Condition four in %1."},
                                 {0x22, "Not supported: %1"},
                                 {0x54, "Out of memory."},
                                 {0x55, "Assertion failed: %1"},
                                 {0x60, "%1|%2|%3|100%|%4|%%1"}}));
        capture.emplace();
    }
    // Undoes SetUp in reverse. The capture is an optional so that it can be ended here, before the
    // resources and the memory manager, and not later by the fixture's destructor.
    void TearDown() override
    {
        capture.reset();
        TKResourceTerm();
        ClearBlocks();
        TKMMTerm();
        EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    }
    static std::vector<ShownMessage>& Shown() { return ReportCapture::shown(); }
    std::optional<ReportCapture> capture;
};

// The length goes in as the buffer's capacity and comes out as the bytes used, terminator
// included. With capacity 7, "Out of memory." becomes "Out of", six characters and the terminator.
// The 0xEE fill keeps a missing terminator from passing unnoticed.
std::string Format(uint32_t id, const char* a, const char* b, const char* c, uint16_t capacity = 1802)
{
    std::string buffer(capacity, '\xEE');
    uint16_t length = capacity;
    TKFormatResMessage(id, buffer.data(), &length, a, b, c, 0);
    EXPECT_EQ(length, std::strlen(buffer.c_str()) + 1);
    return buffer.c_str();
}

}  // namespace

TEST_F(ErrorTest, ACodeBecomesItsTextWithInserts)
{
    EXPECT_EQ(TKErrorTextId(0x803FC154), 0x003F4154u);
    EXPECT_EQ(Format(0x803FC102, "the file", nullptr, nullptr), "Condition four in the file.");
    // A null insert becomes nothing. A '%' not followed by 1, 2 or 3 stays as it is, so "100%" and
    // "%4" survive, and in "%%1" the first '%' stays while "%1" is replaced, giving "%a".
    EXPECT_EQ(Format(0x003F4160, "a", nullptr, "c"), "a||c|100%|%4|%a");
    EXPECT_EQ(Format(0x803FC154, nullptr, nullptr, nullptr, 7), "Out of");
    // The block has no entry 0x99, so the text falls back to the code in hexadecimal.
    EXPECT_EQ(Format(0x803FC199, nullptr, nullptr, nullptr), "0x803fc199");  // the id as passed
    EXPECT_EQ(TKResourceFind(0, 0x41), nullptr);  // the formatter released its lock
}

// A code with a single bit set maps to the number of that bit in the low byte: 4 is bit 2 and
// gives 0x803FC102, 16384 is bit 14 and gives 0x403FC10E. Codes 0, 3 and 5, which are no single
// bit, and 32768, which is bit 15, come back unchanged.
TEST_F(ErrorTest, SmallCodesMapToFrameworkCodes)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {1, 0x803FC100}, {4, 0x803FC102}, {256, 0x803FC108}, {512, 0x403FC109}, {16384, 0x403FC10E}, {3, 3},
        {5, 5},          {0, 0},          {32768, 32768}};
    for (auto [code, mapped] : cases) EXPECT_EQ(TKMapSmallCode(code), mapped) << code;
}

// Each case: code, insert, flags; what is shown (severity and code, or nothing) and what
// is raised (or nothing).
TEST_F(ErrorTest, TheReporterShowsRaisesOrReturnsBySeverityAndFlags)
{
    // The top two bits of a code are its severity: 1 is shown and not raised, 2 is shown and
    // raised, 0 is raised without being shown. Flag 0x01 returns instead of raising. Flag 0x08
    // takes the severity from flag bits 1 and 2, so 0x0A turns 0x803FC122 into the warning
    // 0x403FC122. With 0x10 the insert is the finished text, its "%1" untouched, shown with
    // severity 2, and the code raised is 0x803FC122, not the one passed.
    struct Case {
        const char* id;
        uint32_t code;
        const char* insert;
        uint8_t flags;
        int shownSeverity;  // -1: nothing shown
        uint32_t shownCode;
        const char* text;
        // Optional because zero can itself be raised, as the "code zero" case shows; a plain
        // number could not tell that from nothing raised.
        std::optional<uint32_t> raised;
    } cases[] = {
        {"warning", 0x403FC101, nullptr, 0, 1, 0x403FC101, "Condition two.", {}},
        {"oom warning", 0x803FC154, nullptr, 11, 1, 0x403FC154, "Out of memory.", {}},
        {"oom error", 0x803FC154, nullptr, 0, 2, 0x803FC154, "Out of memory.", 0x803FC154},
        {"error returned", 0x803FC122, "x", 1, 2, 0x803FC122, "Not supported: x", {}},
        {"small code", 4, "a", 0, 2, 0x803FC102, "Condition four in a.", 0x803FC102},
        {"unknown small code", 5, nullptr, 0, -1, 0, nullptr, 5u},
        {"silent returned", 5, nullptr, 1, -1, 0, nullptr, {}},
        {"code zero", 0, nullptr, 0, -1, 0, nullptr, 0u},
        {"severity from flags", 0x803FC122, "y", 0x0A, 1, 0x403FC122, "Not supported: y", {}},
        {"silenced by flags", 0x803FC122, nullptr, 0x08, -1, 0, nullptr, 0x003FC122u},
        {"text given", 0x403FC101, "As given %1", 0x10, 2, 0x403FC101, "As given %1", 0x803FC122},
        {"text given returned", 0x403FC101, "Plain", 0x11, 2, 0x403FC101, "Plain", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Shown().clear();
        TKCaught caught = TKCatch([&] { TKReportError(c.code, c.insert, nullptr, nullptr, 0, c.flags); });
        EXPECT_EQ(caught.raised, c.raised.has_value());
        if (c.raised) {
            EXPECT_EQ(caught.code, *c.raised);
        }
        if (c.shownSeverity < 0) {
            EXPECT_TRUE(Shown().empty());
            continue;
        }
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].severity, c.shownSeverity);
        EXPECT_EQ(Shown()[0].code, c.shownCode);
        EXPECT_EQ(Shown()[0].text, c.text);
    }
}

TEST_F(ErrorTest, QuietSectionsRaiseWithoutShowingAndRestoreHooksInOrder)
{
    TKErrorReportHook outer = TKGetErrorReportHook();
    TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    EXPECT_EQ(previous, outer);
    // The quiet hook is already installed, so inner holds the quiet hook and previous holds the
    // outer one. Restoring inner and then previous unwinds the nesting; both calls return the
    // quiet hook they replace.
    TKErrorReportHook inner = TKSetErrorReportHook(TKQuietReportHook);
    EXPECT_EQ(TKCatch([] { TKReportError(0x803FC154, nullptr, nullptr, nullptr, 0, 0); }).code, 0x803FC154u);
    // A warning is not raised in a quiet section either, so it leaves no trace at all.
    EXPECT_FALSE(TKCatch([] { TKReportError(0x403FC101, nullptr, nullptr, nullptr, 0, 0); }));
    EXPECT_EQ(TKSetErrorReportHook(inner), TKQuietReportHook);
    EXPECT_EQ(TKSetErrorReportHook(previous), TKQuietReportHook);
    EXPECT_EQ(TKGetErrorReportHook(), outer);

    // The scoped form restores the hook when an error leaves the section.
    TKCaught caught = TKCatch([] {
        TKQuietSection quiet;
        TKReportError(0x803FC122, nullptr, nullptr, nullptr, 0, 0);
    });
    EXPECT_EQ(caught.code, 0x803FC122u);
    EXPECT_EQ(TKGetErrorReportHook(), outer);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ErrorTest, NothingIsShownBeforeTheLanguageModuleIsThere)
{
    // Without a main module there is no text to show, but the error must still reach the caller.
    TKSetMainModule(0);
    EXPECT_EQ(TKCatch([] { TKReportError(0x803FC154, nullptr, nullptr, nullptr, 0, 0); }).code, 0x803FC154u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ErrorTest, FatalCodesEndTheProcessWithTheCode)
{
    // Severity 3 ends the process even with flag 0x01, which otherwise makes the reporter return.
    // The exit status keeps the low byte of the code, here 7. EXPECT_EXIT runs the call in a child
    // process, so the test itself goes on.
    EXPECT_EXIT(TKReportError(0xC03FC107, nullptr, nullptr, nullptr, 0, 1), testing::ExitedWithCode(7), "");
    TKSetMainModule(0);
    EXPECT_EXIT(TKReportError(0xC03FC105, nullptr, nullptr, nullptr, 0, 0), testing::ExitedWithCode(5), "");
}

// The default presenter: a message box, with periodic painting off meanwhile; after the
// out-of-memory message the application's update-pending mark is cleared.
TEST_F(ErrorTest, TheDefaultPresenterShowsABoxWithPaintingPaused)
{
    // Static so that the lambdas below can use them without a capture; a lambda with a capture
    // would not convert to the plain function pointer of a hook. They are set anew on each run.
    static bool painting, paintingDuringBox, updatePending, schedulerNoted;
    painting = true;
    updatePending = true;
    schedulerNoted = false;
    TKReportServices services{
        .appExists = [] { return true; },
        .periodicPaint = [] { return painting; },
        .setPeriodicPaint = [](bool on) { painting = on; },
        .noteErrorReported = [] { schedulerNoted = true; },
        .clearUpdatePending = [] { updatePending = false; },
    };
    TKSetReportServices(&services);
    // A null hook selects the default presenter. The former hook is kept and put back after the
    // report, so that later reports go to the capture again.
    TKErrorReportHook hook = TKSetErrorReportHook(nullptr);
    W32QueueMessageBoxAnswer(IDOK, "Out of memory.");
    TKReportError(0x803FC154, nullptr, nullptr, nullptr, 0, 11);
    TKSetErrorReportHook(hook);
    auto calls = W32TakeMessageBoxCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Out of memory.");
    EXPECT_EQ(calls[0].type, MB_OK);
    EXPECT_TRUE(painting);
    EXPECT_FALSE(updatePending);
    EXPECT_TRUE(schedulerNoted);

    // The hook sees painting off.
    TKSetErrorReportHook(
        [](uint8_t, uint32_t, const char*, uint16_t, uint8_t) { paintingDuringBox = painting; });
    // Set to true first, so that a false afterwards can only have come from the hook.
    paintingDuringBox = true;
    TKReportError(0x403FC101, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_FALSE(paintingDuringBox);
    EXPECT_TRUE(painting);
    TKSetErrorReportHook(hook);
}

TEST_F(ErrorTest, AssertionsBoxOrReportAndAbandonTheAction)
{
    // KVASSERT chooses the path: unset, a message box asks; set, the failure goes through the
    // reporter. It is cleared first so that the caller's environment does not decide the result.
    unsetenv("KVASSERT");
    W32QueueMessageBoxAnswer(IDIGNORE, "x > 0");
    EXPECT_EQ(TKCatch([] { TKAssertFailed(0, "x > 0", "cell.cpp", 12, 0); }).code, 0xFFFFFFFFu);
    auto calls = W32TakeMessageBoxCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].caption, "ASSERT");
    EXPECT_EQ(calls[0].type, MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONSTOP);
    EXPECT_EQ(calls[0].text,
              "x > 0\r\nFile(line): cell.cpp(12)\r\n\nAbort=Exit Process\nRetry=Invoke debugger\n"
              "Ignore=Skip current action and resume");
    W32QueueMessageBoxAnswer(IDIGNORE);
    // With 1 as the first argument the failure is only an alert: it returns IDIGNORE to the
    // caller, where an assertion raises.
    EXPECT_EQ(TKAssertFailed(1, "y", "f", 1, 0), IDIGNORE);
    EXPECT_EQ(W32TakeMessageBoxCalls()[0].caption, "ALERT *** ALERT *** ALERT");

    setenv("KVASSERT", "1", 1);
    EXPECT_EQ(TKCatch([] { TKAssertFailed(0, "z", "g", 2, 0); }).code, 0x803FC155u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text.rfind("Assertion failed: z\r\nFile(line): g(2)", 0), 0u);
    // With KVASSERT set an alert is silent: the count of shown messages stays at one and no box
    // appears.
    EXPECT_EQ(TKAssertFailed(1, "w", "h", 3, 0), IDIGNORE);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());
    unsetenv("KVASSERT");
}

// Abort ends the process only when the application says that no work is unsaved; otherwise,
// as Retry without a debugger, it abandons the current action.
TEST_F(ErrorTest, AbortEndsTheProcessOnlyWithNothingUnsaved)
{
    unsetenv("KVASSERT");
    // No assert services are installed yet, so nobody vouches that all work is saved, and Abort
    // only abandons the action.
    W32QueueMessageBoxAnswer(IDABORT);
    EXPECT_EQ(TKCatch([] { TKAssertFailed(0, "a", "b", 1, 0); }).code, kTKErrAbandon);
    W32QueueMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(TKCatch([] { TKAssertFailed(0, "a", "b", 1, 0); }).code, kTKErrAbandon);
    W32QueueMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(TKAlertFailed("a", "b", 1), IDIGNORE);
    static const TKAssertServices saved{.workUnsaved = [] { return false; }};
    TKSetAssertServices(&saved);
    // The answer is queued inside the statement, so that it exists only in the child process;
    // queued outside, it would stay behind in the parent, which never shows this box.
    EXPECT_EXIT(
        {
            W32QueueMessageBoxAnswer(IDABORT);
            TKAssertFailed(0, "a", "b", 1, 0);
        },
        testing::ExitedWithCode(0xFF), "");
    TKSetAssertServices(nullptr);
}

TEST_F(ErrorTest, EveryListedCodeHasANameAndTheFrameworkFamily)
{
// TK_ERROR_CODES expands this once for each listed code. #name compares the text with the
// identifier itself, and the second byte must be 0xC1, as in 0x803FC155. A code added to the list
// is checked without touching this test.
#define CHECK_ROW(name, code) \
    EXPECT_STREQ(TKErrorCodeName(code), #name); \
    EXPECT_EQ((uint32_t(code) >> 8) & 0xFF, 0xC1u) << #name;
    TK_ERROR_CODES(CHECK_ROW)
#undef CHECK_ROW
    EXPECT_EQ(TKErrorCodeName(0x12345678), nullptr);
}
