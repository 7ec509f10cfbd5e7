// The start dialog: wanted at start-up, but with no dialog manager to serve its command the
// start goes on without it and shows no error.
#include "app_fixture.h"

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
}

}  // namespace
