// Desktop services: documents found by name and by external file references, the file
// navigation of the current window, the first shown view data, and preferences by id.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrddesktop.h"
#include "shell/vrdfileaccess.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwindow.h"

#include <vector>

namespace {

// Fixture that opens documents without reading files: Open makes a document, names it, gives it a
// view with a shown window and enters it in the application's file index, which the searches and
// the stepping under test go through. The fixture owns the documents and takes each out of the
// index before deleting it.
class DesktopTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    void TearDown() override
    {
        for (VRDcCNVardle* d : documents) {
            // The index must let go of the document first, or it would keep a pointer to a deleted
            // one.
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        AppTest::TearDown();
    }
    VRDcCNVardle* Open(const char* path)
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        // Listed at once, so TearDown also frees it when a later step of Open fails.
        documents.push_back(doc);
        // The name is set before the document enters the index, so it is there under the name the
        // tests search for.
        VRDContainerSetFileName(doc, VRDNewFileName(path), false);
        auto* view = static_cast<VRDcCNVDS*>(
            static_cast<TKcObject*>(TKDSetNewView(doc, doc, 0, true)->CastTo(kVRDcCNVDSId)));
        app->OpenViewWindow(view);
        view->frame->Show(1);
        VRDAddToFileIndex(app, doc, nullptr, false);
        return doc;
    }
    std::vector<VRDcCNVardle*> documents;
};

TEST_F(DesktopTest, AFileReferenceFindsItsOpenDocument)
{
    VRDcCNVardle* a = Open("C:\\BOOKS\\A.WK4");
    VRDcCNVardle* b = Open("C:\\BOOKS\\B.WK4");
    auto first = [](VRDcCNVardle* doc) { return static_cast<TKcViewData*>(doc->views.First()->object); };
    // From a view of the document the reference names, that view shows it; from another
    // document's view the document is found and no view of that context shows it.
    TKcViewData* view = nullptr;
    EXPECT_EQ(VRDFindDocumentByName(first(a), "<<C:\\BOOKS\\A.WK4>>", &view), a);
    EXPECT_EQ(view, first(a));
    EXPECT_EQ(VRDFindDocumentByName(first(b), "<<C:\\BOOKS\\A.WK4>>", &view), a);
    EXPECT_EQ(view, nullptr);
    // A reference with nothing after its opening marks finds no document. The next line also
    // passes null for both the context and the view's place, which the search has to bear.
    EXPECT_EQ(VRDFindDocumentByName(a, "<<", &view), nullptr);
    EXPECT_EQ(VRDFindDocumentByName(nullptr, "<", nullptr), nullptr);
    EXPECT_EQ(VRDFindDocumentByName(nullptr, "<<C:\\BOOKS\\NONE.WK4>>", &view), nullptr);
    EXPECT_EQ(view, nullptr);
}

TEST_F(DesktopTest, TheFilesOfTheCurrentWindowAreSteppedInIndexOrder)
{
    EXPECT_EQ(VRDAppFirstFile(app), nullptr);
    // Opened in the order A, B, C, which is also the order of the index. Stepping does not wrap
    // round: after C and before A there is nothing.
    VRDcCNVardle* a = Open("C:\\A.WK4");
    VRDcCNVardle* b = Open("C:\\B.WK4");
    VRDcCNVardle* c = Open("C:\\C.WK4");
    EXPECT_EQ(VRDAppFirstFile(app), a);
    EXPECT_EQ(VRDAppLastFile(app), c);
    EXPECT_EQ(VRDAppNextFile(app, a), b);
    EXPECT_EQ(VRDAppNextFile(app, c), nullptr);
    EXPECT_EQ(VRDAppPrevFile(app, b), a);
    EXPECT_EQ(VRDAppPrevFile(app, a), nullptr);
    EXPECT_EQ(VRDAppNextFile(app, app), nullptr);  // not in the index
}

TEST_F(DesktopTest, TheDesktopsFirstShownViewDataIsTheMainFrames)
{
    EXPECT_EQ(VRDGetFirstShownViewData(app), app->mainView);
    // A document gives null although its window is shown; of the three arguments tried, only the
    // application has an answer.
    EXPECT_EQ(VRDGetFirstShownViewData(Open("C:\\A.WK4")), nullptr);
    EXPECT_EQ(VRDGetFirstShownViewData(nullptr), nullptr);
}

TEST_F(DesktopTest, APreferenceIsFlippedAndReadByItsId)
{
    // With false as the last argument the given value is stored, here 0 as a known start. With
    // true the value passed is not what gets stored: two calls with 0 turn the preference to 1 and
    // back to 0.
    VRDSetPropertyTyped(app, 0, kVRDCmdFillListNames, 0, false);
    EXPECT_EQ(VRDGetPropertyText(app, 0, kVRDCmdFillListNames), 0u);
    VRDSetPropertyTyped(app, 0, kVRDCmdFillListNames, 0, true);
    EXPECT_EQ(VRDGetPropertyText(app, 0, kVRDCmdFillListNames), 1u);
    VRDSetPropertyTyped(app, 0, kVRDCmdFillListNames, 0, true);
    EXPECT_EQ(VRDGetPropertyText(app, 0, kVRDCmdFillListNames), 0u);
    VRDSetPropertyTyped(app, 0, 0x01FF0400, 1, false);  // no such member: ends quietly
}

}  // namespace
