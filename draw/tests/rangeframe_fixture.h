// The fixture of the frames around ranges: the engine's document with its worksheets, the
// worksheet ranges and the drawing started, the DRAW tool, and the first worksheet's drawing.
#pragma once

#include "draw/draw.h"
#include "draw/drstartup.h"
#include "sheet/range/shinsertdelete.h"
#include "sheet/range/shrangestartup.h"
#include "testsupport/range/range_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

class RangeFrameTest : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        SHRangeStartup();
        DRStartup();
        drawTool_ = DRAWToolCt(0);
        model_ = SHGetSheetDrawModel(ws_);
    }
    void TearDown() override
    {
        delete drawTool_;
        RangeTest::TearDown();
        DRShutdown();
        SHRangeShutdown();
    }
    // A range of sheet 0 over cells that hold numbers, as a table's are, which the frame holding
    // it owns: its last release deletes it.
    SHcRange* Owned(std::vector<uint16_t> e)
    {
        for (uint16_t row = e[1]; row <= e[4]; ++row)
            for (uint16_t column = e[0]; column <= e[3]; ++column) EXPECT_EQ(Enter(column, row, "7"), 0u);
        return SHRangeOver(doc_, e.data(), 0);
    }
    DRRect CellsRect(TKcObject* range)
    {
        DRRect r{};
        EXPECT_TRUE(DRRangeRectangle(range, ws_, &r));
        return r;
    }
    std::vector<uint16_t> ExtentOf(TKcSafeObj* range)
    {
        uint16_t e[6] = {};
        TDcRange* r = SHRangeOf(range);
        if (!r || SHGetRangeExtent(r, e) != 0) return {};
        return {e, e + 6};
    }
    // Whole rows inserted (count rows from first) or deleted, as Range > Insert Rows does.
    void Rows(bool insert, uint16_t first, uint16_t count)
    {
        SHcRange* rows = Range({0, first, 0, 0, uint16_t(first + count - 1), 0});
        Command([&] {
            if (insert)
                SHRangeInsertRows(rows, nullptr);
            else
                SHRangeDeleteRows(rows, nullptr);
        });
    }
    static bool Same(const DRRect& a, const DRRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    DRcDrawTool* drawTool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
};
