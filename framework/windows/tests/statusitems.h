// What the status-bar tests share: the menu items a bar's sections stand for, and the text a
// section's native field shows.
#pragma once

#include "framework/kernel/tkmenubar.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwstatusbar.h"

#include <string>

// A new item with its text, item flags and the property it stands for.
inline TKcItem* MakeStatusItem(const char* text, uint32_t flags, uint32_t property)
{
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    TKItemSetText(item, text, 0);
    item->itemFlags |= flags;
    item->commandId = property;
    return item;
}

// Stores the item under the id; the menu bar holds it from then on.
inline void StoreStatusItem(TKcMenuBar* menus, TKcItem* item, uint32_t id)
{
    item->AddRef(0);
    TKMenuSetItem(menus, item, id);
    item->Release(0);
}

// What the component's native section of a command shows ("<none>" without a section).
inline std::string StatusSectionText(TKcStatusBar* bar, uint32_t id)
{
    TKcStatusSection* s = TKStatusBarFindSection(bar, id);
    if (!s || !s->native) return "<none>";
    char text[130] = "";
    TKStatusEntry<uint32_t (*)(uintptr_t, char*, uint32_t)>(bar, kTKStatusGetText)(s->native, text,
                                                                                   sizeof text);
    return text;
}
