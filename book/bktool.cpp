// The BOOK tool object, its class factory and the names of its classes.
#include "book/bktool.h"

#include "book/bkbook.h"
#include "book/bknameidx.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkview.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkundo.h"

namespace {

TKcNRoot* NamedRoot(TKcObject* object)
{
    void* root = object ? object->CastTo(kTKcNRootId) : nullptr;
    return root ? static_cast<TKcNRoot*>(static_cast<TKcObject*>(root)) : nullptr;
}

}  // namespace

const char* BKClassName(TKClassId id)
{
    switch (id) {
#define BK_CLASS_NAME(name, index) \
    case k##name##Id: \
        return #name;
        BK_CLASSES(BK_CLASS_NAME)
#undef BK_CLASS_NAME
    default:
        return nullptr;
    }
}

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
        void* book = owner ? owner->CastTo(kBKcMViewDSetId) : nullptr;
        if (book) made = new (type, kTKGeneralPool) BKcViewDSet(static_cast<BKcMViewDSet*>(book), mode);
        break;
    }
    case kBKcPageId: {
        void* book = owner ? owner->CastTo(kBKcMViewDSetId) : nullptr;
        if (book) made = new (type, kTKGeneralPool) BKcPage(this, static_cast<BKcMViewDSet*>(book), mode);
        break;
    }
    case kBKcPageViewDataId: {
        void* page = owner ? owner->CastTo(kBKcPageId) : nullptr;
        if (page) made = new (type, kTKGeneralPool) BKcPageViewData(static_cast<BKcPage*>(page), mode);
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
