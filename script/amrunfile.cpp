// Script files run by path through the add-in manager: loaded by the engine's runtime as scripts
// of their own and run at their entry, or chosen by the user in the open dialog first.
#include "script/amaddinmgr.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32commdlg.h"
#include "script/scerror.h"
#include "script/seengine.h"
#include "script/wkvitool.h"

#include <string>

namespace {

constexpr uint32_t kErrorSeverity = kTKReportSetSeverity | (2 << 1);
constexpr size_t kChosenBytes = 1024;

// The dialog's filter: the description and the pattern, each ended by 0, then 0.
std::string Filter(const WKVIcTool* tool, const std::string& pattern)
{
    std::string filter = WKVIText(tool, kAMScriptFilesText);
    filter.push_back('\0');
    filter += pattern;
    filter.push_back('\0');
    filter.push_back('\0');
    return filter;
}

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
    // The path is where the dialog opens: the folder and the pattern of the files offered.
    const size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string filter = Filter(tool, pattern.empty() ? std::string("*.*") : pattern);
    const std::string title = WKVIText(tool, kAMRunFileTitleText);
    char chosen[kChosenBytes] = {};
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrTitle = title.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&request) || !*chosen) return;
    const std::string entry = WKVIText(tool, entryText);
    TKValue args[2];
    for (TKValue& arg : args) TKValueInitRecord(&arg);
    TKValueSetString(&args[0], chosen, 0);
    TKValueSetString(&args[1], entry.c_str(), 0);
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(manager, nullptr, kSBCmdRunMacro, args, 2, 0, 0); });
    for (TKValue& arg : args) TKValueClear(&arg);
    if (caught) TKThrow(caught.code);
}
