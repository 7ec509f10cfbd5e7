// Panes over a fixed layout: an owner whose columns and rows have given sizes, a test pane
// that records what it invalidates and paints cells through a hook, in a frame of its own.
#pragma once

#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstartup.h"
#include "platform/display/display.h"
#include "platform/win32/w32display.h"
#include "sheet/views/shpane.h"
#include "testsupport/png/views_png.h"
#include "testsupport/views/views_fixture.h"

#include <functional>
#include <map>
#include <ostream>

struct Rect {
    int32_t x1, y1, x2, y2;
    bool operator==(const Rect&) const = default;
};
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "{" << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << "}";
}

// Columns and rows of fixed sizes from index 0; the edges of those that begin inside the size.
class Owner final : public SHPaneOwner {
public:
    const int32_t* ColumnEdges(SHcPane*, uint32_t first, int32_t width, uint32_t* count) override
    {
        return Edges(columns, first, width, columnCount, count, columnEdges);
    }
    const int32_t* RowEdges(SHcPane*, uint32_t first, int32_t height, uint32_t* count) override
    {
        return Edges(rows, first, height, rowCount, count, rowEdges);
    }
    int32_t ColumnWidth(SHcPane*, uint32_t column) override
    {
        return column < columns.size() ? columns[column] : 0;
    }
    int32_t RowHeight(SHcPane*, uint32_t row) override { return row < rows.size() ? rows[row] : 0; }
    int32_t StdColumnWidth() override { return stdColumn; }
    int32_t StdRowHeight() override { return stdRow; }
    SHcPane* PrimaryPane() override { return primary; }
    // Scroll requests: by (dx, dy) to the origin, or (with to set) to the cell.
    struct Scroll {
        bool to;
        int32_t dx, dy;
        uint32_t column, row;
        bool operator==(const Scroll&) const = default;
    };
    void ScrollPanesBy(SHcPane*, const WGLRECT*, int32_t dx, int32_t dy, uint32_t column,
                       uint32_t row) override
    {
        scrolls.push_back({false, dx, dy, column, row});
    }
    void ScrollPanesTo(uint32_t column, uint32_t row, bool) override
    {
        scrolls.push_back({true, 0, 0, column, row});
    }
    std::vector<Scroll> scrolls;

    std::vector<int32_t> columns = std::vector<int32_t>(256, 50), rows = std::vector<int32_t>(65536, 20);
    int32_t stdColumn = 50, stdRow = 20;
    int32_t forcedColumnCount = -1;  // a count to answer instead
    uint32_t columnCount = 0, rowCount = 0;
    std::vector<int32_t> columnEdges, rowEdges;
    SHcPane* primary = nullptr;

private:
    const int32_t* Edges(const std::vector<int32_t>& sizes, uint32_t first, int32_t size, uint32_t& kept,
                         uint32_t* count, std::vector<int32_t>& edges)
    {
        edges.clear();
        int32_t at = 0;
        for (uint32_t i = first; i < sizes.size() && at < size; ++i) edges.push_back(at += sizes[i]);
        kept = uint32_t(edges.size());
        *count = &sizes == &columns && forcedColumnCount >= 0 ? uint32_t(forcedColumnCount) : kept;
        return edges.empty() ? nullptr : edges.data();
    }
};

inline void PrintTo(const Owner::Scroll& s, std::ostream* out)
{
    *out << (s.to ? "to " : "by ") << s.dx << "," << s.dy << " -> " << s.column << "," << s.row;
}

class TestPane final : public SHcPane {
public:
    using SHcPane::SHcPane;
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override
    {
        return paint && paint(column, row, rect, context);
    }
    std::function<bool(uint32_t, uint32_t, const WGLRECT*, WGLHCTX)> paint;
    // Cells whose text is wider than their column spill; their extent is the given width.
    bool CellSpills(uint32_t column, uint32_t row) override
    {
        auto at = extents.find({column, row});
        return at != extents.end() && at->second > SHPaneColumnSpan(this, column);
    }
    void TextExtent(uint32_t column, uint32_t row, WGLHCTX, int32_t* w, uint32_t* flags) override
    {
        auto at = extents.find({column, row});
        *w = at == extents.end() ? 0 : at->second;
        *flags = 0;
    }
    // As a cell pane's: the next cell with a text (every visible cell without texts).
    bool NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                         uint32_t* outColumn, bool* spills) override
    {
        if (extents.empty())
            return SHcPane::NextVisibleCell(column, row, direction, limit, outColumn, spills);
        for (uint32_t c = column;; c += uint32_t(direction)) {
            if (SHPaneColumnSpan(this, c) > 0 && extents.count({c, row})) {
                *outColumn = c;
                *spills = CellSpills(c, row);
                return true;
            }
            if (c == limit || (direction < 0 && c == 0)) return false;
        }
    }
    std::map<std::pair<uint32_t, uint32_t>, int32_t> extents;
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override
    {
        if (rect) invalidated.push_back({rect->x1, rect->y1, rect->x2, rect->y2});
        SHcPane::InvalidateRect(rect, flags);
    }
    // What the size-change handling invalidates, apart from what the window layer does.
    uint32_t OnFrameChange(TKEventRecord* event) override
    {
        invalidated.clear();
        uint32_t answer = SHcPane::OnFrameChange(event);
        sizeChange = invalidated;
        return answer;
    }
    std::vector<Rect> invalidated, sizeChange;
};

// A frame with a pane of the given class over the owner's layout, showing a view data of the
// first worksheet.
template <class P>
class PaneTestOf : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_TRUE(TKWindowsUp());
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        frame_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 600, 400, "Sheet", nullptr,
                     kTKAllocUnmanaged, false);
        view_ = NewViewData(ws_);
        pane_ = NewPane(0, 0);
    }
    void TearDown() override
    {
        delete pane_;
        delete view_;
        TKWindowDestroy(frame_, 0);
        DisplayStop();
        ViewsTest::TearDown();
    }
    P* NewPane(uint32_t homeColumn, uint32_t homeRow)
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            P(&owner_, kTKStyleVisible, frame_, 0, 0, 400, 200, view_, homeColumn, homeRow, 255, 65535,
              kTKAllocUnmanaged);
    }
    // The frame's picture after what is pending has painted.
    ViewsPicture Capture()
    {
        ViewsPicture p;
        W32PaintPending();
        DisplayCapture(frame_->nativeWindow, &p.pixels, &p.width, &p.height);
        return p;
    }
    Owner owner_;
    TKcFrame* frame_ = nullptr;
    SHcViewData* view_ = nullptr;
    P* pane_ = nullptr;
};
using PaneTest = PaneTestOf<TestPane>;
