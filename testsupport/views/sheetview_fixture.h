// A worksheet view made by the first worksheet's view data in the frame, the SHEET tool in the
// application's registry (its member tables registered, the views showing the worksheet's view
// commands), and keys handed to the view as the window layer builds them.
#pragma once

#include "framework/windows/tkwview.h"
#include "platform/win32/w32process.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"
#include "testsupport/views/pane_fixture.h"

class SheetView : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        entry_ = {kSHToolId, kTKToolIdGiven, library_, library_, nullptr, sheetTool_};
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        previousRegistry_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        SHRangeRegisterMembers();
        SHSetViewMoveHook(SHViewShowMove);
        W32TakeBeeps();
    }
    void TearDown() override
    {
        if (view_) view_->displayOptions = 0;
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        TKSetActiveView(nullptr);
        SHSetActiveSheet(nullptr);
        SHSetViewMoveHook(nullptr);
        SHRangeUnregisterMembers();
        TKSetAppToolRegistry(previousRegistry_);
        PaneTest::TearDown();
    }
    // Headings asked for without options of the view's own come from the sheet: it shows its
    // frame then.
    SHWorksheetViewBase* Open(uint32_t options = 0)
    {
        if ((options & (kSHViewRowHeadings | kSHViewColumnHeadings)) && !(options & kSHViewOwnOptions)) {
            SHSheetInfoChange frame;
            frame.mask = kSHInfoDisplayOptions;
            frame.displayOptions = SHCurSheetFlags(ws_) | kSHOptSheetFrame;
            ws_->sheetInfo->SetSheets(0, ws_->sheetInfo->Sheets() - 1, frame, false);
        }
        view_->displayOptions = options;
        ws_->views.Insert(&view_->viewLink, ws_->views.Last(), 0);
        TKcObject* made = TKCreateView(0, view_, frame_, 0, 0, 500, 300);
        sheetView_ = SHWorksheetViewOf(made);
        return sheetView_;
    }
    // A command key (a virtual key) as the view's key event.
    uint32_t Key(uint16_t vk, uint16_t mods = 0)
    {
        TKEventRecord e(kTKEventChar);
        e.modifiers = mods;
        e.key.flags = kTKKeyHasCode;
        e.key.keyCode = vk;
        return sheetView_->OnKey(&e);
    }
    uint32_t Activate(uint32_t on)
    {
        TKEventRecord e(kTKEventActivate);
        e.activate.active = on;
        return sheetView_->OnActivate(&e);
    }

    char library_[8] = "SHEET";
    TKToolEntry entry_{};
    TKToolRegistry registry_;
    TKToolRegistry* previousRegistry_ = nullptr;
    SHWorksheetViewBase* sheetView_ = nullptr;
};
