// A started engine with the UDF tool's number formats, an engine document over the fixture's
// file of three sheets, its display database and a worksheet per sheet owned by a workbook
// document (whose option bit 0x100 locks the layout), the undo log with the store's journal
// on, and the fixed-metric text backend; helpers for ranges and cells.
#pragma once

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/kernel/undo_command.h"
#include "testsupport/sheet/sheet_views.h"
#include "testsupport/udf/engine_document_fixture.h"

#include <string>
#include <vector>

class RangeTest : public EngineDocumentTest {
protected:
    static constexpr uint32_t kSheets = 3;

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        doc_ = folder_->record;
        book_ = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        cadb_ = OpenSheetViews(doc_, kSheets, book_, &sheets_);
        ws_ = sheets_[0];
    }
    void TearDown() override
    {
        for (SHcRange* r : ranges_) delete r;
        // The log goes before the views close: what closing them deletes (the drawings' objects)
        // goes outright, not into records that would outlive the document's cells.
        TKUndoTerminate();
        CloseSheetViews(cadb_, &sheets_);
        delete book_;
        EngineDocumentTest::TearDown();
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

    VRDcCNVardle* book_ = nullptr;
    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    SHcMVDS* ws_ = nullptr;
    std::vector<SHcRange*> ranges_;
};
