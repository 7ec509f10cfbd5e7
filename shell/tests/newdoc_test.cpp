// The NewDocument command: the checked file name, and an empty document with its window and
// its name, entered in the file index and handed back.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdnewdoc.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknameindex.h"

#include <string>

namespace {

// Starts a running application for each test and empties its file index afterwards, so every test
// begins with no document open and its counts start from zero.
class NewDocumentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    void TearDown() override
    {
        // The documents are gathered first and the iterator deleted before the index changes:
        // removing an entry during the walk would alter the index under the iterator. Each one
        // leaves the index before it is deleted, so the index never names a dead document.
        VRDcFileIndexIter* iter = VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterAll);
        std::vector<TKcObject*> docs;
        for (TKcObject* at = iter->First(); at; at = iter->Next()) docs.push_back(at);
        delete iter;
        for (TKcObject* doc : docs) {
            VRDRemoveFromFileIndex(app, static_cast<VRDcCNVardle*>(doc));
            delete doc;
        }
        // Makes every test also check that no prompt appeared that it had not expected.
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        AppTest::TearDown();
    }
    // NewDocument with the name (null: none), beside the document another names; the document
    // it hands back.
    TKcObject* New(const char* name, const char* beside = nullptr)
    {
        // Argument 0 takes the name, 5 the document to go beside, and 7 brings back the result.
        // All are initialised first, so those not set can still be cleared below.
        TKValue args[kVRDNewDocumentArgs];
        for (TKValue& a : args) TKValueInitRecord(&a);
        if (name) TKValueSetString(&args[0], name, 0);
        if (beside) TKValueSetString(&args[5], beside, 0);
        const TKCaught caught =
            TKCatch([&] { TKExecuteCommand(app, nullptr, kVRDCmdNewDocument, args, 8, 0, 0); });
        // Holds for refused names too: a refusal is a null result, not an error.
        EXPECT_EQ(caught.code, 0u) << std::hex << caught.code;
        TKcObject* doc =
            args[7].type == kTKValObject ? reinterpret_cast<TKcObject*>(args[7].payload) : nullptr;
        for (TKValue& a : args) TKValueClear(&a);
        return doc;
    }
    uint32_t Open() { return VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll); }
};

TEST_F(NewDocumentTest, ANameWithAForbiddenCharacterMakesNothingAndShowsNothing)
{
    // A question mark, a second colon, angle brackets behind leading blanks, and an asterisk.
    for (const char* name : {"BOOK?1", "A:B:C", "  C:\\BOOKS\\<NEW>", "PLAN*"}) {
        EXPECT_EQ(New(name), nullptr) << name;
        EXPECT_EQ(Open(), 0u) << name;
    }
}

TEST_F(NewDocumentTest, AnEmptyDocumentTakesItsNameAndOpensItsWindow)
{
    TKcObject* untitled = New(nullptr);
    ASSERT_NE(untitled, nullptr);
    EXPECT_TRUE(VRDDocGetFileName(untitled)->IsPlaceholder());
    EXPECT_NE(VRDDocFirstWindow(untitled), nullptr);
    TKcObject* named = New("  A:\\BOOK");
    ASSERT_NE(named, nullptr);
    char path[kVRDPathBuffer] = {};
    VRDDocGetFileName(named)->CopyPath(path, sizeof path);
    // The leading blanks are gone. Seven characters are compared, the length of A:\BOOK, so an
    // ending added to the name does not matter.
    EXPECT_EQ(std::string(path).substr(0, 7), "A:\\BOOK");
    EXPECT_EQ(Open(), 2u);
}

TEST_F(NewDocumentTest, ANewDocumentGoesAfterTheOneItsRecordNames)
{
    TKcObject* a = New("C:\\A.WK4");
    TKcObject* b = New("C:\\B.WK4");
    TKcObject* c = New("C:\\C.WK4", "C:\\A.WK4");
    VRDcFileIndexIter* iter = VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterAll);
    std::vector<TKcObject*> order;
    for (TKcObject* at = iter->First(); at; at = iter->Next()) order.push_back(at);
    delete iter;
    // C was made last but stands second, right behind A.
    EXPECT_EQ(order, (std::vector<TKcObject*>{a, c, b}));
}

}  // namespace
