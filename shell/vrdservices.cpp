// The core layer's start-up and the tables of services that the application lends the
// kernel: tool loading, error reporting, value conversions and dispatch; and what the window
// layer's desk preference loading and its ZintMaster list dialog ask of it; the text of a
// container in qualified names (its document's file).
#include "shell/vrdservices.h"
#include "platform/speller/speller.h"
#include "shell/base/vrdfilename.h"
#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdpathsetting.h"
#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrdmembers.h"
#include "shell/vrdpanelclient.h"
#include "shell/vrdprefstool.h"
#include "shell/vrdpropset.h"
#include "shell/vrdsystemtool.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwdeskprefs.h"
#include "framework/windows/tkwview.h"

#include <strings.h>

namespace {

const VRDCoreLayer* gLayer = nullptr;
bool gCoreUp = false;
// No pointer mode held: frame mode 0 is the wait mode, so "none" must not be 0, or the first
// scope that ends would leave the frames waiting for good.
constexpr uint32_t kNoPointerMode = 0xFFFFFFFF;
uint32_t gPointerMode = kNoPointerMode;

constexpr uint32_t kScopeSelection = 0;
constexpr uint32_t kScopeViewOwner = 252;
constexpr uint32_t kScopeDocument = 253;
constexpr uint32_t kScopeApplication = 255;

uint32_t SetPointerMode(uint32_t mode)
{
    uint32_t old = gPointerMode;
    gPointerMode = mode;
    if (TKcAppl* app = TKGetApp()) {
        TKSetFrameMode(app, old, false);
        TKSetFrameMode(app, mode, true);
    }
    return old;
}

uint32_t LoadLanguageModule(const char* prefix, bool withLanguage, char* nameBuffer)
{
    return TKLoadLanguageModule(prefix, withLanguage, nameBuffer);
}

const TKToolServices kToolServices = {.setPointerMode = SetPointerMode,
                                      .loadLanguageModule = LoadLanguageModule};

const TKReportServices kReportServices = {
    .appExists = [] { return TKGetApp() != nullptr; },
    .periodicPaint =
        [] {
            TKcAppl* app = TKGetApp();
            return app && (app->flags & kTKApplPeriodicPaint) != 0;
        },
    .setPeriodicPaint =
        [](bool on) {
            if (TKcAppl* app = TKGetApp()) TKSetPeriodicPaint(app, on);
        },
    .noteErrorReported = TKSchedulerNoteErrorReported,
    .clearUpdatePending =
        [] {
            if (TKcAppl* app = TKGetApp()) TKAppSetUpdatePending(app, 0);
        },
};

void FormatNumber(double number, char* buffer, size_t size)
{
    if (gLayer && gLayer->formatNumber)
        gLayer->formatNumber(number, buffer, size);
    else if (size)
        buffer[0] = 0;
}

bool ParseNumber(const char* text, double* number)
{
    return gLayer && gLayer->parseNumber && gLayer->parseNumber(text, number);
}

// The scripting layer's, when it has started: the object a script's handle stands for.
TKcObject* (*gHandleTarget)(TKcObject* object) = nullptr;
TKcObject* HandleTarget(TKcObject* object) { return gHandleTarget ? gHandleTarget(object) : object; }

const TKConvertServices kConvertServices = {
    .formatNumber = FormatNumber,
    .parseNumber = ParseNumber,
    .toolIdForName = VRDObjectCtForToolName,
    .handleTarget = HandleTarget,
};

TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

// The application's availability state: its nesting counters and the active object's.
uint32_t Conditions()
{
    TKcAppl* app = TKGetApp();
    if (!app) return 0;
    TKcObject* active = TKAppActiveObject();
    return app->nest.Mask() | (active ? active->GetNestMask() : 0);
}

TKcObject* ActiveViewData()
{
    TKcObject* active = TKAppActiveObject();
    if (auto* data = TKCastTo<TKcObject>(active, kTKcViewDataId)) return data;
    // Without one the window's selection stands for it: as a named root it passes the change on
    // to its document.
    return TKCastTo<TKcObject>(TKGetActiveView(), kTKcNRootId);
}

void IdleFrame()
{
    if (TKcAppl* app = TKGetApp()) TKAppEndPendingMode(app);
}

TKcObject* ScopeRoot(uint32_t scope, TKcObject* start)
{
    switch (scope) {
    case kScopeSelection: {
        TKcNRoot* active = NamedOf(TKAppActiveObject());
        return active ? active->owner : nullptr;
    }
    case kScopeViewOwner: {
        auto* part = start ? static_cast<TKcViewPart*>(start->CastTo(kTKTraitViewPart)) : nullptr;
        return part && part->owner ? part->owner->owner : nullptr;
    }
    case kScopeDocument: {
        TKcNRoot* active = NamedOf(TKAppActiveObject());
        return active ? active->GetContainer() : nullptr;
    }
    case kScopeApplication:
        return TKGetApp();
    default:
        return nullptr;
    }
}

void (*gRunEventQueue)() = nullptr;
void RunEventQueue()
{
    if (gRunEventQueue) gRunEventQueue();
}

const TKDispatchServices kDispatchServices = {
    .conditions = Conditions,
    .activeViewData = ActiveViewData,
    .idleFrame = IdleFrame,
    .runEventQueue = RunEventQueue,
    .scopeRoot = ScopeRoot,
    .application = [] { return static_cast<TKcObject*>(TKGetApp()); },
};

// A folder's full text as a file name makes it, completed from the working folder.
bool FolderText(const char* folder, char* buffer, uint32_t size)
{
    bool made = false;
    TKCatch([&] {
        VRDFileName name(folder, 0, kVRDParseFolder | kVRDParseWorkingFolder | kVRDParseCompletion);
        name.CopyPath(buffer, size);
        made = true;
    });
    return made;
}

const TKDeskPrefsServices kDeskPrefsServices = {.readText = VRDReadPathSetting, .folderText = FolderText};

// A container stands in qualified names for its document's file; a document without a file
// keeps its name.
void ContainerFileText(TKcNRoot* container, char* buffer, size_t size)
{
    if (!size) return;
    buffer[0] = 0;
    if (VRDFileName* file = VRDDocGetFileName(container)) file->CopyPath(buffer, uint32_t(size));
    if (!buffer[0]) container->GetName(buffer, size);
}

}  // namespace

void VRDSetCoreLayer(const VRDCoreLayer* layer) { gLayer = layer; }
const VRDCoreLayer* VRDGetCoreLayer() { return gLayer; }

void TKCoreStartup()
{
    if (gCoreUp || !gLayer || !gLayer->startup) return;
    if (uint32_t code = gLayer->startup()) TKThrow(code);
    gCoreUp = true;
}

void TKCoreShutdown()
{
    if (!gCoreUp) return;
    gCoreUp = false;
    if (gLayer && gLayer->shutdown) gLayer->shutdown();
}

void VRDSetHandleTarget(TKcObject* (*target)(TKcObject* object)) { gHandleTarget = target; }
void VRDSetScriptEventQueue(void (*run)()) { gRunEventQueue = run; }

void VRDRegisterServices()
{
    VRDRegisterMemberTables();
    PREFRegisterMembers();
    // The SYSTEM tool's traits.
    SYSTEMRegisterMembers();
    // The speller library is built in; the spelling commands load it by its component name.
    SPRegisterSpeller();
    TKSetToolServices(&kToolServices);
    TKSetReportServices(&kReportServices);
    TKSetConvertServices(&kConvertServices);
    TKSetDispatchServices(&kDispatchServices);
    // Every command and property set now marks the active document changed by its class.
    TKSetChangeMarking(true);
    TKSetDeskPrefsServices(&kDeskPrefsServices);
    TKSetZintMasterFileServices(VRDZintMasterFiles());
    TKSetPanelCallback(VRDPanelCallback);
    TKSetContainerNameText(ContainerFileText);
}

void VRDWithdrawServices()
{
    TKSetContainerNameText(nullptr);
    TKSetPanelCallback(nullptr);
    TKSetDeskPrefsServices(nullptr);
    TKSetZintMasterFileServices(nullptr);
    TKSetChangeMarking(false);
    TKSetDispatchServices(nullptr);
    TKSetConvertServices(nullptr);
    TKSetReportServices(nullptr);
    TKSetToolServices(nullptr);
    SYSTEMWithdrawMembers();
    PREFWithdrawMembers();
    VRDWithdrawMemberTables();
    gPointerMode = kNoPointerMode;
}

uint32_t VRDObjectCtForToolName(const char* name, uint32_t kindBits)
{
    VRDcAppl* app = VRDGetApp();
    if (app && name) {
        const VRDToolRegistry& r = app->registry;
        for (uint16_t i = 0; i < r.viewKindCount; ++i) {
            const VRDViewKindRecord& kind = r.viewKinds[i];
            if ((kind.kind & kindBits) && kind.name && strcasecmp(kind.name, name) == 0 &&
                kind.objectIndex < r.tools.classCount)
                return r.tools.classMap[kind.objectIndex].id;
        }
    }
    TKReportError(kTKErrNotSupported, "VRDObjectCtForToolName: Unknown ToolName", nullptr, nullptr, 0, 0);
    return 0;
}
