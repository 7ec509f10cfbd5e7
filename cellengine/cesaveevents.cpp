// What the store's save and its reading back ask of the engine: the records of a document save,
// a label's prefix by its cell's alignment, the names the engine reserves and the reservation of
// the cells a column record lists.
#include "cellengine/cesaveevents.h"

#include "cellengine/cedoc.h"
#include "cellengine/cedocnames.h"
#include "cellengine/cefilter.h"
#include "cellengine/celabel.h"
#include "cellengine/cewords.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmnames.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

constexpr uint32_t kLoadIgnores = 1;
constexpr uint32_t kNameBytes = 16;  // a name's text in a record, its NUL included
constexpr uint32_t kNameHead = 2 + kNameBytes;  // the flag and the name
constexpr uint32_t kRangedName = kNameHead + 8;  // and the two corners

uint32_t Read32(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The corners of a name record as a plain range of the loaded file (they are relative to its
// first cell); false for a sheet the file does not have.
bool RangeOf(const uint8_t* corners, const CMLoadContext* context, CMRefRecord* out)
{
    CMCellAddr first = Read32(corners), last = Read32(corners + 4);
    if (CMAddrSheet(first) >= context->sheetCount || CMAddrSheet(last) >= context->sheetCount) return false;
    CMRefMakeRange(out, first, last);
    out->fileId = int16_t(context->fileNumber);
    return true;
}

// A text that ends inside the record (its NUL found before end).
const char* TextIn(const uint8_t* at, const uint8_t* end)
{
    return at < end && std::memchr(at, 0, size_t(end - at)) ? reinterpret_cast<const char*>(at) : nullptr;
}

TKcArchive* gSaveArchive;  // the running document save's block

bool LabelWithPrefix(CMCellAddr cell, char* text, uint32_t room)
{
    int32_t file = CMSheetFileIndex(CMAddrSheet(cell));
    if (file < 0) return false;
    CMCellAddr local =
        CMAddrMake(CMAddrColumn(cell), CMAddrRow(cell), CMAddrSheet(cell) - uint32_t(CMFileFirstSheet(file)));
    return CELabelWithPrefix(CEFileCellAddr{local, uint16_t(file)}, text, room);
}

bool ReservedName(const char* text) { return CEIsReservedName(text) != 0; }

// A record of the store's save: into the archive of a document save, else to the writer of a
// filter's save.
uint32_t SaveRecord(uint16_t type, const uint8_t* record, uint16_t length)
{
    return gSaveArchive ? CESaveEvent(type, record, length) : CEForwardRecord(type, record, length, 0);
}

const CMSaveHooks kHooks = {
    .event = SaveRecord,
    .labelWithPrefix = LabelWithPrefix,
    .nameRecord = CENameRecordLoad,
    .columnRecord = CEColumnRecordLoad,
    .reservedName = ReservedName,
};

}  // namespace

uint32_t CESaveEvent(uint16_t type, const uint8_t* record, uint16_t length)
{
    if (!gSaveArchive) return 0;
    TKcArchive* a = gSaveArchive;
    // The store is in the middle of its walk: the archive's failure comes back as its answer.
    return TKCatch([&] {
               a->BeginRecord(type);
               TKArchivePutBytes(a, record, length);
               a->EndRecord();
           })
        .code;
}

void CESetSaveArchive(TKcArchive* archive) { gSaveArchive = archive; }

uint32_t CENameRecordLoad(uint16_t type, const uint8_t* record, uint16_t length, CMLoadContext* context)
{
    if (context->mode != kCMLoadOpen) return 0;
    if (length < kNameHead) return kCMErrBadRecord;
    const uint8_t* end = record + length;
    uint16_t flag;
    std::memcpy(&flag, record, sizeof flag);
    const char* text = TextIn(record + 2, record + kNameHead);
    if (!text || !*text) return kCMErrBadRecord;
    const int16_t file = int16_t(context->fileNumber);
    CMRefHandle name = 0;
    if (type == kCMSaveDefinedName && flag) {
        const char* reference = TextIn(record + kNameHead, end);
        if (!reference) return kCMErrBadRecord;
        return CMNameFromRefText(text, reference, file, 1) ? 0u : uint32_t(kCMErrBadRecord);
    }
    if (length < kRangedName) return kCMErrBadRecord;
    CMRefRecord range;
    const bool ranged = RangeOf(record + kNameHead, context, &range);
    uint32_t rc = 0;
    if (type == kCMSaveDefinedName) {
        if (!ranged) return 0;
        rc = CMNameDefine(text, &range, file, &name, 1);
    } else if (!flag) {
        if (!ranged) return 0;
        rc = CMNameCreate(text, &range, &name, 1);
    } else {
        // An undefined name lives on for its annotation.
        rc = CMNameResolveText(text, file, &name, 2);
    }
    if (rc || length <= kRangedName) return rc;
    const char* annotation = TextIn(record + kRangedName, end);
    return annotation ? CMNameSetAnnotation(annotation, name) : kCMErrBadRecord;
}

uint32_t CEColumnRecordLoad(const uint8_t* record, uint16_t length, int16_t file, uint32_t mode)
{
    if (mode == kLoadIgnores || length < 4 || file < 0) return 0;
    uint32_t sheet = record[0], column = record[1], pairs = record[2];
    if (int32_t(sheet) >= CMFileSheetCount(uint32_t(file)) || length < 4 + 4 * pairs) return 0;
    uint32_t global = uint32_t(CMFileFirstSheet(uint32_t(file))) + sheet;
    CMColumnEntry* entry = CMColumnReserve(column, global);
    if (!entry) return kCMErrOutOfMemory;
    for (uint32_t i = 0; i < pairs; ++i) {
        uint16_t rows[2];
        std::memcpy(rows, record + 4 + 4 * i, sizeof rows);
        if (rows[1] < rows[0]) continue;
        CMCellBlock* last = nullptr;
        entry = CMRowsReserve(entry, column, rows[0], rows[1], &last);
        if (!entry) return kCMErrOutOfMemory;
    }
    return 0;
}

const CMSaveHooks* CESaveHooks() { return &kHooks; }
