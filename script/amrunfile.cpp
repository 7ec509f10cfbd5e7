// Script files run by path through the add-in manager: loaded by the engine's runtime as scripts
// of their own and run at their entry; the path of a choice is a folder preference and a file
// text of the tool.
#include "script/amaddinmgr.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "script/scerror.h"
#include "script/seengine.h"
#include "script/wkvitool.h"

#include <string>

namespace {

constexpr uint32_t kErrorSeverity = kTKReportSetSeverity | (2 << 1);

}  // namespace

void AMRunScriptFile(const char* path, const char* entry)
{
    auto* tool = static_cast<WKVIcTool*>(TKToolFromId(TKAppToolRegistry(), kWKVIToolId));
    if (!tool) TKThrow(kSCErrNoRuntime);
    if (!tool->runtime) tool->OpenRuntime();
    SERuntime* runtime = tool->runtime;
    const char* file = path ? path : "";
    if (!runtime || runtime->LoadScriptFile(file, 0, kSELoadScriptFile) != 0) {
        TKReportError(kAMErrScriptFile, file, nullptr, nullptr, 0, kErrorSeverity);
        TKThrow(kAMErrScriptFile);
    }
    if (uint16_t number = runtime->RunScriptFile(file, entry ? entry : "", 0, 0, kSERunScriptFile))
        WKVIReportScriptError(tool, number);
}

void AMRunScriptFileFromChoice(AMcAddinMgrDset* manager, uint32_t property, uint32_t fileText,
                               uint32_t entryText)
{
    WKVIcTool* tool = WKVITool();
    const std::string path = AMPropertyText(TKGetApp(), property) + WKVIText(tool, fileText);
    const std::string entry = WKVIText(tool, entryText);
    TKValue args[2];
    for (TKValue& arg : args) TKValueInitRecord(&arg);
    TKValueSetString(&args[0], path.c_str(), 0);
    TKValueSetString(&args[1], entry.c_str(), 0);
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(manager, nullptr, kSBCmdRunMacro, args, 2, 0, 0); });
    for (TKValue& arg : args) TKValueClear(&arg);
    if (caught) TKThrow(caught.code);
}
