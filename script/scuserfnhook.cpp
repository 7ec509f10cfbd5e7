// The formula engine's way to the user functions: the cell engine's script services answered by
// the tool's registry.
#include "cellengine/ceaddin.h"
#include "script/scuserfn.h"
#include "script/wkvitool.h"

#include <string>

namespace {

uint32_t RunFunction(const CEDocument*, const char* name, uint32_t length, uint32_t count)
{
    SCcUserFunctions* registry = SCUserFunctions(WKVITool());
    return registry ? registry->CallUserFunction(name, length, count) : 0;
}

bool FindFunction(const CEDocument*, const char* name, uint32_t length, uint16_t* declared)
{
    SCcUserFunctions* registry = SCUserFunctions(WKVITool());
    SCUserEntryRef entry =
        registry ? registry->Resolve(std::string(name, length).c_str(), kSCUseFormula, nullptr) : nullptr;
    if (!entry) return false;
    *declared = uint16_t(entry->Parameters());
    return true;
}

const CEScriptServices kServices{.runFunction = RunFunction, .findFunction = FindFunction};

}  // namespace

void SCLendUserFunctions(bool on) { CESetScriptServices(on ? &kServices : nullptr); }
