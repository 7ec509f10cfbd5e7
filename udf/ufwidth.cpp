// Width units, font sizes and font-style properties of styles, and the display context in which
// text is measured.
#include "udf/ufwidth.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwindow.h"
#include "shell/base/vrdunits.h"

namespace {

constexpr uint16_t kSizeElement = 76;
// The column widths in the logical units of the vertical graphic-unit mapping: our graphics
// library maps graphic units to logical ones with mode 9 (and back with 10).
constexpr uint32_t kGruToLogicalVertical = 9;

// Ties one bit of the style word to the property that shows it, so that CESetFontStyleProps can
// walk a table.
struct StyleBit {
    uint32_t bit;
    uint32_t property;
};
// In the order the properties are set; bit 0 (plain) only ever alone.
constexpr StyleBit kStyleBits[] = {{0x2, kSHPropTextBold},        {0x4, kSHPropTextItalic},
                                   {0x8, kSHPropTextUnderline},   {0x200, kTKPropDoubleUnderline},
                                   {0x400, kTKPropWideUnderline}, {0x80, kSHPropTextStrikeThru}};

void SetBool(TKcObject* object, uint32_t property, bool on)
{
    // The record must be initialized before TKValueSet fills it and cleared once the property is
    // set.
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, on ? 1 : 0, kTKValBool);
    TKSetById(object, 0, property, &value, 0);
    TKValueClear(&value);
}

}  // namespace

// The product is 32-bit, so units may not exceed 21474827. The division drops the remainder.
int32_t CEGruToChars(int32_t units) { return (units * 100 + 880) / kCEUnitHundredths; }

// The product needs 64 bits: 2000000 * 2656 is 5312000000, beyond 32 bits, though the result
// 53120000 fits again. Fractions are dropped, so 1 gives 26.
uint32_t CEScaleBy2656(uint32_t value) { return uint32_t(uint64_t(value) * 2656 / 100); }

int32_t CECharsToLogical(WGLHCTX context, int32_t chars)
{
    // Multiplied before dividing, since chars / 100 would turn widths under 100 characters into 0.
    return WGLMapGRULogRel(context, chars * kCEUnitHundredths / 100, kGruToLogicalVertical);
}

int32_t CEClampToMaxWidth(WGLHCTX context, int32_t width)
{
    // The limit is mapped anew for the given context, as logical units depend on it. There is no
    // lower limit: a negative width comes back unchanged.
    int32_t most = CECharsToLogical(context, int32_t(kCEMaxColumnChars));
    return width < most ? width : most;
}

uint32_t CEColumnWidthChars(uint32_t n)
{
    // Limiting n first keeps the sum below from wrapping for a huge n.
    if (n > kCEMaxColumnChars) n = kCEMaxColumnChars;
    // Adds a fifth, rounded to the nearest whole: 10 gives 10 + 12 / 5 = 12, 3 gives 4, and 2
    // stays 2. The sum can pass the maximum again, hence the second limit.
    uint32_t chars = n + (n + 2) / 5;
    return chars < kCEMaxColumnChars ? chars : kCEMaxColumnChars;
}

int32_t CEColumnCharsToLogical(WGLHCTX context, uint32_t n)
{
    return CECharsToLogical(context, int32_t(CEColumnWidthChars(n)));
}

int32_t CEStyleFontPoints(WSMHANDLE manager, WSMID style)
{
    return VRDStyleSizeConvert(int32_t(WSMElemQuery(manager, style, kSizeElement)));
}

void CESetFontStyleProps(TKcObject* object, uint32_t oldBits, uint32_t newBits)
{
    uint32_t changed = oldBits ^ newBits;
    // Turning to plain sets one property and leaves the others alone: from 0x2 to 0x1 bold is not
    // switched off separately.
    if ((changed & 1) && newBits == 1) {
        SetBool(object, kCEFontOption, true);
        return;
    }
    // Only bits that differ are set. From 0x6 to 0xA the difference is 0xC, so italic goes off,
    // underline comes on and bold is not touched.
    for (const StyleBit& b : kStyleBits)
        if (changed & b.bit) SetBool(object, b.property, (newBits & b.bit) != 0);
}

uint32_t PRPrinterAvailable(CEPrintDevices* manager)
{
    return manager && manager->PrinterDeviceData(false) ? 1 : 0;
}

WGLHDCDATA CEMeasureContext(TKcWindow* window, TKcWindow* viewFrame)
{
    if (TKcAppl* app = TKGetApp()) {
        auto* printing = static_cast<CEPrintDevices*>(app->QueryIface(kCEPrintManagerIface));
        // PRPrinterAvailable also answers 0 for a null interface, so printing is not dereferenced
        // without one. An available printer takes precedence over the window contexts.
        if (PRPrinterAvailable(printing)) return printing->PrinterDeviceData(true);
    }
    WGLHCTX context = viewFrame && viewFrame->context ? viewFrame->context : 0;
    // Reached when the view frame has no context; without a window either, the answer is 0, which
    // callers must expect.
    if (!context && window) context = WGLGetSysContext(WGLGetStyleMgr(window->context));
    return context ? WGLGetDCData(context) : 0;
}
