// The cell layers' base: block changes and merges with their notices, inserts and deletes of
// rows, columns and sheets, announcements of changes and sheet grouping.
#include "sheet/model/shlayer.h"

#include "framework/kernel/tkclass.h"

#include <algorithm>

namespace {

// Payload of a refresh record; the block is a copy, because the caller's block may be gone by the
// time of the undo.
struct RefreshBody {
    SHcCadbLayer* layer;
    SHCadbBlock block;
};

void RestoreRefresh(SHcCadbComponent*, void* body)
{
    auto* b = static_cast<RefreshBody*>(body);
    b->layer->PostNotice(kSHNoticeBlock, reinterpret_cast<uintptr_t>(&b->block));
}

// The level of a kind of insert or delete.
uint32_t LevelOf(uint32_t kind)
{
    // Levels count from the outermost: 0 sheets, 1 columns, 2 rows; the sheet kinds take the
    // default.
    switch (kind) {
    case kSHInsertRows:
    case kSHDeleteRows:
        return 2;
    case kSHInsertColumns:
    case kSHDeleteColumns:
        return 1;
    default:
        return 0;
    }
}

// After an insert or delete at a level: what moved, from the first index changed to the end
// of the layer, drawn again on undo and told to the views.
void Restructured(SHcCadbLayer* layer, uint32_t level, int32_t fs, int32_t fc, int32_t fr, int32_t ls,
                  bool notice, bool undo)
{
    // Rows inserted at 5 on sheet 1 give sheet 1, every column, rows 5 to the last, because
    // everything after the point has moved. The extents are read here, so the call must follow
    // InsertIndexes or DeleteIndexes.
    SHCadbBlock changed = SHBlock(fs, level == 1 ? fc : 0, level == 2 ? fr : 0, ls,
                                  int32_t(layer->Columns()) - 1, int32_t(layer->Rows()) - 1);
    if (level == 0) changed.pair[0][1] = int32_t(layer->Sheets()) - 1;
    if (SHRecording(undo)) SHLayerNoteUndoRefresh(layer, changed);
    if (notice) layer->PostNotice(kSHNoticeStructure, reinterpret_cast<uintptr_t>(&changed));
}

}  // namespace

void SHLayerNoteUndoRefresh(SHcCadbLayer* layer, const SHCadbBlock& block)
{
    if (!SHRecording(true)) return;
    auto* b = static_cast<RefreshBody*>(SHUndoReserve(layer, RestoreRefresh, nullptr, sizeof(RefreshBody)));
    b->layer = layer;
    b->block = block;
    TKUndoCommit();
}

SHcCadbLayer::SHcCadbLayer(TKPoolId pool) : SHcCadbComponent(pool) { classTag = "Layr"; }

// Each added dimension encloses the earlier ones, so rows, added first, end up innermost (level 2)
// and sheets outermost (level 0), as Sheets, Columns and Rows expect.
void SHcCadbLayer::BuildDimensions(uint32_t sheets, uint32_t columns, uint32_t rows)
{
    AddDimension(rows);
    AddDimension(columns);
    AddDimension(sheets);
}

// The link base lies at its own address inside the object, so a void pointer to it needs the
// static_cast; plain this would be read as the wrong part.
void* SHcCadbLayer::CastTo(TKClassId id)
{
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return SHcCadbComponent::CastTo(id);
}

void SHcCadbLayer::SetBlock(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr,
                            const void* change, bool notice, bool undo, bool settingsNotice)
{
    // Widened before anything else, so that the undo note, the change and both notices cover the
    // same sheets.
    group.Widen(&fs, &ls);
    SHCadbBlock block = SHBlock(fs, fc, fr, ls, lc, lr);
    // Told again when undo puts the block back: the collectors watching the layer point at runs
    // that the undo replaces.
    if (SHRecording(undo)) SHLayerNoteUndoRefresh(this, block);
    if (change) {
        Apply(block, change, nullptr, undo);
    } else {
        // Without a change the layer's scratch node, reset to its default, is laid over the block
        // as a whole value.
        SHcCadbNode* value = Scratch();
        value->Reset(this, false);
        Apply(block, nullptr, value, undo);
    }
    if (notice) PostNotice(kSHNoticeBlock, reinterpret_cast<uintptr_t>(&block));
    if (settingsNotice) PostNotice(kSHNoticeSettings, reinterpret_cast<uintptr_t>(&block));
}

bool SHcCadbLayer::MergeBlock(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr,
                              bool undo)
{
    group.Widen(&fs, &ls);
    SHCadbBlock block = SHBlock(fs, fc, fr, ls, lc, lr);
    if (!Merge(&block, undo)) return false;
    block.pair[0][1] += 1;
    PostNotice(kSHNoticeStructure, reinterpret_cast<uintptr_t>(&block));
    return true;
}

// Works on exactly one cell: unlike SetBlock it neither widens to the sheet group nor posts a
// notice, so telling the views is left to the caller.
void SHcCadbLayer::CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row,
                            uint32_t sourceSheet, uint32_t sourceColumn, uint32_t sourceRow, bool undo)
{
    SHcCadbNode* from = SHCadbCellAt(source, sourceSheet, sourceColumn, sourceRow);
    SHcCadbNode* value = Scratch();
    value->TakeContent(this, from, false);
    Apply(
        SHBlock(int32_t(sheet), int32_t(column), int32_t(row), int32_t(sheet), int32_t(column), int32_t(row)),
        nullptr, value, undo);
}

void SHcCadbLayer::Insert(uint32_t kind, int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc,
                          int32_t lr, bool notice, bool undo)
{
    if (!root) return;
    uint32_t level = LevelOf(kind);
    SHCadbBlock block = SHBlock(fs, fc, fr, ls, lc, lr);
    uint32_t at = uint32_t(block.pair[level][0]);
    // Rows 5..7 give at 5 and count 3.
    uint32_t count = uint32_t(block.pair[level][1] - block.pair[level][0] + 1);
    // repeat becomes true for rows across the full width, columns over the full height, or sheets
    // that join the group. The group is moved first because InsertIndexes needs its answer.
    bool repeat = false;
    if (level == 2) {
        repeat = fc == 0 && uint32_t(lc) >= Columns() - 1;
    } else if (level == 1) {
        repeat = fr == 0 && uint32_t(lr) >= Rows() - 1;
    } else {
        repeat = group.Insert(at, count, Sheets(), undo);
    }
    InsertIndexes(level, block, at, count, repeat, undo);
    Restructured(this, level, fs, fc, fr, ls, notice, undo);
}

void SHcCadbLayer::Delete(uint32_t kind, int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc,
                          int32_t lr, bool notice, bool undo)
{
    if (!root) return;
    uint32_t level = LevelOf(kind);
    SHCadbBlock block = SHBlock(fs, fc, fr, ls, lc, lr);
    uint32_t at = uint32_t(block.pair[level][0]);
    uint32_t count = uint32_t(block.pair[level][1] - block.pair[level][0] + 1);
    DeleteIndexes(level, block, at, count, undo);
    // Only a sheet delete renumbers sheets, so only then does the group move or shrink.
    if (level == 0) group.Delete(at, at + count - 1, undo);
    Restructured(this, level, fs, fc, fr, ls, notice, undo);
}

// Changes no data; a sheet inside the group announces the whole group.
void SHcCadbLayer::UpdateRect(int32_t fc, int32_t fr, int32_t fs, int32_t lc, int32_t lr, int32_t ls)
{
    group.Widen(&fs, &ls);
    SHCadbBlock block = SHBlock(fs, fc, fr, ls, lc, lr);
    PostNotice(kSHNoticeBlock, reinterpret_cast<uintptr_t>(&block));
}

void SHcCadbLayer::GroupSheets(uint32_t first, uint32_t last, uint32_t templateSheet, bool undo)
{
    SHComponentGroupSheets(this, first, last, templateSheet, undo);
    group.Set(1, first, last, undo);
}
