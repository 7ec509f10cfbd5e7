// The property panel follows the worksheet's selection while it stays open: the SHEET tool
// hears of every change of its active sheet view and of that view's selection, and a shown
// panel then shows the new selection.
#pragma once

#include "framework/kernel/tklink.h"

#include <cstdint>

class SheetToolBase;

class SHcPanelFollow final : public TKcListenIface {
public:
    explicit SHcPanelFollow(SheetToolBase* tool) : tool_(tool) {}
    void Listen();  // to the tool's notices of the active view and of its selection
    TKcObject* GetNamedObject() override { return nullptr; }
    // kSHNoticeActiveSheetView and kSHNoticeConsoleRefresh: a shown panel shows the selection.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

private:
    SheetToolBase* tool_;
};
