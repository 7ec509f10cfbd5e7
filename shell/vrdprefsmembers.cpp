// The member table of the PREFS tool: the international settings (class index 1, 0x017402xx,
// read only), the user preferences' flags (truth values), numbers and texts,
// by member number within class index 2 (0x017404xx), named as their registry values (the
// folders, kept as the default values of keys, have no name), and a document's file preferences
// (class index 3, 0x017406xx) and the display values (class index 4, 0x017408xx).
#include "shell/vrdprefstool.h"

#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kNumber = TKTypeWord(1, 3);
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kReadable = kTKMemberReadable;

struct Named {
    uint16_t member;
    const char* name;
    uint32_t type;
};
constexpr Named kUserPrefs[] = {
    {0x00, "ZintMasterOn", kBool},
    {0x01, "IsUndoEnabled", kBool},
    {0x02, "VedoZevevoRerazir", kBool},
    {0x03, "UpdateFileLinksOnOpenDoc", kBool},
    {0x04, "EnableDragDrop", kBool},
    {0x05, "ConfirmDragDrop", kBool},
    {0x06, "BeepsOnError", kBool},
    {0x07, "ShowDataLossDlg", kBool},
    {0x08, "UseSlidingYear", kBool},
    {0x09, "Display4DigitYear", kBool},
    {0x0A, "ShowWelcomeScreen", kBool},
    {0x0B, "EnableAutoExecMacro", kBool},
    {0x0C, "ShowMaximized", kBool},
    {0x0D, "FitRowHeightToFont", kBool},
    {0x0E, "EnableClassicMenu", kBool},
    {0x0F, "ShowConsole", kBool},
    {0x10, "ShowStatusBar", kBool},
    {0x11, "ShowZintIcons", kBool},
    {0x12, "HoverHelpOn", kBool},
    {0x13, "BubbleHelpOn", kBool},
    {0x14, "VynPartsOn", kBool},
    {0x15, "SortNumbersFirst", kBool},
    {0x16, "SortBlanksFirst", kBool},
    {0x17, "UseOSDefaultColors", kBool},
    {0x18, "NumberOfMostRecentFiles", kNumber},
    {0x19, "MostRecentFileList", TKTypeWord(1, 9)},
    {0x1A, "DefaultFontName", kText},
    {0x1B, "DefaultFontSize", kNumber},
    {0x1C, "DefaultTextColor", kNumber},
    {0x1D, "DefaultBGColor", kNumber},
    {0x1E, "InitialColWidth", kNumber},
    {0x1F, "InitialRowHeight", kNumber},
    {0x20, nullptr, kText},
    {0x21, nullptr, kText},
    {0x24, nullptr, kText},
    {0x25, nullptr, kText},
    {0x26, nullptr, kText},
    {0x27, "DefaultExtension", kText},
    {0x28, nullptr, kText},
    {0x29, "TabReturnKeyMovement", kNumber},
    {0x2A, "ClassicMenuActivationKey", kNumber},
    {0x2B, "ZintMasterFile", kText},
    {0x2C, "IconSize", kNumber},
    {0x2D, "ClassicCharSet", kNumber},
    {0x2E, "WK1CharacterTranslation", kNumber},
    {0x31, "FavoriteAtFunctions", TKTypeWord(1, 8)},
    {0x32, "CheckRepeatedWords", kBool},
    {0x33, "CheckNumberWords", kBool},
    {0x34, "CheckInitCaps", kBool},
    {0x35, "IncludeUserAlts", kBool},
    {0x36, "IncludeKeywords", kBool},
    {0x37, "SpellUserDictionary", kText},
    {0x38, "SpellLanguage", kNumber},
    {0x39, "SpellTarget", kNumber},
    {0x3A, "MatchCase", kBool},
    {0x3B, "MatchPitch", kBool},
    {0x3C, "MatchKatakana", kBool},
    {0x3D, "SearchLabels", kBool},
    {0x3E, "SearchFormulas", kBool},
    {0x3F, "SearchValues", kBool},
    {0x40, "FindTarget", kNumber},
    {0x41, "ScriptMacroPeriodicPaint", kBool},
    {0x48, "DefaultFileType", kNumber},
    {0x49, "AutoZintFill", kBool},
    {0x4A, "UseSlidingYear", kBool},
    {0x4B, "VedoZevevoRerazir", kBool},
    {0x50, "AutoSaveEnabled", kBool},
    {0x51, "AutoSaveInterval", kNumber},
    {0x52, "KestraFormatOrder", kNumber},
};
constexpr uint16_t kUserPrefMembers = 0x53;
// The commands on the custom fill lists (0x01740400 to 0x01740404).
constexpr uint32_t kNameArg[] = {kText};
constexpr uint32_t kSetListArgs[] = {kText, TKTypeWord(1, 8), kBool};  // type index 8: a list
constexpr TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
constexpr TKCommandRecord kNameOnly[] = {{0, 1, kNameArg}};
constexpr TKCommandRecord kSetList[] = {{0, 3, kSetListArgs}};
constexpr TKCommandEntry kFillListCommands[] = {
    {"GetZintFillListNames", 0, kNoArguments, 1, kTKValCollection, 0},
    {"GetZintFillList", 0, kNameOnly, 1, kTKValCollection, 0},
    {"GetZintFillCase", 0, kNameOnly, 1, kTKValBool, 0},
    {"DeleteZintFillList", 0, kNameOnly, 1, 0, 0},
    {"SetZintFillList", 0, kSetList, 1, 0, 0},
};
// The international settings (0x017402xx), read only: texts, numbers and the name lists.
constexpr uint32_t kList = TKTypeWord(1, 9);
// Member 0x12 (the sort driver) is not served; 0x13 is accent matching.
constexpr uint32_t kIntlTypes[] = {kText, kNumber, kNumber, kNumber, kText, kText,   kNumber,
                                   kList, kList,   kList,   kList,   kText, kNumber, kNumber,
                                   kText, kText,   kText,   kNumber, 0,     kBool};
constexpr uint16_t kIntlMembers = uint16_t(std::size(kIntlTypes));
constexpr uint16_t kIntlMatchAccent = 0x13;
// A document's file preferences (0x017406xx): nine flags and the zoom number (member 7).
constexpr uint32_t kFileTypes[] = {kBool, kBool, kBool, kBool, kBool, kBool, kBool, kNumber, kBool, kBool};
constexpr uint16_t kFileMembers = uint16_t(std::size(kFileTypes));
// The session settings and display values (0x017408xx): the current folder, the find and
// replace texts, two flags, the user's name, five numbers, a text and two flags.
constexpr uint32_t kDisplayTypes[] = {kText,   kText,   kText,   kBool,   kBool, kText, kNumber,
                                      kNumber, kNumber, kNumber, kNumber, kText, kBool, kBool};
constexpr uint16_t kDisplayMembers = uint16_t(std::size(kDisplayTypes));
constexpr uint16_t kClassCount = 4;

const TKToolTable* Table()
{
    static const std::array<TKPropertyEntry, kUserPrefMembers> members = [] {
        std::array<TKPropertyEntry, kUserPrefMembers> m{};
        for (const Named& n : kUserPrefs) m[n.member] = {n.name, 0, {kReadable, n.type}, 0};
        return m;
    }();
    static const std::array<TKPropertyEntry, kIntlMembers> intl = [] {
        std::array<TKPropertyEntry, kIntlMembers> m{};
        for (uint16_t i = 0; i < kIntlMembers; ++i)
            if (kIntlTypes[i]) m[i] = {nullptr, 0, {kReadable | kTKMemberReadOnly, kIntlTypes[i]}, 0};
        m[kIntlMatchAccent].desc.flags = kReadable;
        return m;
    }();
    static const std::array<TKPropertyEntry, kFileMembers> file = [] {
        std::array<TKPropertyEntry, kFileMembers> m{};
        for (uint16_t i = 0; i < kFileMembers; ++i) m[i] = {nullptr, 0, {kReadable, kFileTypes[i]}, 0};
        return m;
    }();
    static const std::array<TKPropertyEntry, kDisplayMembers> display = [] {
        std::array<TKPropertyEntry, kDisplayMembers> m{};
        for (uint16_t i = 0; i < kDisplayMembers; ++i)
            if (kDisplayTypes[i]) m[i] = {nullptr, 0, {kReadable, kDisplayTypes[i]}, 0};
        return m;
    }();
    static const std::array<TKClassTable, kClassCount> classes = [] {
        std::array<TKClassTable, kClassCount> c{};
        c[1 - 1] = {nullptr, 0, intl.data(), kIntlMembers, nullptr, 0};
        c[2 - 1] = {kFillListCommands, uint16_t(std::size(kFillListCommands)),
                    members.data(),    kUserPrefMembers,
                    nullptr,           0};
        c[3 - 1] = {nullptr, 0, file.data(), kFileMembers, nullptr, 0};
        c[4 - 1] = {nullptr, 0, display.data(), kDisplayMembers, nullptr, 0};
        return c;
    }();
    static const TKToolTable tool{kClassCount, classes.data()};
    return &tool;
}

}  // namespace

void PREFRegisterMembers() { TKRegisterToolTable(kPREFSToolGroup, Table()); }
void PREFWithdrawMembers() { TKRegisterToolTable(kPREFSToolGroup, nullptr); }
