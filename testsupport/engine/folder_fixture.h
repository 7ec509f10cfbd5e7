// Engine documents for the tests: the started engine with the undo log and journalling on, the
// CELLENGINE tool made through its entry, and its documents over the fixture's two files
// (three sheets and two), with helpers to put and read cells and range objects kept until
// the end, and a listener that refuses a change.
#pragma once

#include "cellengine/cecalc.h"
#include "cellengine/cefolder.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cerange.h"
#include "cellengine/cetool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"
#include "testsupport/engine/engine_fixture.h"

#include <string>
#include <vector>

// A listener of a document's events that can refuse the changes announced before them.
class Refuser final : public TKcBasicObject, public TKcListenIface {
public:
    Refuser() : TKcBasicObject(kTKModeNotNew) {}
    TKcObject* GetNamedObject() override { return this; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        heard.push_back(code);
        return code == refused ? 1 : 0;
    }
    uint32_t refused = 0;
    std::vector<uint32_t> heard;
};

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
        for (RGcRange* r : ranges_) delete r;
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
        EXPECT_EQ(CEGetCellValueRecord(doc ? doc : doc_, row, column, sheet, nullptr, &v, 0), 0u);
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
    // A range object over {first column, row, sheet, last column, row, sheet}, kept until the end.
    RGcRange* Make(std::initializer_list<uint16_t> words, CLcFolder* doc = nullptr)
    {
        std::vector<uint16_t> e(words);
        return Keep(Range(e.data(), doc));
    }
    // A range object made elsewhere, kept until the end; none is kept for null.
    RGcRange* Keep(RGcRange* r)
    {
        if (r) ranges_.push_back(r);
        return r;
    }

    CEcTool* tool_ = nullptr;
    CLcFolder* folder_ = nullptr;
    CLcFolder* other_ = nullptr;
    std::vector<RGcRange*> ranges_;
    uint32_t undo_ = 0;
};
