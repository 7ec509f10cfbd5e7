// The listening side of notices.
#include "framework/kernel/tklink_internal.h"

#include "framework/kernel/tkframe.h"

void TKcListenIface::ReleaseLinks()
{
    TKHandlerStackForget(kTKForgetListener, this, kTKCleanupOnError);
    for (TKListLink* l = links.First(); TKLinkRecord* record = TKLinkRecordOf(l);) {
        l = l->next;
        record->UndoableDelete();
    }
}

void* TKcListenIface::CastTo(TKClassId id) { return id == kTKTraitListenIface ? this : nullptr; }

TKcListenIface::~TKcListenIface()
{
    TKHandlerStackForget(kTKForgetListener, this, 0);
    links.DetachAll(0);
}

uint32_t TKcListenIface::OnNotice(TKcLinkIface*, uint32_t, uintptr_t) { return 0; }
