// The edit line's popups: the range names (13120) and the favourite @functions with the entry
// that lists them all (13121). A choice takes effect after the popup's own command has
// returned, through a one-shot task that also lets the popup go.
#pragma once

#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwpanel.h"
#include "resources/stringids.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kDLGListAllEntry = kStrFunctionNames - 1;  // the function popup's last entry

// "RngConsPopup": the popup goes, then the target's edit-line property id gets the text, or,
// with a dialog id, that dialog opens over the target. A target gone by then drops the text.
class RngConsPopupTask final : public TKcTask {
public:
    RngConsPopupTask(const char* name, UIMScPopup* popup, TKcObject* target, uint32_t id, const char* text,
                     uint32_t dialogId);
    ~RngConsPopupTask() override;
    void Run() override;

    TKPtrCell popup{};
    TKPtrCell target{};
    uint32_t id;
    std::string text;
    uint32_t dialogId;
};

// DLGcNamePopup (13120): the edit line's range names; the one chosen goes to the edit line.
class DLGcNamePopup final : public UIMScPopup {
public:
    DLGcNamePopup(TKcWindow* owner, TKcObject* context, const int32_t rect[4], uint32_t placement,
                  TKPopupOwnerLink* host, uint32_t module, uint32_t dialogId, uint16_t mode);
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
};

// DLGcFunctionPopup (13121): the favourites, a separator when there are any, and the entry
// that opens the @function list (after the flag 0x1008803 is set on the edit line); a chosen
// @function's text goes to the edit line at once.
class DLGcFunctionPopup final : public UIMScPopup {
public:
    DLGcFunctionPopup(TKcWindow* owner, TKcObject* context, const int32_t rect[4], uint32_t placement,
                      TKPopupOwnerLink* host, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcFunctionPopup() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    TKCollection* List();  // built once

    TKCollection* list = nullptr;
    uint32_t counter = 0;
};
