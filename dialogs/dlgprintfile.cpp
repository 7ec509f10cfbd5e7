// The print file dialog: the files listed once, none of them chosen; the settings' names come
// from the context through the base.
#include "dialogs/dlgprintfile.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwdlgiface.h"

DLGcPrintFileDlg::DLGcPrintFileDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                   uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcPrintFileDlg::~DLGcPrintFileDlg() { DLGFreeHolder(&files); }

uint32_t DLGcPrintFileDlg::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGPrintFileList:
        DLGFillNameList(&files, kDLGNamesWithoutActive);
        if (item->WantsList())
            DLGAnswerList(item, files.list);
        else
            DLGAnswerFlagged(this, item, kTKValLong, kTKValMissing);  // no entry chosen
        return 1;
    case kPRPropNamedSettingsNames:
        if (item->WantsList()) return UIMScDialog::NotifyItem(item);
        DLGAnswerFlagged(this, item, kTKValNone, kTKValEmpty | kTKValMixed);
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}
