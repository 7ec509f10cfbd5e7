// Engine documents for the tests: the started engine with the undo log and journalling on, the
// CELLENGINE tool made through its entry, and its documents over the fixture's two files
// (three sheets and two), with helpers to put and read cells.
#pragma once

#include "cellengine/cecalc.h"
#include "cellengine/cefolder.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cerange.h"
#include "cellengine/cetool.h"
#include "cellengine/tests/engine_fixture.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"

#include <string>

class FolderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        TKUndoCreate();
        undo_ = CMSetUndoEnabled(1);
        CEDocCloseAll();
        tool_ = CEToolCt(0);
        ASSERT_NE(tool_, nullptr);
        folder_ = NewFolder();
        ASSERT_EQ(folder_->AttachFile(0), 0u);
        doc_ = folder_->record;
        other_ = NewFolder();
        ASSERT_EQ(other_->AttachFile(int16_t(CMSheetFileIndex(3))), 0u);
        second_ = other_->record;
    }
    void TearDown() override
    {
        // The log goes first: what it still holds (range objects deleted undoably among them)
        // is let go while their documents are there.
        TKUndoTerminate();
        delete other_;
        delete folder_;
        delete tool_;
        CMSetUndoEnabled(undo_);
        EngineTest::TearDown();
    }

    CLcFolder* NewFolder()
    {
        return static_cast<CLcFolder*>(tool_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    }
    // Keeps the files: the fixture's teardown removes them with the store.
    void KeepFiles()
    {
        folder_->Detach(0, true);
        other_->Detach(0, true);
    }

    void Number(uint16_t column, uint16_t row, uint16_t sheet, double x, CEDocument* doc = nullptr)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        CESetCellValue(doc ? doc : doc_, &v, column, row, sheet);
    }
    void Formula(uint16_t column, uint16_t row, uint16_t sheet, const char* text, CEDocument* doc = nullptr)
    {
        CEFormulaContext ctx;
        CEFormulaCtxReset(&ctx);
        const uint16_t triple[3] = {column, row, sheet};
        uint32_t offset = 0;
        ASSERT_EQ(CEFormulaCtxCompile(&ctx, text, doc ? doc : doc_, triple, &offset, 0), 0u) << text;
        ASSERT_EQ(CEFormulaCtxStore(&ctx, 0), 0u) << text;
        CEFormulaCtxDestroy(&ctx, 0);
    }
    double Value(uint16_t column, uint16_t row, uint16_t sheet, CEDocument* doc = nullptr)
    {
        CECellValue v{};
        EXPECT_EQ(CEGetCellValueRecord(doc ? doc : doc_, column, row, sheet, nullptr, &v, 0), 0u);
        return v.payload.number;
    }
    // A cell as text: a formula's text, a label's, a number's digits, "" for a blank.
    std::string Text(uint16_t column, uint16_t row, uint16_t sheet, CEDocument* doc = nullptr)
    {
        CEDocument* d = doc ? doc : doc_;
        CEFormulaContext ctx;
        CEFormulaCtxReset(&ctx);
        const uint16_t triple[3] = {column, row, sheet};
        std::string out;
        if (CEFormulaCtxLoadCell(&ctx, d, triple) == 0) {
            char text[513];
            CEFormulaCtxText(&ctx, text, sizeof text, 0, nullptr);
            out = text;
        } else {
            CECellValue v{};
            CEGetCellValue(d, row, column, sheet, &v);
            if (v.kind == kCEValueString) out = std::string("'") + v.payload.text;
            if (v.kind == kCEValueNumber) out = std::to_string(v.payload.number);
            if (v.kind == kCEValueErr) out = "ERR";
            if (v.kind == kCEValueNA) out = "NA";
        }
        CEFormulaCtxDestroy(&ctx, 0);
        return out;
    }
    // A range object of the document over the extent.
    RGcRange* Range(const uint16_t extent[6], CLcFolder* doc = nullptr)
    {
        CLcFolder* d = doc ? doc : folder_;
        CEcRefHolder holder;
        holder.SetFromExtent(extent, d->record);
        return CENewRangeObject(d, &holder);
    }

    CEcTool* tool_ = nullptr;
    CLcFolder* folder_ = nullptr;
    CLcFolder* other_ = nullptr;
    uint32_t undo_ = 0;
};
