// The application's own tasks: "Shutdown" and "Quit" that end the main loop, the "Open Doc"
// task that opens the queued documents one per run, "Run A script", and the start-up timing
// task "VRD Performance Measurement".
#pragma once

#include "framework/kernel/tklist.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class VRDcAppl;

// Kinds of queued documents.
enum : uint8_t {
    kVRDOpenAddIn = 0,
    kVRDOpenAutoFolder = 1,
    kVRDOpenFile = 2,  // a file named on the command line, or by another instance
    kVRDOpenUntitled = 3,
    kVRDOpenTemplate = 4,  // /Q: a new document from the file, with an optional name
    kVRDOpenPrintClose = 5,  // handed over with /P: print and close
    kVRDOpenPrintQuit = 6,  // /P on the command line: print and quit
};

// "Shutdown" (priority 68) and "Quit" (priority 65): idle until asked for.
class VRDcShellTask : public TKcTask {
public:
    enum Kind : uint8_t { kShutdown, kQuit };
    VRDcShellTask(VRDcAppl* app, Kind kind, uint16_t mode);
    ~VRDcShellTask() override;
    void Run() override;  // VRDShutdownTaskRun, VRDQuitTaskRun
    VRDcAppl* app;
    Kind kind;
    TKValue document;  // Quit: the options of the closes (empty: ask for each changed one)
    TKcObject* file = nullptr;  // Quit: the application view data whose documents close (null: all)
    bool cancel = false;
};

// One queued document.
struct VRDOpenEntry {
    TKListLink link;
    uint8_t kind;
    char* name;  // general pool, or null
    char* second;  // the second text (/O, /V value), or null
};

// "Open Doc" (priority 66): opens the first queued entry a run, ready again while entries
// remain, gone when the queue is empty.
class VRDcOpenDocTask : public TKcTask {
public:
    explicit VRDcOpenDocTask(VRDcAppl* app, uint16_t mode);
    ~VRDcOpenDocTask() override;  // the entries left go with it
    void Run() override;
    VRDcAppl* app;
    TKcList entries;
};

// Queues a document of a kind (the names converted to the file system's code page when
// convert is set); a kind-1 file must exist. 1 when queued (or the conversion failed), 0 when
// a kind-1 file failed its check.
uint32_t VRDQueueOpenDoc(VRDcAppl* app, const char* text, uint8_t kind, bool convert, const char* second);
// Queues the script file to run with the flag ("Run A script", priority 0).
void VRDRunScriptFile(VRDcAppl* app, const char* fileName, uint32_t flag);
// Asks for the end of the application: the "Quit" task runs.
void VRDRequestQuit(VRDcAppl* app);

// "VRD Performance Measurement": once, shows the seconds since the launcher started.
class VRDcPerfTask : public TKcTask {
public:
    VRDcPerfTask(uint8_t priority, uint32_t startTick, uint16_t mode);
    void Run() override;  // VRDPerfTaskRun
    uint32_t startTick;
};
