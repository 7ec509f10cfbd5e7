// Printers and print jobs of the Win32 layer: the printers of the CUPS server (when one
// answers) and the PDF file printer that is always there, their device modes and
// capabilities, printer device contexts and the jobs drawn on them.
//
// A printer DC draws on a cairo PDF (or PostScript) surface, one page at a time; its
// device units are the printer's dots (600 a inch on the PDF file printer). A job is
// spooled to a private temporary file and, at EndDoc, sent to the CUPS queue or moved
// to its PDF file; AbortDoc leaves nothing behind. Use a printer DC from the thread that
// made it. Names are in the system code page.
#pragma once

#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <string>
#include <vector>

inline constexpr DWORD ERROR_PRINT_CANCELLED = 63;
inline constexpr DWORD ERROR_INVALID_LEVEL = 124;
inline constexpr DWORD ERROR_CANCELLED = 1223;
inline constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;

// The printer that needs no server: it writes each job as a PDF file, into the folder
// $VYN_PRINT_DIR (else ~/Documents, else the home folder) as "<document>-<n>.pdf",
// or to the file that DOCINFO's output names. Its port is "FILE:".
inline constexpr char W32_PDF_PRINTER[] = "PDF File";

// --- Device mode -----------------------------------------------------------------

// A printer's settings. The driver part after dmSize (dmDriverExtra bytes) holds the
// printer's full name: {WORD length, the name, 0}, since dmDeviceName keeps 31 bytes.
struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;  // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;  // DMRES_* or dots per inch
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
inline constexpr WORD DM_SPECVERSION = 0x0401;

// dmFields bits.
inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
inline constexpr DWORD DM_PRINTQUALITY = 0x00000400;
inline constexpr DWORD DM_COLOR = 0x00000800;
inline constexpr DWORD DM_DUPLEX = 0x00001000;
inline constexpr DWORD DM_YRESOLUTION = 0x00002000;

inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr short DMDUP_SIMPLEX = 1;
inline constexpr short DMDUP_VERTICAL = 2;  // long edge
inline constexpr short DMDUP_HORIZONTAL = 3;  // short edge
inline constexpr short DMRES_DRAFT = -1;
inline constexpr short DMRES_LOW = -2;
inline constexpr short DMRES_MEDIUM = -3;
inline constexpr short DMRES_HIGH = -4;
inline constexpr short DMCOLOR_MONOCHROME = 1;
inline constexpr short DMCOLOR_COLOR = 2;

// Paper numbers of the standard sizes; a printer's other sizes get 512 and up, in its
// own order. 256 is a size given by dmPaperWidth and dmPaperLength.
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_EXECUTIVE = 7;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;
inline constexpr short DMPAPER_B5 = 13;  // JIS B5
inline constexpr short DMPAPER_ENV_10 = 20;
inline constexpr short DMPAPER_ENV_DL = 27;
inline constexpr short DMPAPER_ISO_B5 = 34;
inline constexpr short DMPAPER_USER = 256;
inline constexpr short DMPAPER_FIRST_OWN = 512;

// Paper sources.
inline constexpr short DMBIN_UPPER = 1;
inline constexpr short DMBIN_LOWER = 2;
inline constexpr short DMBIN_MIDDLE = 3;
inline constexpr short DMBIN_MANUAL = 4;
inline constexpr short DMBIN_ENVELOPE = 5;
inline constexpr short DMBIN_AUTO = 7;
inline constexpr short DMBIN_LARGECAPACITY = 11;
inline constexpr short DMBIN_USER = 256;  // a printer's other sources: 256 and up

// DocumentPropertiesA modes.
inline constexpr DWORD DM_OUT_BUFFER = 2;
inline constexpr DWORD DM_IN_PROMPT = 4;
inline constexpr DWORD DM_IN_BUFFER = 8;

// The size of the printer's device mode (mode 0), or its device mode written to output
// (DM_OUT_BUFFER): the printer's defaults, with the fields that input lists taken over
// (DM_IN_BUFFER) where the printer has them. DM_IN_PROMPT is answered as if the user
// kept every choice. IDOK (1) when written; a negative answer with the last error for an
// unknown printer (1801). window and printer are not used.
LONG DocumentPropertiesA(HWND window, HANDLE printer, LPCSTR deviceName, DEVMODEA* output,
                         const DEVMODEA* input, DWORD mode);

// --- Printers and their capabilities ----------------------------------------------

inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
inline constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
inline constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;
inline constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;

struct PRINTER_INFO_4A {
    LPSTR pPrinterName;
    LPSTR pServerName;
    DWORD Attributes;
};

struct PRINTER_INFO_2A {
    LPSTR pServerName;
    LPSTR pPrinterName;
    LPSTR pShareName;
    LPSTR pPortName;  // the CUPS device URI, or "FILE:"
    LPSTR pDriverName;  // "CUPS" or "PDF"
    LPSTR pComment;
    LPSTR pLocation;
    DEVMODEA* pDevMode;  // the printer's defaults
    LPSTR pSepFile;
    LPSTR pPrintProcessor;
    LPSTR pDatatype;
    LPSTR pParameters;
    LPVOID pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

// The printers, CUPS queues first (in the server's order), the PDF file printer last,
// as records of level 2 or 4 with their texts behind them in buffer. FALSE with 122 and
// *needed set when size cannot hold them (a null buffer asks for the size), 124 for
// another level. name must be null. PRINTER_ENUM_DEFAULT lists the default printer only.
BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                   DWORD* returned);

// The default printer as the "windows" "device" profile value gives it when the user
// has set none: "<printer>,<driver>,<port>" (CUPS's default queue, else the PDF file
// printer).
std::string W32DefaultPrinterDevice();

// Capabilities (DeviceCapabilitiesA).
inline constexpr WORD DC_FIELDS = 1;
inline constexpr WORD DC_PAPERS = 2;  // WORD paper numbers
inline constexpr WORD DC_PAPERSIZE = 3;  // POINT sizes in tenths of a millimetre
inline constexpr WORD DC_MINEXTENT = 4;
inline constexpr WORD DC_MAXEXTENT = 5;
inline constexpr WORD DC_BINS = 6;  // WORD source numbers
inline constexpr WORD DC_DUPLEX = 7;
inline constexpr WORD DC_SIZE = 8;
inline constexpr WORD DC_EXTRA = 9;
inline constexpr WORD DC_VERSION = 10;
inline constexpr WORD DC_DRIVER = 11;
inline constexpr WORD DC_BINNAMES = 12;  // names of 24 bytes
inline constexpr WORD DC_ENUMRESOLUTIONS = 13;  // pairs of LONG dots per inch
inline constexpr WORD DC_TRUETYPE = 15;
inline constexpr WORD DC_PAPERNAMES = 16;  // names of 64 bytes
inline constexpr WORD DC_ORIENTATION = 17;
inline constexpr WORD DC_COPIES = 18;
inline constexpr INT W32_PAPERNAME_SIZE = 64;
inline constexpr INT W32_BINNAME_SIZE = 24;

// A capability of a printer: with a null output the number of entries (or the value
// asked for), else the entries written to output. -1 for an unknown printer (1801) or
// capability (87). port and devmode are not needed.
INT DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODEA* devmode);

// --- Printer device contexts and jobs ----------------------------------------------

// A DC of a printer, with the device mode given (null: the printer's defaults). driver
// "WINGEN" makes a raw DC that passes bytes through unchanged (Escape PASSTHROUGH), for
// the printer whose port is port (or the default printer); a port that names no
// printer is a DOS file name the bytes go to. 0 with 1801 for an unknown printer.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode);
// Takes a new device mode (page size, orientation, resolution) for the pages to come:
// the DC, or 0 between StartPage and EndPage and for a DC that is no printer's.
HDC ResetDCA(HDC dc, const DEVMODEA* devmode);

struct DOCINFOA {
    INT cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;  // null: the printer; "FILE:": a file the user chooses; else a DOS file name
    LPCSTR lpszDatatype;
    DWORD fwType;
};

// Spooler results of the job calls (negative); 0x4000 marks a failure not yet shown.
inline constexpr INT SP_ERROR = -1;
inline constexpr INT SP_APPABORT = -2;
inline constexpr INT SP_USERABORT = -3;
inline constexpr INT SP_OUTOFDISK = -4;
inline constexpr INT SP_OUTOFMEMORY = -5;
inline constexpr INT SP_NOTREPORTED = 0x4000;

// Called with (dc, 0) as every page is spooled; FALSE cancels the job (EndPage then
// answers SP_APPABORT).
using ABORTPROC = BOOL (*)(HDC, INT);
INT SetAbortProc(HDC dc, ABORTPROC proc);  // 1, or SP_ERROR

// The job's id (> 0), or SP_ERROR with the last error (1223 when the user cancelled the
// choice of a file). A "FILE:" output asks for the file with GetSaveFileNameA.
INT StartDocA(HDC dc, const DOCINFOA* info);
INT StartPage(HDC dc);  // > 0, or a spooler result
INT EndPage(HDC dc);  // > 0, or a spooler result; the job is gone after a failure
// Sends the job to the printer or moves it to its file: > 0, or a spooler result.
INT EndDoc(HDC dc);
INT AbortDoc(HDC dc);  // > 0; nothing of the job stays

// Escapes.
inline constexpr INT QUERYESCSUPPORT = 8;  // in: the INT escape; 1 when supported
inline constexpr INT GETPHYSPAGESIZE = 12;  // out: POINT, the page in device units
inline constexpr INT GETPRINTINGOFFSET = 13;  // out: POINT, where the printable area starts
inline constexpr INT PASSTHROUGH = 19;  // in: {WORD count, bytes}; raw DCs only
inline constexpr INT GETTECHNOLOGY = 20;  // out: "PDF", "PostScript" or "Raw", with its zero
// > 0 when done, 0 for an escape the DC does not know, SP_ERROR on failure.
INT Escape(HDC dc, INT escape, INT inSize, LPCSTR input, LPVOID output);

// The printer of a printer DC and the device mode it prints with; false for a DC that is
// no printer's.
bool W32PrinterDcMode(HDC dc, std::string* printer, std::vector<BYTE>* mode);

// --- Text for printers ---------------------------------------------------------------

// Converts a text of the system code page into the OEM code page (437, or the system's
// own for double-byte systems); source and target may be the same buffer.
BOOL CharToOemA(LPCSTR source, LPSTR target);
UINT GetOEMCP();
