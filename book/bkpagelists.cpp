// The workbook's lists of its pages, in table order: every page (after the text that stands
// for them all) marked when visible, the hidden pages, and the visible ones. Each entry holds
// the page's name and the page itself.
#include "book/bkbook.h"
#include "book/bkpage.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "resources/bookstringids.h"

#include <memory>

namespace {

void AddPage(TKCollection* list, BKcPage* page, bool marked)
{
    char name[kBKMaxNameBytes + 1] = {};
    page->GetName(name, sizeof name);
    TKCollectionItem* item = TKCollectionAdd(list, name, 0, kTKItemOwnsName, 0);
    TKValueSet(&item->extra, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(page)), kTKValObject);
    if (marked) TKCollectionMarkItem(list, int32_t(list->Count()) - 1, true);
}

}  // namespace

bool BKIsPageList(uint32_t id)
{
    return id == kBKPropPageList || id == kBKPropHiddenPages || id == kBKPropVisiblePages;
}

void BKPageList(BKcMViewDSet* book, uint32_t id, TKValue* value)
{
    auto list = std::make_unique<TKCollection>(0, 0);
    if (id == kBKPropPageList) {
        uint16_t length = 0;
        const char* all = TKLoadString(kBKTextAllPages, &length);
        TKCollectionAdd(list.get(), all ? all : "", 0, kTKItemOwnsName, 0);
        if (all) TKResourceRelease(all);
    }
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        BKcPage* page = book->pages[i];
        if (!page) continue;
        const bool hidden = page->flags & kBKPageHidden;
        if ((id == kBKPropHiddenPages && !hidden) || (id == kBKPropVisiblePages && hidden)) continue;
        AddPage(list.get(), page, id == kBKPropPageList && !hidden);
    }
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(list.release())),
               uint16_t(kTKValCollection | (kTKValOwned << 8)));
}
