// The printer device (PRcDevice): the print manager's one link to the system's printers. It
// knows the printer list and the selected printer, keeps the driver's device mode and the
// application's own copy of it (where every choice is written first), answers orientation,
// copies and duplex, and owns the printer's device data of the graphics library. Printers and
// device modes come from the printer-list library ("Prt2EnumPrinters", "DocumentProperties"),
// loaded by the name that the PRINT tool's string gives. The papers and bins of the printer are
// its capabilities, read on first need and again after a change of printer.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/windows/tkwcollection.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32print.h"

#include <cstdint>
#include <string>
#include <vector>

class PRcMgmtDSet;
class PRcSetObj;

// A paper of the printer: its driver's number, its size in tenths of a millimetre and its name.
struct PRPaper {
    int16_t id = 0;
    int32_t width = 0, height = 0;
    std::string name;
};
struct PRBin {
    int16_t id = 0;
    std::string name;
};

using PREnumPrintersFn = BOOL (*)(DWORD flags, LPSTR name, DWORD level, BYTE* buffer, DWORD size,
                                  DWORD* needed, DWORD* returned);
using PRDocumentPropertiesFn = LONG (*)(HWND window, HANDLE printer, LPCSTR device, DEVMODEA* output,
                                        const DEVMODEA* input, DWORD mode);

// DocumentProperties modes: the size, the driver's device mode written out, and the choices of
// the input merged into the output.
inline constexpr DWORD kPRModeSize = 0, kPRModeOutput = DM_OUT_BUFFER,
                       kPRModeMerge = DM_IN_BUFFER | DM_OUT_BUFFER;
// The fields whose choices the application always hands the driver.
inline constexpr DWORD kPRAppliedFields = DM_COPIES | DM_PRINTQUALITY | DM_DUPLEX;

class PRcDevice final : public TKcDSet {
public:
    PRcDevice(TKcNRoot* owner, PRcMgmtDSet* manager);
    ~PRcDevice() override;  // the device data, the printer list and the library

    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }
    void* QueryIface(TKClassId id) override { return CastTo(id); }

    // The driver's device mode and the application's copy (empty while none is loaded).
    const DEVMODEA* DriverMode() const;
    DEVMODEA* OwnMode();

    PRcMgmtDSet* manager;
    WGLHDCDATA dcData = 0;  // counted; released whenever the printer or its mode changes
    std::vector<BYTE> driverMode;  // as the driver last returned it
    std::vector<BYTE> ownMode;  // every choice is written here first
    uint32_t modeSize = 0;
    std::string printerName;  // the selected printer, "" when none
    bool named = false;  // a printer name is stored
    bool modeValid = false;  // the driver's mode matches the own copy
    bool usable = false;  // the name is one of the system's printers
    TKCollection* printers = nullptr;  // the printer list (the print manager's)
    HMODULE library = 0;
    PREnumPrintersFn enumerate = nullptr;
    PRDocumentPropertiesFn properties = nullptr;
    uint16_t copiesToMake = 1;
    std::vector<PRPaper> papers;  // empty until built
    int16_t currentPaper = -1;
    std::vector<PRBin> bins;
    bool binsBuilt = false;
    int16_t currentBin = -1;
};

// Orientation, copies and duplex take a mode: 0 get, 1 set.
enum : uint32_t { kPRGet = 0, kPRSet = 1 };

// The printer list, rebuilt from the printer-list library: the printers' names with their
// places in the enumeration as values; null when there never was a printer. A library or an
// entry that cannot be found reports kPRErrPrinter.
TKCollection* PREnumPrinters(PRcDevice* device);
// The name before the first comma of the "windows" "device" profile value, or the stored one.
uint32_t PRDeviceSelectDefault(PRcDevice* device);
// A printer of the list by its exact name: its device mode loaded and its device data made
// again; 0 (nothing changed) for a name that is not in the list.
uint32_t PRDeviceSelect(PRcDevice* device, const char* name);
void PRDeviceSetName(PRcDevice* device, const char* name);
// The port of the selected printer (a CUPS queue's device URI, "FILE:" for the PDF file
// printer), "" when the system does not list it.
std::string PRDeviceGetPort(PRcDevice* device);
// The device name that the driver's mode holds, cut at a whole character.
std::string PRDeviceDriverName(PRcDevice* device);
// The device mode of the printer (null: the selected one) through DocumentProperties: its size
// (mode 0), the driver's mode (mode 2), then the own copy merged into it (mode 10). The own copy
// survives reloads for the same driver and keeps the user's choices. 1, or 0 when nothing could
// be loaded.
uint32_t PRDeviceLoadMode(PRcDevice* device, const char* name);
// The mode reloaded and the device data released, so that it is made from the new mode.
uint32_t PRDeviceBeginDC(PRcDevice* device, const char* name);
// The device data of the printer (made from the device mode when absent); with raise a missing
// one reports kPRErrPrinter.
WGLHDCDATA PRDeviceGetDCData(PRcDevice* device, bool raise);
// A printer device context with the device mode, for a job (the caller deletes it), or 0.
HDC PRDeviceCreateDC(PRcDevice* device);

// A choice written into the own copy: the driver's mode and the device data are stale.
void PRDeviceChanged(PRcDevice* device, DWORD field);
void PRDeviceReloadIfNeeded(PRcDevice* device);
// The printer's own device context (of its device data); reports kPRErrPrinter without one.
HDC PRDeviceNativeDC(PRcDevice* device);

uint16_t PRDeviceOrientation(PRcDevice* device, uint32_t mode, uint16_t value);  // 256 or 257
int16_t PRDeviceCopies(PRcDevice* device, int16_t copies, uint32_t mode);
uint16_t PRDeviceCopiesToMake(PRcDevice* device);  // the copies the application prints itself
uint16_t PRDeviceDuplex(PRcDevice* device, uint32_t mode, uint16_t value);  // 256, 257 or 258
// Mode 0: the device's orientation into the settings; mode 1: the settings' orientation,
// copies and paper onto the device.
void PRDeviceApplySettings(PRcDevice* device, PRcSetObj* settings, uint32_t mode);

// A device mode that the print dialog chose, for the printer it names: the own copy takes it
// over (the caller keeps the block); a mode of another printer announces new device data. A
// mode without a spec version, or one that does not hold its own size, is refused (kPRErrPrinter).
void PRDeviceAdoptMode(PRcDevice* device, HGLOBAL mode, const char* name);

// Papers and bins. The paper list of a printer that is not one of the system's is "Letter".
void PRDeviceBuildPapers(PRcDevice* device);
uint32_t PRDeviceSetPaper(PRcDevice* device, int16_t id);  // 0 for a paper the printer lacks
int16_t PRDeviceFindPaperBySize(PRcDevice* device, const WGLRECT& twips);  // 1 (Letter) for none
int16_t PRDeviceFindPaperByName(PRcDevice* device, const char* name);  // -1 for none
struct PRPaperInfo {
    int16_t id = 0;
    std::string name;
    bool custom = false;
    int32_t height = 0, width = 0;  // twips
};
PRPaperInfo PRDevicePaperInfo(PRcDevice* device);
TKCollection* PRDevicePaperNames(PRcDevice* device);  // new lists, the caller's
TKCollection* PRDeviceBinNames(PRcDevice* device);
void PRDeviceSetBinByName(PRcDevice* device, const char* name);
std::string PRDeviceGetBinName(PRcDevice* device);
// The quality as the PRINT tool's words name it (high, medium, low, draft) or in dots per inch.
void PRDeviceSetQuality(PRcDevice* device, const char* text);
std::string PRDeviceGetQuality(PRcDevice* device);

// A text of the PRINT tool's module, empty when it has none.
std::string PRLoadText(uint32_t id);

// Length units of the page geometry.
enum : uint32_t { kPRUnitPixels = 0, kPRUnitTwips = 1, kPRUnitFine = 2, kPRUnitTenthMM = 3 };
// The page of the current paper in the unit (the printable area when the paper has no size).
void PRDevicePageSize(PRcDevice* device, WGLRECT* page, uint32_t unit, bool skip);
void PRDevicePrintableArea(PRcDevice* device, WGLRECT* area, uint32_t unit);
void PRConvertUnits(PRcDevice* device, WGLRECT* rect, uint32_t from, uint32_t to);
