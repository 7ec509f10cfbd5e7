// The member table of the SYSTEM tool: %ApplOptions (class index 1, 0x014C02xx), %System
// (class index 2, 0x014C04xx) and %Debug (class index 3, 0x014C06xx). The system's
// properties are not marked read-only: setting one changes nothing and hands back its value.
#include "shell/vrdsystemtool.h"

#include "framework/kernel/tkmember.h"

#include <iterator>

namespace {

constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kShort = TKTypeWord(1, 3);
constexpr uint32_t kOptionalText = kText | kTKTypeOptional;
constexpr uint32_t kReadable = kTKMemberReadable;

constexpr uint32_t kOneText[] = {kOptionalText};
constexpr uint32_t kTwoTexts[] = {kOptionalText, kOptionalText};
constexpr TKCommandRecord kNone[] = {{0, 0, nullptr}};
constexpr TKCommandRecord kText1[] = {{0, 1, kOneText}};
constexpr TKCommandRecord kText2[] = {{0, 2, kTwoTexts}};

constexpr TKCommandEntry kOptionCommands[] = {
    {"ResetSystemMenu", 0, kNone, 1, 0, 0},
    {"ResetSystemIconSet", 0, kNone, 1, 0, 0},
    {"ResetAllOptions", 0, kNone, 1, 0, 0},
    {"ApplOptions", 0, kNone, 1, 0, 0},
};
constexpr TKPropertyEntry kOptionProperties[] = {
    {"WorkDir", 0, {kReadable, kText}, 0},
    {"StartupDir", 0, {kReadable, kText}, 0},
    {"AddinsDir", 0, {kReadable, kText}, 0},
    {"IconsDir", 0, {kReadable, kText}, 0},
    {"CurrentDir", 0, {kReadable, kText}, 0},
    {"ProductDir", 0, {kReadable, kText}, 0},
    {"LoadPicture", 0, {kReadable, kText}, 0},
    {"ProductMenu", 0, {kReadable, kText}, 0},
    {"ProductIconSet", 0, {kReadable, kText}, 0},
    {"StartupAddins", 0, {kReadable, kText}, 0},
    {"UndoOption", 0, {kReadable, kShort}, 0},
    {"UndoLevel", 0, {kReadable, kShort}, 0},
    {"LearnOption", 0, {kReadable, kShort}, 0},
    {nullptr, 0, {0, kShort}, 0},
    {nullptr, 0, {0, kShort}, 0},
    {nullptr, 0, {0, kShort}, 0},
    {"ProductName", 0, {kReadable, kText}, 0},
    {"ProductVersion", 0, {kReadable, kText}, 0},
};

constexpr TKCommandEntry kSystemCommands[] = {
    {"Beep", 0, kNone, 1, 0, 0},
    {"System", 0, kText1, 1, 0, 0},
    {"ExitSystem", 0, kNone, 1, 0, 0},
    {"Launch", 0, kText2, 1, kTKValBool, 0},
    {"AvailDiskSpace", 0, kText1, 1, kTKValLong, 0},
    {"SystemObject", 0, kNone, 1, 0, 0},
    {"LaunchDefaultBrowser", 0, kText1, 1, 0, 0},
    {"AddtoRecentHyperFiles", 0, kText1, 1, 0, 0},
    {"AddtoRecentHyperURLs", 0, kText1, 1, 0, 0},
    {"AddtoRecentHyperObjects", 0, kText1, 1, 0, 0},
};
constexpr TKPropertyEntry kSystemProperties[] = {
    {"SystemTime", 0, {kReadable, kLong}, 0},      {"MachineType", 0, {kReadable, kText}, 0},
    {"OSType", 0, {kReadable, kText}, 0},          {"TotalMemory", 0, {kReadable, kLong}, 0},
    {"AvailableMemory", 0, {kReadable, kLong}, 0}, {"PercentMemory", 0, {kReadable, kLong}, 0},
    {"PrintLog", 0, {kReadable, kText}, 0},        {"ScreenHeight", 0, {kReadable, kLong}, 0},
    {"ScreenWidth", 0, {kReadable, kLong}, 0},     {"WindowsDirectory", 0, {kReadable, kText}, 0},
    {"Release", 0, {kReadable, kText}, 0},         {"RecentHyperFiles", 0, {kReadable, kText}, 0},
    {"RecentHyperURLs", 0, {kReadable, kText}, 0}, {"RecentHyperObjects", 0, {kReadable, kText}, 0},
};

constexpr TKCommandEntry kDebugCommands[] = {
    {"DCh", 0, kNone, 1, 0, 0},
    {"DIndex", 0, kNone, 1, 0, 0},
    {"DTrait", 0, kText1, 1, 0, 0},
    {"DTool", 0, kNone, 1, 0, 0},
    {"DFile", 0, kNone, 1, 0, 0},
    {"DebugObject", 0, kNone, 1, 0, 0},
    {"FlushStep", 0, kNone, 1, 0, 0},
    {"FlushStack", 0, kNone, 1, 0, 0},
    {"CountUndoSteps", 0, kNone, 1, 0, 0},
    {"CountUndoRecords", 0, kNone, 1, 0, 0},
    {"ShowUndoStackSize", 0, kNone, 1, 0, 0},
    {"ShowUndoBufferInfo", 0, kNone, 1, 0, 0},
};

template <typename T, size_t N>
constexpr uint16_t Count(const T (&)[N])
{
    return uint16_t(N);
}

constexpr TKClassTable kClasses[] = {
    {kOptionCommands, Count(kOptionCommands), kOptionProperties, Count(kOptionProperties), nullptr, 0},
    {kSystemCommands, Count(kSystemCommands), kSystemProperties, Count(kSystemProperties), nullptr, 0},
    {kDebugCommands, Count(kDebugCommands), nullptr, 0, nullptr, 0},
};
constexpr TKToolTable kTool{Count(kClasses), kClasses};

}  // namespace

void SYSTEMRegisterMembers() { TKRegisterToolTable(kSYSTEMToolGroup, &kTool); }
void SYSTEMWithdrawMembers() { TKRegisterToolTable(kSYSTEMToolGroup, nullptr); }
