// The module's side of the runtime's callback: the walks over the module's visible handles,
// name cursors, the script streams of an object's attached-script holder, event links,
// closing, printing, running the module, resuming a waiting script and the message hook.
#include "script/idecallback.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstreamchunk.h"
#include "framework/kernel/tkundo.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "script/scuserfn.h"
#include "script/wkvitool.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdscriptholder.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kSourcePart = 1;
constexpr uint32_t kWriteMode = 1;
constexpr uint32_t kEditorFlags = 8;  // how the editor's window opens
constexpr uint32_t kEditorProtected = 0x10;  // its window opens protected

// An EditorWindow record gets 8 for an ordinary document and 8 | 0x10 = 0x18 when either bit of
// kIDEProtectedStates is set. A target that does not cast to a workbook counts as unprotected.
uint32_t EditorFlags(IDEcMViewDSet* module)
{
    auto* document = TKCastTo<VRDcCNVardle>(VHGetTarget(module->documentHandle), kVRDcCNVardleId);
    return kEditorFlags | (document && (document->state & kIDEProtectedStates) ? kEditorProtected : 0);
}

uintptr_t* OutWord(void* out) { return static_cast<uintptr_t*>(out); }

void SetOutWord(void* out, uintptr_t word)
{
    if (out) *OutWord(out) = word;
}

// One of the two bits is enough to hide a handle from the walks. PositionOf does not ask this, so
// a walk can still go on from a handle that was hidden after the runtime got it.
bool Visible(const VHandle* handle) { return !(handle->kinds & (kVHHidden | kVHRemoving)); }

// The visible handle after (step 1) or before (step -1) the position; from an end when the
// position is the list's size.
VHandle* Walk(IDEcMViewDSet* module, ptrdiff_t position, int step)
{
    // The position itself is not looked at, the first candidate is position + step. Position -1
    // with step 1 therefore starts at index 0, and the size with step -1 at the last index. With
    // three handles and the middle one hidden, step 1 from 0 gives index 2. The index is signed so
    // that a backward walk can end at -1.
    const std::vector<VHandle*>& list = module->handles.Handles();
    for (ptrdiff_t i = position + step; i >= 0 && i < ptrdiff_t(list.size()); i += step)
        if (Visible(list[size_t(i)])) return list[size_t(i)];
    return nullptr;
}

ptrdiff_t PositionOf(IDEcMViewDSet* module, uint32_t serial)
{
    const std::vector<VHandle*>& list = module->handles.Handles();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->serial == serial) return ptrdiff_t(i);
    // Not -1, since Walk takes that as the place before the first handle. The caller goes on from
    // positions of 0 and up.
    return -2;
}

void Describe(IDEcMViewDSet* module, VHandle* handle, void* out)
{
    if (!out) return;
    auto* record = static_cast<VHObjectRecord*>(out);
    // A null handle empties the record, which is how the runtime learns that a walk has reached
    // its end.
    if (handle)
        VHDescribe(handle, record, IDEModuleWord(module));
    else
        *record = VHObjectRecord{};
}

void WalkMessage(IDEcMViewDSet* module, uint32_t code, uintptr_t in, void* out)
{
    const auto size = ptrdiff_t(module->handles.Handles().size());
    VHandle* found = nullptr;
    switch (code) {
    case kIDEMsgFirstObject:
        // Both ends are given for an in word of 0. With any other word nothing is found and the
        // record comes back empty.
        if (!in) found = Walk(module, -1, 1);
        break;
    case kIDEMsgLastObject:
        if (!in) found = Walk(module, size, -1);
        break;
    case kIDEMsgNextObject:
    case kIDEMsgPreviousObject:
        // A handle that is not the module's ends the walk.
        if (ptrdiff_t at = PositionOf(module, uint32_t(in)); at >= 0)
            found = Walk(module, at, code == kIDEMsgNextObject ? 1 : -1);
        break;
    default:
        break;
    }
    Describe(module, found, out);
}

// Goes from serial to handle to target to the script holder trait, and gives null as soon as one
// of them is missing. The callers treat that as an object without scripts.
TKcScriptHolder* HolderOf(IDEcMViewDSet* module, uint32_t serial)
{
    VHandle* handle = module->handles.Find(serial);
    TKcObject* target = handle ? VHGetTarget(handle) : nullptr;
    return target ? static_cast<TKcScriptHolder*>(target->CastTo(kCETraitScriptHolder)) : nullptr;
}

// The stream an open number stands for, looked up again through its handle.
TKcChunkStream* StreamOf(IDEcMViewDSet* module, uintptr_t number, uint32_t* part = nullptr)
{
    auto open = module->streams.find(uint32_t(number));
    // The lookup above uses the number cut to 32 bits, so a wider word has to be refused here:
    // 0x100000001 would otherwise reach stream 1.
    if (open == module->streams.end() || number > UINT32_MAX) return nullptr;
    // An open entry keeps a serial and a part but no pointer, so once the holder can no longer be
    // found, reads and writes on the number fail with kIDEFailed.
    TKcScriptHolder* holder = HolderOf(module, open->second.handle);
    if (!holder) return nullptr;
    if (part) *part = open->second.part;
    return open->second.part == kSourcePart ? holder->source : holder->compiled;
}

void OpenStream(IDEcMViewDSet* module, const IDEStreamOpen* request, void* out)
{
    // 0 means that nothing was opened. It is set first so that the early return below leaves a
    // definite answer.
    SetOutWord(out, 0);
    TKcScriptHolder* holder = request ? HolderOf(module, request->handle) : nullptr;
    if (!holder) return;
    // Any part other than 1 is stored as 0, and StreamOf then picks the compiled script for it.
    const uint32_t part = request->part == kSourcePart ? kSourcePart : 0;
    // A reference to the holder's own pointer: a stream made on the next line is stored in the
    // holder and stays there after its number is closed.
    TKcChunkStream*& stream = part == kSourcePart ? holder->source : holder->compiled;
    if (!stream) stream = new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0);
    TKChunkStreamBegin(stream, request->mode == kWriteMode ? 1 : 0, part == kSourcePart ? 1 : 0);
    // Streams and name cursors draw from the same counter, so short of a wrap a stream's number is
    // not also a cursor's.
    const uint32_t number = ++module->lastNumber;
    module->streams[number] = {request->handle, part};
    SetOutWord(out, number);
}

uint32_t ReadStream(IDEcMViewDSet* module, uintptr_t number, IDEStreamData* data)
{
    TKcChunkStream* stream = StreamOf(module, number);
    // A null buffer is accepted with size 0 only.
    if (!stream || !data || (!data->data && data->size)) return kIDEFailed;
    uint32_t got = 0;
    const uint32_t done = TKChunkStreamRead(stream, data->data, data->size, &got);
    // Stored before the result is judged, so the runtime gets the count of a failed read too.
    data->count = got;
    return done == 1 ? 0 : kIDEFailed;
}

uint32_t WriteStream(IDEcMViewDSet* module, uintptr_t number, const IDEStreamData* data)
{
    TKcChunkStream* stream = StreamOf(module, number);
    // A stream that is not in write mode refuses the data before the document is noted as
    // modified.
    if (!stream || !data || (!data->data && data->count) || stream->mode != 1) return kIDEFailed;
    // Only the source is saved as what the user changed.
    if (stream->value)
        if (TKcObject* document = VHGetTarget(module->documentHandle)) document->NoteModified(0, 0);
    // The document was noted as modified above, so it stays so even when this append fails.
    return TKChunkStreamAppend(stream, data->data, data->count) == 1 ? 0 : kIDEFailed;
}

void CloseStream(IDEcMViewDSet* module, uintptr_t number)
{
    if (TKcChunkStream* stream = StreamOf(module, number); stream && stream->mode == 1) {
        TKChunkStreamEnd(stream);
        // The scripts were edited or compiled again: their user functions are resolved anew.
        SCForgetUserFunctions(module->tool, module);
    }
    // The entry goes whether the stream was read, written or could no longer be found, so a
    // vanished object leaves no open number behind. Erasing an unknown number does nothing.
    if (number <= UINT32_MAX) module->streams.erase(uint32_t(number));
}

IDEcMViewDSet::NameCursor* CursorOf(IDEcMViewDSet* module, uintptr_t number)
{
    auto found = number <= UINT32_MAX ? module->cursors.find(uint32_t(number)) : module->cursors.end();
    return found == module->cursors.end() ? nullptr : &found->second;
}

void NextName(IDEcMViewDSet* module, uintptr_t number, void* out)
{
    SetOutWord(out, 0);
    IDEcMViewDSet::NameCursor* cursor = CursorOf(module, number);
    // The steps are counted even for a cursor on the module itself. For a cursor on another handle
    // the first call finds 0 and gives the name, and later calls leave the out word at 0.
    if (!cursor) return;
    // Only the module's name is offered, once, and not for the module itself.
    if (cursor->steps++ == 0 && cursor->handle != module->moduleHandle->serial) {
        VHGetName(module->moduleHandle, cursor->name, sizeof cursor->name);
        // The address points into the cursor's own entry, so the text lasts no longer than the
        // cursor: kIDEMsgCloseCursor erases both.
        SetOutWord(out, reinterpret_cast<uintptr_t>(cursor->name));
    }
}

void SwitchHook(IDEcMViewDSet* module, SERuntime* runtime, const IDEHookSwitch* request)
{
    TKcAppl* app = TKGetApp();
    if (!request || !app) return;
    // The record's address is both the argument IDEMessageHook gets back and the mark by which the
    // module knows its own hook when switching off.
    const auto record = reinterpret_cast<uintptr_t>(&module->hook);
    if (request->on) {
        if (app->preTranslate) return;  // another component's hook stays
        // Filled before the hook is set, because IDEMessageHook reads the kind and the runtime
        // from this record.
        module->hook = {module, 1, runtime};
        TKSetMessageHook(app, IDEMessageHook, record);
    } else if (app->preTranslate && module->hook.kind == 1 && app->preTranslateArgument == record) {
        TKClearMessageHook(app);
        // With kind 0, IDEMessageHook answers 0 for this record without calling the runtime.
        module->hook.kind = 0;
        module->hook.owner = nullptr;
    }
}

// The file name of the module's document, or null when it has none.
VRDFileName* FileNameOf(IDEcMViewDSet* module)
{
    VRDFileName* name = VRDDocGetFileName(VHGetTarget(module->documentHandle));
    // An empty path counts as no name at all, so DocumentName falls back to its answer for an
    // unnamed document.
    return name && *name->GetPath() ? name : nullptr;
}

// Message 51 (the full path) or 57 (the title) into the out text.
void DocumentName(IDEcMViewDSet* module, uint32_t code, IDEText* text)
{
    if (!text || !text->buffer || !text->size) return;
    // Emptied first, because message 51 writes nothing more for a document without a file name.
    // Message 57 gives the untitled text in that case.
    text->buffer[0] = 0;
    VRDFileName* name = FileNameOf(module);
    if (name && code == kIDEMsgFileName)
        name->CopyPath(text->buffer, text->size);
    else if (name)
        name->GetTitle(text->buffer, text->size);
    else if (code == kIDEMsgTitle)
        std::snprintf(text->buffer, text->size, "%s", WKVIText(module->tool, kSCUntitledText).c_str());
}

void Continue(IDEcMViewDSet* module, SERuntime* runtime, uintptr_t in)
{
    IDEAttachRuntime(module);
    // Without a runtime or a current task there is nothing to resume, but the frame is still
    // released below.
    if (auto* task = static_cast<SCcScriptTask*>(runtime ? runtime->CurrentTask() : nullptr)) {
        task->resumeValue = IDEModuleWord(module);
        // The low byte of the in word is the kind: 0x102 resumes with kind 2.
        task->resumeKind = uint8_t(in & 0xFF);
        task->resumePending = true;
    }
    // Together with the release below this undoes what TakesControl did, the same pair of steps
    // that kIDEMsgControlReturns makes.
    if (module->tool) module->tool->scriptEvents = 1;
    IDEReleaseEditorFrame();
}

}  // namespace

// Reached from Answer with a module that is not null and a code cut to its low byte. What is
// raised in here is caught in IDERuntimeCallback and becomes kIDEFailed. Most messages answer 0
// even when their handle or record is missing, so the out record tells the result.
uint32_t IDEModuleCommand(IDEcMViewDSet* module, SERuntime* runtime, uint32_t code, uintptr_t in, void* out)
{
    WKVIcTool* tool = module->tool;
    switch (code) {
    case kIDEMsgFirstObject:
    case kIDEMsgLastObject:
    case kIDEMsgNextObject:
    case kIDEMsgPreviousObject:
        WalkMessage(module, code, in, out);
        return 0;
    case kIDEMsgNoObject:
        Describe(module, nullptr, out);
        return 0;
    case kIDEMsgDescribe:
        // An unknown handle leaves the out record as it was, unlike the walks, which empty it.
        if (VHandle* handle = module->handles.Find(uint32_t(in)); handle && out)
            Describe(module, handle, out);
        return 0;
    case kIDEMsgReferenceText:
        // Handle 12 gives "}12", cut to the buffer's size if need be.
        if (auto* text = static_cast<IDEText*>(out); text && text->buffer && text->size)
            std::snprintf(text->buffer, text->size, "}%u", uint32_t(in));
        return 0;
    case kIDEMsgSwitchEvent:
        if (const auto* request = reinterpret_cast<const IDEEventSwitch*>(in))
            if (VHandle* handle = module->handles.Find(request->handle))
                VHSetEventLink(handle, request->eventId, request->on != 0);
        return 0;
    case kIDEMsgOpenCursor: {
        const uint32_t number = ++module->lastNumber;
        // The handle's serial is kept unchecked, as NextName does no more than compare it with the
        // module's.
        module->cursors[number] = {uint32_t(in), 0, {}};
        SetOutWord(out, number);
        return 0;
    }
    case kIDEMsgNextName:
        NextName(module, in, out);
        return 0;
    case kIDEMsgCloseCursor:
        if (in <= UINT32_MAX) module->cursors.erase(uint32_t(in));
        return 0;
    case kIDEMsgOpenStream:
        OpenStream(module, reinterpret_cast<const IDEStreamOpen*>(in), out);
        return 0;
    case kIDEMsgReferences: {
        VHandle* handle = module->handles.Find(uint32_t(in));
        SetOutWord(out, handle ? handle->references : 0);
        return 0;
    }
    case kIDEMsgRead:
        return ReadStream(module, in, static_cast<IDEStreamData*>(out));
    // The in word is taken by the stream's number, so the data record comes through out although
    // it is read here.
    case kIDEMsgWrite:
        return WriteStream(module, in, static_cast<const IDEStreamData*>(out));
    case kIDEMsgCloseStream:
        CloseStream(module, in);
        return 0;
    case kIDEMsgMayClose:
        // The deferred lists are freed and the question is noted in askedToClose whatever the
        // answer. The out word is 1 only while addinCallWord is 0.
        SCFreeGlobalLists();
        SetOutWord(out, tool && tool->addinCallWord == 0 ? 1 : 0);
        module->askedToClose = 1;
        return 0;
    case kIDEMsgPrintLines:
        if (auto* text = static_cast<IDEPrintText*>(out)) {
            // The in word is the layout's address. Unless printing is off, the printed word stays
            // as the runtime passed it.
            if (module->printState == kIDENothingPrinted)
                text->printed = 0;
            else
                IDEPrintLines(module, reinterpret_cast<TKcObject*>(in), text->text);
        }
        return 0;
    case kIDEMsgInsertTemplate: {
        const std::string text = WKVIText(tool, kSCTemplateText);
        // The text goes out as a report and nothing is written to out; the message answers
        // kIDEFailed each time.
        TKReportError(kSCErrScriptText, text.c_str(), nullptr, nullptr, 0, kTKReportReturn);
        return kIDEFailed;
    }
    case kIDEMsgRunModule:
        // The step is begun and ended before the procedure starts, so it is already closed while
        // the script runs.
        TKUndoBeginStep(kSCRunStepText, kTKStepDescriptionId | kTKStepUndoable, true);
        TKUndoEndStep();
        WKVIRunProcedure(tool, module, nullptr, nullptr, 0, kSCRunByName);
        return 0;
    case kIDEMsgContinue:
        Continue(module, runtime, in);
        return 0;
    case kIDEMsgSaveDocument:
        // The command's own result is not passed on: 0 is answered unless an error is raised.
        if (TKcObject* document = VHGetTarget(module->documentHandle))
            TKExecuteCommand(document, nullptr, kVRDCmdDocSave, nullptr, 0, 0, 0);
        return 0;
    case kIDEMsgCleanUp:
        // While the module is closing, its handles are left alone and the message fails.
        if (module->closing) return kIDEFailed;
        IDERemoveSpareHandles(module, module->moduleHandle);
        return 0;
    case kIDEMsgModuleObject:
        Describe(module, module->moduleHandle, out);
        return 0;
    case kIDEMsgFileName:
    case kIDEMsgTitle:
        DocumentName(module, code, static_cast<IDEText*>(out));
        return 0;
    case kIDEMsgEditorOpens:
        // The window record may be missing; the module starts to hear the dialogs either way,
        // until kIDEMsgEditorCloses.
        if (auto* window = static_cast<IDEEditorWindow*>(out))
            *window = {IDEParentWindow(), EditorFlags(module)};
        IDEHearDialogs(module, true);
        return 0;
    case kIDEMsgEditorCloses:
        IDEHearDialogs(module, false);
        return 0;
    case kIDEMsgReenterTwo:
    case kIDEMsgReenterOne:
        if (runtime) {
            const uintptr_t word = IDEModuleWord(module);
            if (code == kIDEMsgReenterTwo)
                runtime->ReenterTwo(word, 0);
            else
                runtime->ReenterOne(word, 0);
        }
        return 0;
    case kIDEMsgMessageHook:
        SwitchHook(module, runtime, reinterpret_cast<const IDEHookSwitch*>(in));
        return 0;
    // A code without a case counts as handled, not as failed.
    default:
        return 0;
    }
}
