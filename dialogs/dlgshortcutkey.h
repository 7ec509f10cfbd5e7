// The shortcut-key dialog (11521): a Ctrl+letter key and a name for a scriptable object,
// checked before the dialog ends: a text asked for must be there, and a key the frame's menus
// already run, or that a key macro of an open file (a range named "\" and the letter) takes,
// is only kept when the person confirms it.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kDLGShortcutKeyDialog = 11521;
// Items: the key's text, whether the key is used, the name, whether the name is used.
enum : uint32_t {
    kDLGShortcutKeyText = 101,
    kDLGShortcutUseKey = 102,
    kDLGShortcutNameText = 103,
    kDLGShortcutUseName = 104,
};
inline constexpr uint32_t kDLGErrShortcutTextMissing = 0x8000C121;
// A question; its insert the key's letter.
inline constexpr uint32_t kDLGAskShortcutTaken = 0x8000C120;
inline constexpr uint32_t kDLGShortcutCtrl = 0x1000000;

class DLGcShortcutKeyDlg final : public UIMScDialog {
public:
    DLGcShortcutKeyDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                       uint16_t mode);
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the four items as the event's arguments 0 to 3; a refusal keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // A missing text asked for: kDLGErrShortcutTextMissing shown, status 5 on its use flag (3
    // for the name, 1 for the key). A key taken: kDLGAskShortcutTaken, Cancel gives status 5
    // on argument 0.
    static void OnItemEvent(DLGItemEvent* event);

    TKcObject* context;
    std::string key;
    std::string name;
    int32_t useKey = 0;
    int32_t useName = 0;
};
