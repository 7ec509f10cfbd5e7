// The small operations of the range's trait parts: the RangeName property, whose names the
// cell engine's range-name interface defines and deletes, and the %Clipboard part's clears.
#include "sheet/range/shrangetrait.h"

#include "cellengine/cenames.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/range/shclearparts.h"
#include "sheet/range/shclipboard.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeprops.h"
#include "sheet/range/shrangetext.h"

#include <string>

namespace {

// Serves the RangeName property and the clipboard commands of a range, mostly by choosing which
// operation gets the call. LayoutLocked guards the name only: a read marks the value read-only, a
// set is refused before anything changes, and a range without an owner worksheet counts as
// unlocked. Copy, cut and paste are offered to the drawing side first and reach the cell
// operations only when it declines.
bool LayoutLocked(TDcRange* range)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    return ws && SHDocumentReadOnly(ws);
}

}  // namespace

void SHRangeNameProperty(TDcRange* range, TKValue* value, uint16_t mode)
{
    if (mode == kSHModeGet) {
        const char* name = SHRangeNameText(range, 0);
        TKValueClear(value);
        if (name) {
            TKValueSetString(value, name, 0);
            value->flags = 0;
        }
        if (LayoutLocked(range)) SHValueMarkReadOnly(value);
        return;
    }
    // The report raises, so a locked layout never reaches the define or delete below.
    if (LayoutLocked(range)) TKReportError(kSHErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    CEDocument* doc = range->Record();
    if (!doc || !doc->folder) return;
    // A value of another type is treated like the empty text, so setting one deletes the range's
    // name.
    const char* text = value->type == kTKValText ? TKValueText(value) : nullptr;
    if (text && text[0]) {
        CENameDefineFromValue(doc->folder, text, range, nullptr);
        return;
    }
    // The name is the tool's buffer: keep a copy while the name goes.
    const char* name = SHRangeNameText(range, 0);
    if (name) CENameDeleteText(doc->folder, std::string(name).c_str());
}

void SHRangeClipboardInvoke(TDcRange* range, TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    const bool clipboard =
        call.id == kVRDCmdCopyToClipboard || call.id == kVRDCmdCut || call.id == kVRDCmdPaste;
    // A true result ends the command here; the clear commands skip this step and are never offered
    // to the drawing side.
    if (clipboard && SHRangeDrawingClipboard(range, call.id)) return;
    switch (call.id) {
    case kSHCmdClearParts:
        SHRangeClearByParts(range, call.count ? &call.args[0] : nullptr, 1);
        return;
    case kSHCmdExtEditClear:
        // Accepted and ignored; without this case the command would fall to the default and raise
        // kTKErrNotSupported.
        return;
    case kVRDCmdCopyToClipboard:
        SHRangeCopyToClipboard(range, call.value, call.count ? &call.args[0] : nullptr);
        return;
    case kVRDCmdCut:
        SHRangeCut(range, call.value, call.count ? &call.args[0] : nullptr);
        return;
    case kVRDCmdPaste:
        SHRangePaste(range, call.value, call.args, call.count);
        return;
    default:
        TKThrow(kTKErrNotSupported);
    }
}
