// Cells addressed within one file: file-relative addresses turned global, looked up, put and erased.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmerror.h"

// Lets callers work with cell addresses whose sheet number counts within one file. The address is
// first turned into one counted from the store's current window, then handed to the ordinary
// lookup, store or erase. A failed translation ends the call before any cell is touched.
uint32_t CMAddrToGlobal(CMCellAddr a, uint16_t file, CMCellAddr* global)
{
    int32_t count = CMFileSheetCount(file);
    // A file not in use counts zero sheets, so it fails here and the -1 of CMFileFirstSheet never
    // enters the sum.
    if (int32_t(CMAddrSheet(a)) >= count) return kCMErrOutOfBounds;
    // The whole table is the window of global addresses; a file window shifts them.
    CMStoreState& s = CMStore();
    // With the file starting at sheet 5, address sheet 2 and the window 4 entries into the table,
    // this gives 5 + 2 - 4 = 3.
    int32_t sheet = CMFileFirstSheet(file) + int32_t(CMAddrSheet(a)) - int32_t(s.window - s.table);
    if (sheet < 0 || sheet > s.windowLast) return kCMErrOutOfBounds;
    *global = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), uint32_t(sheet));
    return 0;
}

void* CMCellLookupInFile(CMCellAddr a, uint16_t file, uint8_t* kind)
{
    CMCellAddr global;
    *kind = 0;
    return CMAddrToGlobal(a, file, &global) ? nullptr : CMCellLookup(global, kind);
}

uint32_t CMPutPackedRel(CMCellAddr a, uint16_t file, uint32_t packed)
{
    CMCellAddr global;
    if (uint32_t rc = CMAddrToGlobal(a, file, &global)) return rc;
    return CMPutPacked(global, packed);
}

uint32_t CMCellEraseRel(CMCellAddr a, uint16_t file, uint32_t whole)
{
    CMCellAddr global;
    if (uint32_t rc = CMAddrToGlobal(a, file, &global)) return rc;
    return CMCellErase(global, whole);
}

uint32_t CMSetCellFromText(CMCellAddr a, uint16_t file, const char* text, uint8_t prefix, uint32_t flag)
{
    CMCellAddr global;
    if (uint32_t rc = CMAddrToGlobal(a, file, &global)) return rc;
    if (uint32_t rc = CMPutLabel(global, text, prefix)) return rc;
    const char* label = CMLabelText(global);
    const CMStoreHooks* h = CMStoreGetHooks();
    if (label && h && h->labelAlign) h->labelAlign(a, file, uint8_t(label[0]), flag);
    return 0;
}
