// Menu items by command id: lookup with redirects, private copies before a change, and
// storing an item under an id.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"

namespace {

// Redirects are followed this deep at most: a cycle of redirects resolves to nothing.
constexpr int kRedirectDepth = 16;

TKcMenuPopup* PopupOf(TKcMenuBar* bar, uint32_t id, uint32_t* position)
{
    uint32_t popup = 0;
    if (!bar || !TKMenuDecode(bar, id, &popup, position, false)) return nullptr;
    if (popup >= bar->popups.size()) return nullptr;
    TKcMenuPopup* p = bar->popups[popup];
    return *position < p->Positions() ? p : nullptr;
}

TKcItem* Get(TKcMenuBar* bar, uint32_t id, int depth)
{
    uint32_t position = 0;
    TKcMenuPopup* p = PopupOf(bar, id, &position);
    if (!p) return nullptr;
    if (uint32_t target = p->redirects[position])
        return depth < kRedirectDepth ? Get(bar, target, depth + 1) : nullptr;
    return p->At(position);
}

uint32_t Resolve(TKcMenuBar* bar, uint32_t id)
{
    for (int depth = 0; depth < kRedirectDepth; ++depth) {
        uint32_t position = 0;
        TKcMenuPopup* p = PopupOf(bar, id, &position);
        if (!p || !p->redirects[position]) return id;
        id = p->redirects[position];
    }
    return 0;
}

}  // namespace

bool TKMenuHasItem(TKcMenuBar* bar, uint32_t id)
{
    uint32_t position = 0;
    return PopupOf(bar, id, &position) != nullptr;
}

TKcItem* TKMenuGetItem(TKcMenuBar* bar, uint32_t id) { return Get(bar, id, 0); }

TKcItem* TKMenuFindItem(TKcMenuBar* bar, uint32_t id)
{
    id = Resolve(bar, id);
    uint32_t popup = 0, position = 0;
    if (!id || !bar || !TKMenuDecode(bar, id, &popup, &position, false) || popup >= bar->popups.size())
        return nullptr;
    TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup);
    TKcItem* item = p ? p->At(position) : nullptr;
    if (!item || !p->shared.Get(position)) return item;
    // The shared item gives way to a copy of the popup's own; the popups that shared the
    // old one share the copy.
    TKcItem* copy = item->Clone();
    copy->AddRef(0);
    p->Store(position, copy);
    copy->Release(0);
    return copy;
}

uint32_t TKMenuSetItem(TKcMenuBar* bar, TKcItem* item, uint32_t id)
{
    if (id == kTKMenuAppend) {
        TKcMenuPopup* table = TKMenuPrivatePopup(bar, 0);
        uint32_t at = 0;
        while (at < table->Positions() && (table->At(at) || table->redirects[at])) ++at;
        if (at >= 0x7FFE) TKThrow(kTKErrMenuPosition);
        table->Store(at, item);
        return at + 1;
    }
    uint32_t popup = 0, position = 0;
    TKMenuDecode(bar, id, &popup, &position, true);
    if (popup >= bar->popups.size()) TKThrow(kTKErrNoMenuRange);
    TKMenuPrivatePopup(bar, popup)->Store(position, item, true);
    return id;
}
