// The SYSTEM tool's system object (class 0x014E0200) and its trait part %System (0x014C0400):
// facts about the machine as read-only properties, the warning beep, starting programs and
// the default web browser. Programs start from an argument list, never through a shell; a
// start that a script asks for by id is confirmed by the user first, and ending the user's
// session is never done.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32types.h"

#include <cstdint>
#include <string>

// Texts of the language module.
inline constexpr uint32_t kVRDProductNameText = 770;
inline constexpr uint32_t kVRDProductVersionText = 771;
inline constexpr uint32_t kVRDDefaultAddressText = 827;
inline constexpr uint32_t kVRDSystemNameText = 2562;
// Reports.
inline constexpr uint32_t kVRDErrNoBrowser = 0x8000C17B;  // the default browser could not be started
inline constexpr uint32_t kVRDAskStartProgram = 0x4000C188;  // a script asks to start a program
inline constexpr uint32_t kVRDBrowserAddressBytes = 1024;

// The %System interface, which other parts of the application also call directly (those
// calls are the application's own, so they are not confirmed).
class VRDSystemIface : public TKcMemberIface {
public:
    virtual void Beep();
    virtual uint32_t System(const char* commandLine);  // TKStartProgram's answer
    virtual void ExitSystem();  // nothing: a document's script must not log the user off
    // Starts the program (null: the command line's first word) with the command line (may be
    // null), both converted to the platform code page; whether it started.
    virtual bool Launch(const char* program, const char* commandLine);
    virtual uint32_t AvailDiskSpace(const char* rootPath);  // free bytes, saturated; 0 on failure
    // Makes the launch task for the address (empty or null: the default address).
    virtual void LaunchDefaultBrowser(const char* address);

    // Properties read (any request answers the current value) and commands by id.
    void Invoke(TKMemberCall& call) override;

protected:
    ~VRDSystemIface() = default;
};

class VRDcSystem : public TKcListDSet {
public:
    VRDcSystem(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // the part for 0x014C0400, then the data set's
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kVRDcSystemId; }

    class Part final : public VRDSystemIface {};
    Part part;
};

// "VRDcSysLaunchDefaultBrowserTask": one run that opens the address with the registered
// browser program, else with the desktop's opener.
class VRDcSysLaunchDefaultBrowserTask : public TKcTask {
public:
    VRDcSysLaunchDefaultBrowserTask(const char* address, uint16_t mode);
    void Run() override;

    std::string address;
    HWND window = 0;  // the active child window when it was made
};

// The current value of a property of %System into value; the ids it does not answer (PrintLog,
// the recent lists) leave the value as it is.
void VRDSystemProperty(uint32_t id, TKValue* value);

// The text of OSType for a system name and a kernel release text ("6.1.0-13-amd64"):
// "%s%d.%02d" of the name, the major and the minor number; "UNKNOWN" when the release has no
// number.
std::string VRDOSTypeText(const char* name, const char* release);

// The text as one argument of a command line: quoted, its quotes and the backslashes before
// them escaped, so that the program's split gives it back whole.
std::string VRDQuotedArgument(const std::string& text);
