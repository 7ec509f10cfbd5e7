// A document of a few sheets with its display database and one worksheet per sheet, and
// range objects over blocks of its cells, for the tests of what the model asks of ranges.
#pragma once

#include "cellengine/cedoc.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cellmgr.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/sheets_fixture.h"

#include <vector>

class RangeTest : public SheetsTest {
protected:
    static constexpr uint32_t kSheets = 3;

    RangeTest() : SheetsTest(kSheets, kSheets, false) {}
    void TearDown() override
    {
        for (RGcRange* r : ranges_) r->Release(0);  // the last use deletes it
        SheetsTest::TearDown();
    }
    // A range object over {first column, row, sheet, last column, row, sheet} of the document,
    // with a use of the fixture's.
    RGcRange* Range(std::initializer_list<uint16_t> words)
    {
        std::vector<uint16_t> e(words);
        auto* r = new (kTKAllocTracked, kTKGeneralPool) RGcRange(nullptr, 0, 0);
        r->holder.SetFromExtent(e.data(), doc_);
        r->AddRef(0);
        ranges_.push_back(r);
        return r;
    }
    RGcRange* Cell(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        return Range({column, row, sheet, column, row, sheet});
    }
    void Number(uint32_t column, uint32_t row, double v, uint32_t sheet = 0)
    {
        ASSERT_EQ(CMPutNumber(CMAddrMake(column, row, sheet), &v), 0u);
    }
    void Label(uint32_t column, uint32_t row, const char* text, uint32_t sheet = 0)
    {
        ASSERT_EQ(CMPutLabel(CMAddrMake(column, row, sheet), text, '\''), 0u);
    }

    std::vector<RGcRange*> ranges_;
};
