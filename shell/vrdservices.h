// The core layer's one start-up and the services the application lends the lower layers. The
// main library registers the core layer (shell/base/vrdlayer.h) before bootstrap runs; without
// one the core is not started.
#pragma once

#include "shell/base/vrdlayer.h"

#include <cstdint>

class TKcObject;

void VRDSetCoreLayer(const VRDCoreLayer* layer);  // the table stays the caller's; null forgets it
const VRDCoreLayer* VRDGetCoreLayer();

// Starts the core once, through the registered layer; its error is raised.
void TKCoreStartup();
// Shuts the core down again when TKCoreStartup started it.
void TKCoreShutdown();

// The services the lower layers ask of the application, registered by bootstrap once the
// application exists and withdrawn before it goes: the tool loader's, the error reporter's,
// the value conversions', dispatch's, the desk preference loader's and the ZintMaster list
// dialog's files.
void VRDRegisterServices();
void VRDWithdrawServices();
// The object a converted object value leads to, set by the scripting layer as it starts (its
// handles stand for their targets); null: the object itself.
void VRDSetHandleTarget(TKcObject* (*target)(TKcObject* object));
// The script calls queued while a command ran, which dispatch runs as the command ends; set by
// the scripting layer as it starts (null: none).
void VRDSetScriptEventQueue(void (*run)());
// The class id of the object of a tool name among the view kinds sharing a kind bit; an
// unknown name reports kTKErrNotSupported ("VRDObjectCtForToolName: Unknown ToolName").
uint32_t VRDObjectCtForToolName(const char* name, uint32_t kindBits);
