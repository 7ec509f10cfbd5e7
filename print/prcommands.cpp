// The print manager's commands: the print run, the print dialog and the quick roads.
#include "print/prcommands.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewset.h"
#include "framework/windows/tkwfindup.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32gdi.h"
#include "print/prdevice.h"
#include "print/prdialogrecord.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prpreviewcommand.h"
#include "print/prpreviewlink.h"
#include "print/prprintdialog.h"
#include "print/prprintpages.h"
#include "print/prsetmgmt.h"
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
#include "shell/vrdmenus.h"
#include "shell/vrdsystemtool.h"

#include <string>

namespace {

// The page set-up and the named settings dialogs, over the document's settings manager.
constexpr uint32_t kPageSetupDialog = 7680, kNamedSettingsDialog = 7681;
// Set by the commands as a user's choice is: no undo step of its own.
constexpr uint32_t kSetQuietly = 1;

// Callers go straight on to use what they have just tested, such as the settings or the printer's
// device context, so they count on this call to throw and not to return.
void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// Null without an application as well as without an open document; ActiveSettings turns both into
// the same printer error.
TKcObject* ActiveDocument()
{
    VRDcAppl* app = VRDGetApp();
    return app ? TKAppGetActiveDocument(app) : nullptr;
}

// The active document's working settings; kPRErrPrinter without a document.
PRcSetObj* ActiveSettings()
{
    PRcSetObj* settings = PRSettingsOf(ActiveDocument());
    if (!settings) Report(kPRErrPrinter);
    return settings;
}

// Sets a numeric property through its id. Flags of 0 make it an ordinary change, kSetQuietly one
// without an undo step. The value record has to be initialised before it is filled and cleared
// after the set.
void SetNumber(TKcObject* object, uint32_t id, uint32_t number, uint32_t flags = 0)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, number, kTKValLong);
    TKSetById(object, 0, id, &value, flags);
    TKValueClear(&value);
}

void SetObject(TKcObject* object, uint32_t id, TKcSafeObj* to)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The pointer is converted to its TKcObject base before it becomes a number, because a reader
    // of an object value, such as ScriptObject, turns the payload back into a TKcObject pointer.
    // With another base the address could differ. A null object gives a payload of 0.
    TKValueSet(&value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(to)), kTKValObject);
    TKSetById(object, 0, id, &value, 0);
    TKValueClear(&value);
}

// Does nothing without an application. The command runs before this returns, so callers set what
// is to be printed first and end their hold on the preview before calling it.
void Execute(uint32_t command)
{
    if (TKcAppl* app = TKGetApp()) TKExecuteCommand(app, nullptr, command, nullptr, 0, 0, 0);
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

// The open preview's refreshes held while a command changes several settings.
class Suspended {
public:
    // The preview is read once here, so the release in the destructor goes to the same object that
    // was suspended. Without an open preview both ends do nothing.
    explicit Suspended(PRcMgmtDSet* manager) : preview_(manager->preview)
    {
        if (preview_) preview_->Suspend(true);
    }
    ~Suspended()
    {
        if (preview_) preview_->Suspend(false);
    }
    // A copy would release the preview a second time, while the first holder still counts on it
    // being held.
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

private:
    PRPreviewLink* preview_;
};

// The open preview shows its pages again when a change asked for it.
void RefreshPreview(PRcMgmtDSet* manager)
{
    // Called after a Suspended scope has closed, so that the refresh is not itself held back. A
    // preview nobody asked to refresh is left as it is.
    if (PRPreviewLink* preview = manager->preview; preview && preview->RefreshAsked()) preview->Refresh();
}

// What watches the application's modal commands, told while the print dialog is up.
class DialogHold {
public:
    DialogHold()
    {
        // A search that throws is swallowed and leaves this null; the dialog then runs with nobody
        // told, and the destructor skips its call too.
        TKcObject* serving = nullptr;
        if (TKcAppl* app = TKGetApp())
            TKCatch([&] { TKFindClassObjectIn(app, kVRDIfaceDialogWatch, &serving, nullptr); });
        watch_ = serving ? static_cast<VRDDialogWatch*>(serving->QueryIface(kVRDIfaceDialogWatch)) : nullptr;
        if (watch_) watch_->DialogUp(1);
    }
    ~DialogHold()
    {
        if (watch_) watch_->DialogDown(0);
    }
    DialogHold(const DialogHold&) = delete;
    DialogHold& operator=(const DialogHold&) = delete;

private:
    VRDDialogWatch* watch_ = nullptr;
};

// The page set-up or the named settings dialog over the settings' manager: its answer.
uint16_t RunSettingsDialog(PRcSetObj* settings, uint32_t dialog)
{
    VRDcAppl* app = VRDGetApp();
    if (!app) return 0;
    app->CastTo(kTKIfaceAppDialogs);  // the dialog manager is made on first use
    auto* manager = dynamic_cast<DLGcMgr*>(app->dialogManager);
    // Without an application or a dialog manager the answer is 0 and no dialog is shown.
    if (!manager) return 0;
    return manager->ShowDialog(dialog, nullptr, settings->owner, 0);
}

// Prints the resolved source on the prepared printer: the pages printed or the spooler's result.
int32_t PrintSource(PRcMgmtDSet* manager, PRcSetObj* settings, TKcObject* doc)
{
    TKcSafeObj* source = PRGetSource(settings);
    auto* printable = source ? static_cast<PRcPrintable*>(source->QueryIface(kPRTraitPrintable)) : nullptr;
    // A worksheet's page views are made by the worksheet of the source's (or its first range's)
    // first sheet.
    TDcRange* range = SHRangeOf(source);
    if (auto* members = source && !range
                            ? static_cast<TKcViewSetMembers*>(source->CastTo(kTKTraitViewSetMembers))
                            : nullptr;
        members && members->Count() > 0)
        range = SHRangeOf(members->At(0));
    // Stays null when neither the source nor its first member is a range; the pages are then
    // printed without a worksheet to make their views.
    SHcMVDS* worksheet = range ? SHRangeOwnerSheet(range) : nullptr;
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    if (!printable || !device->usable) Report(kPRErrPrinter);
    HDC printer = PRDeviceCreateDC(device);
    if (!printer) Report(kPRErrPrinter);

    // The job is named as the document is; the headers' file name is the name part of its file.
    char name[256] = {};
    if (auto* named = TKCastTo<TKcNRoot>(doc, kTKcNRootId)) named->GetName(name, sizeof name);
    // The name part is copied into a local string, since the set-up below takes plain pointers.
    // This string, the title buffer and the output text must all outlive the call that prints the
    // pages.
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
    // Loaded even when no file is wanted, so that the string lives in the function's scope and not
    // in that of the test below, where its pointer would dangle before printing starts.
    const std::string file = PRLoadText(kStrPrintFileOutput);
    if (settings->options & kPROptionOutputToFile) setup.output = file.c_str();
    int32_t pages = 0;
    // An error is caught only so that the device context is deleted on every way out; it is thrown
    // again right after that.
    const TKCaught caught = TKCatch([&] { pages = PRPrintPages(printable, setup); });
    DeleteDC(printer);
    if (caught) TKThrow(caught.code);
    return pages;
}

// The print dialog itself for the print and printer kinds: its result, the record edited.
uint16_t AskDialog(PRcMgmtDSet* manager, PRcSetObj* settings, uint8_t kind)
{
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    if (PRGetPrinterDeviceData(manager, true, true)) PRDeviceApplySettings(device, settings, 1);
    // The dialog and the print see current values.
    if (kind == kPRDialogPrint) CMRecalcIfNeeded(0);
    // The record as first filled is kept beside the edited one, because PRDialogApply takes both.
    PRDialogRecord old{};
    TKcSafeObj* selection = PRDialogFill(settings, kind, &old, device);
    PRDialogRecord edited = old;
    PRDialogChoices choices;
    const uint16_t result = PRRunPrintDialog(device, kind, &edited, &choices);
    // Stored before the result is looked at. PRActOnDialogResult picks the print command by it,
    // and PRPrintRun reads it and resets it once the run is over.
    manager->toFile = choices.toFile ? 1 : 0;
    if (kind == kPRDialogPrinter) {
        {
            // The inner scope ends the hold before the refresh that follows.
            Suspended held(manager);
            PRDialogApply(manager, settings, kind, old, edited);
        }
        RefreshPreview(manager);
        return result;
    }
    {
        Suspended held(manager);
        PRDialogApply(manager, settings, kind, old, edited);
        // Collated copies are passes of one copy each; chosen whenever the dialog was not
        // cancelled, so that the same choices accepted again print as before.
        if (result != kPRDialogCancel && result != kPRDialogFailed) {
            settings->collatedPasses = choices.collatedCopies;
            // Three collated copies become three passes with the copies property at 1; leaving it
            // at 3 would ask for three copies in each pass. With 0 or 1 passes the copies property
            // stays as the dialog set it.
            if (choices.collatedCopies >= 2) SetNumber(settings, kPRPropCopies, 1, kSetQuietly);
            if (kind == kPRDialogScriptPrint) {
                // A script's print keeps its choice in a property of its own, so the one used by
                // ordinary printing is not changed.
                SetNumber(settings, kPRPropPrintWhatScript, edited.printWhat);
            } else {
                if (selection && edited.printWhat == kPRPrintWhatSelection)
                    SetObject(settings, kPRPropPrintSelection, selection);
                SetNumber(settings, kVRDPropPrintWhat, edited.printWhat);
            }
        }
    }
    // When the user asked for the preview, the refresh is left out: for the print kind,
    // PRActOnDialogResult runs the preview command next.
    if (result != kPRDialogShowPreview) RefreshPreview(manager);
    return result;
}

// Settles what is printed before the dialog opens. A selection is stored with its object;
// otherwise an open preview keeps the settings' own choice, and without a preview the resolved
// kind is used.
uint16_t PageSetup(PRcMgmtDSet* manager, PRcSetObj* settings)
{
    const PRPrintWhatAnswer resolved = PRResolvePrintWhat(settings);
    uint16_t answer = 0;
    {
        Suspended held(manager);
        uint16_t kind = resolved.kind;
        if (kind != kPRPrintWhatSelection && manager->preview) kind = settings->printWhat;
        if (kind == kPRPrintWhatSelection) SetObject(settings, kPRPropPrintSelection, resolved.object);
        SetNumber(settings, kVRDPropPrintWhat, kind);
        // Run inside the hold, so changes made in the dialog do not redraw the preview one by one.
        answer = RunSettingsDialog(settings, kPageSetupDialog);
    }
    // Asked for whatever the dialog answered. The preview pointer is read again here and not
    // carried over from before the dialog.
    if (manager->preview) manager->preview->AskRefresh();
    RefreshPreview(manager);
    settings->flags &= ~kPRSetScriptRun;
    return answer;
}

void QuickPrintSelection(PRcMgmtDSet* manager, PRcSetObj* settings)
{
    auto* view = TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId);
    // A view that is not also a TKcNRoot cannot be taken as the selection; the command then ends
    // without a message and changes nothing.
    if (!view || !TKCastTo<TKcNRoot>(view, kTKcNRootId)) return;
    {
        Suspended held(manager);
        SetObject(settings, kPRPropPrintSelection, view);
        SetNumber(settings, kVRDPropPrintWhat, kPRPrintWhatSelection);
    }
    Execute(kVRDCmdPrint);
}

void PreviewSheetSelection(PRcMgmtDSet* manager, PRcSetObj* settings)
{
    TKcSafeObj* source = PRFindPrintSource(settings, TKGetActiveView());
    // Remembered from before the changes: it decides between opening a preview and updating the
    // one already open.
    PRPreviewLink* preview = manager->preview;
    {
        Suspended held(manager);
        if (!preview) {
            SetObject(settings, kPRPropPrintSelection, source);
            SetNumber(settings, kVRDPropPrintWhat, kPRPrintWhatSelection);
        } else {
            // With a preview open, only a real difference is set and asks for a refresh, so the
            // same command given twice on one selection does not rebuild the pages.
            if (source != settings->printSelection.object) {
                SetObject(settings, kPRPropPrintSelection, source);
                preview->AskRefresh();
            }
            if (settings->printWhat != kPRPrintWhatSelection) {
                SetNumber(settings, kVRDPropPrintWhat, kPRPrintWhatSelection);
                preview->AskRefresh();
            }
        }
    }
    if (!preview) Execute(kPRCmdPreview);
    RefreshPreview(manager);
}

// The kind byte of the command's argument, 30 without one.
uint8_t DialogKind(const TKMemberCall& call)
{
    if (!call.count || !call.args || (call.args[0].flags & (kTKValEmpty | kTKValMissing)))
        return kPRDialogPrint;
    // Only the low byte counts: an argument of 286 (0x11E) gives 30, the print kind.
    return uint8_t(TKValueLong(&call.args[0]));
}

// Null for a missing, empty or non-object argument. PRPrintRun looks at the object only for the
// script commands, so one passed with the other print commands has no effect.
TKcSafeObj* ScriptObject(const TKMemberCall& call)
{
    if (!call.count || !call.args || (call.args[0].flags & (kTKValEmpty | kTKValMissing))) return nullptr;
    if (call.args[0].type != kTKValObject && call.args[0].type != kTKValIdentity) return nullptr;
    return TKCastTo<TKcSafeObj>(reinterpret_cast<TKcObject*>(call.args[0].payload), kTKcSafeObjId);
}

}  // namespace

void PRSetupPrinter(PRcMgmtDSet* manager, PRcSetObj* settings)
{
    if (!PRPrintersExist(manager)) Report(kPRErrNoPrinter);
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    // First try with the selected printer; only when that has no data is the default chosen and
    // asked once more. The settings are applied last, to whichever device answered.
    if (!PRGetPrinterDeviceData(manager, true, true)) {
        PRDeviceSelectDefault(device);
        if (!PRDeviceGetDCData(device, false)) Report(kPRErrPrinter);
    }
    PRDeviceApplySettings(device, settings, 1);
}

int32_t PRPrintRun(PRcMgmtDSet* manager, uint32_t command, bool toFile, TKcSafeObj* object)
{
    TKcObject* doc = ActiveDocument();
    // Fetched before the start notice, so that a missing document raises its error without a start
    // that has no end.
    PRcSetObj* settings = ActiveSettings();
    manager->part.PostNotice(kPRNoticeStartPrint, 0);
    const bool script = command == kPRCmdPrintScript || command == kPRCmdPreviewScript;
    // The source a script's run replaces is held until it is given back.
    TKPtrCell source;
    if (script) TKPtrSet(&source, settings->source.object);
    // The earlier state of the flag is put back only after a script's run; an ordinary run clears
    // the flag and leaves it cleared.
    const uint32_t scriptFlag = settings->flags & kPRSetScriptRun;
    settings->flags = script ? settings->flags | kPRSetScriptRun : settings->flags & ~kPRSetScriptRun;
    // Whatever stops the run after its start, its end is told and the settings are as before.
    const bool output = toFile || manager->toFile;
    // Stays 0 when the run throws, so an error is not announced as a cancelled print.
    int32_t pages = 0;
    const TKCaught caught = TKCatch([&] {
        if (output) SetNumber(settings, kPRPropOutputToFile, 1, kSetQuietly);
        // A script's object gets its own print area, as a resolved source does.
        if (script && object) {
            PRSetSource(settings, object, 0);
            PRGetPrintRange(settings, 0);
        }
        // The order matters: the source is in place before the settings are resolved, and the
        // printer is set up from the resolved settings. A printer error raised here is caught as
        // well, so the end notice still goes out.
        PRSettingsResolve(settings, 0);
        PRSetupPrinter(manager, settings);
        pages = PrintSource(manager, settings, doc);
    });
    if (pages == SP_USERABORT) manager->part.PostNotice(kPRNoticeCancelPrint, 0);
    manager->part.PostNotice(kPRNoticeEndPrint, 0);
    if (script) {
        // The old source goes back into the settings before the cell lets go of it, and its print
        // range is then worked out again, since the script's object had replaced it.
        PRSetSource(settings, source.object, 0);
        TKPtrClear(&source);
        PRGetPrintRange(settings, 0);
        settings->flags = (settings->flags & ~kPRSetScriptRun) | scriptFlag;
    }
    if (output) {
        // Reset so that the next print goes to the printer again. A failure to reset the property
        // is swallowed, or it would hide the error that stopped the run.
        manager->toFile = 0;
        TKCatch([&] { SetNumber(settings, kPRPropOutputToFile, 0, kSetQuietly); });
    }
    if (caught) TKThrow(caught.code);
    // A negative count is a spooler result: SP_ERROR (-1) is reported, while SP_USERABORT (-3)
    // goes back to the caller as an ordinary outcome.
    if (pages < 0 && pages != SP_USERABORT) Report(kPRErrPrinter);
    return pages;
}

uint16_t PRActOnDialogResult(PRcMgmtDSet* manager, uint8_t kind, uint16_t result)
{
    // For a script's dialog the result is only handed back; no print or preview is started from
    // here.
    if (kind == kPRDialogScriptPrint) return result;
    switch (result) {
    case kPRDialogDone:
        Execute(manager->toFile ? kPRCmdPrintToFile : kVRDCmdPrint);
        return result;
    case kPRDialogShowPreview:
        Execute(kPRCmdPreview);
        return result;
    case kPRDialogBadRange:
        Report(kTKErrCoreUnusable);
        return result;
    case kPRDialogSetUp:
        // Goes through PRInvokePrintDialog again, so a second DialogHold is nested inside the
        // first while the page set-up is shown.
        return PRInvokePrintDialog(manager, kPRDialogPageSetup);
    default:
        return result;
    }
}

uint16_t PRInvokePrintDialog(PRcMgmtDSet* manager, uint8_t kind)
{
    // Lasts until the function returns, so it also covers the print or preview that the dialog's
    // result starts.
    DialogHold hold;
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    if (!PRPrintersExist(manager)) Report(kPRErrNoPrinter);
    PRDeviceSelectDefault(device);
    PRcSetObj* settings = ActiveSettings();
    switch (kind) {
    case kPRDialogPrint:
    case kPRDialogScriptPrint:
        return PRActOnDialogResult(manager, kind, AskDialog(manager, settings, kind));
    case kPRDialogPrinter:
        return AskDialog(manager, settings, kind);
    case kPRDialogPreview:
        // Without keep, what is shown is resolved from the current view even when a preview is
        // already open.
        PRPreviewWith(manager, kPRCmdPreview, false);
        return 0;
    case kPRDialogScriptPreview:
        Execute(kPRCmdPreviewScript);
        return 0;
    case kPRDialogPageSetup:
        return PageSetup(manager, settings);
    case kPRDialogNamedSettings:
        return RunSettingsDialog(settings, kNamedSettingsDialog);
    default:
        return 0;
    }
}

void PRPreviewWith(PRcMgmtDSet* manager, uint32_t command, bool keep)
{
    PRcSetObj* settings = ActiveSettings();
    const PRPrintWhatAnswer resolved = PRResolvePrintWhat(settings);
    {
        Suspended held(manager);
        // With keep and an open preview the settings' kind is written back unchanged and the
        // stored selection is not touched. In the other cases a resolved selection brings its
        // object with it, set before the kind that refers to it.
        uint16_t kind = resolved.kind;
        if (keep && manager->preview)
            kind = settings->printWhat;
        else if (kind == kPRPrintWhatSelection)
            SetObject(settings, kPRPropPrintSelection, resolved.object);
        SetNumber(settings, kVRDPropPrintWhat, kind);
    }
    Execute(command);
}

bool PRManagerCommand(PRcMgmtDSet* manager, TKMemberCall& call)
{
    switch (call.id) {
    case kVRDCmdPrint:
    case kPRCmdPrintScript:
    case kPRCmdPrintOut:
        // A cancelled run leaves the document's last-printed time alone, and so does a failing
        // one, since its error is thrown past the stamp. Printing through the to-file command does
        // not stamp either.
        if (PRPrintRun(manager, call.id, false, ScriptObject(call)) != SP_USERABORT)
            StampPrinted(ActiveDocument());
        return true;
    case kPRCmdPrintToFile:
        PRPrintRun(manager, call.id, true, nullptr);
        return true;
    case kPRCmdInvokePrintDialog: {
        const uint16_t result = PRInvokePrintDialog(manager, DialogKind(call));
        // The result is handed over only when the caller gave a place for it, whose earlier
        // content is cleared first.
        if (call.value) {
            TKValueClear(call.value);
            TKValueSet(call.value, result, kTKValShort);
        }
        return true;
    }
    case kPRCmdPreview:
    case kPRCmdPreviewScript:
        PRPreviewCommand(manager);
        return true;
    case kPRCmdClosePreview:
        PRPreviewCloseCommand();
        return true;
    case kPRCmdPreviewZoomIn:
    case kPRCmdPreviewZoomOut:
    case kPRCmdPreviewGuides:
        PRPreviewAct(call.id);
        return true;
    case kPRCmdQuickPrint:
        // With keep set, a quick print from an open preview prints what the settings already name,
        // not what the current view would resolve to.
        PRPreviewWith(manager, kVRDCmdPrint, true);
        return true;
    case kPRCmdQuickPrintSelection:
        // ActiveSettings raises its error before anything has been changed when no document is
        // open.
        QuickPrintSelection(manager, ActiveSettings());
        return true;
    case kPRCmdPreviewSheetSelection:
        PreviewSheetSelection(manager, ActiveSettings());
        return true;
    default:
        return false;
    }
}
