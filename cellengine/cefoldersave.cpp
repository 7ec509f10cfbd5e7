// Saving and loading an engine document into the workbook's archive: its calculation settings,
// its document settings, the store's part of its file (cells, formulas, names and sheet names)
// and its range objects.
#include "cellengine/cearchive.h"
#include "cellengine/cefilesave.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

namespace {

// Writes and reads the document as a run of tagged records whose fields carry no names, so the
// loading functions must take records and fields in the order the saving ones wrote them.
// CLcFolder::Save and CLcFolder::Load handle the base class first and stop there unless
// kTKPersistDeep is set. Then come the settings, the store's cells, an empty record, three lists
// of ranges, one of display objects and an optional last one. The tag values are part of the file
// format: a changed one no longer matches existing files.
enum : uint16_t {
    kTagCalcSettings = 3,
    kTagWord2 = 11,
    kTagItemFlags = 12,
    kTagWord6Text = 28,
    kTagNumbers = 1793,
    kTagNumber3 = 1794,
    kTagWords = 1795,
    kTagAfterStore = 1796,
};

// The value goes in through the settings part's Access in set mode, not by assignment to the
// document's field, so whatever that part does for a property change also happens on load.
void PutSetting(CLcFolder* doc, uint32_t id, uint16_t value)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, value, kTKValShort);
    doc->settingsPart.Access(&v, id, kCEModeSet);
}

// Flags are packed 32 to a word: item 37 is bit 5 of sheetFlags[1]. LoadSettings uses the same
// split.
bool ItemFlag(const CLcFolder* doc, uint32_t item) { return (doc->sheetFlags[item / 32] >> (item % 32)) & 1; }

void SaveSettings(CLcFolder* doc, TKcArchive* a)
{
    a->BeginRecord(kTagCalcSettings);
    CEArchivePutShort(a, doc->mode);
    CEArchivePutShort(a, doc->order);
    CEArchivePutShort(a, doc->iterations);
    a->EndRecord();
    a->BeginRecord(kTagNumbers);
    for (int i = 0; i < 3; ++i) CEArchivePutDouble(a, doc->numbers[i]);
    CEArchivePutShort(a, uint16_t(doc->words[0]));
    CEArchivePutShort(a, uint16_t(doc->words[1]));
    a->EndRecord();
    a->BeginRecord(kTagNumber3);
    CEArchivePutDouble(a, doc->numbers[3]);
    a->EndRecord();
    a->BeginRecord(kTagWord2);
    CEArchivePutByte(a, uint8_t(doc->words[2]));
    a->EndRecord();
    a->BeginRecord(kTagWords);
    // words[5] is the item count by which LoadSettings reads the flags, so this record must stay
    // ahead of the kTagItemFlags one.
    for (int i = 3; i < 6; ++i) CEArchivePutShort(a, uint16_t(doc->words[i]));
    a->EndRecord();
    a->BeginRecord(kTagItemFlags);
    // Two bytes go out per item, for at most 255 items: a count of 3 gives 6 bytes, a count of 300
    // gives 510. The loop in LoadSettings has the same bounds, and the two must change together.
    for (uint32_t item = 0; item < doc->words[5] && item < 255; ++item) {
        CEArchivePutByte(a, ItemFlag(doc, item) ? 1 : 0);
        CEArchivePutByte(a, 0);
    }
    a->EndRecord();
    a->BeginRecord(kTagWord6Text);
    CEArchivePutShort(a, uint16_t(doc->words[6]));
    TKArchivePutBytes(a, doc->settingText, sizeof doc->settingText);
    a->EndRecord();
}

void LoadSettings(CLcFolder* doc, TKcArchive* a)
{
    a->BeginRecord(kTagCalcSettings);
    // Each declarator is evaluated fully before the next, so the reads follow the saved order; as
    // arguments of a single call their order would not be fixed.
    uint16_t mode = CEArchiveGetShort(a), order = CEArchiveGetShort(a), iterations = CEArchiveGetShort(a);
    a->EndRecord();
    PutSetting(doc, kCEPropRecalcMode, mode);
    PutSetting(doc, kCEPropRecalcOrder, order);
    PutSetting(doc, kCEPropIterations, iterations);
    if (mode == 1) CMRecalcPropagate();
    a->BeginRecord(kTagNumbers);
    for (int i = 0; i < 3; ++i) doc->numbers[i] = CEArchiveGetDouble(a);
    doc->words[0] = CEArchiveGetShort(a);
    doc->words[1] = CEArchiveGetShort(a);
    a->EndRecord();
    a->BeginRecord(kTagNumber3);
    doc->numbers[3] = CEArchiveGetDouble(a);
    a->EndRecord();
    a->BeginRecord(kTagWord2);
    doc->words[2] = CEArchiveGetByte(a);
    a->EndRecord();
    a->BeginRecord(kTagWords);
    for (int i = 3; i < 6; ++i) doc->words[i] = CEArchiveGetShort(a);
    a->EndRecord();
    a->BeginRecord(kTagItemFlags);
    // The count has just come from the kTagWords record. Flags are cleared as well as set, so old
    // bits of the listed items do not survive; bits beyond the count stay as they were.
    for (uint32_t item = 0; item < doc->words[5] && item < 255; ++item) {
        uint32_t bit = 1u << (item % 32);
        if (CEArchiveGetByte(a))
            doc->sheetFlags[item / 32] |= bit;
        else
            doc->sheetFlags[item / 32] &= ~bit;
        CEArchiveGetByte(a);
    }
    a->EndRecord();
    // This record may be absent; words[6] and settingText then keep what they held before the
    // load.
    if (!CEArchiveNextIs(a, kTagWord6Text)) return;
    a->BeginRecord(kTagWord6Text);
    doc->words[6] = CEArchiveGetShort(a);
    TKMemStreamRead(a, doc->settingText, sizeof doc->settingText);
    a->EndRecord();
}

bool Valid(RGcRange* range) { return range->holder.Reference() && CERefHolderIsResolvable(&range->holder); }

// Joins several of the document's lists into one archive list, in argument order. Objects that are
// not ranges, and ranges that Valid turns down, are left out, so fewer may come back than were in
// memory. A chain ends at its list's own sentinel, not at null.
void SaveList(TKArchiveRecord* record, std::initializer_list<TKcList*> lists)
{
    TKArchiveBeginList(record);
    for (TKcList* list : lists)
        for (TKListLink* link = list->First(); link != &list->sentinel; link = link->next)
            if (RGcRange* range = RGRangeOf(link->object); range && Valid(range))
                TKArchiveWriteObject(record, range);
    TKArchiveEndList(record);
}

// One saved list of range objects back into the document's lists.
void LoadList(CLcFolder* doc, TKArchiveRecord* record, int which)
{
    // The value of which is the list's position in the file: 0 for ranges, 1 for the plain and
    // undoable ranges together, 2 for the list that Save writes empty.
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        RGcRange* range = RGRangeOf(
            TKArchiveReadObjectFor(record, doc, [](TKcObject* object) { return RGRangeOf(object); }));
        // The zone has to be settled before the range is added, because AddRange below is passed
        // range->zone. Ranges of list 1 keep the zone they were read with.
        if (which != 1) range->SwitchZone(kTKUndoMode);
        range->SetDocument(doc);
        if (which == 0)
            doc->MaintainRange(range);
        else
            doc->AddRange(range, range->zone);
    }
    TKArchiveCloseList(record);
}

// The display database and the model, each once, read back into the document.
void LoadObjects(CLcFolder* doc, TKArchiveRecord* record)
{
    uint16_t tag = 0;
    // When no list begins here, both slots stay unchanged.
    if (!record->loading->Peek(&tag, nullptr) || tag != kTKTagListBegin) return;
    auto slotOf = [doc](TKcObject* object) {
        return object->GetClassId() == kSHcCADBId ? &doc->displayDatabase : &doc->model;
    };
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        // An object is accepted only while its slot is empty and if it casts to kTKcDSetId. A
        // second display database is thus refused instead of replacing the first, and so is a
        // second object of any other class.
        TKcObject* object = TKArchiveReadObjectFor(
            record, doc, [&](TKcObject* read) { return !*slotOf(read) && read->CastTo(kTKcDSetId); });
        *slotOf(object) = object;
    }
    TKArchiveCloseList(record);
}

}  // namespace

void CLcFolder::Save(TKArchiveRecord* record)
{
    // Any pending recalculation runs before CESaveFileCells reads the cells.
    CMRecalcIfNeeded(0);
    TKcArchive* a = record->saving;
    TKcDSet::Save(record);
    if (!(record->flags & kTKPersistDeep)) return;
    SaveSettings(this, a);
    if (uint32_t rc = CESaveFileCells(this, a)) CEReportError(rc);
    CEArchiveEmptyRecord(a, kTagAfterStore);
    SaveList(record, {&ranges});
    SaveList(record, {&plainRanges, &undoableRanges});
    // This empty list holds the place of the third list that Load reads. Without it, LoadList
    // would open the list of display objects below and look for ranges in it.
    TKArchiveBeginList(record);
    TKArchiveEndList(record);
    TKArchiveBeginList(record);
    // The list is written even when both pointers are null. LoadObjects tells the two objects
    // apart by class, not by position.
    for (TKcObject* object : {displayDatabase, model})
        if (object) TKArchiveWriteObject(record, object);
    TKArchiveEndList(record);
    // The parts other tools serve for it follow, in a list of their own that older files lack.
    if (servedParts.empty()) return;
    TKArchiveBeginList(record);
    for (TKcObject* part : servedParts) TKArchiveWriteObject(record, part);
    TKArchiveEndList(record);
}

void CLcFolder::Load(TKArchiveRecord* record)
{
    TKcArchive* a = record->loading;
    TKcDSet::Load(record);
    if (!(record->flags & kTKPersistDeep)) return;
    LoadSettings(this, a);
    // A cell record the store cannot take is a damaged file, as the archive's own are.
    if (uint32_t rc = CELoadFileCells(this, a)) CEReportError(rc == kCMErrBadRecord ? kTKErrReadFailed : rc);
    // Consumes the empty record that Save puts after the cells, so that the first range list comes
    // next.
    a->BeginRecord(kTagAfterStore);
    a->EndRecord();
    LoadList(this, record, 0);
    LoadList(this, record, 1);
    LoadList(this, record, 2);
    LoadObjects(this, record);
    uint16_t tag = 0;
    // No list here means that no parts were saved. Otherwise the parts are appended to
    // servedParts, in saved order.
    if (!a->Peek(&tag, nullptr) || tag != kTKTagListBegin) return;
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) servedParts.push_back(TKArchiveReadObject(record, this));
    TKArchiveCloseList(record);
}
