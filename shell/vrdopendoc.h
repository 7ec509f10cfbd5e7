// Opening documents: the chosen files opened one by one through the application's open
// command, one document opened from its file (its storage, the file index, its window and
// the notices), the application's file index of open documents,
// the auto-open folder queued at start-up, and the quit and shutdown tasks that close what
// is left. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcNameIndexObj;
class TKcObject;
class TKcListenerPart;
class VRDcAppl;
class VRDcCNVardle;
class VRDFileDialog;
class VRDFileName;

// Flags of VRDOpenDocument.
enum : uint32_t {
    kVRDOpenAsCopy = 0x001,  // a new untitled copy of the file (a template)
    kVRDOpenUnindexed = 0x002,  // kept out of the file index
    kVRDOpenLoaderMode9 = 0x100,  // with kVRDOpenAsCopy
};
// Flags of the application's run state and second flag byte.
enum : uint8_t {
    kVRDRunQuitting = 0x01,
    kVRDRunPeriodicPaint = 0x08,
    kVRDRunOpeningSeveral = 0x20,
    kVRDOpenedSeveral = 0x02,  // second byte: several files opened by one command
};

// Opens at most 32 chosen files in the order chosen, each through the open command in its own
// frame: an error ends that file only; out of memory (and 0x803FC168) ends them all.
void VRDOpenChosenFiles(VRDcAppl* app, VRDFileDialog* dialog, uint32_t count);
// Opens the file into a new document, stored as an object value in args[9] (the arguments
// of the open command: 4 read-only, 5 activate, 6 start-up check, 7 target, 8 placement flag).
void VRDOpenDocument(VRDcAppl* app, VRDFileName* name, TKValue* args, uint32_t count, uint32_t flags);
// Enters the document in the application's file index, next to the target's entry when one
// is given (after it with the flag, else before it).
void VRDAddToFileIndex(VRDcAppl* app, VRDcCNVardle* doc, VRDcCNVardle* target, bool after);
// Takes the document out of the file index (the index tells its listeners).
void VRDRemoveFromFileIndex(VRDcAppl* app, VRDcCNVardle* doc);

// Queues every file of the auto-open folder (kind 1): 1 when anything was queued.
uint32_t VRDOpenAutoOpenFolder(VRDcAppl* app, const char* folder);

// Asks for the end: the quit task closes the documents of the object's file (or all).
void VRDRequestQuitFor(VRDcAppl* app, TKcObject* object, const TKValue* argument);
void VRDQuitTaskRun(VRDcAppl* app);
void VRDShutdownTaskRun(VRDcAppl* app);
uint32_t VRDAllDocsCanClose(VRDcAppl* app);  // 0 at the first document that refuses
