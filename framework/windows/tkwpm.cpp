// Presentation Manager services: dialog templates, print-queue support, the printing
// offset and the parts of frame windows.
#include "framework/windows/tkwpm.h"

#include "platform/os2/os2.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

void Put16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value)
{
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

constexpr uint32_t kNone = 0xFFFF;

// The Presentation Manager style of an item from the Win32 style its caller gives.
uint32_t ClassStyle(uint16_t kind, uint32_t style)
{
    uint32_t pm = 0;
    switch (kind) {
    case kTKDlgFrame:
        if (style & 0x40000000) break;  // a child frame has no frame bits
        pm = 0x200;
        if (style & 0x400000)
            pm |= 0x80;
        else if (style & 0x800000)
            pm |= 0x100;
        if (style & 0x80000000) pm |= 0x10000000;
        break;
    case kTKDlgCombo: {
        static const uint32_t kCombo[8] = {0, 1, 2, 4, 0, 0, 0, 0};
        pm = kCombo[style & 7];
        break;
    }
    case kTKDlgButton:
        switch (style & 0xF) {
        case 1:
            pm = 0x400;
            break;
        case 9:
            pm = 4;
            break;
        case 3:
            pm = 2;
            break;
        case 11:
            pm = 7;
            break;
        default:
            break;
        }
        break;
    case kTKDlgStatic:
        if ((style & 0xF) == 7)
            pm = 0x2002;
        else if ((style & 0xF) != 10)
            pm = 0x6001 | ((style & 1) ? 0x100 : 0) | ((style & 2) ? 0x200 : 0);
        break;
    case kTKDlgEntry: {
        static const uint32_t kEntry[][2] = {{0x800000, 0x8}, {0x80, 0x4},  {0x1, 0x1},
                                             {0x2, 0x2},      {0x20, 0x80}, {0x800, 0x20}};
        for (const auto& bit : kEntry)
            if (style & bit[0]) pm |= bit[1];
        break;
    }
    case kTKDlgListBox:
        if (style & 0x800000) pm |= 0x100;
        if (style & 0x800) pm |= 0x1;
        if (style & 0x8) pm |= 0x10;
        break;
    case kTKDlgMultiEdit:
        pm = 0x1;
        if (style & 0x800000) pm |= 0x2;
        if (style & 0x40) pm |= 0x4;
        if (style & 0x800) pm |= 0x10;
        break;
    default:
        break;
    }
    if (style & 0x10000000) pm |= 0x80000000;  // visible
    if (style & 0x20000) pm |= 0x10000;  // group
    if (style & 0x10000) pm |= 0x20000;  // tab stop
    if (style & 0x08000000) pm |= 0x40000000;  // disabled
    return pm;
}

// The frame-creation flags of item 0 from the Win32 caption bits.
uint32_t FrameFlags(uint32_t style)
{
    if ((style & 0xC00000) == 0xC00000) return (style & 0x80000) ? 0x203 : 0x201;
    if (style & 0x400000) return 0x100;
    return 0x200;
}

// Queue names with their completed answers; names of any length, as many as asked.
std::map<std::string, uint32_t>& QueueCache()
{
    static std::map<std::string, uint32_t> cache;
    return cache;
}

// Entry 729 of PMGPI, looked up once per run.
Os2DeviceQueryFn DeviceQueryEntry()
{
    static bool looked = false;
    static Os2DeviceQueryFn entry = nullptr;
    if (looked) return entry;
    looked = true;
    HMODULE module = 0;
    if (DosLoadModule(nullptr, 0, "PMGPI", &module) != NO_ERROR) return nullptr;
    FARPROC found = nullptr;
    if (DosQueryProcAddr(module, OS2_PMGPI_DEVICE_QUERY, nullptr, &found) == NO_ERROR)
        entry = reinterpret_cast<Os2DeviceQueryFn>(found);
    DosFreeModule(module);
    return entry;
}

// The driver's answer for a queue; false when the spooler cannot describe it.
bool AskDriver(const char* queue, Os2DeviceQueryFn entry, uint32_t* result)
{
    ULONG needed = 0;
    APIRET rc = SplQueryQueue(nullptr, queue, 3, nullptr, 0, &needed);
    if ((rc != 234 && rc != NERR_BufTooSmall) || needed < sizeof(PRQINFO3)) return false;
    std::vector<BYTE> buffer(needed);
    if (SplQueryQueue(nullptr, queue, 3, buffer.data(), needed, &needed) != NO_ERROR) return false;
    const auto* info = reinterpret_cast<const PRQINFO3*>(buffer.data());
    std::string driver = info->pszDriverName ? info->pszDriverName : "";
    driver = driver.substr(0, driver.find('.'));
    std::string printer = info->pszPrinters ? info->pszPrinters : "";
    printer = printer.substr(0, printer.find(','));
    const char* device = info->pDriverData ? info->pDriverData->szDeviceName : "";
    LONG answer = 0;
    for (LONG query : {2, 3, 4}) {
        LONG value = query;
        answer = entry(driver.c_str(), device, queue, printer.c_str(), 1, 4, &value, 0, 0);
        if (answer != 1) break;
    }
    *result = answer == 1 ? 1 : 0;
    return true;
}

}  // namespace

uint8_t* TKDlgTemplateInit(uint8_t* dlgTemplate, uint16_t totalSize, uint16_t codePage, uint16_t items)
{
    Put16(dlgTemplate + 0, totalSize);
    Put16(dlgTemplate + 2, 0);
    Put16(dlgTemplate + 4, codePage);
    Put16(dlgTemplate + 6, kTKDlgHeaderSize);
    Put16(dlgTemplate + 8, 1);
    Put16(dlgTemplate + 10, kNone);
    Put16(dlgTemplate + 12, kNone);
    return dlgTemplate + kTKDlgHeaderSize + kTKDlgItemSize * (items + 1u);
}

uint32_t TKDlgTemplateSize(uint32_t items, uint32_t textBytes, uint32_t fontNameLength)
{
    uint32_t size = kTKDlgItemSize * items + 48 + textBytes;
    if (fontNameLength) size += fontNameLength + 13;
    return size;
}

uint8_t* TKDlgTemplateItem(uint8_t* dlgTemplate, uint8_t* dest, uint16_t index, uint16_t kind,
                           uint16_t children, uint32_t style, int16_t x, int16_t y, int16_t width,
                           int16_t height, uint16_t id, const char* text, const char* fontName)
{
    if (!text) text = "";
    uint8_t* item = dlgTemplate + kTKDlgHeaderSize + kTKDlgItemSize * index;
    const size_t length = std::strlen(text);
    Put16(item + 0, 0);
    Put16(item + 2, children);
    Put16(item + 4, 0);
    Put16(item + 6, kind);
    Put16(item + 8, static_cast<uint32_t>(length));
    Put16(item + 10, static_cast<uint32_t>(dest - dlgTemplate));
    Put32(item + 12, ClassStyle(kind, style));
    Put16(item + 16, static_cast<uint16_t>(x));
    Put16(item + 18, static_cast<uint16_t>(y));
    Put16(item + 20, static_cast<uint16_t>(width));
    Put16(item + 22, static_cast<uint16_t>(height));
    Put16(item + 24, id);
    Put16(item + 26, kNone);
    Put16(item + 28, kNone);
    std::memcpy(dest, text, length + 1);
    uint8_t* end = dest + length + 1;
    if (index != 0) return end;
    if (fontName && *fontName) {
        const uint32_t nameLength = static_cast<uint32_t>(std::strlen(fontName));
        Put16(item + 26, static_cast<uint32_t>(end - dlgTemplate));
        Put32(end, nameLength + 9);
        Put32(end + 4, 15);  // font name and size
        Put32(end + 8, nameLength + 1);
        std::memcpy(end + 12, fontName, nameLength + 1);
        end += 12 + nameLength + 1;
    }
    Put16(item + 28, static_cast<uint32_t>(end - dlgTemplate));
    Put32(end, FrameFlags(style));
    return end + 4;
}

uint32_t TKPrintQueueSupported(const char* queue)
{
    if (!queue) return 0;
    auto& cache = QueueCache();
    if (auto hit = cache.find(queue); hit != cache.end()) return hit->second;
    Os2DeviceQueryFn entry = DeviceQueryEntry();
    if (!entry) return 0;
    uint32_t result = 0;
    if (!AskDriver(queue, entry, &result)) return 0;
    cache.emplace(queue, result);
    return result;
}

void TKPrintQueueCacheFree() { QueueCache().clear(); }

INT TKPrinterEscape(HDC dc, INT escape, INT inSize, LPCSTR input, LPVOID output)
{
    if (escape != GETPRINTINGOFFSET) return Escape(dc, escape, inSize, input, output);
    LONG offset[2] = {0, 0};
    const LONG count = DevQueryHardcopyCaps(dc, 0, 0, nullptr);
    if (count == GPI_ALTERROR || count <= 0) {
        SetLastError(6);
        return -1;
    }
    std::unique_ptr<HCINFO[]> forms(new (std::nothrow) HCINFO[count]);
    if (!forms) {
        SetLastError(8);
        return -1;
    }
    const LONG read = DevQueryHardcopyCaps(dc, 0, count, forms.get());
    LONG resolution[2] = {0, 0};  // pixels per metre
    DevQueryCaps(dc, CAPS_HORIZONTAL_RESOLUTION, 2, resolution);
    for (LONG i = 0; i < read; ++i) {
        if (!(forms[i].flAttributes & HCAPS_CURRENT)) continue;
        offset[0] = resolution[0] * forms[i].xLeftClip / 1000;
        offset[1] = resolution[1] * (forms[i].cy - forms[i].yTopClip) / 1000;
        break;
    }
    if (output) std::memcpy(output, offset, sizeof offset);
    return 1;
}

HWND TKWinOwner(HWND window) { return GetWindow(window, GW_OWNER); }

BOOL TKSetNativeOwner(HWND window, HWND owner)
{
    if (!IsWindow(window)) return FALSE;
    SetLastError(0);
    SetWindowLongA(window, GWL_HWNDPARENT, LONG(owner));
    return GetLastError() == 0 ? TRUE : FALSE;
}

HWND TKWinTitleBar(HWND frame)
{
    HWND title = GetDlgItem(frame, kTKFidTitleBar);
    return title ? title : frame;
}

HWND TKWinClient(HWND frame)
{
    HWND client = GetDlgItem(frame, kTKFidClient);
    return client ? client : frame;
}

WNDPROC TKWinSubclass(HWND window, WNDPROC procedure)
{
    return W32ProcFromLong(SetWindowLongA(window, GWL_WNDPROC, W32ProcToLong(procedure)));
}

BOOL TKFindByOwnerAndId(HWND window, LPARAM record)
{
    auto* find = reinterpret_cast<TKFindOwnerId*>(record);
    if (GetWindow(window, GW_OWNER) != find->owner || GetWindowLongA(window, GWL_ID) != find->id) return TRUE;
    find->found = window;
    return FALSE;
}
