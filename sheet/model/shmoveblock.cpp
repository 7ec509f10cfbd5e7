// Blocks of display data through the temporary stream: the save of the masked components'
// runs over a block (after the style definitions and named styles they use when the block
// goes to another container), the load into a block of the destination with styles and named
// styles renumbered, the move and copy between places, and the copy kept for undo.
#include "sheet/model/shmoveblock.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shguarded.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shstylelayer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kMoveFile = "Move.tmp";
constexpr uint16_t kTagStyleDefinitions = 2690;  // the style-manager styles, in pieces
constexpr uint32_t kPieceBytes = 60000;
constexpr uint32_t kFlagsCurrent = kSHArchiveClipboard;
constexpr uint32_t kFlagsOld = kSHArchiveKeepAll | kSHArchiveClipboard;
constexpr uint32_t kLoadDate = 990408;

[[noreturn]] void Damaged() { TKThrow(kTKErrReadFailed); }

SHStream StreamOf(TKcArchive* archive, bool currentForm)
{
    return SHStream{archive, currentForm ? kFlagsCurrent : kFlagsOld,
                    currentForm ? kSHVersionCurrent : kSHVersionOld};
}

// The stream of the storage, made on the file name "Move.tmp" (created when writing).
TKcStream* StreamIn(TKcRootStorage* storage, bool create)
{
    TKcStorageRoot* root = storage->root;
    if (!root) {
        TKPathRecord name;
        name.SetPath(kMoveFile);
        root = storage->Attach(&name, create ? 3 : 2);
        storage->Open(create, !create);
    }
    return create ? root->CreateStream("", nullptr) : root->OpenStream("", nullptr);
}

// The pair of a list (its sheets and its own indexes) or of the context (its sheets).
SHCadbBlock ListPart(const SHCadbBlock& b, uint32_t level)
{
    // Dimension lists have two levels, so the wanted level's range moves to place 1 and place 2
    // stays zero. For level 2, sheets 1..1, columns 2..4, rows 10..14 become sheets 1..1, indexes
    // 10..14; level 0 repeats the sheets.
    SHCadbBlock part{};
    part.pair[0][0] = b.pair[0][0];
    part.pair[0][1] = b.pair[0][1];
    part.pair[1][0] = b.pair[level][0];
    part.pair[1][1] = b.pair[level][1];
    return part;
}
// The border layer's edges of a block: one column and one row more, inside the layer.
SHCadbBlock Edges(const SHcCadbBorderLayer* layer, SHCadbBlock b)
{
    // A span of n columns has n + 1 edges: columns 2..4 become 2..5, while a block that ends at
    // the layer's last column keeps its end.
    b.pair[1][1] = std::min(b.pair[1][1] + 1, int32_t(layer->Columns()) - 1);
    b.pair[2][1] = std::min(b.pair[2][1] + 1, int32_t(layer->Rows()) - 1);
    return b;
}

void MarkUsed(SHcCADB* c, const SHCadbBlock& b, uint32_t mask, bool withManager)
{
    // With withManager false only the format and border layers are asked; the context and the text
    // styles are marked only when styles travel to another container.
    if ((mask & kSHMaskContext) && withManager && c->displayContext) c->displayContext->MarkStyles(b);
    if ((mask & kSHMaskFormat) && c->formatLayer) SHMarkBlockStyles(c->formatLayer, b, withManager);
    if ((mask & kSHMaskStyle) && withManager && c->styleLayer) SHMarkBlockTextStyles(c->styleLayer, b);
    if ((mask & kSHMaskBorder) && c->borderLayer)
        SHMarkBlockBorderStyles(c->borderLayer, Edges(c->borderLayer, b), withManager);
}

void WriteStyleDefinitions(SHStream& s, WSMHANDLE manager)
{
    std::vector<uint8_t> bytes;
    auto writer = [](void* stream, const void* data, uint32_t length) -> uint32_t {
        auto* out = static_cast<std::vector<uint8_t>*>(stream);
        const auto* p = static_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + length);
        return 0;
    };
    // The writer lambda appends each portion to bytes, and the whole is cut afterwards: 130000
    // bytes make records of 60000, 60000 and 10000. With no bytes there is no record at all, which
    // ReadStyleDefinitions accepts.
    if (uint32_t code = WSMSWrite(manager, &bytes, writer, 0)) TKThrow(code);
    for (size_t at = 0; at < bytes.size(); at += kPieceBytes) {
        auto n = uint32_t(std::min<size_t>(kPieceBytes, bytes.size() - at));
        s.Begin(kTagStyleDefinitions);
        s.PutU32(n);
        s.PutBytes(bytes.data() + at, n);
        s.End();
    }
}

void ReadStyleDefinitions(SHStream& s, WSMHANDLE manager)
{
    std::vector<uint8_t> bytes;
    while (s.NextIs(kTagStyleDefinitions)) {
        s.Begin(kTagStyleDefinitions);
        uint32_t n = s.GetU32();
        // The length comes from the stream, so it is checked before the buffer grows by it;
        // WriteStyleDefinitions never writes an empty or longer piece.
        if (n == 0 || n > kPieceBytes) Damaged();
        size_t at = bytes.size();
        bytes.resize(at + n);
        s.GetBytes(bytes.data() + at, n);
        s.End();
    }
    if (bytes.empty()) return;
    if (WSMSReadBytes(manager, bytes.data(), bytes.size())) Damaged();
}

// Every value run of a loaded component copied over the destination, offset by origin (the
// destination's first index per level, outermost first); what falls outside it is dropped.
void CopyRuns(SHcCadbComponent* from, SHcCadbComponent* to, const int32_t origin[kSHMaxDims], bool undo)
{
    // Pieces are collected first and applied afterwards, so the destination changes only once the
    // walk is over. Each run is a clone made for the destination, which also deletes it after
    // Apply.
    struct Piece {
        SHCadbBlock block;
        SHcCadbNode* run;
    };
    std::vector<Piece> pieces;
    SHCadbBlock at{};
    auto walk = [&](auto&& self, SHcCadbRunList* list, uint32_t level) -> void {
        uint32_t start = 0;
        // start advances even past a run that is skipped. With origin 5 and extent 10, runs of 3
        // and 4 land on 5..7 and 8..9, and a third would begin at 12 and be dropped.
        for (SHcCadbNode* r = list->head; r; start += r->Length(), r = r->Next()) {
            int32_t first = origin[level] + int32_t(start), last = first + int32_t(r->Length()) - 1;
            last = std::min(last, int32_t(to->Extent(level)) - 1);
            if (first > last) continue;
            at.pair[level][0] = first;
            at.pair[level][1] = last;
            // at is shared by the recursion: the outer levels are already set when an inner one
            // fills its own pair, so each push copies a complete block.
            if (!from->Innermost(level))
                self(self, static_cast<SHcCadbBranch*>(r)->Sub(), level + 1);
            else
                pieces.push_back({at, r->Clone(to)});
        }
    };
    if (from->root && from->dims == to->dims) walk(walk, from->root, 0);
    for (const Piece& p : pieces) {
        to->Apply(p.block, nullptr, p.run, undo);
        to->DeleteNode(p.run);
    }
}

// A component of the stream read aside, then copied over the destination block.
void LoadInto(SHStream& s, SHcCadbComponent* aside, SHcCadbComponent* to, const SHCadbBlock& at, bool undo)
{
    // Takes ownership of aside. Only the block's first indexes are used below: the extent of what
    // is written comes from the loaded runs, whose index 0 lands on the origin.
    std::unique_ptr<SHcCadbComponent> keep(aside);
    aside->LoadRuns(s);
    int32_t origin[kSHMaxDims] = {at.pair[0][0], at.pair[1][0], at.pair[2][0]};
    CopyRuns(aside, to, origin, undo);
}

// After the format and style layers: merged (which tells the dependants), else notice 1.
void Settle(SHcCadbLayer* layer, const SHCadbBlock& b)
{
    SHCadbBlock block = b;
    // MergeBlock is called with undo on, so it is left out while undo is suspended; then, or when
    // nothing merged, the structure notice is posted here instead.
    bool merged = !TKUndoIsSuspended() && layer->MergeBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0],
                                                            b.pair[0][1], b.pair[1][1], b.pair[2][1], true);
    if (!merged) layer->PostNotice(kSHNoticeStructure, reinterpret_cast<uintptr_t>(&block));
}

void LoadList(SHStream& s, SHcCADB* c, SHDimensionList* list, const SHCadbBlock& b, uint32_t level, bool undo)
{
    auto fs = uint32_t(b.pair[0][0]), ls = uint32_t(b.pair[0][1]);
    auto first = uint32_t(b.pair[level][0]), last = std::min(uint32_t(b.pair[level][1]), list->lastIndex);
    list->BandNotice(kSHBandSheets, fs, first, ls, last, 0, 0, kTKUndoMode, false);
    LoadInto(s,
             new (kTKAllocUnmanaged, kTKGeneralPool)
                 SHDimensionList(c->pool, list->kind, 0, 0, c->displayContext, 0),
             list, ListPart(b, level), undo);
    list->BandNotice(kSHBandSheets, fs, first, ls, last, 1, 0, kTKUndoMode, true);
}

// An undo record that holds a kept block's storage.
struct KeptBlock {
    // The record holds one counted reference to the token and owns the storage; the container is
    // not owned and may be gone.
    SHUndoToken* token;  // the container's, alive while it is
    SHcCADB* container;
    TKcRootStorage* storage;
    SHCadbBlock block;
    uint32_t mask;
};
// Restoring and releasing both end here. holder is only a wrapper for the release call, which
// clears the wrapper's pointer, so the record's own has to be cleared as well.
void DropKept(KeptBlock* k)
{
    SHBlockStream holder{k->storage};
    SHBlockStreamRelease(&holder);
    k->storage = nullptr;
    SHUndoTokenDrop(k->token);
}
void RestoreKept(void* payload)
{
    auto* k = static_cast<KeptBlock*>(payload);
    // alive is tested first because the container pointer means nothing once its container is
    // gone; the record is then just dropped.
    if (k->token->alive && k->storage) {
        SHBlockStream holder{k->storage};
        // The arguments repeat those of the save in SHCadbCopyBlockUndoable: no renumbering,
        // current form. The load is asked for without undo logging, and a failure is reported, not
        // raised; the sheets are refreshed either way.
        uint32_t code = SHCadbLoadBlock(k->container, &holder, k->block, k->mask, false, false, true);
        if (code) TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
        k->container->RefreshSheets(uint32_t(k->block.pair[0][0]), uint32_t(k->block.pair[0][1]));
    }
    DropKept(k);
}
void ReleaseKept(void* payload) { DropKept(static_cast<KeptBlock*>(payload)); }

}  // namespace

// The cleared pointer makes a second release harmless and lets SHCadbLoadBlock refuse an emptied
// holder.
void SHBlockStreamRelease(SHBlockStream* holder)
{
    delete holder->storage;
    holder->storage = nullptr;
}

std::vector<uint8_t> SHBlockStreamBytes(const SHBlockStream* holder)
{
    std::vector<uint8_t> bytes;
    if (!holder->storage) return bytes;
    TKcStream* stream = StreamIn(holder->storage, false);
    bytes.resize(size_t(stream->Size()));
    stream->Seek(0, kTKSeekStart);
    uint32_t got = 0;
    if (!bytes.empty()) stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
    bytes.resize(got);
    return bytes;
}

// The holder is written only on success, and what it held before is not freed, so it should come
// in empty. On failure the new storage is deleted and the code raised again.
void SHBlockStreamFromBytes(SHBlockStream* holder, const std::vector<uint8_t>& bytes)
{
    auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryRootStorage(0);
    TKCaught failed = TKCatch([&] {
        TKcStream* stream = StreamIn(storage, true);
        if (!bytes.empty()) stream->Write(bytes.data(), uint32_t(bytes.size()));
        stream->Seek(0, kTKSeekStart);
    });
    if (failed) {
        delete storage;
        TKThrow(failed.code);
    }
    holder->storage = storage;
}

// Writes, in this order: style definitions (only with remap), named styles, context, format,
// style, columns, rows, borders. SHCadbLoadBlock reads in the same order, so a change of order
// here must be made there too, and both need the same mask, remap and currentForm. out is set only
// on success.
uint32_t SHCadbSaveBlock(SHcCADB* c, SHBlockStream* out, const SHCadbBlock& b, uint32_t mask, bool remap,
                         bool mark, bool currentForm)
{
    auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryRootStorage(0);
    WSMHANDLE manager = c->manager;
    uint32_t code = SHGuarded([&] {
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(StreamIn(storage, true), kTKArchiveWriting);
        SHStream s = StreamOf(&writer, currentForm);
        if (remap) {
            WSMInitMark(manager);
            TKCaught failed = TKCatch([&] {
                MarkUsed(c, b, mask, true);
                WriteStyleDefinitions(s, manager);
            });
            if (failed) {
                WSMReset(manager);
                TKThrow(failed.code);
            }
        } else if (mark) {
            MarkUsed(c, b, mask & (kSHMaskFormat | kSHMaskBorder), false);
        }
        // Written even when remap is off, because the loader then reads the table and discards it;
        // without it the runs would be out of place.
        c->namedStyles->SaveTo(s);
        if ((mask & kSHMaskContext) && c->displayContext) {
            SHCadbBlock sheets = ListPart(b, 0);
            c->displayContext->SaveRuns(s, &sheets);
        }
        if ((mask & kSHMaskFormat) && c->formatLayer) c->formatLayer->SaveRuns(s, &b);
        if ((mask & kSHMaskStyle) && c->styleLayer) c->styleLayer->SaveRuns(s, &b);
        if ((mask & kSHMaskColumns) && c->columnList) {
            SHCadbBlock part = ListPart(b, 1);
            c->columnList->SaveRuns(s, &part);
        }
        if ((mask & kSHMaskRows) && c->rowList) {
            SHCadbBlock part = ListPart(b, 2);
            c->rowList->SaveRuns(s, &part);
        }
        if ((mask & kSHMaskBorder) && c->borderLayer) {
            SHCadbBlock edges = Edges(c->borderLayer, b);
            c->borderLayer->SaveRuns(s, &edges);
        }
        // Closed inside the guard, so an error while closing becomes a code as well.
        writer.Close();
    });
    // Run on both outcomes, so marks from this save are not left for the next.
    WSMReset(manager);
    c->namedStyles->ClearMarks();
    if (code) {
        delete storage;
        return code;
    }
    out->storage = storage;
    return 0;
}

// Each masked component is read into an empty one of its kind and then copied over the block. The
// holder keeps its storage, so the caller still has to release it.
uint32_t SHCadbLoadBlock(SHcCADB* c, SHBlockStream* holder, const SHCadbBlock& b, uint32_t mask, bool remap,
                         bool undo, bool currentForm)
{
    if (!holder->storage) return kTKErrReadFailed;
    WSMHANDLE manager = c->manager;
    SHNamedStyleTable* styles = c->namedStyles;
    uint32_t code = SHGuarded([&] {
        TKcStreamArchive reader(kTKModeNotNew);
        reader.Open(StreamIn(holder->storage, false), kTKArchiveReading);
        SHStream s = StreamOf(&reader, currentForm);
        s.date = kLoadDate;
        if (remap) {
            WSMInitMap(manager);
            ReadStyleDefinitions(s, manager);
            styles->remapMode = 1;
            styles->MergeFrom(s);
        } else {
            // The block's named styles are this container's own: their records are passed over.
            WSMDisableMapMode(manager);
            std::unique_ptr<SHNamedStyleTable> aside(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                         SHNamedStyleTable(manager, 0));
            aside->LoadFrom(s);
        }
        if ((mask & kSHMaskContext) && c->displayContext)
            LoadInto(s, new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbDisplayContext(0, manager, c->pool, 0),
                     c->displayContext, ListPart(b, 0), undo);
        if ((mask & kSHMaskFormat) && c->formatLayer) {
            LoadInto(s,
                     new (kTKAllocUnmanaged, kTKGeneralPool)
                         SHcCadbFormatLayer(c->pool, 0, 0, 0, c->displayContext, styles, 0),
                     c->formatLayer, b, undo);
            Settle(c->formatLayer, b);
        }
        if ((mask & kSHMaskStyle) && c->styleLayer) {
            LoadInto(s,
                     new (kTKAllocUnmanaged, kTKGeneralPool)
                         SHcCadbStyleLayer(c->pool, 0, 0, 0, manager, c->displayContext, styles, 0),
                     c->styleLayer, b, undo);
            Settle(c->styleLayer, b);
        }
        if ((mask & kSHMaskColumns) && c->columnList) LoadList(s, c, c->columnList, b, 1, undo);
        if ((mask & kSHMaskRows) && c->rowList) LoadList(s, c, c->rowList, b, 2, undo);
        if ((mask & kSHMaskBorder) && c->borderLayer) {
            SHcCadbBorderLayer* borders = c->borderLayer;
            SHCadbBlock edges = Edges(borders, b);
            // The work block is set before the borders load and covers the widened edges, like the
            // load and the merge that follow.
            borders->SetWorkBlock(uint32_t(b.pair[0][0]), uint32_t(b.pair[1][0]), uint32_t(b.pair[2][0]),
                                  uint32_t(b.pair[0][1]), uint32_t(edges.pair[1][1]),
                                  uint32_t(edges.pair[2][1]));
            LoadInto(s,
                     new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbBorderLayer(c->pool, 0, 0, 0, styles, 0),
                     borders, edges, undo);
            if (!TKUndoIsSuspended())
                borders->MergeBlock(edges.pair[0][0], edges.pair[1][0], edges.pair[2][0], edges.pair[0][1],
                                    edges.pair[1][1], edges.pair[2][1], true);
            borders->PostNotice(kSHNoticeBlock, reinterpret_cast<uintptr_t>(&edges));
            borders->DropWorkBlock();
        }
    });
    // An error in the body skips the drop above, so it is repeated here, outside the guard.
    if (c->borderLayer) c->borderLayer->DropWorkBlock();
    if (remap) {
        WSMReset(manager);
        styles->remapMode = 0;
    } else {
        // Answers the WSMDisableMapMode of the branch without remap, also when the load failed.
        WSMInitMap(manager);
    }
    return code;
}

uint32_t SHOffsetRange(SHcCADB* source, uint32_t clearMask, const SHCadbBlock& from, SHcCADB* destination,
                       const SHCadbBlock& to, uint32_t mask, bool undo, bool mark, bool currentForm)
{
    // Within one container the style numbers stay valid, so they are renumbered only between two.
    bool remap = source != destination;
    SHBlockStream holder;
    if (uint32_t code = SHCadbSaveBlock(source, &holder, from, mask, remap, mark, currentForm)) return code;
    SHCadbBlock target = to;
    // Only the first indexes of to count; the size is taken from from. Rows 10..14 moved to row 3
    // give 3..7, whatever last row to has.
    for (uint32_t l = 0; l < kSHMaxDims; ++l)
        target.pair[l][1] = to.pair[l][0] + (from.pair[l][1] - from.pair[l][0]);
    // The source is cleared after the save and before the load. Moving rows 0..4 to 2..6 in one
    // container, a later clear would wipe the rows 2..4 just written.
    if (clearMask) {
        if (uint32_t code = source->ClearBlock(clearMask, from, true)) {
            SHBlockStreamRelease(&holder);
            return code;
        }
    }
    uint32_t code = SHCadbLoadBlock(destination, &holder, target, mask, remap, undo, currentForm);
    SHBlockStreamRelease(&holder);
    return code;
}

// Keeps a copy of the block in an undo record, so that undoing puts it back through RestoreKept.
// With mask 0 the record is made without storage and RestoreKept then loads nothing. A failed save
// records nothing.
uint32_t SHCadbCopyBlockUndoable(SHcCADB* c, const SHCadbBlock& block, uint32_t mask)
{
    SHBlockStream holder;
    if (mask) {
        if (uint32_t code = SHCadbSaveBlock(c, &holder, block, mask, false, false, true)) return code;
    }
    if (TKUndoIsSuspended() || !c->displayContext) {
        SHBlockStreamRelease(&holder);
        return 0;
    }
    auto* k = static_cast<KeptBlock*>(TKUndoAlloc(RestoreKept, ReleaseKept, sizeof(KeptBlock), false));
    if (!k) {
        SHBlockStreamRelease(&holder);
        return kTKErrOutOfMemory;
    }
    // From here the record owns the storage and one token reference, which DropKept gives back.
    SHUndoToken* token = c->displayContext->token;
    ++token->refs;
    *k = {token, c, holder.storage, block, mask};
    TKUndoCommit();
    return 0;
}
