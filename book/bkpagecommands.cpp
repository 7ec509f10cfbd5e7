// The page interface of a page as the dispatcher reaches it: its properties, showing it in
// the workbook's current view, a click that extends the selection, showing, hiding and deleting
// it, and moving or copying it.
#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkpage.h"
#include "book/bkselection.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"

namespace {

constexpr uint32_t kRead = 16;

BKcPage* PageArg(const TKMemberCall& call, uint32_t i)
{
    if (i >= call.count || call.args[i].type != kTKValObject) return nullptr;
    auto* object = reinterpret_cast<TKcObject*>(call.args[i].payload);
    return TKCastTo<BKcPage>(object, kBKcPageId);
}

void CopyMove(BKcPage* page, const TKMemberCall& call, bool copy)
{
    BKPageRequest request{call.count ? uint32_t(TKValueLong(&call.args[0])) : kBKBefore, PageArg(call, 1), 0};
    BKPageCopyMove(page, copy, &request);
}

}  // namespace

void BKcPageCommands::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet) {
        BKPageProperty(page, call.value, call.id, kRead);
        return;
    }
    if (call.reason == kTKCallSet) {
        BKPageProperty(page, call.value, call.id, 0);
        return;
    }
    switch (call.id) {
    case kTKCmdPageSelect:
        BKPageShowInView(page, kBKMsgSwitch, kTKUndoMode);
        break;
    case kBKCmdPageSelectClick:
        BKPageSelectClick(page, call.count ? uint32_t(TKValueLong(&call.args[0])) : 0);
        break;
    case kBKCmdPageShow:
        BKPageShowOperation(page);
        break;
    case kBKCmdPageHide:
        BKPageHideOperation(page);
        break;
    case kBKCmdPageDelete:
        BKPageDeleteOperation(page);
        break;
    case kTKCmdPageMove:
    case kTKCmdPageCopy:
        CopyMove(page, call, call.id == kTKCmdPageCopy);
        break;
    default:
        break;
    }
}
