// System colours (the classic scheme) and system metrics.
#include "platform/win32/w32metrics.h"

#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32window_internal.h"

#include <atomic>

namespace {

// Answers colour and metric queries from constants, apart from the screen size, the system code
// page and the double-click time. The colour table is indexed directly by the COLOR_ constants, so
// its rows must keep their order and the unused row 25 must stay. Metrics go through one switch,
// where parts of equal size share a case.
constexpr COLORREF kColors[] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),  // desktop
    RGB(0, 0, 128),  // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),  // window frame
    RGB(0, 0, 0),  // menu text
    RGB(0, 0, 0),  // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),  // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),  // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),  // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),  // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(192, 192, 192),  // (unused)
    RGB(0, 0, 255),  // hot-tracked item
    RGB(16, 132, 208),  // active caption gradient
    RGB(181, 181, 181),  // inactive caption gradient
    RGB(0, 0, 128),  // menu highlight
    RGB(192, 192, 192),  // menu bar
};

// One value for the whole process; being atomic, it can be read and set from several threads
// without a lock.
std::atomic<UINT> doubleClickTime{500};

// True for the double-byte code pages of Japanese, Simplified Chinese, Korean and Traditional
// Chinese.
bool DoubleByteSystem()
{
    uint32_t cp = CPLSystemCodePage();
    return cp == 932 || cp == 936 || cp == 949 || cp == 950;
}

}  // namespace

// The table has 31 rows, so 30 is the last index accepted. The 0 for an unknown index is also
// black, so a caller cannot tell it from a real colour such as window text.
COLORREF GetSysColor(INT index)
{
    if (index < 0 || index >= static_cast<INT>(sizeof kColors / sizeof kColors[0])) return 0;
    return kColors[index];
}

INT GetSystemMetrics(INT index)
{
    // Read afresh on each call, so a new screen size shows at once. Right and bottom are used as
    // width and height, which holds for a rectangle starting at 0, 0.
    RECT screen = W32ScreenRect();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.right;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.bottom;
    case SM_CYFULLSCREEN:
        // Takes off one caption, the same 19 as SM_CYCAPTION: a height of 600 gives 581.
        return screen.bottom - 19;
    case SM_CXMAXIMIZED:
        // Larger than the screen by twice the 4 of SM_CXFRAME: a width of 800 gives 808.
        return screen.right + 8;
    case SM_CYMAXIMIZED:
        return screen.bottom + 8;
    case SM_CXMAXTRACK:
        // Stays 4 above the maximized size: a width of 800 gives 812.
        return screen.right + 12;
    case SM_CYMAXTRACK:
        return screen.bottom + 12;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_MOUSEPRESENT:
    case SM_NETWORK:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CYSMCAPTION:
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 15;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXMINSPACING:
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINSPACING:
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_DBCSENABLED:
        return DoubleByteSystem() ? 1 : 0;
    case SM_CYKANJIWINDOW:
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT:
    case SM_CLEANBOOT:
    case SM_SHOWSOUNDS:
    case SM_MIDEASTENABLED:
    // The indices above are known but share the answer of an unknown one, so 0 does not tell the
    // two apart.
    default:
        return 0;
    }
}

UINT GetDoubleClickTime() { return doubleClickTime.load(); }

BOOL SetDoubleClickTime(UINT milliseconds)
{
    // Zero is replaced before storing, so GetDoubleClickTime never answers 0.
    doubleClickTime.store(milliseconds ? milliseconds : 500);
    return TRUE;
}
