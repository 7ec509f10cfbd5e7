// A document of a few sheets with its display database and a worksheet over each of its first
// sheets, optionally owned by a workbook tool, for the tests of the worksheet model.
#pragma once

#include "cellengine/cedoc.h"
#include "core/cellmgr/cellmgr.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/model_fixture.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/sheet/sheet_views.h"

#include <vector>

class SheetsTest : public ModelTest {
protected:
    // sheets: how many the document holds; views: how many of them get a worksheet; owned:
    // whether the worksheets have a workbook tool as their owner.
    SheetsTest(uint32_t sheets, uint32_t views, bool owned)
        : sheetCount_(sheets), viewCount_(views), owned_(owned)
    {
    }

    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_EQ(CMStoreStartup(), 0u);
        int32_t file = -1;
        ASSERT_EQ(CMFileAddSheets(0, sheetCount_, -1, 0, &file), 0u);
        doc_ = CEDocOpen(int16_t(file));
        ASSERT_NE(doc_, nullptr);
        if (owned_) book_ = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        cadb_ = OpenSheetViews(doc_, viewCount_, book_, &sheets_);
        ws_ = sheets_[0];
    }
    void TearDown() override
    {
        TKUndoTerminate();  // no record outlives what it names
        TKUndoCreate();
        CloseSheetViews(cadb_, &sheets_);
        delete book_;
        CEDocCloseAll();
        CMStoreShutdown();
        ModelTest::TearDown();
    }

    CEDocument* doc_ = nullptr;
    VRDcCNVardle* book_ = nullptr;
    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    SHcMVDS* ws_ = nullptr;  // the first sheet's

private:
    uint32_t sheetCount_, viewCount_;
    bool owned_;
};
