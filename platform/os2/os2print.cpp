// The spooler's queues, the device query of PMGPI, hard-copy forms and the printer-list
// library, over the Win32 layer's printers.
#include "platform/os2/os2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The printer of a queue name, from the level-2 enumeration.
struct Queue {
    std::string name;
    std::string driver;
    std::string port;
    std::string comment;
};

// Compares names exactly, case included. The texts are copied into *queue because the records and
// their strings live in the local buffer; without a match *queue is left as it was.
bool FindQueue(const std::string& name, Queue* queue)
{
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only learns the size needed.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return false;
    auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (name == printers[i].pPrinterName) {
            *queue = {printers[i].pPrinterName, printers[i].pDriverName, printers[i].pPortName,
                      printers[i].pComment};
            return true;
        }
    return false;
}

// Just the queue name and the query number decide the answer; the other arguments are ignored and
// *query is read, not written.
LONG DeviceQuery(LPCSTR, LPCSTR, LPCSTR queue, LPCSTR, LONG, LONG, LONG* query, LONG, LONG)
{
    Queue q;
    if (!queue || !query || *query < 2 || *query > 4) return 0;
    return FindQueue(queue, &q) ? 1 : 0;
}

BOOL EnumPrintersEntry(DWORD flags, LPSTR name, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                       DWORD* returned)
{
    return EnumPrintersA(flags, name, level, buffer, size, needed, returned);
}

LONG DocumentPropertiesEntry(HWND window, HANDLE printer, LPCSTR device, DEVMODEA* output,
                             const DEVMODEA* input, DWORD mode)
{
    return DocumentPropertiesA(window, printer, device, output, input, mode);
}

// With no name, the entry can be found by its ordinal alone.
const W32ModuleEntry kPmgpi[] = {
    {nullptr, OS2_PMGPI_DEVICE_QUERY, reinterpret_cast<FARPROC>(&DeviceQuery)},
};
const W32ModuleEntry kPrinterList[] = {
    {"Prt2EnumPrinters", 0, reinterpret_cast<FARPROC>(&EnumPrintersEntry)},
    {"DocumentProperties", 0, reinterpret_cast<FARPROC>(&DocumentPropertiesEntry)},
};

// Rounds to the nearest millimetre: 2159 tenths give 216, 2794 give 279.
LONG Millimetres(LONG tenths) { return (tenths + 5) / 10; }

}  // namespace

// Fills one block: the record, the driver data, then four texts end to end. The pointers in the
// record lead into that same block, so it must stay in place while they are used. Callers usually
// ask twice, first for the size and then with a buffer of *needed bytes.
APIRET SplQueryQueue(LPCSTR computer, LPCSTR queue, ULONG level, LPVOID buffer, ULONG size, ULONG* needed)
{
    if (!queue || !needed || (computer && *computer)) return ERROR_INVALID_PARAMETER;
    if (level != 3) return ERROR_INVALID_LEVEL;
    Queue q;
    if (!FindQueue(queue, &q)) return NERR_QNotFound;
    const std::string driver = q.driver + "." + q.name;
    // Same order as fields below, which are paired with these by index. The name goes in twice, as
    // the queue and as its one printer.
    const std::string* texts[] = {&q.name, &q.comment, &q.name, &driver};
    ULONG total = sizeof(PRQINFO3) + sizeof(DRIVDATA);
    // Counts each text's zero too, so the copies below end exactly at total.
    for (const std::string* t : texts) total += static_cast<ULONG>(t->size() + 1);
    *needed = total;
    if (!buffer || size < total) return NERR_BufTooSmall;
    auto* info = static_cast<PRQINFO3*>(buffer);
    // Leaves the pointers not set below null, and supplies the zero that ends a device name cut to
    // 31 characters.
    std::memset(buffer, 0, total);
    auto* data = reinterpret_cast<DRIVDATA*>(info + 1);
    data->cb = sizeof(DRIVDATA);
    std::strncpy(data->szDeviceName, q.name.c_str(), sizeof data->szDeviceName - 1);
    char* at = reinterpret_cast<char*>(data + 1);
    LPSTR* fields[] = {&info->pszName, &info->pszComment, &info->pszPrinters, &info->pszDriverName};
    for (int i = 0; i < 4; ++i) {
        std::memcpy(at, texts[i]->c_str(), texts[i]->size() + 1);
        *fields[i] = at;
        at += texts[i]->size() + 1;
    }
    info->uPriority = 5;
    info->pDriverData = data;
    return NO_ERROR;
}

LONG DevQueryHardcopyCaps(HDC dc, LONG start, LONG count, HCINFO* forms)
{
    std::string printer;
    std::vector<BYTE> block;
    // Checked before the count of 0 is answered, so a DC that is no printer's gets GPI_ALTERROR
    // even when only the number is asked for.
    if (!W32PrinterDcMode(dc, &printer, &block) || start < 0 || count < 0 || (count > 0 && !forms))
        return GPI_ALTERROR;
    const auto& mode = *reinterpret_cast<const DEVMODEA*>(block.data());
    INT papers = DeviceCapabilitiesA(printer.c_str(), nullptr, DC_PAPERS, nullptr, &mode);
    if (papers <= 0) return GPI_ALTERROR;
    // The full number of forms, whatever start is.
    if (count == 0) return papers;
    // Three parallel arrays: index i is the same paper in ids, sizes and names.
    std::vector<WORD> ids(papers);
    std::vector<POINT> sizes(papers);
    std::vector<char> names(static_cast<size_t>(papers) * W32_PAPERNAME_SIZE);
    DeviceCapabilitiesA(printer.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), &mode);
    DeviceCapabilitiesA(printer.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), &mode);
    DeviceCapabilitiesA(printer.c_str(), nullptr, DC_PAPERNAMES, names.data(), &mode);
    const bool landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
    const LONG dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    LONG written = 0;
    // Stops at the end of the list or of the caller's array: with 5 papers, start 4 and count 3
    // write one form, at forms[0].
    for (LONG i = start; i < papers && written < count; ++i, ++written) {
        HCINFO& f = forms[written];
        std::memset(&f, 0, sizeof f);
        std::strncpy(f.szFormname, names.data() + i * W32_PAPERNAME_SIZE, sizeof f.szFormname - 1);
        LONG w = sizes[i].x, h = sizes[i].y;
        // Paper sizes come in portrait, so a landscape DC has its sides exchanged before anything
        // is derived from them.
        if (landscape) std::swap(w, h);
        f.cx = Millimetres(w);
        f.cy = Millimetres(h);
        // By default the clip limits are the whole sheet; the left and bottom ones stay 0 from the
        // memset.
        f.xRightClip = f.cx;
        f.yTopClip = f.cy;
        f.flAttributes = HCAPS_SELECTABLE;
        if (ids[i] == static_cast<WORD>(mode.dmPaperSize)) {
            // The form printed on has the DC's printable area.
            LONG left = GetDeviceCaps(dc, PHYSICALOFFSETX), top = GetDeviceCaps(dc, PHYSICALOFFSETY);
            LONG width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
            // Dots to millimetres: at 600 dpi an offset of 150 dots is 6.35 mm, stored as 6.
            f.xLeftClip = std::lround(left * 25.4 / dpiX);
            f.xRightClip = std::lround((left + width) * 25.4 / dpiX);
            // The DC measures down from the top edge, the form up from the bottom, hence the
            // subtraction from the height.
            f.yTopClip = f.cy - std::lround(top * 25.4 / dpiY);
            f.yBottomClip = f.cy - std::lround((top + height) * 25.4 / dpiY);
            f.flAttributes |= HCAPS_CURRENT;
        }
        // Worked out from the rounded limits, so it can differ slightly from the DC's own width:
        // 216 mm at 600 dpi give 5102 dots, where 8.5 inches are 5100.
        f.xPels = std::lround((f.xRightClip - f.xLeftClip) * dpiX / 25.4);
        f.yPels = std::lround((f.yTopClip - f.yBottomClip) * dpiY / 25.4);
    }
    return written;
}

BOOL DevQueryCaps(HDC dc, LONG start, LONG count, LONG* values)
{
    std::string printer;
    std::vector<BYTE> mode;
    if (!W32PrinterDcMode(dc, &printer, &mode) || start < 0 || count < 0 || (count > 0 && !values))
        return FALSE;
    for (LONG i = 0; i < count; ++i) {
        // values[i] belongs to index start + i, so start 8 with count 2 gives both resolutions.
        // Other indexes give 0 and the call still succeeds.
        LONG index = start + i;
        LONG dpi = index == CAPS_HORIZONTAL_RESOLUTION ? GetDeviceCaps(dc, LOGPIXELSX)
                   : index == CAPS_VERTICAL_RESOLUTION ? GetDeviceCaps(dc, LOGPIXELSY)
                                                       : 0;
        // An inch is 254 tenths of a millimetre and a metre 10000: 600 dpi become 23622.
        values[i] = std::lround(dpi * 10000.0 / 254.0);
    }
    return TRUE;
}

void Os2RegisterPrintingModules()
{
    static std::once_flag once;
    // A second thread arriving during the first call waits until both modules are registered.
    std::call_once(once, [] {
        W32RegisterModule("PMGPI.DLL", kPmgpi, std::size(kPmgpi));
        W32RegisterModule(OS2_PRINTER_LIST_LIBRARY, kPrinterList, std::size(kPrinterList));
    });
}
