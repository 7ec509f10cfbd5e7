// The clear-options dialog: item values to the parts mask, Clear run with it.
#include "dialogs/dlgclearoptions.h"

#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "shell/vrdappl.h"

namespace {

constexpr TKDlgValueEntry kNumber{kTKValShort, 0};
constexpr TKDlgValueEntry kClearEntries[kDLGClearItems] = {kNumber, kNumber, kNumber, kNumber, kNumber};
constexpr uint16_t kItemIds[kDLGClearItems] = {101, 102, 103, 104, 105};
// OnItemEvent reads the values as kDLGClearFirstItem + i, so the ids must stay consecutive and
// start at that constant.
static_assert(kItemIds[0] == kDLGClearFirstItem);
const TKDlgValueTable kClearTable{kDLGClearItems, kClearEntries, nullptr, kItemIds};

}  // namespace

uint32_t DLGClearOptionsMask(const std::array<int32_t, kDLGClearItems>& items)
{
    uint32_t mask = 0;
    // Each value is cut to 16 bits before the test. Values {1, 0, 1, 0, 0} give 0x06 | 0x01 =
    // 0x07. A value of 2 counts as set for items 1, 3 and 4 but not for items 2 and 5.
    if (int16_t(items[0])) mask |= 0x06;
    if (int16_t(items[2])) mask |= 0x01;
    if (int16_t(items[3])) mask |= 0x08;
    if (int16_t(items[1]) == 1) mask |= 0x10;
    if (int16_t(items[4]) == 1) mask |= 0x20;
    return mask;
}

DLGcClearOptionsDlg::DLGcClearOptionsDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                         uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, 0, 0, kClearTable, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    // Taken before the dialog is shown: the view it activates is no longer the one shown then.
    selection.Reset(DLGRangeRef(DLGSelectionRange(nullptr)).Get());
    TKConstructed(this, mode);
}

void DLGcClearOptionsDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    std::array<int32_t, kDLGClearItems> items{};
    // An item without a value keeps the 0 from the initialiser and adds nothing to the mask.
    for (uint32_t i = 0; i < kDLGClearItems; ++i)
        if (const TKValue* v = ItemValue(kDLGClearFirstItem + i)) items[i] = int32_t(v->payload);
    TKValue records[2];
    for (TKValue& r : records) TKValueInitRecord(&r);
    TKValueSet(&records[0], DLGClearOptionsMask(items), kTKValShort);
    // An error from the command is held back so that both records are cleared first, then raised
    // again for CanEnd to catch.
    const TKCaught caught = TKCatch([&] {
        if (VRDcAppl* app = VRDGetApp())
            app->ExecuteCommand(static_cast<TKcObject*>(selection.Get()), nullptr, kSHCmdClearParts, records,
                                1, 0);
    });
    for (TKValue& r : records) TKValueClear(&r);
    if (caught) TKThrow(caught.code);
}

uint32_t DLGcClearOptionsDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    DLGItemEvent event;
    // The caught error is the refusal: it returns 0 and the dialog stays open, while a run without
    // error returns 1.
    return TKCatch([&] { OnItemEvent(&event); }) ? 0 : 1;
}
