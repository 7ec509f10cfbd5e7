// Blocks of the display database: one cell's display data copied over a block (within the
// container or into another), named styles given to blocks, formats and text styles returned
// to what their named styles give, and the search for the first unprotected cell.
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shguarded.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstylelayer.h"

#include <initializer_list>

namespace {

constexpr uint32_t kProtected = 0x80;

// Every index of the block takes the size as its own, between the band's notices.
void FillSize(SHDimensionList* list, uint32_t fs, uint32_t ls, uint32_t first, uint32_t last, int32_t size,
              bool announce, bool undo)
{
    // The first field carries both flags in either case; the second takes kSHDimExplicit just when
    // undo is asked for. The caller's announce goes into the closing notice, phase 1, while the
    // opening one, phase 0, passes false.
    SHDimUpdate update{kSHDimOwnSize | kSHDimExplicit, kSHDimOwnSize | (undo ? kSHDimExplicit : 0u), size, 0};
    list->BandNotice(kSHBandSheets, fs, first, ls, last, 0, 0, kTKUndoMode, false);
    list->BandApply(fs, first, ls, last, update, undo);
    list->BandNotice(kSHBandSheets, fs, first, ls, last, 1, 0, kTKUndoMode, announce);
}

// A source edge's references as the destination's: between containers each named style is
// merged into the destination's table and referred to by its new index, without the side flag.
uint32_t RefsFor(SHcCADB* from, SHcCADB* to, uint32_t refs)
{
    // Inside one container both indexes already belong to the right table, so the word goes back
    // untouched, side flags included.
    if (from == to) return refs;
    uint32_t out = 0;
    // The low half refers to the top edge's style and the high half to the left edge's, each a
    // 15-bit index below a flag bit. With refs 0x80050003, index 3 merged as 7 and index 5 merged
    // as 9 give 0x00090007. An index of zero, or one without an entry in the source table, leaves
    // its half zero.
    for (uint32_t shift : {0u, 16u}) {
        uint32_t index = (refs >> shift) & 0x7FFF;
        SHNamedStyle* e = index ? from->namedStyles->Entry(index) : nullptr;
        if (e) out |= to->namedStyles->Merge(e, from->namedStyles, index) << shift;
    }
    return out;
}

}  // namespace

// Takes the components named in mask one after the other and skips one that either container
// lacks. A layer is filled by building one value in the destination layer's scratch entry,
// applying it over the whole block and resetting the scratch; the size lists take the size of the
// source's column or row. The body runs inside SHGuarded, whose result is returned.
uint32_t SHcCADB::FillFromCell(uint32_t sheet, uint32_t column, uint32_t row, SHcCADB* destination,
                               const SHCadbBlock& target, uint32_t mask, bool announce, bool undo)
{
    return SHGuarded([&] {
        // A local copy, because Widen gets the addresses of the first and last sheet and may move
        // them. The steps below, the size lists included, then work on the widened sheets.
        SHCadbBlock b = target;
        if (displayContext) displayContext->group.Widen(&b.pair[0][0], &b.pair[0][1]);
        bool across = destination != this;
        if ((mask & kSHMaskFormat) && formatLayer && destination->formatLayer) {
            auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(formatLayer, sheet, column, row));
            SHcCadbFormatLayer* to = destination->formatLayer;
            // The scratch entry belongs to the destination layer and is used again by other fills,
            // so it is reset before it is filled and once more after Apply.
            auto* value = static_cast<SHcCadbFormatEntry*>(to->Scratch());
            value->Reset(to, false);
            value->SetDefaultFlag(cell->DefaultFlag());
            // A style index has meaning in its own container's table alone. Between containers the
            // style is merged and the code keeps its named-style flag with the new index. With the
            // flag clear or no entry found, flag and index both go, as the old number could point
            // at an unrelated style of the destination.
            uint32_t code = cell->FormatCode(), index = cell->StyleIndex();
            if (!across) {
                namedStyles->Use(index, false);
            } else if ((code & kSHFormatNamedStyle) && namedStyles->Entry(index)) {
                index = destination->namedStyles->Merge(namedStyles->Entry(index), namedStyles, index);
                // Use is called on the table the index now belongs to, before the value takes it.
                destination->namedStyles->Use(index, false);
            } else {
                code &= ~kSHFormatNamedStyle;
                index = 0;
            }
            value->SetContent(to, code, index);
            to->Apply(b, nullptr, value, undo);
            value->Reset(to, false);
            // UpdateRect takes column, row, sheet for both corners, unlike SHBlock and SetBlock,
            // which put the sheet first.
            if (announce)
                to->UpdateRect(b.pair[1][0], b.pair[2][0], b.pair[0][0], b.pair[1][1], b.pair[2][1],
                               b.pair[0][1]);
        }
        if ((mask & kSHMaskStyle) && styleLayer && destination->styleLayer) {
            auto* cell = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(styleLayer, sheet, column, row));
            SHcCadbStyleLayer* to = destination->styleLayer;
            auto* value = static_cast<SHcCadbStyleEntry*>(to->Scratch());
            value->Reset(to, false);
            // A default source cell leaves the scratch as Reset made it, so Apply gives the block
            // the default style instead of passing it over.
            if (!cell->IsDefault()) {
                WSMID id = cell->Style();
                // The id put into the scratch needs a subscription of its own in the destination's
                // manager: WSMCopy turns id into one of that manager, and inside one container
                // WSMSubscribe adds the count.
                if (across)
                    WSMCopy(manager, destination->manager, &id);
                else
                    WSMSubscribe(manager, id, 1);
                // The new id is secured before the scratch's old one is released, so that if both
                // are the same style its count does not reach zero in between.
                WSMUnsubscribe(to->manager, value->styleId, 1);
                value->styleId = id;
                value->SetDefaultFlag(false);
            }
            to->Apply(b, nullptr, value, undo);
            value->Reset(to, false);
            if (announce)
                to->UpdateRect(b.pair[1][0], b.pair[2][0], b.pair[0][0], b.pair[1][1], b.pair[2][1],
                               b.pair[0][1]);
        }
        if ((mask & kSHMaskBorder) && borderLayer && destination->borderLayer) {
            SHcCadbBorderLayer* to = destination->borderLayer;
            const SHcCadbBorderEntry* cell = SHBorderCellAt(borderLayer, sheet, column, row);
            auto* value = static_cast<SHcCadbBorderEntry*>(to->Scratch());
            value->Reset(to, false);
            if (!cell->IsDefault()) {
                value->SetDefaultFlag(false);
                value->word = cell->word;
                // The line word is copied as it stands, but the references are table indexes and
                // have to be translated. Use is then called for both halves with the flag bit
                // masked off.
                value->refs = RefsFor(this, destination, cell->refs);
                to->styles->Use(value->refs & 0x7FFF, false);
                to->styles->Use((value->refs >> 16) & 0x7FFF, false);
            }
            to->Apply(b, nullptr, value, undo);
            value->Reset(to, false);
            // The block's right and bottom edges: those right of the source and below it.
            int32_t fs = b.pair[0][0], fc = b.pair[1][0], fr = b.pair[2][0], ls = b.pair[0][1],
                    lc = b.pair[1][1], lr = b.pair[2][1];
            // A line between two columns is kept as the left edge of the column on its right, so
            // the block's right line lives in column lc + 1. With 257 columns in the destination
            // layer, lc = 255 passes (256 < 257) and lc = 256 does not. When either layer has no
            // such column, this edge is left alone.
            if (column + 1 < borderLayer->Columns() && uint32_t(lc) + 1 < to->Columns()) {
                const SHcCadbBorderEntry* right = SHBorderCellAt(borderLayer, sheet, column + 1, row);
                to->SetByKind(SHBlock(fs, lc + 1, fr, ls, lc + 1, lr),
                              {0xFFFF0000, kSHBorderLeftHalfKind, right->word,
                               RefsFor(this, destination, right->refs) & 0xFFFF0000},
                              false, undo);
            }
            // In the same way the block's bottom line is the top edge of row lr + 1, held in the
            // low half of the word and of the references.
            if (row + 1 < borderLayer->Rows() && uint32_t(lr) + 1 < to->Rows()) {
                const SHcCadbBorderEntry* below = SHBorderCellAt(borderLayer, sheet, column, row + 1);
                to->SetByKind(SHBlock(fs, fc, lr + 1, ls, lc, lr + 1),
                              {0x0000FFFF, kSHBorderTopHalfKind, below->word,
                               RefsFor(this, destination, below->refs) & 0xFFFF},
                              false, undo);
            }
            // One column and one row more than the block, to take in the two outer edges set
            // above.
            if (announce) to->UpdateRect(fc, fr, fs, lc + 1, lr + 1, ls);
        }
        auto fs = uint32_t(b.pair[0][0]), ls = uint32_t(b.pair[0][1]);
        // Sizes are kept by sheet and index, so the block's rows play no part in the column fill,
        // nor its columns in the row fill.
        if ((mask & kSHMaskColumns) && columnList && destination->columnList)
            FillSize(destination->columnList, fs, ls, uint32_t(b.pair[1][0]), uint32_t(b.pair[1][1]),
                     columnList->Size(sheet, column), announce, undo);
        if ((mask & kSHMaskRows) && rowList && destination->rowList)
            FillSize(destination->rowList, fs, ls, uint32_t(b.pair[2][0]), uint32_t(b.pair[2][1]),
                     rowList->Size(sheet, row), announce, undo);
    });
}

// Gives the block the named style, or with index 0 takes the link to a named style away. An index
// without an entry returns before anything is changed, so from there on a null entry means index
// 0, and the branches below rely on that.
void SHcCADB::ApplyNamedStyle(uint32_t index, const SHCadbBlock& b)
{
    int32_t fs = b.pair[0][0], fc = b.pair[1][0], fr = b.pair[2][0];
    int32_t ls = b.pair[0][1], lc = b.pair[1][1], lr = b.pair[2][1];
    SHNamedStyle* entry = index ? namedStyles->Entry(index) : nullptr;
    if (index && !entry) return;
    if (borderLayer) {
        // The block's edges take the style's borders; the edges right of it and below it the
        // style's right and bottom borders (side flag).
        SHcCadbBorderLayer* edges = borderLayer;
        // The work block is one column and one row larger than b, because the outer edges written
        // below lie in column lc + 1 and row lr + 1.
        edges->SetWorkBlock(uint32_t(fs), uint32_t(fc), uint32_t(fr), uint32_t(ls), uint32_t(lc + 1),
                            uint32_t(lr + 1));
        edges->SetByKind(b, {0xC0000000, kSHBorderLeftStyleKind, index, 0}, true, true);
        edges->SetByKind(b, {0xC000, kSHBorderTopStyleKind, index, 0}, true, true);
        // Index 0 stays a plain 0, so that an empty reference does not carry the side flag.
        uint32_t side = index ? index | kSHBorderSideFlag : 0;
        // The two strips leave out the cell at column lc + 1, row lr + 1, whose left and top edges
        // do not touch the block.
        edges->SetByKind(SHBlock(fs, lc + 1, fr, ls, lc + 1, lr),
                         {0xC0000000, kSHBorderLeftStyleKind, side, 0}, true, true);
        edges->SetByKind(SHBlock(fs, fc, lr + 1, ls, lc, lr + 1), {0xC000, kSHBorderTopStyleKind, side, 0},
                         true, true);
        edges->DropWorkBlock();
        edges->MergeBlock(fs, fc, fr, ls, lc + 1, lr + 1, true);
    }
    if (formatLayer) {
        SHFormatChange change = entry ? SHFormatChange{0xFFFF087F, 0x087F, 0, index}
                                      : SHFormatChange{kSHFormatNamedStyle, 0, 0, 0};
        formatLayer->SetSheets(fs, fc, fr, ls, lc, lr, &change, true, true, false, false);
    }
    if (styleLayer) {
        if (entry) {
            // The new style is built from the default with its link set to the entry's style, and
            // it replaces the cells' former text style. The subscription holds derived while
            // SetBlock works and is given back afterwards.
            WSMID derived = WSM_DEFAULT;
            WSMElemSet(manager, &derived, kSHElementNamedLink, entry->styleId, 0);
            WSMSubscribe(manager, derived, 1);
            SHTextChange change{kSHTextReplace, manager, 0, nullptr, 0, derived};
            styleLayer->SetBlock(fs, fc, fr, ls, lc, lr, &change, true, true, false);
            WSMUnsubscribe(manager, derived, 1);
        } else {
            // Taking the style away changes the link element alone, where the branch above
            // replaces the whole text style.
            intptr_t none = 0;
            SHTextChange change{kSHTextSetElement, manager, kSHElementNamedLink, &none, 0, 0};
            styleLayer->SetBlock(fs, fc, fr, ls, lc, lr, &change, true, true, false);
        }
    }
    if (formatLayer) formatLayer->MergeBlock(fs, fc, fr, ls, lc, lr, true);
    if (styleLayer) styleLayer->MergeBlock(fs, fc, fr, ls, lc, lr, true);
}

void SHcCADB::ResetBlockFormats(const SHCadbBlock& b)
{
    int32_t fs = b.pair[0][0], fc = b.pair[1][0], fr = b.pair[2][0];
    int32_t ls = b.pair[0][1], lc = b.pair[1][1], lr = b.pair[2][1];
    if (formatLayer) {
        SHFormatChange reset{0, 0, 0, 0};
        formatLayer->SetSheets(fs, fc, fr, ls, lc, lr, &reset, true, true, false, false);
        formatLayer->MergeBlock(fs, fc, fr, ls, lc, lr, true);
    }
    if (borderLayer) {
        // Both edges of every cell take colour and line from their named style; references to
        // anonymous styles go.
        SHcCadbBorderLayer* edges = borderLayer;
        // Columns 2 to 4 and rows 1 to 3 become columns 2 to 5 and rows 1 to 4, so that the
        // block's right and bottom lines, kept in the neighbours' left and top edges, are reset
        // too.
        SHCadbBlock wide = SHBlock(fs, fc, fr, ls, lc + 1, lr + 1);
        edges->SetWorkBlock(uint32_t(fs), uint32_t(fc), uint32_t(fr), uint32_t(ls), uint32_t(lc + 1),
                            uint32_t(lr + 1));
        edges->SetByKind(wide, {0xFFFFFFFF, kSHBorderClearKind, 0xFFFFFFFF, 0x7FFF}, true, true);
        edges->MergeBlock(fs, fc, fr, ls, lc + 1, lr + 1, true);
        edges->DropWorkBlock();
    }
    if (styleLayer) {
        SHTextChange change{kSHTextToDefault, manager, 0, nullptr, 0, 0};
        styleLayer->SetBlock(fs, fc, fr, ls, lc, lr, &change, true, true, false);
        styleLayer->MergeBlock(fs, fc, fr, ls, lc, lr, true);
    }
}

// Goes sheet by sheet and row by row and stops at the first run found unprotected. The cell array
// gets column, row, sheet in that order and stays unwritten when the answer is false, as it is
// without a format layer.
bool SHcCADB::FindUnprotected(const SHCadbBlock& b, uint16_t cell[3])
{
    if (!formatLayer) return false;
    // Made on the first search and kept in the container, so later searches use the same
    // collector.
    if (!formatCollector) formatCollector = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbRunCollector(0);
    for (int32_t s = b.pair[0][0]; s <= b.pair[0][1]; ++s) {
        for (int32_t r = b.pair[2][0]; r <= b.pair[2][1];) {
            SHCadbCollectRuns(formatLayer, uint32_t(s), uint32_t(r), uint32_t(b.pair[1][0]),
                              uint32_t(b.pair[1][1]), formatCollector, false);
            for (uint32_t i = 0; i < formatCollector->count; ++i) {
                auto* e = static_cast<SHcCadbFormatEntry*>(formatCollector->records[i].run);
                if (SHEffectiveFormat(e->FormatCode(), 0x7F, 0x7F) & kProtected) continue;
                cell[0] = uint16_t(formatCollector->records[i].first);
                cell[1] = uint16_t(r);
                cell[2] = uint16_t(s);
                return true;
            }
            // If the runs read at row 0 hold down to row 5, the next read is at row 6. The step
            // relies on lastRow being at least r; otherwise the loop would not advance.
            r = int32_t(formatCollector->lastRow) + 1;  // the rows where the same runs hold
        }
    }
    return false;
}
