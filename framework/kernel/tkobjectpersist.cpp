// Counted objects in archives: their header as their own record, and their number where
// other objects refer to them.
#include "framework/kernel/tkobject.h"

#include "framework/kernel/tkpersist.h"

void TKcRefCountObj::Save(TKArchiveRecord* record) { TKPersistSaveHeader(this, record); }

void TKcRefCountObj::Load(TKArchiveRecord* record) { TKPersistLoadHeader(this, record); }

void TKcRefCountObj::SaveReference(TKArchiveRecord* record)
{
    TKArchivePutWord(record->saving, TKPersistNumber(this, record));
}

void TKcRefCountObj::SetLoadNumber(TKArchiveRecord* record) { TKPersistMarkPass(this, record); }
