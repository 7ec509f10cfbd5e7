// The content of a copied range in its transfer stream: the display database's block of its
// formats, named styles and borders with the style definitions they use (so that they can be
// mapped into another document), then the store's block of its cells.
#include "sheet/range/shrangecontent.h"

#include "cellengine/cearchive.h"
#include "cellengine/cedoc.h"
#include "cellengine/cefilesave.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shmoveblock.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kTagContent = 657;
constexpr uint32_t kLayers = kSHMaskStyle | kSHMaskFormat | kSHMaskBorder;

[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void Check(uint32_t code)
{
    if (code) Report(code);
}

SHcMVDS* SheetOf(TDcRange* range, uint16_t e[6])
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->cadb || SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    return ws;
}

// A block stream let go of at the end of its scope, also when an error passes through.
struct HeldStream {
    SHBlockStream stream;
    HeldStream() = default;
    HeldStream(const HeldStream&) = delete;
    HeldStream& operator=(const HeldStream&) = delete;
    ~HeldStream() { SHBlockStreamRelease(&stream); }
};

SHCadbBlock BlockOf(const uint16_t e[6]) { return SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]); }

// The display data's bytes piece by piece, so that a length the pieces do not hold fails on the
// first missing piece before memory is spent on it.
std::vector<uint8_t> ReadPieces(TKcArchive* a, uint32_t length)
{
    const uint32_t size = a->PieceSize();
    if (size == 0 || size > kTKArchivePieceSize) TKThrow(kTKErrNotSupported);
    std::vector<uint8_t> bytes;
    uint8_t piece[kTKArchivePieceSize];
    for (uint32_t done = 0;; done += size) {
        const uint32_t n = std::min(size, length - done);
        TKArchiveReadPiece(a, piece, n);
        bytes.insert(bytes.end(), piece, piece + n);
        if (n < size) return bytes;
    }
}

}  // namespace

void SHRangeWriteContent(TDcRange* range, TKcArchive* a)
{
    uint16_t e[6];
    SHcMVDS* ws = SheetOf(range, e);
    std::vector<uint8_t> bytes;
    {
        HeldStream display;
        Check(SHCadbSaveBlock(ws->cadb, &display.stream, BlockOf(e), kLayers, true, false, true));
        bytes = SHBlockStreamBytes(&display.stream);
    }
    a->BeginRecord(kTagContent);
    CEArchivePutShort(a, uint16_t(e[3] - e[0]));
    CEArchivePutShort(a, uint16_t(e[4] - e[1]));
    CEArchivePutShort(a, uint16_t(e[5] - e[2]));
    TKArchivePutWord(a, uint32_t(bytes.size()));
    a->EndRecord();
    TKArchiveWriteBlock(a, bytes.data(), uint32_t(bytes.size()));
    Check(CESaveBlockCells(range->Record(), e, a));
}

void SHRangeReadContent(TDcRange* range, TKcArchive* a, bool layers)
{
    uint16_t tag = 0;
    if (!a->Peek(&tag, nullptr) || tag != kTagContent) return;
    a->BeginRecord(kTagContent);
    const uint16_t span[3] = {CEArchiveGetShort(a), CEArchiveGetShort(a), CEArchiveGetShort(a)};
    const uint32_t length = TKArchiveGetWord(a);
    a->EndRecord();
    uint16_t e[6];
    SHcMVDS* ws = SheetOf(range, e);
    const uint32_t last[3] = {uint32_t(e[0]) + span[0], uint32_t(e[1]) + span[1], uint32_t(e[2]) + span[2]};
    const SHCellRange& w = ws->ownRange;
    if (last[0] > w.lastColumn || last[1] > w.lastRow ||
        last[2] >= uint32_t(CEDocSheetCount(range->Record())))
        Report(kSHErrBlockDoesNotFit);
    const uint16_t t[6] = {e[0], e[1], e[2], uint16_t(last[0]), uint16_t(last[1]), uint16_t(last[2])};
    // Both blocks are read whole before a cell changes, so a stream cut short changes nothing.
    HeldStream display;
    SHBlockStreamFromBytes(&display.stream, ReadPieces(a, length));
    Check(CELoadBlockCells(range->Record(), t, a));
    if (layers) Check(SHCadbLoadBlock(ws->cadb, &display.stream, BlockOf(t), kLayers, true, true, true));
}
