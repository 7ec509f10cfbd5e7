// What the layers above the shell lend its start-up: the core's one start-up and shutdown and
// the number texts that typed-value conversions use. The main library registers the table
// before bootstrap runs (the cell engine gives it); without one the core is not started.
#pragma once

#include <cstddef>
#include <cstdint>

struct VRDCoreLayer {
    uint32_t (*startup)();  // 0, or the error code that ends the start-up
    void (*shutdown)();
    void (*formatNumber)(double number, char* buffer, size_t size);  // the general number format
    bool (*parseNumber)(const char* text, double* number);  // false when it is no number
};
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
// The class id of the object of a tool name among the view kinds sharing a kind bit; an
// unknown name reports kTKErrNotSupported ("VRDObjectCtForToolName: Unknown ToolName").
uint32_t VRDObjectCtForToolName(const char* name, uint32_t kindBits);
