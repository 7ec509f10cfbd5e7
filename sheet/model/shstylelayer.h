// The text-style layer: every cell's text style, a 16-bit id of the style manager (font,
// colours, alignment and the other elements); a default cell stands for style 0x5001, the
// registered default style, which follows the sheet's default style. Cells hold a
// subscription of their id.
#pragma once

#include "platform/gfx/wsm.h"
#include "sheet/model/shlayer.h"

#include <cstdint>

class SHcCadbDisplayContext;
class SHNamedStyleTable;
class SHcCadbRunCollector;

inline constexpr uint16_t kSHElementNamedLink = 73;  // a cell style's named style (its style id)

// Kinds of a text-style change.
enum : uint32_t {
    kSHTextSetElement = 1,  // one element of the cell's style
    kSHTextReplace = 2,  // the style replaced
    kSHTextToDefault = 3,  // back to the default style, keeping the link to a named style
};
struct SHTextChange {
    uint32_t kind;
    WSMHANDLE manager;
    uint16_t element;
    const intptr_t* value;
    WSMID sheetDefault;  // the sheet's default style, registered before an element is set
    WSMID style;  // kind 2
};

class SHcCadbStyleEntry final : public SHRun<SHcCadbStyleEntry> {
public:
    bool Equals(const SHcCadbNode* other) const;
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);
    SHcCadbNode* Clone(SHcCadbComponent* c) const;  // its id subscribed once more
    uint16_t ChecksumValue() const { return styleId; }
    void Reset(SHcCadbComponent* c, bool undo);
    void SaveBody(SHStream& s) const;
    void LoadBody(SHcCadbComponent* c, SHStream& s);
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo);  // SHTextCellApply
    void Change(SHcCadbComponent* c, const void* change);  // SHTextCellChange
    void Dispose(SHcCadbComponent* c);  // its subscription goes

    WSMID Style() const { return IsDefault() ? WSM_DEFAULT : styleId; }  // 0x5001 for a default cell
    WSMID styleId = WSM_DEFAULT;
};

class SHcCadbStyleLayer final : public SHcCadbLayer {
public:
    SHcCadbStyleLayer(TKPoolId pool, uint32_t sheets, uint32_t columns, uint32_t rows, WSMHANDLE manager,
                      SHcCadbDisplayContext* context, SHNamedStyleTable* styles, uint16_t mode);
    ~SHcCadbStyleLayer() override;

    SHcCadbNode* NewValue() override;
    void RemapLoaded(SHcCadbNode* run) override;  // SHTextRemapStyle: the id mapped into the manager
    // SHTextCopyCell: a default cell resets; otherwise the style travels (copied into this
    // layer's manager when the layers differ).
    void CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row, uint32_t sourceSheet,
                  uint32_t sourceColumn, uint32_t sourceRow, bool undo) override;
    // SHSheetDefaultStyle: the sheet's default style id, registered as the manager's default
    // whenever the sheet changes.
    WSMID SheetDefaultStyle(uint32_t sheet);
    void ForgetCachedSheet() { cachedSheet = -1; }

    WSMHANDLE manager;
    SHcCadbDisplayContext* context;
    SHNamedStyleTable* styles;
    WSMID cachedStyle = 0;
    int32_t cachedSheet = -1;
    SHcCadbRunCollector* collector;
};

// Marks (WSMMark) every style id the block's cells use, row band by row band.
void SHMarkBlockTextStyles(SHcCadbStyleLayer* layer, const SHCadbBlock& block);
// The element of a cell's style (style 0x5001 for a default cell) with its sheet's default
// registered (SHCellStyleElement).
intptr_t SHCellStyleElement(SHcCadbStyleLayer* layer, uint32_t sheet, uint32_t column, uint32_t row,
                            uint16_t element);
// The element of the first cell goes to out; true when every cell of the block has it.
bool SHBlockStyleElementUniform(SHcCadbStyleLayer* layer, const SHCadbBlock& block, uint16_t element,
                                intptr_t* out);
