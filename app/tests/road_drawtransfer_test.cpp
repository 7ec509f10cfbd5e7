// A drawn rectangle copied with the keys: a click on its band selects it, Ctrl+C and Ctrl+V put
// a second rectangle beside it (selected, painted on the cells), Ctrl+Z takes it away again;
// Insert duplicates it in one step; a right click on it opens its context menu, whose Copy and
// Paste do the same; while it is selected the worksheet's menus are grey; with a cell selected
// instead, Edit > Paste puts the copy at that cell; a
// picture that another program put on the clipboard pastes onto the cells as a picture object
// of its own size.
#include "road_fixture.h"

#include "draw/draw.h"
#include "platform/gfx/gfxmetafile.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32global.h"
#include "sheet/range/shcellformat.h"
#include "testsupport/png/views_png.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class DrawTransfer : public RoadTest {
protected:
    // A new workbook whose first sheet carries a rectangle over B2:D5 with a band around it.
    DRcDrawObject* StartWithRectangle()
    {
        if (!Start()) return nullptr;
        BKcMViewDSet* book = Workbook();
        ws_ = book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                      : nullptr;
        model_ = ws_ ? SHGetSheetDrawModel(ws_) : nullptr;
        if (!model_) return nullptr;
        DRRect r{};
        SHCellOffset(ws_, &r.left, &r.top, 1, 1, 1, 0);
        SHCellOffset(ws_, &r.right, &r.bottom, 3, 4, 0, 0);
        auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        model_->AddObject(shape, 0);
        shape->SetValue(kDRValueFrameShown, 1, 0);
        shape->SetValue(kDRValueFrameStyle, 3, 0);
        shape->SetValue(kDRValueFrameColour, 12, 0);
        shape->UpdateAnchors(0);
        DRModelInvalidateViews(model_);
        Turn();
        return shape;
    }

    // A point in drawing units where the screen shows it, from the places of B2 and G8.
    POINT Screen(WGLPOINT p)
    {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        SHCellOffset(ws_, &x0, &y0, 1, 1, 1, 0);
        SHCellOffset(ws_, &x1, &y1, 6, 7, 1, 0);
        const RECT b2 = OnScreen(kSHPaneMain, 1, 1), g8 = OnScreen(kSHPaneMain, 6, 7);
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        return {frame.left + b2.left + LONG(int64_t(p.x - x0) * (g8.left - b2.left) / (x1 - x0)),
                frame.top + b2.top + LONG(int64_t(p.y - y0) * (g8.top - b2.top) / (y1 - y0))};
    }
    void Click(POINT at)
    {
        W32InputMouseMove(at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        Turn();
    }
    // A click in the middle of the band left of the rectangle.
    void ClickBand(const DRcDrawObject* shape)
    {
        const DRRect b = shape->bounds;
        const DRRect inner = static_cast<const DRcFramedObject*>(shape)->GetInnerRect();
        Click(Screen({(b.left + inner.left) / 2, (b.top + b.bottom) / 2}));
    }
    // A right click on the band (at quarters of its height, the middle unless told, so that two
    // clicks are no double click), with the texts of the popup it opens read inside the popup's
    // loop before the key picks one of them.
    std::vector<std::string> RightClickBand(const DRcDrawObject* shape, int key, int32_t quarters = 2)
    {
        std::vector<std::string> texts;
        W32QueueModalAction([&texts, key](HWND) {
            HMENU menu = W32TrackedMenu();
            for (INT i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                char text[300] = {};
                GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
                if (*text) texts.push_back(std::string(text).substr(0, std::string(text).find('\t')));
            }
            W32InputKey(key, true);
            W32InputKey(key, false);
        });
        const DRRect b = shape->bounds;
        const DRRect inner = static_cast<const DRcFramedObject*>(shape)->GetInnerRect();
        RightClick(Screen({(b.left + inner.left) / 2, b.top + (b.bottom - b.top) * quarters / 4}));
        return texts;
    }
    // What the screen shows of the drawing units' rectangle, painted afresh.
    ViewsPicture Shown(const DRRect& r)
    {
        RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
        Turn();
        const POINT a = Screen({r.left, r.top}), b = Screen({r.right, r.bottom});
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        return Picture({a.x - frame.left, a.y - frame.top, b.x - frame.left, b.y - frame.top});
    }

    SHcMVDS* ws_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
};

TEST_F(DrawTransfer, CtrlCAndCtrlVPutASecondRectangleBesideTheFirstAndCtrlZTakesItAway)
{
    DRcDrawObject* shape = StartWithRectangle();
    ASSERT_NE(shape, nullptr);
    const DRRect b = shape->bounds;
    // The strip below the rectangle's bottom edge that only the copy covers.
    const DRRect strip{b.left + kDRPasteOffset, b.bottom + 10, b.right + kDRPasteOffset,
                       b.bottom + kDRPasteOffset};
    const ViewsPicture empty = Shown(strip);

    ClickBand(shape);
    ASSERT_EQ(model_->selection.Count(), 1u) << "the click on the band selects the rectangle";
    Stroke('C', false, true);
    Stroke('V', false, true);
    ASSERT_EQ(model_->Count(), 2u) << "Ctrl+V pastes a second rectangle";
    DRcDrawObject* copy = model_->At(1);
    EXPECT_EQ(copy->kind, shape->kind);
    EXPECT_EQ(copy->bounds.left, b.left + kDRPasteOffset) << "right of the first";
    EXPECT_EQ(copy->bounds.top, b.top + kDRPasteOffset) << "and below it";
    EXPECT_EQ(copy->bounds.right - copy->bounds.left, b.right - b.left) << "its size kept";
    EXPECT_EQ(copy->Value(kDRValueFrameStyle), 3) << "its band kept";
    ASSERT_EQ(model_->selection.Count(), 1u);
    EXPECT_EQ(model_->selection.ObjectAt(0), copy) << "the copy is selected";
    EXPECT_FALSE(Shown(strip).pixels == empty.pixels) << "the copy shows below the first";

    Stroke('Z', false, true);
    EXPECT_EQ(model_->Count(), 1u) << "undo takes the copy away";
    EXPECT_EQ(model_->selection.Count(), 0u);
    EXPECT_TRUE(Shown(strip).pixels == empty.pixels) << "and the cells show as before";
}

TEST_F(DrawTransfer, InsertDuplicatesTheSelectedRectangleInOneStep)
{
    DRcDrawObject* shape = StartWithRectangle();
    ASSERT_NE(shape, nullptr);
    const DRRect b = shape->bounds;
    ClickBand(shape);
    ASSERT_EQ(model_->selection.Count(), 1u);
    Stroke(VK_INSERT);
    ASSERT_EQ(model_->Count(), 2u) << "Insert duplicates the rectangle";
    DRcDrawObject* copy = model_->At(1);
    EXPECT_EQ(copy->kind, shape->kind);
    EXPECT_EQ(copy->bounds.left, b.left + kDRPasteOffset);
    EXPECT_EQ(copy->bounds.bottom - copy->bounds.top, b.bottom - b.top);
    EXPECT_EQ(model_->selection.ObjectAt(0), copy) << "the duplicate is selected";
    Stroke('Z', false, true);
    EXPECT_EQ(model_->Count(), 1u) << "one undo takes the duplicate away";
    EXPECT_EQ(model_->At(0), shape);
}

TEST_F(DrawTransfer, ARightClickOnTheRectangleOpensItsMenuWhoseCopyAndPasteGiveASecond)
{
    DRcDrawObject* shape = StartWithRectangle();
    ASSERT_NE(shape, nullptr);
    ClickBand(shape);
    ASSERT_EQ(model_->selection.Count(), 1u);
    EXPECT_EQ(RightClickBand(shape, 'C'), (std::vector<std::string>{"Cu&t", "&Copy", "&Paste"}));
    EXPECT_EQ(model_->Count(), 1u) << "Copy leaves the drawing as it is";
    EXPECT_EQ(model_->selection.ObjectAt(0), shape) << "and the rectangle selected";
    RightClickBand(shape, 'P', 3);
    ASSERT_EQ(model_->Count(), 2u) << "Paste from the menu gives a second rectangle";
    EXPECT_EQ(model_->At(1)->kind, shape->kind);
    EXPECT_EQ(model_->At(1)->bounds.left, shape->bounds.left + kDRPasteOffset);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// Whether the bar's menus of the texts show grey, as the native bar has them.
std::vector<bool> Greyed(HWND frame, const std::vector<std::string>& texts)
{
    std::vector<bool> grey;
    HMENU bar = GetMenu(frame);
    for (const std::string& want : texts)
        for (INT i = 0; bar && i < GetMenuItemCount(bar); ++i) {
            char text[300] = {};
            GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
            if (want == text) grey.push_back(GetMenuState(bar, UINT(i), MF_BYPOSITION) & MF_GRAYED);
        }
    return grey;
}

TEST_F(DrawTransfer, WhileTheRectangleIsSelectedTheWorksheetsMenusAreGrey)
{
    DRcDrawObject* shape = StartWithRectangle();
    ASSERT_NE(shape, nullptr);
    const std::vector<std::string> sheetMenus = {"&Range", "F&ormat", "&Data"};
    const std::vector<std::string> others = {"&File", "&Edit", "&Insert"};
    EXPECT_EQ(Greyed(MainWindow(), sheetMenus), (std::vector<bool>{false, false, false}));
    ClickBand(shape);
    ASSERT_EQ(model_->selection.Count(), 1u);
    EXPECT_EQ(Greyed(MainWindow(), sheetMenus), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Greyed(MainWindow(), others), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(VRDGetApp()->commandStates[0], 1u) << "Paste is offered for the rectangle";
    Click(CellPoint(Workbook(), 5, 9));  // F10
    ASSERT_EQ(model_->selection.Count(), 0u);
    EXPECT_EQ(Greyed(MainWindow(), sheetMenus), (std::vector<bool>{false, false, false}))
        << "a cell selected offers the worksheet's menus again";
}

TEST_F(DrawTransfer, PastedOnACellTheCopyLandsThereAndACutTakesTheRectangleAway)
{
    DRcDrawObject* shape = StartWithRectangle();
    ASSERT_NE(shape, nullptr);
    const DRRect b = shape->bounds;
    ClickBand(shape);
    ASSERT_EQ(model_->selection.Count(), 1u);
    PickFromMenu('E', 'C');
    Click(CellPoint(Workbook(), 5, 9));  // F10
    ASSERT_EQ(model_->selection.Count(), 0u) << "the cell click leaves the drawn objects";
    PickFromMenu('E', 'P');
    ASSERT_EQ(model_->Count(), 2u) << "Edit > Paste pastes the rectangle";
    int32_t x = 0, y = 0;
    SHCellOffset(ws_, &x, &y, 5, 9, 1, 0);
    EXPECT_EQ(model_->At(1)->bounds.left, x) << "at the cell's corner";
    EXPECT_EQ(model_->At(1)->bounds.top, y);
    EXPECT_EQ(model_->At(1)->bounds.bottom - model_->At(1)->bounds.top, b.bottom - b.top);

    ClickBand(shape);
    ASSERT_EQ(model_->selection.Count(), 1u);
    Stroke('X', false, true);
    ASSERT_EQ(model_->Count(), 1u) << "Ctrl+X cuts the selected rectangle";
    EXPECT_NE(model_->At(0), shape);
    Stroke('V', false, true);
    EXPECT_EQ(model_->Count(), 2u) << "and Ctrl+V brings it back";
}

// A picture of the graphics library's saved form, 2540 by 1270 hundredths of a millimetre (an
// inch by half an inch), its two pixels blue and green.
std::string SavedPicture()
{
    std::string b = "VYNMETA1";
    auto put = [&](uint32_t v) {
        for (int s = 0; s < 32; s += 8) b.push_back(char(v >> s & 0xFF));
    };
    for (uint32_t v : {1u, 2540u, 1270u, 1u, 2u, 1u, 0xFF0000FFu, 0xFF00FF00u}) put(v);
    return b;
}

TEST_F(DrawTransfer, APictureOnTheClipboardPastesOntoTheCellsAtItsOwnSize)
{
    DRcDrawObject* shape = StartWithRectangle();
    ASSERT_NE(shape, nullptr);
    const std::string bytes = SavedPicture();
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(WGLPictureClipboardFormat(), block);
    CloseClipboard();

    Click(CellPoint(Workbook(), 5, 9));  // F10
    Stroke('V', false, true);
    ASSERT_EQ(model_->Count(), 2u) << "Ctrl+V pastes the picture";
    DRcDrawObject* picture = model_->At(1);
    EXPECT_EQ(picture->kind, kDRPictureKind);
    int32_t x = 0, y = 0;
    SHCellOffset(ws_, &x, &y, 5, 9, 1, 0);
    EXPECT_EQ(picture->bounds.left, x + kDRPasteOffset);
    EXPECT_EQ(picture->bounds.top, y + kDRPasteOffset);
    EXPECT_EQ(picture->bounds.right - picture->bounds.left, 1440) << "an inch";
    EXPECT_EQ(picture->bounds.bottom - picture->bounds.top, 720);
    EXPECT_EQ(model_->selection.ObjectAt(0), picture) << "and selects it";
    const ViewsPicture shown = Shown(picture->bounds);
    EXPECT_TRUE(std::find(shown.pixels.begin(), shown.pixels.end(), 0x0000FFu) != shown.pixels.end())
        << "its blue half shows";
    Stroke('Z', false, true);
    EXPECT_EQ(model_->Count(), 1u) << "undo takes it away";
}

}  // namespace
