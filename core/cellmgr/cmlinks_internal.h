// Between the link table, the caches and the names: the link entry and the cache records.
#pragma once

#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmstore_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr uint32_t kCMLinkIndexMax = 0x7FFD;  // ids stay clear of -1 and -2

struct CMLinkEntry {
    uint8_t stamp[16];  // size (32 bits), then six 16-bit words of date and time
    int16_t loadedFile;  // -1 when not loaded
    uint16_t lastSheet;
    uint32_t lastRow;  // 8191 or 65535 by the file's type
    uint16_t state;
    uint32_t status;
    char name[1];  // NUL-terminated, allocated to its length
};
inline uint32_t CMLinkEntrySize(const char* name)
{
    return uint32_t(offsetof(CMLinkEntry, name) + std::strlen(name) + 1);
}

struct CMLinkCache {
    CMCellAddr namesFirst, namesLast;  // the extent whose range names the reader should take
    uint32_t readerFlags;  // kCMLinkNamesWanted when the link asks for names
    uint32_t unused;
    TKPoolId values;  // the cache's cells
    CMSheetEntry* sheets;  // the layout of the store's sheet table
    int32_t owner;  // a link id, a private cache's own index, or -1 for a free record
    int16_t lastSheet;  // -1 when it has no sheet entries
};

CMLinkEntry* CMLinkAt(int16_t link);  // the entry of a link id in use, or null
inline int16_t CMLinkIdOf(uint32_t index) { return int16_t(index | 0x8000); }
// The link id that names a loaded file (made when new): 0 or an error.
uint32_t CMLinkOfFile(int16_t file, int16_t* out);
// The cache of an owner, made when missing; -1 without memory.
int32_t CMCacheFind(int32_t owner, bool make);
void CMCacheFree(int32_t cache);  // the record freed with its cells
CMLinkCache* CMCacheAt(int32_t cache);
// The range (ordered, own sheets) joins the cache's needed extents; the bits collected.
uint32_t CMCacheAddRange(const CMRefRecord* range, int32_t cache, uint16_t* bits);
void CMLinkDropCache(int16_t link);
// A link's cache brought up to date: read again, or the sheets whose needed extents grew.
uint32_t CMCacheRefresh(int32_t cache);  // names relying on the cache released or turned back
const CMLinkReader* CMLinkGetReader();
uint32_t CMLinkCheckStamp(int16_t link);  // the file's size and time compared; its status
// The path the reader is given for an unloaded link: only a regular file, so that a name taken
// from a workbook cannot make the reader wait on a pipe or read a device. 0, or
// kCMRefErrUnusable (the link's status then).
uint32_t CMLinkReadablePath(int16_t link, char* path);
uint32_t CMLinkRefreshHeader(int16_t link);  // the header read when it is due (journalled)
// References and names of the link follow its binding: mode 0 bound to a loaded file, 1 unbound,
// 2 re-pointed to its cache. Only kCMErrOutOfMemory is passed on.
uint32_t CMLinkRepoint(int16_t link, uint32_t mode);
// Uses of the link's names that resolve now become inline ranges of the link.
uint32_t CMLinkInlineUses(int16_t link);
void CMRegisterLinkReplays();  // operations 18, 19, 20, 30, 37
void CMRegisterCacheReplays();  // operation 31 and -17
void CMCachesTerm();  // the cache table freed without journalling
void CMLinksTerm();  // the table and the caches freed without journalling
