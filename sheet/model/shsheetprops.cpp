// The worksheet's view-option, display-settings and default-style properties: their reads and
// sets through the trait parts, the display option flags with the saved flags, the reset to the
// document's preferences, and the fan-out of a change to the grouped sheets.
#include "sheet/model/shsheetprops.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shtextprops.h"
#include "sheet/model/shunits.h"
#include "sheet/model/shworksheet.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddocprops.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kZoneUndo = 0x2000;
constexpr uint32_t kDocReadOnlyBit = 0x100;  // of the document context's state word
// The Windows-defaults property reads as on only while both of these bits are clear in colorBits.
constexpr uint32_t kWindowsColorBits = 0x6;
constexpr uint32_t kGridColorTrait = 0x302;
constexpr uint16_t kFillPatternElement = 21;
constexpr intptr_t kSolidPattern = 2;
// RowHeightChars adds half of this before it divides, which rounds to the nearest unit: 261 gives
// (26100 + 870) / 1740 = 15, and 270 gives (27000 + 870) / 1740 = 16.
constexpr int32_t kCharHundredths = 1740;  // a character unit of row heights, in hundredths

// While this is null, reading the active cell leaves the caller's value as it came.
SHRangeValueHook gRangeValueHook = nullptr;

// Null without an own range or when the sheet has no record. Reads then fall back to the display
// context's values, while the setters that need a record do nothing.
SHSheetInfoRecord* CurrentRecord(SHcMVDS* ws)
{
    return ws->hasOwnRange ? SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet()) : nullptr;
}

void Reply(TKValue* value, uintptr_t payload, uint8_t type)
{
    // The flags are zeroed last, so a read-only mark has to be put on after the reply, not before
    // it.
    TKValueClear(value);
    TKValueSet(value, payload, type);
    value->flags = 0;
}
void ReplyText(TKValue* value, const char* text)
{
    TKValueClear(value);
    // A null text is answered as an empty string.
    TKValueSetString(value, text ? text : "", 0);
}

// An undo record that tells the views again (the grouped sheets' views with broadcast).
struct Resend {
    uint32_t message;
    // A plain number, because the record outlives the call that made it; an address of a local
    // would be stale by the time of the undo.
    uint32_t data;
    // When set, the group is looked up at the time of the undo, not when the record was made.
    bool broadcast;
};
void RestoreResend(void* owner, void* body)
{
    auto* ws = static_cast<SHcMVDS*>(owner);
    auto* r = static_cast<Resend*>(body);
    if (r->broadcast)
        SHCadbGroupBroadcast(ws, r->message, r->data);
    else
        ws->PostNotice(r->message, r->data);
}
// Call this before the change it belongs to. The log undoes in reverse order, so the fields are
// already back when the notice goes out and the views read the restored values.
void LogResend(SHcMVDS* ws, uint32_t message, uint32_t data, bool broadcast)
{
    if (TKUndoIsSuspended()) return;
    *static_cast<Resend*>(ws->ReserveUndo(RestoreResend, sizeof(Resend))) = {message, data, broadcast};
    TKUndoCommit();
}

// The rows of the own range fitted again.
void RefitOwnRows(SHcMVDS* ws, bool force)
{
    if (!ws->hasOwnRange) return;
    const SHCellRange& r = ws->ownRange;
    SHRefitRows(ws,
                SHBlock(int32_t(r.firstSheet), int32_t(r.firstColumn), int32_t(r.firstRow),
                        int32_t(r.lastSheet), int32_t(r.lastColumn), int32_t(r.lastRow)),
                force);
}

void TellZeroDisplay(SHcMVDS* ws)
{
    const SHCellRange& r = ws->ownRange;
    // The notice carries the address of this local array, columns before rows, so it is valid only
    // until PostNotice returns.
    uint32_t span[4] = {r.firstColumn, r.firstRow, r.lastColumn, r.lastRow};
    ws->PostNotice(kSHMsgRangeFrame, reinterpret_cast<uintptr_t>(span));
}

// Row heights in character units: the inverse of the mapping of a height in characters.
int32_t RowHeightChars(int32_t units) { return (units * 100 + kCharHundredths / 2) / kCharHundredths; }

void SetRowHeightFromFont(SHcMVDS* ws, bool on)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    // Nothing happens without a record or when the flag already has the wanted state, so no undo
    // record is made either.
    if (!r || bool(r->sheetFlags & kSHSheetRowHeightFromFont) == on) return;
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    SHSheetInfoChange bit;
    // Option 4 of a settings change is the flag for row heights that follow the font.
    bit.mask = kSHInfoOption4;
    bit.option[4] = on ? 1 : 0;
    ws->sheetInfo->SetSheets(fs, ls, bit, true);
    // Switching on also gives the whole span a height, taken from the current sheet's default
    // style. Switching off sets no height here.
    if (on) {
        SHSheetInfoChange height;
        height.rowHeight = SHFontRowHeight(SHWorksheetContext(ws), ws->sheetInfo->manager, r->defaultStyle);
        ws->cadb->ApplySheetSettings(5, fs, ls, height);
    }
}

void ReadViewOption(SHcMVDS* ws, TKValue* value, uint32_t id)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    SHcCadbDisplayContext* c = ws->sheetInfo;
    uint32_t sheetFlags = r ? r->sheetFlags : c->sheetFlags;
    switch (id) {
    case kSHPropOptionFlags:
        Reply(value, SHCurSheetFlags(ws), kTKValLong);
        break;
    // The division drops any remainder, whereas the row height below is rounded.
    case kSHPropDefaultColumnWidth:
        Reply(value, uint32_t((r ? r->columnWidth : c->columnWidth) / kSHUnitsPerChar), kTKValLong);
        break;
    case kSHPropDefaultRowHeight:
        Reply(value, uint32_t(RowHeightChars(r ? r->rowHeight : c->rowHeight)), kTKValLong);
        // While the height follows the font it can't be chosen freely, so the value is marked
        // read-only.
        if (sheetFlags & kSHSheetRowHeightFromFont) SHReplyReadOnly(value);
        break;
    case kSHPropIsZeroDisplayed:
        Reply(value, ws->renderer && ws->renderer->showZeros ? 1 : 0, kTKValBool);
        break;
    case kSHPropDisplayZeroAs: {
        const SHCellRenderer* cr = ws->renderer;
        // The replacement text needs both its switch and a text; otherwise the renderer's default
        // zero text is given. Without a renderer the answer is empty.
        ReplyText(value, !cr ? "" : cr->replaceZeros && cr->replacement ? cr->replacement : cr->defaultZero);
        break;
    }
    case kSHPropRowHeightUseFontSize:
        Reply(value, sheetFlags & kSHSheetRowHeightFromFont ? 1 : 0, kTKValLong);
        break;
    case kSHPropWindowsDefaults:
        Reply(value, ((r ? r->colorBits : c->colorBits) & kWindowsColorBits) ? 0 : 1, kTKValBool);
        break;
    case kSHPropSheetNumber:
        Reply(value, ws->CurrentSheet(), kTKValLong);
        break;
    case kSHPropInGroup:
        Reply(value, c->group.Holds(int32_t(ws->CurrentSheet())) ? 1 : 0, kTKValBool);
        break;
    case kSHPropActiveCell:
        if (gRangeValueHook && ws->hasCellPointer) gRangeValueHook(ws, ws->cellPointer, value);
        break;
    default:
        break;
    }
}

// SHViewOptionRequest runs this once for each sheet of the group, after it has checked that the
// document can be written.
void SetViewOption(SHcMVDS* ws, const TKValue* value, uint32_t id)
{
    auto v = uint32_t(value->payload);
    switch (id) {
    case kSHPropOptionFlags:
        // Passing false for keepSaved marks the changed bits as chosen by hand, which later guards
        // them in SHSetDisplayOptionBits.
        SHSetDisplayOptions(ws, v & 0xFFFF, false);
        break;
    case kSHPropDefaultColumnWidth:
        SHSetDefaultColumnWidth(ws, int32_t(v));
        RefitOwnRows(ws, false);
        break;
    case kSHPropDefaultRowHeight:
        SHSetDefaultRowHeight(ws, int32_t(v));
        RefitOwnRows(ws, true);
        VRDNotifyPropertyChanged(kSHPropRowHeightUseFontSize);
        break;
    case kSHPropIsZeroDisplayed:
        if (!ws->renderer) return;
        *TKUndoSaveWord(&ws->renderer->showZeros, kZoneUndo) = v ? 1 : 0;
        TellZeroDisplay(ws);
        RefitOwnRows(ws, true);
        break;
    case kSHPropDisplayZeroAs:
        if (!ws->renderer || value->type != kTKValText) return;
        ws->renderer->ZeroTextSet(TKValueText(value), true);
        TellZeroDisplay(ws);
        RefitOwnRows(ws, false);
        break;
    case kSHPropRowHeightUseFontSize:
        SetRowHeightFromFont(ws, v != 0);
        RefitOwnRows(ws, true);
        // Turning the option on sets a new default height and makes that property read-only, so
        // its readers are told as well.
        VRDNotifyPropertyChanged(kSHPropDefaultRowHeight);
        break;
    case kSHPropWindowsDefaults: {
        SHSheetInfoChange change;
        change.colorMask = kWindowsColorBits;
        // Turning the defaults on clears both bits and turning them off sets both; the rest of
        // colorBits is outside the mask.
        change.colorValue = v ? 0 : kWindowsColorBits;
        uint32_t s = ws->CurrentSheet();
        ws->cadb->ApplySheetSettings(3, s, s, change);
        break;
    }
    default:
        break;  // the sheet number and the group test cannot be set; other ids are ignored
    }
}

void TellStyleChange(SHcMVDS* ws, uint32_t id)
{
    uint32_t notice = 0;
    if (id == kSHPropFillBGColor)
        notice = kSHNoticeFillColor;
    else if (id == kSHPropTextHorizontalAlign)
        notice = kSHNoticeTextAlign;
    else if (id == kSHPropTextFGColor)
        notice = kSHNoticeTextColor;
    else if ((id >= kCEFontOption && id <= 0x01000A0A) ||
             (id >= kTKPropDoubleUnderline && id <= 0x01000A12) || id == 0x01000A15 || id == 0x01000A16 ||
             id == kSHPropTextStrikeThru || id == kCEFontInternalName || id == kCEFontInternalSize)
        notice = kSHNoticeTextStyle;
    // At most one notice goes out, since the first test that matches decides; an id that matches
    // none stays silent.
    if (notice) ws->PostNotice(notice, id);
}

intptr_t DefaultStyleElement(SHcMVDS* ws, uint16_t element)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    WSMID style = r ? r->defaultStyle : ws->sheetInfo->defaultStyle;
    return WSMElemQuery(ws->sheetInfo->manager, style, element);
}

// The common style handler of the text-style and fill parts over the sheet's default style:
// the element that holds property id, read as a number or set to the value's (or, for the
// text style's face bits, to the face that the property gives).
void DefaultStyleRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint16_t element, uint32_t kind,
                         const SHTextProperty* text = nullptr)
{
    // A property without a style element is ignored for reads and sets alike, and a read leaves
    // the value as it was.
    if (element == WSM_NONE) return;
    if (kind == kSHRequestRead) {
        if (text)
            SHTextPropertyReply(*text, DefaultStyleElement(ws, element), value);
        else
            Reply(value, uint32_t(DefaultStyleElement(ws, element)), kTKValLong);
        // Comes after the reply because Reply zeroes the flags.
        if (SHDocumentReadOnly(ws)) SHReplyReadOnly(value);
        return;
    }
    // The renderer carries out the write, so without one a set does nothing.
    if (kind == kSHRequestChoices || kind == kSHRequestObject || !ws->renderer) return;
    SHCheckWritable(ws);
    if (text && text->held == SHTextHeld::kFaceName) {
        // The string has to stay alive through the call below, which gets only a pointer to its
        // characters.
        const std::string face = SHTextFaceName(value);
        ws->renderer->SetDefaultStyleElement(element, reinterpret_cast<intptr_t>(face.c_str()));
    } else {
        // A text property may hold just part of an element, so the element's present value goes in
        // and the combined one comes out.
        auto v = uint32_t(text ? SHTextPropertyApplied(*text, DefaultStyleElement(ws, element), value)
                               : value->payload);
        // Pattern 0 is stored as the solid pattern.
        if (element == kFillPatternElement && v == 0) v = kSolidPattern;
        ws->renderer->SetDefaultStyleElement(element, v);
    }
    if (id != kTKTraitTextStyle && id != kTKTraitTextStyle + 1) ws->PostNotice(kSHMsgPropertyChanged, id);
    // A new font size forces the refit; other elements ask for an ordinary one.
    RefitOwnRows(ws, element == kWsmSize || element == kWsmPoints);
    TellStyleChange(ws, id);
}

}  // namespace

// Commands go to the part's command handler, if it has one, and property calls to its request
// handler with a kind worked out here. A get is recognised before the value's type is looked at,
// so a read into a value that holds an object is still a read. Any other call counts as a set
// unless its value is an object or a reference.
void SHcSheetPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) {
        if (commands_) commands_(ws_, call);
        return;
    }
    // Only properties reach the request operation; a call without a value has nothing to give.
    if (!call.value) return;
    uint32_t kind = kSHRequestSet;
    if (call.reason == kTKCallGet)
        kind = kSHRequestRead;
    else if (call.value && (call.value->type == kTKValObject || call.value->type == kTKValReference))
        kind = kSHRequestObject;
    handler_(ws_, call.value, call.id, kind);
}

void SHRefitRows(SHcMVDS* ws, const SHCadbBlock& b, bool force)
{
    // The axes are reordered to 1, 2, 0, first for the start of the block and then for its end.
    // Each number is cut to 16 bits, so the coordinates must fit in them.
    const uint16_t extent[6] = {uint16_t(b.pair[1][0]), uint16_t(b.pair[2][0]), uint16_t(b.pair[0][0]),
                                uint16_t(b.pair[1][1]), uint16_t(b.pair[2][1]), uint16_t(b.pair[0][1])};
    SHFitRows(ws->doc, extent, force ? 1 : 0);
}

bool SHDocumentReadOnly(SHcMVDS* ws)
{
    TKcNRoot* context = ws->GetContainer();
    auto* doc = TKCastTo<VRDcCNVardle>(context, kVRDcCNVardleId);
    // A container that isn't such a document context counts as writable.
    return doc && (doc->flags & kDocReadOnlyBit);
}

// Call this before the first change, because it leaves by throwing.
void SHCheckWritable(SHcMVDS* ws)
{
    if (SHDocumentReadOnly(ws)) TKThrow(kSHErrReadOnly);
}

uint16_t SHStyleElementOfProperty(uint32_t id)
{
    // Packs bits 9 to 16 of the id into the high byte and its low seven bits below them. For
    // 0x01000A12 these are 0x05 and 0x12, which gives trait 0x512.
    return WSMTraitIDtoStyleElem((((id >> 9) & 0xFF) << 8) | (id & 0x7F));
}

// Sets 0x08 and clears 0x04, leaving the other flags: 0x05 becomes 0x09.
void SHReplyReadOnly(TKValue* value) { value->flags = uint8_t((value->flags | 0x08) & ~0x04); }

// The caller's array needs room for 256 entries, where the loop stops. A sheet outside the group
// is returned alone.
void SHGroupedSheets(SHcMVDS* ws, SHcMVDS** out, uint32_t* count)
{
    *count = 0;
    const SHSheetGroup& g = ws->sheetInfo->group;
    uint32_t s = ws->CurrentSheet();
    if (!g.Holds(int32_t(s))) {
        out[(*count)++] = ws;
        return;
    }
    for (uint32_t sheet = g.first; sheet <= g.last && *count < 256; ++sheet) {
        SHcMVDS* other = SHWorksheetOfSheet(ws->doc, sheet);
        // Sheets without a worksheet or with another cell store are skipped, so the count can be
        // smaller than the group.
        if (other && other->cadb == ws->cadb) out[(*count)++] = other;
    }
}

void SHCadbGroupBroadcast(SHcMVDS* ws, uint32_t message, uintptr_t data)
{
    SHForEachGroupedSheet(ws, [&](SHcMVDS* sheet) { sheet->PostNotice(message, data); });
}

// Replaces the whole option word, not single bits, for the sheets of the span. Unless keepSaved is
// on, the bits that differ are also added to reserved: going from 5 to 6 changes bits 3, and a
// reserved word of 8 becomes 11.
void SHSetDisplayOptions(SHcMVDS* ws, uint32_t flags, bool keepSaved)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    if (!r || r->displayOptions == flags) return;
    uint32_t changed = r->displayOptions ^ flags;
    SHSheetInfoChange change;
    change.mask = kSHInfoDisplayOptions;
    change.displayOptions = flags;
    if (!keepSaved) {
        change.mask |= kSHInfoReserved;
        change.reserved = r->reserved | changed;
    }
    // Logged ahead of SetSheets so that undo restores the options first and tells the views
    // second.
    LogResend(ws, kSHMsgOptionsChanged, changed, true);
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    ws->sheetInfo->SetSheets(fs, ls, change, true);
    SHCadbGroupBroadcast(ws, kSHMsgOptionsChanged, changed);
}

void SHSetDisplayOptionBits(SHcMVDS* ws, uint32_t mask, bool on, bool respectSaved)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    if (!r) return;
    // Bits already marked in reserved are left out: with mask 6 and reserved 2, only bit 4 is
    // changed. The same flag then keeps this change from being marked itself.
    if (respectSaved) mask &= ~r->reserved;
    SHSetDisplayOptions(ws, on ? r->displayOptions | mask : r->displayOptions & ~mask, respectSaved);
}

// Brings the options, colours and grid style back to the preferences, or to the context's options
// and the base grid style when there are no display settings. The outline bits are the exception:
// they come from the sheet's own flags.
void SHResetViewOptions(SHcMVDS* ws)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    if (!r) return;
    SHcCadbDisplayContext* c = ws->sheetInfo;
    TKcObject* doc = c->document;
    auto* settings =
        doc ? static_cast<VRDDisplaySettings*>(doc->QueryIface(kVRDIfaceDisplaySettings)) : nullptr;
    // The preferences' option bits as a new sheet takes them.
    uint32_t flags = settings ? SHDisplayOptionsFrom(settings) : c->displayOptions;
    // The preferences' outline bits are dropped before the sheet's own are put in, so a preference
    // can't switch an outline on here.
    flags &= ~uint32_t(kSHOptColumnOutline | kSHOptRowOutline);
    if (SHCurSheetOpt20(ws)) flags |= kSHOptRowOutline;
    if (SHCurSheetOpt10(ws)) flags |= kSHOptColumnOutline;
    WSMID grid = kSHGridStyleBase;
    if (settings)
        WSMElemSet(c->manager, &grid, WSMTraitIDtoStyleElem(kGridColorTrait), settings->GridColor(), 0);
    uint32_t fs = 0, ls = 0;
    SHSheetSpan(ws, &fs, &ls);
    SHSheetInfoChange change;
    change.mask = kSHInfoColors | kSHInfoGridStyle | kSHInfoReserved;
    // The full mask with value 0 clears the explicit bits as well, and with them gone Apply
    // returns the text and fill to the system colours.
    change.colorMask = 0xFFFF;
    change.colorValue = 0;
    change.gridStyle = grid;
    change.reserved = 0;
    // Read before the options are set, because the comparison below needs the old draw-layer bit.
    uint32_t before = r->displayOptions;
    c->SetSheets(fs, ls, change, true);
    // keepSaved must be on here; otherwise the bits this call changes would be marked again in the
    // reserved word just cleared.
    SHSetDisplayOptions(ws, flags, true);
    if ((before ^ flags) & kSHOptDrawLayer)
        SHForEachGroupedSheet(ws, [&](SHcMVDS* sheet) {
            sheet->SetNestFlag(!(flags & kSHOptDrawLayer), kSHNestDrawingHidden, kZoneUndo);
        });
    ws->PostNotice(kSHMsgPropertyChanged, kSHPropGridStyle);
    ws->PostNotice(TKNoticeRefresh, 0);
}

void SHSetRangeValueHook(SHRangeValueHook hook) { gRangeValueHook = hook; }

// A read answers for this sheet alone, while a set runs over the grouped sheets.
void SHViewOptionRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind)
{
    if (kind == kSHRequestRead) {
        ReadViewOption(ws, value, id);
        if (SHDocumentReadOnly(ws)) SHReplyReadOnly(value);
        return;
    }
    if (kind == kSHRequestChoices || kind == kSHRequestObject) return;
    // These leave before the write check, so setting one in a read-only document is ignored
    // instead of throwing.
    if (id == kSHPropSheetNumber || id == kSHPropInGroup || id == kSHPropActiveCell) return;  // read-only
    // Checked once ahead of the loop, so a read-only document stops the set before any sheet has
    // changed.
    SHCheckWritable(ws);
    SHForEachGroupedSheet(ws, [&](SHcMVDS* sheet) { SetViewOption(sheet, value, id); });
}

void SHDisplaySettingsRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind)
{
    SHSheetInfoRecord* r = CurrentRecord(ws);
    uint32_t flags = SHCurSheetFlags(ws);
    WSMHANDLE manager = ws->sheetInfo->manager;
    uint16_t gridElement = WSMTraitIDtoStyleElem(kGridColorTrait);
    if (kind == kSHRequestRead) {
        switch (id) {
        case kSHPropShowSheetFrame:
            // The frame counts as shown only when all bits of its mask are on.
            Reply(value, (flags & kSHOptSheetFrame) == kSHOptSheetFrame ? 1 : 0, kTKValBool);
            break;
        case kSHPropShowGridLines:
            Reply(value, flags & kSHOptGridLines ? 1 : 0, kTKValBool);
            break;
        case kSHPropShowDrawLayer:
            Reply(value, flags & kSHOptDrawLayer ? 1 : 0, kTKValBool);
            break;
        case kSHPropGridLineColor: {
            WSMID grid = r ? r->gridStyle : ws->sheetInfo->gridStyle;
            Reply(value, uint32_t(WSMElemQuery(manager, grid, gridElement)), kTKValLong);
            break;
        }
        default:
            break;
        }
        return;
    }
    // A set needs a record of the sheet's own; the context's defaults are never changed from here.
    if (kind == kSHRequestChoices || kind == kSHRequestObject || !r) return;
    bool on = value->payload != 0;
    switch (id) {
    case kSHPropShowSheetFrame:
        SHSetDisplayOptionBits(ws, kSHOptSheetFrame, on, false);
        ws->PostNotice(TKNoticeRefresh, 0);
        break;
    case kSHPropShowGridLines:
        SHSetDisplayOptionBits(ws, kSHOptGridLines, on, false);
        ws->PostNotice(kSHNoticeGridChanged, 0);
        break;
    case kSHPropShowDrawLayer:
        // Leaves early when the layer is already in the wanted state, so the nest flags below
        // aren't saved for nothing.
        if (bool(flags & kSHOptDrawLayer) == on) return;
        SHSetDisplayOptionBits(ws, kSHOptDrawLayer, on, false);
        SHForEachGroupedSheet(
            ws, [&](SHcMVDS* sheet) { sheet->SetNestFlag(!on, kSHNestDrawingHidden, kZoneUndo); });
        break;
    // Applies to the current sheet only, not to the group.
    case kSHPropGridLineColor: {
        uint32_t s = ws->CurrentSheet();
        SHSheetInfoChange colors;
        colors.mask = kSHInfoColors;
        colors.colorMask = colors.colorValue = 1;
        ws->sheetInfo->SetSheets(s, s, colors, true);
        // Sits between the two sets on purpose: undo puts the grid style back, then tells the
        // views, then restores the colour bit.
        LogResend(ws, kSHMsgPropertyChanged, kSHPropGridStyle, false);
        // The colour is set on a local copy of the id, so the record's field changes only through
        // SetSheets, where undo can record it.
        WSMID grid = r->gridStyle;
        WSMElemSet(manager, &grid, gridElement, intptr_t(uint32_t(value->payload)), 0);
        SHSheetInfoChange style;
        style.mask = kSHInfoGridStyle;
        style.gridStyle = grid;
        ws->sheetInfo->SetSheets(s, s, style, true);
        ws->PostNotice(kSHMsgPropertyChanged, kSHPropGridStyle);
        break;
    }
    default:
        break;
    }
}

void SHDefaultTextStyleRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind)
{
    const SHTextProperty* p = SHTextPropertyOf(id);
    if (!p) {
        // No element holds it: a set that changed nothing would read as done.
        if (kind == kSHRequestSet) TKThrow(kTKErrBadProperty);
        return;
    }
    // A property that is simply an element's value is passed without its description and handled
    // as a plain number; the others need it to convert their values.
    DefaultStyleRequest(ws, value, id, p->element, kind, p->held == SHTextHeld::kElement ? nullptr : p);
}

void SHDefaultFillRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind)
{
    // The fill part has no table of its own: the element is computed from the property id, and an
    // id that yields none is ignored by the common handler.
    DefaultStyleRequest(ws, value, id, SHStyleElementOfProperty(id), kind);
}
