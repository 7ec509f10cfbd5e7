// Moving a block of cells: the source's file and document, both blocks in the file's own sheets,
// the document told before and after, the store's block move between.
#include "cellengine/cemove.h"

#include "cellengine/cedoc.h"
#include "cellengine/cenotify.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

namespace {

// The document's block move: contents and the first two cell layers, the source's cells moved,
// both blocks reported changed.
constexpr uint32_t kMoveFlags = kCMCopyContents | kCMCopyReport | kCMCopyMove | kCMCopyLayer2 | kCMCopyLayer1;

// A reference in its file's own sheets as six words; false when it does not resolve.
bool Extent(const CMRefRecord* reference, uint16_t out[6])
{
    CMRefRecord r;
    if (CMRefResolveToFile(reference, &r, 2)) return false;
    out[0] = uint16_t(CMAddrColumn(r.first)), out[1] = uint16_t(CMAddrRow(r.first));
    out[2] = uint16_t(CMAddrSheet(r.first)), out[3] = uint16_t(CMAddrColumn(r.last));
    out[4] = uint16_t(CMAddrRow(r.last)), out[5] = uint16_t(CMAddrSheet(r.last));
    return true;
}

uint32_t Move(const CMRefRecord* source, const CMRefRecord* target)
{
    int16_t file = CMRefFileId(source);
    if (file < 0) return kCMRefErrNotLoaded;
    const CEDocument* doc = CEFindFileByNumber(file);
    CEBlockMove record{};
    if (!Extent(source, record.source) || !Extent(target, record.target)) return kCMRefErrNotLoaded;
    if (uint32_t answer = CEPostStructureEvent(doc, kCEEventBlockMoving, &record)) return answer;
    if (uint32_t rc = CMCopyBlock(source, target, kMoveFlags)) return rc;
    CEPostStructureEvent(doc, kCEEventBlockMoved, &record);
    return 0;
}

}  // namespace

uint32_t CEMoveCells(const CMRefRecord* source, const CMRefRecord* target)
{
    uint32_t rc = 0;
    if (TKCaught caught = TKCatch([&] {
            TKUndoSavepoint();
            rc = Move(source, target);
        }))
        return caught.code;
    return rc;
}

uint32_t CEMoveCellsGuarded(const CMRefRecord* source, const CMRefRecord* target)
{
    uint32_t rc = 0;
    if (TKCatch([&] { rc = CEMoveCells(source, target); })) return kCMErrChangeRefused;
    return rc;
}
