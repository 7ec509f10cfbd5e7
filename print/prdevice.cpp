// The printer device: the printer list, the selected printer, its device modes and device data.
#include "print/prdevice.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32profile.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prsetobj.h"
#include "resources/printstringids.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps the selected printer's name, device mode and device data in step, and reads and writes the
// print choices through them. A choice goes into ownMode first; PRDeviceChanged then marks the
// driver's mode stale and drops the device data. The next call that starts with
// PRDeviceReloadIfNeeded merges ownMode into a new driverMode by way of PRDeviceBeginDC and
// PRDeviceLoadMode. PRDeviceGetDCData makes the device data again when it is next asked for.
// Pointers from DriverMode and OwnMode point into vectors that a reload can replace, so they have
// to be fetched after it.
constexpr uint32_t kDCDataFlags = 0x201;

// The printer-list library and its two entries, loaded once per device.
void FindEntries(PRcDevice* device)
{
    if (device->enumerate && device->properties) return;
    // The handle stays set even when an entry is missing, so a later call repeats only the lookup;
    // while the handle is 0 the load itself is tried again.
    if (!device->library) {
        uint16_t length = 0;
        const char* name = TKLoadString(kStrPrinterListLibrary, &length);
        std::string file = name ? std::string(name, length) : std::string();
        if (name) TKResourceRelease(name);
        device->library = file.empty() ? 0 : LoadLibraryA(file.c_str());
    }
    if (device->library) {
        device->enumerate =
            reinterpret_cast<PREnumPrintersFn>(GetProcAddress(device->library, "Prt2EnumPrinters"));
        device->properties =
            reinterpret_cast<PRDocumentPropertiesFn>(GetProcAddress(device->library, "DocumentProperties"));
    }
    if (!device->enumerate || !device->properties)
        TKReportError(kPRErrPrinter, nullptr, nullptr, nullptr, 0, 0);
}

// The comparison is exact, case included, and a null list holds no names.
bool InList(const TKCollection* list, const char* name)
{
    for (int32_t i = 0; list && i < int32_t(list->Count()); ++i)
        if (std::strcmp(TKCollectionGetName(list, i), name) == 0) return true;
    return false;
}

void ReleaseDCData(PRcDevice* device) { WGLReferenceDCData(&device->dcData, 0); }

// Papers and bins belong to one printer.
void ForgetPapers(PRcDevice* device)
{
    device->papers.clear();
    device->bins.clear();
    device->binsBuilt = false;
}

}  // namespace

void PRDeviceChanged(PRcDevice* device, DWORD field)
{
    // The field's bit in dmFields tells the driver that the value in the own copy is meant, so the
    // next merge takes it up. Nothing is reloaded here.
    device->OwnMode()->dmFields |= field;
    device->modeValid = false;
    ReleaseDCData(device);
}

void PRDeviceReloadIfNeeded(PRcDevice* device)
{
    // A failed reload leaves modeValid false, so the next call tries again. Without a stored name
    // nothing is loaded, and DriverMode may still be null afterwards.
    if (!device->modeValid && device->named) PRDeviceBeginDC(device, nullptr);
}

std::string PRLoadText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string copy = text ? std::string(text) : std::string();
    if (text) TKResourceRelease(text);
    return copy;
}

PRcDevice::PRcDevice(TKcNRoot* owner, PRcMgmtDSet* owningManager)
    : TKcDSet(0, owner, kTKModeBase), manager(owningManager)
{
    classTag = "PRDv";
    TKConstructed(this, 0);
}

PRcDevice::~PRcDevice()
{
    ReleaseDCData(this);
    // The list that PREnumPrinters returns is this one, so it must not be used after the device is
    // gone.
    delete printers;
    if (library) FreeLibrary(library);
}

const DEVMODEA* PRcDevice::DriverMode() const
{
    // Null until a whole DEVMODEA is held; a failed load empties the buffer and brings this back
    // to null.
    return driverMode.size() >= sizeof(DEVMODEA) ? reinterpret_cast<const DEVMODEA*>(driverMode.data())
                                                 : nullptr;
}

DEVMODEA* PRcDevice::OwnMode()
{
    // A zeroed block has dmSize 0, so the next successful size query in PRDeviceLoadMode finds the
    // sizes unequal and puts the driver's mode in its place.
    if (ownMode.size() < sizeof(DEVMODEA)) ownMode.assign(sizeof(DEVMODEA), 0);
    return reinterpret_cast<DEVMODEA*>(ownMode.data());
}

TKCollection* PREnumPrinters(PRcDevice* device)
{
    FindEntries(device);
    DWORD needed = 0, count = 0;
    // The first call has no buffer and serves only to learn the size needed; the second fills a
    // buffer of that size.
    device->enumerate(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(std::max<DWORD>(needed, 1));
    // When the enumeration fails the list from before stays as it was.
    if (!device->enumerate(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count))
        return device->printers;
    // An existing list is emptied and filled again in place, so the collection pointer stays the
    // same while its items do not.
    if (device->printers) TKPtrArrayDeleteAll(device->printers, 0);
    if (count && !device->printers) device->printers = new TKCollection(0, 0);
    const auto* records = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    // Records without a name are skipped but still counted: the names A, blank, B give A the value
    // 0 and B the value 2.
    for (DWORD i = 0; i < count; ++i)
        if (records[i].pPrinterName && *records[i].pPrinterName)
            TKCollectionAdd(device->printers, records[i].pPrinterName, int32_t(i), kTKItemOwnsName, 0);
    return device->printers;
}

std::string PRDeviceGetPort(PRcDevice* device)
{
    FindEntries(device);
    DWORD needed = 0, count = 0;
    // Level 2 is asked for here because the level 4 records of PREnumPrinters carry no port name.
    device->enumerate(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(std::max<DWORD>(needed, 1));
    if (!device->named ||
        !device->enumerate(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count))
        return {};
    const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (records[i].pPrinterName && device->printerName == records[i].pPrinterName)
            return records[i].pPortName ? records[i].pPortName : "";
    return {};
}

std::string PRDeviceDriverName(PRcDevice* device)
{
    PRDeviceReloadIfNeeded(device);
    const DEVMODEA* mode = device->DriverMode();
    if (!mode) return {};
    const auto* name = reinterpret_cast<const char*>(mode->dmDeviceName);
    // A name that fills the whole field has no terminating zero, so the scan is bounded by the
    // field's size.
    size_t length = strnlen(name, sizeof mode->dmDeviceName);
    // A name the field cut ends before its last whole character.
    if (length == sizeof mode->dmDeviceName)
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    return std::string(name, length);
}

uint32_t PRDeviceSelectDefault(PRcDevice* device)
{
    if (device->named) {
        // A copy, because the selection may assign printerName while the name passed in is still
        // in use.
        const std::string name = device->printerName;
        if (uint32_t selected = PRDeviceSelect(device, name.c_str())) return selected;
    }
    char profile[1024] = {};
    // The value reads name,driver,port: "Laser,winspool,Ne00:" leaves "Laser". The default ",,,"
    // leaves an empty name.
    GetProfileStringA("windows", "device", ",,,", profile, sizeof profile);
    if (char* comma = std::strchr(profile, ',')) *comma = 0;
    PRDeviceSetName(device, profile);
    const uint32_t loaded = PRDeviceLoadMode(device, nullptr);
    // The mode counts as stale although it was just loaded, so the next PRDeviceReloadIfNeeded
    // goes through PRDeviceBeginDC, which also releases any older device data.
    device->modeValid = false;
    return loaded;
}

uint32_t PRDeviceSelect(PRcDevice* device, const char* name)
{
    // The printers are enumerated anew here, so one that was added since the last call is found.
    if (!name || !InList(PREnumPrinters(device), name)) return 0;
    const uint32_t begun = PRDeviceBeginDC(device, name);
    if (begun) {
        // Only a successful load gets this far; otherwise the papers and bins of the printer
        // before are kept.
        ForgetPapers(device);
        PRDeviceBuildPapers(device);
        ReleaseDCData(device);
        PRDeviceGetDCData(device, true);
    }
    return begun;
}

void PRDeviceSetName(PRcDevice* device, const char* name)
{
    // The same name again returns at once and leaves usable as it was, without another look at the
    // list.
    if (name && device->named && device->printerName == name) return;
    // A null name means no printer, while an empty string counts as a stored name.
    device->named = name != nullptr;
    device->printerName = name ? name : "";
    device->usable = name && InList(device->printers ? device->printers : PREnumPrinters(device), name);
}

uint32_t PRDeviceLoadMode(PRcDevice* device, const char* name)
{
    const std::string printer = name ? std::string(name) : device->printerName;
    if (!name && !device->named) return 0;
    const TKCaught caught = TKCatch([&] {
        FindEntries(device);
        // With mode 0 the call returns the bytes the driver needs, its private part included; a
        // result smaller than the public structure is treated as a failure.
        const LONG size = device->properties(0, 0, printer.c_str(), nullptr, nullptr, kPRModeSize);
        if (size < LONG(sizeof(DEVMODEA))) TKThrow(kTKErrNotSupported);
        std::vector<BYTE> driver(size_t(size), 0);
        if (device->properties(0, 0, printer.c_str(), reinterpret_cast<DEVMODEA*>(driver.data()), nullptr,
                               kPRModeOutput) < 0)
            TKThrow(kTKErrNotSupported);
        const auto* own = reinterpret_cast<const DEVMODEA*>(device->ownMode.data());
        // An own copy of another total size does not fit this driver's buffer. With dmSize 156 and
        // dmDriverExtra 100 the copy has 256 bytes; a driver asking for 300 makes it start over
        // from the driver's mode.
        if (device->ownMode.size() >= sizeof(DEVMODEA) &&
            uint32_t(own->dmSize) + own->dmDriverExtra != uint32_t(size))
            device->ownMode.clear();
        if (device->ownMode.empty()) device->ownMode = driver;
        driver = device->ownMode;
        device->OwnMode()->dmFields |= kPRAppliedFields;
        auto* merged = reinterpret_cast<DEVMODEA*>(driver.data());
        if (device->properties(0, 0, printer.c_str(), merged, merged, kPRModeMerge) < 0)
            TKThrow(kTKErrNotSupported);
        // The new mode is stored only after the merge succeeded, and modeValid is set with it.
        device->driverMode = std::move(driver);
        device->modeSize = uint32_t(size);
        device->modeValid = true;
    });
    if (caught) device->driverMode.clear();
    return caught ? 0 : 1;
}

uint32_t PRDeviceBeginDC(PRcDevice* device, const char* name)
{
    const std::string printer = name ? std::string(name) : device->printerName;
    // The load comes before the name is stored, so a failure leaves the selected printer and its
    // device data alone.
    if (!PRDeviceLoadMode(device, printer.c_str())) return 0;
    ReleaseDCData(device);
    PRDeviceSetName(device, printer.c_str());
    return 1;
}

WGLHDCDATA PRDeviceGetDCData(PRcDevice* device, bool raise)
{
    // Made once and then handed out again until a release sets it to 0; without a driver's mode
    // none is made.
    if (!device->dcData && device->DriverMode()) {
        WGLDCDATADESC desc{};
        std::snprintf(desc.device, sizeof desc.device, "%s", device->printerName.c_str());
        desc.devmode = device->DriverMode();
        if (WGLHDCDATA made = WGLCreateDCData(&desc, kDCDataFlags)) {
            WGLReferenceDCData(&device->dcData, made);
        }
    }
    if (!device->dcData && raise) TKReportError(kPRErrPrinter, nullptr, nullptr, nullptr, 0, 0);
    return device->dcData;
}

HDC PRDeviceNativeDC(PRcDevice* device) { return WGLDCDataGetNativeContext(PRDeviceGetDCData(device, true)); }

HDC PRDeviceCreateDC(PRcDevice* device)
{
    PRDeviceReloadIfNeeded(device);
    // Returns 0 without reporting an error, so the caller has to check before starting a job.
    if (!device->usable || !device->DriverMode()) return 0;
    return CreateDCA(nullptr, device->printerName.c_str(), nullptr, device->DriverMode());
}

uint16_t PRDeviceOrientation(PRcDevice* device, uint32_t mode, uint16_t value)
{
    PRDeviceReloadIfNeeded(device);
    const DEVMODEA* driver = device->DriverMode();
    const uint16_t current =
        driver && driver->dmOrientation == DMORIENT_LANDSCAPE ? kPRLandscape : kPRPortrait;
    if (mode != kPRSet) return current;
    // A driver that does not offer orientation keeps its own, and the caller gets that one back.
    if (!driver || !(driver->dmFields & DM_ORIENTATION)) return current;
    const short wanted = value == kPRLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (value == kPRPortrait || value == kPRLandscape) {
        device->OwnMode()->dmFields |= DM_ORIENTATION;
        // Only a real change marks the mode stale, which spares a reload and new device data.
        if (device->OwnMode()->dmOrientation != wanted) {
            device->OwnMode()->dmOrientation = wanted;
            PRDeviceChanged(device, DM_ORIENTATION);
        }
    }
    return value;
}

int16_t PRDeviceCopies(PRcDevice* device, int16_t copies, uint32_t mode)
{
    PRDeviceReloadIfNeeded(device);
    const DEVMODEA* driver = device->DriverMode();
    if (mode == kPRGet) return driver ? driver->dmCopies : 1;
    if (mode != kPRSet) return copies;
    // The copies are made in one place only. For 3 copies, a driver with DM_COPIES gets dmCopies 3
    // and the application prints once; otherwise copiesToMake becomes 3. Zero or less counts as 1
    // there.
    if (driver && (driver->dmFields & DM_COPIES)) {
        if (device->OwnMode()->dmCopies != copies) {
            device->OwnMode()->dmCopies = copies;
            PRDeviceChanged(device, DM_COPIES);
            device->copiesToMake = 1;
        }
    } else {
        device->copiesToMake = uint16_t(std::max<int16_t>(copies, 1));
    }
    return copies;
}

uint16_t PRDeviceCopiesToMake(PRcDevice* device)
{
    PRDeviceReloadIfNeeded(device);
    const DEVMODEA* driver = device->DriverMode();
    return driver && (driver->dmFields & DM_COPIES) ? 1 : device->copiesToMake;
}

uint16_t PRDeviceDuplex(PRcDevice* device, uint32_t mode, uint16_t value)
{
    PRDeviceReloadIfNeeded(device);
    const DEVMODEA* driver = device->DriverMode();
    if (mode == kPRGet) {
        const short duplex = driver ? driver->dmDuplex : 0;
        // Without a driver's mode, or with any other duplex value, the answer is 256, one-sided.
        return duplex == DMDUP_VERTICAL ? 257 : duplex == DMDUP_HORIZONTAL ? 258 : 256;
    }
    // A driver that cannot print on both sides leaves the own copy untouched and answers 256,
    // whatever was asked for.
    if (mode != kPRSet || !driver || !(driver->dmFields & DM_DUPLEX)) return 256;
    device->OwnMode()->dmDuplex = value == 257   ? DMDUP_VERTICAL
                                  : value == 258 ? DMDUP_HORIZONTAL
                                                 : DMDUP_SIMPLEX;
    PRDeviceChanged(device, DM_DUPLEX);
    return value;
}

void PRDeviceApplySettings(PRcDevice* device, PRcSetObj* settings, uint32_t mode)
{
    if (mode == 0) {
        settings->orientation = PRDeviceOrientation(device, kPRGet, 0);
    } else if (mode == 1) {
        // Orientation and copies each reload a stale mode before they write, so the orientation is
        // already merged when the copies are set. Modes other than 0 and 1 do nothing.
        PRDeviceOrientation(device, kPRSet, settings->orientation);
        PRDeviceCopies(device, int16_t(settings->pages[kPRCopies]), kPRSet);
        PRDeviceSetPaper(device, int16_t(settings->pages[kPRPaper]));
    }
}

void PRDeviceAdoptMode(PRcDevice* device, HGLOBAL mode, const char* name)
{
    // GlobalSize bounds what may be read: a mode with dmSize 156 and dmDriverExtra 100 needs a
    // block of at least 256 bytes.
    const size_t bytes = GlobalSize(mode);
    const auto* adopted = static_cast<const DEVMODEA*>(GlobalLock(mode));
    // A mode that does not hold its own size is no printer's.
    const bool whole = adopted && bytes >= sizeof(DEVMODEA) && adopted->dmSpecVersion != 0 &&
                       adopted->dmSize >= sizeof(DEVMODEA) &&
                       size_t(adopted->dmSize) + adopted->dmDriverExtra <= bytes;
    if (!whole) {
        if (adopted) GlobalUnlock(mode);
        TKReportError(kPRErrPrinter, nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    // Has to be worked out before PRDeviceSetName replaces the name it compares with.
    const bool other = device->named && (!name || device->printerName != name);
    PRDeviceSetName(device, name);
    const auto* first = reinterpret_cast<const BYTE*>(adopted);
    // The bytes are copied while the block is still locked, since the pointer may not be used
    // after the unlock.
    device->ownMode.assign(first, first + adopted->dmSize + adopted->dmDriverExtra);
    GlobalUnlock(mode);
    device->driverMode = device->ownMode;
    device->modeSize = uint32_t(device->ownMode.size());
    if (device->OwnMode()->dmPaperSize == DMPAPER_USER) PRDeviceBuildPapers(device);
    if (other) {
        ReleaseDCData(device);
        ForgetPapers(device);
        // The chosen mode is taken as valid without a merge, and the new device data is made from
        // it before the notice that carries it goes out.
        device->modeValid = true;
        WGLHDCDATA data = PRDeviceGetDCData(device, true);
        if (device->manager) device->manager->part.PostNotice(kSHNoticePrinterChanged, data);
    } else {
        // For the same printer, or when none was named before, the adopted copy goes through the
        // driver's merge.
        PRDeviceBeginDC(device, name);
    }
}
