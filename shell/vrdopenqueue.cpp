// The "Open Doc" task and its queue: requests inserted by priority, one processed a run
// through the application's file commands, the error hook of the add-in and start-up folder
// requests, and the names made into the names stored on disk.
#include "shell/vrdopenqueue.h"

#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrdappl.h"
#include "shell/vrddocclose.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"
#include "shell/vrdnewdoc.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/kernel/tkvalue.h"

#include "platform/codepage/cplibrary.h"

#include "platform/win32/w32filefind.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kOpenDocPriority = 66;
constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kSystemCodePage = 2;
constexpr uint32_t kErrOpenAborted = 0x803FC168;
constexpr uint32_t kWrongPasswordMasked = 0x410B;
constexpr uint32_t kSeverityMask = 0x3FFF7FFF;
constexpr const char kOdmaPrefix[] = "::ODMA\\";
constexpr uint32_t kPathBytes = 260;
constexpr uint32_t kOpenArgs = 10;
constexpr uint32_t kNewArgs = 8;

// The hook in force before a kind-0 or kind-1 request put VRDOpenDocErrorHook in.
TKErrorReportHook gPreviousHook = nullptr;

uint8_t Priority(uint8_t kind) { return kind < kVRDOpenFile ? kind : 2; }

// A name converted from the system's set into the interface's, cut to the buffer; false when
// the conversion failed.
bool Convert(const char* text, char* buffer)
{
    uint32_t size = kVRDOpenNameBytes;
    if (TKCharConvert(text, -1, kSystemCodePage, buffer, &size, kCPLTerminate, kInterfaceCodePage, nullptr) !=
        0)
        return false;
    buffer[kVRDOpenNameBytes - 1] = 0;
    return true;
}

void Copy(char* buffer, const char* text)
{
    std::snprintf(buffer, kVRDOpenNameBytes, "%s", text ? text : "");
}

void Missing(TKValue* args, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        TKValueInitRecord(&args[i]);
        args[i].flags = kTKValEmpty | kTKValMissing;
    }
}

void SetText(TKValue* v, const char* text)
{
    TKValueInitRecord(v);
    TKValueSetString(v, text, 0);
}

void SetTruth(TKValue* v, bool on)
{
    TKValueInitRecord(v);
    TKValueSet(v, on, kTKValBool);
}

struct Arguments {
    explicit Arguments(uint32_t n) : count(n) { Missing(args, count); }
    ~Arguments()
    {
        for (uint32_t i = 0; i < count; ++i) TKValueClear(&args[i]);
    }
    TKValue args[kOpenArgs];
    uint32_t count;
};

// The ten arguments of the open command: the name, two truths, the result slot.
void OpenArguments(Arguments& a, const char* name)
{
    SetText(&a.args[0], name);
    SetTruth(&a.args[5], true);
    SetTruth(&a.args[6], true);
    TKValueInitRecord(&a.args[9]);
}

TKcObject* ResultDocument(const TKValue& slot)
{
    return slot.type == kTKValObject ? reinterpret_cast<TKcObject*>(slot.payload) : nullptr;
}

bool IsOdmaName(const char* name)
{
    const char* cursor = name;
    return TKStrFind(&cursor, -1, kOdmaPrefix, -1, 0, kInterfaceCodePage) == kTKTextDone && cursor == name;
}

// The name a directory search gives for the path, or false when nothing is found.
bool StoredName(const char* path, char* name, size_t size)
{
    WIN32_FIND_DATAA found{};
    HANDLE walk = FindFirstFileA(path, &found);
    if (walk == INVALID_HANDLE_VALUE) return false;
    FindClose(walk);
    std::snprintf(name, size, "%s", found.cFileName);
    return true;
}

// The last component of a path.
const char* LastName(const char* path)
{
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':') last = p + 1;
    return last;
}

// Prints the document: on the printer of the request when it names one, the application's
// printer setting put back afterwards.
void PrintDocument(VRDcAppl* app, VRDcOpenDocRequest* request, TKcObject* doc)
{
    TKValue saved;
    TKValueInitRecord(&saved);
    if (request->printerFlag) {
        TKGetById(app, 0, kVRDPropPrinterName, &saved);
        TKValue printer;
        SetText(&printer, request->second);
        const TKCaught failed = TKCatch([&] { TKSetById(app, 0, kVRDPropPrinterName, &printer, 0); });
        TKValueClear(&printer);
        if (failed) {
            TKValueClear(&saved);
            TKThrow(failed.code);
        }
    }
    // The print takes the application's current document: the one just opened, though its
    // window may not be active yet.
    VRDPinDocument(app, doc);
    const TKCaught failed = TKCatch([&] {
        if (doc->QueryIface(kVRDIfacePrint)) {
            TKValue what;
            TKValueInitRecord(&what);
            TKValueSet(&what, kVRDPrintWhatDocument, kTKValLong);
            TKSetById(doc, 0, kVRDPropPrintWhat, &what, 0);
            TKValueClear(&what);
        }
        TKExecuteCommand(app, nullptr, kVRDCmdPrint, nullptr, 0, 0, 0);
    });
    VRDPinDocument(app, nullptr);
    if (request->printerFlag) TKCatch([&] { TKSetById(app, 0, kVRDPropPrinterName, &saved, 0); });
    TKValueClear(&saved);
    if (failed) TKThrow(failed.code);
}

bool PrintServed(VRDcAppl* app)
{
    TKQuietSection quiet;
    // The print manager first: its tool, loaded on this ask, brings the print command.
    return app->QueryIface(kCEPrintManagerIface) && !TKCatch([&] { TKLookupCommand(kVRDCmdPrint, 0); });
}

void ProcessKind(VRDcAppl* app, VRDcOpenDocRequest* request)
{
    switch (request->kind) {
    case kVRDOpenAddIn: {
        Arguments a(1);
        SetText(&a.args[0], request->name);
        TKExecuteCommand(app, nullptr, kVRDCmdLoadAddinAtStartUp, a.args, 1, 0, 0);
        return;
    }
    case kVRDOpenAutoFolder:
    case kVRDOpenFile: {
        if (IsOdmaName(request->name)) {
            Arguments a(2);
            SetText(&a.args[0], request->name);
            TKExecuteCommand(app, nullptr, kVRDCmdOpenFromOdma, a.args, 2, 0, 0);
            return;
        }
        Arguments a(kOpenArgs);
        OpenArguments(a, request->name);
        TKExecuteCommand(app, nullptr, kVRDCmdOpenFile, a.args, kOpenArgs, 0, 0);
        return;
    }
    case kVRDOpenUntitled: {
        Arguments a(kNewArgs);
        if (!*request->name) {
            VRDNewDocument(&app->file, nullptr, a.args);
            return;
        }
        SetText(&a.args[0], request->name);
        TKExecuteCommand(app, nullptr, kVRDCmdNewDocument, a.args, kNewArgs, 0, 0);
        return;
    }
    case kVRDOpenTemplate: {
        Arguments a(kNewArgs);
        if (request->templateFlag) SetText(&a.args[0], request->second);
        SetText(&a.args[2], request->name);
        TKExecuteCommand(app, nullptr, kVRDCmdNewDocument, a.args, kNewArgs, 0, 0);
        return;
    }
    default: {  // kinds 5 and 6
        uint32_t flag = 0;
        const bool wasOpen =
            VRDFileIndexFindFile(VRDAppGetFileIndex(app), request->name, 0, &flag) != nullptr;
        Arguments a(kOpenArgs);
        OpenArguments(a, request->name);
        const bool quits = request->kind == kVRDOpenPrintQuit;
        const TKCaught unopened =
            TKCatch([&] { TKExecuteCommand(app, nullptr, kVRDCmdOpenFile, a.args, kOpenArgs, 0, 0); });
        if (unopened && !quits) TKThrow(unopened.code);
        TKcObject* doc = unopened ? nullptr : ResultDocument(a.args[9]);
        Arguments close(1);
        TKValueSet(&close.args[0], 0, kTKValBool);
        close.args[0].flags = 2;
        if (!doc) {
            // A start that came only to print has nothing left to show (the open has said why).
            if (quits) TKExecuteCommand(app, nullptr, kVRDCmdQuit, close.args, 1, 0, 0);
            return;
        }
        // Without a print manager the document cannot be printed: that is said once. A print
        // that fails has reported its error. Either way the request closes or quits as after
        // printing, so that no instance stays behind without its document.
        if (!PrintServed(app))
            TKReportError(kTKErrNotSupported, request->name, nullptr, nullptr, 0, kTKReportReturn);
        else
            TKCatch([&] { PrintDocument(app, request, doc); });
        if (wasOpen) return;
        if (quits)
            TKExecuteCommand(app, nullptr, kVRDCmdQuit, close.args, 1, 0, 0);
        else
            TKExecuteCommand(doc, nullptr, kTKCmdFrameClose, close.args, 1, 0, 0);
        return;
    }
    }
}

}  // namespace

VRDcOpenDocRequest::VRDcOpenDocRequest(uint8_t requestKind, uint16_t mode)
    : TKcObjNode(this, kTKModeBase), kind(requestKind)
{
    TKConstructed(this, mode);
}

void* VRDcOpenDocRequest::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

VRDcOpenDocTask::VRDcOpenDocTask(VRDcAppl* application, uint16_t mode)
    : TKcTask("Open Doc", nullptr, kOpenDocPriority, 0, kTKTaskReady, kTKModeBase), app(application)
{
    app->openDocTask = this;
    TKConstructed(this, mode);
}

VRDcOpenDocTask::~VRDcOpenDocTask()
{
    if (app->openDocTask == this) app->openDocTask = nullptr;
}

void* VRDcOpenDocTask::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

void VRDcOpenDocTask::Run()
{
    // While a quit is pending nothing more opens: the document would be left behind by the
    // shutdown. A cancelled quit makes the task ready again.
    if (app->quitPending) return;
    const TKCaught caught = TKCatch([&] {
        if (queue.Empty()) {
            TKTaskDestroy(this);
            return;
        }
        VRDOpenDocProcess(this);
        TKTaskActivate(this);
    });
    if (!caught) return;
    if (caught.code == kTKErrOutOfMemory || caught.code == kErrOpenAborted) {
        while (!queue.Empty()) delete TKNodeOfLink(queue.First());
        TKTaskDestroy(this);
    }
    TKThrow(caught.code);
}

uint32_t VRDQueueOpenDoc(VRDcAppl* app, const char* text, uint8_t kind, bool convert, const char* second)
{
    char name[kVRDOpenNameBytes] = {};
    char other[kVRDOpenNameBytes] = {};
    if (convert && kind != kVRDOpenUntitled && kind <= kVRDOpenPrintQuit) {
        if ((text && !Convert(text, name)) || (second && !Convert(second, other))) return 1;
    } else {
        Copy(name, text);
        Copy(other, second);
    }
    if (kind == kVRDOpenAutoFolder) {
        // A name no file-name object holds is refused like a formatting companion.
        int32_t type = kVRDTypeNone;
        TKQuietSection quiet;
        if (TKCatch([&] {
                VRDFileName* file = VRDNewFileNameWith(name, kVRDParseAll);
                type = file->LookupTypeCode();
                VRDFileNameDtor(file, 1);
            }))
            return 0;
        if (VRDFileTypeIn(VRDFileTypeGroup::FormattingCompanion, type)) return 0;
    }
    VRDcOpenDocTask* task = app->openDocTask;
    if (!task) task = new (kTKAllocTracked, kTKGeneralPool) VRDcOpenDocTask(app, 0);
    VRDOpenDocInsertRequest(task, name, kind, second ? other : nullptr);
    return 1;
}

void VRDOpenDocInsertRequest(VRDcOpenDocTask* task, const char* name, uint8_t kind, const char* second)
{
    auto* request = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcOpenDocRequest(kind, kTKAllocUnmanaged);
    Copy(request->name, name);
    Copy(request->second, second);
    const bool given = second && *second;
    request->templateFlag = kind == kVRDOpenTemplate && given;
    request->printerFlag = (kind == kVRDOpenPrintClose || kind == kVRDOpenPrintQuit) && given;
    // After the last request whose priority value is lower or equal: first in, first out
    // within one value.
    TKListLink* after = &task->queue.sentinel;
    for (TKListLink* l = task->queue.First(); l != &task->queue.sentinel; l = l->next) {
        if (Priority(static_cast<VRDcOpenDocRequest*>(l->object)->kind) > Priority(kind)) break;
        after = l;
    }
    task->queue.Insert(&request->link, after, 0);
    TKTaskActivate(task);
}

void VRDOpenDocProcess(VRDcOpenDocTask* task)
{
    VRDcAppl* app = task->app;
    auto* request = static_cast<VRDcOpenDocRequest*>(task->queue.First()->object);
    const TKClassId viewClass = app->viewDataClass;
    const bool hooked = request->kind == kVRDOpenAddIn || request->kind == kVRDOpenAutoFolder;
    const TKCaught caught = TKCatch([&] {
        char queued[kVRDOpenNameBytes];
        Copy(queued, request->name);
        char stored[kPathBytes] = {};
        const size_t length = std::strlen(request->name);
        // Short names, "..\" steps and names spelled otherwise than on disk (the command line
        // comes in capitals) take the names the disk keeps.
        if (length && length < kPathBytes && StoredName(request->name, stored, sizeof stored) &&
            (std::strchr(request->name, '~') || std::strstr(request->name, "..\\") ||
             std::strcmp(LastName(request->name), stored) != 0)) {
            char path[kPathBytes];
            std::memcpy(path, request->name, length + 1);
            VRDNormalizePath(path);
            Copy(request->name, path);
            char again[kPathBytes] = {};
            if (!StoredName(request->name, again, sizeof again) || std::strcmp(stored, again) != 0)
                Copy(request->name, queued);
        }
        if (hooked) gPreviousHook = TKSetErrorReportHook(VRDOpenDocErrorHook);
        ProcessKind(app, request);
    });
    if (hooked) TKSetErrorReportHook(gPreviousHook);
    char name[kVRDOpenNameBytes];
    Copy(name, request->name);
    delete request;
    if (!caught) return;
    app->viewDataClass = viewClass;
    if (hooked && caught.code != uint32_t(kVRDWarnWrongPassword) && caught.code != kErrOpenAborted &&
        caught.code != kTKErrOutOfMemory)
        TKReportError(kVRDErrStartupOpenFailed, name, nullptr, nullptr, 0, 0);
    TKThrow(caught.code);
}

void VRDNormalizePath(char* path)
{
    char work[kPathBytes];
    std::snprintf(work, sizeof work, "%s", path);
    size_t start = 0;
    if (std::strncmp(work, "\\\\", 2) == 0) {
        const char* server = std::strchr(work + 2, '\\');
        if (!server) return;
        start = size_t(server - work) + 1;
    } else if (std::strncmp(work, "..\\", 3) == 0) {
        const VRDPreferenceObject* prefs = VRDPreferences();
        const char* folder =
            *prefs->currentWorkingFolder ? prefs->currentWorkingFolder : prefs->workingFolder;
        const size_t n = std::strlen(folder);
        char joined[kPathBytes];
        if (std::snprintf(joined, sizeof joined, "%s%s%s", folder, n && folder[n - 1] == '\\' ? "" : "\\",
                          path) >= int(sizeof joined))
            return;  // would not fit: the name stays as it was
        std::memcpy(work, joined, sizeof work);
    }
    // Each "..\" takes itself and the component before it out; at the root it only goes.
    size_t top = start;
    if (work[top] && work[top + 1] == ':') top += work[top + 2] == '\\' ? 3 : 2;
    for (char* from = work + top; (from = std::strstr(from, "..\\"));) {
        if (from > work + top && from[-1] != '\\') {  // "name..\" is no step up
            from += 3;
            continue;
        }
        char* cut = from;
        if (cut > work + top)
            for (cut -= 1; cut > work + top && cut[-1] != '\\'; --cut) {}
        std::memmove(cut, from + 3, std::strlen(from + 3) + 1);
        from = cut;
    }
    // Each further component becomes the name a directory search gives for it.
    char result[kPathBytes];
    size_t length = 0;
    const char* rest = work + start;
    std::memcpy(result, work, start);
    length = start;
    // The drive or the first separator is no component.
    if (const char* colon = std::strchr(rest, ':'); colon && colon[1] == '\\') {
        const size_t n = size_t(colon - rest) + 2;
        std::memcpy(result + length, rest, n);
        length += n;
        rest += n;
    }
    while (*rest) {
        const char* end = std::strchr(rest, '\\');
        const size_t n = end ? size_t(end - rest) : std::strlen(rest);
        char probe[kPathBytes];
        if (length + n >= sizeof probe) return;
        std::memcpy(probe, result, length);
        std::memcpy(probe + length, rest, n);
        probe[length + n] = 0;
        char stored[kPathBytes];
        const char* piece = rest;
        size_t pieceLength = n;
        if (n && StoredName(probe, stored, sizeof stored)) {
            piece = stored;
            pieceLength = std::strlen(stored);
        }
        if (length + pieceLength + (end ? 1 : 0) >= sizeof result) return;
        std::memcpy(result + length, piece, pieceLength);
        length += pieceLength;
        if (end) result[length++] = '\\';
        rest = end ? end + 1 : rest + n;
    }
    result[length] = 0;
    std::memcpy(path, result, length + 1);
}

void VRDOpenDocErrorHook(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags)
{
    if ((code & kSeverityMask) != kWrongPasswordMasked) return;
    if (gPreviousHook)
        gPreviousHook(severity, code, text, length, flags);
    else
        TKShowErrorMessage(text, code);
}
