// The printing files' shared records: printers and their capabilities, the CUPS calls,
// device modes and the state that a printer DC carries.
#pragma once

#include "platform/win32/w32print.h"

#include <cairo.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One printer as the list shows it.
struct W32PrinterInfo {
    std::string name;  // system code page
    std::string queue;  // the CUPS queue name (UTF-8); empty for the PDF file printer
    std::string port;  // the CUPS device URI, or "FILE:"
    std::string driver;  // "CUPS" or "PDF"
    std::string comment;
    std::string location;
    bool pdfFile = false;
    bool isDefault = false;
};

struct W32Paper {
    short id = 0;
    std::string name;  // shown to the user, system code page
    std::string media;  // the PWG media name the job asks for
    LONG width = 0;  // tenths of a millimetre
    LONG length = 0;
    // What the printer cannot print on, in hundredths of a millimetre.
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct W32Bin {
    short id = 0;
    std::string name;
    std::string source;  // the IPP media-source keyword
};

struct W32PrinterCaps {
    std::vector<W32Paper> papers;  // never empty
    size_t defaultPaper = 0;
    std::vector<W32Bin> bins;
    short defaultBin = 0;  // 0: none
    std::vector<INT> resolutions;  // dots per inch, never empty
    INT defaultResolution = 600;
    INT maxCopies = 1;  // above 1: the printer makes copies itself
    bool duplex = false;
    short defaultDuplex = DMDUP_SIMPLEX;
    bool color = true;
    bool postscript = false;  // the queue takes PostScript but not PDF
};

// --- The printer list (w32printers.cpp) -------------------------------------------

std::vector<W32PrinterInfo> W32ListPrinters();
// The printer of a name (exact, system code page); false when there is none.
bool W32FindPrinter(std::string_view name, W32PrinterInfo* printer);
// The printer whose port is port; false when none.
bool W32FindPrinterByPort(std::string_view port, W32PrinterInfo* printer);
// A printer's capabilities (asked of its queue once, then kept).
W32PrinterCaps W32CapsOf(const W32PrinterInfo& printer);
// The capabilities of the PDF file printer (and of a queue that tells nothing).
W32PrinterCaps W32PdfPrinterCaps();

// --- CUPS (w32printcups.cpp) -----------------------------------------------------------

// The queues of the CUPS server, without instances; *defaultQueue gets the default one
// (empty when none). Nothing when no server answers.
std::vector<W32PrinterInfo> W32CupsPrinters(std::string* defaultQueue);
// Fills caps from what the queue supports; false when the queue does not answer.
bool W32CupsCapabilities(const std::string& queue, W32PrinterCaps* caps);
// Sends a spooled file as one job; > 0 when the queue took it, else a spooler result.
INT W32CupsSubmit(const std::string& queue, const std::string& title, const std::string& path,
                  const char* format, const std::vector<std::pair<std::string, std::string>>& options);
// The paper number of a PWG media name; 0 for a size without a standard number.
short W32PaperIdOfMedia(std::string_view media);
// A text of the system code page cut to fewer than room bytes, at a character boundary.
std::string W32CutText(const std::string& text, size_t room);
// UTF-8 to the system code page, and back.
std::string W32Utf8ToAnsi(std::string_view text);
std::string W32AnsiToUtf8(std::string_view text);

// --- Device modes (w32printmode.cpp) ---------------------------------------------------

// A device mode with its driver part, as one block.
using W32ModeBlock = std::vector<BYTE>;
// The printer's default device mode.
W32ModeBlock W32DefaultMode(const W32PrinterInfo& printer, const W32PrinterCaps& caps);
// Takes the fields that input lists into mode, where the printer has them.
void W32MergeMode(const W32PrinterCaps& caps, const DEVMODEA& input, W32ModeBlock& mode);
inline const DEVMODEA& W32Mode(const W32ModeBlock& block)
{
    return *reinterpret_cast<const DEVMODEA*>(block.data());
}
// The printer a device mode names: the full name from its driver part, else dmDeviceName.
std::string W32ModePrinterName(const DEVMODEA& mode);
// The paper a device mode asks for (its number, else its size, else the default).
W32Paper W32ModePaper(const W32PrinterCaps& caps, const DEVMODEA& mode);
// Dots per inch of a device mode.
INT W32ModeResolution(const W32PrinterCaps& caps, const DEVMODEA& mode);
// What a DC of the printer with this mode tells through GetDeviceCaps.
W32DeviceInfo W32ModeDeviceInfo(const W32PrinterCaps& caps, const DEVMODEA& mode);
// The page of the mode in points (orientation applied).
void W32ModePagePoints(const W32PrinterCaps& caps, const DEVMODEA& mode, double* width, double* height);
// The job options a CUPS queue gets for the mode.
std::vector<std::pair<std::string, std::string>> W32ModeJobOptions(const W32PrinterCaps& caps,
                                                                   const DEVMODEA& mode);

// --- The state of a printer DC (w32printjob.cpp) -------------------------------------

enum class W32JobState { None, Document, Page };

struct W32PrintDevice {
    W32PrintDevice() = default;
    W32PrintDevice(const W32PrintDevice&) = delete;
    W32PrintDevice& operator=(const W32PrintDevice&) = delete;
    ~W32PrintDevice();  // a job still open is thrown away

    W32PrinterInfo printer;
    W32PrinterCaps caps;
    W32ModeBlock mode;
    bool raw = false;  // bytes passed through, no drawing
    std::string rawFile;  // a raw DC's output file (Linux path), when its port named one
    ABORTPROC abortProc = nullptr;

    W32JobState state = W32JobState::None;
    INT jobId = 0;
    std::string title;
    std::string spoolPath;  // the temporary file the job is written to
    int spoolFd = -1;
    int writeError = 0;  // errno of a failed write to the spool file
    std::string target;  // the file the job becomes (Linux path); empty: send it to the queue
    bool targetChosen = false;  // target named by the caller, not a name found in the print folder
    cairo_surface_t* surface = nullptr;  // the job's PDF or PostScript surface (one reference)
    std::vector<char> rawBytes;

    // Ends the job: its surface finished and dropped, the spool file closed and removed.
    void Discard();
};
