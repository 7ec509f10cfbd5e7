// The help library's hook that moves a dialog out of the way of the help window.
#include "framework/kernel/tkappsvc.h"
#include "platform/win32/w32window.h"
#include "testsupport/kernel/appl_fixture.h"

namespace {

int gCalls = 0;
uint32_t MoveDown(RECT* r)
{
    ++gCalls;
    r->top += 100;
    r->bottom += 100;
    return 7;
}

using HelpMoveTest = ApplTest;

TEST_F(HelpMoveTest, WithoutTheHelpLibraryTheRectangleStaysAsItIs)
{
    gCalls = 0;
    app->helpEntries[2] = reinterpret_cast<FARPROC>(MoveDown);  // an entry, but no library
    RECT r{312, 156, 712, 456};
    EXPECT_EQ(TKHelpMoveDialog(app, &r), 0u);
    EXPECT_EQ(r.top, 156);
    EXPECT_EQ(gCalls, 0);
    EXPECT_EQ(TKHelpMoveDialog(nullptr, &r), 0u);
}

TEST_F(HelpMoveTest, TheLibrarysEntryMayMoveTheRectangleAndItsAnswerComesBack)
{
    gCalls = 0;
    app->helpModule = HMODULE(1);
    app->helpEntries[2] = reinterpret_cast<FARPROC>(MoveDown);  // looked up before
    RECT r{312, 156, 712, 456};
    EXPECT_EQ(TKHelpMoveDialog(app, &r), 7u);
    EXPECT_EQ(r.top, 256);
    EXPECT_EQ(r.left, 312);
    EXPECT_EQ(gCalls, 1);
    app->helpModule = 0;
}

TEST_F(HelpMoveTest, ALibraryWithoutTheEntryMovesNothing)
{
    app->helpModule = HMODULE(1);  // a module that exports nothing by that name
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(TKHelpMoveDialog(app, &r), 0u);
    EXPECT_EQ(r.top, 0);
    app->helpModule = 0;
}

}  // namespace
