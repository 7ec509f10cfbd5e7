// The go-to dialog (12674): the named objects of the active workbook listed (403); OK goes to
// the chosen one and selects it. The open files (406) are listed by name with the current one
// remembered.
#pragma once

#include "dialogs/dlgitems.h"
#include "dialogs/dlgnamelist.h"

#include <cstdint>
#include <string>
#include <vector>

class TKCollection;

// Items of the template.
enum : uint32_t {
    kDLGGoToObjects = 403,
    kDLGGoToFiles = 406,
    kDLGGoToHyperlinkMode = 415,
};
// The actions of its item event (argument 0).
enum : uint32_t { kDLGGoToNothing = 0, kDLGGoToCheckReference = 1, kDLGGoToChosen = 2, kDLGGoToNamed = 3 };

class DLGcGoToObjectDlg : public UIMScDialog {
public:
    // extra: the factory's argument block, or 0; its second record holding 1 opens it for a
    // hyperlink.
    DLGcGoToObjectDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      uintptr_t extra, uint16_t mode);
    ~DLGcGoToObjectDlg() override;  // the lists go
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK goes to the chosen object and selects it; a failure keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Action 2: the chosen object gone to, then selected unless argument 1 is 1; a failure of
    // either marks argument 2 and keeps the dialog. Action 0 and the others do nothing here.
    void OnItemEvent(DLGItemEvent* event);

    std::vector<std::string> objects;  // the names listed in 403, by entry value
    TKCollection* objectList = nullptr;
    DLGNameListRecord files;
    int32_t chosen = -1;  // the entry value chosen in 403
    uint32_t hyperlinkMode = 0;

private:
    TKCollection* ObjectList();
};
