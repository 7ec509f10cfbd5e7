// The application tool (its factory, its captions and the requests it answers) and the
// application object's initialisation, commands, aggregation and end.
#include "shell/vrdappl.h"

#include "shell/vrdsystemtool.h"

#include "shell/base/vrdapphooks.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdaddinlist.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrddesktop.h"
#include "shell/vrddocclose.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdhyperlink.h"
#include "shell/vrdlangchoice.h"
#include "shell/vrdmenus.h"
#include "shell/vrdmenustates.h"
#include "shell/vrdnames.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdopenqueue.h"
#include "shell/vrdprefstool.h"
#include "shell/vrdrecentfiles.h"
#include "shell/vrdscriptobjects.h"
#include "shell/vrdserver.h"
#include "shell/vrdsystemtool.h"
#include "shell/vrdtasks.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkfile.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknamereg.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

#include "platform/locks/lockmgr.h"
#include "platform/win32/w32registry.h"

#include <cstdio>
#include <cstring>

namespace {

VRDcAppl* gApp = nullptr;

// The application options' AddinsDir: their folders follow WorkDir in field order.
constexpr uint32_t kAddinsDirProperty = kVRDOptWorkDir + 2;

// Option I's folder as the application's add-in folder (a command-line token is never longer
// than the options take).
void SetAddinsFolder(VRDcAppl* app, const char* folder)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, folder, 0);
    TKSetById(app, 0, kAddinsDirProperty, &value, 0);
    TKValueClear(&value);
}

// Option D's folder as the session's current folder. A folder that is not there is said, and
// the start goes on in the folder the preferences had.
void SetCurrentFolder(PREFcDeskPrefs* prefs, const char* folder)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, folder, 0);
    TKCatch([&] { TKSetById(prefs, 0, kPREFPropCurrentDirectory, &value, 0); });
    TKValueClear(&value);
}

// The registry's changes of a scope, written once when it ends; a scope left by an error
// still writes them.
class RegistryBatch {
public:
    RegistryBatch() { W32RegBeginBatch(); }
    ~RegistryBatch()
    {
        if (open_) W32RegEndBatch();
    }
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    // 0, or the first failure to write a file.
    DWORD End()
    {
        open_ = false;
        return W32RegEndBatch();
    }

private:
    bool open_ = true;
};

// What the shell base asks of the application, while there is one.
const VRDAppHooks kAppHooks = {
    .language = [] { return static_cast<const char*>(gApp->language); },
    .fileIndex = [] { return VRDAppGetFileIndex(gApp); },
};

// The object shown by a view that holds the focus window, nearest first, or an owner of it,
// that serves the class: a menu command of a document's model reaches the model of the window
// it is used in, and a command of the document the document that holds that model.
TKcObject* FocusedModelOf(TKClassId id)
{
    for (TKcWindow* window = TKGetFocus(); window; window = window->parent) {
        auto* view = TKCastTo<TKcView>(window, kTKcViewId);
        TKcViewData* data = view && view->viewPart ? view->viewPart->owner : nullptr;
        TKcObject* shown = data ? static_cast<TKcObject*>(data->Viewed()) : nullptr;
        auto* named = TKCastTo<TKcNRoot>(shown, kTKcNRootId);
        for (; named; named = named->owner)
            if (named->CastTo(id)) return named;
    }
    return nullptr;
}

// Whether the object is the outer one or lies inside it (an owner of it is).
bool Within(TKcObject* object, TKcObject* outer)
{
    auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    if (!named) return object == outer;
    for (; named; named = named->owner)
        if (static_cast<TKcObject*>(named) == outer) return true;
    return false;
}

// What the focus window's command of the class acts on: the focus window itself when it serves
// the class (an edit field's clipboard part), else the selection (the application's active
// view: the selected range of a sheet) when it serves the class and a view that holds the focus
// window shows its sheet or what holds the sheet (its workbook): an edit command reaches the
// cells selected in the window it is used in, never a selection left in another.
TKcObject* FocusedSelectionOf(TKClassId id)
{
    TKcWindow* focus = TKGetFocus();
    if (focus && focus->CastTo(id)) return focus;
    TKcObject* selection = TKGetActiveView();
    TKcViewIface* part = selection && selection->CastTo(id) ? TKViewIfaceOf(selection) : nullptr;
    TKcObject* sheet = part ? static_cast<TKcObject*>(part->GetShownObject()) : nullptr;
    if (!sheet) return nullptr;
    for (TKcWindow* window = focus; window; window = window->parent) {
        auto* view = TKCastTo<TKcView>(window, kTKcViewId);
        TKcViewData* data = view && view->viewPart ? view->viewPart->owner : nullptr;
        TKcObject* shown = data ? static_cast<TKcObject*>(data->Viewed()) : nullptr;
        if (shown && Within(sheet, shown)) return selection;
    }
    return nullptr;
}

constexpr uint32_t kCaptionId = 769;
constexpr uint32_t kShortCaptionId = 820;
constexpr const char* kBuildId = "9.7.0110.2300";
constexpr uint16_t kRecordWelcome = 21;  // "ShowWelcomeScreen"
constexpr uint32_t kWelcomeDialog = 6147;
constexpr TKClassId kClassMask = ~0x1FFu;

bool Busy(const VRDcAppl* app) { return (app->flags & kTKApplBusy) || !(app->flags & kTKApplNotModal); }

uint32_t CopyString(uint32_t module, uint32_t id, char* buffer, uint32_t size)
{
    if (!size) return 0;
    buffer[0] = 0;
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(module, id, &length);
    if (!text) return 0;
    std::snprintf(buffer, size, "%s", text);
    TKResourceRelease(text);
    return uint32_t(std::strlen(buffer));
}

// "Welcome dlg": opens the start dialog once start-up is over.
class VRDcWelcomeTask : public TKcTask {
public:
    VRDcWelcomeTask(VRDcAppl* application, uint16_t mode)
        : TKcTask("Welcome dlg", nullptr, 63, 0, kTKTaskOneShot | kTKTaskReady, kTKModeBase), app(application)
    {
        TKConstructed(this, mode);
    }
    // Without a dialog manager or dialog factory to serve the dialog there is no start dialog, and
    // the start goes on as one without it, instead of greeting the user with an error. A start
    // dialog left with nothing opened (Cancel, or OK on the blank entry) leaves an untitled
    // workbook too: the user is never left before an empty frame.
    void Run() override
    {
        TKCaught failed;
        {
            TKQuietSection quiet;
            failed = TKCatch([&] { app->OpenDialog(kWelcomeDialog, app->watched.object, 0); });
        }
        if (failed && failed.code != kTKErrBadCommand && failed.code != kTKErrNotSupported)
            TKReportError(failed.code, nullptr, nullptr, nullptr, 0, 0);
        if (VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll) == 0)
            VRDQueueOpenDoc(app, nullptr, kVRDOpenUntitled, false, nullptr);
    }
    VRDcAppl* app;
};

bool WelcomeWanted()
{
    TKRegData data{};
    uint32_t size = sizeof(uint32_t);
    bool present = false;
    TKQuietSection quiet;
    TKCatch([&] { present = TKRegReadIfPresent(kRecordWelcome, &data, &size) != 0; });
    return present && data.number != 0;
}

}  // namespace

VRDcAppl* VRDGetApp() { return gApp; }

void VRDAppStartupAction(VRDcAppl* app)
{
    if (WelcomeWanted()) new (kTKAllocTracked, kTKGeneralPool) VRDcWelcomeTask(app, 0);
}

void VRDActivateInstance(VRDcAppl* app, uint8_t startup)
{
    if (!app->mainFrame) {
        // A main frame is made only while no frame shows a mode of its own.
        TKcFrameState* active = TKActiveFrameStateRecord();
        if (active && !TKStateIsReady(active))
            TKReportError(kTKErrWindowBlocked, nullptr, nullptr, nullptr, 0, 0);
        app->viewDataClass = kTKcAppMDIViewDataId;
        VRDCreateMainFrame(app, nullptr, nullptr, kVRDDefaultPlace, kVRDDefaultPlace, kVRDDefaultPlace,
                           kVRDDefaultPlace);
        if (!app->mainFrame) TKThrow(kTKErrOutOfMemory);
        app->mainFrame->Show(1);
        if (startup == 1) VRDAppStartupAction(app);
    }
    HWND window = app->mainFrame->nativeWindow;
    if (!window) return;
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    if (GetActiveWindow() != window) {
        SetActiveWindow(window);
        SetFocus(window);
    }
}

uint32_t VRDShellText(uint32_t id, char* buffer, uint32_t size)
{
    if (size) buffer[0] = 0;
    return gApp && gApp->tool ? CopyString(gApp->tool->resourceModule, id, buffer, size) : 0;
}

VRDcApplTool::VRDcApplTool(uint32_t instance, uint16_t mode) : VRDcTool(instance, kTKModeBase)
{
    classTag = "ATol";
    resourceModule = TKLoadLanguageModule("VR", true, nullptr);
    TKConstructed(this, mode);
}

TKcObject* VRDcApplTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                                      uint16_t mode)
{
    auto* scope = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    TKAllocType type = TKAllocType(mode);
    switch (classId) {
    case kVRDApplId:
        return new (type, kTKGeneralPool) VRDcAppl(this, 0);
    case kTKcAppMDIViewDataId:
        return new (type, kTKGeneralPool) TKcAppMDIViewData(scope, 0);
    case kTKcNullAppViewDataId:
        return new (type, kTKGeneralPool) TKcNullAppViewData(scope, 0);
    case kTKcFluffNullAppViewDataId:
        return new (type, kTKGeneralPool) TKcFluffNullAppViewData(scope, 0);
    case kVRDcFileIDXId:
        return new (type, kTKGeneralPool) VRDcFileIDX(scope, 0);
    case kTKcAppViewDataIDXId:
        return new (type, kTKGeneralPool) TKcAppViewDataIDX(scope, 0);
    case kVRDcHasRangeSelectorId:
        return new (type, kTKGeneralPool) VRDcHasRangeSelector(scope, 0);
    case kVRDcHasRunId:
        return new (type, kTKGeneralPool) VRDcHasRun(scope, 0);
    default:
        break;
    }
    TKcTool* owning = TKFindToolById(TKAppToolRegistry(), classId);
    return owning && owning != this ? owning->CreateObject(classId, owner, attachObject, mode) : nullptr;
}

uint32_t VRDcApplTool::HandleRequest(uint32_t code, uintptr_t requester, const void* data, uint32_t size)
{
    VRDcAppl* app = VRDGetApp();
    if (!app || !LockPayloadValid(code, data, size) || (Busy(app) && code != kVRDReqPing)) {
        ReplyReq(1, nullptr, 0, requester, kVRDRequestTimeout);
        return 1;
    }
    const char* text = static_cast<const char*>(data);
    TKQuietSection quiet;
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        switch (code) {
        case kVRDReqOpen:
            VRDQueueOpenDoc(app, text, kVRDOpenFile, true, nullptr);
            break;
        case kVRDReqTemplate:
            VRDQueueOpenDoc(app, text, kVRDOpenTemplate, true, nullptr);
            break;
        case kVRDReqScript:
            VRDRunScriptFile(app, text, 1);
            break;
        case kVRDReqPrint:
            VRDQueueOpenDoc(app, text, kVRDOpenPrintClose, true, nullptr);
            break;
        case kVRDReqPrintOn:
            VRDQueueOpenDoc(app, text, kVRDOpenPrintClose, true, text + 256);
            break;
        case kVRDReqTemplateNamed:
            VRDQueueOpenDoc(app, text, kVRDOpenTemplate, true, text + 256);
            break;
        case kVRDReqActivate:
            VRDActivateInstance(app, static_cast<const uint8_t*>(data)[0]);
            break;
        default:  // the ping
            break;
        }
    });
    ReplyReq(caught ? 1 : 0, nullptr, 0, requester, kVRDRequestTimeout);
    return 1;
}

uint32_t VRDcApplTool::GetToolCaption(char* buffer, uint32_t size)
{
    char caption[1024];
    CopyString(resourceModule, kCaptionId, caption, sizeof caption);
    VRDcAppl* app = VRDGetApp();
    if (app && VRDHasOption(&app->options, kVRDOptB))
        std::snprintf(buffer, size, "%s: %s", caption,
                      (std::string(" [OPT Build ") + kBuildId + " (TORRELL)]").c_str());
    else
        std::snprintf(buffer, size, "%s", caption);
    return uint32_t(std::strlen(buffer));
}

uint32_t VRDcApplTool::GetToolShortCaption(char* buffer, uint32_t size)
{
    return CopyString(resourceModule, kShortCaptionId, buffer, size);
}

VRDcAppl::VRDcAppl(VRDcApplTool* applicationTool, uint16_t mode)
    : TKcAppl(0, applicationTool, 0, kTKModeBase), tool(applicationTool)
{
    classTag = "VAPP";
    gApp = this;
    VRDSetAppHooks(&kAppHooks);
    VRDSetHyperlinkPress(VRDHyperlinkPress);
    styles = WSMInit(0);
    WSMSetStylePoolAttribs(styles, 1);
    prefs = static_cast<PREFcDeskPrefs*>(
        PREFSToolCreateObject(kPREFcDeskPrefsId, this, nullptr, kTKAllocUnmanaged));
    if (prefs) TKCollectionIfaceAdd(&collection, prefs, kPREFcDeskPrefsId, 0);
    TKConstructed(this, mode);
}

VRDcAppl::~VRDcAppl()
{
    // The desktop's windows and indexes go while the application is whole.
    TKObjRemoveChildren(this, 0);
    TKPtrHolderDtor(&pinned, 0);
    delete openDocTask;
    delete autoSaveTask;
    delete getKeyTask;
    VRDDestroyAppTasks(this);
    VRDFreeOptions(&options);
    TKToolRegistry& tools = registry.tools;
    for (uint16_t i = 0; i < tools.toolCount; ++i) {
        TKcTool* loaded = tools.tools[i].tool;
        tools.tools[i].tool = nullptr;
        if (loaded != tool) delete loaded;
    }
    if (TKAppToolRegistry() == &registry.tools) TKSetAppToolRegistry(nullptr);
    toolRegistry = nullptr;
    VRDFreeToolRegistry(&registry);
    TKNameRegistryTerm();
    delete windows;
    delete dialogs;
    delete dialogManager;
    TKPtrHolderDtor(&colors, 0);
    TKObjListRemoveById(&collection, kPREFcDeskPrefsId, 0);
    delete prefs;
    WSMTerm(styles);
    if (gApp == this) {
        gApp = nullptr;
        VRDSetAppHooks(nullptr);
        VRDSetHyperlinkPress(nullptr);
    }
}

void* VRDcAppl::CastTo(TKClassId id)
{
    if (id == kVRDIfaceApplication) return static_cast<TKcMemberIface*>(&application);
    if (id == kTKTraitObjectIface || id == kTKIfaceObject) return &programName;
    if (id == kVRDIfaceFile) return static_cast<TKcMemberIface*>(&file);
    if (id == kVRDIfaceHelp) return static_cast<TKcMemberIface*>(&help);
    if (id == kCETraitScriptHolder) return &scripts;
    if (id == kTKTraitCollectionIface) return static_cast<TKcCollectionIface*>(&collection);
    if (id == kTKIfaceAppDialogs) {
        if (!dialogManager)
            dialogManager = SYSTEMToolCreateObject(nullptr, kDLGcMgrId, nullptr, kTKAllocUnmanaged);
        return dialogManager->CastTo(id);
    }
    return TKcAppl::CastTo(id);
}

void* VRDcAppl::QueryIface(TKClassId id)
{
    if (void* answer = CastTo(id)) return answer;
    if (id == kPREFcDeskPrefsId || id == kPREFIfaceIntl || id == kPREFIfaceUserPrefs ||
        id == kPREFIfaceDisplay || id == kPREFIfaceView)
        return prefs->CastTo(id);
    if (void* answer = TKGetAggregateIface(&collection, id, true)) return answer;
    TKcWindow* frame = TKGetActiveFrame();
    return frame ? frame->QueryIface(id) : nullptr;
}

void VRDcAppl::DeleteChild(TKcObject* child, uint16_t mode)
{
    if (child == mainView) {
        mainView = nullptr;
        mainFrame = nullptr;
    }
    TKObjectDelete(this, child, mode);
}

void VRDcAppl::GetTypeName(char* buffer, size_t size)
{
    static const char kType[] = "Desktop";
    std::memset(buffer, 0, size);
    std::memcpy(buffer, kType, size < sizeof kType ? size : sizeof kType);
}

void VRDcAppl::Init(uintptr_t commandLine)
{
    const char* line = reinterpret_cast<const char*>(commandLine);
    VRDParseCommandLine(&options, line);
    bool noFrame = VRDHasOption(&options, kVRDOptEmbedding) || (flags & kTKApplSuiteServerCopy) ||
                   VRDHasOption(&options, kVRDOptP);
    viewDataClass = noFrame ? kTKcNullAppViewDataId : kTKcAppMDIViewDataId;
    TKNameRegistryInit(VRDNameDescriptor());
    TKcAppl::Init(0);
    shutdownTask = new (kTKAllocTracked, kTKGeneralPool) VRDcShellTask(this, VRDcShellTask::kShutdown, 0);
    quitTask = new (kTKAllocTracked, kTKGeneralPool) VRDcShellTask(this, VRDcShellTask::kQuit, 0);
    {
        // A first start writes its defaults key by key: each file is written once for all.
        RegistryBatch batch;
        VRDSetLanguage(this, TKGetLanguageCode());
        VRDReadToolRegistry(&registry, nullptr, false);
        registry.tools.frameworkTool = tool;
        toolRegistry = &registry.tools;
        TKSetAppToolRegistry(&registry.tools);
        VRDLoadPreloadTools(&registry);
        VRDReadWindowPlacement(prefs);
        PREFSetDefaults(prefs);
        // As a write of one key: refused access goes unreported.
        DWORD error = batch.End();
        if (error != 0 && error != ERROR_ACCESS_DENIED)
            TKReportError(kTKErrRegSetValue, nullptr, nullptr, nullptr, 0, 0);
    }
    if (const char* folder = VRDGetOption(&options, kVRDOptD)) SetCurrentFolder(prefs, folder);
    VRDAutoSaveStart(this);
    VRDMakeDefaultStyles(styles, styleWords);
    VRDHelpAttach(this);
    if (viewDataClass == kTKcAppMDIViewDataId)
        VRDCreateMainFrame(this, nullptr, nullptr, kVRDDefaultPlace, kVRDDefaultPlace, kVRDDefaultPlace,
                           kVRDDefaultPlace);
    if (VRDHasOption(&options, kVRDOptE)) TKSetKernelFlag();
    if (const char* script = VRDGetOption(&options, kVRDOptR)) VRDRunScriptFile(this, script, 1);
    if (const char* script = VRDGetOption(&options, kVRDOptX)) VRDRunScriptFile(this, script, 0);
    if (const char* folder = VRDGetOption(&options, kVRDOptI)) SetAddinsFolder(this, folder);
    VRDOpenStartupAddins(this);

    // A file queued from the automatic-open folder counts as an opened document.
    bool opened = viewDataClass == kTKcAppMDIViewDataId && VRDOpenAutoOpenFolder(this, prefs->autoOpenFolder);
    if (const char* file = VRDGetOption(&options, kVRDOptW)) {
        if (VRDQueueOpenDoc(this, file, kVRDOpenFile, false, nullptr)) opened = true;
    } else if (const char* file = VRDGetOption(&options, kVRDOptQ)) {
        if (VRDQueueOpenDoc(this, file, kVRDOpenTemplate, false, VRDGetOption(&options, kVRDOptO)))
            opened = true;
    } else if (const char* file = VRDGetOption(&options, kVRDOptP)) {
        if (VRDQueueOpenDoc(this, file, kVRDOpenPrintQuit, false, VRDGetOption(&options, kVRDOptV)))
            opened = true;
    } else if (VRDHasOption(&options, kVRDOptEmbedding)) {
        TKToolFromId(toolRegistry, kTKOleToolId);
        opened = true;
    } else if (flags & kTKApplSuiteServerCopy) {
        opened = true;
    }
    bool welcome = false;
    if (!opened && !VRDHasOption(&options, kVRDOptQ) && WelcomeWanted()) {
        new (kTKAllocTracked, kTKGeneralPool) VRDcWelcomeTask(this, 0);
        opened = welcome = true;
    }
    if (!welcome && mainFrame) {
        // Shown as the last run left it: maximised when it ended so.
        mainFrame->Show(1);
        if (prefs->maximised && mainFrame->nativeWindow) ShowWindow(mainFrame->nativeWindow, SW_MAXIMIZE);
    }
    if (!opened) VRDQueueOpenDoc(this, nullptr, kVRDOpenUntitled, false, nullptr);
    numbers[0] = 262;
    numbers[1] = 277;
}

void VRDcAppl::Terminate()
{
    VRDSaveAndCloseAddins(this);
    VRDFreeOptions(&options);
    if (autoSaveTask) TKTaskDestroy(autoSaveTask);
    autoSaveTask = nullptr;
    prefs->RemoveLinksTo(&autoSaveListener, kTKAnyCode, 0);
    // The desktop's windows close first, so that the placement they leave is what is saved.
    TKObjRemoveChildren(this, 0);
    // A registry that refuses the lists has been told; the rest of the end still runs.
    TKCatch([&] {
        if (prefs->recentFiles) VRDRegStringListSave(prefs->recentFiles);
        for (VRDcRecentEntryList* list : prefs->recentEntries)
            if (list) VRDRegStringListSave(list);
    });
    TKCatch([&] { PREFSaveFavourites(prefs); });
    VRDSaveWindowPlacement(prefs);
    VRDHelpDetach(this);
    TKcAppl::Terminate();
}

void VRDcAppl::UpdateMenuStates() { VRDUpdateMenuStates(this); }

TKcObject* VRDcAppl::CommandTarget(uint32_t id)
{
    const TKClassId cls = id & kClassMask;
    // A window's close without a target (File > Close) is the active document window's.
    if (cls == (kTKCmdFrameClose & kClassMask))
        if (VRDcCNVDS* window = VRDActiveDocumentWindow(this)) return window;
    TKcObject* active = TKAppActiveObject();
    if (active && active->CastTo(cls)) return active;
    if (TKcObject* selection = FocusedSelectionOf(cls)) return selection;
    if (TKcObject* shown = FocusedModelOf(cls)) return shown;
    TKcMemberIface* iface = nullptr;
    if (TKcObject* served = TKFindClassObject(cls, &iface)) return served;
    // The application's own classes are served by the application, and so are the parts that
    // tools lend it (the print manager's).
    if (CastTo(cls) || TKGetAggregateIface(&collection, cls, true)) return this;
    // A part that the active document lends (an item of its container, as its routing object)
    // serves through the document's window, which asks its document.
    VRDcCNVDS* window = VRDActiveDocumentWindow(this);
    return window && window->QueryIface(cls) ? window : nullptr;
}

void VRDcAppl::ExecuteCommand(TKcObject* target, TKcObject*, uint32_t id, TKValue* args, uint32_t count,
                              uint32_t callFlags)
{
    if (!target) target = CommandTarget(id);
    if (!target) return;
    TKMarkScope frame;
    TKExecuteCommand(target, nullptr, id, args, count, callFlags, 0);
}

TKClassId VRDcAppl::AggregateClassFor(TKClassId iface, TKClassId ownerKind)
{
    if (iface == cachedIface && ownerKind == cachedOwnerKind && (iface || ownerKind)) return cachedAnswer;
    for (uint16_t s = 0; s < registry.scopeCount; ++s) {
        const VRDScopeRecord& scope = registry.scopes[s];
        if (scope.id != ownerKind) continue;
        for (uint16_t t = 0; t < registry.traitCount; ++t) {
            const VRDTraitRecord& trait = registry.traits[t];
            if (trait.objectIndex != scope.objectIndex || trait.id != iface) continue;
            cachedIface = iface;
            cachedOwnerKind = ownerKind;
            cachedAnswer = registry.tools.classMap[scope.objectIndex].id;
            return cachedAnswer;
        }
    }
    cachedIface = cachedOwnerKind = cachedAnswer = 0;
    return 0;
}

uint32_t VRDcAppl::CallAppCommand(uint32_t a, uint32_t b, uint32_t c)
{
    TKArgList args(4);
    args.SetLong(0, int32_t(a));
    args.SetLong(1, int32_t(b));
    args.SetLong(2, int32_t(c));
    TKExecuteCommand(this, nullptr, kTKCmdShowDialog, args.Records(), 4, 0, 0);
    return uint32_t(args[3].payload) & 0xFFFF;
}

uint32_t VRDcAppl::OpenDialog(uint32_t dialogId, TKcObject* owner, uint32_t context)
{
    TKArgList args(4);
    args.SetLong(0, int32_t(dialogId));
    args.SetObject(1, owner);
    args.SetLong(2, int32_t(context));
    TKExecuteCommand(this, nullptr, kTKCmdShowDialog, args.Records(), 4, 0, 0);
    return uint32_t(args[3].payload) & 0xFFFF;
}

void VRDcAppl::SetCommandValue(TKcObject* target, TKcObject* object, uint32_t id, uint32_t commandValue,
                               bool toggle)
{
    TKQuietSection quiet;
    TKCatch([&] {
        TKcObject* on = target ? target : object;
        if (!on) on = CommandTarget(id);
        if (!on) return;
        uint8_t type = TKTypeWordValueType(TKMemberTypeWord(id));
        TKValue v;
        TKValueInitRecord(&v);
        TKCaught caught = TKCatch([&] {
            if (toggle) {
                if (type != kTKValLong && type != kTKValShort && type != kTKValBool) return;
                TKInvokeById(on, 0, id, &v, 0);
                bool set = v.payload != 0;
                TKValueClear(&v);
                TKValueSet(&v, set ? 0 : 1, kTKValBool);
            } else if (type == kTKValText) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%u", commandValue);
                TKValueSetString(&v, digits, 0);
            } else if (type == kTKValLong || type == kTKValShort || type == kTKValBool) {
                TKValueSet(&v, commandValue, type);
            } else {
                return;
            }
            TKSetById(on, 0, id, &v, 0);
        });
        TKValueClear(&v);
        if (caught) TKThrow(caught.code);
    });
}

void VRDcApplicationPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) {
        VRDAppIfaceProperties(app, call);
        return;
    }
    switch (call.id) {
    case kVRDCmdEditUndo:
        TKUndoPerform(nullptr);
        break;
    case kVRDCmdQuit:
        if (!(app->flags & kTKApplShuttingDown))
            VRDRequestQuitFor(app, reinterpret_cast<TKcObject*>(call.argument),
                              call.count > 0 ? &call.args[0] : nullptr);
        break;
    case kVRDCmdWindowCascade:
        TKCascade(app->mainFrame);
        break;
    case kVRDCmdWindowTile:
        TKTile(app->mainFrame, call.count > 0 && !(call.args[0].flags & (kTKValEmpty | kTKValMissing)) &&
                                   call.args[0].payload != 0);
        break;
    case kVRDCmdWindowArrangeIcons:
        TKArrangeIcons(app->mainFrame);
        break;
    default:
        VRDAppIfaceCommand(app, call);
        break;
    }
}

TKcObject* VRDcApplicationPart::NextDocument(TKcObject* document) { return VRDAppNextFile(app, document); }
TKcObject* VRDcApplicationPart::PrevDocument(TKcObject* document) { return VRDAppPrevFile(app, document); }

VRDcDocumentList* VRDDocumentListOf(TKcObject* application)
{
    auto* part =
        application ? static_cast<TKcMemberIface*>(application->CastTo(kVRDIfaceApplication)) : nullptr;
    return part ? dynamic_cast<VRDcDocumentList*>(part) : nullptr;
}

void VRDcApplicationPart::ViewDataDeparted(TKcAppViewData* view)
{
    if (view == app->mainView) {
        app->mainView = nullptr;
        app->mainFrame = nullptr;
    }
}
