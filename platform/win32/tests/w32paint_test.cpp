// Update regions, WM_PAINT from the queue, BeginPaint and EndPaint, window DCs and their
// clipping, and scrolling, on windows painted into their top-level backing surfaces.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// PaintProc adds one of these for each WM_PAINT it answers: the window, its update box in client
// coordinates, and what BeginPaint left in fErase. The tests read them in order, so the vector
// also shows who painted first.
struct Paint {
    HWND hwnd;
    RECT rc;
    BOOL erase;
};
// A window procedure has no link to the fixture, so it reports through these globals. SetUp
// empties them, because the messages TearDown dispatches can still add entries after a test has
// ended.
std::vector<Paint> paints;
std::vector<HWND> erased;
COLORREF paintColour = RGB(255, 0, 0);
// Nonzero tells BeginPaint that the background is done, although PaintProc draws nothing for it.
// The client pixels thus change through the fill in WM_PAINT and not through the erase.
LRESULT eraseAnswer = 1;

// Paints its update box in paintColour.
LRESULT PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        erased.push_back(hwnd);
        return eraseAnswer;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint sends the erase message and validates the update region, so an entry in
        // erased comes before the one in paints. Without this call the window would stay invalid
        // and Pump would be handed WM_PAINT for ever.
        HDC dc = BeginPaint(hwnd, &ps);
        paints.push_back(Paint{hwnd, ps.rcPaint, ps.fErase});
        // Far larger than any window made here, in every direction, so the pixels that change show
        // the clip of the DC and not the shape of this rectangle.
        RECT all{-1000, -1000, 1000, 1000};
        HBRUSH b = CreateSolidBrush(paintColour);
        FillRect(dc, &all, b);  // the DC keeps it to the update region
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class W32Paint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registered once for the whole suite, since a second registration under the same name
        // would fail. The class brush does not show in client areas, as PaintProc answers
        // WM_ERASEBKGND itself.
        WNDCLASSA wc{};
        wc.lpfnWndProc = PaintProc;
        wc.lpszClassName = "VynPaintTest";
        wc.hbrBackground = COLOR_WINDOW + 1;
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        paints.clear();
        erased.clear();
        paintColour = RGB(255, 0, 0);
        eraseAnswer = 1;
    }
    void TearDown() override
    {
        // Destroying a top window takes its children with it, so only top windows are kept in
        // made. The queue is drained afterwards so that nothing left in it reaches the next test.
        for (HWND h : made) DestroyWindow(h);
        made.clear();
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    // The window is visible from the start and so has a paint pending until Pump runs. The tests
    // treat client coordinates and surface coordinates as equal for this style; the caption test
    // needs a frame and makes its own window.
    HWND Top(INT w = 100, INT h = 80)
    {
        HWND t = CreateWindowExA(0, "VynPaintTest", "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, w, h, 0, 0, 0,
                                 nullptr);
        made.push_back(t);
        return t;
    }
    // Positions count from the parent's client corner. The child is not added to made and lives as
    // long as its parent.
    HWND Child(HWND parent, INT x, INT y, INT w, INT h, DWORD style = 0)
    {
        return CreateWindowExA(0, "VynPaintTest", "child", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               0, 0, nullptr);
    }
    // Takes every message and hands it on, as a message loop does; answers the WM_PAINT
    // windows in the order they came.
    std::vector<HWND> Pump()
    {
        // Only WM_PAINT taken from the queue is listed. Paints sent directly by UpdateWindow or
        // RedrawWindow show up in paints alone. The loop ends because PaintProc validates whatever
        // it is asked to paint.
        std::vector<HWND> order;
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_PAINT) order.push_back(m.hwnd);
            DispatchMessageA(&m);
        }
        return order;
    }
    static COLORREF At(HWND top, INT x, INT y)
    {
        // Cairo may hold back drawing, so the surface is flushed before its memory is read. The
        // stride counts bytes, which is why the row offset is added before the cast to 32-bit
        // pixels.
        cairo_surface_t* s = W32WindowSurface(top);
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s));
        // The pixel holds red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has
        // them the other way round. 0xFF0000FF is blue and comes back as RGB(0, 0, 255). The
        // coordinates are surface pixels and must lie inside the surface.
        uint32_t p = row[x];
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    // A test that destroys a top window itself must take it out of here, or TearDown would destroy
    // it a second time.
    std::vector<HWND> made;
};

TEST_F(W32Paint, PaintComesAfterPostedMessagesParentsFirstUntilValidated)
{
    HWND top = Top();
    HWND child = Child(top, 10, 10, 20, 20);
    // Uses up the paints from showing the two windows. They remain in paints and are part of the
    // count checked at the end.
    Pump();
    PostMessageA(top, WM_USER, 0, 0);
    InvalidateRect(top, nullptr, FALSE);  // without WS_CLIPCHILDREN the child is repainted too
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.hwnd, top);
    // Taken but not painted, it comes again; a filter outside WM_PAINT does not see it.
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&m, top, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageA(&m, 0, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(Pump(), (std::vector<HWND>{top, child}));
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    // A window of WS_CLIPCHILDREN keeps its children out of its invalidation.
    SetWindowLongA(top, GWL_STYLE, static_cast<LONG>(GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN));
    InvalidateRect(top, nullptr, FALSE);
    EXPECT_EQ(Pump(), (std::vector<HWND>{top}));
    // The child starts at 10, 10, so this part is 2 to 4 in its coordinates. RDW_ALLCHILDREN
    // reaches it although the parent now has WS_CLIPCHILDREN.
    RECT part{12, 12, 14, 14};
    RedrawWindow(top, &part, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_EQ(Pump(), (std::vector<HWND>{top, child}));
    ASSERT_EQ(paints.size(), 7u);  // two at showing, then 2, 1 and 2
    EXPECT_EQ(paints.back().rc.left, 2);  // the child's part, in its own coordinates
    EXPECT_EQ(paints.back().rc.right, 4);
}

TEST_F(W32Paint, BeginPaintErasesClipsAndValidates)
{
    HWND top = Top();
    Pump();
    EXPECT_EQ(At(top, 50, 50), RGB(255, 0, 0));
    // The window is red by now; a second colour tells repainted pixels from untouched ones.
    paintColour = RGB(0, 0, 255);
    paints.clear();
    erased.clear();
    // Right and bottom are exclusive: column 29 and row 24 are the last ones painted, and column
    // 30 keeps the old red.
    RECT r{20, 20, 30, 25};
    InvalidateRect(top, &r, TRUE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.right, 30);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rc.top, 20);
    EXPECT_EQ(paints[0].rc.bottom, 25);
    EXPECT_FALSE(paints[0].erase);
    EXPECT_EQ(erased, (std::vector<HWND>{top}));
    EXPECT_EQ(At(top, 20, 20), RGB(0, 0, 255));
    EXPECT_EQ(At(top, 29, 24), RGB(0, 0, 255));
    EXPECT_EQ(At(top, 30, 24), RGB(255, 0, 0));  // outside the update region
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    // An erase answered 0 leaves fErase set; validating takes a part away.
    eraseAnswer = 0;
    InvalidateRect(top, nullptr, TRUE);
    RECT keep{0, 0, 100, 40};
    // Of the 80 invalid rows the first 40 are taken away, so the box BeginPaint reports starts at
    // row 40.
    ValidateRect(top, &keep);
    Pump();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_TRUE(paints[1].erase);
    EXPECT_EQ(paints[1].rc.top, 40);
}

TEST_F(W32Paint, WindowDCsLeaveOutChildrenAndSiblingsAbove)
{
    HWND top = Top();
    HWND below = Child(top, 10, 10, 40, 40, WS_CLIPSIBLINGS);
    HWND above = Child(top, 30, 30, 40, 40);
    // Sets the order outright, so the test does not rest on where creation puts a new child.
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    // Added only after everything has been painted red, so any black or grey seen later comes from
    // the two fills below.
    SetWindowLongA(top, GWL_STYLE, static_cast<LONG>(GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN));
    HDC dc = GetDC(top);
    RECT all{0, 0, 100, 80};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(top, dc);
    EXPECT_EQ(At(top, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(At(top, 15, 15), RGB(255, 0, 0));  // the child kept its pixels
    dc = GetDC(below);
    // The rectangle is larger than this 40 by 40 child, whose area on the surface is 10 to 50.
    // Point 15, 15 belongs to it alone, while 35, 35 also lies under the sibling at 30 to 70,
    // which WS_CLIPSIBLINGS keeps out of the DC.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(below, dc);
    EXPECT_EQ(At(top, 15, 15), RGB(128, 128, 128));
    EXPECT_EQ(At(top, 35, 35), RGB(255, 0, 0));  // the sibling above covers it
    EXPECT_EQ(WindowFromDC(dc), 0u);  // released
    // Hiding the sibling uncovers what it hid: it is painted again.
    paints.clear();
    ShowWindow(above, SW_HIDE);
    Pump();
    bool belowPainted = false;
    // The parent may be painted as well, so the test looks for this window and does not fix the
    // number of paints.
    for (const Paint& p : paints) belowPainted |= p.hwnd == below;
    EXPECT_TRUE(belowPainted);
    // This spot was red under the sibling too, so belowPainted is what proves the repaint.
    EXPECT_EQ(At(top, 35, 35), RGB(255, 0, 0));
}

TEST_F(W32Paint, RedrawWindowAndUpdateWindowPaintAtOnce)
{
    HWND top = Top();
    HWND child = Child(top, 0, 0, 10, 10);
    Pump();
    paints.clear();
    RedrawWindow(top, nullptr, 0, 0x185);
    // Nothing was pumped since the call, so both paints ran inside it, parent before child.
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].hwnd, top);
    EXPECT_EQ(paints[1].hwnd, child);
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(child);
    EXPECT_EQ(paints.size(), 3u);
    UpdateWindow(child);  // nothing left to paint
    EXPECT_EQ(paints.size(), 3u);
    // Asks for a WM_PAINT although no part of the window is invalid, so Pump still finds one for
    // the child.
    RedrawWindow(child, nullptr, 0, RDW_INTERNALPAINT);
    EXPECT_EQ(Pump(), (std::vector<HWND>{child}));
    ShowWindow(top, SW_HIDE);
    InvalidateRect(top, nullptr, TRUE);  // a hidden window has nothing to paint
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(W32Paint, ScrollingMovesPixelsAndRepaintsWhatItUncovers)
{
    HWND top = Top(40, 40);
    Pump();
    HDC dc = GetDC(top);
    RECT stripe{0, 10, 40, 12};
    FillRect(dc, &stripe, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(top, dc);
    RECT pending{0, 30, 40, 32};
    // Leaves the whole window valid, so the pending strip below is the only update region when the
    // scroll starts.
    ValidateRect(top, nullptr);
    InvalidateRect(top, &pending, FALSE);
    RECT uncovered{};
    // Five rows up: the black stripe at rows 10 and 11 lands on 5 and 6, and rows 35 to 39 have no
    // source. That is one rectangle, hence SIMPLEREGION.
    EXPECT_EQ(ScrollWindowEx(top, 0, -5, nullptr, nullptr, 0, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 35);
    EXPECT_EQ(uncovered.bottom, 40);
    EXPECT_EQ(At(top, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(At(top, 5, 10), RGB(255, 0, 0));
    RECT update{};
    // The pending strip 30 to 32 is now 25 to 27. Joined with the uncovered 35 to 40 it gives a
    // box from 25 to 40, which also spans the valid rows between them.
    GetUpdateRect(top, &update, FALSE);
    EXPECT_EQ(update.top, 25);  // the pending part moved with its pixels
    EXPECT_EQ(update.bottom, 40);
}

// Every direction, on the top window and on a child away from the surface's corner: each pixel
// the scroll keeps shows what stood dx, dy before it, and nothing outside the window changes.
TEST_F(W32Paint, ScrollingMovesEveryKeptPixelFromItsSource)
{
    struct Case {
        bool child;
        INT dx, dy;
    };
    // Source and target overlap, so both signs of each axis matter: a copy running the wrong way
    // would read pixels it had already overwritten.
    const Case cases[] = {{false, 0, 5}, {false, 0, -5},  {false, 7, 0}, {false, -7, 0},
                          {false, 3, 4}, {false, -3, -4}, {true, 0, 5},  {true, -6, 2}};
    auto In = [](const RECT& r, INT x, INT y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    // Gives each 4 by 4 block its own colour, so a pixel from the wrong block is noticed. Pixel
    // 13, 22 is in column 3 and row 5 and gets RGB(75, 125, 90). The highest value is 9 * 25 =
    // 225, which still fits a byte.
    auto block = [](INT x, INT y) {
        return RGB(static_cast<BYTE>(x / 4 * 25), static_cast<BYTE>(y / 4 * 25), 90);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "child " << c.child << " dx " << c.dx << " dy " << c.dy);
        HWND top = Top(40, 40);
        HWND target = c.child ? Child(top, 8, 6, 24, 24) : top;
        Pump();
        // The top window lacks WS_CLIPCHILDREN, so its DC draws across the child and the pattern
        // runs on unbroken through it.
        HDC dc = GetDC(top);
        for (INT y = 0; y < 40; y += 4) {
            for (INT x = 0; x < 40; x += 4) {
                RECT r{x, y, x + 4, y + 4};
                HBRUSH b = CreateSolidBrush(block(x, y));
                FillRect(dc, &r, b);
                DeleteObject(b);
            }
        }
        ReleaseDC(top, dc);
        ValidateRect(top, nullptr);
        if (c.child) ValidateRect(target, nullptr);
        // The scrolled window in surface coordinates; the child at 8, 6 with 24 pixels a side ends
        // at 32, 30.
        RECT area = c.child ? RECT{8, 6, 32, 30} : RECT{0, 0, 40, 40};
        ScrollWindowEx(target, c.dx, c.dy, nullptr, nullptr, 0, nullptr, 0);
        for (INT y = 0; y < 40; ++y) {
            for (INT x = 0; x < 40; ++x) {
                bool inside = In(area, x, y);
                // With the child moved by -6, 2, pixel 27, 10 would come from 33, 8, which is past
                // the right edge at 32, so it is skipped. Pixel 25, 10 comes from 31, 8 and is
                // checked.
                if (inside && !In(area, x - c.dx, y - c.dy)) continue;  // uncovered: left for the repaint
                COLORREF want = inside ? block(x - c.dx, y - c.dy) : block(x, y);
                ASSERT_EQ(At(top, x, y), want) << "at " << x << ", " << y;
            }
        }
        DestroyWindow(top);
        // Top added this window last, so the entry dropped is the one just destroyed.
        made.pop_back();
    }
}

// A display at twice the pixel density that records what it is shown.
class DenseDisplay : public W32DisplayBackend {
public:
    void WindowChanged(HWND) override {}
    void WindowDestroyed(HWND) override {}
    // The rectangle arrives in surface pixels, which are twice the device units here.
    void Present(HWND, const RECT& dirty) override { presented.push_back(dirty); }
    double Scale(HWND) override { return 2.0; }
    std::vector<RECT> presented;
};

TEST_F(W32Paint, DenseDisplaysDrawEveryDeviceUnitAsFourPixels)
{
    DenseDisplay display;
    // Installed before the window is made, so its surface starts at twice the size. The display is
    // a local object, so the backend is reset at the end before it goes out of scope.
    W32SetDisplayBackend(&display);
    HWND top = Top(40, 30);
    Pump();
    cairo_surface_t* s = W32WindowSurface(top);
    EXPECT_EQ(cairo_image_surface_get_width(s), 80);
    EXPECT_EQ(W32WindowScale(top), 2.0);
    HDC dc = GetDC(top);
    // In surface pixels this is 2 to 6 across and 2 to 4 down. Pixel 5, 3 is the last one inside;
    // 6, 2 and 2, 4 are the first ones outside.
    RECT r{1, 1, 3, 2};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(At(top, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(At(top, 5, 3), RGB(0, 0, 0));
    EXPECT_EQ(At(top, 6, 2), RGB(255, 0, 0));
    EXPECT_EQ(At(top, 2, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));  // DCs still count device units
    InvertRect(dc, &r);
    EXPECT_EQ(At(top, 5, 3), RGB(255, 255, 255));
    // A bitmap's pixel covers four of the window's.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 1);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetPixel(memory, 1, 0, RGB(0, 0, 255));
    // Bitmap pixel 0 lands on surface columns 20 and 21, and pixel 1, the blue one, on 22 and 23,
    // both over rows 20 and 21.
    BitBlt(dc, 10, 10, 2, 1, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(At(top, 22, 20), RGB(0, 0, 255));
    EXPECT_EQ(At(top, 23, 21), RGB(0, 0, 255));
    EXPECT_EQ(At(top, 21, 21), RGB(0, 0, 0));
    // A bitmap has to be out of every DC before it can be deleted, so the old one goes back in
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(top, dc);
    // Drops what was shown up to now. The fill and the blit then arrive as one rectangle, whose
    // right edge is the end of the blit: (10 + 2) * 2 = 24.
    display.presented.clear();
    W32PresentPending();
    ASSERT_EQ(display.presented.size(), 1u);
    EXPECT_EQ(display.presented[0].right, 24);  // surface pixels
    W32SetDisplayBackend(nullptr);
}

TEST_F(W32Paint, PaintingAtOnceIsShownWithoutAPump)
{
    DenseDisplay display;
    W32SetDisplayBackend(&display);
    HWND top = Top(40, 30);
    Pump();
    // Forgets what Pump showed, so the counts below cover only the calls that paint at once.
    display.presented.clear();
    InvalidateRect(top, nullptr, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(display.presented.size(), 1u);
    RedrawWindow(top, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(display.presented.size(), 2u);
    UpdateWindow(top);  // nothing painted, nothing shown
    EXPECT_EQ(display.presented.size(), 2u);
    W32SetDisplayBackend(nullptr);
}

TEST_F(W32Paint, ANewTitleIsPaintedInTheCaption)
{
    HWND top = CreateWindowExA(0, "VynPaintTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 80, 0, 0,
                               0, nullptr);
    made.push_back(top);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    RECT frame{};
    GetWindowRect(top, &frame);
    // The height of frame and caption: the distance from the window's top edge down to its client
    // area, both in screen coordinates.
    const INT band = origin.y - frame.top;
    ASSERT_GT(band, 0);
    // Pumps first so that a pending repaint is done, then copies the whole band above the client
    // area. Whole snapshots are compared because the look of the letters depends on the font.
    const auto caption = [&] {
        Pump();
        std::vector<COLORREF> pixels;
        for (INT y = 0; y < band; ++y)
            for (INT x = 0; x < 200; ++x) pixels.push_back(At(top, x, y));
        return pixels;
    };
    const std::vector<COLORREF> untitled = caption();
    SetWindowTextA(top, "Budget");
    EXPECT_NE(caption(), untitled);
    SetWindowTextA(top, "");
    // Equal to the first snapshot only if the old title was wiped completely.
    EXPECT_EQ(caption(), untitled);
}

TEST_F(W32Paint, CairoThroughADcKeepsItsOriginAndClip)
{
    HWND top = Top(60, 60);
    HWND child = Child(top, 10, 10, 20, 20);
    Pump();
    HDC dc = GetDC(child);
    cairo_t* cr = W32DcCairo(dc);
    ASSERT_NE(cr, nullptr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);  // the whole surface, as far as the DC may draw
    // Ends the cairo drawing begun by W32DcCairo, and comes before the DC is released.
    W32DcCairoDone(dc);
    ReleaseDC(child, dc);
    // The child covers 10 to 30 on the surface, so 10, 10 and 29, 29 are its outermost corners,
    // while 9, 9 and 30, 30 belong to the parent.
    EXPECT_EQ(At(top, 10, 10), RGB(0, 255, 0));
    EXPECT_EQ(At(top, 29, 29), RGB(0, 255, 0));
    EXPECT_EQ(At(top, 30, 30), RGB(255, 0, 0));
    EXPECT_EQ(At(top, 9, 9), RGB(255, 0, 0));
}

}  // namespace
