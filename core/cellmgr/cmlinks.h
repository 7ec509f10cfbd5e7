// External file links: every other worksheet file that a formula or a name refers to is
// entered once in the link table and named by a link id (its index with bit 15 set), used
// wherever a file id is expected. While the file is loaded as a document the link is bound to
// its loaded file and references reach its cells; otherwise the link's cell cache stands in,
// filled by the reader of unloaded files that the file layer registers. Every change is
// journalled (operations 18 to 20, 30, 31, 37). Results are 0 or a code; user-interface thread.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

// X(name, code)  what the link operations answer besides those of cmref.h
#define CM_LINK_ERROR_CODES(X) \
    X(kCMLinkErrNotFound, 0x800cc11b) /* a file name with wild cards, or a file not found */ \
    X(kCMLinkErrNoCells, 0x800cc122) /* a linked file of a type that has no cells */

enum CMLinkErrorCode : uint32_t {
#define CM_LINK_ERROR_ENUM(name, code) name = code,
    CM_LINK_ERROR_CODES(CM_LINK_ERROR_ENUM)
#undef CM_LINK_ERROR_ENUM
};

inline constexpr uint32_t kCMLinkNameRoom = 262;  // bytes of a link's file name with its NUL
inline constexpr uint32_t kCMLinkPathRoom = 264;  // bytes of a full path with its NUL

// State bits of a link.
enum : uint16_t {
    kCMLinkHeaderDue = 0x01,  // the header has still to be read
    kCMLinkExtentsGrew = 0x02,  // needed extents grew and must be read
    kCMLinkReread = 0x04,  // the cache must be read again
    kCMLinkSheetsGrew = 0x08,  // its sheets grew or a name was not found in it
    kCMLinkStampChanged = 0x10,  // the stamp or status changed since the last look
    kCMLinkStampDue = 0x20,  // the stamp must be checked again
    kCMLinkNamesWanted = 0x40,  // the linked file's range names are wanted
};

// What the file layer registers to read files that are not loaded; null reads nothing, so
// the links of such files report kCMRefErrUnusable and their cells read as ERR. The reader is
// handed full paths of regular files only.
struct CMLinkReader {
    // The file's type and its last sheet from its header; 0, or kCMRefErrUnusable when the file
    // cannot be opened.
    uint32_t (*readHeader)(const char* path, uint32_t* type, uint32_t* lastSheet) = nullptr;
    // Reads the file's cells into the cache in force (CMCacheEnter), only those of wanted when it
    // is given (the cache has the sheets of the header, or those of wanted); its range names go to
    // CMLinkDefineName, its sheet names to CMLinkSetSheetName.
    uint32_t (*readCells)(const char* path, int16_t link, const CMRefRecord* wanted) = nullptr;
};
void CMLinkSetReader(const CMLinkReader* reader);  // the table stays the caller's
int16_t CMLinkBeingRead();  // the link whose file the reader is reading into its cache, or 0

// --- The table ---
// The link of a file name (compared byte by byte), made on first use and bound when a loaded
// document has that name: 0, kCMRefErrFileName for a name that is empty, too long or has
// control characters, kCMLinkErrNotFound for one with wild cards, kCMErrOutOfMemory. A relative
// name is a link like any other: the reader resolves it when it opens the file.
uint32_t CMLinkFindOrAdd(const char* name, int16_t* out);
uint32_t CMLinkIsLoaded(int16_t link);  // 1 when the link's file is loaded
int32_t CMLinkFileId(int16_t link);  // the loaded file, -1 when not loaded
// Copies the stored file name (out holds kCMLinkNameRoom bytes); its length plus 1, 0 for no link.
uint32_t CMLinkName(char* out, int16_t link);
// The path of the loaded document, or the stored name made into a full path (kCMLinkPathRoom
// bytes); kCMLinkErrNotFound for a name with "*" or "?".
uint32_t CMLinkPath(int16_t link, char* out);
uint32_t CMLinkStatus(int16_t link);  // the last error met reading the file, 0 when none
// Calls back with the id of every link (only those bound to the loaded file unless -1); the
// first non-zero answer stops the walk and is returned.
int32_t CMLinkForEach(int32_t (*callback)(int16_t link, void* user), void* user, int32_t file);
// The first global sheet of a file or link (an unloaded link's is 0; -1 for none) and the
// last one in *last (an unloaded link's last sheet, 0 after an error).
int32_t CMFileExtent(int16_t file, uint32_t* last);
int32_t CMFileOrLinkFirstSheet(int16_t file);

// --- Binding ---
// Binds the link to a loaded file (or unbinds it with -1) and, with repoint, re-points the
// references and names that rely on it; journalled (operation 20).
uint32_t CMLinkBind(int16_t link, int32_t file, uint32_t keep, uint32_t repoint);
uint32_t CMLinkRebindAll();  // every link bound to the loaded document of its name, or unbound
uint32_t CMLinksRebindFile(int32_t file, uint32_t flags);  // the links bound to the file
uint32_t CMLinkRefreshAll();  // the cache of every link read
// Every unloaded link re-pointed to its cache and its header read again; watchers told.
uint32_t CMLinkRefreshUnloaded();
uint16_t CMLinkState(int16_t link);  // the state after the pending stamp check and cache drop
uint32_t CMLinkReadCache(int16_t link);  // 0 or the link's status
uint32_t CMLinkClearAll();  // every link removed (a store reset)
// A loaded file that is closed: journalled (operation 37) and the links bound to it unbound.
uint32_t CMLinkFileRemoved(int16_t file);
void CMCacheTableRelease();  // every cache (journalled: operation 31)

// --- What a file refers to ---
// Calls back with every reference record of the store (see the flags: 1 no kind 2, 2 no kinds
// 5, 7, 8, 10, 4 no formula records); the first non-zero answer stops the walk and is returned.
int32_t CMRefWalkAll(int32_t (*callback)(CMRefHandle handle, const CMRefRecord* record, void* extra),
                     uint32_t flags, void* extra);
// Calls back with every link id that the file's formulas and indirect names refer to; the first
// non-zero answer stops the walk and is returned.
int32_t CMFileLinkWalk(int32_t file, int32_t (*callback)(int16_t link, void* user), void* user);

// --- Caches of unloaded files ---
// Resolves the reference (flag 1); for a link its range joins the link's cache, brought up to
// date; *cache is the cache (-1 for a loaded file's range). 0 or an error.
uint32_t CMRefCacheRange(const CMRefRecord* reference, int32_t* cache, CMRefRecord* range);
// The cell record of an address of the cache's own sheets and its type, null for none.
void* CMCacheCellAt(int32_t cache, CMCellAddr a, uint8_t* type);
// A cache's sheets stand in for the store's for the following cell calls, until CMCacheLeave.
uint32_t CMCacheEnter(int32_t cache);
void CMCacheLeave();
int32_t CMLinkCacheOf(int16_t link);  // the link's cache, or -1 when it has none
// A range of a link (its own sheets) joins the needed extents of the link's cache.
uint32_t CMLinkCacheAddRange(const CMRefRecord* range);
uint32_t CMLinkCacheClear(int16_t link);  // emptied and marked to be read again
// A generated name of kind 8 for a range of a file or link whose values are kept in a cache.
uint32_t CMNameMakeValueRange(CMRefHandle* out, const CMRefRecord* range, int16_t file);
// What the reader gives of the file it reads: a range name (own sheets) and a sheet's name.
uint32_t CMLinkDefineName(int16_t link, const char* text, const CMRefRecord* range);
uint32_t CMLinkSetSheetName(int16_t link, uint32_t sheet, const char* text);
const char* CMLinkSheetName(int16_t link, uint32_t sheet);  // from the cache, or null
