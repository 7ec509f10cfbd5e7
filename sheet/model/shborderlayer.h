// The border layer: the lines on cell edges and the page-break and frame marks that lie on
// the same edges. Every cell owns its top and its left edge; the layer has one column and one
// row more than the sheet for the right edges of the last column and the bottom edges of the
// last row. An edge carries its own line style and colour or refers to a named style, whose
// borders then apply; two defined flags per edge say which side's formatting set it, so that
// clearing one block leaves the edges a neighbouring block set.
#pragma once

#include "sheet/model/shlayer.h"

#include <cstdint>

class SHNamedStyleTable;

// The border word of an entry.
enum : uint32_t {
    kSHBorderDefaultWord = 0x00EF00EF,  // default colour on both edges, no lines, no flags
    kSHBorderTopColor = 0x000000FF,
    kSHBorderTopLine = 0x00000F00,
    kSHBorderRowBreak = 0x00001000,  // a manual page break above the row
    kSHBorderTopFrame = 0x00002000,
    kSHBorderTopOwn = 0x00004000,  // set as this cell's top border
    kSHBorderTopBelow = 0x00008000,  // set as the bottom border of the cell above
    kSHBorderLeftColor = 0x00FF0000,
    kSHBorderLeftLine = 0x0F000000,
    kSHBorderColumnBreak = 0x10000000,  // a manual page break left of the column
    kSHBorderLeftFrame = 0x20000000,
    kSHBorderLeftOwn = 0x40000000,  // set as this cell's left border
    kSHBorderLeftRight = 0x80000000,  // set as the right border of the cell to the left
};
inline constexpr uint32_t kSHBorderFromStyle = 255;  // colour index: the referenced style's
inline constexpr uint32_t kSHBorderStyleLine = 15;  // line style: the referenced style's
inline constexpr uint32_t kSHBorderDefaultColor = 239;
inline constexpr uint32_t kSHBorderSideFlag = 0x8000;  // of a reference: the style's bottom or right border

// Kinds of an update record.
enum : uint32_t {
    kSHBorderLeftColorKind = 0,
    kSHBorderLeftLineKind = 1,
    kSHBorderTopColorKind = 2,
    kSHBorderTopLineKind = 3,
    kSHBorderLeftStyleKind = 4,
    kSHBorderTopStyleKind = 5,
    kSHBorderTopHalfKind = 6,
    kSHBorderLeftHalfKind = 7,
    kSHBorderClearKind = 8,
    kSHBorderWordKind = 9,
    kSHBorderGeneralKind = 10,
};
// The value given to the layer's sets. second: the new style references of kinds 6, 7 and
// 10 (in kind 10, 0x7FFF drops the references to anonymous styles and keeps the others).
struct SHBorderUpdate {
    uint32_t mask;
    uint32_t kind;
    uint32_t value;
    uint32_t second;
};

class SHcCadbBorderEntry final : public SHRun<SHcCadbBorderEntry> {
public:
    bool Equals(const SHcCadbNode* other) const;  // both default, or equal words and references
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);  // uses move with it
    SHcCadbNode* Clone(SHcCadbComponent* c) const;  // with uses of its named styles
    uint16_t ChecksumValue() const { return uint16_t(word); }
    // Back to the default entry (the clears that keep marks are updates of kind 8).
    void Reset(SHcCadbComponent* c, bool undo);
    void SaveBody(SHStream& s) const;  // word, then references
    void LoadBody(SHcCadbComponent* c, SHStream& s);  // older files' line styles 2 and 3 swapped
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo);  // the entry update
    void Change(SHcCadbComponent* c, const void* change);
    void Dispose(SHcCadbComponent* c);  // the uses of its named styles go

    uint32_t TopRef() const { return refs & 0xFFFF; }
    uint32_t LeftRef() const { return refs >> 16; }

    uint32_t refs = 0;  // bits 0-15 the top edge's reference, 16-31 the left edge's
    uint32_t word = kSHBorderDefaultWord;
};

class SHcCadbBorderLayer final : public SHcCadbLayer {
public:
    // columns and rows one more than the sheet's; zero counts: the loader builds the lists.
    SHcCadbBorderLayer(TKPoolId pool, uint32_t sheets, uint32_t columns, uint32_t rows,
                       SHNamedStyleTable* styles, uint16_t mode);
    ~SHcCadbBorderLayer() override;  // the entries let go of their styles while the table is there

    SHcCadbNode* NewValue() override;
    // A set with an update record while the work block is on splits the block by the work
    // block's first and end rows and columns and narrows the defined flags of each part.
    void Apply(const SHCadbBlock& block, const void* change, SHcCadbNode* value, bool undo) override;
    void RemapLoaded(SHcCadbNode* run) override;  // references renumbered, their uses taken
    // A cell's two edges onto a cell of the destination (this layer's work block on); at the
    // work block's last column and row the right and bottom neighbours' edges follow.
    void CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row, uint32_t sourceSheet,
                  uint32_t sourceColumn, uint32_t sourceRow, bool undo) override;
    // Operation 26: the update record over the block; with announce, notice 0 over the block
    // widened by one column to the left and one row up, whose drawing changes too.
    void SetByKind(const SHCadbBlock& block, const SHBorderUpdate& update, bool announce, bool undo);
    // The work block of an operation that formats a block: its first cell and the end column
    // and row one past its last cell.
    void SetWorkBlock(uint32_t firstSheet, uint32_t firstColumn, uint32_t firstRow, uint32_t lastSheet,
                      uint32_t endColumn, uint32_t endRow);
    void DropWorkBlock() { workOn = 0; }

    SHNamedStyleTable* styles;
    uint32_t workFirstSheet = 0, workFirstColumn = 0, workFirstRow = 0;
    uint32_t workLastSheet = 0, workEndColumn = 0, workEndRow = 0;
    uint32_t workOn = 0;
    uint32_t copyFlag = 0;  // set: cell copies leave out the flags of the far sides (bits 15 and 31)
    uint32_t zero = 0;
};

// SHGetCellAttr: kind 0 left colour, 1 left line, 2 top colour, 3 top line of an entry, taking
// what the edge refers to from its named style (a style the table no longer holds: none).
uint32_t SHGetCellAttr(const SHNamedStyleTable* styles, const SHcCadbBorderEntry* entry, uint32_t kind);
// The entry of a cell's edges (column and row in the layer's extent).
SHcCadbBorderEntry* SHBorderCellAt(SHcCadbBorderLayer* layer, uint32_t sheet, uint32_t column, uint32_t row);
// Rows (or columns) inserted over the whole sheet repeat the row above (the column to the
// left), edges across them included: those take the edges of the insertion point instead,
// when these are inner edges of a formatted block (both defined flags; without marks), and
// the default otherwise, so that a row inserted inside a box draws no line through it while
// one inserted inside a grid continues it. inserted: the new rows (or columns) over the
// layer's whole width (height).
void SHBorderDropRepeatedEdges(SHcCadbBorderLayer* layer, bool rows, const SHCadbBlock& inserted, bool undo);
// Marks every named style the edges of the block refer to (SHNamedStyleMark, with the
// manager when asked).
void SHMarkBlockBorderStyles(SHcCadbBorderLayer* layer, const SHCadbBlock& block, bool withManager);
// SHCadbMarkBlock: draws (flag) or clears the frame marks around the block.
void SHCadbMarkBlock(SHcCadbBorderLayer* layer, uint32_t firstSheet, uint32_t firstColumn, uint32_t firstRow,
                     uint32_t lastSheet, uint32_t lastColumn, uint32_t lastRow, bool flag);
