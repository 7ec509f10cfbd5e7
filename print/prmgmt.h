// The print manager (PRcMgmtDSet): the application's one object that knows the printers. The
// application answers the print-management trait with its management part, which serves the
// printing commands and the printer properties by id, tells the views the printer's device data
// (CEPrintDevices) and is the link part that its listeners hear printing through. It keeps the
// printer device and its own default settings, both made on first need.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "udf/ufwidth.h"

#include <cstdint>

class PRcDevice;
class PRPreviewLink;
class PRcSetObj;
class TKcTool;

class PRcMgmtDSet final : public TKcDSet {
public:
    PRcMgmtDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~PRcMgmtDSet() override;  // the default settings and the device

    // The management part for its trait and the link trait; the class and the data set's ids.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kPRcMgmtDSetId; }
    uint32_t GetOleClassTag() override { return 0x29130071; }
    TKcObject* GetNamedObject() override { return TKGetNamedObject(this); }
    void GetTypeName(char* buffer, size_t size) override;  // "Print"

    class MgmtPart final : public CEPrintDevices, public TKcLinkIface {
    public:
        explicit MgmtPart(PRcMgmtDSet* manager) : manager_(manager) {}
        void Invoke(TKMemberCall& call) override;
        // The current printer's device data; made (with the printer chosen) only when asked to.
        WGLHDCDATA PrinterDeviceData(bool create) override;
        TKcObject* GetNamedObject() override { return manager_; }
        PRcMgmtDSet* Manager() const { return manager_; }

    private:
        PRcMgmtDSet* manager_;
    };

    MgmtPart part{this};
    TKcTool* tool = nullptr;  // set by the class factory
    PRcDevice* device = nullptr;
    PRcSetObj* defaults = nullptr;
    uint32_t toFile = 0;  // the print dialog's choice to print to a file
    PRPreviewLink* preview = nullptr;  // the open preview, set by it while it is open
    uint32_t announced = 0;  // the device-data notice was posted
    uint32_t hideGuides = 0;  // the preview's page guides are left out
};

// The application's print manager, made on the first ask; null when the PRINT tool is absent.
PRcMgmtDSet* PRGetManager();
// The device, made on first need; with select the default printer is chosen when printers exist.
PRcDevice* PRGetPrinterDevice(PRcMgmtDSet* manager, bool select);
uint32_t PRPrintersExist(PRcMgmtDSet* manager);
// The printer's device data: with want the data of the selected printer (the default printer is
// chosen once per process), else only what exists; the first data made is announced
// (kSHNoticePrinterChanged). goOn 0 stops after the announcement.
WGLHDCDATA PRGetPrinterDeviceData(PRcMgmtDSet* manager, bool want, bool goOn);
// The device when printers exist and the selected one has device data, else null.
PRcDevice* PRReadyDevice(PRcMgmtDSet* manager);
// The manager's default settings (kind 2), filled from the stored defaults on first need.
PRcSetObj* PRManagerDefaultSettings(PRcMgmtDSet* manager);
