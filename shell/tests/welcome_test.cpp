// The start dialog: wanted at start-up, but with no dialog manager to serve its command the
// start goes on without it, with an untitled workbook, and shows no error.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"

#include <vector>

#include "platform/win32/w32msgbox.h"

namespace {

class WelcomeTest : public AppTest {
protected:
    void TearDown() override
    {
        if (app) {
            // The untitled document goes with its window before the application.
            TKcNameIndexObj* index = VRDAppGetFileIndex(app);
            VRDcFileIndexIter* iter = VRDFileIndexIter(index, kVRDFileIterAll);
            std::vector<TKcObject*> docs;
            for (TKcObject* doc = iter->First(); doc; doc = iter->Next()) docs.push_back(doc);
            delete iter;
            for (TKcObject* doc : docs) {
                VRDRemoveFromFileIndex(app, static_cast<VRDcCNVardle*>(doc));
                delete doc;
            }
        }
        AppTest::TearDown();
    }
};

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
