// System colours and system metrics of the Win32 layer: the classic colour scheme and the
// sizes of the standard window parts, the same on every machine.
#pragma once

#include "platform/win32/w32class.h"
#include "platform/win32/w32types.h"

using COLORREF = DWORD;

// GetSysColor indices (COLOR_WINDOW and COLOR_APPWORKSPACE are in w32class.h).
inline constexpr INT COLOR_SCROLLBAR = 0;
inline constexpr INT COLOR_BACKGROUND = 1;
inline constexpr INT COLOR_ACTIVECAPTION = 2;
inline constexpr INT COLOR_INACTIVECAPTION = 3;
inline constexpr INT COLOR_MENU = 4;
inline constexpr INT COLOR_WINDOWFRAME = 6;
inline constexpr INT COLOR_MENUTEXT = 7;
inline constexpr INT COLOR_WINDOWTEXT = 8;
inline constexpr INT COLOR_CAPTIONTEXT = 9;
inline constexpr INT COLOR_ACTIVEBORDER = 10;
inline constexpr INT COLOR_INACTIVEBORDER = 11;
inline constexpr INT COLOR_HIGHLIGHT = 13;
inline constexpr INT COLOR_HIGHLIGHTTEXT = 14;
inline constexpr INT COLOR_BTNFACE = 15;
inline constexpr INT COLOR_BTNSHADOW = 16;
inline constexpr INT COLOR_GRAYTEXT = 17;
inline constexpr INT COLOR_BTNTEXT = 18;
inline constexpr INT COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr INT COLOR_BTNHIGHLIGHT = 20;
inline constexpr INT COLOR_3DDKSHADOW = 21;
inline constexpr INT COLOR_3DLIGHT = 22;
inline constexpr INT COLOR_INFOTEXT = 23;
inline constexpr INT COLOR_INFOBK = 24;
inline constexpr INT COLOR_HOTLIGHT = 26;
inline constexpr INT COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr INT COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr INT COLOR_MENUHILIGHT = 29;
inline constexpr INT COLOR_MENUBAR = 30;
inline constexpr INT COLOR_DESKTOP = COLOR_BACKGROUND;
inline constexpr INT COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr INT COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr INT COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr INT COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr INT COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;

// The colour of a system colour index; 0 for an unknown index.
COLORREF GetSysColor(INT index);
// A stock brush of that colour (never destroyed), or 0 for an unknown index.
HBRUSH GetSysColorBrush(INT index);

// GetSystemMetrics indices.
inline constexpr INT SM_CXSCREEN = 0;
inline constexpr INT SM_CYSCREEN = 1;
inline constexpr INT SM_CXVSCROLL = 2;
inline constexpr INT SM_CYHSCROLL = 3;
inline constexpr INT SM_CYCAPTION = 4;
inline constexpr INT SM_CXBORDER = 5;
inline constexpr INT SM_CYBORDER = 6;
inline constexpr INT SM_CXDLGFRAME = 7;
inline constexpr INT SM_CYDLGFRAME = 8;
inline constexpr INT SM_CYVTHUMB = 9;
inline constexpr INT SM_CXHTHUMB = 10;
inline constexpr INT SM_CXICON = 11;
inline constexpr INT SM_CYICON = 12;
inline constexpr INT SM_CXCURSOR = 13;
inline constexpr INT SM_CYCURSOR = 14;
inline constexpr INT SM_CYMENU = 15;
inline constexpr INT SM_CXFULLSCREEN = 16;
inline constexpr INT SM_CYFULLSCREEN = 17;
inline constexpr INT SM_CYKANJIWINDOW = 18;
inline constexpr INT SM_MOUSEPRESENT = 19;
inline constexpr INT SM_CYVSCROLL = 20;
inline constexpr INT SM_CXHSCROLL = 21;
inline constexpr INT SM_DEBUG = 22;
inline constexpr INT SM_SWAPBUTTON = 23;
inline constexpr INT SM_CXMIN = 28;
inline constexpr INT SM_CYMIN = 29;
inline constexpr INT SM_CXSIZE = 30;
inline constexpr INT SM_CYSIZE = 31;
inline constexpr INT SM_CXFRAME = 32;
inline constexpr INT SM_CYFRAME = 33;
inline constexpr INT SM_CXMINTRACK = 34;
inline constexpr INT SM_CYMINTRACK = 35;
inline constexpr INT SM_CXDOUBLECLK = 36;
inline constexpr INT SM_CYDOUBLECLK = 37;
inline constexpr INT SM_CXICONSPACING = 38;
inline constexpr INT SM_CYICONSPACING = 39;
inline constexpr INT SM_MENUDROPALIGNMENT = 40;
inline constexpr INT SM_DBCSENABLED = 42;
inline constexpr INT SM_CMOUSEBUTTONS = 43;
inline constexpr INT SM_CXEDGE = 45;
inline constexpr INT SM_CYEDGE = 46;
inline constexpr INT SM_CXMINSPACING = 47;
inline constexpr INT SM_CYMINSPACING = 48;
inline constexpr INT SM_CXSMICON = 49;
inline constexpr INT SM_CYSMICON = 50;
inline constexpr INT SM_CYSMCAPTION = 51;
inline constexpr INT SM_CXSMSIZE = 52;
inline constexpr INT SM_CYSMSIZE = 53;
inline constexpr INT SM_CXMENUSIZE = 54;
inline constexpr INT SM_CYMENUSIZE = 55;
inline constexpr INT SM_CXMINIMIZED = 57;
inline constexpr INT SM_CYMINIMIZED = 58;
inline constexpr INT SM_CXMAXTRACK = 59;
inline constexpr INT SM_CYMAXTRACK = 60;
inline constexpr INT SM_CXMAXIMIZED = 61;
inline constexpr INT SM_CYMAXIMIZED = 62;
inline constexpr INT SM_NETWORK = 63;
inline constexpr INT SM_CLEANBOOT = 67;
inline constexpr INT SM_CXDRAG = 68;
inline constexpr INT SM_CYDRAG = 69;
inline constexpr INT SM_SHOWSOUNDS = 70;
inline constexpr INT SM_CXMENUCHECK = 71;
inline constexpr INT SM_CYMENUCHECK = 72;
inline constexpr INT SM_MIDEASTENABLED = 74;
inline constexpr INT SM_MOUSEWHEELPRESENT = 75;
inline constexpr INT SM_CXVIRTUALSCREEN = 78;
inline constexpr INT SM_CYVIRTUALSCREEN = 79;
inline constexpr INT SM_CMONITORS = 80;

// A system metric in pixels (or a count or flag); 0 for an unknown index. The screen
// metrics follow W32SetScreenSize; SM_DBCSENABLED follows the system code page.
INT GetSystemMetrics(INT index);
// The double-click time in milliseconds (500 until set).
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT milliseconds);  // 0 restores 500
