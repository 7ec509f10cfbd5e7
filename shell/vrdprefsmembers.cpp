// The member table of the PREFS tool, each member at its registry id: the international settings
// (class index 1), the user preferences' flags (truth values), numbers and texts (class index 2),
// a document's file preferences (class index 3) and the display values (class index 4).
#include "shell/vrdprefstool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

// Builds the PREFS tool's member tables as constants and hands them to the kernel. Rows of id and
// entry go through TKMemberTable, which makes a table with a slot for ids that have no row too;
// kClasses puts the tables in class order and kTool wraps them. PREFRegisterMembers installs kTool
// and PREFWithdrawMembers takes it away. The rows only describe the members: their values are read
// and set by the parts' own Invoke methods, so a new row also needs code there.
constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kNumber = TKTypeWord(1, 3);
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kReadable = kTKMemberReadable;

// The name is the registry value's name; null is for the folders. The read-only bit is not set.
constexpr TKPropertyEntry Pref(const char* name, uint32_t type) { return {name, 0, {kReadable, type}, 0}; }
// For members without a registry name, which are not marked read only here.
constexpr TKPropertyEntry Setting(uint32_t type) { return {nullptr, 0, {kReadable, type}, 0}; }
// Marks the member read only, in step with the international part's Invoke, which reports
// kTKErrReadOnly when such a property is set.
constexpr TKPropertyEntry Fixed(uint32_t type)
{
    return {nullptr, 0, {kReadable | kTKMemberReadOnly, type}, 0};
}

// The user preferences, named as their registry values (the folders, kept as the default values
// of keys, have no name); the members without a row are served by no object.
constexpr TKPropertyRow kUserPrefRows[] = {
    {kVRDCmdFillListNames, Pref("ZintMasterOn", kBool)},
    {kVRDCmdFillList, Pref("IsUndoEnabled", kBool)},
    {kVRDCmdFillCase, Pref("VedoZevevoRerazir", kBool)},
    {kVRDCmdDeleteFillList, Pref("UpdateFileLinksOnOpenDoc", kBool)},
    {kVRDCmdSetFillList, Pref("EnableDragDrop", kBool)},
    {kPREFPropAskBeforeReplace, Pref("ConfirmDragDrop", kBool)},
    {kTKPrefPanel0, Pref("BeepsOnError", kBool)},
    {kPREFPropShowDataLossDlg, Pref("ShowDataLossDlg", kBool)},
    {kPREFPropDateTo21stCentury, Pref("UseSlidingYear", kBool)},
    {kCEIntlPropYearWindow, Pref("Display4DigitYear", kBool)},
    {kPREFPropShowWelcomeScreen, Pref("ShowWelcomeScreen", kBool)},
    {kVRDEnableAutoExec, Pref("EnableAutoExecMacro", kBool)},
    {kPREFPropShowMaximized, Pref("ShowMaximized", kBool)},
    {kPREFPropFitRowHeightToFont, Pref("FitRowHeightToFont", kBool)},
    {kPREFPropEnableClassicMenu, Pref("EnableClassicMenu", kBool)},
    {kTKEditConsoleProperty, Pref("ShowConsole", kBool)},
    {kTKStatusBarProperty, Pref("ShowStatusBar", kBool)},
    {kTKPropIconBarVisible, Pref("ShowZintIcons", kBool)},
    {kPREFPropHoverHelpOn, Pref("HoverHelpOn", kBool)},
    {kTKPropIconBarShown, Pref("BubbleHelpOn", kBool)},
    {kPREFPropVynPartsOn, Pref("VynPartsOn", kBool)},
    {kCEPrefNumbersFirst, Pref("SortNumbersFirst", kBool)},
    {kCEPrefBlanksLast, Pref("SortBlanksFirst", kBool)},
    {kPREFPropUseOSDefaultColors, Pref("UseOSDefaultColors", kBool)},
    {kVRDRecentCount, Pref("NumberOfMostRecentFiles", kNumber)},
    {kVRDRecentNames, Pref("MostRecentFileList", TKTypeWord(1, 9))},
    {kPREFPropDefaultFontName, Pref("DefaultFontName", kText)},
    {kPREFPropDefaultFontSize, Pref("DefaultFontSize", kNumber)},
    {kPREFPropDefaultTextColor, Pref("DefaultTextColor", kNumber)},
    {kPREFPropDefaultBGColor, Pref("DefaultBGColor", kNumber)},
    {kPREFPropInitialColWidth, Pref("InitialColWidth", kNumber)},
    {kPREFPropInitialRowHeight, Pref("InitialRowHeight", kNumber)},
    {kPREFPropWorkingFolder, Pref(nullptr, kText)},
    {kTKPropZintMasterPath, Pref(nullptr, kText)},
    {kPREFPropTourPath, Pref(nullptr, kText)},
    {kPREFPropDefaultAddinPath, Pref(nullptr, kText)},
    {kPREFPropAutoOpenPath, Pref(nullptr, kText)},
    {kCEPrefLinkPaths, Pref("DefaultExtension", kText)},
    {kVRDGroupwareFolder, Pref(nullptr, kText)},
    {kPREFPropTabReturnKeyMovement, Pref("TabReturnKeyMovement", kNumber)},
    {kPREFPropClassicMenuActivationKey, Pref("ClassicMenuActivationKey", kNumber)},
    {kPREFPropZintMasterFile, Pref("ZintMasterFile", kText)},
    {kTKPropIconSize, Pref("IconSize", kNumber)},
    {kPREFPropClassicCharSet, Pref("ClassicCharSet", kNumber)},
    {kPREFPropWK1CharacterTranslation, Pref("WK1CharacterTranslation", kNumber)},
    {kVRDFavourites, Pref("FavoriteAtFunctions", TKTypeWord(1, 8))},
    {kVRDFirstSpellFlag, Pref("CheckRepeatedWords", kBool)},
    {kPREFPropCheckNumberWords, Pref("CheckNumberWords", kBool)},
    {kPREFPropCheckInitCaps, Pref("CheckInitCaps", kBool)},
    {kPREFPropIncludeUserAlts, Pref("IncludeUserAlts", kBool)},
    {kPREFPropIncludeKeywords, Pref("IncludeKeywords", kBool)},
    {kVRDUserDictionary, Pref("SpellUserDictionary", kText)},
    {kVRDSpellLanguage, Pref("SpellLanguage", kNumber)},
    {kVRDSpellTarget, Pref("SpellTarget", kNumber)},
    {kVRDPrefMatchCase, Pref("MatchCase", kBool)},
    {kVRDPrefMatchPitch, Pref("MatchPitch", kBool)},
    {kVRDPrefMatchKatakana, Pref("MatchKatakana", kBool)},
    {kVRDPrefSearchLabels, Pref("SearchLabels", kBool)},
    {kVRDPrefSearchFormulas, Pref("SearchFormulas", kBool)},
    {kVRDPrefSearchValues, Pref("SearchValues", kBool)},
    {kVRDFindTarget, Pref("FindTarget", kNumber)},
    {kVRDPeriodicPaint, Pref("ScriptMacroPeriodicPaint", kBool)},
    {kVRDDefaultFileType, Pref("DefaultFileType", kNumber)},
    {kPREFPropAutoZintFill, Pref("AutoZintFill", kBool)},
    {kPREFPropUseSlidingYear, Pref("UseSlidingYear", kBool)},
    {kPREFPropVedoZevevoRerazir, Pref("VedoZevevoRerazir", kBool)},
    {kVRDPrefAutoSave, Pref("AutoSaveEnabled", kBool)},
    {kVRDPrefAutoSaveInterval, Pref("AutoSaveInterval", kNumber)},
    {kPREFPropKestraFormatOrder, Pref("KestraFormatOrder", kNumber)},
};
// The 69 rows make a table of 83 slots, so 14 ids in the range have no entry. UseSlidingYear and
// VedoZevevoRerazir are each named by two ids, so a change to either name concerns two rows.
constexpr auto kUserPrefs = TKMemberTable<kUserPrefRows>();
// The commands on the custom fill lists, which share their ids with the first five flags.
constexpr uint32_t kNameArg[] = {kText};
// The arguments of SetZintFillList in call order: a text, a list and a truth value.
constexpr uint32_t kSetListArgs[] = {kText, TKTypeWord(1, 8), kBool};  // type index 8: a list
// A command without arguments has the count 0 and a null argument array.
constexpr TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
// Shared by GetZintFillList, GetZintFillCase and DeleteZintFillList, which take one text.
constexpr TKCommandRecord kNameOnly[] = {{0, 1, kNameArg}};
// The count is written by hand and must follow kSetListArgs when an argument is added or removed.
constexpr TKCommandRecord kSetList[] = {{0, 3, kSetListArgs}};
// The three Get commands name the type of their result, while the delete and set commands have 0
// in that place.
constexpr TKCommandRow kFillListRows[] = {
    {kVRDCmdFillListNames, {"GetZintFillListNames", 0, kNoArguments, 1, kTKValCollection, 0}},
    {kVRDCmdFillList, {"GetZintFillList", 0, kNameOnly, 1, kTKValCollection, 0}},
    {kVRDCmdFillCase, {"GetZintFillCase", 0, kNameOnly, 1, kTKValBool, 0}},
    {kVRDCmdDeleteFillList, {"DeleteZintFillList", 0, kNameOnly, 1, 0, 0}},
    {kVRDCmdSetFillList, {"SetZintFillList", 0, kSetList, 1, 0, 0}},
};
// Kept apart from kUserPrefs because the ids overlap: kVRDCmdFillCase is the command
// GetZintFillCase in this table and a flag in the other.
constexpr auto kFillListCommands = TKMemberTable<kFillListRows>();
// The international settings, read only but for accent matching: texts, numbers and the name
// lists; the sort driver is not served.
constexpr uint32_t kList = TKTypeWord(1, 9);
// Fourteen of these rows have a partner in kSettings, four are name lists and one is accent
// matching. A further setting needs a row in kSettings as well, or Invoke answers it with
// kTKErrBadProperty.
constexpr TKPropertyRow kIntlRows[] = {
    {kCEPrefArgSeparator, Fixed(kText)},         {kCEIntlPropCountry, Fixed(kNumber)},
    {kPREFIntlUnitsOfMeasure, Fixed(kNumber)},   {kPREFIntlDefaultNegCurrencyFormat, Fixed(kNumber)},
    {kCEPrefDecimalChar, Fixed(kText)},          {kCEPrefThousandsChar, Fixed(kText)},
    {kPREFPropNotNumberSetting, Fixed(kNumber)}, {kVRDFirstList, Fixed(kList)},
    {kPREFIntlShortMonthNames, Fixed(kList)},    {kPREFIntlDayNames, Fixed(kList)},
    {kPREFIntlShortDayNames, Fixed(kList)},      {kCEIntlPropDateSeparator, Fixed(kText)},
    {kPREFIntlDateOrder, Fixed(kNumber)},        {kPREFIntlCenturyLongFormat, Fixed(kNumber)},
    {kPREFIntlTimeSeparator, Fixed(kText)},      {kPREFIntlMorningString, Fixed(kText)},
    {kPREFPropLastNumberSetting, Fixed(kText)},  {kCEIntlPropTimeCycle, Fixed(kNumber)},
    {kVRDPrefMatchAccent, Setting(kBool)},
};
// The 19 rows make 20 slots; the one left over is the sort driver's.
constexpr auto kIntl = TKMemberTable<kIntlRows>();
// A document's file preferences: nine flags and the zoom number.
constexpr TKPropertyRow kFileRows[] = {
    {kVRDFirstViewSetting, Setting(kBool)},
    {kPREFPropShowScrollBars, Setting(kBool)},
    {kPREFViewShowManualPageBreaks, Setting(kBool)},
    {kPREFPropMarkB, Setting(kBool)},
    {kPREFPropFormulaMarkers, Setting(kBool)},
    {kPREFPropNoteMarkers, Setting(kBool)},
    {kPREFPropDrawFlagA, Setting(kBool)},
    {kPREFPropZoom, Setting(kNumber)},
    {kPREFPropDrawFlagB, Setting(kBool)},
    {kPREFPropToggleShown, Setting(kBool)},
};
// Ten rows for ten slots, so this range has no gap.
constexpr auto kFile = TKMemberTable<kFileRows>();
// The session settings and display values: the current folder, the find and replace texts, two
// flags, the user's name, five numbers, a text and two flags.
constexpr TKPropertyRow kDisplayRows[] = {
    {kPREFPropCurrentDirectory, Setting(kText)},
    {kVRDPrefSearchString, Setting(kText)},
    {kVRDPrefReplaceString, Setting(kText)},
    {kTKPropBarsSwitch, Setting(kBool)},
    {kVRDDesktopDatabase, Setting(kBool)},
    {kCEPrefUserName, Setting(kText)},
    {kVRDFirstNumber, Setting(kNumber)},
    {kPREFDisplayRightMargin, Setting(kNumber)},
    {kPREFDisplayTopMargin, Setting(kNumber)},
    {kPREFDisplayBottomMargin, Setting(kNumber)},
    {kPREFDisplayPageLength, Setting(kNumber)},
    {kVRDText, Setting(kText)},
    {kVRDFlag, Setting(kBool)},
    {kVRDDialogRunMacro, Setting(kBool)},
};
// Fourteen rows for fourteen slots. The first six and the last are answered by PREFSessionSetting,
// the seven between them by DisplayPart::Invoke itself. kVRDDesktopDatabase and kCEPrefUserName
// are not marked read only here; it is PREFSessionSetting that refuses to set them.
constexpr auto kDisplay = TKMemberTable<kDisplayRows>();

template <typename Table>
constexpr uint16_t Count(const Table& table)
{
    // The class table keeps 16-bit counts, and the cast makes the narrowing explicit; the largest
    // property table has 83 entries.
    return uint16_t(table.size());
}

// The position is the class index less one: kIntl at 0 is class 1 and kDisplay at 3 is class 4. An
// entry put in between would move the later classes to other indexes. Only the user preferences
// have commands, given before the properties; the others pass null and 0.
constexpr TKClassTable kClasses[] = {
    {nullptr, 0, kIntl.data(), Count(kIntl), nullptr, 0},
    {kFillListCommands.data(), Count(kFillListCommands), kUserPrefs.data(), Count(kUserPrefs), nullptr, 0},
    {nullptr, 0, kFile.data(), Count(kFile), nullptr, 0},
    {nullptr, 0, kDisplay.data(), Count(kDisplay), nullptr, 0},
};
// Stops the build when a table's size changes, for instance through a row whose id lies beyond the
// present range. The sizes count slots, not rows: 0x53 is 83 and 0x14 is 20.
static_assert(kUserPrefs.size() == 0x53 && kIntl.size() == 0x14 && kFile.size() == 10 &&
              kDisplay.size() == 14);
// The class count is taken from the array, here 4, so it follows kClasses without a second edit.
constexpr TKToolTable kTool{uint16_t(std::size(kClasses)), kClasses};

}  // namespace

// The kernel is given the address of kTool, which is a constant of static storage and so stays
// valid for the whole run, as do the tables it points to.
void PREFRegisterMembers() { TKRegisterToolTable(kPREFSToolGroup, &kTool); }
// The same call with null in place of the table, for the same tool group.
void PREFWithdrawMembers() { TKRegisterToolTable(kPREFSToolGroup, nullptr); }
