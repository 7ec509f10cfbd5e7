// The go-to-document dialog (6657): the open documents (item 10) and a destination text that
// goes to the edit line (its navigator text, kSHTraitEditLineHost), where the entry takes it at
// its caret. A name typed for another document than the current one is handed on qualified
// with that document.
#pragma once

#include "dialogs/dlgitems.h"
#include "dialogs/dlgnamelist.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    kDLGGoToDocumentDialog = 6657,
    kDLGGoToDocumentList = 10,
    kDLGGoToDocumentField = 11,  // the template's edit of the destination
};

class DLGcGoToDocumentDlg final : public UIMScDialog {
public:
    DLGcGoToDocumentDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                        uint16_t mode);
    ~DLGcGoToDocumentDlg() override;  // the list goes
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    TKcObject* context;
    DLGNameListRecord documents;
    TKcObject* chosen = nullptr;  // the document of the entry chosen in the list
    std::string chosenName;  // its name in the list
};
