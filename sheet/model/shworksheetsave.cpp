// The worksheet's save and load: the base's records and the sheet's designer frames.
#include "sheet/model/shworksheetsave.h"

#include "framework/kernel/tkpersist.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"

namespace {

constexpr uint16_t kFrameRecord = 664;

SHFrameRecordsHook gSaveFrames = nullptr;
SHFrameRecordsHook gLoadFrames = nullptr;

// Copies of ranges carry their frames in the ranges' own records.
bool WholeSheet(const TKArchiveRecord* record)
{
    return !(record->flags & (kSHArchiveClipboard | kSHArchiveRangeCopy));
}

}  // namespace

void SHSetFrameRecordHooks(SHFrameRecordsHook save, SHFrameRecordsHook load)
{
    gSaveFrames = save;
    gLoadFrames = load;
}

void SHcMVDS::Save(TKArchiveRecord* record)
{
    TKcMViewDSet::Save(record);
    if (!gSaveFrames || !hasOwnRange || !WholeSheet(record)) return;
    SHStream s{record->saving};  // flags 0: writing never deletes the frames
    gSaveFrames(this, &s);
}

void SHcMVDS::Load(TKArchiveRecord* record)
{
    TKcMViewDSet::Load(record);
    SHStream s{record->loading};
    if (gLoadFrames && hasOwnRange && WholeSheet(record)) gLoadFrames(this, &s);
    while (s.NextIs(kFrameRecord)) {
        s.Begin(kFrameRecord);
        s.End();
    }
}
