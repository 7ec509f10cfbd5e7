// The worksheet's view messages to the window parts of its view data.
#include "sheet/model/shviewmessage.h"

#include "framework/kernel/tkviewdata.h"
#include "sheet/model/shworksheet.h"

void SHSendViewMessage(SHcMVDS* ws, uint32_t message, uintptr_t data)
{
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next)
        TKSendToParts(0, static_cast<TKcViewData*>(l->object), message, data);
}

void SHSendActiveViewMessage(SHcMVDS* ws, uint32_t message, uintptr_t data)
{
    if (auto* part = TKCastTo<TKcViewPart>(ws->activeView, kTKTraitViewPart))
        TKSendToParts(0, part->owner, message, data);
}
