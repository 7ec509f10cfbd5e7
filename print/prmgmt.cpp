// The print manager: the printer device, the default settings and the printer properties; its
// commands are the printing commands' (prcommands.h).
#include "print/prmgmt.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "print/prcommands.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prsetobj.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include <cstdio>

namespace {

// The selection of the default printer on the first request for device data, once a process.
bool gSelectDefault = true;

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// The application's current document, or null.
TKcObject* ActiveDocument()
{
    VRDcAppl* app = VRDGetApp();
    return app ? TKAppGetActiveDocument(app) : nullptr;
}

// Null without an application, or without an active document.
PRcSetObj* ActiveSettings()
{
    TKcObject* doc = ActiveDocument();
    return doc ? PRSettingsOf(doc) : nullptr;
}

// PRReadyDevice runs first because it makes the device that the next line reads. A device can
// exist without being ready: reading a name or quality needs a ready one, while setting needs only
// the device, so a printer can be chosen when none is usable yet.
void PrinterProperty(PRcMgmtDSet* manager, TKMemberCall& call)
{
    const bool ready = PRReadyDevice(manager) != nullptr;
    PRcDevice* device = manager->device;
    TKValue* value = call.value;
    switch (call.id) {
    case kVRDPropPrinterName:
    case kPRPropCurrentPrinter:
        if (call.reason == kTKCallSet) {
            // An empty value passes a null name on to the selection.
            const char* name = (value->flags & kTKValEmpty) ? nullptr : TKValueText(value);
            // A failed selection is reported, but the notifications and the stale mark below still
            // follow.
            if (!device || !PRDeviceSelect(device, name)) Report(kPRErrPrinter);
            // Both properties answer with the same printer name, so a change of one is a change of
            // both.
            VRDNotifyPropertyChanged(kVRDPropPrinterName);
            VRDNotifyPropertyChanged(kPRPropCurrentPrinter);
            // The document's paper measures are the old printer's until read again.
            if (PRcSetObj* settings = ActiveSettings()) settings->flags |= kPRSetPaperStale;
            manager->part.PostNotice(kSHNoticePrinterChanged, PRGetPrinterDeviceData(manager, true, false));
        } else if (call.reason == kTKCallGet) {
            // Cleared first, so that without a ready printer the answer is an empty value.
            TKValueClear(value);
            if (ready) TKValueSetString(value, device->printerName.c_str(), 0);
        }
        return;
    case kPRPropPrinterQuality:
        if (call.reason == kTKCallGet) {
            TKValueClear(value);
            if (ready) TKValueSetString(value, PRDeviceGetQuality(device).c_str(), 0);
        } else if (call.reason == kTKCallSet && device) {
            PRDeviceSetQuality(device, (value->flags & kTKValEmpty) ? nullptr : TKValueText(value));
        }
        return;
    case kPRPropPrinterNames:
        // The list can only be read; for another reason the value is left untouched.
        if (call.reason != kTKCallGet) return;
        TKValueClear(value);
        if (TKCollection* list = device ? PREnumPrinters(device) : nullptr)
            TKValueSet(value, reinterpret_cast<uintptr_t>(list), kTKValCollection);
        return;
    default:
        return;
    }
}

}  // namespace

// The base is built with kTKModeBase, and the caller's own mode goes to TKConstructed at the end,
// when the members and the class tag are set.
PRcMgmtDSet::PRcMgmtDSet(TKcTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(0, owner, kTKModeBase), tool(owningTool)
{
    classTag = "PRMg";
    TKConstructed(this, mode);
}

// The manager owns both objects. Either may still be null if it was never asked for, which delete
// accepts.
PRcMgmtDSet::~PRcMgmtDSet()
{
    delete defaults;
    delete device;
}

// The part is a member and not a base, so the traits answer with an address inside this object.
// Each result is converted to the exact type its caller casts the void pointer back to, as
// PRGetManager does with CEPrintDevices; another type could give a wrong address.
void* PRcMgmtDSet::CastTo(TKClassId id)
{
    if (id == kCEPrintManagerIface) return static_cast<CEPrintDevices*>(&part);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(&part);
    if (id == kPRcMgmtDSetId) return static_cast<TKcObject*>(this);
    return TKcDSet::CastTo(id);
}

void PRcMgmtDSet::GetTypeName(char* buffer, size_t size)
{
    if (size) std::snprintf(buffer, size, "%s", "Print");
}

// Commands go to PRManagerCommand and the default settings are answered here, where a set is
// ignored; the remaining ids go to PrinterProperty.
void PRcMgmtDSet::MgmtPart::Invoke(TKMemberCall& call)
{
    PRcMgmtDSet* m = manager_;
    if (call.reason == kTKCallCommand) {
        PRManagerCommand(m, call);
        return;
    }
    if (call.id == kPRPropDefaultPrintSettings) {
        if (call.reason == kTKCallGet) {
            TKValueClear(call.value);
            // The pointer becomes a TKcObject before it becomes an integer, since a number can't
            // be adjusted to the base class later.
            TKValueSet(call.value,
                       reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(PRManagerDefaultSettings(m))),
                       kTKValObject);
        }
        return;
    }
    PrinterProperty(m, call);
}

WGLHDCDATA PRcMgmtDSet::MgmtPart::PrinterDeviceData(bool create)
{
    if (create) return PRGetPrinterDeviceData(manager_, true, true);
    // Without create this only looks: no device is made and no notice is posted.
    return manager_->device ? manager_->device->dcData : 0;
}

PRcMgmtDSet* PRGetManager()
{
    TKcAppl* app = TKGetApp();
    auto* part = app ? static_cast<CEPrintDevices*>(app->QueryIface(kCEPrintManagerIface)) : nullptr;
    // Null also when the trait is answered by something other than this class's part.
    auto* own = dynamic_cast<PRcMgmtDSet::MgmtPart*>(part);
    return own ? own->Manager() : nullptr;
}

PRcDevice* PRGetPrinterDevice(PRcMgmtDSet* manager, bool select)
{
    if (!manager->device) {
        // The device is stored before PRPrintersExist is called, because that function comes back
        // here for it; the nested call finds it and the recursion ends. Select counts only in the
        // call that makes the device.
        manager->device = new (kTKAllocTracked, kTKGeneralPool) PRcDevice(manager, manager);
        if (select && PRPrintersExist(manager)) PRDeviceSelectDefault(manager->device);
    }
    return manager->device;
}

uint32_t PRPrintersExist(PRcMgmtDSet* manager)
{
    // Asks without select, so that testing for printers never chooses one.
    PRcDevice* device = PRGetPrinterDevice(manager, false);
    return device && PREnumPrinters(device) ? 1 : 0;
}

WGLHDCDATA PRGetPrinterDeviceData(PRcMgmtDSet* manager, bool want, bool goOn)
{
    PRcDevice* device = PRGetPrinterDevice(manager, want);
    if (!device) return 0;
    if (!device->dcData && !manager->announced) {
        // Set before the notice, whose argument calls this function again: the nested call then
        // skips this block and goes on to fetch the data. It also keeps the announcement to one
        // per manager.
        manager->announced = 1;
        manager->part.PostNotice(kSHNoticePrinterChanged, PRGetPrinterDeviceData(manager, true, false));
        if (!goOn) return 0;
    }
    if (!want) return device->dcData;
    if (!PRPrintersExist(manager)) return 0;
    // Later calls, from whichever manager, keep the printer chosen since. The flag is cleared only
    // when printers exist, so a process that starts with none still gets its default once one
    // appears.
    if (gSelectDefault) {
        PRDeviceSelectDefault(device);
        gSelectDefault = false;
    }
    return PRDeviceGetDCData(device, false);
}

PRcSetObj* PRManagerDefaultSettings(PRcMgmtDSet* manager)
{
    if (!manager->defaults) {
        TKcObject* made =
            manager->tool ? manager->tool->CreateObject(kPRcSetObjId, manager, nullptr, 0) : nullptr;
        // If there is no tool or the object can't be made, defaults stays null and the next call
        // tries again.
        manager->defaults = TKCastTo<PRcSetObj>(made, kPRcSetObjId);
        if (!manager->defaults) return nullptr;
        manager->defaults->kind = kPRKindDefault;
        // The settings are stored before they are filled: PRReadyDevice may post the printer
        // notice, and a request coming back here meanwhile finds this object and makes no second
        // one. The device passed may be null.
        PRSettingsLoadDefaults(manager->defaults, PRReadyDevice(manager));
    }
    return manager->defaults;
}

PRcDevice* PRReadyDevice(PRcMgmtDSet* manager)
{
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    if (!device || !PRPrintersExist(manager)) return nullptr;
    // Called for its announcement, not its result; the data itself is asked for in the next line.
    PRGetPrinterDeviceData(manager, false, true);
    return PRDeviceGetDCData(device, false) ? device : nullptr;
}
