// Closing documents: the document's close operation with its save question, its windows
// closed at once and the close task that removes the document in an undo step of its own,
// the application's closing counter, and the walk that closes every document of a file with
// the save questions of quitting. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;
class VRDcAppl;
class VRDcCNVardle;

// The save questions (tool 0): a workbook of the native types, and any other file.
inline constexpr uint32_t kVRDAskSaveWorkbook = 0x8000C12D;
inline constexpr uint32_t kVRDAskSaveFile = 0x8000C12C;
inline constexpr uint32_t kVRDErrEmbeddedClose = 0x803FC169;

// "File//Window-Close" (priority 64): one per document container, idle until a close is
// asked for: the document's close, or its queue of windows to close, one per run.
class VRDcCloseTask : public TKcTask {
public:
    explicit VRDcCloseTask(uint16_t mode);
    ~VRDcCloseTask() override;  // the pending items and the list
    void Run() override;
    VRDcCNVardle* document = nullptr;  // the document to close, or null
    TKcObjList* items = nullptr;  // the windows (VRDcCNVDS) waiting to close
    VRDcCNVardle* owner = nullptr;  // the document whose windows they are
    // The views of the document's content that the window closed last showed (watched), to go
    // once its windows have.
    TKPtrCell departing[4] = {};
};
// Closes the first queued window: hidden, then deleted from its document undoably; the views
// of the content that it shows wait in the task's departing cells.
void VRDCloseQueuedWindow(VRDcCloseTask* task);
// The departing views go (each in an undo step of its own, flushed): they would stay in the
// content's list without a window, and be saved and opened again.
void VRDDropDepartingViews(VRDcCloseTask* task);

// The save question of a changed document (Yes, No, Cancel): kVRDAnswerSave, after saving it
// when runSave is set (a failed or cancelled save answers kVRDAnswerCancel), kVRDAnswerDiscard
// or kVRDAnswerCancel.
enum : uint32_t { kVRDAnswerSave = 0, kVRDAnswerDiscard = 1, kVRDAnswerCancel = 2 };
uint32_t VRDAskSaveChanges(VRDcCNVardle* doc, uint32_t runSave);
// The document's Save command run for the question, marked as asked for by it unless
// keepUnmarked is 1: 1 when it saved. Errors of the save pass on, the marks cleared.
uint32_t VRDDocSaveByPrompt(VRDcCNVardle* doc, uint32_t keepUnmarked);
// The document's close operation; save (may be null or empty) is the save choice.
void VRDDocClose(VRDcCNVardle* doc, const TKValue* save);
void VRDDocCloseViews(VRDcCNVardle* doc);  // its windows closed, its close task ready
void VRDCloseCountUp(VRDcAppl* app);
void VRDCloseCountDown(VRDcAppl* app);
// Closes every document showing the file (null: every document): options empty asks for each
// changed one, true saves without asking, false drops the changes. 1 when all were closed, 0
// when the user cancelled or a save failed.
uint32_t VRDCloseFileViews(VRDcAppl* app, TKcObject* file, const TKValue* options, bool check);
// Whether the document may close now: not while it is being read or written.
bool VRDDocCanClose(VRDcCNVardle* doc);
// Saves the changed document to its own file (Save As when it has none): 0 when it failed
// or the user cancelled.
uint32_t VRDDocSave(VRDcCNVardle* doc, uint32_t mode);
