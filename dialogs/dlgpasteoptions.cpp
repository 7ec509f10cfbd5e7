// The paste-options dialog: check boxes to the option mask, Paste run with it.
#include "dialogs/dlgpasteoptions.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "shell/vrdappl.h"

#include <iterator>

namespace {

// Argument n of the paste event gives bit n; argument 3 gives none.
constexpr uint32_t kPasteBits[kDLGPasteBoxes] = {0x001, 0x002, 0x004, 0, 0x010, 0x020, 0x040, 0x100};
// Paste gets seven records: record 0 marked missing, record 1 false, record 2 the mask, and
// records 3 to 6 as TKValueInitRecord leaves them.
constexpr uint32_t kPasteRecords = 7;

constexpr TKDlgValueEntry kFlag{kTKValBool, 0};
constexpr TKDlgValueEntry kPasteEntries[kDLGPasteBoxes] = {kFlag, kFlag, kFlag, kFlag,
                                                           kFlag, kFlag, kFlag, kFlag};
constexpr uint16_t kBoxIds[kDLGPasteBoxes] = {101, 102, 103, 104, 105, 106, 107, 108};
// BoxValue finds a box as kDLGOptionFirstBox plus its index, so the ids must start there and run
// without a gap; the assert checks the start.
static_assert(kBoxIds[0] == kDLGOptionFirstBox);
const TKDlgValueTable kPasteTable{kDLGPasteBoxes, kPasteEntries, nullptr, kBoxIds};

// An item that gives no value counts as an unchecked box.
int32_t BoxValue(UIMScDialog* dialog, uint32_t box)
{
    const TKValue* v = dialog->ItemValue(kDLGOptionFirstBox + box);
    return v ? int32_t(v->payload) : 0;
}

}  // namespace

// A missing argument or a zero adds no bit. With boxes 101, 103 and 108 checked, arguments 0, 2
// and 7 are nonzero and the mask is 0x001 | 0x004 | 0x100 = 0x105.
uint32_t DLGPasteOptionsMask(const DLGItemEvent& event)
{
    uint32_t mask = 0;
    for (uint32_t n = 0; n < std::size(kPasteBits); ++n)
        if (const DLGItemArg* a = event.Arg(n); a && a->number != 0) mask |= kPasteBits[n];
    return mask;
}

DLGcPasteOptionsDlg::DLGcPasteOptionsDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                         uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, 0, 0, kPasteTable, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

void DLGcPasteOptionsDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    TKValue records[kPasteRecords];
    for (TKValue& r : records) TKValueInitRecord(&r);
    records[0].flags = kTKValMissing | kTKValEmpty;
    TKValueSet(&records[1], 0, kTKValBool);
    TKValueSet(&records[2], DLGPasteOptionsMask(*event), kTKValLong);
    TKExecuteCommand(event->target, nullptr, kVRDCmdPaste, records, kPasteRecords, 0, 0);
    for (TKValue& r : records) TKValueClear(&r);
}

uint32_t DLGcPasteOptionsDlg::CanEnd(TKValue*, uint16_t endCode)
{
    // An end code other than 1 closes the dialog without a paste.
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = VRDGetApp() ? VRDGetApp()->CommandTarget(kVRDCmdPaste) : nullptr;
    for (uint32_t box = 0; box < kDLGPasteBoxes; ++box)
        event.args.push_back(DLGNumberArg(BoxValue(this, box)));
    // With no target for Paste the dialog closes and no command runs.
    if (!event.target) return 1;
    // Paste reports its own refusal; the dialog stays for another choice.
    return TKCatch([&] { OnItemEvent(&event); }) ? 0 : 1;
}
