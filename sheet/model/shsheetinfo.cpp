// The per-sheet settings records of the display context: their equality, the copies that
// hold their two style ids, the change record that sets their fields (SHSheetInfoApply) and
// their body in the stream.
#include "cellengine/cefmtword.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shstylemap.h"
#include "sheet/model/shunits.h"

namespace {

// The two tables run in step: when the change's mask holds kOptionMasks[i], option[i] sets or
// clears kOptionBits[i] in sheetFlags.
constexpr uint32_t kOptionBits[5] = {0x10, 0x20, 0x40, 0x80, 0x2000};
constexpr uint32_t kOptionMasks[5] = {kSHInfoOption0, 0x20, 0x40, 0x80, kSHInfoOption4};
constexpr uint32_t kBothExplicit = kSHColorFillExplicit | kSHColorTextExplicit;

// Set goes through the save call in both modes, because that call returns the address to write to;
// without undo it gets mode 0.
uint16_t Mode(bool undo) { return undo ? kTKUndoMode : 0; }

// Writes field through the pointer that the save call returns. T must be two or four bytes wide,
// since a type that isn't two bytes is handled as a 32-bit word.
template <typename T>
void Set(T* field, T value, bool undo)
{
    // An equal value leaves before the save call, so a change that alters nothing adds nothing to
    // the undo log.
    if (*field == value) return;
    if constexpr (sizeof(T) == 2)
        *reinterpret_cast<T*>(TKUndoSaveShort(reinterpret_cast<uint16_t*>(field), Mode(undo))) = value;
    else
        *reinterpret_cast<T*>(TKUndoSaveWord(reinterpret_cast<uint32_t*>(field), Mode(undo))) = value;
}

// A style id field takes another id: the new one subscribed, the old one let go (kept by the
// undo record while the change can be undone).
void SetStyle(WSMHANDLE manager, WSMID* field, WSMID id, bool undo)
{
    if (*field == id) return;
    // This has to run while the field still holds the old id, the one that undo must bring back.
    if (undo && !TKUndoIsSuspended()) TKStyleSubscribe(field, SHStyleMapFor(manager));
    WSMSubscribe(manager, id, 1);
    WSMUnsubscribe(manager, *field, 1);
    *field = id;
}

// Sets one element of the style in field (the subscription moves to the new id).
void SetElement(WSMHANDLE manager, WSMID* field, uint16_t element, intptr_t value, bool undo)
{
    // As in SetStyle, the field is handed to the undo side before WSMElemSet puts another id into
    // it.
    if (undo && !TKUndoIsSuspended()) TKStyleSubscribe(field, SHStyleMapFor(manager));
    WSMElemSet(manager, field, element, value, 1);
}

// The colour a style's element draws with, as a colour value of its own.
uint32_t Concrete(SHcCadbDisplayContext* c, WSMID style, uint16_t element)
{
    return WGLTranslateColor(c->context, uint32_t(WSMElemQuery(c->manager, style, element)));
}

}  // namespace

// Style ids are compared as numbers, not element by element, and a default record differs from an
// explicit one with the same values. The length is left out because SHRunListsEqual compares it
// itself. The other node must be a settings record too, since the cast isn't checked.
bool SHSheetInfoRecord::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHSheetInfoRecord*>(other);
    return IsDefault() == o->IsDefault() && formatCode == o->formatCode && defaultStyle == o->defaultStyle &&
           rowHeight == o->rowHeight && textHeight == o->textHeight && columnWidth == o->columnWidth &&
           reserved == o->reserved && displayOptions == o->displayOptions && sheetFlags == o->sheetFlags &&
           colorBits == o->colorBits && gridStyle == o->gridStyle;
}

// The plain fields go through Set and the two style ids through SetStyle, because a style field
// owns one subscription that has to move with its id. Fields that already match are passed over,
// so undo holds just the real differences.
void SHSheetInfoRecord::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    SHRun::TakeContent(c, other, undo);
    auto* o = static_cast<const SHSheetInfoRecord*>(other);
    auto* dc = static_cast<SHcCadbDisplayContext*>(c);
    Set(&formatCode, o->formatCode, undo);
    SetStyle(dc->manager, &defaultStyle, o->defaultStyle, undo);
    Set(&rowHeight, o->rowHeight, undo);
    Set(&textHeight, o->textHeight, undo);
    Set(&columnWidth, o->columnWidth, undo);
    Set(&reserved, o->reserved, undo);
    Set(&displayOptions, o->displayOptions, undo);
    Set(&sheetFlags, o->sheetFlags, undo);
    Set(&colorBits, o->colorBits, undo);
    SetStyle(dc->manager, &gridStyle, o->gridStyle, undo);
}

// Splitting a run and making a shared list private both rely on this copy. It takes over the
// length and the default flag; SHRunListSplit then overwrites the length for its two parts.
SHcCadbNode* SHSheetInfoRecord::Clone(SHcCadbComponent* c) const
{
    auto* r = new (c) SHSheetInfoRecord();
    r->SetLength(Length());
    r->SetDefaultFlag(DefaultFlag());
    r->formatCode = formatCode;
    r->defaultStyle = defaultStyle;
    r->rowHeight = rowHeight;
    r->textHeight = textHeight;
    r->columnWidth = columnWidth;
    r->reserved = reserved;
    r->displayOptions = displayOptions;
    r->sheetFlags = sheetFlags;
    r->colorBits = colorBits;
    r->gridStyle = gridStyle;
    auto* dc = static_cast<SHcCadbDisplayContext*>(c);
    // The copy needs subscriptions of its own. Without them, disposing of one half of a split run
    // would let go of styles that the other half still uses.
    WSMSubscribe(dc->manager, r->defaultStyle, 1);
    WSMSubscribe(dc->manager, r->gridStyle, 1);
    return r;
}

// Takes the values from a temporary default record. Deleting it afterwards does no harm to the
// styles, since SetStyle has by then subscribed this record to them.
void SHSheetInfoRecord::Reset(SHcCadbComponent* c, bool undo)
{
    SHcCadbNode* fresh = c->NewValue();
    TakeContent(c, fresh, undo);
    c->DeleteNode(fresh);
}

// Gives back the two subscriptions that Clone takes and SetStyle keeps in step with the ids.
void SHSheetInfoRecord::Dispose(SHcCadbComponent* c)
{
    auto* dc = static_cast<SHcCadbDisplayContext*>(c);
    WSMUnsubscribe(dc->manager, defaultStyle, 1);
    WSMUnsubscribe(dc->manager, gridStyle, 1);
}

// A null change means back to the defaults. With a real change the default flag is cleared first,
// undoably, so the record counts as explicit even if the values end up the same.
void SHSheetInfoRecord::ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
{
    if (!change) {
        Reset(c, undo);
        return;
    }
    SHRunSetDefault(c, this, false, undo);
    Apply(static_cast<SHcCadbDisplayContext*>(c), *static_cast<const SHSheetInfoChange*>(change), undo);
}

// Unlike ApplyChange, this records no undo, leaves the default flag alone and needs a change that
// isn't null.
void SHSheetInfoRecord::Change(SHcCadbComponent* c, const void* change)
{
    Apply(static_cast<SHcCadbDisplayContext*>(c), *static_cast<const SHSheetInfoChange*>(change), false);
}

// Takes the change by value because it adds heights to it on the way. The style element comes
// first: it can request a new row height and text height, which the sets further down then carry
// out. The test for heights that follow the font therefore sees sheetFlags as they were before
// this change's own options.
void SHSheetInfoRecord::Apply(SHcCadbDisplayContext* c, SHSheetInfoChange change, bool undo)
{
    WSMHANDLE manager = change.manager ? change.manager : c->manager;
    if (change.mask & kSHInfoFormat) {
        // A special format keeps its code when only the decimals change.
        bool special = !(formatCode & kCEFmtCatalogue) && (formatCode & kCEFmtKind) == kCEKindSpecial;
        // The exception holds only when the mask is exactly the decimals; a wider mask replaces
        // its bits in a special format as well.
        if (!(special && change.formatMask == kCEFmtDecimals))
            Set(&formatCode, (formatCode & ~change.formatMask) | (change.formatValue & change.formatMask),
                undo);
    }
    if (change.mask & kSHInfoStyleElement) {
        TKUndoSaveWord(&colorBits, Mode(undo));
        SetElement(manager, &defaultStyle, change.element, change.elementValue, undo);
        bool fill = change.element == kWsmFillColor, text = change.element == kWsmTextColor;
        // Both colours are about to be marked explicit, so the one not being set must stop
        // following the system. If the fill is set while the text has no explicit bit, the text's
        // present colour is translated to a fixed value and stored first.
        if ((fill && !(colorBits & kSHColorTextExplicit)) || (text && !(colorBits & kSHColorFillExplicit))) {
            uint16_t other = fill ? kWsmTextColor : kWsmFillColor;
            SetElement(manager, &defaultStyle, other, Concrete(c, defaultStyle, other), undo);
        }
        if (fill || text) {
            Set(&colorBits, colorBits | kBothExplicit, undo);
            VRDNotifyPropertyChanged(kSHPropWindowsDefaults);
        }
        // Heights that follow the font are worked out from the changed style and put into the
        // change, where they replace any heights the caller gave.
        if (sheetFlags & kSHSheetRowHeightFromFont) {
            change.textHeight = SHDefaultTextHeight(c->manager, defaultStyle);
            change.rowHeight = SHFontRowHeight(c->context, c->manager, defaultStyle);
            change.mask |= kSHInfoTextHeight | kSHInfoRowHeight;
        }
    }
    if (change.mask & kSHInfoColumnWidth) Set(&columnWidth, change.columnWidth, undo);
    if (change.mask & kSHInfoRowHeight) Set(&rowHeight, change.rowHeight, undo);
    if (change.mask & kSHInfoTextHeight) Set(&textHeight, change.textHeight, undo);
    // A nonzero option sets its flag and zero clears it. Set sees the flags left by the previous
    // round, so several options in one change add up.
    for (int i = 0; i < 5; ++i) {
        if (!(change.mask & kOptionMasks[i])) continue;
        uint32_t flags = change.option[i] ? sheetFlags | kOptionBits[i] : sheetFlags & ~kOptionBits[i];
        Set(&sheetFlags, flags, undo);
    }
    if (change.mask & kSHInfoReserved) Set(&reserved, change.reserved, undo);
    if (change.mask & kSHInfoDisplayOptions) Set(&displayOptions, change.displayOptions, undo);
    if (change.mask & kSHInfoColors) {
        // Bits outside the mask survive: colorBits 1 with mask 6 and value 6 gives 7, and value 0
        // with the same mask gives 1 again.
        uint32_t bits = (colorBits & ~change.colorMask) | (change.colorValue & change.colorMask);
        Set(&colorBits, bits, undo);
        const struct {
            uint16_t element;
            uint32_t explicitBit;
            uint32_t standard;
        } colours[] = {{kWsmTextColor, kSHColorTextExplicit, WGL_COLOR_WINDOWTEXT},
                       {kWsmFillColor, kSHColorFillExplicit, WGL_COLOR_WINDOW}};
        for (const auto& k : colours) {
            // Read afresh in each round, because setting the text colour may already have moved
            // defaultStyle to another id.
            uint32_t now = uint32_t(WSMElemQuery(manager, defaultStyle, k.element));
            // While either bit is missing, a colour without its bit goes back to the system colour
            // and an explicit one stays. Once both are set, a colour that still holds the system
            // value is fixed at what it draws with now.
            if ((bits & kBothExplicit) != kBothExplicit) {
                if (!(bits & k.explicitBit) && now != k.standard)
                    SetElement(manager, &defaultStyle, k.element, k.standard, undo);
            } else if (now == k.standard) {
                SetElement(manager, &defaultStyle, k.element, Concrete(c, defaultStyle, k.element), undo);
            }
        }
    }
    if (change.mask & kSHInfoGridStyle) SetStyle(manager, &gridStyle, change.gridStyle, undo);
}

// LoadBody reads the fields in this same order, so the two must change together. The text height
// isn't part of the body.
void SHSheetInfoRecord::SaveBody(SHStream& s) const
{
    // The conversion for old files works on a local copy, so saving leaves the record's own code
    // as it is.
    uint32_t code = formatCode;
    if (s.OldNumbering() && (code & kCEFmtCatalogue))
        CEFormatNumberForOldFile(&code, s.version == kSHVersionOld);
    s.PutU32(code);
    s.PutU16(defaultStyle);
    s.PutU32(uint32_t(SHSizeToStream(columnWidth, s)));
    s.PutU32(uint32_t(SHSizeToStream(rowHeight, s)));
    s.PutU32(sheetFlags);
    s.PutU32(reserved);
    s.PutU32(displayOptions);
    s.PutU16(uint16_t(colorBits));
    s.PutU16(gridStyle);
}

void SHSheetInfoRecord::LoadBody(SHcCadbComponent* c, SHStream& s)
{
    auto* dc = static_cast<SHcCadbDisplayContext*>(c);
    // The record holds the context's defaults and their subscriptions: the stored ids replace them.
    WSMUnsubscribe(dc->manager, defaultStyle, 1);
    WSMUnsubscribe(dc->manager, gridStyle, 1);
    formatCode = s.GetU32();
    // Either an early date or old numbering is enough for the conversion, and it touches only
    // catalogue codes.
    if ((s.date < kSHDateNewNumbering || s.OldNumbering()) && (formatCode & kCEFmtCatalogue))
        CEFormatNumberFromOldFile(&formatCode, s.version == kSHVersionOld);
    defaultStyle = s.GetU16();
    columnWidth = SHSizeFromStream(int32_t(s.GetU32()), s);
    rowHeight = SHSizeFromStream(int32_t(s.GetU32()), s);
    sheetFlags = s.GetU32();
    reserved = s.GetU32();
    displayOptions = s.GetU32();
    // Sixteen bits are stored, so the upper half of colorBits is zero after loading.
    colorBits = s.GetU16();
    gridStyle = s.GetU16();
}
