// A started engine with the UDF tool's number formats and an engine document over the
// fixture's file, the undo log with the store's journal on, and the fixed-metric text backend:
// the base of the fixtures that put worksheets, ranges or views over that document.
#pragma once

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cetool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfx.h"
#include "testsupport/udf/udf_engine_fixture.h"

class EngineDocumentTest : public UdfEngineTest {
protected:
    void SetUp() override
    {
        UdfEngineTest::SetUp();
        W32SetTextBackend(W32TextBackend::FixedMetric);
        TKUndoCreate();
        undo_ = CMSetUndoEnabled(1);
        CEDocCloseAll();
        engine_ = CEToolCt(0);
        ASSERT_NE(engine_, nullptr);
        folder_ = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
        ASSERT_EQ(folder_->AttachFile(0), 0u);
    }
    // A derived fixture lets go of what it made first, after ending the undo log (EndUndoLog),
    // so that no record outlives what it names.
    void TearDown() override
    {
        delete folder_;
        delete engine_;
        CMSetUndoEnabled(undo_);
        TKUndoTerminate();
        W32SetTextBackend(W32TextBackend::Pango);
        UdfEngineTest::TearDown();
    }
    static void EndUndoLog()
    {
        TKUndoTerminate();
        TKUndoCreate();
    }

    CEcTool* engine_ = nullptr;
    CLcFolder* folder_ = nullptr;
    uint32_t undo_ = 0;
};
