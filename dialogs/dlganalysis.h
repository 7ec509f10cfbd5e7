// The analysis range dialogs: one class for the range boxes of every data-analysis dialog. A box
// is an item whose id is the range property the analysis reads; the dialog proposes a range for
// it (the selection or the range the analysis used last) and checks what the user enters.
#pragma once

#include "dialogs/dlgitems.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>

// How a box is proposed: by the base, the selection first (the held range when a single cell is
// selected), the held range first (else the selection), or from the database selection.
enum class DLGProposal : uint8_t { Base, SelectionFirst, StoredFirst, Database };
struct DLGAnalysisBox {
    DLGProposal proposal;
    bool checked;  // the entry is checked as a range
    bool required;  // a checked range's reference must resolve
};
// The rule of a box id (Base, unchecked for ids the table does not name).
DLGAnalysisBox DLGAnalysisBoxOf(uint32_t id);
// The dialog ids the class serves.
std::span<const uint16_t> DLGAnalysisDialogs();

class DLGcAnalysisRangesDlg final : public UIMScDialog {
public:
    DLGcAnalysisRangesDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                          uint16_t mode);
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK: every checked box entered is checked; a refusal keeps the dialog open.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // The check of a box: argument 0 the box id, 1 its text, 2 (when given) whether the range
    // must resolve, instead of the box's rule.
    void OnItemEvent(DLGItemEvent* event);

    TKcObject* context;
    std::map<uint32_t, std::string> entered;
};
