// The windows of a document container: the window numbers they take, their default captions
// and names, and the container's index of them.
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrdframeworktool.h"

#include "shell/vrdarchive.h"
#include "shell/vrdstreamrecords.h"
#include "testsupport/shell/archive_fixture.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"

#include <string>
#include <vector>

namespace {

// Each test gets an empty document, made after the base set-up and deleted before the base
// tear-down. Tests that replace the document must leave the new one in doc, because TearDown
// deletes whatever is there.
class CNViewsTest : public ShellLanguageTest {
protected:
    CNViewsTest() : ShellLanguageTest(false) {}
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        doc = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
    }
    void TearDown() override
    {
        delete doc;
        ShellLanguageTest::TearDown();
    }
    // A view of the document carrying the number (0: none), listed after the others.
    VRDcCNVDS* View(uint16_t number)
    {
        auto* view = new (kTKAllocTracked, kTKGeneralPool) VRDcCNVDS(doc, 0);
        // The number is written straight into the field, which puts no caption in the container's
        // index. A test that needs an index entry calls AssignNumber or adds one itself.
        view->number = number;
        doc->views.Insert(&view->viewLink, doc->views.Last(), 0);
        return view;
    }
    std::string Name(VRDcCNVDS* view)
    {
        char buffer[kTKNameBytes];
        view->GetName(buffer, sizeof buffer);
        return buffer;
    }

    VRDcCNVardle* doc = nullptr;
};

// The number chosen is the lowest one above zero that no other view carries, whatever their order:
// 1, 2 and 4 give 3, and a lone 5 gives 1. Views with number 0 take up nothing.
TEST_F(CNViewsTest, NewWindowTakesTheSmallestFreeNumber)
{
    const struct {
        const char* id;
        std::vector<uint16_t> others;
        uint16_t number;
    } cases[] = {
        {"gap", {1, 2, 4}, 3}, {"unordered", {3, 1, 2}, 4}, {"none", {}, 1}, {"unnumbered", {0, 0}, 1},
        {"high", {5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A new document for each case keeps the numbers of the case before from counting as
        // taken.
        delete doc;
        doc = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        for (uint16_t n : c.others) View(n);
        VRDcCNVDS* view = View(0);
        view->InitAfterCreate();
        EXPECT_EQ(view->number, c.number);
        // Initialising gives the view a number but no position; the rectangle keeps its unplaced
        // mark.
        EXPECT_EQ(view->rect[0], int32_t(kVRDUnplaced));
        EXPECT_EQ(Name(view), "View" + std::to_string(c.number));
    }
}

TEST_F(CNViewsTest, ACaptionTakenInTheIndexIsPassedOver)
{
    // This view has number 0, so by numbers alone 1 would be free. Its title "View1" is in the
    // index, however, and the new view has to go on to 2 to keep captions unique.
    VRDcCNVDS* titled = View(0);
    titled->SetName("View1");
    doc->ViewIndex()->GetEntry(titled, kTKEntryAdd, 0);
    // The entry was added directly through the index, so the view's own flag is set by hand to
    // agree with it.
    titled->indexed = true;
    VRDcCNVDS* view = View(0);
    view->AssignNumber();
    EXPECT_EQ(view->number, 2);
    EXPECT_EQ(doc->ViewIndex()->Find("View2"), view);
    EXPECT_EQ(doc->ViewIndex()->Find("View1"), titled);
    // A view that already has a number keeps it.
    view->number = 9;
    view->AssignNumber();
    EXPECT_EQ(view->number, 9);
}

// A name has to match the whole caption, capitals included. The prefix alone, the number alone or
// a longer number such as "View70" does not match.
TEST_F(CNViewsTest, NamesMatchTheCaptionOrTheDefaultCaption)
{
    VRDcCNVDS* view = View(7);
    EXPECT_EQ(Name(view), "View7");
    for (const char* text : {"View7"}) EXPECT_TRUE(view->MatchName(text, nullptr)) << text;
    for (const char* text : {"View70", "View 7", "view7", "Xiew7", "7", "", "View"})
        EXPECT_FALSE(view->MatchName(text, nullptr)) << text;

    // A title replaces the number, which falls back to 0, so the old default caption "View7" stops
    // matching.
    view->SetName("Budget");
    EXPECT_EQ(view->number, 0);
    EXPECT_EQ(Name(view), "Budget");
    EXPECT_TRUE(view->MatchName("Budget", nullptr));
    EXPECT_FALSE(view->MatchName("budget", nullptr));
    EXPECT_FALSE(view->MatchName("View7", nullptr));

    // The default caption that does not fit the buffer is the prefix alone.
    VRDcCNVDS* other = View(12345);
    // "View12345" needs ten bytes with its closing zero. Cutting it to fit seven would give
    // "View12", which could be the caption of another window, so the number is left out
    // altogether.
    char small[7];
    other->GetName(small, sizeof small);
    EXPECT_STREQ(small, "View");
}

TEST_F(CNViewsTest, IndexOfWindows)
{
    VRDcCNViewIDX* index = doc->ViewIndex();
    EXPECT_TRUE(index->ValidateName("Sheet A"));
    EXPECT_FALSE(index->ValidateName("Auxiliary View"));
    EXPECT_FALSE(index->ValidateName(""));
    EXPECT_FALSE(index->ValidateName(std::string(284, 'n').c_str()));
    // These names come from the index itself, as the document has no views yet. They are numbered
    // from 0, and null after the third marks the end.
    EXPECT_STREQ(index->GetEntryName(0), "Desktop View");
    EXPECT_STREQ(index->GetEntryName(2), "View Kinds");
    EXPECT_EQ(index->GetEntryName(3), nullptr);
    EXPECT_TRUE(index->AcceptsId(0x01007C2A));
    EXPECT_FALSE(index->AcceptsId(0x01007C27));
    // A view that goes leaves the index.
    VRDcCNVDS* view = View(0);
    view->AssignNumber();
    ASSERT_EQ(index->Find("View1"), view);
    delete view;
    EXPECT_EQ(index->Find("View1"), nullptr);
}

TEST_F(CNViewsTest, WindowRecordKeepsPlacementNumberAndTitle)
{
    VRDcCNVDS* titled = View(0);
    titled->SetName("Budget view");
    // Only two of the four values are set, so the check after loading shows that each one is kept
    // separately and that an unset one stays unset.
    titled->rect[0] = 40;
    titled->rect[3] = 300;
    VRDcCNVDS* plain = View(5);
    auto stream = Make<TKcMemoryStream>();
    auto archive = Make<VRDcStreamArchive>();
    TKObjectNumbers numbers;
    // The third field takes the archive for reading and the fourth the one for writing. A save
    // therefore leaves the third field and the load map null, and the loading record below swaps
    // the two archives.
    TKArchiveRecord saving{0, 1, nullptr, archive.get(), &numbers, nullptr};
    archive->record = &saving;
    archive->Open(stream.get(), kTKArchiveWriting);
    // The views are loaded below in this same order, titled first; swapping either pair would give
    // each view the other's record.
    titled->Save(&saving);
    plain->Save(&saving);
    archive->Close();
    EXPECT_NE(StreamBytes(stream.get())
                  .find(Record(kVRDTagWindow, Word(kVRDUnplaced) + Word(kVRDUnplaced) + Word(kVRDUnplaced) +
                                                  Word(kVRDUnplaced) + Half(5) + Half(0))),
              std::string::npos)
        << "a placement never set is saved unset";

    // Loading into a new document shows that the names and numbers come from the stream and not
    // from the views that were saved.
    delete doc;
    doc = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
    // Writing left the position at the end of the stream, so it goes back to the start before the
    // archive opens it for reading.
    stream->Seek(0, kTKSeekStart);
    TKLoadMap map;
    TKArchiveRecord loading{0, 1, archive.get(), nullptr, &numbers, &map};
    archive->record = &loading;
    archive->Open(stream.get(), kTKArchiveReading);
    VRDcCNVDS* first = View(0);
    first->Load(&loading);
    VRDcCNVDS* second = View(0);
    second->Load(&loading);
    // Both loads share this map, so it is freed only after the second.
    TKLoadMapFree(&map);
    EXPECT_EQ(Name(first), "Budget view");
    EXPECT_EQ(first->number, 0);  // a title drops the number
    EXPECT_EQ(first->rect[0], 40);
    EXPECT_EQ(first->rect[1], int32_t(kVRDUnplaced));
    EXPECT_EQ(first->rect[3], 300);
    // No title was saved for this view; its caption is built again from the loaded number 5.
    EXPECT_EQ(Name(second), "View5");
    EXPECT_EQ(second->number, 5);
}

}  // namespace
