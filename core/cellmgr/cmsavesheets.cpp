// The records of a save that describe a file's sheets: the occupancy of their columns by blocks
// and their names, and the reading side of a sheet's name.
#include "core/cellmgr/cmsave_internal.h"

#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmsheetname.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kLoadIgnores = 1;  // a load mode that takes no sheet names
constexpr uint32_t kLoadLinkValues = 3;  // a link's values: its names belong to the link's cache

// A column's blocks as pairs of their first used and highest used rows.
uint32_t SendColumn(uint32_t sheet, uint32_t column, const CMColumnEntry& entry)
{
    uint8_t bytes[4 + 4 * 256];
    uint32_t n = 0;
    for (uint32_t i = 0; i < entry.count; ++i) {
        const CMCellBlock* b = entry.blocks[i];
        if (!b || b->highRow < 0) continue;
        const uint8_t* types = CMBlockTypes(const_cast<CMCellBlock*>(b));
        uint32_t first = 0;
        while (first < b->slotCount && !types[first]) ++first;
        if (first == b->slotCount) continue;
        uint16_t rows[2] = {uint16_t(b->firstRow + first), uint16_t(b->highRow)};
        std::memcpy(bytes + 4 + 4 * n++, rows, sizeof rows);
    }
    if (!n) return 0;
    bytes[0] = uint8_t(sheet), bytes[1] = uint8_t(column), bytes[2] = uint8_t(n), bytes[3] = 0;
    return CMSaveSend(kCMSaveColumn, bytes, uint16_t(4 + 4 * n));
}

uint32_t SaveColumns(int16_t file, bool second)
{
    gCMSave.second = second;
    int32_t first = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : -1;
    int32_t count = file >= 0 ? CMFileSheetCount(uint32_t(file)) : 0;
    if (first < 0 || count <= 0) return kCMErrOutOfBounds;
    CMStoreState& s = CMStore();
    for (int32_t k = 0; k < count; ++k) {
        const CMColumnTable* t = s.table[uint32_t(first + k)].columns;
        for (int32_t c = 0; t && c <= t->lastColumn; ++c) {
            const CMColumnEntry& entry = t->columns[c];
            if (!entry.blocks) continue;
            if (uint32_t rc = SendColumn(uint32_t(k), uint32_t(c), entry)) return rc;
        }
    }
    return 0;
}

uint32_t SaveSheetNames(int16_t file, uint32_t first, uint32_t count, bool second)
{
    gCMSave.second = second;
    if (file < 0) return kCMErrOutOfBounds;
    for (uint32_t k = 0; k < count; ++k) {
        const char* name = CMSheetName(first + k, uint32_t(file));
        if (!name || !name[0]) continue;
        uint8_t bytes[4 + kCMSheetNameMax + 1];
        uint16_t words[2] = {kCMSaveSheetNameMark, uint16_t(k)};
        std::memcpy(bytes, words, sizeof words);
        size_t n = CMMbCutLength(name, kCMSheetNameMax);
        std::memcpy(bytes + 4, name, n);
        bytes[4 + n] = 0;
        if (uint32_t rc = CMSaveSend(kCMSaveSheetName, bytes, uint16_t(5 + n))) return rc;
    }
    return 0;
}

}  // namespace

uint32_t CMSaveColumns(int16_t file) { return SaveColumns(file, false); }
uint32_t CMSaveColumnsAlt(int16_t file) { return SaveColumns(file, true); }

uint32_t CMSaveSheetNames(int16_t file, uint32_t first, uint32_t count)
{
    return SaveSheetNames(file, first, count, false);
}

uint32_t CMSaveSheetNamesAlt(int16_t file, uint32_t first, uint32_t count)
{
    return SaveSheetNames(file, first, count, true);
}

uint32_t CMLoadSheetName(const uint8_t* record, uint16_t length, int16_t file, uint32_t mode)
{
    if (mode == kLoadIgnores || length < 5) return 0;
    uint16_t words[2];
    std::memcpy(words, record, sizeof words);
    if (words[0] != kCMSaveSheetNameMark) return 0;
    // The name ends at its NUL or at the record's end, whichever comes first, and is cut to fit.
    char text[kCMSheetNameMax + 4];
    size_t n =
        strnlen(reinterpret_cast<const char*>(record + 4), std::min<size_t>(length - 4u, sizeof text - 1));
    std::memcpy(text, record + 4, n);
    text[n] = 0;
    text[CMMbCutLength(text, kCMSheetNameMax)] = 0;
    // A linked file's sheet names belong to its cache, where references to it are written from.
    if (mode == kLoadLinkValues) {
        int16_t link = CMLinkBeingRead();
        uint32_t rc = link ? CMLinkSetSheetName(link, words[1], text) : 0;
        return rc == kCMErrOutOfMemory ? rc : 0;
    }
    if (file < 0 || int32_t(words[1]) >= CMFileSheetCount(uint32_t(file))) return 0;
    char* name = CMPoolDupString(CMDataHeap(), text);
    if (!name) return kCMErrOutOfMemory;
    uint32_t rc = CMReplaceSheetName(words[1], file, name);
    if (rc) CMPoolFreeString(CMDataHeap(), name);
    return rc == kCMErrOutOfMemory ? rc : 0;
}
