// SHRangeRelinkExternal: the range's reference followed to the file that is loaded behind it, and
// the range's document, owner worksheet and viewed worksheet bound to it.
#include "sheet/range/shrangerelink.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerefholder.h"
#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"

namespace {

// A link's file id of a reference that names its file by the link's generated name.
constexpr int16_t kLinkByName = -2;

void SetOwner(TDcRange* range, SHcMVDS* ws)
{
    if (range->zone == kTKUndoMode && !TKUndoIsSuspended()) TKPtrClearUndoable(&range->ownerCell);
    TKPtrAssign(&range->ownerCell, ws);
    range->SetViewedSheet(ws);
}

// The file loaded behind a reference into an external link, or -1.
int32_t LoadedFile(const CMRefRecord* target, int16_t id)
{
    if (id != kLinkByName) return CMLinkFileId(id);
    CMRefRecord resolved{};
    if (CMRefResolveToFile(target, &resolved, 2) != 0) return -1;
    const int16_t file = CMRefFileId(&resolved);
    return file >= 0 ? file : CMLinkFileId(file);
}

}  // namespace

void SHRangeRelinkExternal(TDcRange* range, uint32_t force)
{
    const CMRefRecord* before = range->holder.Reference();
    const CMRefRecord* target = CERefHolderTarget(&range->holder);
    if (!force && target && CMRefKind(target) == kCMRefDeleted) {
        range->PostNotice(kCENoticeCutLoose, 0);
        range->SetDocument(nullptr);
        return;
    }
    const bool resolves = CERefHolderIsResolvable(&range->holder) != 0;
    if (resolves) {
        const int16_t id = CMRefTargetFileId(target);
        if (id < 0) {
            const int32_t file = LoadedFile(target, id);
            CEDocument* doc = file >= 0 ? CEFindFileByNumber(int16_t(file)) : nullptr;
            range->SetDocument(CEFolderOf(doc));
            SetOwner(range, doc ? SHStepToRangeSheet(range, SHWorksheetOfSheet(doc, 0)) : nullptr);
        }
    } else {
        range->SetDocument(nullptr);
        SetOwner(range, nullptr);
    }
    if (range->holder.Reference() != before) range->PostNotice(kSHNoticeRangeRebound, resolves ? 1 : 0);
}
