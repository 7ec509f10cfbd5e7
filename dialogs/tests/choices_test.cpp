// The dialogs of names and choices driven headless to their results: each row of a table opens
// a dialog by id, or hands one an item event, and reads what it answered or marked.
#include "testsupport/shell/shell_fixture.h"

#include "dialogs/dialogs.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwstartup.h"
#include "platform/win32/w32text.h"

#include <functional>
#include <string>
#include <vector>

namespace {

struct MaskCase {
    const char* name;
    std::vector<double> boxes;  // arguments 0 to 7
    uint32_t mask;
};

class PasteMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasteMask, TheBoxesGiveTheMaskOfPaste)
{
    DLGItemEvent event;
    for (double b : GetParam().boxes) event.args.push_back(DLGNumberArg(b));
    EXPECT_EQ(DLGPasteOptionsMask(event), GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PasteMask,
                         ::testing::Values(MaskCase{"OnlyTheFourthIsNotRead", {0, 0, 0, 1, 0, 0, 0, 0}, 0},
                                           MaskCase{"AllEight", {1, 1, 1, 1, 1, 1, 1, 1}, 0x177},
                                           MaskCase{"TheFirstAlone", {1}, 0x001},
                                           MaskCase{"TheLastAnyNonZero", {0, 0, 0, 0, 0, 0, 0, -2}, 0x100},
                                           MaskCase{"MissingArgumentsReadAsOff", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bare object as the dialogs' context.
class Context final : public TKcNRoot {
public:
    Context() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
};

// The dialogs made by id over a bare context.
class Choices : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        ASSERT_EQ(TKWindowsStartup(), 0u);
        W32SetTextBackend(W32TextBackend::FixedMetric);
        context = new (kTKAllocUnmanaged, kTKGeneralPool) Context;
    }
    void TearDown() override
    {
        delete context;
        TKWindowsShutdown();
        W32SetTextBackend(W32TextBackend::Pango);
        ShellLanguageTest::TearDown();
    }
    Context* context = nullptr;
};

struct EventCase {
    const char* name;
    uint32_t dialogId;
    uintptr_t extra;  // the factory's argument block
    std::vector<DLGItemArg> args;
    uint32_t status;
    uint32_t failedIndex;
};

// The go-to dialog's argument block asks for the hyperlink mode with its second record's 1.
TKValue gHyperlinkBlock[2] = {{0, 0, 0, kTKValLong, 0}, {1, 0, 0, kTKValLong, 0}};
TKValue gOtherBlock[2] = {{0, 0, 0, kTKValLong, 0}, {2, 0, 0, kTKValLong, 0}};

TEST_F(Choices, EachDialogOfItsIdAnswersItsEvent)
{
    const EventCase cases[] = {
        {"GoToWithNothingChosenStaysOnTheObject",
         kDLGGoToObjectDialog,
         0,
         {DLGNumberArg(kDLGGoToChosen), DLGNumberArg(0)},
         kDLGStatusRefused,
         2},
        {"GoToDoesNothingForAction0", kDLGGoToObjectDialog, 0, {DLGNumberArg(kDLGGoToNothing)}, 0, 0},
        {"GoToDoesNothingForAnUnknownAction", kDLGGoToObjectDialog, 0, {DLGNumberArg(9)}, 0, 0},
        {"GoToWithoutAnActionDoesNothing", kDLGGoToObjectDialog, 0, {}, 0, 0},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIMScDialog* made = DLGCreateDialog(nullptr, c.dialogId, context, c.extra, nullptr);
        auto* dialog = dynamic_cast<DLGcGoToObjectDlg*>(made);
        ASSERT_NE(dialog, nullptr);
        DLGItemEvent event;
        event.args = c.args;
        dialog->OnItemEvent(&event);
        EXPECT_EQ(event.handled, 1u);
        EXPECT_EQ(event.status, c.status);
        EXPECT_EQ(event.failedIndex, c.failedIndex);
        delete made;
    }
}

TEST_F(Choices, TheFactoryMakesTheClassOfEachIdAndTheGoToModeFollowsItsBlock)
{
    const std::vector<std::pair<uint32_t, std::function<bool(UIMScDialog*)>>> classes = {
        {kDLGRangeNameDialog, [](UIMScDialog* d) { return dynamic_cast<DLGcRangeNameDlg*>(d) != nullptr; }},
        {kDLGGoToObjectDialog, [](UIMScDialog* d) { return dynamic_cast<DLGcGoToObjectDlg*>(d) != nullptr; }},
        {kDLGPasteOptionsDialog,
         [](UIMScDialog* d) { return dynamic_cast<DLGcPasteOptionsDlg*>(d) != nullptr; }},
    };
    for (const auto& [id, isIt] : classes) {
        uint32_t hasClass = 0;
        UIMScDialog* made = DLGCreateDialog(nullptr, id, context, 0, &hasClass);
        EXPECT_TRUE(isIt(made)) << id;
        EXPECT_EQ(hasClass, 1u) << id;
        delete made;
    }
    const std::pair<uintptr_t, uint32_t> modes[] = {{0, 0},
                                                    {reinterpret_cast<uintptr_t>(gHyperlinkBlock), 1},
                                                    {reinterpret_cast<uintptr_t>(gOtherBlock), 0}};
    for (const auto& [extra, mode] : modes) {
        auto* dialog = dynamic_cast<DLGcGoToObjectDlg*>(
            DLGCreateDialog(nullptr, kDLGGoToObjectDialog, context, extra, nullptr));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->hyperlinkMode, mode);
        delete dialog;
    }
}

}  // namespace
