// The fixture of the drawing's tests: the kernel's memory and undo log, the DRAW tool and one
// drawing model made by it.
#pragma once

#include "draw/draw.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"

#include <gtest/gtest.h>

class DrawModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
    }
    void TearDown() override
    {
        delete model_;
        delete tool_;
        TKUndoTerminate();
    }

    // The object's hit test at the point, in the DRAW tool's hit context with one unit a pixel:
    // whether it is hit, and its distance.
    bool Hits(DRcDrawObject* o, WGLPOINT p, uint16_t* distance = nullptr)
    {
        WGLHCTX hit = DRGetHitTestContext(tool_, 0);
        WGLSetStyleMgr(hit, model_->StyleManager());
        WGLMAPPING m{};
        WGLGetMapping(hit, &m, 0);
        m.logOrgX = p.x - 3;
        m.logOrgY = p.y - 3;
        WGLSetMapping(hit, &m, nullptr, 2);
        WGLBeginRender(hit);
        uint16_t d = 0;
        const bool found = o->HitTest(p, &d, hit, hit) == o;
        WGLEndRender(hit);
        if (distance) *distance = d;
        return found;
    }

    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
};
