// Closing documents: the close operation with its save question, the windows closed at once
// and the document removed by its close task in an undo step, the closing counter, and the
// walk that closes the documents of a file asking, saving or dropping their changes.
#include "shell/vrddocclose.h"

#include "framework/ids/ids.h"
#include "shell/base/vrdappmode.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdaddinlist.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmainframe.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmsgbox.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kClosePriority = 64;
constexpr int32_t kSaveAsDialog = 6;  // the file command's save dialog for a document
constexpr uint8_t kWalkPriority = 65;
constexpr uint32_t kModeClosing = 0;
constexpr uint8_t kAnswerSave = 2;
constexpr uint8_t kAnswerDrop = 3;
constexpr uint8_t kAnswerSaveAll = 6;
constexpr uint8_t kSaveQuestion = 5;  // Yes, No, Cancel and Yes to all

bool Present(const TKValue* v) { return v && !(v->flags & (kTKValEmpty | kTKValMissing)); }

bool Changed(VRDcCNVardle* doc)
{
    TKValue v;
    TKValueInitRecord(&v);
    VRDDocProperty(doc, &v, kVRDDocChanged, kVRDDocReadMode);
    const bool changed = Present(&v) && v.payload != 0;
    TKValueClear(&v);
    return changed;
}

VRDcCNVDS* ViewOfLink(TKListLink* link)
{
    return link ? TKCastTo<VRDcCNVDS>(link->object, kVRDcCNVDSId) : nullptr;
}

// A view's window asked to close (on false) or shown again (on true).
void CloseWindow(VRDcCNVDS* view, bool reopen)
{
    if (!view || !view->frame) return;
    if (reopen) {
        view->frame->state &= ~kTKStateClosing;
        view->frame->Show(1);
    } else {
        view->frame->state |= kTKStateClosing;
        view->frame->Show(0);
    }
}

// The object that the document's first view shows.
TKcObject* FirstShown(VRDcCNVardle* doc)
{
    TKListLink* first = doc->views.First();
    VRDcCNVDS* view = ViewOfLink(first);
    return view && view->Viewed() ? static_cast<TKcObject*>(view->Viewed()) : static_cast<TKcObject*>(doc);
}

// Whether the walk closes the document: every one without a file; else the document or the one
// its first view shows; for an application view data (the window a quit was asked of) the
// documents shown there and those shown in no window, which the application ends with.
bool ShowsFile(VRDcCNVardle* doc, TKcObject* file)
{
    if (!file || FirstShown(doc) == file || static_cast<TKcObject*>(doc) == file) return true;
    if (!file->CastTo(kTKcAppViewDataId)) return false;
    VRDcCNVDS* view = ViewOfLink(doc->views.First());
    TKcObject* holder = view ? static_cast<TKcObject*>(view->holder.object) : nullptr;
    return !holder || holder == file;
}

// The user's documents: the add-ins are closed by their manager.
VRDcCNVardle* UserDocument(TKcObject* object)
{
    auto* doc = TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId);
    return doc && !VRDIsAddinDocument(doc) ? doc : nullptr;
}

VRDcCNVardle* FirstDocument(VRDcAppl* app)
{
    for (TKListLink* l = app->objects.First(); l && l->object; l = l->next)
        if (auto* doc = UserDocument(l->object)) return doc;
    return nullptr;
}

VRDcCNVardle* NextDocument(VRDcAppl* app, VRDcCNVardle* after)
{
    bool seen = false;
    for (TKListLink* l = app->objects.First(); l && l->object; l = l->next) {
        auto* doc = UserDocument(l->object);
        if (!doc) continue;
        if (seen) return doc;
        if (doc == after) seen = true;
    }
    return nullptr;
}

uint32_t SaveQuestion(VRDcCNVardle* doc)
{
    VRDFileName* name = doc->fileName;
    int32_t type = name ? name->GetTypeCode() : kVRDTypePlaceholder;
    if (type == kVRDTypePlaceholder || !name) {
        TKValue v;
        TKValueInitRecord(&v);
        if (VRDcAppl* app = VRDGetApp())
            TKCatch([&] {
                TKQuietSection quiet;
                TKGetById(app, 0, kVRDDefaultFileType, &v);
            });
        type = Present(&v) ? int32_t(v.payload) : kVRDTypeNative;
        TKValueClear(&v);
    }
    return type == 1 || type == 2 ? kVRDAskSaveWorkbook : kVRDAskSaveFile;
}

void Shown(VRDcCNVardle* doc, char* buffer, size_t size)
{
    if (doc->fileName)
        doc->fileName->GetDisplayText(buffer, uint32_t(size));
    else
        doc->GetName(buffer, size);
}

}  // namespace

VRDcCloseTask::VRDcCloseTask(uint16_t mode)
    : TKcTask("File//Window-Close", nullptr, kClosePriority, 0, kTKTaskIdle | kTKTaskNoRetry, kTKModeBase)
{
    items = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    TKConstructed(this, mode);
}

VRDcCloseTask::~VRDcCloseTask()
{
    for (TKPtrCell& cell : departing) TKPtrHolderDtor(&cell, 0);
    delete items;
}

void VRDcCloseTask::Run()
{
    VRDcAppl* app = VRDGetApp();
    TKAppSetMode(kModeClosing, true);
    VRDcCNVardle* doc = document;
    bool lastGone = false;
    const TKCaught caught = TKCatch([&] {
        TKUndoBeginStep(0, kTKStepNewCommand | kTKStepUndoable, true);
        if (doc) {
            // Nothing of the document (its windows, ranges of its cells) stays held there.
            if (app && app->frameMgr) TKFrameMgrForgetBelow(app->frameMgr, doc);
            doc->closeTask = nullptr;
            document = nullptr;
            VRDRemoveFromFileIndex(app, doc);
            doc->UndoableDelete();
            lastGone = app && !FirstDocument(app);
            if (lastGone) VRDEnableDocumentItems(app, false);
            TKTaskDestroy(this);
        } else if (!items->Empty()) {
            VRDCloseQueuedWindow(this);
            if (!items->Empty()) TKTaskActivate(this);
        }
        TKUndoEndStep();
        TKUndoFlush();
        if (!doc) VRDDropDepartingViews(this);
        // The bars' states again once the document and its windows are gone: those worked out
        // as it went could still see its selection and keep its commands offered.
        if (TKcFrameState* state = lastGone && app->mainFrame ? TKFrameStateOf(app->mainFrame) : nullptr)
            TKStateRefreshBars(state, nullptr);
    });
    if (app) VRDCloseCountDown(app);
    TKAppSetMode(kModeClosing, false);
    if (caught) {
        if (doc)
            for (TKListLink* l = doc->views.First(); l && l->object; l = l->next)
                if (VRDcCNVDS* view = ViewOfLink(l); view && view->frame && view->frame->Closing())
                    CloseWindow(view, true);
        TKThrow(caught.code);
    }
}

void VRDCloseCountUp(VRDcAppl* app) { ++app->closing; }
void VRDCloseCountDown(VRDcAppl* app)
{
    if (app->closing) --app->closing;
}

bool VRDDocCanClose(VRDcCNVardle* doc)
{
    return (doc->state & kVRDStateIdle) && !(doc->flags & kVRDDocFlagLoading);
}

uint32_t VRDDocSave(VRDcCNVardle* doc, uint32_t)
{
    // A document without a file of its own is saved as Save As saves it: the save dialog of the
    // file command (kind 6) asks for the name.
    const auto untitled = [doc] { return !doc->fileName || doc->fileName->IsPlaceholder(); };
    if (untitled()) {
        VRDcAppl* app = VRDGetApp();
        if (!app) return 0;
        TKArgList args(6);
        args.SetLong(0, kSaveAsDialog);
        args.SetObject(5, doc);
        uint32_t run = 1;
        const TKCaught caught = TKCatch([&] { run = VRDFileCommand(app, args.Records(), 6, nullptr); });
        return !caught && run == 0 && !untitled() ? 1 : 0;
    }
    VRDFileRequest request{};
    request.typeCode = doc->fileType;
    request.subject.sheets = 1;
    uint32_t saved = 0;
    const TKCaught caught = TKCatch([&] { saved = VRDContainerSaveToOwnFile(doc, &request); });
    return caught ? 0 : saved;
}

uint32_t VRDAskSaveChanges(VRDcCNVardle* doc, uint32_t runSave)
{
    char shown[kVRDDialogText] = {};
    Shown(doc, shown, sizeof shown);
    const uint8_t answer =
        TKMessageBox(SaveQuestion(doc), 0, kTKBoxYesNoCancel, shown, nullptr, nullptr, 0, 0, kTKIconQuestion);
    if (answer == kTKResultNo) return kVRDAnswerDiscard;
    if (answer != kTKResultYes) return kVRDAnswerCancel;
    if (runSave && !VRDDocSaveByPrompt(doc, 0)) return kVRDAnswerCancel;
    return kVRDAnswerSave;
}

uint32_t VRDDocSaveByPrompt(VRDcCNVardle* doc, uint32_t keepUnmarked)
{
    if (!keepUnmarked) {
        TKUndoSaveMasked(&doc->state, kVRDStateSavePrompted, kTKUndoMode);
        doc->state |= kVRDStateSavePrompted;
    }
    doc->state &= ~kVRDStateSaveFailed;
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(doc, nullptr, kVRDCmdDocSave, nullptr, 0, 0, 0); });
    const bool failed = doc->state & kVRDStateSaveFailed;
    doc->state &= ~(kVRDStateSavePrompted | kVRDStateSaveFailed);
    if (caught) TKThrow(caught.code);
    return failed ? 0 : 1;
}

void VRDDocClose(VRDcCNVardle* doc, const TKValue* save)
{
    VRDContainerFlushCloses(doc);  // windows waiting to close go first
    if (!doc->closeTask || doc->closeTask->document) return;  // its close is under way
    const bool given = Present(save);
    const bool saveChoice = given && save->payload != 0;
    const bool changed = Changed(doc);
    VRDcAppl* app = VRDGetApp();
    if (app) ++app->nested;
    const TKCaught caught = TKCatch([&] {
        if (changed && !given) {
            if (VRDAskSaveChanges(doc, 1) == kVRDAnswerCancel) return;
        } else if (changed && saveChoice && !VRDDocSave(doc, 1)) {
            return;
        }
        VRDDocCloseViews(doc);
    });
    if (app) --app->nested;
    if (caught) TKThrow(caught.code);
}

void VRDDocCloseViews(VRDcCNVardle* doc)
{
    if (VRDcAppl* app = VRDGetApp()) VRDCloseCountUp(app);
    for (TKListLink* l = doc->views.First(); l && l->object; l = l->next) CloseWindow(ViewOfLink(l), false);
    doc->closeTask->document = doc;
    TKTaskActivate(doc->closeTask);
    doc->PostNotice(kVRDNoticeClosing, reinterpret_cast<uintptr_t>(doc));
}

uint32_t VRDCloseFileViews(VRDcAppl* app, TKcObject* file, const TKValue* options, bool check)
{
    bool ask = !Present(options);
    const bool saveAll = !ask && options->payload != 0;
    bool saving = saveAll;
    uint32_t result = 1;
    TKcTask* current = app->scheduler ? app->scheduler->current : nullptr;
    const uint8_t priority = current ? current->priority : 0;
    VRDcCNVardle* handled = nullptr;
    for (VRDcCNVardle* doc = FirstDocument(app); doc;) {
        if (!ShowsFile(doc, file)) {
            doc = NextDocument(app, doc);
            continue;
        }
        if (doc == handled) {
            result = 0;
            break;
        }
        if (check)
            if (TKcObject* embedding = TKFindChildById(app, 0x015C0600))
                if (embedding->CastTo(kVRDcCNVardleId)) TKThrow(kVRDErrEmbeddedClose);
        const bool changed = Changed(doc);
        bool saveThis = saving;
        if (ask && changed) {
            char shown[kVRDDialogText] = {};
            Shown(doc, shown, sizeof shown);
            const uint8_t answer = TKMessageBox(SaveQuestion(doc), 0, kSaveQuestion, shown, nullptr, nullptr,
                                                0, 0, kTKIconQuestion);
            if (answer == kAnswerSave) {
                saveThis = true;
            } else if (answer == kAnswerSaveAll) {
                saveThis = saving = true;
                ask = false;
            } else if (answer == kAnswerDrop) {
                saveThis = false;
            } else {
                result = 0;
                break;
            }
        }
        if (saveThis && changed && !VRDDocSave(doc, 1)) {
            result = 0;
            break;
        }
        TKValue no;
        TKValueInitRecord(&no);
        TKValueSet(&no, 0, kTKValBool);
        TKExecuteCommand(doc, nullptr, kTKCmdFrameClose, &no, 1, 0, 0);
        // The close left its task ready: it runs now, at the walk's priority.
        if (current) TKTaskSetPriority(current, kWalkPriority);
        if (doc->closeTask && TKTaskReadyToRun(doc->closeTask)) doc->closeTask->Run();
        handled = doc;
        doc = FirstDocument(app);
    }
    if (current) TKTaskSetPriority(current, priority);
    return result;
}
