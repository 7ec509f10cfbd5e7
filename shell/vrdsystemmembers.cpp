// The member table of the SYSTEM tool: %ApplOptions (class index 1), %System (class index 2)
// and %Debug (class index 3), each member at its registry id. The system's properties are not
// marked read-only: setting one changes nothing and hands back its value.
#include "shell/vrdsystemtool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

// Lays out, as compile-time data, the commands and properties that three classes offer to the
// dispatch, and registers or withdraws them as one table. Rows of an id and a record pass through
// TKMemberTable; the results are gathered with their counts in kClasses, which kTool points to.
// Nothing here runs a member: that is the work of each part's Invoke, so a new row also needs its
// case there. The tables have static storage, so the registered pointers outlast the registering
// call.
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kShort = TKTypeWord(1, 3);
// The optional flag is or-ed into the type word, so one number carries both the argument's type
// and that it may be left out.
constexpr uint32_t kOptionalText = kText | kTKTypeOptional;
constexpr uint32_t kReadable = kTKMemberReadable;

constexpr uint32_t kOneText[] = {kOptionalText};
constexpr uint32_t kTwoTexts[] = {kOptionalText, kOptionalText};
// The second number must equal the length of the type array beside it: 0 with null, 1 with
// kOneText, 2 with kTwoTexts.
constexpr TKCommandRecord kNone[] = {{0, 0, nullptr}};
constexpr TKCommandRecord kText1[] = {{0, 1, kOneText}};
constexpr TKCommandRecord kText2[] = {{0, 2, kTwoTexts}};

constexpr TKCommandRow kOptionCommandsRows[] = {
    {kVRDOptCmdResetSystemMenu, {"ResetSystemMenu", 0, kNone, 1, 0, 0}},
    {kVRDOptCmdResetSystemIconSet, {"ResetSystemIconSet", 0, kNone, 1, 0, 0}},
    {kVRDOptCmdResetAllOptions, {"ResetAllOptions", 0, kNone, 1, 0, 0}},
    {kVRDOptCmdApplOptions, {"ApplOptions", 0, kNone, 1, 0, 0}},
};
// The rows are a template argument, so they must stay constant expressions with static storage; a
// row filled in at run time would not compile.
constexpr auto kOptionCommands = TKMemberTable<kOptionCommandsRows>();
// The three reserved rows keep their ids in the table but have neither a name nor the readable
// flag.
constexpr TKPropertyRow kOptionPropertiesRows[] = {
    {kVRDOptWorkDir, {"WorkDir", 0, {kReadable, kText}, 0}},
    {kVRDOptStartupDir, {"StartupDir", 0, {kReadable, kText}, 0}},
    {kVRDOptAddinsDir, {"AddinsDir", 0, {kReadable, kText}, 0}},
    {kVRDOptIconsDir, {"IconsDir", 0, {kReadable, kText}, 0}},
    {kVRDOptCurrentDir, {"CurrentDir", 0, {kReadable, kText}, 0}},
    {kVRDOptProductDir, {"ProductDir", 0, {kReadable, kText}, 0}},
    {kVRDOptLoadPicture, {"LoadPicture", 0, {kReadable, kText}, 0}},
    {kVRDOptProductMenu, {"ProductMenu", 0, {kReadable, kText}, 0}},
    {kVRDOptProductIconSet, {"ProductIconSet", 0, {kReadable, kText}, 0}},
    {kVRDOptStartupAddins, {"StartupAddins", 0, {kReadable, kText}, 0}},
    {kVRDOptUndoOption, {"UndoOption", 0, {kReadable, kShort}, 0}},
    {kVRDOptUndoLevel, {"UndoLevel", 0, {kReadable, kShort}, 0}},
    {kVRDOptLearnOption, {"LearnOption", 0, {kReadable, kShort}, 0}},
    {kVRDOptReserved1, {nullptr, 0, {0, kShort}, 0}},
    {kVRDOptReserved2, {nullptr, 0, {0, kShort}, 0}},
    {kVRDOptReserved3, {nullptr, 0, {0, kShort}, 0}},
    {kVRDOptProductName, {"ProductName", 0, {kReadable, kText}, 0}},
    {kVRDOptProductVersion, {"ProductVersion", 0, {kReadable, kText}, 0}},
};
constexpr auto kOptionProperties = TKMemberTable<kOptionPropertiesRows>();

// Launch takes the program first and the command line second, both optional, which fits its method
// accepting null for either.
constexpr TKCommandRow kSystemCommandsRows[] = {
    {kVRDSysCmdBeep, {"Beep", 0, kNone, 1, 0, 0}},
    {kVRDSysCmdSystem, {"System", 0, kText1, 1, 0, 0}},
    {kVRDSysCmdExitSystem, {"ExitSystem", 0, kNone, 1, 0, 0}},
    {kVRDSysCmdLaunch, {"Launch", 0, kText2, 1, kTKValBool, 0}},
    {kVRDSysCmdAvailDiskSpace, {"AvailDiskSpace", 0, kText1, 1, kTKValLong, 0}},
    {kVRDSysCmdSystemObject, {"SystemObject", 0, kNone, 1, 0, 0}},
    {kVRDSysCmdLaunchDefaultBrowser, {"LaunchDefaultBrowser", 0, kText1, 1, 0, 0}},
    {kVRDSysCmdAddtoRecentHyperFiles, {"AddtoRecentHyperFiles", 0, kText1, 1, 0, 0}},
    {kVRDSysCmdAddtoRecentHyperURLs, {"AddtoRecentHyperURLs", 0, kText1, 1, 0, 0}},
    {kVRDSysCmdAddtoRecentHyperObjects, {"AddtoRecentHyperObjects", 0, kText1, 1, 0, 0}},
};
constexpr auto kSystemCommands = TKMemberTable<kSystemCommandsRows>();
// PrintLog and the three recent lists are listed as readable although VRDSystemProperty leaves the
// value untouched for them.
constexpr TKPropertyRow kSystemPropertiesRows[] = {
    {kVRDSysSystemTime, {"SystemTime", 0, {kReadable, kLong}, 0}},
    {kVRDSysMachineType, {"MachineType", 0, {kReadable, kText}, 0}},
    {kVRDSysOSType, {"OSType", 0, {kReadable, kText}, 0}},
    {kVRDSysTotalMemory, {"TotalMemory", 0, {kReadable, kLong}, 0}},
    {kVRDSysAvailableMemory, {"AvailableMemory", 0, {kReadable, kLong}, 0}},
    {kVRDSysPercentMemory, {"PercentMemory", 0, {kReadable, kLong}, 0}},
    {kVRDSysPrintLog, {"PrintLog", 0, {kReadable, kText}, 0}},
    {kVRDSysScreenHeight, {"ScreenHeight", 0, {kReadable, kLong}, 0}},
    {kVRDSysScreenWidth, {"ScreenWidth", 0, {kReadable, kLong}, 0}},
    {kVRDSysWindowsDirectory, {"WindowsDirectory", 0, {kReadable, kText}, 0}},
    {kVRDSysRelease, {"Release", 0, {kReadable, kText}, 0}},
    {kVRDSysRecentHyperFiles, {"RecentHyperFiles", 0, {kReadable, kText}, 0}},
    {kVRDSysRecentHyperURLs, {"RecentHyperURLs", 0, {kReadable, kText}, 0}},
    {kVRDSysRecentHyperObjects, {"RecentHyperObjects", 0, {kReadable, kText}, 0}},
};
constexpr auto kSystemProperties = TKMemberTable<kSystemPropertiesRows>();

// DTrait is the one command here that takes an argument; this class has no properties, hence the
// null and 0 in kClasses.
constexpr TKCommandRow kDebugCommandsRows[] = {
    {kVRDDbgCmdDCh, {"DCh", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdDIndex, {"DIndex", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdDTrait, {"DTrait", 0, kText1, 1, 0, 0}},
    {kVRDDbgCmdDTool, {"DTool", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdDFile, {"DFile", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdDebugObject, {"DebugObject", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdFlushStep, {"FlushStep", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdFlushStack, {"FlushStack", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdCountUndoSteps, {"CountUndoSteps", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdCountUndoRecords, {"CountUndoRecords", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdShowUndoStackSize, {"ShowUndoStackSize", 0, kNone, 1, 0, 0}},
    {kVRDDbgCmdShowUndoBufferInfo, {"ShowUndoBufferInfo", 0, kNone, 1, 0, 0}},
};
constexpr auto kDebugCommands = TKMemberTable<kDebugCommandsRows>();

template <typename Table>
constexpr uint16_t Count(const Table& table)
{
    // The explicit cast narrows the size to the table's 16-bit count, so a table must stay below
    // 65536 entries: that many would count as 0.
    return uint16_t(table.size());
}

// Position decides the class: the first entry is class index 1, so %Debug in the third place is
// index 3. Reordering the entries would give one trait the members of another.
constexpr TKClassTable kClasses[] = {
    {kOptionCommands.data(), Count(kOptionCommands), kOptionProperties.data(), Count(kOptionProperties),
     nullptr, 0},
    {kSystemCommands.data(), Count(kSystemCommands), kSystemProperties.data(), Count(kSystemProperties),
     nullptr, 0},
    {kDebugCommands.data(), Count(kDebugCommands), nullptr, 0, nullptr, 0},
};
constexpr TKToolTable kTool{uint16_t(std::size(kClasses)), kClasses};

}  // namespace

// The kernel is given the address of kTool, not a list of members. Withdrawing makes the same call
// with null, so both must name the same group.
void SYSTEMRegisterMembers() { TKRegisterToolTable(kSYSTEMToolGroup, &kTool); }
void SYSTEMWithdrawMembers() { TKRegisterToolTable(kSYSTEMToolGroup, nullptr); }
