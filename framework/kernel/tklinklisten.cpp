// The listening side of notices.
#include "framework/kernel/tklink_internal.h"

#include "framework/kernel/tkframe.h"

void TKcListenIface::ReleaseLinks()
{
    TKHandlerStackForget(kTKForgetListener, this, kTKCleanupOnError);
    for (TKLinkThread* t = links.next; t != &links;) {
        TKLinkRecord* record = t->record;
        t = t->next;
        record->UndoableDelete();
    }
}

void* TKcListenIface::CastTo(TKClassId id) { return id == kTKTraitListenIface ? this : nullptr; }

TKcListenIface::~TKcListenIface()
{
    TKHandlerStackForget(kTKForgetListener, this, 0);
    while (links.next != &links) delete links.next->record;
}

uint32_t TKcListenIface::OnNotice(TKcLinkIface*, uint32_t, uintptr_t) { return 0; }
