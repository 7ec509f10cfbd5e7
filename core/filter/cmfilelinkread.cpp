// The reader of linked files that are not loaded, over the store's own worksheet streams: a file's
// header version and last sheet, and its cells, range names and sheet names read into the cache
// of the link being read.
#include "core/filter/cmfilestream.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

constexpr uint16_t kTagStoreBlock = 1797;

// A native file's sheets are counted in its store block, the first word of that record.
uint32_t NativeLastSheet(TKcArchive* archive, uint32_t* lastSheet)
{
    return TKCatch([&] {
               uint16_t type = 0, length = 0;
               while (archive->Peek(&type, &length) && type != kCMFileRecordEnd) {
                   archive->BeginRecord(type);
                   const uint32_t sheets =
                       type == kTagStoreBlock && length >= 4 ? TKArchiveGetWord(archive) : 0;
                   archive->EndRecord();
                   if (type == kTagStoreBlock) {
                       *lastSheet = sheets ? sheets - 1 : 0;
                       return;
                   }
               }
           })
        .code;
}

uint32_t ReadHeader(const char* path, uint32_t* version, uint32_t* lastSheet)
{
    TKcArchive* archive = nullptr;
    if (CMFileOpenStream(path, &archive)) return kCMRefErrUnusable;
    uint8_t header[kCMFileHeaderSize] = {};
    uint32_t rc = CMFileCheckKind(archive, 1, header);
    if (!rc) {
        *version = uint32_t(header[0] | header[1] << 8);
        CMCellAddr last;
        std::memcpy(&last, header + 8, sizeof last);
        *lastSheet = CMAddrSheet(last);
        if (*version >= 4099 && header[2] == 4) rc = NativeLastSheet(archive, lastSheet);
    }
    CMFileCloseStream(&archive);
    return rc ? uint32_t(kCMRefErrUnusable) : 0u;
}

uint32_t ReadCells(const char* path, int16_t, const CMRefRecord* wanted)
{
    TKcArchive* archive = nullptr;
    if (CMFileOpenStream(path, &archive)) return kCMRefErrUnusable;
    uint8_t header[kCMFileHeaderSize] = {};
    uint32_t rc = CMFileCheckKind(archive, 1, header);
    if (!rc) {
        CMRefRecord all;
        CMRefMakeRange(&all, CMAddrMake(0, 0, 0), CMAddrMake(255, 65535, 255));
        const CMRefRecord* range = wanted ? wanted : &all;
        CMFileSetLinkRefresh(kCMLinkReread | kCMLinkSheetsGrew);
        rc = CMFileReadRange(archive, range, int32_t(CMAddrSheet(range->last)));
        CMFileSetLinkRefresh(0);
    }
    CMFileCloseStream(&archive);
    return rc;
}

const CMLinkReader kReader = {.readHeader = ReadHeader, .readCells = ReadCells};

}  // namespace

const CMLinkReader* CMFileLinkReader() { return &kReader; }
