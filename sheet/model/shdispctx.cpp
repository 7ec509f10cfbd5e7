// The display context: its drawing context with zoom and scale, the defaults it takes from
// the preferences and the document's display settings, the option flags that follow those
// settings' notices, and the system colours given back to the default style.
#include "sheet/model/shdispctx.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwzoom.h"
#include "sheet/model/shstylemap.h"
#include "sheet/model/shunits.h"
#include "shell/base/vrdprefobject.h"
#include "udf/ufwidth.h"

#include <algorithm>
#include <cmath>

namespace {

// The option bits: where the first read takes them and the property that changes them later.
// Showing manual page breaks (option 2 of 0x01740600) has no bit here: 0x80 is the sheet's
// protection, which a view setting must never switch on.
struct OptionBit {
    // An entry may hold more than one bit, and they are set and cleared together: kSHOptSheetFrame
    // is 0x50, so a single setting moves 0x10 and 0x40.
    uint32_t bits;
    TKClassId iface;
    uint32_t number;
    uint32_t property;
};
// SHDisplayOptionsFrom and OnNotice both walk this table, so a row added here is read at the start
// and followed afterwards. The number is what Option is asked for, while the property is what a
// notice carries, and the two must name the same setting.
constexpr OptionBit kOptions[] = {
    {kSHOptSheetFrame, kVRDIfaceDisplaySettings, 0, kSHPropShowSheetFrame},
    {kSHOptGridLines, kVRDIfaceDisplaySettings, 1, kSHPropShowGridLines},
    {kSHOptDrawLayer, kVRDIfaceDisplaySettings, 2, kSHPropShowDrawLayer},
    {0x0100, kPREFIfaceView, 3, kPREFPropMarkB},
    {0x0200, kPREFIfaceView, 4, kPREFPropFormulaMarkers},
    {kSHOptContentsHidden, kPREFIfaceView, 5, kPREFPropNoteMarkers},
    {0x2000, kPREFIfaceView, 6, kPREFPropDrawFlagA},
    {0x4000, kPREFIfaceView, 7, kPREFPropDrawFlagB},
};
constexpr uint32_t kGridColorElement = 18;

WSMELEMVALUE Element(uint16_t element, intptr_t value) { return {element, value}; }

}  // namespace

SHcCadbDisplayContext::SHcCadbDisplayContext(uint32_t sheets, WSMHANDLE manager, TKPoolId pool, uint16_t mode)
    : SHcCadbComponent(pool), manager(manager)
{
    classTag = "DCtx";
    if (sheets) AddDimension(sheets);
    WGLHDC dc = WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0);
    context = WGLCreateContext(dc, 0, 0);
    WGLSetStyleMgr(context, manager);
    // These units are what LoadFrom compares with the ones stored in a worksheet, to tell whether
    // its sizes were measured on a different device.
    WGLGetDCUnits(context, deviceUnits);
    WGLSetZoomMode(context, 1);
    CEMeasureScales(context, VRDPreferences()->zoom, &scaleX, &scaleY);
    // The scales go in as 16.16 fixed point, rounded to nearest: a scale of 1.25 becomes 81920.
    WGLSetGlobalScale(context, int32_t(std::lround(scaleX * 65536)), int32_t(std::lround(scaleY * 65536)),
                      nullptr, nullptr, 0);
    TKConstructed(this, mode);
}

SHcCadbDisplayContext::~SHcCadbDisplayContext()
{
    // The listener leaves the settings' link part before anything is torn down, so no notice can
    // reach a half-destroyed context. The run list goes next, while the manager and the drawing
    // context still exist, because each record gives back its style subscriptions as it is
    // disposed of.
    if (settingsLink_) settingsLink_->RemoveLinksTo(this, kTKAnyCode, 0);
    if (root) DeleteList(root);
    root = nullptr;
    if (scratch_) DeleteNode(scratch_);
    scratch_ = nullptr;
    WSMUnsubscribe(manager, defaultStyle, 1);
    WSMUnsubscribe(manager, gridStyle, 1);
    WGLDestroyContext(context);
}

void* SHcCadbDisplayContext::CastTo(TKClassId id)
{
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return SHcCadbComponent::CastTo(id);
}

// A new record starts as a copy of the context's current defaults, so these must be set before
// sheets are added. It takes its own subscription on both style ids, separate from the context's,
// which balances the two that the record's Dispose gives up.
SHcCadbNode* SHcCadbDisplayContext::NewValue()
{
    auto* r = new (this) SHSheetInfoRecord();
    r->defaultStyle = defaultStyle;
    r->rowHeight = rowHeight;
    r->textHeight = textHeight;
    r->columnWidth = columnWidth;
    r->displayOptions = displayOptions;
    r->sheetFlags = sheetFlags;
    r->colorBits = colorBits;
    r->gridStyle = gridStyle;
    WSMSubscribe(manager, r->defaultStyle, 1);
    WSMSubscribe(manager, r->gridStyle, 1);
    return r;
}

// A loaded record holds style ids as they were numbered in the stream. Both are exchanged here for
// the manager's own ids, and until then they must not be used with this manager.
void SHcCadbDisplayContext::RemapLoaded(SHcCadbNode* run)
{
    auto* r = static_cast<SHSheetInfoRecord*>(run);
    r->gridStyle = WSMMapID(manager, r->gridStyle, 1);
    r->defaultStyle = WSMMapID(manager, r->defaultStyle, 1);
}

void SHcCadbDisplayContext::Init(uint32_t sheets, TKcObject* doc)
{
    // Defaults comes first because AddDimension builds its records from the fields it fills.
    // Sheets already present are left as they are.
    Defaults(doc);
    if (!root && sheets) AddDimension(sheets);
}

void SHcCadbDisplayContext::Defaults(TKcObject* doc)
{
    const VRDPreferenceObject* p = VRDPreferences();
    bool systemColors = p->optionByte & kVRDPrefSystemColors;
    const WSMELEMVALUE elements[] = {
        Element(kWsmFace, reinterpret_cast<intptr_t>(p->fontName)),
        Element(kWsmSize, intptr_t(CEScaleBy2656(uint32_t(p->fontSize)))),
        Element(kWsmFontStyle, 0),
        Element(kWsmAlign, 4),
        Element(kWsmTextColor, systemColors ? WGL_COLOR_WINDOWTEXT : p->textColor),
        Element(kWsmFillColor, systemColors ? WGL_COLOR_WINDOW : p->fillColor),
        Element(kWsmFillPattern, 2),
        Element(kWsmFillBack, WGL_COLOR_AUTO),
        Element(kWsmVAlign, 4),
        {WSM_END, 0},
    };
    // With system colours neither bit is set, which marks the fill and text colours as not chosen
    // explicitly; otherwise both bits are set.
    colorBits = systemColors ? 0 : kSHColorFillExplicit | kSHColorTextExplicit;
    WSMID style = WSM_DEFAULT_BASE;
    WSMElemSetMulti(manager, &style, elements, 0);
    // The new style is subscribed before the old one is released. If both are the same id, its
    // count never falls to nothing in between.
    WSMSubscribe(manager, style, 1);
    WSMUnsubscribe(manager, defaultStyle, 1);
    defaultStyle = style;
    textHeight = SHDefaultTextHeight(manager, defaultStyle);
    if (p->flagByte & kVRDPrefRowHeightFromFont) {
        // The size's table height is shorter than a line of some faces: the row is at least
        // the line, as it is after the rows are measured again from the font.
        rowHeight =
            std::max(SHFontSizeToUnits(context, p->fontSize), SHFontRowHeight(context, manager, style));
        sheetFlags = kSHSheetRowHeightFromFont;
    } else {
        rowHeight = SHCharsToUnits(context, p->rowHeightChars);
        sheetFlags = 0;
    }
    rowHeight = SHClampToMaxWidth(context, rowHeight);
    // Stored in relative units, 120 to a character: a preference of 10 characters gives 1200.
    columnWidth = p->columnWidthChars * kSHUnitsPerChar;
    document = doc;
    auto* settings =
        doc ? static_cast<VRDDisplaySettings*>(doc->QueryIface(kVRDIfaceDisplaySettings)) : nullptr;
    if (settings && settings->SettingsLink()) {
        settingsLink_ = settings->SettingsLink();
        settingsLink_->AddLink(this, kVRDNoticeDocumentSetting, 0);
        settingsLink_->AddLink(this, kVRDNoticeDisplaySetting, 0);
    }
    // Without a document or its settings, the option word keeps the value it had.
    ReadOptions(settings);
    WSMID grid = kSHGridStyleBase;
    // The colour is set on a local id, so gridStyle still names the old style until its
    // subscription has been released below. Without settings the base grid style is used
    // unchanged.
    if (settings) WSMElemSet(manager, &grid, kGridColorElement, settings->GridColor(), 0);
    WSMSubscribe(manager, grid, 1);
    WSMUnsubscribe(manager, gridStyle, 1);
    gridStyle = grid;
}

void SHcCadbDisplayContext::ReadOptions(VRDDisplaySettings* settings)
{
    if (settings) displayOptions = SHDisplayOptionsFrom(settings);
}

uint32_t SHDisplayOptionsFrom(VRDDisplaySettings* settings)
{
    uint32_t flags = 0;
    for (const OptionBit& o : kOptions)
        if (settings->Option(o.iface, o.number)) flags |= o.bits;
    return flags;
}

// Handles changes of the settings it linked to in Defaults and answers 0 in every case. It alters
// the context's own fields only; existing sheet records keep the values they copied, and records
// made later take the new ones.
uint32_t SHcCadbDisplayContext::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code != kVRDNoticeDocumentSetting && code != kVRDNoticeDisplaySetting) return 0;
    auto* change = reinterpret_cast<const VRDSettingChange*>(data);
    if (change->property == kSHPropGridLineColor) {
        if (!TKUndoIsSuspended()) TKStyleSubscribe(&gridStyle, SHStyleMapFor(manager));
        WSMElemSet(manager, &gridStyle, kGridColorElement, change->value, 1);
        return 0;
    }
    for (const OptionBit& o : kOptions) {
        if (o.property != change->property) continue;
        // A nonzero value sets the bits and zero clears them: with options 0x1004, turning grid
        // lines (0x0004) off leaves 0x1000.
        uint32_t flags = change->value ? displayOptions | o.bits : displayOptions & ~o.bits;
        // The save returns the address to write through, so the old word is recorded before the
        // new one lands. A notice that changes nothing saves nothing for undo.
        if (flags != displayOptions) *TKUndoSaveWord(&displayOptions, kTKUndoMode) = flags;
    }
    return 0;
}

void SHcCadbDisplayContext::ResetColours()
{
    WSMElemSet(manager, &defaultStyle, kWsmFillColor, WGL_COLOR_WINDOW, 1);
    WSMElemSet(manager, &defaultStyle, kWsmTextColor, WGL_COLOR_WINDOWTEXT, 1);
    if (!root) return;
    SHSheetInfoChange change;
    // Just the colour part is named in the mask. The colour value and its mask stay at their
    // initial 0, and the change runs over every sheet with undo asked for.
    change.mask = kSHInfoColors;
    SetSheets(0, Sheets() - 1, change, true);
}

SHSheetInfoRecord* SHGetSheetInfo(SHcCadbDisplayContext* c, uint32_t sheet)
{
    if (!c->root || sheet >= c->Sheets()) return nullptr;
    // The cast holds because NewValue makes no other kind of run for this component.
    return static_cast<SHSheetInfoRecord*>(SHRunListFind(c->root, sheet));
}
