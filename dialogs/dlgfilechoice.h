// The open-file choices: 10368 and 11520 choose one of the open files (item 101 lists them,
// its value the chosen document); 10369 chooses an open file by name (item 109) and a range
// that must lie in that file (item 102).
#pragma once

#include "dialogs/dlgitems.h"
#include "dialogs/dlgnamelist.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    kDLGFileChoiceList = 101,
    kDLGFileRangeRange = 102,
    kDLGFileRangeName = 109,
};

// Both choice ids behave alike over their own templates.
class DLGcFileChoiceDlg : public UIMScDialog {
public:
    DLGcFileChoiceDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      uint16_t mode);
    ~DLGcFileChoiceDlg() override;  // the list goes
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    DLGNameListRecord files;  // filled once; active: the chosen document
};

class DLGcFileRangeDlg : public UIMScDialog {
public:
    DLGcFileRangeDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcFileRangeDlg() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the range checked in the named file, the dialog staying on a refusal.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // The check: argument 0 the range's text, argument 1 the file's name. A name that is no
    // open file resolves the range in the active document.
    void OnItemEvent(DLGItemEvent* event);

    DLGNameListRecord files;
    std::string fileName;  // as chosen; empty while the active file stands
    std::string rangeText;
    DLGRangeRef range;  // the range of the last check that passed
};
