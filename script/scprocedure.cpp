// The named-procedure runner: a script runs a procedure of a module by the module's name and
// the procedure's, with its further arguments; its result comes back in the return slot.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkscript.h"
#include "script/scbridge.h"
#include "script/scmember.h"
#include "script/wkvitool.h"
#include "shell/vrdfiledialog.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kDirectCall = 16;
constexpr uint16_t kFirstFurther = 3;

std::string TextOf(SCcBridge* bridge, const SCValue& value)
{
    const SCValue& v = (value.type & kSCByRef) && value.referent ? *value.referent : value;
    return (v.type & kSCTypeMask) == kSCString ? bridge->instance->TextOfString(uint32_t(v.payload)) : "";
}

bool IsString(const SCValue& value) { return (value.type & (kSCTypeMask | kSCMissing)) == kSCString; }

}  // namespace

int16_t SCRunNamedProcedure(SCcBridge* bridge, uint16_t count, SCValue* arguments)
{
    // Every level counts, so that scripts calling each other end with an error at the bound
    // instead of at the stack's end.
    TKScriptCall depth;
    if (count < kFirstFurther || !arguments) return kSCBadArguments;
    auto* tool = static_cast<WKVIcTool*>(bridge->tool);
    std::string module = TextOf(bridge, arguments[1]);
    std::string procedure = TextOf(bridge, arguments[2]);
    uintptr_t found = tool && !module.empty() ? bridge->instance->FindModule(module.c_str()) : 0;
    if (!found) {
        TKReportError(kVRDWarnNoSuchFile, module.c_str(), nullptr, nullptr, 0, 0);
        TKThrow(kVRDWarnNoSuchFile);
    }
    std::vector<SCValue> further;
    for (uint16_t i = kFirstFurther; i < count && arguments[i].type != kSCMissing; ++i) {
        if (IsString(arguments[i])) bridge->instance->AddReference(uint32_t(arguments[i].payload));
        further.push_back(arguments[i]);
    }
    tool->OpenRuntime();
    tool->runtime->CallByName(found, 0, procedure.c_str(), uint32_t(further.size()), further.data(),
                              kDirectCall);
    tool->runtime->LastValue(&arguments[0]);
    if (IsString(arguments[0])) bridge->instance->AddReference(uint32_t(arguments[0].payload));
    return kSCDone;
}
