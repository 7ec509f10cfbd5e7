// A document's range events: cells changed, notices suspended, and whether a block may change.
#include "cellengine/cenotify.h"

#include "cellengine/cedoc.h"
#include "cellengine/cerangewatch.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cmnames.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkundo.h"

namespace {

bool g_suspended;

// The answer of the document's listeners; a code raised by one of them is its answer.
uint32_t Post(const CEDocument* doc, uint32_t event, const void* record)
{
    uint32_t answer = 0;
    if (TKCaught caught = TKCatch([&] {
            TKUndoSavepoint();
            answer = doc->events->PostNotice(event, reinterpret_cast<uintptr_t>(record));
        }))
        answer = caught.code;
    return answer;
}

}  // namespace

void CENotifyCellsChanged(const CMRefRecord* block, int16_t file, uint32_t kind)
{
    const CEDocument* doc = CEFindFileByNumber(file);
    if (!doc || (kind && g_suspended)) return;
    Post(doc, kind ? kCEEventContentsChanged : kCEEventValuesChanged, block);
}

uint32_t CEPostStructureEvent(const CEDocument* doc, uint32_t event, const void* record)
{
    return doc ? Post(doc, event, record) : 0;
}

uint32_t CENotifyDocument(int16_t file, uint32_t notice, const void* data)
{
    const CEDocument* doc = CEFindFileByNumber(file);
    if (!doc) return 0;
    if (notice != kCEEventNameWithRange) return Post(doc, notice, data);
    // The store names the name only: its event carries the name's range as it stands now.
    CENameEvent event{};
    event.text = static_cast<const char*>(data);
    CMRefHandle name = 0;
    if (event.text && CMLookupName(event.text, file, &name) && name)
        CMRefResolveToFile(CMRefGet(name), &event.range, 0);
    return Post(doc, notice, &event);
}

uint32_t CESuspendRangeNotices(uint32_t on)
{
    g_suspended = on == 0;
    return g_suspended ? 1 : 0;
}

bool CERangeNoticesSuspended() { return g_suspended; }

uint32_t CEAllowRangeChange(const CMRefRecord* block)
{
    if (uint32_t rc = CECheckRange(block)) return rc;
    const CEDocument* doc = CEFindFileByNumber(block->fileId);
    return doc ? Post(doc, kCEEventAllowChange, block) : 0;
}
