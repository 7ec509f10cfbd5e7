// The application tool and the application object: the tool (group 0) whose class factory
// makes the desktop's own classes and answers requests from other processes, and the one
// application object VRDcAppl (class 0x01120200) that owns the options of the command line,
// the tool registry, the "Shutdown" and "Quit" tasks and the document queue, and runs the
// main loop. bootstrap makes both; every other part reaches the object through VRDGetApp.
#pragma once

#include "shell/vrdcmdline.h"
#include "shell/vrdtoolreg.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

class VRDcOpenDocTask;
class VRDcShellTask;

inline constexpr TKClassId kVRDApplId = 0x01120200;
inline constexpr uint32_t kVRDCmdOpenDialog = 0x01006D02;
inline constexpr uint32_t kVRDCmdAppCommand = 0x01006D03;
inline constexpr TKClassId kVRDOleToolId = 0x015C0000;

class VRDcApplTool : public VRDcTool {
public:
    explicit VRDcApplTool(uint32_t instance, uint16_t mode);  // resource module "VR" + code
    // VRDcAppl for 0x01120200; any other id goes to the tool that owns it.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
    // The busy rule, the effects of the codes 0x1000001 to 0x1000008 and the reply; every
    // other code, and a payload of the wrong form, is answered with status 1.
    uint32_t HandleRequest(uint32_t code, uintptr_t requester, const void* data, uint32_t size) override;
    uint32_t GetToolCaption(char* buffer, uint32_t size) override;  // VRDApplGetCaption
    uint32_t GetToolShortCaption(char* buffer, uint32_t size) override;  // VRDApplGetShortCaption
};

class VRDcAppl : public TKcAppl {
public:
    VRDcAppl(VRDcApplTool* tool, uint16_t mode);
    ~VRDcAppl() override;  // the tool objects and the registry's records go too

    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override;
    TKClassId GetClassId() override { return kVRDApplId; }
    bool HasName() override { return true; }
    void GetTypeName(char* buffer, size_t size) override;  // "Desktop"

    // Parses the options, chooses the view-data class, starts the framework's services, the
    // "Shutdown" and "Quit" tasks, the language, the tool registry, and queues what the
    // command line asks for.
    void Init(uintptr_t commandLine) override;
    // Frees the options, ends the "Auto-Save" task, then the framework's termination.
    void Terminate() override;
    // Dispatches a command by id inside a clean-up-only frame; without a target, the active
    // view's model when it answers the command's class, else the object that serves it.
    void ExecuteCommand(TKcObject* target, TKcObject* owner, uint32_t id, TKValue* args, uint32_t count,
                        uint32_t flags) override;
    TKClassId AggregateClassFor(TKClassId iface, TKClassId ownerKind) override;
    // Command 0x01006D03 with three integers and a result; the result's low 16 bits.
    uint32_t CallAppCommand(uint32_t a, uint32_t b, uint32_t c);
    // Command 0x01006D02 (dialog id, owner, flags and four more, the last the result).
    uint32_t OpenDialog(uint32_t dialogId, TKcObject* owner, uint32_t dialogFlags);

    VRDcApplTool* tool;
    VRDToolRegistry registry;
    VRDOptions options;
    char language[3] = {};
    VRDcShellTask* shutdownTask = nullptr;
    VRDcShellTask* quitTask = nullptr;
    TKcTask* autoSaveTask = nullptr;
    VRDcOpenDocTask* openDocTask = nullptr;
    uint32_t numbers[2] = {262, 277};
    // The one-entry cache of AggregateClassFor.
    TKClassId cachedIface = 0;
    TKClassId cachedOwnerKind = 0;
    TKClassId cachedAnswer = 0;
};

VRDcAppl* VRDGetApp();  // the application object, or null
