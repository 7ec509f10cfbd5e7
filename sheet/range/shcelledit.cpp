// The Range trait's in-cell editing methods over the in-cell editor the views lend.
#include "sheet/range/shcelledit.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwedit.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Runs an editing command on the in-cell editor of the range's owner worksheet, which
// SHActiveCellEditor looks up afresh for each command through the lent hook.
constexpr uint32_t kEntryState = 0x20000000;  // the application's state while an entry runs

SHCellEditorFn g_editor = nullptr;

}  // namespace

void SHSetCellEditorHook(SHCellEditorFn editor) { g_editor = editor; }

TKcEdit* SHActiveCellEditor(TDcRange* range)
{
    // The hook is asked only while the entry state is set, so outside an entry the methods do
    // nothing.
    if (!g_editor || !(TKAppActiveStates() & kEntryState)) return nullptr;
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    return ws ? g_editor(ws) : nullptr;
}

void SHRangeCellEditMethod(TDcRange* range, uint32_t id)
{
    TKcEdit* edit = SHActiveCellEditor(range);
    if (!edit) return;
    switch (id) {
    case kSHMethodEditSelectAll:
        // Start 0 and end -1 span the whole text, whatever its length.
        TKEditSelect(edit, 0, -1, 1);
        break;
    case kSHMethodCellEditCut:
        edit->clipboard.Cut();
        break;
    case kSHMethodCellEditCopy:
        edit->clipboard.Copy();
        break;
    case kSHMethodCellEditPaste:
        edit->clipboard.Paste();
        break;
    case kSHMethodCellEditClear:
        edit->clipboard.Clear();
        break;
    default:
        break;
    }
}
