// A started engine with the UDF tool's number formats, an engine document over the fixture's
// file of three sheets, its display database and a worksheet per sheet, the undo log with the
// store's journal on, and the fixed-metric text backend; helpers for ranges and cells.
#pragma once

#include "cellengine/cefolder.h"
#include "cellengine/cetool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/sheet_views.h"
#include "sheet/model/tests/undo_command.h"
#include "sheet/range/sheetrange.h"
#include "udf/tests/udf_engine_fixture.h"

#include <string>
#include <vector>

class RangeTest : public UdfEngineTest {
protected:
    static constexpr uint32_t kSheets = 3;

    void SetUp() override
    {
        UdfEngineTest::SetUp();
        W32SetTextBackend(W32TextBackend::FixedMetric);
        TKUndoCreate();
        undo_ = CMSetUndoEnabled(1);
        CEDocCloseAll();
        tool_ = CEToolCt(0);
        ASSERT_NE(tool_, nullptr);
        folder_ = static_cast<CLcFolder*>(tool_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
        ASSERT_EQ(folder_->AttachFile(0), 0u);
        doc_ = folder_->record;
        cadb_ = OpenSheetViews(doc_, kSheets, nullptr, &sheets_);
        ws_ = sheets_[0];
    }
    void TearDown() override
    {
        for (SHcRange* r : ranges_) delete r;
        TKUndoTerminate();  // no record outlives what it names
        TKUndoCreate();
        CloseSheetViews(cadb_, &sheets_);
        delete folder_;
        delete tool_;
        CMSetUndoEnabled(undo_);
        TKUndoTerminate();
        W32SetTextBackend(W32TextBackend::Pango);
        UdfEngineTest::TearDown();
    }

    // A range over {first column, row, sheet, last column, row, sheet}, kept until the end.
    SHcRange* Range(std::initializer_list<uint16_t> words, uint16_t zone = 0)
    {
        std::vector<uint16_t> e(words);
        SHcRange* r = SHRangeOver(doc_, e.data(), zone);
        ranges_.push_back(r);
        return r;
    }
    // Text entered into a cell of sheet 0 as one command: 0, or the code it raised.
    uint32_t Enter(uint16_t column, uint16_t row, const char* text, uint32_t checkOnly = 0)
    {
        SHcRange* r = Range({column, row, 0, column, row, 0});
        uint32_t code = 0;
        Command([&] {
            TKCaught caught = TKCatch([&] { code = SHRangeEnterData(r, text, checkOnly); });
            if (caught) code = caught.code;
        });
        return code;
    }
    uint32_t FormatAt(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, sheet, column, row));
        return SHCellFormatCode(cadb_->formatLayer, e, sheet);
    }
    void SetFormat(uint16_t column, uint16_t row, uint32_t mask, uint32_t code)
    {
        SHFormatChange change{mask, code, 0, 0};
        cadb_->formatLayer->SetSheets(0, column, row, 0, column, row, &change, false, false, false, false);
    }
    void ProtectSheet(uint32_t sheet)
    {
        SHSheetInfoChange on;
        on.mask = kSHInfoDisplayOptions;
        on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
        cadb_->displayContext->SetSheets(sheet, sheet, on, false);
    }

    CEcTool* tool_ = nullptr;
    CLcFolder* folder_ = nullptr;
    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    SHcMVDS* ws_ = nullptr;
    std::vector<SHcRange*> ranges_;
    uint32_t undo_ = 0;
};
