// Opening documents: the chosen files through the open command one by one, one document from
// its file into a new container with its window, the file index's entries and notices, the
// recent files and their menu items, the start-up queue, and the quit and shutdown tasks.
#include "shell/vrdopendoc.h"

#include "framework/ids/ids.h"
#include "shell/base/vrdappmode.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocclose.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopenqueue.h"
#include "shell/vrdtasks.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkwait.h"
#include "framework/windows/tkwindow.h"

#include "platform/win32/w32file.h"
#include "platform/win32/w32filefind.h"
#include "platform/win32/w32message.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kErrOpenAborted = 0x803FC168;
constexpr uint32_t kDocReadyBit = 1u << 24;
constexpr uint8_t kModeBusy = 0;
constexpr uint8_t kModeIdle = 12;

bool Present(const TKValue* v) { return v && !(v->flags & (kTKValEmpty | kTKValMissing)); }

bool Truth(const TKValue* args, uint32_t count, uint32_t i, bool absent)
{
    return i < count && Present(&args[i]) ? args[i].payload != 0 : absent;
}

bool AutoExec(VRDcAppl* app)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKCatch([&] {
        TKQuietSection quiet;
        TKGetById(app, 0, kVRDEnableAutoExec, &v);
    });
    const bool on = Present(&v) && v.payload == 1;
    TKValueClear(&v);
    return on;
}

// The document's first view, made when it has none, with its window opened and activated.
void ShowDocument(VRDcAppl* app, VRDcCNVardle* doc, bool activate)
{
    // Opened as a document without a window (an add-in), it gets no view.
    if (app->viewDataClass == kTKcFluffNullAppViewDataId) return;
    TKListLink* first = doc->views.First();
    TKcViewData* view = first && first->object ? static_cast<TKcViewData*>(first->object) : nullptr;
    if (!view) view = TKDSetNewView(doc, doc, 0, true);
    if (!view) return;
    app->OpenViewWindow(view);
    auto* own = TKCastTo<VRDcCNVDS>(view, kVRDcCNVDSId);
    if (activate && own && own->frame) own->frame->Show(1);
}

void SetString(TKValue* v, const char* text)
{
    TKValueInitRecord(v);
    TKValueSetString(v, text ? text : "", 0);
}

void SetBool(TKValue* v, bool on)
{
    TKValueInitRecord(v);
    TKValueSet(v, on, kTKValBool);
}

void RestoreModes()
{
    TKAppSetMode(kModeBusy, false);
    TKAppSetMode(kModeIdle, true);
}

// What the readers raise for a file that does not hold what its format keeps: a container or
// value that cannot be opened as one, a record cut short or missing, a record of another kind,
// a container whose pages, layout or values the container layer found damaged.
bool IsDamage(uint32_t code)
{
    return code == kTKErrCannotOpen || code == kTKErrReadFailed || code == kTKErrTruncateFailed ||
           code == kTKErrDamaged;
}

// While a file is read, the messages of errors raised on the way are held back, so that a
// failed open shows one message that names the file; warnings are shown as they come. A message
// held by a reader that recovered is shown once the open is through.
class HeldReports {
public:
    HeldReports() : outer_(current_), previous_(TKSetErrorReportHook(Hold)) { current_ = this; }
    ~HeldReports()
    {
        TKSetErrorReportHook(previous_);
        current_ = outer_;
    }
    HeldReports(const HeldReports&) = delete;
    HeldReports& operator=(const HeldReports&) = delete;

    // The messages held, in order, as they would have been shown.
    void Release()
    {
        for (const Held& h : held_) Pass(previous_, h.severity, h.code, h.text.c_str(), h.flags);
        held_.clear();
    }

private:
    struct Held {
        uint8_t severity;
        uint32_t code;
        std::string text;
        uint8_t flags;
    };
    static void Pass(TKErrorReportHook to, uint8_t severity, uint32_t code, const char* text, uint8_t flags)
    {
        if (to)
            to(severity, code, text, uint16_t(std::strlen(text)), flags);
        else
            TKShowErrorMessage(text, code);
    }
    static void Hold(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags)
    {
        HeldReports* self = current_;
        if (severity == 2 && !(flags & kTKReportReturn)) {
            self->held_.push_back({severity, code, std::string(text, length), flags});
            return;
        }
        Pass(self->previous_, severity, code, text, flags);
    }

    static inline HeldReports* current_ = nullptr;
    HeldReports* outer_;
    TKErrorReportHook previous_;
    std::vector<Held> held_;
};

// Reads the file into the new document. A refusal shows one message that names the file: for a
// damaged file that it is damaged, else the refusal's own.
void ReadInto(VRDcCNVardle* doc, VRDFileName* name, const char* password)
{
    char path[kVRDPathBuffer] = {};
    name->CopyPath(path, sizeof path);
    uint32_t answer = 0;
    TKCaught unread;
    {
        HeldReports held;
        unread =
            TKCatch([&] { answer = VRDContainerOpenFromFile(doc, path, name->GetTypeCode(), password); });
        if (!unread || !IsDamage(unread.code)) held.Release();
    }
    if (unread && !IsDamage(unread.code)) TKThrow(unread.code);
    if (!unread && !answer) return;
    const uint32_t code = unread ? uint32_t(kVRDErrFileDamaged) : answer;
    char shown[kVRDDialogText] = {};
    name->GetDisplayText(shown, sizeof shown);
    TKReportError(code, shown, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

}  // namespace

void VRDOpenChosenFiles(VRDcAppl* app, VRDFileDialog* dialog, uint32_t count)
{
    const uint32_t n = count < kVRDMaxChosen ? count : kVRDMaxChosen;
    if (n >= 2) app->runState |= kVRDRunOpeningSeveral;
    const VRDFileTables* tables = VRDFileDialogInit();
    for (uint32_t i = 0; i < n; ++i) {
        if (i + 1 == n) app->runState &= uint8_t(~kVRDRunOpeningSeveral);
        VRDChosenFile* entry = dialog->chosen[i];
        const TKCaught caught = TKCatch([&] {
            TKUndoSavepoint();
            if (entry->alreadyOpen) {
                if (TKcObject* open = VRDFindOpenFile(app, entry->name))
                    ShowDocument(app, static_cast<VRDcCNVardle*>(open), true);
                return;
            }
            TKValue args[10];
            const VRDFormatNameRecord* format = VRDFormatName(tables, entry->format, 0, false);
            SetString(&args[0], entry->name->GetPath());
            TKValueInitRecord(&args[1]);
            SetString(&args[2], format ? format->name : "");
            SetString(&args[3], entry->second);
            SetBool(&args[4], entry->openMode == kVRDOpenReadOnly);
            SetBool(&args[5], true);
            SetBool(&args[6], true);
            for (uint32_t a = 7; a < 10; ++a) TKValueInitRecord(&args[a]);
            if (n >= 2) app->secondFlags |= kVRDOpenedSeveral;
            const TKCaught failed =
                TKCatch([&] { TKExecuteCommand(app, nullptr, kVRDCmdOpenFile, args, 10, 8, 0); });
            for (TKValue& a : args) TKValueClear(&a);
            if (failed) TKThrow(failed.code);
        });
        if (caught && (caught.code == kTKErrOutOfMemory || caught.code == kErrOpenAborted)) {
            app->runState &= uint8_t(~kVRDRunOpeningSeveral);
            TKThrow(caught.code);
        }
    }
}

void VRDOpenDocument(VRDcAppl* app, VRDFileName* name, TKValue* args, uint32_t count, uint32_t flags)
{
    TKAppSetMode(kModeBusy, true);
    TKAppSetMode(kModeIdle, false);
    VRDcCNVardle* doc = nullptr;
    const TKCaught caught = TKCatch([&] {
        // What the load logged points into the new document: a failure rolls it back here,
        // while the document is still there, not in the caller's frame after it is gone.
        TKUndoSavepoint();
        const uint32_t mode = (flags & kVRDOpenAsCopy) ? kVRDOpenReadOnly
                              : count > 4 && Present(&args[4])
                                  ? (args[4].payload ? kVRDOpenReadOnly : kVRDOpenReadWrite)
                                  : kVRDOpenDefault;
        const bool activate = Truth(args, count, 5, true);
        TKcObject* target = count > 7 && Present(&args[7]) && args[7].type == kTKValObject
                                ? reinterpret_cast<TKcObject*>(args[7].payload)
                                : nullptr;
        const bool after = count > 8 && Present(&args[8]) ? args[8].payload == 257 : true;
        const char* password =
            count > 3 && Present(&args[3]) && args[3].type == kTKValText && *TKValueText(&args[3])
                ? TKValueText(&args[3])
                : nullptr;
        doc = static_cast<VRDcCNVardle*>(TKCreateByClassId(kVRDcCNVardleId, app, 0, nullptr, false));
        if (!doc) TKThrow(kTKErrOutOfMemory);
        if (flags & kVRDOpenAsCopy) doc->flags |= kVRDDocFlagLoading;
        ReadInto(doc, name, password);
        doc->openMode = mode;
        if (flags & kVRDOpenAsCopy) {
            // A copy keeps nothing of the file: it is a new untitled document.
            VRDContainerSetFileName(doc, nullptr, false);
            doc->flags &= ~kVRDDocFlagLoading;
        }
        if (!(flags & kVRDOpenUnindexed) && !(doc->flags & kVRDDocFlagSubKind5))
            VRDAddToFileIndex(app, doc, TKCastTo<VRDcCNVardle>(target, kVRDcCNVardleId), after);
        ShowDocument(app, doc, activate);
        doc->PostNotice(kVRDDocChanged, flags);
        app->PostNotice(kCENoticeDocsLoaded, reinterpret_cast<uintptr_t>(doc));
        app->PostNotice(kVRDNoticeOpened, reinterpret_cast<uintptr_t>(doc));
        const bool autoExec = AutoExec(app);
        if (autoExec) app->PostNotice(kVRDNoticeStartupScript, reinterpret_cast<uintptr_t>(doc));
        TKUndoSaveWord(&doc->flags, kTKUndoMode);
        doc->flags |= kDocReadyBit;
        doc->PostNotice(kVRDNoticeDocReady, 0);
        if (autoExec) doc->PostNotice(kVRDNoticeDocStartupScript, 0);
        if (count > 9) {
            TKValueClear(&args[9]);
            TKValueSet(&args[9], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(doc)), kTKValObject);
        }
    });
    RestoreModes();
    if (caught) {
        if (doc) {
            VRDRemoveFromFileIndex(app, doc);
            delete doc;
        }
        TKThrow(caught.code);
    }
}

void VRDAddToFileIndex(VRDcAppl* app, VRDcCNVardle* doc, VRDcCNVardle* target, bool after)
{
    TKcNameIndexObj* index = VRDAppGetFileIndex(app);
    if (!index) return;
    // A document its construction entered already only moves beside the target.
    TKcObjNode* node = index->GetEntry(doc, 0, 0);
    if (!node) node = index->GetEntry(doc, kTKEntryAdd, 0);
    if (TKcObjNode* next = target && target != doc ? index->GetEntry(target, 0, 0) : nullptr) {
        index->entries->Remove(&node->link, 1, 0);
        index->entries->Insert(&node->link, after ? &next->link : next->link.prev, 0);
    }
}

void VRDRemoveFromFileIndex(VRDcAppl* app, VRDcCNVardle* doc)
{
    TKcNameIndexObj* index = VRDAppGetFileIndex(app);
    if (index && index->GetEntry(doc, 0, 0)) index->GetEntry(doc, kTKEntryRemove, 0);
}

// --- Start-up queue ---

uint32_t VRDOpenAutoOpenFolder(VRDcAppl* app, const char* folder)
{
    if (!folder || !*folder) return 0;
    char pattern[kVRDPathBuffer] = {};
    const size_t n = std::strlen(folder);
    if (std::snprintf(pattern, sizeof pattern, "%s%s*", folder, folder[n - 1] == '\\' ? "" : "\\") >=
        int(sizeof pattern))
        return 0;
    WIN32_FIND_DATAA found{};
    HANDLE walk = FindFirstFileA(pattern, &found);
    if (walk == INVALID_HANDLE_VALUE) return 0;
    uint32_t queued = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        char path[kVRDPathBuffer] = {};
        if (std::snprintf(path, sizeof path, "%.*s%s", int(std::strlen(pattern) - 1), pattern,
                          found.cFileName) >= int(sizeof path))
            continue;
        if (VRDQueueOpenDoc(app, path, kVRDOpenAutoFolder, true, nullptr)) queued = 1;
    } while (FindNextFileA(walk, &found));
    FindClose(walk);
    return queued;
}

// --- Quitting ---

void VRDRequestQuitFor(VRDcAppl* app, TKcObject* object, const TKValue* argument)
{
    if (!app->quitTask) return;
    app->quitPending = 1;
    app->quitTask->file = TKCastTo<TKcObject>(object, kTKcAppViewDataId);
    app->quitTask->cancel = false;
    TKValueClear(&app->quitTask->document);
    if (Present(argument)) TKValueToArg(argument, &app->quitTask->document, nullptr, nullptr);
    TKTaskActivate(app->quitTask);
}

void VRDQuitTaskRun(VRDcAppl* app)
{
    VRDcShellTask* task = app->quitTask;
    bool closed = true;
    if (task && !task->cancel) {
        TKUndoFlush();
        closed = VRDCloseFileViews(app, task->file, &task->document, false) != 0;
        TKUndoFlush();
    }
    // A cancelled question or a failed save ends the quit: shutting down would lose the
    // documents still open unasked.
    if (!closed || !VRDAllDocsCanClose(app)) {
        app->quitPending = 0;
        if (app->openDocTask) TKTaskActivate(app->openDocTask);
        return;
    }
    if (app->shutdownTask) {
        TKTaskActivate(app->shutdownTask);
        TKTaskSetPeriod(app->shutdownTask, 0);
    }
}

void VRDShutdownTaskRun(VRDcAppl* app)
{
    if (!VRDAllDocsCanClose(app)) return;
    app->runState |= kVRDRunQuitting;
    app->flags |= kTKApplShuttingDown;
    if (app->scheduler) TKSchedulerStopTimer(app->scheduler);
    PostQuitMessage(0);
}

uint32_t VRDAllDocsCanClose(VRDcAppl* app)
{
    for (TKListLink* l = app->objects.First(); l && l->object; l = l->next) {
        auto* doc = TKCastTo<VRDcCNVardle>(l->object, kVRDcCNVardleId);
        if (doc && !VRDDocCanClose(doc)) return 0;
    }
    return 1;
}
