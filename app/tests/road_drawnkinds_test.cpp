// A workbook whose sheet holds figures typed into B3:D3 and one drawn object of each kind a
// person sees on a sheet (a line with an arrowhead, a polygon, an ellipse, an arc, a rectangle,
// a picture, a text, a button and a document frame showing a view of the sheet's B2:D5 as
// printing places it), each made by its kind through the drawing's maker: saved, opened again
// without the picture's file, its cells A1:K11 painted as before (the typing left styles
// unused, so the style pool opens under other ids) and as the reference picture, the button a
// bevelled face with its caption in the middle both times, with nothing started on open; a
// click on the button while it is selected in the drawing presses nothing, and once it is not,
// hands its web link to the desktop's browser.
#include "road_fixture.h"

#include "draw/draw.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32process.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kSite = "https://example.org/vyn";

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

// From the near corner of the first cell to the far corner of the last, in drawing units.
DRRect Cells(SHcMVDS* ws, uint16_t column, uint16_t row, uint16_t lastColumn, uint16_t lastRow)
{
    DRRect r{};
    SHCellOffset(ws, &r.left, &r.top, column, row, 1, 0);
    SHCellOffset(ws, &r.right, &r.bottom, lastColumn, lastRow, 0, 0);
    return r;
}

// A bitmap file of 8 x 4 pixels, red on the left and blue on the right, rows bottom up.
void WriteBitmap(const std::string& path)
{
    std::vector<uint8_t> b = {'B', 'M'};
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    const auto put16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    constexpr uint32_t kWidth = 8, kHeight = 4, kPixels = kWidth * kHeight * 3;
    put32(54 + kPixels);
    put32(0);
    put32(54);
    put32(40);
    put32(kWidth);
    put32(kHeight);
    put16(1);
    put16(24);
    put32(0);
    put32(kPixels);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool left = x < kWidth / 2;  // blue, green, red
            b.push_back(left ? 0 : 0xFF);
            b.push_back(0);
            b.push_back(left ? 0xFF : 0);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

int Brightness(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
}

// What a person would miss on a push button's face lying at r in the picture: a highlight inside
// its top and left edges, a shadow inside its bottom and right ones, and a caption whose ink
// lies in the face's middle.
std::string FaceFaults(const ViewsPicture& p, const RECT& r)
{
    if (r.left < 0 || r.top < 0 || r.right > p.width || r.bottom > p.height || r.right - r.left < 20 ||
        r.bottom - r.top < 12)
        return "the button lies outside the picture";
    const auto at = [&](LONG x, LONG y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; };
    // The face is the colour just inside the top left corner's bevel.
    const uint32_t face = at(r.left + 3, r.top + 3);
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    std::string faults;
    const struct {
        const char* edge;
        uint32_t pixel;
        bool lighter;
    } edges[] = {
        {"top", at(midX, r.top + 1), true},
        {"left", at(r.left + 1, midY), true},
        {"bottom", at(midX, r.bottom - 2), false},
        {"right", at(r.right - 2, midY), false},
    };
    for (const auto& e : edges)
        if ((Brightness(e.pixel) > Brightness(face)) != e.lighter)
            faults += std::string(" the ") + e.edge + " edge is not " + (e.lighter ? "lighter" : "darker") +
                      " than the face;";
    LONG inkLeft = r.right, inkRight = r.left, inkTop = r.bottom, inkBottom = r.top;
    for (LONG y = r.top + 3; y < r.bottom - 3; ++y)
        for (LONG x = r.left + 3; x < r.right - 3; ++x)
            if (Brightness(at(x, y)) < Brightness(face) - 150) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y + 1);
            }
    if (inkLeft >= inkRight) return faults + " no caption;";
    if (std::abs((inkLeft + inkRight) / 2 - midX) > 2 || std::abs((inkTop + inkBottom) / 2 - midY) > 3)
        faults += " the caption is not in the middle;";
    return faults;
}

void SetLink(DRcHyperlinkPart* link, uint16_t type, const char* destination)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, type, kTKValShort);
    link->TypeAccess(&v, 32);
    TKValueClear(&v);
    TKValueSetString(&v, destination, 0);
    link->DestinationAccess(&v, 32);
    TKValueClear(&v);
}

class DrawnKinds : public RoadTest {
protected:
    // An object of the kind, over its rectangle, in the sheet's drawing.
    template <typename T>
    T* Make(TKClassId kind, const DRRect& at)
    {
        DRcDrawObject* made = DRMakeObject(kind);
        EXPECT_NE(made, nullptr) << "no maker for the kind";
        auto* o = static_cast<T*>(made);
        o->SetJournaling(false);
        o->bounds = at;
        model_->AddObject(o, 0);
        return o;
    }
    DRcLineShape* Line(TKClassId kind, std::initializer_list<WGLPOINT> points)
    {
        auto* o = Make<DRcLineShape>(kind, {0, 0, 0, 0});
        for (WGLPOINT p : points) o->Append(p, false);
        return o;
    }
    // Figures typed into B3:D3, each ended by the arrow to the next cell; the pointer back on A1.
    void TypeFigures()
    {
        Stroke(VK_DOWN);
        Stroke(VK_DOWN);
        for (const char* figure : {"120", "340", "560"}) {
            Stroke(VK_RIGHT);
            Type(figure);
        }
        Stroke(VK_RIGHT);
        Stroke(VK_HOME, false, true);
    }
    // One object of each kind on the first sheet, the picture read from a file of the folder.
    void Draw()
    {
        ws_ = FirstSheet(Workbook());
        model_ = ws_ ? SHGetSheetDrawModel(ws_) : nullptr;
        ASSERT_NE(model_, nullptr);
        const DRRect row2 = Cells(ws_, 1, 1, 3, 1);
        const int32_t middle = (row2.top + row2.bottom) / 2;
        DRcLineShape* line = Line(kDRLineKind, {{row2.left, middle}, {row2.right, middle}});
        line->SetStyleProperty(kDRElemArrowheads, kDRArrowLast);
        const DRRect f2 = Cells(ws_, 5, 1, 6, 2);
        DRcLineShape* polygon =
            Line(kDRPolygonKind,
                 {{f2.left, f2.bottom}, {(f2.left + f2.right) / 2, f2.top}, {f2.right, f2.bottom}});
        polygon->SetStyleProperty(kDRElemFill, 1);
        polygon->SetStyleProperty(kWsmFillColor, 12);
        auto* ellipse = Make<DRcEllipse>(kDREllipseKind, Cells(ws_, 1, 3, 2, 5));
        ellipse->SetStyleProperty(kDRElemFill, 1);
        ellipse->SetStyleProperty(kWsmFillColor, 5);
        auto* arc = Make<DRcArc>(kDRArcKind, Cells(ws_, 3, 3, 4, 5));
        arc->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth);
        Make<DRcRectangle>(kDRRectangleKind, Cells(ws_, 5, 3, 6, 5));
        W32SetDrive('D', root);
        WriteBitmap(root + "/logo.bmp");
        auto* picture = Make<DRcPicture>(kDRPictureKind, Cells(ws_, 1, 7, 2, 9));
        picture->LoadPicture("D:\\logo.bmp", 25);
        ASSERT_NE(picture->picture, 0u) << "the bitmap did not open";
        auto* text = Make<DRcTextObject>(kDRTextKind, Cells(ws_, 3, 7, 4, 9));
        text->SetLabel("Totals by region");
        auto* button = Make<DRcButton>(kDRButtonKind, Cells(ws_, 5, 7, 6, 8));
        button->SetLabel("Visit");
        SetLink(&button->link, kVRDLinkWeb, kSite);
        // A document frame over I2, as large as B2:D5, showing a view of B2:D5 placed as printing
        // places it (B2 first, no headings).
        auto* view = static_cast<SHViewDataBase*>(TKDSetNewView(ws_, ws_, 0, true));
        ASSERT_NE(view, nullptr);
        view->firstColumn = 1;
        view->firstRow = 1;
        view->displayOptions = kSHViewOwnOptions;
        const DRRect b2d5 = Cells(ws_, 1, 1, 3, 4);
        DRRect at = Cells(ws_, 8, 1, 8, 1);
        at.right = at.left + b2d5.right - b2d5.left;
        at.bottom = at.top + b2d5.bottom - b2d5.top;
        auto* frame =
            new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocumentFrame(ws_, kDREmbedKind, view, 1, &at, 0);
        frame->SetJournaling(false);
        model_->AddObject(frame, 0);
        Turn();
    }
    // The cells A1 to K11 of the cell pane, painted afresh.
    ViewsPicture Sheet()
    {
        RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
        Turn();
        const RECT first = OnScreen(kSHPaneMain, 0, 0), last = OnScreen(kSHPaneMain, 10, 10);
        origin_ = {first.left, first.top};
        return Picture({first.left, first.top, last.right, last.bottom});
    }
    // Where the button's window lies in the last picture of the cells.
    RECT InPicture(DRcButton* button)
    {
        if (!button || !button->MemberCount()) return {};
        TKcWindow* face = button->MemberView(0);
        int32_t x = 0, y = 0;
        TKWindowHostOffset(face, &x, &y);
        POINT at{x, y};
        ClientToScreen(face->host->nativeWindow, &at);
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        const LONG left = at.x - frame.left - origin_.x, top = at.y - frame.top - origin_.y;
        return {left, top, left + face->width, top + face->height};
    }
    // A click in the middle of the window, as a person clicks.
    void ClickMiddle(TKcWindow* window)
    {
        int32_t x = 0, y = 0;
        TKWindowHostOffset(window, &x, &y);
        POINT at{x + window->width / 2, y + window->height / 2};
        ClientToScreen(window->host->nativeWindow, &at);
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        Turn();
    }
    // The sheet's object of the kind, the first one.
    DRcDrawObject* Find(TKClassId kind)
    {
        for (uint32_t i = 0; model_ && i < model_->Count(); ++i)
            if (model_->At(i)->kind == kind) return model_->At(i);
        return nullptr;
    }

    SHcMVDS* ws_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    POINT origin_{};
};

TEST_F(DrawnKinds, TheReopenedSheetShowsEachKindAndTheButtonOpensItsLink)
{
    ASSERT_TRUE(Start());
    TypeFigures();
    ASSERT_NO_FATAL_FAILURE(Draw());
    const ViewsPicture drawn = Sheet();
    ASSERT_GT(drawn.width, 0);
    EXPECT_EQ(FaceFaults(drawn, InPicture(static_cast<DRcButton*>(Find(kDRButtonKind)))), "")
        << "the button as drawn";
    ASSERT_TRUE(SaveAs("kinds.vyn"));
    Stop();
    DisplayStop();
    std::remove((root + "/logo.bmp").c_str());  // the picture comes from the workbook now
    W32TakeProgramStarts();

    ASSERT_TRUE(Start(root + "/kinds.vyn"));
    ws_ = FirstSheet(Workbook());
    model_ = ws_ ? SHGetSheetDrawModel(ws_) : nullptr;
    ASSERT_NE(model_, nullptr);
    for (TKClassId kind : {kDRLineKind, kDRPolygonKind, kDREllipseKind, kDRArcKind, kDRRectangleKind,
                           kDRPictureKind, kDRTextKind, kDRButtonKind, kDREmbedKind})
        EXPECT_NE(Find(kind), nullptr) << "kind " << std::hex << kind << " is not back";
    const ViewsPicture opened = Sheet();
    EXPECT_EQ(FaceFaults(opened, InPicture(static_cast<DRcButton*>(Find(kDRButtonKind)))), "")
        << "the button as opened";
    EXPECT_EQ(ViewsCompareReference(opened, "drawn_kinds"), "");
    EXPECT_TRUE(opened.pixels == drawn.pixels) << "the workbook opens as it was drawn";
    EXPECT_TRUE(W32TakeProgramStarts().empty()) << "opening the workbook started something";

    auto* button = static_cast<DRcButton*>(Find(kDRButtonKind));
    ASSERT_NE(button, nullptr);
    ASSERT_GT(button->MemberCount(), 0u) << "the button has no window in the sheet's view";
    // Selected in the drawing, the button is being edited: a click on it goes to the drawing and
    // presses nothing.
    model_->selection.Select(button, false);
    ClickMiddle(button->MemberView(0));
    EXPECT_TRUE(W32TakeProgramStarts().empty()) << "a click on the selected button started something";
    model_->selection.Clear();
    ClickMiddle(button->MemberView(0));
    const std::vector<W32ProgramStart> starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u) << "the click started no browser";
    ASSERT_EQ(starts[0].argv.size(), 2u);
    EXPECT_EQ(starts[0].argv[1], kSite);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
