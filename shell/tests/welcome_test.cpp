// The start dialog: wanted at start-up, but with no dialog manager to serve its command the
// start goes on without it, with an untitled workbook, and shows no error.
#include "app_fixture.h"

#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"

#include "platform/win32/w32msgbox.h"

namespace {

class WelcomeTest : public AppTest {};

TEST_F(WelcomeTest, AStartDialogThatCannotOpenIsSkippedQuietly)
{
    SeedUserPreference("ShowWelcomeScreen", 1);
    Start();
    RunTasks();
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    RunTasks();
    EXPECT_EQ(VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll), 1u);
}

}  // namespace
