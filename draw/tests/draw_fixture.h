// The fixture of the drawing's tests: the kernel's memory and undo log, the DRAW tool and one
// drawing model made by it.
#pragma once

#include "draw/draw.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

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

    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
};
