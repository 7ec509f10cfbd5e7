// The base of the three-dimensional cell layers (sheets, columns, rows): a link part through
// which views hear of changes, the sheet group, and the block operations that widen to the
// group, change or reset a block, merge it, insert and delete rows, columns and sheets, and
// announce changes. Notices: 0 a block changed, 1 rows, columns or sheets were inserted,
// deleted or merged, 0x16000004 a block's settings changed; all carry an SHCadbBlock.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shgroup.h"

#include <cstdint>

// Kinds of SHComponentInsert and SHComponentDelete.
enum : uint32_t {
    kSHInsertRows = 0,
    kSHInsertColumns = 1,
    kSHInsertSheets = 2,
    kSHDeleteRows = 3,
    kSHDeleteColumns = 4,
    kSHDeleteSheets = 5,
};

class SHcCadbLayer : public SHcCadbComponent, public TKcLinkIface {
public:
    explicit SHcCadbLayer(TKPoolId pool);
    // Adds rows, then columns, then sheets (zero counts: the loader builds the lists); the
    // derived constructors call it once their values can be made.
    void BuildDimensions(uint32_t sheets, uint32_t columns, uint32_t rows);

    TKcObject* GetNamedObject() override { return this; }
    void* CastTo(TKClassId id) override;  // the link part for kTKTraitLinkIface

    // SHCadbSetBlock: the block (sheets widened to the group) takes the change, or without
    // one the default; then notice 0 and notice 0x16000004 as asked.
    virtual void SetBlock(int32_t firstSheet, int32_t firstColumn, int32_t firstRow, int32_t lastSheet,
                          int32_t lastColumn, int32_t lastRow, const void* change, bool notice, bool undo,
                          bool settingsNotice);
    // SHCadbMergeBlock: merges the block (widened to the group); when anything merged, notice 1
    // with the merged block, its last sheet raised by one, and true.
    virtual bool MergeBlock(int32_t firstSheet, int32_t firstColumn, int32_t firstRow, int32_t lastSheet,
                            int32_t lastColumn, int32_t lastRow, bool undo);
    // Copies one cell of a layer of the same class onto one cell of this one (the layer's own
    // rules for what travels between containers).
    virtual void CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row,
                          uint32_t sourceSheet, uint32_t sourceColumn, uint32_t sourceRow, bool undo);
    // SHComponentInsert and SHComponentDelete (kinds above): the block's rows, columns or
    // sheets at its first index of that dimension, as many as it spans there.
    virtual void Insert(uint32_t kind, int32_t firstSheet, int32_t firstColumn, int32_t firstRow,
                        int32_t lastSheet, int32_t lastColumn, int32_t lastRow, bool notice, bool undo);
    virtual void Delete(uint32_t kind, int32_t firstSheet, int32_t firstColumn, int32_t firstRow,
                        int32_t lastSheet, int32_t lastColumn, int32_t lastRow, bool notice, bool undo);

    // SHCadbUpdateRect (note the order): notice 0 over the block, its sheets widened.
    void UpdateRect(int32_t firstColumn, int32_t firstRow, int32_t firstSheet, int32_t lastColumn,
                    int32_t lastRow, int32_t lastSheet);
    // The sheets first..last take the template sheet's content as one run and form the group.
    void GroupSheets(uint32_t first, uint32_t last, uint32_t templateSheet, bool undo);
    void Ungroup(bool undo) { group.Set(0, group.first, group.last, undo); }

    uint32_t Sheets() const { return Extent(0); }
    uint32_t Columns() const { return Extent(1); }
    uint32_t Rows() const { return Extent(2); }

    SHSheetGroup group;
};

// Records that undoing the change posts notice 0 with the block through the layer.
void SHLayerNoteUndoRefresh(SHcCadbLayer* layer, const SHCadbBlock& block);
