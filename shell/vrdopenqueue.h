// The queue of documents to open without a dialog: requests of seven kinds in priority order
// (add-ins first, then the start-up folder, then the rest in the order queued), worked off by
// the "Open Doc" task one request a run, and the normalisation of the names it opens.
// User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tktask.h"

#include <cstdint>

class VRDcAppl;

inline constexpr uint32_t kVRDOpenNameBytes = 778;

// Kinds of requests.
enum : uint8_t {
    kVRDOpenAddIn = 0,  // loaded through the script tool's LoadAddinAtStartUp
    kVRDOpenAutoFolder = 1,  // a file of the start-up folder, opened like kind 2
    kVRDOpenFile = 2,  // a file named on the command line, or by another instance
    kVRDOpenUntitled = 3,  // a new document (untitled without a name)
    kVRDOpenTemplate = 4,  // a new document from the template, optionally named
    kVRDOpenPrintClose = 5,  // print, and close when it was not open before
    kVRDOpenPrintQuit = 6,  // print, and quit when it was not open before
};

inline constexpr uint32_t kVRDPrintWhatDocument = 258;
inline constexpr uint32_t kVRDErrStartupOpenFailed = 0x8000C154;  // %1 could not be opened

// VRDcOpenDocRequest: one queued request, a node of the task's queue.
class VRDcOpenDocRequest : public TKcObjNode {
public:
    VRDcOpenDocRequest(uint8_t kind, uint16_t mode);
    void* CastTo(TKClassId id) override;  // itself for 0 only
    void* QueryIface(TKClassId id) override { return CastTo(id); }

    char name[kVRDOpenNameBytes] = {};  // in the interface's set; empty when none
    char second[kVRDOpenNameBytes] = {};  // kind 4: the new document's name; 5, 6: the printer
    uint8_t kind;
    uint32_t templateFlag = 0;  // kind 4 with a second name
    uint32_t printerFlag = 0;  // kinds 5 and 6 with a second name
};

// VRDcOpenDocTask, "Open Doc" (priority 66): processes the first request a run and is ready
// again; gone when it finds the queue empty; waits while a quit is pending. At most one exists
// (the application's).
class VRDcOpenDocTask : public TKcTask {
public:
    VRDcOpenDocTask(VRDcAppl* app, uint16_t mode);  // VRDOpenDocTaskCtor
    ~VRDcOpenDocTask() override;  // VRDOpenDocTaskDtor: the requests left go with it
    void Run() override;  // VRDOpenDocTaskRun
    void* CastTo(TKClassId id) override;  // itself for 0 only

    VRDcAppl* app;
    TKcObjList queue{0};
};

// VRDQueueOpenDocument: converts the names from the system's set when convert is set (never
// for kind 3), refuses a start-up-folder file that is a formatting companion (0), and
// inserts the request: 1, also when a conversion failed and nothing was queued.
uint32_t VRDQueueOpenDoc(VRDcAppl* app, const char* text, uint8_t kind, bool convert, const char* second);
// VRDOpenDocInsertRequest: after the last request of a lower or equal priority value; the
// task is made ready.
void VRDOpenDocInsertRequest(VRDcOpenDocTask* task, const char* name, uint8_t kind, const char* second);
// VRDOpenDocProcess: the first request of the queue.
void VRDOpenDocProcess(VRDcOpenDocTask* task);
// VRDNormalizePath: "..\" resolved against the preferences' working folder and each component
// replaced by its name on disk, in place (at most 260 bytes). A result that would not fit, or
// a folder that is missing, leaves the path as it was; "..\" at the root stays at the root.
void VRDNormalizePath(char* path);
// VRDOpenDocErrorHook: while a request of kind 0 or 1 runs, only the wrong-password message
// reaches the previous hook (or the message box); every other message is dropped.
void VRDOpenDocErrorHook(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags);
