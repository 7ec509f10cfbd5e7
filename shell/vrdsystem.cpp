// The system object: machine facts, the beep, program starts and the default browser.
#include "shell/vrdsystem.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdhyperlink.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmsgbox.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32drive.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32process.h"
#include "platform/win32/w32shell.h"
#include "platform/win32/w32sysinfo.h"
#include "platform/win32/w32thread.h"

#include <strings.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint16_t kFullPathParse = 0xA02F;
constexpr uint16_t kBrowserCommandRecord = 236;
constexpr uint16_t kShowSystem = 5;
constexpr WORD kShowLaunch = 1;
constexpr uint32_t kLaunchFlags = CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP;
constexpr const char* kUnknown = "UNKNOWN";
// Kind 2 is a signed 32-bit number: larger figures saturate rather than wrap.
constexpr uint64_t kLargestNumber = 0x7FFFFFFF;

uint32_t Saturated(uint64_t value) { return uint32_t(value > kLargestNumber ? kLargestNumber : value); }

std::string LanguageText(uint32_t id)
{
    char text[kTKPathBuffer] = {};
    TKLoadStringTrunc(id, text, sizeof text);
    return text;
}

// The text converted from the interface to the platform code page; false when it cannot be.
bool ToPlatform(const char* text, std::string& out)
{
    if (!text) return false;
    const size_t room = std::strlen(text) * 3 + 1;
    out.assign(room, '\0');
    uint32_t size = uint32_t(room - 1);
    if (TKCharConvert(text, -1, kInterfaceCodePage, out.data(), &size, 0, kPlatformCodePage, nullptr))
        return false;
    out.resize(std::strlen(out.c_str()));
    return true;
}

bool Confirmed(uint32_t question, const char* what)
{
    return TKMessageBox(question, 0, kTKBoxYesNo, what, nullptr, nullptr, 0, 0, kTKIconQuestion) ==
           kTKResultYes;
}

const char* ArgText(const TKMemberCall& call, uint32_t i)
{
    if (i >= call.count || call.args[i].type != kTKValText || (call.args[i].flags & kTKValMissing))
        return nullptr;
    return TKValueText(&call.args[i]);
}

enum class Verdict { Open, Declined, Refused };

// Addresses a browser may be given: web and mail addresses as they are; files (and addresses
// without a scheme, which name files) only after the user agrees; nothing else.
Verdict MayOpen(const std::string& address)
{
    auto starts = [&](const char* scheme) {
        return strncasecmp(address.c_str(), scheme, std::strlen(scheme)) == 0;
    };
    if (starts("http://") || starts("https://") || starts("mailto:")) return Verdict::Open;
    const size_t colon = address.find(':');
    const bool schemeless = colon == std::string::npos || colon < 2;
    if (!starts("file:") && !schemeless) return Verdict::Refused;
    return Confirmed(kVRDAskOpenFile, address.c_str()) ? Verdict::Open : Verdict::Declined;
}

// The registered browser program of "http\shell\open\command", cut after ".exe"; empty when
// none is registered.
std::string RegisteredBrowser()
{
    char command[kVRDBrowserAddressBytes] = {};
    uint32_t size = sizeof command - 1;
    TKRegData data{};
    data.data = command;
    data.kind = 1;
    bool present = false;
    {
        TKQuietSection quiet;
        TKCatch([&] { present = TKRegReadIfPresent(kBrowserCommandRecord, &data, &size) != 0; });
    }
    command[sizeof command - 1] = 0;
    if (!present) return "";
    const char* exe = strcasestr(command, ".exe");
    if (!exe) return "";
    std::string program(command, size_t(exe + 4 - command));
    if (!program.empty() && program[0] == '"') program.erase(0, 1);
    return program;
}

}  // namespace

void VRDSystemProperty(uint32_t id, TKValue* value)
{
    switch (id) {
    case kVRDSysSystemTime:
        return TKValueSet(value, GetTickCount(), kTKValLong);
    case kVRDSysMachineType:
        return TKValueSetString(value, kUnknown, 0);
    case kVRDSysOSType: {
        struct utsname names {};
        const std::string name = LanguageText(kVRDSystemNameText);
        const std::string text = uname(&names) == 0 ? VRDOSTypeText(name.c_str(), names.release) : kUnknown;
        return TKValueSetString(value, text.c_str(), 0);
    }
    case kVRDSysTotalMemory:
    case kVRDSysAvailableMemory:
    case kVRDSysPercentMemory: {
        MEMORYSTATUS status{};
        GlobalMemoryStatus(&status);
        const uint64_t figure = id == kVRDSysTotalMemory       ? status.dwTotalPhys
                                : id == kVRDSysAvailableMemory ? status.dwAvailPhys
                                                               : status.dwMemoryLoad;
        return TKValueSet(value, Saturated(figure), kTKValLong);
    }
    case kVRDSysScreenHeight:
        return TKValueSet(value, uint32_t(GetSystemMetrics(SM_CYSCREEN)), kTKValLong);
    case kVRDSysScreenWidth:
        return TKValueSet(value, uint32_t(GetSystemMetrics(SM_CXSCREEN)), kTKValLong);
    case kVRDSysWindowsDirectory: {
        char folder[kTKPathBuffer] = {};
        std::string converted;
        const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
        char full[kTKPathBuffer * 3] = {};
        if (length && length < sizeof folder) {
            char text[kTKPathBuffer * 3] = {};
            uint32_t size = sizeof text - 1;
            if (!TKCharConvert(folder, -1, kPlatformCodePage, text, &size, 0, kInterfaceCodePage, nullptr)) {
                VRDFileName name(text, 0, kFullPathParse);
                name.CopyPath(full, sizeof full);
            }
        }
        return TKValueSetString(value, full, 0);
    }
    case kVRDSysRelease:
        return TKValueSetString(value, LanguageText(kVRDProductVersionText).c_str(), 0);
    default:
        return;  // PrintLog and the recent lists leave the value as it is
    }
}

std::string VRDQuotedArgument(const std::string& text)
{
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string VRDOSTypeText(const char* name, const char* release)
{
    char* end = nullptr;
    const long major = release ? std::strtol(release, &end, 10) : 0;
    if (!release || end == release || *end != '.') return kUnknown;
    const char* minorText = end + 1;
    const long minor = std::strtol(minorText, &end, 10);
    if (end == minorText) return kUnknown;
    char text[kTKPathBuffer] = {};
    std::snprintf(text, sizeof text, "%s%d.%02d", name ? name : "", int(major), int(minor));
    return text;
}

void VRDSystemIface::Beep() { TKBeep(); }

uint32_t VRDSystemIface::System(const char* commandLine)
{
    std::string converted;
    if (!ToPlatform(commandLine, converted)) return 0;
    return TKStartProgram(converted.c_str(), kShowSystem);
}

void VRDSystemIface::ExitSystem() {}

bool VRDSystemIface::Launch(const char* program, const char* commandLine)
{
    std::string application, line;
    if (program && !ToPlatform(program, application)) return false;
    if (commandLine && !ToPlatform(commandLine, line)) return false;
    if (!program && !commandLine) return false;
    STARTUPINFOA startup{};
    startup.cb = 68;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = kShowLaunch;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program ? application.c_str() : nullptr, commandLine ? line.data() : nullptr, nullptr,
                        nullptr, FALSE, kLaunchFlags, nullptr, nullptr, &startup, &info))
        return false;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return true;
}

uint32_t VRDSystemIface::AvailDiskSpace(const char* rootPath)
{
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpaceA(rootPath, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return 0;
    return Saturated(uint64_t(bytesPerSector) * freeClusters * sectorsPerCluster);
}

void VRDSystemIface::LaunchDefaultBrowser(const char* address)
{
    const char* text = address ? address : "";
    while (*text == '\\') ++text;
    const std::string fallback = *text ? "" : LanguageText(kVRDDefaultAddressText);
    if (!*text) text = fallback.c_str();
    if (std::strlen(text) >= kVRDBrowserAddressBytes)
        TKReportError(kTKErrTextTooLong, nullptr, nullptr, nullptr, 0, 0);
    new (kTKAllocTracked, kTKGeneralPool) VRDcSysLaunchDefaultBrowserTask(text, 0);
}

void VRDSystemIface::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return VRDSystemProperty(call.id, call.value);
    switch (call.id) {
    case kVRDSysCmdBeep:
        return Beep();
    case kVRDSysCmdSystem: {
        const char* line = ArgText(call, 0);
        if (line && *line && Confirmed(kVRDAskStartProgram, line)) System(line);
        return;
    }
    case kVRDSysCmdExitSystem:
        return ExitSystem();
    case kVRDSysCmdLaunch: {
        const char* program = ArgText(call, 0);
        const char* line = ArgText(call, 1);
        if (program && !*program) program = nullptr;
        if (line && !*line) line = nullptr;
        const char* shown = line ? line : program;
        const bool started = shown && Confirmed(kVRDAskStartProgram, shown) && Launch(program, line);
        if (call.value) TKValueSet(call.value, started ? 1 : 0, kTKValBool);
        return;
    }
    case kVRDSysCmdAvailDiskSpace: {
        const uint32_t bytes = AvailDiskSpace(ArgText(call, 0));
        if (call.value) TKValueSet(call.value, bytes, kTKValLong);
        return;
    }
    case kVRDSysCmdLaunchDefaultBrowser:
        return LaunchDefaultBrowser(ArgText(call, 0));
    default:
        if (call.id >= kVRDSysCmdSystemObject && call.id <= kVRDSysCmdAddtoRecentHyperObjects) return;
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    }
}

VRDcSystem::VRDcSystem(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcListDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "SysO";
    TKConstructed(this, mode);
}

void* VRDcSystem::CastTo(TKClassId id)
{
    if (id == kVRDcSystemId) return static_cast<TKcObject*>(this);
    if (id == kVRDTraitSystem) return static_cast<TKcMemberIface*>(&part);
    return TKcListDSet::CastTo(id);
}

VRDcSysLaunchDefaultBrowserTask::VRDcSysLaunchDefaultBrowserTask(const char* url, uint16_t mode)
    : TKcTask("VRDcSysLaunchDefaultBrowserTask", nullptr, 63, 0, kTKTaskOneShot | kTKTaskReady, kTKModeBase),
      address(url)
{
    if (auto* view = dynamic_cast<TKcWindow*>(TKGetActiveView())) window = view->nativeWindow;
    TKConstructed(this, mode);
}

void VRDcSysLaunchDefaultBrowserTask::Run()
{
    // "file://" before a drive becomes "file:/" before it.
    if (address.size() > 7 && strncasecmp(address.c_str(), "file://", 7) == 0 && address[7] != '/')
        address.erase(6, 1);
    const Verdict verdict = MayOpen(address);
    if (verdict == Verdict::Refused)
        TKReportError(kVRDErrNoBrowser, address.c_str(), nullptr, nullptr, 0, kTKReportReturn);
    if (verdict != Verdict::Open) return;
    const std::string program = RegisteredBrowser();
    if (!program.empty()) {
        std::string line = VRDQuotedArgument(program) + " " + VRDQuotedArgument(address);
        STARTUPINFOA startup{};
        startup.cb = 68;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION info{};
        if (CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info)) {
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
            return;
        }
    }
    if (intptr_t(ShellExecuteA(window, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
        TKReportError(kVRDErrNoBrowser, address.c_str(), nullptr, nullptr, 0, kTKReportReturn);
}
