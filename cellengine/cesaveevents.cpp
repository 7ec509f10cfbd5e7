// What the store's save and its reading back ask of the engine: the records of a document save,
// a label's prefix by its cell's alignment, the names the engine reserves and the reservation of
// the cells a column record lists.
#include "cellengine/cesaveevents.h"

#include "cellengine/cedoc.h"
#include "cellengine/celabel.h"
#include "cellengine/cewords.h"
#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

constexpr uint32_t kLoadIgnores = 1;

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

const CMSaveHooks kHooks = {CESaveEvent, nullptr, LabelWithPrefix, nullptr, CEColumnRecordLoad, ReservedName};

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
