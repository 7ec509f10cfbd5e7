// The print file dialog (6020): the open files but the active one (item 101) and the names of
// the named print settings of the dialog's context (its settings manager), which the dialog
// shows without a current entry.
#pragma once

#include "dialogs/dlgitems.h"
#include "dialogs/dlgnamelist.h"

#include <cstdint>

enum : uint32_t {
    kDLGPrintFileDialog = 6020,
    kDLGPrintFileList = 101,
};

class DLGcPrintFileDlg final : public UIMScDialog {
public:
    DLGcPrintFileDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcPrintFileDlg() override;  // the list goes
    uint32_t NotifyItem(TKDlgItemRequest* item) override;

    DLGNameListRecord files;
};
