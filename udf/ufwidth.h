// Width units and number fitting: widths between the units of 17.4 graphic units, the
// graphics library's graphic units and the logical units of a display context, font sizes and
// font-style properties of styles, the display context text is measured in, and a formatted
// number fitted to the width of its cell.
#pragma once

#include "core/formula/fmcellvalue.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"
#include "platform/gfx/gfx.h"

#include <cstdint>

class TKcWindow;

inline constexpr int32_t kCEUnitHundredths = 1740;  // one unit of width: 17.4 graphic units
inline constexpr uint32_t kCEMaxColumnChars = 255;

int32_t CEGruToChars(int32_t units);  // (units x 100 + 880) / 1740, the nearest whole unit
uint32_t CEScaleBy2656(uint32_t value);  // value x 2656 / 100
// Units of width to logical units of the context (vertical graphic units mapped).
int32_t CECharsToLogical(WGLHCTX context, int32_t chars);
// The smaller of the width and the logical width of 255 units.
int32_t CEClampToMaxWidth(WGLHCTX context, int32_t width);
// The column-width table: n (0..255, more taken as 255) becomes n + (n + 2) / 5 units, at most
// 255; that many units in logical units of the context.
uint32_t CEColumnWidthChars(uint32_t n);
int32_t CEColumnCharsToLogical(WGLHCTX context, uint32_t n);
// The font size of a style (its element 76) in points.
int32_t CEStyleFontPoints(WSMHANDLE manager, WSMID style);
// The font-style properties (0x1000A03 and the others) of the bits that changed from old to
// new, each set by id to the bit's new state; a change of bit 0 alone to the set 1 sets only
// 0x1000A03.
void CESetFontStyleProps(TKcObject* object, uint32_t oldBits, uint32_t newBits);

// The print tool's manager part, the object of the application's interface 0x1400600: the part
// that serves the trait's members by id, and the device data of its current printer (made when
// create is set), 0 without one.
class CEPrintDevices : public TKcMemberIface {
public:
    virtual ~CEPrintDevices() = default;
    virtual WGLHDCDATA PrinterDeviceData(bool create) = 0;
};
// 1 when a current printer with device data exists.
uint32_t PRPrinterAvailable(CEPrintDevices* manager);
// The device data to measure text with: the printer's when the print tool answers and has a
// printer, else that of the view's frame window (when a frame is given and has a context),
// else that of the window's system context.
WGLHDCDATA CEMeasureContext(TKcWindow* window, TKcWindow* viewFrame);

// A cell's layout as the fitting reads it.
struct CECellLayout {
    WGLHCTX context;  // where the text is measured
    uint32_t style;  // the text's style (WGL_STYLE_TEXT: the context's text style)
    uint32_t alignment;  // 5 and 6 change the fitting (see CEFitNumberToWidth)
    int32_t rightMargin;  // logical units
    WGLRECT rect;  // where the text is drawn; its right edge moves as the fitting says
    bool secondCodePage;  // measure the text converted to the system's code page
};

// A formatted number (text, length bytes, at least 512 bytes of room) that is wider than
// available: laid out again with as many decimals as fit (trailing zeros dropped unless
// keepZeros), its exponent and parentheses kept. The length of the text that fits (the text
// is rewritten in place), or 0 when the number cannot fit. exponent is the value's decimal
// exponent, sign '-' for a negative text, word its format word.
uint32_t CEFitNumberToWidth(CECellLayout* layout, char* text, uint32_t length, const CECellValue* value,
                            bool exponential, int exponent, char sign, uint32_t word, int32_t available,
                            bool keepZeros);
