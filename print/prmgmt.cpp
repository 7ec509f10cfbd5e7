// The print manager: the printer device, the default settings, the printer properties and the
// Print command.
#include "print/prmgmt.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewset.h"
#include "platform/win32/w32gdi.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prpreviewcommand.h"
#include "print/prprintdialog.h"
#include "print/prprintpages.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "resources/printstringids.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrddocinfo.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include <cstdio>
#include <string>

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

// The document's LastPrintedVal: the local date and time now, as a date serial number.
void StampPrinted(TKcObject* doc)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetReal(&value, VRDDocSerialNow());
    TKSetById(doc, 0, kVRDDocLastPrintedVal, &value, 0);
    TKValueClear(&value);
}

PRcSetObj* ActiveSettings()
{
    TKcObject* doc = ActiveDocument();
    return doc ? PRSettingsOf(doc) : nullptr;
}

void PrinterProperty(PRcMgmtDSet* manager, TKMemberCall& call)
{
    const bool ready = PRReadyDevice(manager) != nullptr;
    PRcDevice* device = manager->device;
    TKValue* value = call.value;
    switch (call.id) {
    case kVRDPropPrinterName:
    case kPRPropCurrentPrinter:
        if (call.reason == kTKCallSet) {
            const char* name = (value->flags & kTKValEmpty) ? nullptr : TKValueText(value);
            if (!device || !PRDeviceSelect(device, name)) Report(kPRErrPrinter);
            VRDNotifyPropertyChanged(kVRDPropPrinterName);
            VRDNotifyPropertyChanged(kPRPropCurrentPrinter);
            // The document's paper measures are the old printer's until read again.
            if (PRcSetObj* settings = ActiveSettings()) settings->flags |= kPRSetPaperStale;
            manager->part.PostNotice(kSHNoticePrinterChanged, PRGetPrinterDeviceData(manager, true, false));
        } else if (call.reason == kTKCallGet) {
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

PRcMgmtDSet::PRcMgmtDSet(TKcTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(0, owner, kTKModeBase), tool(owningTool)
{
    classTag = "PRMg";
    TKConstructed(this, mode);
}

PRcMgmtDSet::~PRcMgmtDSet()
{
    delete defaults;
    delete device;
}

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

void PRcMgmtDSet::MgmtPart::Invoke(TKMemberCall& call)
{
    PRcMgmtDSet* m = manager_;
    if (call.reason == kTKCallCommand) {
        switch (call.id) {
        case kVRDCmdPrint:
            if (PRcSetObj* settings = ActiveSettings(); settings && PRAskPrintDialog(m, settings))
                PRManagerPrint(m);
            return;
        case kPRCmdPreview:
            PRPreviewCommand(m);
            return;
        case kPRCmdPrintScript:
        case kPRCmdPrintOut:
            PRManagerPrint(m);
            return;
        default:
            return;
        }
    }
    if (call.id == kPRPropDefaultPrintSettings) {
        if (call.reason == kTKCallGet) {
            TKValueClear(call.value);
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
    return manager_->device ? manager_->device->dcData : 0;
}

PRcMgmtDSet* PRGetManager()
{
    TKcAppl* app = TKGetApp();
    auto* part = app ? static_cast<CEPrintDevices*>(app->QueryIface(kCEPrintManagerIface)) : nullptr;
    auto* own = dynamic_cast<PRcMgmtDSet::MgmtPart*>(part);
    return own ? own->Manager() : nullptr;
}

PRcDevice* PRGetPrinterDevice(PRcMgmtDSet* manager, bool select)
{
    if (!manager->device) {
        manager->device = new (kTKAllocTracked, kTKGeneralPool) PRcDevice(manager, manager);
        if (select && PRPrintersExist(manager)) PRDeviceSelectDefault(manager->device);
    }
    return manager->device;
}

uint32_t PRPrintersExist(PRcMgmtDSet* manager)
{
    PRcDevice* device = PRGetPrinterDevice(manager, false);
    return device && PREnumPrinters(device) ? 1 : 0;
}

WGLHDCDATA PRGetPrinterDeviceData(PRcMgmtDSet* manager, bool want, bool goOn)
{
    PRcDevice* device = PRGetPrinterDevice(manager, want);
    if (!device) return 0;
    if (!device->dcData && !manager->announced) {
        manager->announced = 1;
        manager->part.PostNotice(kSHNoticePrinterChanged, PRGetPrinterDeviceData(manager, true, false));
        if (!goOn) return 0;
    }
    if (!want) return device->dcData;
    if (!PRPrintersExist(manager)) return 0;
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
        manager->defaults = TKCastTo<PRcSetObj>(made, kPRcSetObjId);
        if (!manager->defaults) return nullptr;
        manager->defaults->kind = kPRKindDefault;
        PRSettingsLoadDefaults(manager->defaults, PRReadyDevice(manager));
    }
    return manager->defaults;
}

PRcDevice* PRReadyDevice(PRcMgmtDSet* manager)
{
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    if (!device || !PRPrintersExist(manager)) return nullptr;
    PRGetPrinterDeviceData(manager, false, true);
    return PRDeviceGetDCData(device, false) ? device : nullptr;
}

int32_t PRManagerPrint(PRcMgmtDSet* manager)
{
    TKcObject* doc = ActiveDocument();
    PRcSetObj* settings = doc ? PRSettingsOf(doc) : nullptr;
    if (!settings) Report(kPRErrPrinter);
    manager->part.PostNotice(kPRNoticeStartPrint, 0);
    // A run the print dialog sent to a file goes there while it lasts.
    const bool toFile = manager->toFile != 0;
    if (toFile) settings->options |= kPROptionOutputToFile;
    // Whatever stops the run after its start, its end is told, the printer's context goes and
    // the output is the printer's again.
    HDC printer = 0;
    int32_t pages = 0;
    const TKCaught caught = TKCatch([&] {
        PRSettingsResolve(settings, 0);
        TKcSafeObj* source = PRGetSource(settings);
        auto* printable =
            source ? static_cast<PRcPrintable*>(source->QueryIface(kPRTraitPrintable)) : nullptr;
        // A worksheet's page views are made by the worksheet of the source's (or its first
        // range's) first sheet.
        TDcRange* range = SHRangeOf(source);
        if (auto* members = source && !range
                                ? static_cast<TKcViewSetMembers*>(source->CastTo(kTKTraitViewSetMembers))
                                : nullptr;
            members && members->Count() > 0)
            range = SHRangeOf(members->At(0));
        SHcMVDS* worksheet = range ? SHRangeOwnerSheet(range) : nullptr;
        PRcDevice* device = PRGetPrinterDevice(manager, true);
        PRGetPrinterDeviceData(manager, true, true);
        if (!printable || !device->usable) Report(kPRErrPrinter);
        PRDeviceApplySettings(device, settings, 1);
        printer = PRDeviceCreateDC(device);
        if (!printer) Report(kPRErrPrinter);

        // The job is named as the document is.
        char name[256] = {};
        if (auto* named = TKCastTo<TKcNRoot>(doc, kTKcNRootId)) named->GetName(name, sizeof name);
        // The headers' file name is the name part of the document's file name.
        std::string fileName;
        if (VRDFileName* file = VRDDocGetFileName(doc))
            if (const char* part = file->GetName()) fileName = part;
        PRPrintSetup setup;
        setup.printer = printer;
        setup.title = name;
        setup.fileName = fileName.c_str();
        setup.settings = settings;
        setup.viewFactory = worksheet;
        setup.copies = PRDeviceCopiesToMake(device);
        const std::string file = PRLoadText(kStrPrintFileOutput);
        if (settings->options & kPROptionOutputToFile) setup.output = file.c_str();
        pages = PRPrintPages(printable, setup);
    });
    if (printer) DeleteDC(printer);
    if (toFile) {
        manager->toFile = 0;
        settings->options &= ~kPROptionOutputToFile;
    }
    if (pages == SP_USERABORT) manager->part.PostNotice(kPRNoticeCancelPrint, 0);
    manager->part.PostNotice(kPRNoticeEndPrint, 0);
    if (caught) TKThrow(caught.code);
    if (pages < 0 && pages != SP_USERABORT) Report(kPRErrPrinter);
    if (pages > 0) StampPrinted(doc);
    return pages;
}
