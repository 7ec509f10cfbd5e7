// The display context of a display database: the document's link to the graphics library
// (the drawing context in which cell texts are measured, the style manager, device units,
// zoom and scale, the display options that follow the document's display settings) and a
// one-level component over the sheets whose runs are the per-sheet settings records
// (default format, default text style, default column width, row height and text height,
// option flags and grid style); grouped sheets share one record.
#pragma once

#include "framework/kernel/tklink.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shgroup.h"

#include <cstdint>

class TKcObject;
class VRDDisplaySettings;

// Display option flags (the low two bytes of the option word).
enum : uint32_t {
    kSHOptGridLines = 0x0004,
    kSHOptSheetFrame = 0x0050,  // 0x10 and 0x40 together
    kSHOptContentsHidden = 0x0400,
    kSHOptDrawLayer = 0x1000,
};
// Sheet flags: the default row height follows the default font.
inline constexpr uint32_t kSHSheetRowHeightFromFont = 0x2000;
// Colour bits: the default style's fill and text colours were set explicitly.
enum : uint32_t { kSHColorFillExplicit = 0x2, kSHColorTextExplicit = 0x4 };
// Style ids the context starts from.
inline constexpr WSMID kSHGridStyleBase = 0x1003;

// A change of per-sheet settings (SHSheetInfoApply); mask bits below.
struct SHSheetInfoChange {
    uint32_t mask = 0;
    uint32_t formatValue = 0, formatMask = 0;
    WSMHANDLE manager = 0;
    intptr_t elementValue = 0;  // element 35 (the face) takes a name
    uint16_t element = 0;
    int32_t columnWidth = 0, rowHeight = 0, textHeight = 0;
    uint32_t option[5] = {};  // sheet-flag bits 0x10, 0x20, 0x40, 0x80 and 0x2000
    uint32_t reserved = 0;
    uint32_t displayOptions = 0;
    uint32_t colorValue = 0, colorMask = 0;
    WSMID gridStyle = 0;
};
enum : uint32_t {
    kSHInfoFormat = 0x0001,
    kSHInfoStyleElement = 0x0002,
    kSHInfoColumnWidth = 0x0004,
    kSHInfoRowHeight = 0x0008,
    kSHInfoOption0 = 0x0010,  // to 0x0080: the first four option bits
    kSHInfoReserved = 0x0100,
    kSHInfoDisplayOptions = 0x0200,
    kSHInfoColors = 0x0400,
    kSHInfoGridStyle = 0x0800,
    kSHInfoTextHeight = 0x1000,
    kSHInfoOption4 = 0x2000,
};

class SHcCadbDisplayContext;

// The settings record of a sheet: a run of the context.
class SHSheetInfoRecord final : public SHRun<SHSheetInfoRecord> {
public:
    bool Equals(const SHcCadbNode* other) const;
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo);
    SHcCadbNode* Clone(SHcCadbComponent* c) const;
    void Reset(SHcCadbComponent* c, bool undo);  // the context's defaults
    void SaveBody(SHStream& s) const;
    void LoadBody(SHcCadbComponent* c, SHStream& s);
    void Change(SHcCadbComponent* c, const void* change);  // SHSheetInfoApply, not logged
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo);
    void Dispose(SHcCadbComponent* c);  // the two style ids' subscriptions go

    uint32_t formatCode = 0x71;  // general
    WSMID defaultStyle = 0;
    int32_t rowHeight = 0;
    int32_t textHeight = 0;
    int32_t columnWidth = 0;
    uint32_t reserved = 0;
    uint32_t displayOptions = 0;
    uint32_t sheetFlags = 0;
    uint32_t colorBits = 0;
    WSMID gridStyle = 0;

private:
    void Apply(SHcCadbDisplayContext* c, SHSheetInfoChange change, bool undo);
};

class SHcCadbDisplayContext final : public SHcCadbComponent, public TKcListenIface {
public:
    // The drawing context, zoom and scale; a sheet count of 0 leaves the sheets to Init (or
    // the loader).
    SHcCadbDisplayContext(uint32_t sheets, WSMHANDLE manager, TKPoolId pool, uint16_t mode);
    ~SHcCadbDisplayContext() override;  // the context, its device and the subscriptions go

    TKcObject* GetNamedObject() override { return this; }
    void* CastTo(TKClassId id) override;
    SHcCadbNode* NewValue() override;  // SHSheetInfoNew: the context's defaults, ids subscribed
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    void RemapLoaded(SHcCadbNode* run) override;  // SHDisplayContextMapIds

    // The defaults from the preferences and the document's display settings, then the sheets.
    void Init(uint32_t sheets, TKcObject* document);
    void Defaults(TKcObject* document);  // SHDisplayContextDefaults
    void ReadOptions(VRDDisplaySettings* settings);  // SHDisplayContextReadOptions
    void ResetColours();  // SHDisplayContextResetColours (the system colours changed)
    // SHDisplayContextSetSheets: the change over sheets first..last (widened to the group).
    void SetSheets(uint32_t first, uint32_t last, const SHSheetInfoChange& change, bool undo);
    void InsertSheets(uint32_t first, uint32_t last, bool undo);
    void DeleteSheets(uint32_t first, uint32_t last, bool undo);
    void GroupSheets(uint32_t first, uint32_t last, uint32_t current, bool undo);
    void MarkStyles(const SHCadbBlock& block);  // SHDisplayContextMarkStyles
    // Record 658 with the context's own fields, then the runs (SHDisplayContextSave).
    void SaveTo(SHStream& s);
    void LoadFrom(SHStream& s);
    uint32_t Sheets() const { return Extent(0); }

    WSMID defaultStyle = 0;
    int32_t columnWidth = 0;  // relative units: the preference's characters x 120
    int32_t rowHeight = 0;
    int32_t textHeight = 0;  // a line of the default style, logical units
    uint32_t displayOptions = 0;
    WSMID gridStyle = 0;
    uint32_t colorBits = 0;
    uint32_t sheetFlags = 0;
    double scaleX = 1.0, scaleY = 1.0;
    WSMHANDLE manager;
    WGLHCTX context = 0;
    TKcObject* document = nullptr;
    SHSheetGroup group;
    int32_t deviceUnits[2] = {};
    uint32_t rescale = 0;  // a loaded worksheet was measured with other device units

private:
    TKcLinkIface* settingsLink_ = nullptr;  // the display settings' link part it listens to
};

// The display option flags that the document's display settings give a new sheet.
uint32_t SHDisplayOptionsFrom(VRDDisplaySettings* settings);
// The settings record of a sheet (through the run list's cursor); null for a sheet beyond
// the context's, whose settings are the context's own defaults.
SHSheetInfoRecord* SHGetSheetInfo(SHcCadbDisplayContext* c, uint32_t sheet);
