// List data sets: the data set with a name and child links.
#include "framework/kernel/tkdset.h"

#include "framework/kernel/tkundo.h"

TKcListDSet::TKcListDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode)
    : TKcMemberSetOwner(context, owner, uint16_t(kTKModeBase))
{
    TKConstructed(this, mode);
}

TKcListDSet::~TKcListDSet() { TKDSetRemoveAllMembers(&members, 0); }

void TKcListDSet::UndoableDelete()
{
    TKcDSet::UndoableDelete();
    TKDSetRemoveAllMembers(&members, kTKUndoMode);
}
