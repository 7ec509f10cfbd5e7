// The sort dialog (8065): the sort range, the range's columns not yet keys, the ordered keys
// with their orders and the header flag. OK writes the keys to the target as the document's
// sort keys (RangeSortDefineKey, one call per key) and sorts the range's rows by them.
#pragma once

#include "dialogs/dlgitems.h"
#include "framework/ids/ids.h"

#include <cstdint>

class TKCollection;

// Items of the template.
enum : uint32_t {
    kDLGSortText = 100,
    kDLGSortAvailable = 101,  // the columns not yet keys
    kDLGSortKeys = 102,  // the keys in order
    kDLGSortOrder = 103,  // the selected key's order: 1 descending
    kDLGSortRemove = 104,
    kDLGSortAdd = 105,
    kDLGSortFlag = 106,  // always 1
    kDLGSortRange = kCEReservedDataRange,  // the range box
    kDLGSortHeader = kCEDocSortHeader,
    kDLGSortHeaderDepth = kCEDocSortHeaderDepth,
};
inline constexpr uint32_t kDLGNoEntry = 0xFFFF;

class DLGcSortKeysDlg : public UIMScDialog {
public:
    // The target: the context when it serves the document settings, else its owner's, else the
    // application; the target's current data range read once.
    DLGcSortKeysDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId, uint16_t mode);
    ~DLGcSortKeysDlg() override;  // both lists go
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    uint32_t CommandItem(TKDlgItemRequest* item) override;
    // OK is refused while the range box holds no range (reported again); accepted, the keys
    // are written and the range sorted.
    uint32_t CanEnd(TKValue* values, uint16_t endCode) override;
    // Item events: 104 and 105 move the entry of argument 1 to the other list after the entry
    // of argument 2; the range box takes the range of argument 1; 102 writes the keys.
    void OnItemEvent(DLGItemEvent* event, uint32_t control);
    // A drag from one list onto the other: the source's selected entry goes before or after
    // the entry at the drop place (to the front when there is none). A drag into the key list
    // shows the change itself (0); any other leaves both lists to the component (1).
    uint32_t MoveEntry(TKDlgMoveRecord* record) override;

    TKCollection* AvailableList();
    TKCollection* KeyList();
    // The keys to the target, one RangeSortDefineKey each, the old keys reset first; a key
    // that fails ends the loop with its changes rolled back.
    void WriteKeys();

    TKcObject* context;
    uint32_t rangeIsCurrent = 0;
    uint32_t headerFlag = 0;
    uint32_t headerDepth = 1;
    uint32_t rangeError = 0;
    TKCollection* available = nullptr;
    TKCollection* keys = nullptr;
    TKCollection* shownKeys = nullptr;  // the key list as shown, the order after each label
    TKcObject* target = nullptr;
    uint32_t selectedColumn = kDLGNoEntry;
    uint32_t selectedKey = kDLGNoEntry;
    uint16_t targetRange[6] = {kDLGNoEntry, kDLGNoEntry, kDLGNoEntry, 0, 0, 0};
    uint16_t range[6] = {kDLGNoEntry, kDLGNoEntry, kDLGNoEntry, 0, 0, 0};

private:
    void RangeEntered(DLGItemEvent* event);
    void TransferEntry(TKCollection* from, TKCollection* to, uint32_t* fromSelection, uint32_t* toSelection,
                       uint32_t moved, uint32_t after);
    // The entry of the value into the other list after the position (-1: at the front); the
    // destination selects it, the source the entry now in its place.
    void MoveTo(TKCollection* from, TKCollection* to, uint32_t* fromSelection, uint32_t* toSelection,
                uint32_t moved, int32_t position);
    void DropLists();
};
