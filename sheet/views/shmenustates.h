// The menu states of the worksheet's selection: the SHEET tool hears of every change of its
// active sheet view and of that view's selection, and runs the worksheet's templates from its
// language module on the bar of the view's frame.
#pragma once

#include "framework/kernel/tklink.h"
#include "framework/kernel/tktemplateset.h"

#include <cstdint>

class SheetToolBase;
class TKcMenuBar;
class TKcObject;

class SHcMenuStates final : public TKcListenIface {
public:
    explicit SHcMenuStates(SheetToolBase* tool) : tool_(tool) {}
    void Listen();  // to the tool's notices of the active view and of its selection
    TKcObject* GetNamedObject() override { return nullptr; }
    // kSHNoticeActiveSheetView and kSHNoticeConsoleRefresh: the active sheet view's selection
    // kind brought onto its frame's bar. A new view, or a kind after none or after several
    // ranges (whose kind joins their shapes, which the transition tables do not list), sets
    // every state afresh (SHUpdateMenus); a change of kind in the same view runs the templates
    // that the change calls for (SHPlanSelectionContext). The template module is loaded on the
    // first of them; one that does not hold together is reported once and runs nothing.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

private:
    SheetToolBase* tool_;
    TKTemplateSet templates_;
    bool loaded_ = false;
    TKcObject* view_ = nullptr;  // the view whose selection kind the bar shows, compared only
    TKcMenuBar* bar_ = nullptr;
    uint32_t word_ = 0;
};
