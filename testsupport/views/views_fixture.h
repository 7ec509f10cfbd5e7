// A started engine with the UDF tool's number formats, the SHEET tool, an engine document over
// the fixture's file of three sheets with its display database made by the tool's factory, a
// worksheet per sheet, the undo log with the store's journal on, and the fixed-metric text
// backend; a view part that records the view messages it is sent.
#pragma once

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/views/sheetviews.h"
#include "testsupport/kernel/undo_command.h"
#include "testsupport/udf/engine_document_fixture.h"

#include <vector>

// Records the view messages of one slot of a view data; a scroll request is kept by value.
class ProbePart final : public TKcViewPart {
public:
    ProbePart(TKcViewData* view, uint16_t slot) : TKcViewPart(view, kTKModeNotNew)
    {
        partNumber = slot;
        view->parts[slot - 1] = this;
    }
    uintptr_t Request(uint32_t message, uintptr_t data) override
    {
        messages.push_back(message);
        if (message == kSHMsgScroll) scrolls.push_back(*reinterpret_cast<const SHScrollRequest*>(data));
        if (message == kSHMsgOptionsChanged) changed.push_back(reinterpret_cast<const uint32_t*>(data)[4]);
        return 1;
    }
    std::vector<uint32_t> messages;
    std::vector<SHScrollRequest> scrolls;
    std::vector<uint32_t> changed;
};

class ViewsTest : public EngineDocumentTest {
protected:
    static constexpr uint32_t kSheets = 3;

    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        sheetTool_ = static_cast<SheetTool*>(SHEETToolCt(0));
        ASSERT_NE(sheetTool_, nullptr);
        cadb_ = SHCadbOf(sheetTool_->CreateObject(kSHcCADBId, folder_, nullptr, 0));
        ASSERT_NE(cadb_, nullptr);
        folder_->displayDatabase = cadb_;
        for (uint32_t s = 0; s < kSheets; ++s) {
            auto* ws = static_cast<SHcMVDS*>(sheetTool_->CreateObject(kSHcMVDSId, folder_, nullptr, 0));
            ASSERT_NE(ws, nullptr);
            ws->InitForSheet(s, 0);
            sheets_.push_back(ws);
        }
        ws_ = sheets_[0];
    }
    void TearDown() override
    {
        EndUndoLog();
        for (SHcMVDS* ws : sheets_) delete ws;
        delete folder_;  // and its display database, before the tool that made it
        folder_ = nullptr;
        delete sheetTool_;
        EngineDocumentTest::TearDown();
    }
    // A view data of a worksheet, made by the factory.
    SHcViewData* NewViewData(SHcMVDS* ws)
    {
        return static_cast<SHcViewData*>(sheetTool_->CreateObject(kSHcViewDataId, ws, nullptr, 0));
    }

    SheetTool* sheetTool_ = nullptr;
    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    SHcMVDS* ws_ = nullptr;
};
