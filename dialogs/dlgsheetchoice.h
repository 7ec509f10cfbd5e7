// The dialogs that choose among a workbook's sheets, over the lists its book interface gives:
// 7105 shows the hidden sheets checked in its list (ShowSheet on each); 7106 chooses a first,
// a last and a middle sheet (preset to the sheets selected); 7107 chooses two visible sheets,
// both preset to the current one.
#pragma once

#include "dialogs/dlgitems.h"
#include "dialogs/dlglists.h"

#include <cstdint>
#include <string>

class TKCollection;

enum : uint32_t {
    kDLGShowSheetsDialog = 7105,
    kDLGSheetRangeDialog = 7106,
    kDLGTwoSheetsDialog = 7107,
    kDLGShowSheetsList = 101,
    kDLGShowSheetsFirstBox = 102,  // the entries' own ids: 102 + position
    kDLGSheetRangeFirst = 101,
    kDLGSheetRangeLast = 102,
    kDLGSheetRangeMiddle = 103,
    kDLGSheetRangeCount = 104,
    kDLGSheetRangeMiddleName = 105,
    kDLGTwoSheetsFirst = 104,
    kDLGTwoSheetsSecond = 108,
};

class DLGcShowSheetsDlg final : public UIMScDialog {
public:
    DLGcShowSheetsDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      uint16_t mode);
    ~DLGcShowSheetsDlg() override;  // the list goes
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    // An entry's id marks or unmarks it by the number; the list's own command marks the
    // entries selected in it and unmarks the others.
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: the event with action 1.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Action 1 shows every marked sheet, in order; other actions do nothing.
    void OnItemEvent(DLGItemEvent* event);

    DLGMarkedList marked;
    TKCollection* sheets = nullptr;  // the hidden sheets, taken on the first query

private:
    void Take();
};

class DLGcSheetRangeDlg final : public UIMScDialog {
public:
    DLGcSheetRangeDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                      uint16_t mode);
    ~DLGcSheetRangeDlg() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    // A first at or after the last pushes the last on; a last before the middle pulls it back.
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    TKCollection* sheets = nullptr;  // every sheet, the entry for all of them taken off
    // The names of the first and last sheet selected in the active workbook view when the
    // dialog was made; empty without such a view.
    std::string selectedFirst, selectedLast;
    int32_t first = 0;
    int32_t last = 0;
    int32_t middle = 0;

private:
    void Take();
};

class DLGcTwoSheetsDlg final : public UIMScDialog {
public:
    DLGcTwoSheetsDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcTwoSheetsDlg() override;
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;

    TKCollection* sheets = nullptr;  // the visible sheets, taken when 104 first lists them
    int32_t firstValue = -1;
    int32_t secondValue = -1;
};
