// Devices and drawing contexts: the library's start and end, devices on the screen, a
// window, a memory pixmap or a printer's device data, contexts that draw on them (several
// may share one device at offsets), the native Win32 device context a context draws on
// while rendering, the style manager a context resolves style ids in, and colours.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32gdi.h"

// Start and end of the library. WGLConfigure takes the configuration record the
// application builds (its mode word and texts); WGLTerminate frees every handle left.
struct WGLCONFIG {
    uint32_t mode;  // 3, or 2047 with the Asian settings
    const char* componentsPath;
    const char* filtersKey;
    int32_t settings[8];
    int32_t language;
};
uint32_t WGLInit();
uint32_t WGLConfigure(const WGLCONFIG* config);
uint32_t WGLTerminate();

// What a window device draws on: a window, and optionally its device context (flags 8).
struct WGLDEVICEDESC {
    HWND window;
    uint32_t reserved;
    HDC dc;
    uint32_t flags;  // 8: dc is given
};
// The size of a memory device in pixels (planes: 1).
struct WGLDEVSIZE {
    int32_t width;
    int32_t height;
    int32_t planes;
};
// Makes a device of a type (WGL_DEV_*): a memory pixmap when size is given (type 0x802),
// else the window of desc (or the screen when desc is null or names no window). parent is a
// native DC the memory device is compatible with (0: the screen). 0 on failure.
WGLHDC WGLCreateDC(const WGLDEVSIZE* size, uint32_t reserved, uint32_t type, HDC parent,
                   const WGLDEVICEDESC* desc, uint32_t options);
uint32_t WGLDestroyDC(WGLHDC dc);

// A context on a device. shared 1: the device belongs to another context (a lightweight
// child drawing into its host at its global offset). 0 for an unknown device.
WGLHCTX WGLCreateContext(WGLHDC dc, uint32_t shared, uint32_t options);
uint32_t WGLDestroyContext(WGLHCTX ctx);  // also destroys a device that no context shares
// Takes the parent's style manager, scale and zoom mode (flags 1: also its styles).
uint32_t WGLInheritContext(WGLHCTX parent, WGLHCTX ctx, uint32_t flags);
// Moves a context onto another device (its new host's).
uint32_t WGLAssociateDC(WGLHCTX ctx, WGLHDC dc);
WGLHDC WGLGetDC(WGLHCTX ctx);
// The device type; a shared context reports its host's type without the native bits.
uint32_t WGLGetType(WGLHCTX ctx);
// Context options: bit 0 model units, bit 1 zoomed cell geometry, bits 12..31 scale bits.
uint32_t WGLSetContextOptions(WGLHCTX ctx, uint32_t options);  // answers the old ones
uint32_t WGLGetContextOptions(WGLHCTX ctx);
// Draw mode 1: everything is drawn solid black without fills of the background (hit tests).
uint32_t WGLSetDrawMode(WGLHCTX ctx, uint32_t mode);
// Off-screen rendering between WGLBeginRender and WGLEndRender (the frame shows at the end).
uint32_t WGLSetOSR(WGLHCTX ctx, uint32_t on);
// The bounds of a window's area on its device (raw device units); a shared context draws
// only within them.
uint32_t WGLSetWinBounds(WGLHCTX ctx, const WGLRECT* bounds);

// Rendering: Begin and End nest; the native DC set last is what drawing uses until it is
// set back (0 pops one). WGLGetNativeContext answers the DC in use (the system's for the
// screen), WGLSetCurrentDC makes one the drawing DC and answers the previous one.
uint32_t WGLBeginRender(WGLHCTX ctx);
uint32_t WGLEndRender(WGLHCTX ctx);
uint32_t WGLSetNativeContext(WGLHCTX ctx, HDC dc);
HDC WGLGetNativeContext(WGLHCTX ctx);
HDC WGLSetCurrentDC(WGLHCTX ctx, HDC dc);

// The system context of a style manager: a screen context that measures text with its
// styles, made on first use and kept until the manager ends; 0 for 0.
WGLHCTX WGLGetSysContext(WSMHANDLE manager);
uint32_t WGLSetStyleMgr(WGLHCTX ctx, WSMHANDLE manager);
WSMHANDLE WGLGetStyleMgr(WGLHCTX ctx);

// Device data of a printer: {driver, device, port, device mode} with flags 0x201: a
// measuring surface of the paper, A4 at 300 dots per inch whatever the printer (the
// printers' own pages are the printing layer's).
struct WGLDCDATADESC {
    char driver[64];
    char device[64];
    char port[64];
    const void* devmode;  // the printer's device mode, or null
};
WGLHDCDATA WGLCreateDCData(const WGLDCDATADESC* desc, uint32_t flags);  // 0 on failure
// Keeps data in a cell: the old content's reference goes, data's is taken (0 only releases).
uint32_t WGLReferenceDCData(WGLHDCDATA* cell, WGLHDCDATA data);
// Makes a context measure text as on the printer of data (0: as on its own device).
uint32_t WGLSetupDCData(WGLHCTX ctx, WGLHDCDATA data, uint32_t flags);
// The data set up, else the device's own (it lives as long as the device).
WGLHDCDATA WGLGetDCData(WGLHCTX ctx);
HDC WGLDCDataGetNativeContext(WGLHDCDATA data);

// GetDeviceCaps of the context's device (HORZRES 8, VERTRES 10, LOGPIXELSX 88, ...).
int32_t WGLGetDeviceCaps(WGLHCTX ctx, int32_t index);
// The device units record: pixels per inch across and down (only its equality matters).
uint32_t WGLGetDCUnits(WGLHCTX ctx, int32_t units[2]);
HPALETTE WGLGetPalette(WGLHDC dc);

// Colours: a palette index or 0x02bbggrr as a COLORREF (239 resolves as window text);
// WGLTranslateColor answers the colour value that draws a colour (0x02bbggrr kept).
COLORREF WGLGetColorRef(WGLHCTX ctx, uint32_t color);
uint32_t WGLTranslateColor(WGLHCTX ctx, uint32_t color);
uint32_t WGLSetSystemColor(uint32_t index, COLORREF color);  // 240..245
// An entry of the palette as red * 65536 + green * 256 + blue (0 beyond it); the system
// colours 240 to 245 read as their stored black.
uint32_t WGLPaletteRGB(uint32_t index);
