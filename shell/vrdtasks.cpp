// The application's own tasks: the end of the main loop, the queue of documents to open,
// scripts to run and the start-up timing.
#include "shell/vrdtasks.h"

#include "shell/vrdappl.h"
#include "shell/vrdfilename.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"

#include "platform/codepage/cplibrary.h"

#include "platform/win32/w32clock.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kShutdownPriority = 68;
constexpr uint8_t kQuitPriority = 65;
constexpr uint8_t kOpenDocPriority = 66;
constexpr uint32_t kConvertBytes = 778;
constexpr TKCodePage kUserCodePage = 1;
constexpr TKCodePage kSystemCodePage = 3;
constexpr uint32_t kErrOpenAborted = 0x803FC168;  // with out of memory, the queue is given up

// A copy in the file system's code page (general pool).
char* Converted(const char* text, bool convert)
{
    if (!text) return nullptr;
    if (!convert) return TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, text);
    char buffer[kConvertBytes];
    uint32_t size = sizeof buffer;
    if (TKCharConvert(text, -1, kUserCodePage, buffer, &size, kCPLTerminate, kSystemCodePage, nullptr) != 0)
        return nullptr;
    buffer[sizeof buffer - 1] = 0;
    return TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, buffer);
}

void FreeEntry(VRDOpenEntry* entry)
{
    TKMemFree(entry->name);
    TKMemFree(entry->second);
    TKMemFree(entry);
}

// A queued file opens as a document: a template (/Q) as its untitled copy, an add-in or a
// file of the auto-open folder like any other; printing a document is not built here.
void OpenEntry(VRDcAppl* app, VRDOpenEntry* entry)
{
    if (!entry->name) return;
    if (entry->kind == kVRDOpenPrintClose || entry->kind == kVRDOpenPrintQuit) {
        TKReportError(kTKErrNotSupported, entry->name, nullptr, nullptr, 0, kTKReportReturn);
        return;
    }
    VRDFileName* name = VRDNewFileName(entry->name);
    if (!name) TKThrow(kTKErrOutOfMemory);
    const TKCaught caught = TKCatch([&] {
        name->SetTypeCode(name->LookupTypeCode());
        VRDOpenDocument(app, name, nullptr, 0,
                        entry->kind == kVRDOpenTemplate ? uint32_t(kVRDOpenAsCopy) : 0u);
    });
    VRDFileNameDtor(name, 1);
    if (caught) TKThrow(caught.code);
}

// "Run A script": the script file and its flag, run when the scheduler reaches it.
class VRDcScriptTask : public TKcTask {
public:
    VRDcScriptTask(const char* fileName, uint32_t runFlag, uint16_t mode)
        : TKcTask("Run A script", nullptr, 0, 0, kTKTaskReady, kTKModeBase), flag(runFlag)
    {
        std::snprintf(file, sizeof file, "%s", fileName);
        TKConstructed(this, mode);
    }
    // Without the scripting engine the script cannot run: that is reported once.
    void Run() override
    {
        TKReportError(kTKErrNotSupported, file, nullptr, nullptr, 0, kTKReportReturn);
        TKTaskDestroy(this);
    }
    char file[260];
    uint32_t flag;
};

}  // namespace

VRDcShellTask::VRDcShellTask(VRDcAppl* application, Kind taskKind, uint16_t mode)
    : TKcTask(taskKind == kShutdown ? "Shutdown" : "Quit", nullptr,
              taskKind == kShutdown ? kShutdownPriority : kQuitPriority, 0, kTKTaskIdle, kTKModeBase),
      app(application),
      kind(taskKind)
{
    TKValueInitRecord(&document);
    TKConstructed(this, mode);
}

VRDcShellTask::~VRDcShellTask() { TKValueClear(&document); }

void VRDcShellTask::Run()
{
    if (kind == kQuit) {
        app->pumpSwitch[0] = 0;
        VRDQuitTaskRun(app);
    } else {
        VRDShutdownTaskRun(app);
    }
}

void VRDRequestQuit(VRDcAppl* app)
{
    if (app->quitTask && !(app->flags & kTKApplShuttingDown)) VRDRequestQuitFor(app, nullptr, nullptr);
}

VRDcOpenDocTask::VRDcOpenDocTask(VRDcAppl* application, uint16_t mode)
    : TKcTask("Open Doc", nullptr, kOpenDocPriority, 0, kTKTaskReady, kTKModeBase), app(application)
{
    TKConstructed(this, mode);
}

VRDcOpenDocTask::~VRDcOpenDocTask()
{
    while (!entries.Empty()) {
        auto* entry = reinterpret_cast<VRDOpenEntry*>(entries.First());
        entries.Remove(&entry->link, 1, 0);
        FreeEntry(entry);
    }
    if (app->openDocTask == this) app->openDocTask = nullptr;
}

void VRDcOpenDocTask::Run()
{
    if (entries.Empty()) {
        TKTaskDestroy(this);
        return;
    }
    auto* entry = reinterpret_cast<VRDOpenEntry*>(entries.First());
    entries.Remove(&entry->link, 1, 0);
    TKCaught caught = TKCatch([&] { OpenEntry(app, entry); });
    FreeEntry(entry);
    if (caught && (caught.code == kTKErrOutOfMemory || caught.code == kErrOpenAborted)) {
        TKTaskDestroy(this);
        TKThrow(caught.code);
    }
    if (entries.Empty())
        TKTaskDestroy(this);
    else
        TKTaskActivate(this);
}

uint32_t VRDQueueOpenDoc(VRDcAppl* app, const char* text, uint8_t kind, bool convert, const char* second)
{
    bool converts = kind <= kVRDOpenPrintQuit && kind != kVRDOpenUntitled && convert;
    if (kind == kVRDOpenAutoFolder && text) {
        VRDFileName* name = VRDNewFileName(text);
        bool exists = name && name->Exists();
        VRDFileNameDtor(name, 1);
        if (!exists) return 0;
    }
    auto* entry =
        static_cast<VRDOpenEntry*>(TKMemAlloc(kTKGeneralPool, sizeof(VRDOpenEntry), kTKMemZeroFill, 0));
    entry->kind = kind;
    entry->name = Converted(text, converts);
    entry->second = Converted(second, converts);
    if ((text && !entry->name) || (second && !entry->second)) {
        FreeEntry(entry);
        return 1;
    }
    if (!app->openDocTask) app->openDocTask = new (kTKAllocTracked, kTKGeneralPool) VRDcOpenDocTask(app, 0);
    app->openDocTask->entries.Append(&entry->link, 0);
    TKTaskActivate(app->openDocTask);
    return 1;
}

void VRDRunScriptFile(VRDcAppl*, const char* fileName, uint32_t flag)
{
    new (kTKAllocTracked, kTKGeneralPool) VRDcScriptTask(fileName, flag, 0);
}

VRDcPerfTask::VRDcPerfTask(uint8_t taskPriority, uint32_t tick, uint16_t mode)
    : TKcTask("VRD Performance Measurement", nullptr, taskPriority, 0, kTKTaskOneShot | kTKTaskReady,
              kTKModeBase),
      startTick(tick)
{
    TKConstructed(this, mode);
}

void VRDcPerfTask::Run()
{
    char text[96];
    std::snprintf(text, sizeof text, "Total elapsed time since startup: %4.3f seconds.",
                  double(GetTickCount() - startTick) / 1000.0);
    MessageBoxA(GetActiveWindow(), text, "Tarvo Vyn Internal Message", 0);
}
