// Laying out cell texts with the fixed-metric backend (a 10-point character is 8 by 16
// pixels): a display database, a screen context with its style manager, a layout in batch mode
// and a plain 10-point text style.
#pragma once

#include "sheet/model/sheetmodel.h"
#include "testsupport/engine/engine_fixture.h"

class TextLayoutTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        W32SetTextBackend(W32TextBackend::FixedMetric);
        TKUndoCreate();
        cadb_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb_->InitForOwner(nullptr);
        ctx_ = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0), 0, 0);
        WGLSetStyleMgr(ctx_, cadb_->manager);
        layout_ = WGLCreateLayout(ctx_, 0);
        WGLSetLayoutBatchMode(layout_, 1);
        static const char face[] = "DejaVu Sans";
        const WSMELEMVALUE list[] = {
            {kWsmFace, reinterpret_cast<intptr_t>(face)}, {kWsmPoints, 10}, {WSM_END, 0}};
        WSMElemSetMulti(cadb_->manager, &plain_, list, 0);
        WSMSubscribe(cadb_->manager, plain_, 1);
    }
    void TearDown() override
    {
        WGLDestroyLayout(layout_);
        WGLDestroyContext(ctx_);
        WSMUnsubscribe(cadb_->manager, plain_, 1);
        delete cadb_;
        TKUndoTerminate();
        W32SetTextBackend(W32TextBackend::Pango);
        EngineTest::TearDown();
    }

    SHcCADB* cadb_ = nullptr;
    WGLHCTX ctx_ = 0;
    WGLHLAYOUT layout_ = 0;
    WSMID plain_ = WSM_PLAIN;
};
