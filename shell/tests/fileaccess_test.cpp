// The File menu's operations: a new document without the template dialog, a recent file
// opened with the report hook given back, and the test over the items of a collection.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdfileaccess.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdrecentfiles.h"

#include "framework/kernel/tknameindex.h"

#include <string>
#include <vector>

namespace {

std::vector<uint32_t>* gShown = nullptr;

void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t)
{
    if (gShown) gShown->push_back(code);
}

class FileAccessTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        gShown = &shown;
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        VRDcFileIndexIter* iter = VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterAll);
        std::vector<TKcObject*> docs;
        for (TKcObject* at = iter->First(); at; at = iter->Next()) docs.push_back(at);
        delete iter;
        for (TKcObject* doc : docs) {
            VRDRemoveFromFileIndex(app, static_cast<VRDcCNVardle*>(doc));
            delete doc;
        }
        TKSetErrorReportHook(previous);
        gShown = nullptr;
        AppTest::TearDown();
    }
    void SetZintMaster(bool on)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, on, kTKValBool);
        EXPECT_FALSE(TKCatch([&] { TKSetById(app, 0, kVRDCmdFillListNames, &v, 0); }));
        TKValueClear(&v);
    }
    uint32_t Open() { return VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll); }
    std::vector<uint32_t> shown;
    TKErrorReportHook previous = nullptr;
};

TEST_F(FileAccessTest, WithZintMasterOffANewDocumentIsMadeWithoutADialog)
{
    // On, the template dialog is asked of the dialog manager, which no dialog factory here serves.
    SetZintMaster(true);
    EXPECT_EQ(TKCatch([&] { VRDAppNewDocument(app, app->mainFrame); }).code, uint32_t(kTKErrNotSupported));
    EXPECT_EQ(Open(), 0u);
    SetZintMaster(false);
    const TKCaught caught = TKCatch([&] { VRDAppNewDocument(app, app->mainFrame); });
    EXPECT_EQ(caught.code, 0u) << std::hex << caught.code;
    EXPECT_EQ(Open(), 1u);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(FileAccessTest, ARecentFileThatIsGoneIsReportedAndTheHookComesBack)
{
    VRDFileName name("C:\\GONE\\BOOK.WK4", 0, kVRDParseAll);
    VRDRecentFilesAdd(VRDObjectRecentFiles(app), &name);
    VRDAppOpenRecent(app, 5);  // no such entry: nothing
    EXPECT_TRUE(shown.empty());
    const TKCaught caught = TKCatch([&] { VRDAppOpenRecent(app, 0); });
    EXPECT_NE(caught.code, 0u);
    EXPECT_EQ(shown, std::vector<uint32_t>{caught.code});
    EXPECT_EQ(TKGetErrorReportHook(), Record);
    EXPECT_EQ(Open(), 0u);
}

TEST_F(FileAccessTest, AnyItemTrueAsksEachItemOfTheCollection)
{
    // The index of the application's view data: the main frame's answers Visible.
    auto* views = static_cast<TKcNameIndexObj*>(app->mainView->GetNameIndex());
    ASSERT_NE(views, nullptr);
    constexpr uint32_t kVisible = 0x01005C00;
    EXPECT_EQ(VRDAnyItemTrue(views, kVisible), 1u);
    app->mainFrame->Show(0);
    EXPECT_EQ(VRDAnyItemTrue(views, kVisible), 0u);
    EXPECT_EQ(VRDAnyItemTrue(nullptr, kVisible), 0u);
}

}  // namespace
