// What the workbook does with the notices it hears: the document's tab and scroll-bar
// preferences show and hide the bars of its current view under undo, a desktop setting of the
// number display redraws the worksheets the panes show, and the end of a merging load links the
// merged pages into their chains and gives the engine the zoom again, once.
#include "book/tests/window_fixture.h"

#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpaneframe.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddeskprefs.h"

namespace {

class NoticesTest : public BookWindowTest {
public:
    void Preference(uint32_t property, uint32_t value)
    {
        VRDSettingChange change{property, value};
        Command([&] {
            book_->OnNotice(nullptr, kVRDNoticeDisplaySetting, reinterpret_cast<uintptr_t>(&change));
        });
    }
    bool ScrollBarShowing()
    {
        TKcScrollBar* bar = TKPaneFrameScrollBar(window_->panes[0], 1);
        return bar && IsWindowVisible(bar->nativeWindow);
    }
};

TEST_F(NoticesTest, TheDocumentsTabAndScrollBarPreferencesShowAndHideTheBarsUnderUndo)
{
    ASSERT_TRUE(view_->viewFlags & kBKViewTabs);
    ASSERT_TRUE(Bar()->Visible());
    Preference(0x01740600, 0);
    EXPECT_FALSE(view_->viewFlags & kBKViewTabs);
    EXPECT_FALSE(Bar()->Visible());
    Preference(0x01740600, 0);  // already so: nothing to do
    EXPECT_FALSE(Bar()->Visible());
    Preference(0x01740600, 1);
    EXPECT_TRUE(view_->viewFlags & kBKViewTabs);
    EXPECT_TRUE(Bar()->Visible());
    Undo();
    EXPECT_FALSE(view_->viewFlags & kBKViewTabs);
    EXPECT_FALSE(Bar()->Visible());

    ASSERT_TRUE(view_->viewFlags & kBKViewScrollBars);
    Preference(0x01740601, 0);
    EXPECT_FALSE(view_->viewFlags & kBKViewScrollBars);
    EXPECT_FALSE(ScrollBarShowing());
    Preference(0x01740601, 1);
    EXPECT_TRUE(view_->viewFlags & kBKViewScrollBars);
    EXPECT_TRUE(ScrollBarShowing());
    Undo();
    EXPECT_FALSE(view_->viewFlags & kBKViewScrollBars);
    EXPECT_FALSE(ScrollBarShowing());
}

TEST_F(NoticesTest, ANumberDisplaySettingOfTheDesktopRedrawsTheShownWorksheets)
{
    HWND host = window_->host->nativeWindow;
    struct {
        uint32_t property;
        bool redraws;
    } cases[] = {{0x01740204, true}, {0x01740210, true}, {0x01740206, false}, {0x01740203, false}};
    for (const auto& c : cases) {
        W32PaintPending();
        RECT pending{};
        ASSERT_FALSE(GetUpdateRect(host, &pending, FALSE));
        TKValue value;
        TKValueInitRecord(&value);
        PREFChange change{c.property, &value};
        book_->OnNotice(nullptr, kCENoticePrefChanged, reinterpret_cast<uintptr_t>(&change));
        EXPECT_EQ(bool(GetUpdateRect(host, &pending, FALSE)), c.redraws) << std::hex << c.property;
    }
}

TEST_F(NoticesTest, TheEndOfAMergingLoadLinksTheMergedPagesAndIsHeardOnce)
{
    struct Document final : TKcLinkIface {
        TKcObject* GetNamedObject() override { return nullptr; }
    } document;
    constexpr uint32_t kMergeLoaded = 0x01007C9D;
    // The last page came in unlinked, as a merging load brings it.
    Command([&] { BKContentDetach(Page(2)->content, 0); });
    ASSERT_EQ(BKContentSheet(Page(2)->content), -1);
    book_->firstMerged = Page(2);
    book_->mergedCount = 1;
    folder_->displayScales[0] = folder_->displayScales[1] = 0;
    document.AddLink(book_, kMergeLoaded, 0);
    Command([&] { document.PostNotice(kMergeLoaded, 0); });
    EXPECT_EQ(BKContentSheet(Page(2)->content), 2);
    EXPECT_EQ(book_->mergedCount, 0u);
    EXPECT_EQ(book_->firstMerged, nullptr);
    EXPECT_EQ(folder_->displayScales[0], book_->verticalScale);
    EXPECT_EQ(folder_->displayScales[1], book_->horizontalScale);
    // The workbook no longer listens to the document's load.
    folder_->displayScales[0] = 0;
    document.PostNotice(kMergeLoaded, 0);
    EXPECT_EQ(folder_->displayScales[0], 0);
}

}  // namespace
