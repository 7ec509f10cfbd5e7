// The "Auto-Save" task, its save pass over the documents shown in windows and the
// preferences' notices that switch and re-time it.
#include "shell/vrdautosave.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"
#include "shell/vrdsavetarget.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32window.h"

#include <memory>

namespace {

constexpr uint8_t kPriority = 253;
constexpr uint16_t kPeriodicFlags = 0x1001;
constexpr uint32_t kMinute = 60000;
constexpr int32_t kTemplateType = 6;
// The file types a save may write besides the native ones.
constexpr int32_t kSavableTypes[] = {7, 8, 10, 31, 32, 33, 35, 38, 43, 44};

uint32_t Interval(VRDcAppl* app)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKInvokeById(app, 0, kVRDPrefAutoSaveInterval, &v, 0);
    const auto minutes = uint32_t(v.payload);
    TKValueClear(&v);
    return minutes;
}

bool Changed(VRDcCNVardle* doc)
{
    TKValue v;
    TKValueInitRecord(&v);
    VRDDocProperty(doc, &v, kVRDDocChanged, kVRDDocReadMode);
    const bool changed = !(v.flags & kTKValEmpty) && v.payload != 0;
    TKValueClear(&v);
    return changed;
}

// Untitled documents go to their Save As; others only in a type a save writes, never a template.
bool Savable(VRDFileName* name)
{
    if (!name || name->IsPlaceholder()) return true;
    const int32_t type = name->GetTypeCode();
    bool known = TKIsNativeFileType(name);
    for (int32_t t : kSavableTypes) known = known || t == type;
    if (!known) return false;
    char extension[kTKPathFullSize] = {};
    name->GetExtension(extension, sizeof extension);
    return VRDTypeCodeOfExtension(extension) != kTemplateType;
}

// A save of the document: its file backed up before the first save of the run.
void Save(VRDcCNVardle* doc)
{
    TKUndoSavepoint();
    VRDFileName* name = doc->fileName;
    if (name && !(doc->state & kVRDStateSaved)) {
        char path[kTKPathFullSize] = {};
        name->CopyPath(path, sizeof path);
        VRDBackupCopy(path, uint8_t(doc->fileType));
    }
    VRDFileRequest request{};
    request.typeCode = doc->fileType;
    request.subject.sheets = 1;
    VRDContainerSaveToOwnFile(doc, &request);
}

[[noreturn]] void Stop(VRDcAppl* app, uint32_t code, const char* insert)
{
    VRDAutoSaveSwitchOff(app);
    TKReportError(code, insert, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

}  // namespace

VRDcAutoSaveTask::VRDcAutoSaveTask(VRDcAppl* owner, uint32_t minutes, uint16_t mode)
    : TKcTask("Auto-Save", nullptr, kPriority, minutes * kMinute, kPeriodicFlags, kTKModeBase), app(owner)
{
    TKConstructed(this, mode);
}

void VRDcAutoSaveTask::Run()
{
    TKcFrameState* state = TKActiveFrameStateRecord();
    if (!state) return;
    if (!TKStateIsReady(state)) {
        TKTaskSetPeriod(this, kVRDAutoSaveRetry);
    } else {
        VRDAutoSaveSetMinutes(this, Interval(app));
        VRDAutoSaveAll(app);
    }
    TKTaskActivate(this);
}

void VRDAutoSaveSetMinutes(TKcTask* task, uint32_t minutes) { TKTaskSetPeriod(task, minutes * kMinute); }

void VRDAutoSaveSwitchOff(VRDcAppl* app)
{
    TKValue off;
    TKValueInitRecord(&off);
    TKValueSet(&off, 0, kTKValBool);
    TKSetById(app, 0, kVRDPrefAutoSave, &off, 0);
    TKValueClear(&off);
    TKUndoFlush();
}

void VRDAutoSaveAll(VRDcAppl* app)
{
    TKcNameIndexObj* index = VRDAppGetFileIndex(app);
    std::unique_ptr<VRDcFileIndexIter> files(index ? VRDFileIndexIter(index, kVRDFileIterMdi) : nullptr);
    if (!files) return;
    for (TKcObject* entry = files->First(); entry; entry = files->Next()) {
        auto* doc = TKCastTo<VRDcCNVardle>(entry, kVRDcCNVardleId);
        if (!doc || !Changed(doc) || !Savable(doc->fileName)) continue;
        TKCaught failed;
        {
            TKQuietSection quiet;
            failed = TKCatch([&] { Save(doc); });
        }
        if (failed) {
            char shown[kTKPathFullSize] = {};
            if (doc->fileName) doc->fileName->CopyPath(shown, sizeof shown);
            files.reset();
            Stop(app, kVRDErrAutoSaveFailed, shown);
        }
        if ((GetAsyncKeyState(VK_CANCEL) & 0x8000) && GetActiveWindow() &&
            GetActiveWindow() == GetForegroundWindow()) {
            files.reset();
            TKFlushInputMessages(1, 0);
            Stop(app, kVRDErrAutoSaveStopped, nullptr);
        }
    }
    files.reset();
    if (TKcWindow* child = TKGetActiveChild())
        if (child->nativeWindow) PostMessageA(child->nativeWindow, 0, 0, 0);
}

uint32_t VRDcAutoSaveListener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code != kCENoticePrefsChanged || !data) return 0;
    const auto* change = reinterpret_cast<const PREFChange*>(data);
    const uint32_t value = change->value ? uint32_t(change->value->payload) : 0;
    if (change->property == kVRDPrefAutoSave) {
        if (value != 1) {
            if (app->autoSaveTask)
                app->autoSaveTask->state = (app->autoSaveTask->state & ~kTKTaskReadyBits) | kTKTaskIdle;
        } else if (app->autoSaveTask) {
            TKTaskActivate(app->autoSaveTask);
        } else {
            app->autoSaveTask = new (kTKAllocTracked, kTKGeneralPool) VRDcAutoSaveTask(app, Interval(app), 0);
        }
    } else if (change->property == kVRDPrefAutoSaveInterval && app->autoSaveTask) {
        VRDAutoSaveSetMinutes(app->autoSaveTask, value);
    }
    return 0;
}

void VRDAutoSaveStart(VRDcAppl* app)
{
    app->prefs->AddLink(&app->autoSaveListener, kCENoticePrefsChanged, 0);
    TKValue on;
    TKValueInitRecord(&on);
    TKInvokeById(app, 0, kVRDPrefAutoSave, &on, 0);
    const bool enabled = on.payload != 0;
    TKValueClear(&on);
    if (enabled && !app->autoSaveTask)
        app->autoSaveTask = new (kTKAllocTracked, kTKGeneralPool) VRDcAutoSaveTask(app, Interval(app), 0);
}
