// What a script module keeps for the debugger: its breaks, the runs it asked for and the
// nested message loops it waits in, each known by the debugger's id, the modal lock that
// holds the module's runtime while the debugger has it, and its link to the debugger.
#pragma once

#include <cstdint>
#include <list>

class IDEcDebugLink;
class IDEcRunTask;
class TKcEventTask;

struct IDEDebugRecords {
    IDEDebugRecords() = default;
    ~IDEDebugRecords();  // the runs it asked for end, its message loops go
    IDEDebugRecords(const IDEDebugRecords&) = delete;
    IDEDebugRecords& operator=(const IDEDebugRecords&) = delete;

    struct Run {
        uint32_t id;
        IDEcRunTask* task;
    };
    struct Wait {
        uint32_t id;
        TKcEventTask* loop;
    };
    std::list<uint32_t> breaks;
    std::list<Run> runs;
    std::list<Wait> waits;
    uint32_t modalLock = 0;  // set while the debugger holds the module's runtime
    IDEcDebugLink* link = nullptr;  // made as the debugger first learns of the module
    bool linkMade = false;
    bool debuggerAttached = false;  // the debugger knows the module
};
