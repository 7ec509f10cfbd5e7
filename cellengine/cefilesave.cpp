// The store's part of an engine document in the workbook's archive: the store's save records of
// the file (names, sheet names, column occupancy, cells, formulas and attached entries) gathered
// in a block of their own, and read back into the document's file by the store's reader of the
// engine's records; and the same block for the cells of one range, which a copy carries and a
// paste reads back at another place.
#include "cellengine/cefilesave.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cesaveevents.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmsave.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"

#include <algorithm>
#include <memory>

namespace {

// The block: one record with the file's sheet count and the block's length, then the block's
// bytes in the kernel's pieces. The block itself is a record stream of its own, so that the
// store's reader can read it to its end.
constexpr uint16_t kTagStoreBlock = 1797;
constexpr uint32_t kOwnFormat = 4099;  // the form the store's reader builds formulas from
constexpr uint32_t kMaxSheets = 256;

struct Deleter {
    void operator()(TKcObject* o) const { delete o; }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleter>;

struct Block {
    Owned<TKcMemoryStream> stream{new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0)};
    Owned<TKcStreamArchive> archive{new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0)};
};

// The save records of the file, in the order the reader wants them: the names (so that formulas
// read back show them), sheet names, the columns that reserve the cells, the cells and what is
// attached to them.
uint32_t SaveRecords(int16_t file, uint32_t sheets)
{
    if (uint32_t rc = CMSaveRangeBegin(kCMSaveWholeFile, file, sheets, nullptr)) return rc;
    if (uint32_t rc = CMSaveNames()) return rc;
    if (uint32_t rc = CMSaveSheetNames(file, 0, sheets)) return rc;
    if (uint32_t rc = CMSaveColumns(file)) return rc;
    uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(file)));
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(0, 0, first), CMAddrMake(255, 65535, first + sheets - 1));
    if (uint32_t rc = CMSaveCells(&range, 1, kOwnFormat)) return rc;
    return CMSaveAttachments(&range);
}

// The archive's piece size, which the block's pieces use.
uint32_t PieceSizeOf(TKcArchive* a)
{
    const uint32_t size = a->PieceSize();
    if (size == 0 || size > kTKArchivePieceSize) TKThrow(kTKErrNotSupported);
    return size;
}

// The stream's bytes as the kernel's block pieces: full pieces, then the rest (empty when the
// piece size divides the length).
void WriteBlock(TKcArchive* a, TKcMemoryStream* stream, uint32_t length)
{
    const uint32_t size = PieceSizeOf(a);
    uint8_t piece[kTKArchivePieceSize];
    for (uint32_t done = 0;; done += size) {
        uint32_t n = std::min(size, length - done), got = 0;
        if (n) stream->Read(piece, n, &got);
        a->BeginRecord(kTKTagBlockPiece);
        TKArchivePutBytes(a, piece, n);
        a->EndRecord();
        if (n < size) return;
    }
}

// The block's bytes read piece by piece into the stream (a length that the pieces do not hold
// fails on the first missing piece, before memory is spent on it).
void ReadBlock(TKcArchive* a, TKcMemoryStream* stream, uint32_t length)
{
    const uint32_t size = PieceSizeOf(a);
    uint8_t piece[kTKArchivePieceSize];
    for (uint32_t done = 0;; done += size) {
        uint32_t n = std::min(size, length - done);
        TKArchiveReadPiece(a, piece, n);
        if (n) stream->Write(piece, n);
        if (n < size) return;
    }
}

// The records that save writes, gathered as the block of the record 1797 that holds count.
template <typename Save>
uint32_t SaveAsBlock(TKcArchive* archive, uint32_t count, Save&& save)
{
    Block block;
    block.archive->Open(block.stream.get(), kTKArchiveWriting);
    uint32_t rc = 0;
    if (count) {
        CESetSaveArchive(block.archive.get());
        rc = save();
        CESetSaveArchive(nullptr);
    }
    block.archive->Close();
    if (rc) return rc;
    const uint32_t length = uint32_t(block.stream->Size());
    archive->BeginRecord(kTagStoreBlock);
    TKArchivePutWord(archive, count);
    TKArchivePutWord(archive, length);
    archive->EndRecord();
    block.stream->Seek(0, kTKSeekStart);
    WriteBlock(archive, block.stream.get(), length);
    return 0;
}

// The record 1797 and its block read into block, opened for reading; the count it holds.
uint32_t LoadBlock(TKcArchive* archive, Block* block)
{
    archive->BeginRecord(kTagStoreBlock);
    const uint32_t count = TKArchiveGetWord(archive), length = TKArchiveGetWord(archive);
    archive->EndRecord();
    ReadBlock(archive, block->stream.get(), length);
    block->stream->Seek(0, kTKSeekStart);
    block->archive->Open(block->stream.get(), kTKArchiveReading);
    return count;
}

}  // namespace

uint32_t CESaveFileCells(CLcFolder* doc, TKcArchive* archive)
{
    const uint32_t sheets = uint32_t(std::max(doc->SheetCount(), 0));
    return SaveAsBlock(archive, sheets, [&] { return SaveRecords(doc->fileId, sheets); });
}

uint32_t CELoadFileCells(CLcFolder* doc, TKcArchive* archive)
{
    Block block;
    const uint32_t sheets = LoadBlock(archive, &block);
    if (sheets > kMaxSheets) return kCMErrBadRecord;
    if (!sheets) return 0;
    if (uint32_t rc = doc->CreateFile(sheets)) return rc;
    const uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(doc->fileId)));
    const uint32_t held = std::min(sheets, uint32_t(doc->SheetCount()));
    CMLoadContext context{};
    context.sheetBase = first;
    context.sheetCount = held;
    context.fileNumber = uint16_t(doc->fileId);
    context.mode = kCMLoadOpen;
    // The loaded cells are one change of the file: journalled as a block for undo, and what reads
    // them marked when it ends.
    CMRefRecord target;
    CMRefMakeRange(&target, CMAddrMake(0, 0, first), CMAddrMake(255, 65535, first + held - 1));
    if (uint32_t rc = CMRangeChangeBegin(&target, 1)) return rc;
    doc->loadWord |= kCELoadRunning;
    uint32_t rc = CMReadEngineRecords(block.archive.get(), &context, 1);
    doc->loadWord &= ~kCELoadRunning;
    CMRangeChangeEnd();
    return rc;
}

uint32_t CESaveBlockCells(CEDocument* doc, const uint16_t e[6], TKcArchive* archive)
{
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(e[0], e[1], e[2]), CMAddrMake(e[3], e[4], e[5]));
    range.fileId = doc->fileId;
    const uint32_t sheets = uint32_t(e[5] - e[2]) + 1;
    return SaveAsBlock(archive, sheets, [&] {
        if (uint32_t rc = CMSaveRangeBegin(kCMSaveRange, doc->fileId, sheets, &range)) return rc;
        if (uint32_t rc = CMSaveCells(&range, 1, kOwnFormat)) return rc;
        return CMSaveAttachments(&range);
    });
}

uint32_t CELoadBlockCells(CEDocument* doc, const uint16_t at[6], TKcArchive* archive)
{
    Block block;
    const uint32_t sheets = LoadBlock(archive, &block);
    const int32_t first = CMFileFirstSheet(uint32_t(doc->fileId));
    const uint32_t count = uint32_t(CEDocSheetCount(doc));
    if (sheets > kMaxSheets || first < 0 || at[2] > at[5] || at[5] >= count || at[0] > at[3] || at[1] > at[4])
        return kCMErrBadRecord;
    CMLoadContext context{};
    context.mode = kCMLoadCombine;
    context.combine = 1;  // the pasted cells replace the target's
    // Only the cells of the block's extent, counted from its first cell (pasted formulas are
    // placed dirty, so their values are calculated again).
    context.sourceFirst = CMAddrMake(0, 0, 0);
    context.sourceLast =
        CMAddrMake(uint32_t(at[3] - at[0]), uint32_t(at[4] - at[1]), uint32_t(at[5] - at[2]));
    context.sheetBase = uint32_t(first);
    context.lastSheet = uint32_t(first) + at[5];
    context.destColumn = at[0];
    context.destRow = at[1];
    context.destSheet = at[2];
    context.fileNumber = uint16_t(doc->fileId);
    // The target's old cells are journalled as one block for undo and erased first, so that the
    // copy's blank cells stay blank.
    CMRefRecord target;
    CMRefMakeRange(&target, CMAddrMake(at[0], at[1], uint32_t(first) + at[2]),
                   CMAddrMake(at[3], at[4], uint32_t(first) + at[5]));
    if (uint32_t rc = CMRangeChangeBegin(&target, 1 | 4)) return rc;
    // The cells' attached entries come back as a copy takes them: without their notes.
    uint32_t rc = CMReadEngineRecords(block.archive.get(), &context, 1);
    CMRangeChangeEnd();
    return rc;
}
