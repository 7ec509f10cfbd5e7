// The application's own tasks: "Shutdown" and "Quit" that end the main loop, "Run A script",
// and the start-up timing task "VRD Performance Measurement" (the "Open Doc" task is
// vrdopenqueue.h's).
#pragma once

#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class VRDcAppl;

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
