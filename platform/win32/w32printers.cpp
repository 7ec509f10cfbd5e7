// The printer list (CUPS queues and the PDF file printer), the default printer, printer
// enumeration and the capabilities of each printer.
#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32print_internal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Builds the list of printers, settles which one is the default and answers the Win32 queries
// about them. Except for the PDF file printer sought by name, lookups go through W32ListPrinters
// and so ask CUPS afresh; only capabilities are kept, in a cache by queue name that each listing
// also prunes. EnumPrintersA and DeviceCapabilitiesA turn these records into what the caller's
// buffer holds, and can be called without a buffer first to learn the size or count.
constexpr char kPdfPort[] = "FILE:";

// mutex guards byQueue and is not recursive: W32ListPrinters and W32CapsOf both take it, so
// neither may be called with it held.
struct CapsCache {
    std::mutex mutex;
    std::map<std::string, W32PrinterCaps> byQueue;
};

CapsCache& Caps()
{
    // Built on first use, so it is ready even for a call made during static initialization.
    static CapsCache cache;
    return cache;
}

// queue stays empty and isDefault false; the latter depends on the other printers, so
// W32ListPrinters sets it.
W32PrinterInfo PdfPrinter()
{
    W32PrinterInfo p;
    p.name = W32_PDF_PRINTER;
    p.port = kPdfPort;
    p.driver = "PDF";
    p.comment = "Writes PDF files";
    p.pdfFile = true;
    return p;
}

// Lays out an enumeration: the records at the front of the buffer, what they point at
// packed from its end. Space is counted the same way whether it fits or not, so the size
// a first call answers always holds the records of a second.
class Packer {
public:
    // The records count as used from the start, which keeps the packed data from growing down into
    // them. With a null buffer the packer only counts.
    Packer(BYTE* buffer, DWORD size, DWORD records) : buffer_(buffer), end_(size), used_(records) {}
    // The terminating zero is packed too, so an empty string takes one byte.
    LPSTR Text(const std::string& s) { return static_cast<LPSTR>(Bytes(s.c_str(), s.size() + 1, 1)); }
    void* Bytes(const void* data, size_t n, size_t align)
    {
        // Counts the worst case for alignment: 10 bytes aligned to 4 reserve 13. Rounding the
        // address up therefore stays inside the reservation and off the data packed before it.
        need_ += static_cast<DWORD>(n + align - 1);
        // need_ only grows, so once one item does not fit, the later ones get null as well, while
        // the total goes on counting.
        if (!buffer_ || used_ + need_ > end_) return nullptr;
        uintptr_t at = reinterpret_cast<uintptr_t>(buffer_ + end_ - need_);
        at = (at + align - 1) & ~static_cast<uintptr_t>(align - 1);
        std::memcpy(reinterpret_cast<void*>(at), data, n);
        return reinterpret_cast<void*>(at);
    }
    DWORD Needed() const { return used_ + need_; }

private:
    BYTE* buffer_;
    DWORD end_;
    DWORD used_;
    DWORD need_ = 0;
};

// Writes count entries of width bytes each (names cut at a character boundary).
INT Names(const std::vector<std::string>& names, size_t width, LPSTR output)
{
    // A null output asks for the count alone; otherwise it must have room for names.size() * width
    // bytes.
    if (output)
        for (size_t i = 0; i < names.size(); ++i) {
            std::string cut = W32CutText(names[i], width);
            char* at = output + i * width;
            // Clearing the entry pads it with zeros, and copying at most width - 1 bytes leaves
            // one as the terminator.
            std::memset(at, 0, width);
            std::memcpy(at, cut.data(), std::min(cut.size(), width - 1));
        }
    return static_cast<INT>(names.size());
}

// The result counts elements, not bytes; a null output asks for nothing else.
template <typename T>
INT Values(const std::vector<T>& values, LPSTR output)
{
    if (output && !values.empty()) std::memcpy(output, values.data(), values.size() * sizeof(T));
    return static_cast<INT>(values.size());
}

}  // namespace

std::string W32CutText(const std::string& text, size_t room)
{
    // room includes the terminator. The text is shortened in UTF-16 and converted back each time,
    // as a character may take several bytes in the code page: 40 single-byte characters with room
    // 32 lose 9 and leave 31.
    if (text.size() < room) return text;
    std::u16string wide = W32AnsiToWide(text);
    std::string cut = text;
    while (cut.size() >= room && !wide.empty()) {
        wide.pop_back();
        cut = W32WideToAnsi(wide);
    }
    // Still cuts a long text for which the conversion to UTF-16 gave nothing to shorten.
    return cut.substr(0, room - 1);
}

std::vector<W32PrinterInfo> W32ListPrinters()
{
    std::string defaultQueue;
    std::vector<W32PrinterInfo> printers = W32CupsPrinters(&defaultQueue);
    // A queue that takes the PDF file printer's name is hidden behind it.
    std::erase_if(printers, [](const W32PrinterInfo& p) { return p.name == W32_PDF_PRINTER; });
    W32PrinterInfo pdf = PdfPrinter();
    // Settled after the name clash is removed: if the hidden queue was the CUPS default, the PDF
    // file printer takes over and the list still has one.
    pdf.isDefault = std::none_of(printers.begin(), printers.end(), [](auto& p) { return p.isDefault; });
    printers.push_back(pdf);
    // A queue that vanishes and comes back is asked anew. When CUPS lists nothing, this empties
    // the cache.
    std::lock_guard<std::mutex> lock(Caps().mutex);
    std::erase_if(Caps().byQueue, [&](const auto& entry) {
        return std::none_of(printers.begin(), printers.end(),
                            [&](auto& p) { return p.queue == entry.first; });
    });
    return printers;
}

bool W32FindPrinter(std::string_view name, W32PrinterInfo* printer)
{
    // Needs no server. isDefault stays false in this answer, even if a listing would set it.
    if (name == W32_PDF_PRINTER) {
        *printer = PdfPrinter();
        return true;
    }
    for (W32PrinterInfo& p : W32ListPrinters())
        if (p.name == name) {
            *printer = std::move(p);
            return true;
        }
    return false;
}

bool W32FindPrinterByPort(std::string_view port, W32PrinterInfo* printer)
{
    // An empty port matches nothing, since a queue may lack one. Of several printers on the same
    // port the first listed is taken.
    for (W32PrinterInfo& p : W32ListPrinters())
        if (!p.port.empty() && p.port == port) {
            *printer = std::move(p);
            return true;
        }
    return false;
}

W32PrinterCaps W32PdfPrinterCaps()
{
    W32PrinterCaps caps;
    // Tenths of a millimetre, so Letter is 215.9 by 279.4 mm. The margins are left at 0: the whole
    // sheet can be printed on. W32CapsOf starts from these values for each queue, so papers and
    // resolutions must not be empty.
    caps.papers = {
        {DMPAPER_LETTER, "Letter", "na_letter_8.5x11in", 2159, 2794},
        {DMPAPER_LEGAL, "Legal", "na_legal_8.5x14in", 2159, 3556},
        {DMPAPER_A4, "A4", "iso_a4_210x297mm", 2100, 2970},
        {DMPAPER_A3, "A3", "iso_a3_297x420mm", 2970, 4200},
        {DMPAPER_A5, "A5", "iso_a5_148x210mm", 1480, 2100},
    };
    caps.defaultPaper = 0;
    caps.bins = {{DMBIN_AUTO, "Automatically Select", "auto"}};
    caps.defaultBin = DMBIN_AUTO;
    caps.resolutions = {300, 600, 1200};
    caps.defaultResolution = 600;
    return caps;
}

W32PrinterCaps W32CapsOf(const W32PrinterInfo& printer)
{
    if (printer.pdfFile) return W32PdfPrinterCaps();
    {
        // The lock is let go before the queue is asked, as the answer may take seconds and other
        // threads would wait for it. Two threads may then ask the same queue; the later result
        // replaces the earlier one.
        std::lock_guard<std::mutex> lock(Caps().mutex);
        auto it = Caps().byQueue.find(printer.queue);
        if (it != Caps().byQueue.end()) return it->second;
    }
    W32PrinterCaps caps = W32PdfPrinterCaps();
    // What a queue does not tell stays as the PDF file printer has it.
    W32CupsCapabilities(printer.queue, &caps);
    std::lock_guard<std::mutex> lock(Caps().mutex);
    // The caller's copy is made while the lock is still held.
    return Caps().byQueue.insert_or_assign(printer.queue, std::move(caps)).first->second;
}

std::string W32DefaultPrinterDevice()
{
    // For the PDF file printer this gives its name followed by ",PDF,FILE:".
    for (const W32PrinterInfo& p : W32ListPrinters())
        if (p.isDefault) return p.name + "," + p.driver + "," + p.port;
    // CreateDCA looks for a comma in the answer, so it must have one even without a default
    // printer.
    return ",,,";
}

BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                   DWORD* returned)
{
    // Checked before anything is written, as both counters are set to 0 right after.
    if (!needed || !returned || name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *needed = 0;
    *returned = 0;
    if (level != 2 && level != 4) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    std::vector<W32PrinterInfo> printers = W32ListPrinters();
    // The only flag that changes the result; without it all printers are listed.
    if (flags & PRINTER_ENUM_DEFAULT) std::erase_if(printers, [](auto& p) { return !p.isDefault; });
    const DWORD recordSize = level == 2 ? sizeof(PRINTER_INFO_2A) : sizeof(PRINTER_INFO_4A);
    const DWORD records = recordSize * static_cast<DWORD>(printers.size());
    // Without a buffer the size counts as 0, whatever the caller passed.
    Packer pack(buffer, buffer ? size : 0, records);
    // Covers the records alone. They may be written while some texts found no room and their
    // pointers are null, but then the call fails below and *returned stays 0.
    bool fits = buffer && size >= records;
    for (size_t i = 0; i < printers.size(); ++i) {
        const W32PrinterInfo& p = printers[i];
        DWORD attributes = PRINTER_ATTRIBUTE_LOCAL | (p.isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
        if (level == 4) {
            PRINTER_INFO_4A r{pack.Text(p.name), nullptr, attributes};
            if (fits) std::memcpy(buffer + i * recordSize, &r, sizeof r);
            continue;
        }
        PRINTER_INFO_2A r{};
        // Level 2 needs the capabilities of each printer, so it may have to wait for queues not
        // asked before; level 4 avoids that.
        W32ModeBlock mode = W32DefaultMode(p, W32CapsOf(p));
        // The caller reads the mode in place, so it is aligned as a DEVMODEA. The block includes
        // the driver part.
        r.pDevMode = static_cast<DEVMODEA*>(pack.Bytes(mode.data(), mode.size(), alignof(DEVMODEA)));
        r.pPrinterName = pack.Text(p.name);
        r.pPortName = pack.Text(p.port);
        r.pDriverName = pack.Text(p.driver);
        r.pComment = pack.Text(p.comment);
        r.pLocation = pack.Text(p.location);
        r.Attributes = attributes;
        if (fits) std::memcpy(buffer + i * recordSize, &r, sizeof r);
    }
    *needed = pack.Needed();
    if (!buffer || size < *needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    *returned = static_cast<DWORD>(printers.size());
    return TRUE;
}

INT DeviceCapabilitiesA(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODEA*)
{
    W32PrinterInfo printer;
    if (!device || !W32FindPrinter(device, &printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    const W32PrinterCaps caps = W32CapsOf(printer);
    std::vector<std::string> names;
    switch (capability) {
    case DC_FIELDS:
        // W32Mode refers into a temporary block that lasts to the end of this statement, so the
        // field is copied out here and no reference is kept.
        return static_cast<INT>(W32Mode(W32DefaultMode(printer, caps)).dmFields);
    // DC_PAPERS, DC_PAPERSIZE and DC_PAPERNAMES go through caps.papers in the same order, so entry
    // i is the same paper in all three. The bin queries pair up likewise.
    case DC_PAPERS: {
        std::vector<WORD> ids;
        for (const W32Paper& p : caps.papers) ids.push_back(static_cast<WORD>(p.id));
        return Values(ids, output);
    }
    case DC_PAPERSIZE: {
        std::vector<POINT> sizes;
        for (const W32Paper& p : caps.papers) sizes.push_back(POINT{p.width, p.length});
        return Values(sizes, output);
    }
    case DC_PAPERNAMES:
        for (const W32Paper& p : caps.papers) names.push_back(p.name);
        return Names(names, W32_PAPERNAME_SIZE, output);
    case DC_MINEXTENT:
    case DC_MAXEXTENT: {
        // Width and length are compared separately, so the two need not come from one paper. The
        // PDF file printer gives 1480 by 2100 as the least and 2970 by 4200 as the greatest, with
        // the width in the low word.
        bool least = capability == DC_MINEXTENT;
        POINT extent = least ? POINT{0x7FFF, 0x7FFF} : POINT{0, 0};
        for (const W32Paper& p : caps.papers) {
            extent.x = least ? std::min(extent.x, p.width) : std::max(extent.x, p.width);
            extent.y = least ? std::min(extent.y, p.length) : std::max(extent.y, p.length);
        }
        return static_cast<INT>(MAKELONG(static_cast<WORD>(extent.x), static_cast<WORD>(extent.y)));
    }
    case DC_BINS: {
        std::vector<WORD> ids;
        for (const W32Bin& b : caps.bins) ids.push_back(static_cast<WORD>(b.id));
        return Values(ids, output);
    }
    case DC_BINNAMES:
        for (const W32Bin& b : caps.bins) names.push_back(b.name);
        return Names(names, W32_BINNAME_SIZE, output);
    case DC_ENUMRESOLUTIONS: {
        // Each value is written twice, across and down, but pairs are counted: 300, 600 and 1200
        // fill six LONGs and answer 3.
        std::vector<LONG> pairs;
        for (INT dpi : caps.resolutions) pairs.insert(pairs.end(), {dpi, dpi});
        Values(pairs, output);
        return static_cast<INT>(caps.resolutions.size());
    }
    case DC_DUPLEX:
        return caps.duplex ? 1 : 0;
    case DC_COPIES:
        return caps.maxCopies;
    case DC_ORIENTATION:
        return 90;
    case DC_SIZE:
        return sizeof(DEVMODEA);
    case DC_EXTRA:
        return W32Mode(W32DefaultMode(printer, caps)).dmDriverExtra;
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_DRIVER:
        return 1;
    case DC_TRUETYPE:
        return 0;
    default:
        // Failure is -1, as 0 is a proper answer, for instance for a printer without duplex.
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
}
