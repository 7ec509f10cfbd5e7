// The worksheet's save and load: the base's records, the worksheet record with the cell
// pointer, and the sheet's designer frames.
#include "sheet/model/shworksheetsave.h"

#include "framework/kernel/tkpersist.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"

#include <initializer_list>

namespace {

constexpr uint16_t kFrameRecord = 664;
constexpr uint16_t kSheetRecord = 640;
constexpr uint32_t kSheetRecordWords = 4 * 2;  // version, embedded mode, drawing flag, hidden
constexpr uint32_t kPointerBytes = 6 * 4;

SHFrameRecordsHook gSaveFrames = nullptr;
SHFrameRecordsHook gLoadFrames = nullptr;
SHFrameRecordsHook gSaveDrawing = nullptr;
SHFrameRecordsHook gLoadDrawing = nullptr;

bool WritesDrawing(const SHcMVDS* ws) { return ws->drawModel && gSaveDrawing; }

// Copies of ranges carry their frames in the ranges' own records.
bool WholeSheet(const TKArchiveRecord* record)
{
    return !(record->flags & (kSHArchiveClipboard | kSHArchiveRangeCopy));
}

// Record 640: its four words, then the cell pointer's columns and rows (its sheet is the one
// the worksheet shows when it is read).
void SaveSheetRecord(SHcMVDS* ws, SHStream* s)
{
    s->Begin(kSheetRecord);
    s->PutU16(1);
    s->PutU16(uint16_t(ws->embeddedMode));
    s->PutU16(WritesDrawing(ws) ? 1 : 0);
    s->PutU16(uint16_t(ws->hidden));
    const SHCellRange& p = ws->cellPointer;
    for (uint32_t word : {p.firstColumn, p.firstRow, p.firstSheet, p.lastColumn, p.lastRow, p.lastSheet})
        s->PutU32(word);
    s->End();
}

// The hidden word is the page's to apply. A cell pointer outside the sheet leaves it where it
// is. Answers the drawing flag.
bool LoadSheetRecord(SHcMVDS* ws, SHStream* s)
{
    uint16_t length = 0;
    s->archive->Peek(nullptr, &length);
    s->Begin(kSheetRecord);
    s->GetU16();
    ws->embeddedMode = s->GetU16();
    const bool drawing = s->GetU16() != 0;
    s->GetU16();
    if (length >= kSheetRecordWords + kPointerBytes) {
        uint32_t w[6];
        for (uint32_t& word : w) word = s->GetU32();
        const uint32_t sheet = ws->CurrentSheet();
        const SHCellRange pointer{w[0], w[1], sheet, w[3], w[4], sheet};
        if (pointer.firstColumn <= pointer.lastColumn && pointer.lastColumn <= kSHLastColumn &&
            pointer.firstRow <= pointer.lastRow && pointer.lastRow <= kSHLastRow)
            ws->SetCellPointer(&pointer, 0);
    }
    s->End();
    return drawing;
}

}  // namespace

void SHSetFrameRecordHooks(SHFrameRecordsHook save, SHFrameRecordsHook load)
{
    gSaveFrames = save;
    gLoadFrames = load;
}

void SHSetDrawingRecordHooks(SHFrameRecordsHook save, SHFrameRecordsHook load)
{
    gSaveDrawing = save;
    gLoadDrawing = load;
}

void SHcMVDS::Save(TKArchiveRecord* record)
{
    TKcMViewDSet::Save(record);
    if (!hasOwnRange || !WholeSheet(record)) return;
    SHStream s{record->saving};  // flags 0: writing never deletes the frames
    s.record = record;
    SaveSheetRecord(this, &s);
    if (WritesDrawing(this))
        gSaveDrawing(this, &s);
    else if (gSaveFrames)
        gSaveFrames(this, &s);
}

void SHcMVDS::Load(TKArchiveRecord* record)
{
    TKcMViewDSet::Load(record);
    SHStream s{record->loading};
    s.record = record;
    // Files written before the record have none.
    bool drawing = false;
    if (hasOwnRange && WholeSheet(record) && s.NextIs(kSheetRecord)) drawing = LoadSheetRecord(this, &s);
    if (drawing && gLoadDrawing) gLoadDrawing(this, &s);
    if (gLoadFrames && hasOwnRange && WholeSheet(record)) gLoadFrames(this, &s);
    while (s.NextIs(kFrameRecord)) {
        s.Begin(kFrameRecord);
        s.End();
    }
}
