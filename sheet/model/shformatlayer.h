// The format layer: every cell's 32-bit format code and the index of the named style it
// uses, with the rule that derives the code a cell shows from its own code, its named style
// and its sheet's default. Cells hold a use of their named style while they refer to it, and
// a use of the layer's shared record of their content (12 bytes a run).
#pragma once

#include "sheet/model/shformatvalue.h"
#include "sheet/model/shlayer.h"

#include <cstdint>

class SHcCadbDisplayContext;
class SHNamedStyleTable;

// A change of format cells: code = (code AND NOT mask) OR (value AND mask); mask bit 0x800
// also sets the named-style index. A mask of 0 resets the cell (its anonymous style goes).
// The sheet's default code is filled in per sheet by the layer.
// The bits of a format code that make its number format: kind, catalogue entry, decimals.
inline constexpr uint32_t kSHNumberFormatMask = 0xFFFF007F;

struct SHFormatChange {
    uint32_t mask;
    uint32_t value;
    uint32_t sheetCode;
    uint32_t styleIndex;
};

class SHcCadbFormatEntry final : public SHRun<SHcCadbFormatEntry> {
public:
    bool Equals(const SHcCadbNode* other) const;
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);
    SHcCadbNode* Clone(SHcCadbComponent* c) const;  // with a use of its named style
    uint16_t ChecksumValue() const { return uint16_t(FormatCode()); }
    void Reset(SHcCadbComponent* c, bool undo);
    void SaveBody(SHStream& s) const;
    void LoadBody(SHcCadbComponent* c, SHStream& s);
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo);  // SHFormatCellApply
    void Change(SHcCadbComponent* c, const void* change);  // SHFormatCellChange
    void Dispose(SHcCadbComponent* c);  // the use of its named style goes

    // Bit 0x800 of the code: the cell refers to its named style.
    uint32_t FormatCode() const { return SHFormatValueTable::Code(value_); }
    uint32_t StyleIndex() const { return SHFormatValueTable::StyleIndex(value_); }  // 0: none
    // Gives a run outside any list (a scratch value) its code and named-style index, not
    // logged; the use of the named style is the caller's.
    void SetContent(SHcCadbComponent* c, uint32_t code, uint32_t index);

private:
    // Takes a record on which a use was taken for the run; the old record's use goes, held by
    // the undo record when undo is recorded.
    void SetValue(SHcCadbComponent* c, uint32_t number, bool undo);

    uint32_t value_ = 0;  // the content's record
};
static_assert(sizeof(SHcCadbFormatEntry) == 12);

class SHcCadbFormatLayer final : public SHcCadbLayer {
public:
    SHcCadbFormatLayer(TKPoolId pool, uint32_t sheets, uint32_t columns, uint32_t rows,
                       SHcCadbDisplayContext* context, SHNamedStyleTable* styles, uint16_t mode);
    ~SHcCadbFormatLayer() override;

    SHcCadbNode* NewValue() override;
    // With undo a record that repaints the block when undone, then the change.
    void Apply(const SHCadbBlock& block, const void* change, SHcCadbNode* value, bool undo) override;
    void RemapLoaded(SHcCadbNode* run) override;  // SHFormatRemapStyle: the index translated, a use added
    // SHFormatCopyCell: a default cell resets; within the layer the effective code and the
    // named style travel, between layers the code the cell shows without its named style.
    void CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row, uint32_t sourceSheet,
                  uint32_t sourceColumn, uint32_t sourceRow, bool undo) override;
    // SHFormatSetSheets: the change sheet by sheet, each with its sheet's default code.
    void SetSheets(int32_t firstSheet, int32_t firstColumn, int32_t firstRow, int32_t lastSheet,
                   int32_t lastColumn, int32_t lastRow, const SHFormatChange* change, bool notice, bool undo,
                   bool settingsNotice, bool ignoreGroup);
    uint32_t SheetDefaultCode(uint32_t sheet);  // the sheet's record's code, cached
    uint32_t StyleCode(uint32_t index) const;  // the named style's code, 127 without one
    void ForgetCachedSheet() { cachedSheet = -1; }

    SHcCadbDisplayContext* context;
    SHNamedStyleTable* styles;
    SHFormatValueTable values{&arena};
    uint32_t cachedCode = 0x71;
    int32_t cachedSheet = -1;
};

// The code a cell shows: its own code when it is a catalogue code or its low seven bits are
// not 0x7F; otherwise the named style's code, or when that is 0x7F too the sheet's code
// without bit 7, with bits 0xEC00 cleared and the cell's own bits 7 to 15 added.
uint32_t SHEffectiveFormat(uint32_t ownCode, uint32_t styleCode, uint32_t sheetCode);
// A cell's code and named-style index after a change, by the cell's rules (SHFormatCellChange).
void SHFormatChangeContent(SHcCadbFormatLayer* layer, const SHFormatChange& change, uint32_t* code,
                           uint32_t* index);
// SHCellFormatCode: the shown code of a cell of the layer.
uint32_t SHCellFormatCode(SHcCadbFormatLayer* layer, const SHcCadbFormatEntry* cell, uint32_t sheet);
// The first cell's named-style index goes to out; true when the whole block has it.
bool SHBlockStyleIndexUniform(SHcCadbFormatLayer* layer, const SHCadbBlock& block, uint32_t* out);
// Marks every named style the block's cells use (SHNamedStyleMark, with the manager when asked).
void SHMarkBlockStyles(SHcCadbFormatLayer* layer, const SHCadbBlock& block, bool withManager);
// SHRangeFormatUniform: *value gets the first cell's shown code; true when every cell of the
// block agrees under the mask (with the full mask 0xFFFF007F, cells whose kind and catalogue
// bits agree count as equal unless the kind is special).
bool SHRangeFormatUniform(SHcCadbFormatLayer* layer, const SHCadbBlock& block, uint32_t mask,
                          uint32_t* value);
