// The printing calls of OS/2: the spooler's queues, the device query behind entry 729 of
// PMGPI, the hard-copy forms and resolution of a printer DC, and the printer-list
// library. A queue is a printer of the Win32 layer (a CUPS queue, or the PDF file
// printer); printer DCs are the Win32 layer's. Included by os2.h.
#pragma once

#include "platform/win32/w32print.h"
#include "platform/win32/w32registry.h"
#include "platform/win32/w32types.h"

using APIRET = ULONG;

inline constexpr APIRET NERR_BufTooSmall = 2123;
inline constexpr APIRET NERR_QNotFound = 2150;

// The driver's data of a queue: its size, version and the device it drives.
struct DRIVDATA {
    LONG cb;
    LONG lVersion;
    CHAR szDeviceName[32];
    CHAR abGeneralData[4];
};

// A queue at level 3. Texts and the driver data lie in the caller's buffer behind it.
struct PRQINFO3 {
    LPSTR pszName;  // the queue: the printer's name
    WORD uPriority;
    WORD uStartTime;
    WORD uUntilTime;
    WORD fsType;
    LPSTR pszSepFile;
    LPSTR pszPrProc;
    LPSTR pszParms;
    LPSTR pszComment;
    WORD fsStatus;
    WORD cJobs;
    LPSTR pszPrinters;  // printers of the queue, ',' between them
    LPSTR pszDriverName;  // "<driver>.<device>"
    DRIVDATA* pDriverData;  // the device name at 8 bytes in
};

// The queue of a name (computer must be null or empty) at level 3: NO_ERROR, or
// NERR_BufTooSmall with *needed set when size cannot hold it, NERR_QNotFound,
// ERROR_INVALID_LEVEL (124) for another level.
APIRET SplQueryQueue(LPCSTR computer, LPCSTR queue, ULONG level, LPVOID buffer, ULONG size, ULONG* needed);

// Entry 729 of PMGPI: whether the driver of a queue answers a query of its device
// (driver name, device name, queue, printer, 1, 4, address of the query, 0, 0; the
// queries are 2, 3 and 4). 1 for a printer of the Win32 layer, 0 otherwise.
using Os2DeviceQueryFn = LONG (*)(LPCSTR driver, LPCSTR device, LPCSTR queue, LPCSTR printer, LONG, LONG,
                                  LONG* query, LONG, LONG);
inline constexpr WORD OS2_PMGPI_DEVICE_QUERY = 729;

// One form of a printer: sizes and clip limits in millimetres, from its bottom left.
struct HCINFO {
    CHAR szFormname[32];
    LONG cx;
    LONG cy;
    LONG xLeftClip;
    LONG yBottomClip;
    LONG xRightClip;
    LONG yTopClip;
    LONG xPels;  // dots across the clip limits
    LONG yPels;
    LONG flAttributes;  // HCAPS_*
};
static_assert(sizeof(HCINFO) == 68);
inline constexpr LONG HCAPS_CURRENT = 1;
inline constexpr LONG HCAPS_SELECTABLE = 2;
inline constexpr LONG GPI_ALTERROR = -1;

// The forms of a printer DC's printer in its orientation, the one it prints on marked
// HCAPS_CURRENT. count 0 answers how many there are; else forms start.. are written and
// their number answered. GPI_ALTERROR for a DC that is no printer's.
LONG DevQueryHardcopyCaps(HDC dc, LONG start, LONG count, HCINFO* forms);

// Capabilities of a printer DC by index (resolutions in dots per metre).
inline constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8;
inline constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;
BOOL DevQueryCaps(HDC dc, LONG start, LONG count, LONG* values);

// The printer-list library: entries "Prt2EnumPrinters" (EnumPrintersA's arguments and
// records) and "DocumentProperties" (DocumentPropertiesA's).
inline constexpr char OS2_PRINTER_LIST_LIBRARY[] = "VYNPRT.DLL";

// Registers PMGPI (its entry 729) and the printer-list library as built-in modules, so
// that they load by name. Called once at start-up; again does nothing.
void Os2RegisterPrintingModules();
