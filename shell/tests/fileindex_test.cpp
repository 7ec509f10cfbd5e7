// The file index of the open documents: iterators that pass over the documents without a
// shown window, their counts, and the open document a path or a bare name names.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/windows/tkwindow.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The fixture owns the documents it opens: each test fills them through Open and never deletes
// one, while TearDown takes them out of the index and frees them.
class FileIndexTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        index = VRDAppGetFileIndex(app);
        ASSERT_NE(index, nullptr);
    }
    void TearDown() override
    {
        // Each document leaves the index before it is deleted, so the index is never left pointing
        // at freed memory. Both steps need the application, so they come before the base class's
        // TearDown.
        for (VRDcCNVardle* d : documents) {
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        AppTest::TearDown();
    }
    // A document named by the path, with a window in the main frame, entered in the index.
    VRDcCNVardle* Open(const char* path, bool shown = true)
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        // Kept here because the document is allocated unmanaged and TearDown has to find it.
        documents.push_back(doc);
        VRDContainerSetFileName(doc, VRDNewFileName(path), false);
        auto* view = static_cast<VRDcCNVDS*>(
            static_cast<TKcObject*>(TKDSetNewView(doc, doc, 0, true)->CastTo(kVRDcCNVDSId)));
        app->OpenViewWindow(view);
        // A hidden document still gets its view and its index entry. Its frame alone differs, so a
        // difference in the counts can come from nothing else.
        if (view->frame) view->frame->Show(shown ? 1 : 0);
        VRDAddToFileIndex(app, doc, nullptr, false);
        return doc;
    }
    static std::string NameOf(TKcObject* doc)
    {
        return doc ? VRDDocGetFileName(doc)->GetNameWithExtension() : std::string("-");
    }
    // The names a walk of the mode gives, forwards from the head or backwards from the tail.
    Names Walk(uint8_t mode, bool backwards)
    {
        // The iterator belongs to the caller and is deleted after the walk. A null answer ends the
        // walk in either direction.
        VRDcFileIndexIter* iter = VRDFileIndexIter(index, mode);
        Names names;
        for (TKcObject* at = backwards ? iter->Last() : iter->First(); at;
             at = backwards ? iter->Prev() : iter->Next())
            names.push_back(NameOf(at));
        delete iter;
        return names;
    }
    std::string Find(const char* text)
    {
        // Starts at 1, so the check for 0 below shows that the search itself wrote the flag.
        uint32_t flag = 1;
        TKcObject* found = VRDFileIndexFindFile(index, text, 0, &flag);
        EXPECT_EQ(flag, 0u);
        return NameOf(found);
    }
    TKcNameIndexObj* index = nullptr;
    std::vector<VRDcCNVardle*> documents;
};

TEST_F(FileIndexTest, AnEmptyIndexCountsNothingInEveryMode)
{
    // The mode is printed as an int because a uint8_t would go to the message as a character.
    for (uint8_t mode : {kVRDFileIterCurrentWindow, kVRDFileIterAll, kVRDFileIterMdi})
        EXPECT_EQ(VRDFileIndexCount(index, mode), 0u) << int(mode);
    EXPECT_TRUE(index->AcceptsId(kVRDPropDocuments));
    EXPECT_FALSE(index->AcceptsId(0x01006002));
}

TEST_F(FileIndexTest, AHiddenDocumentIsCountedOnlyAmongAllFiles)
{
    Open("C:\\BOOKS\\ONE.WK4");
    Open("C:\\BOOKS\\TWO.WK4", false);
    Open("C:\\BOOKS\\THREE.WK4");
    EXPECT_EQ(VRDFileIndexCount(index, kVRDFileIterAll), 3u);
    EXPECT_EQ(VRDFileIndexCount(index, kVRDFileIterCurrentWindow), 2u);
    EXPECT_EQ(VRDFileIndexCount(index, kVRDFileIterMdi), 2u);
    // Forward walks follow the order of opening. The backward walk skips the hidden TWO.WK4 just
    // as the forward one does.
    EXPECT_EQ(Walk(kVRDFileIterAll, false), (Names{"ONE.WK4", "TWO.WK4", "THREE.WK4"}));
    EXPECT_EQ(Walk(kVRDFileIterCurrentWindow, false), (Names{"ONE.WK4", "THREE.WK4"}));
    EXPECT_EQ(Walk(kVRDFileIterMdi, true), (Names{"THREE.WK4", "ONE.WK4"}));
}

TEST_F(FileIndexTest, ABareNameMatchesAnyExtensionAndAPathOnlyItsOwnFile)
{
    Open("C:\\BOOKS\\BUDGET.WK4");
    Open("C:\\OTHER\\PLAN.TXT");
    struct Case {
        const char* text;
        const char* found;
    };
    // A bare name with an extension must match it too: BUDGET.TXT finds nothing although
    // BUDGET.WK4 is open. Letter case does not matter, and C:\BOOKS\PLAN.TXT does not fall back to
    // the PLAN.TXT open from C:\OTHER.
    const Case cases[] = {
        {"BUDGET", "BUDGET.WK4"},
        {"budget.wk4", "BUDGET.WK4"},
        {"BUDGET.TXT", "-"},
        {"PLAN", "PLAN.TXT"},
        {"C:\\OTHER\\PLAN.TXT", "PLAN.TXT"},
        {"C:\\BOOKS\\PLAN.TXT", "-"},
        {"C:\\BOOKS\\BUDGET.WK4", "BUDGET.WK4"},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.text), c.found) << c.text;
}

}  // namespace
