// The BOOK tool object, its class factory and the names of its classes.
#include "book/bktool.h"

#include "book/bkbook.h"
#include "book/bkmenustates.h"
#include "book/bknameidx.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bksplit.h"
#include "book/bkview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>

namespace {

TKcNRoot* NamedRoot(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

TKcMenuBar* BarOf(TKcTool* tool) { return tool ? static_cast<TKcMenuBar*>(tool->menuBar.object) : nullptr; }

// The tool of the workbook's content class, loaded on first use; null when there is none.
TKcTool* ContentTool()
{
    TKToolRegistry* registry = TKAppToolRegistry();
    TKcTool* tool = nullptr;
    if (registry) TKCatch([&] { tool = TKToolFromId(registry, TKToolIdOf(kSHcMVDSId)); });
    return tool;
}

}  // namespace

const char* BKClassName(TKClassId id) { return TKToolIdOf(id) == kBKToolId ? TKClassName(id) : nullptr; }

BookTool::BookTool(uint32_t module, uint16_t mode) : TKcTool(module, kTKModeBase)
{
    classTag = "BKTl";
    TKConstructed(this, mode);
}

void* BookTool::CastTo(TKClassId id)
{
    if (id == kTKcSafeObjId || id == kTKcRefCountObjId || id == 0) return static_cast<TKcObject*>(this);
    return nullptr;
}

TKcObject* BookTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    TKcNRoot* root = NamedRoot(owner);
    const auto type = TKAllocType(mode);
    TKcObject* made = nullptr;
    switch (classId) {
    case kBKcMViewDSetId:
        made = new (type, kTKGeneralPool) BKcMViewDSet(this, root, mode);
        break;
    case kBKcViewDSetId: {
        if (auto* book = TKCastTo<BKcMViewDSet>(owner, kBKcMViewDSetId))
            made = new (type, kTKGeneralPool) BKcViewDSet(book, mode);
        break;
    }
    case kBKcPageId: {
        if (auto* book = TKCastTo<BKcMViewDSet>(owner, kBKcMViewDSetId))
            made = new (type, kTKGeneralPool) BKcPage(this, book, mode);
        break;
    }
    case kBKcPageViewDataId: {
        if (auto* page = TKCastTo<BKcPage>(owner, kBKcPageId))
            made = new (type, kTKGeneralPool) BKcPageViewData(page, mode);
        break;
    }
    case kBKcNameIDXId:
        made = new (type, kTKGeneralPool) BKcNameIDX(root, mode);
        break;
    default:
        break;
    }
    return made;
}

TKcTool* BOOKToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) BookTool(module, 0); }

void BKAttachMenus(BKcMViewDSet* book, TKcListenerPart* owner)
{
    TKcMenuBar* own = book && owner ? BarOf(book->tool) : nullptr;
    auto* shown = owner ? static_cast<TKcMenuBar*>(owner->menuBar.object) : nullptr;
    if (!own || !shown) return;
    for (const TKcMenuBar::Range& range : shown->ranges)
        if (range.toolId == kBKToolId) return;  // the workbook's menus are there already
    // Over the owner's bar, so that the states its items took stay; the workbook's items come
    // where that bar leaves the framework's as they are. The Window menu is the workbook's
    // own: the framework's, which the desktop hides while no document is open, gives way.
    TKCmdStateRefresh(shown, kTKMenuTopItem);
    TKcMenuBar* content = BarOf(ContentTool());
    TKcMenuBar* menus =
        content ? new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(own, content, kTKAllocUnmanaged) : own;
    TKListenerSetMenuBar(owner, shown, menus, owner->wordA, owner->wordB);
    if (BKcViewDSet* view = book->currentView) BKUpdateSplitMenu(book, view);
}

void BKDetachMenus(TKcListenerPart* owner)
{
    auto* merged = owner ? static_cast<TKcMenuBar*>(owner->menuBar.object) : nullptr;
    if (!merged || !merged->parent || !merged->second) return;
    const auto& ranges = merged->ranges;
    if (std::none_of(ranges.begin(), ranges.end(),
                     [](const TKcMenuBar::Range& r) { return r.toolId == kBKToolId; }))
        return;
    TKPtrSet(&owner->menuBar, merged->parent);
}
