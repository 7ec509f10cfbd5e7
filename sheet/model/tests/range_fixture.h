// A document of a few sheets with its display database and one worksheet per sheet, and
// range objects over blocks of its cells, for the tests of what the model asks of ranges.
#pragma once

#include "cellengine/cedoc.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cellmgr.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/model_fixture.h"

#include <vector>

class RangeTest : public ModelTest {
protected:
    static constexpr uint32_t kSheets = 3;

    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_EQ(CMStoreStartup(), 0u);
        int32_t file = -1;
        ASSERT_EQ(CMFileAddSheets(0, kSheets, -1, 0, &file), 0u);
        doc_ = CEDocOpen(int16_t(file));
        ASSERT_NE(doc_, nullptr);
        cadb_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb_->InitForOwner(nullptr);
        for (uint32_t s = 0; s < kSheets; ++s) {
            sheets_.push_back(new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, nullptr, cadb_, doc_, 0));
            sheets_.back()->InitForSheet(s, 0);
        }
    }
    void TearDown() override
    {
        for (RGcRange* r : ranges_) r->Release(0);  // the last use deletes it
        TKUndoTerminate();  // no record outlives what it names
        TKUndoCreate();
        for (SHcMVDS* ws : sheets_) delete ws;
        delete cadb_;
        CEDocCloseAll();
        CMStoreShutdown();
        ModelTest::TearDown();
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

    CEDocument* doc_ = nullptr;
    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    std::vector<RGcRange*> ranges_;
};
