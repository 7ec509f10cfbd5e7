// The engine's own record stream read back into the store: cells through the file records'
// handler, sheet names, cells' attached entries, and the names and column occupancy through the
// engine's readers.
#include "core/cellmgr/cmsave_internal.h"

#include "core/cellmgr/cmattach.h"
#include "core/cellmgr/cmload.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kFullLoad = 1, kNotesToo = 2, kNamesToo = 4;
constexpr uint32_t kHead = 4;

bool IsCell(uint16_t type)
{
    switch (type) {
    case kCMSaveErr:
    case kCMSaveNA:
    case kCMSaveLabel:
    case kCMSaveShortPacked:
    case kCMSaveString:
    case kCMSavePacked:
    case kCMSaveNumber:
    case kCMSaveFormula:
        return true;
    default:
        return false;
    }
}

// One record (its bytes after kHead bytes of room): 0, or the error that ends the reading.
uint32_t Dispatch(uint16_t type, uint8_t* buffer, uint16_t length, CMLoadContext* context, uint32_t flags)
{
    const CMSaveHooks* h = CMSaveGetHooks();
    const uint8_t* bytes = buffer + kHead;
    bool names = type == 9 || (type == 10 && (flags & kFullLoad));
    if (names && ((flags & kFullLoad) || (flags & kNamesToo)))
        return h && h->nameRecord ? h->nameRecord(type, bytes, length, context) : 0;
    if (type == kCMSaveAttached && (flags & (kFullLoad | kNotesToo))) {
        std::memcpy(buffer, &type, 2);
        std::memcpy(buffer + 2, &length, 2);
        // Notes come back only when asked for; the display layer's entries with every full load.
        uint32_t kinds = kCMAttachDisplay | kCMAttachText | ((flags & kNotesToo) ? kCMAttachNote : 0);
        return CMFileAttachRecord(buffer, kHead + length, context, kinds);
    }
    if (!(flags & kFullLoad)) return 0;
    if (IsCell(type)) {
        std::memcpy(buffer, &type, 2);
        std::memcpy(buffer + 2, &length, 2);
        int32_t rc = CMFileCellRecord(buffer, kHead + length, context);
        return rc == -1 ? 0 : uint32_t(rc);  // a link read past its target has all it wants
    }
    if (type == kCMSaveColumn)
        return h && h->columnRecord
                   ? h->columnRecord(bytes, length, int16_t(context->fileNumber), context->mode)
                   : 0;
    if (type == kCMSaveSheetName)
        return CMLoadSheetName(bytes, length, int16_t(context->fileNumber), context->mode);
    return 0;
}

// A text that ends the record: NUL at its last byte and nowhere before.
bool EndsWithText(const uint8_t* bytes, uint16_t length, uint16_t from)
{
    return length > from && bytes[length - 1] == 0 &&
           std::memchr(bytes + from, 0, length - from - 1u) == nullptr;
}

// What a save writes into this stream, checked as the records come: only its record types, each
// of its length, cells in the order a save visits them (sheet, column, row; a formula's string
// value right after its formula), inside the file's sheets and inside the rows their column's
// occupancy announced. Anything else is damage: a reader would drop or move the cell.
class StreamCheck {
public:
    explicit StreamCheck(const CMLoadContext* context) : context_(context) {}

    bool Accepts(uint16_t type, const uint8_t* bytes, uint16_t length)
    {
        switch (type) {
        case 9:
        case 10:
            return length == 26 || (length > 26 && EndsWithText(bytes, length, 26)) ||
                   (type == 10 && length > 18 && EndsWithText(bytes, length, 18));
        case kCMSaveErr:
        case kCMSaveNA:
            return length == 4 && Cell(bytes, false);
        case kCMSaveLabel:
            return EndsWithText(bytes, length, 4) && Cell(bytes, false);
        case kCMSaveShortPacked:
            return length == 6 && Cell(bytes, false);
        case kCMSavePacked:
            return length == 8 && Cell(bytes, false);
        case kCMSaveNumber:
            return length == 12 && Cell(bytes, false);
        case kCMSaveFormula:
            return length > 12 && Cell(bytes, true);
        case kCMSaveString: {
            const bool follows = formula_ && Address(bytes) == last_;
            formula_ = false;  // one string value per formula
            return EndsWithText(bytes, length, 4) && follows;
        }
        case kCMSaveColumn:
            return Column(bytes, length);
        case kCMSaveSheetName:
            return EndsWithText(bytes, length, 4) && Read16(bytes) == kCMSaveSheetNameMark;
        case kCMSaveAttached:
            return length >= 5;
        default:
            return false;
        }
    }

private:
    static uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
    static CMCellAddr Address(const uint8_t* p)
    {
        return CMCellAddr(Read16(p) | uint32_t(Read16(p + 2)) << 16);
    }
    static uint32_t Key(uint32_t sheet, uint32_t column) { return sheet << 8 | column; }

    bool Cell(const uint8_t* bytes, bool formula)
    {
        const CMCellAddr a = Address(bytes);
        const uint32_t sheet = CMAddrSheet(a), column = CMAddrColumn(a), row = CMAddrRow(a);
        const uint64_t order = uint64_t(Key(sheet, column)) << 16 | row;
        if (any_ && order <= order_) return false;
        if (context_->mode == kCMLoadOpen && sheet >= context_->sheetCount) return false;
        if (!any_) Merge();
        if (!blocks_.empty() && !Inside(Key(sheet, column), row)) return false;
        any_ = true;
        order_ = order;
        last_ = a;
        formula_ = formula;
        return true;
    }
    bool Column(const uint8_t* bytes, uint16_t length)
    {
        const uint32_t n = bytes[2];
        if (length < 8 || n == 0 || length != 4 + 4 * n || any_) return false;
        uint32_t after = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t first = Read16(bytes + 4 + 4 * i), last = Read16(bytes + 6 + 4 * i);
            if (first > last || first < after) return false;
            blocks_.push_back({Key(bytes[0], bytes[1]), first, last});
            after = last + 1;
        }
        return true;
    }

    struct Block {
        uint32_t key, first, last;
    };
    static bool Before(const Block& a, const Block& b)
    {
        return a.key != b.key ? a.key < b.key : a.first < b.first;
    }
    // Once every column record is in (they all come before the first cell), the blocks in order,
    // overlapping ones joined, so that each cell is found in them by halving.
    void Merge()
    {
        std::sort(blocks_.begin(), blocks_.end(), Before);
        std::vector<Block> joined;
        for (const Block& b : blocks_)
            if (!joined.empty() && joined.back().key == b.key && b.first <= joined.back().last)
                joined.back().last = std::max(joined.back().last, b.last);
            else
                joined.push_back(b);
        blocks_.swap(joined);
    }
    bool Inside(uint32_t key, uint32_t row) const
    {
        auto after = std::upper_bound(blocks_.begin(), blocks_.end(), Block{key, row, row}, Before);
        if (after == blocks_.begin()) return false;
        const Block& b = *(after - 1);
        return b.key == key && row <= b.last;
    }
    const CMLoadContext* context_;
    std::vector<Block> blocks_;
    bool any_ = false;  // a cell was read
    uint64_t order_ = 0;  // the last cell's place in the save's order
    CMCellAddr last_ = 0;
    bool formula_ = false;  // the last cell is a formula
};

}  // namespace

uint32_t CMReadEngineRecords(TKcArchive* archive, CMLoadContext* context, uint32_t flags)
{
    uint32_t rc = 0;
    // The archive refuses records longer than its piece size, which the buffer holds.
    static uint8_t buffer[kHead + kTKArchivePieceSize];
    StreamCheck check(context);
    if (TKCaught caught = TKCatch([&] {
            uint16_t type, length;
            while (!rc && archive->Peek(&type, &length)) {
                if (length > kTKArchivePieceSize) {
                    rc = kCMErrBadRecord;
                    break;
                }
                archive->BeginRecord(type);
                TKMemStreamRead(archive, buffer + kHead, length);
                archive->EndRecord();
                if (!check.Accepts(type, buffer + kHead, length)) {
                    rc = kCMErrBadRecord;
                    break;
                }
                rc = Dispatch(type, buffer, length, context, flags);
            }
        }))
        rc = caught.code;
    TKCatch([archive] { archive->Close(); });
    return rc;
}
