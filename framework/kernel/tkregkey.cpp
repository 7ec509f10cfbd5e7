// The registry key table and its value records, as data.
#include "framework/kernel/tkregkey.h"

#include "platform/win32/w32registry.h"

namespace {

inline constexpr uint8_t kTKRegNoKey = 0xFF;
inline constexpr uint32_t M = HKEY_LOCAL_MACHINE;
inline constexpr uint32_t U = HKEY_CURRENT_USER;
inline constexpr uint32_t C = HKEY_CLASSES_ROOT;

// X(index, path)
#define TK_REG_KEYS(X) \
    X(0, "Software\\Tarvo\\Vyn\\98.0\\ConfigCache") \
    X(1, "Software\\Tarvo\\Vyn\\98.0\\User Preferences") \
    X(2, "Software\\Tarvo\\Vyn\\98.0\\Map Preferences") \
    X(3, "Software\\Tarvo\\Vyn\\98.0\\View Preferences") \
    X(4, "TarvoVyn.Workbook") \
    X(5, "CLSID\\{6B1E4D2A-93C7-4F05-A8D2-7E3B1C9F4A61}\\LocalServer32") \
    X(6, "System\\CurrentControlSet\\Control\\Nls\\Codepage") \
    X(7, "Software\\Tarvo\\Vyn\\98.0\\Tools\\Tarvo VynR6 Servers") \
    X(8, "Software\\Tarvo\\Vyn\\98.0\\Tools\\Tarvo VynR6 Servers\\Tarvo Chart") \
    X(9, "Software\\Tarvo\\Components\\SystemServices\\3.1") \
    X(10, "Software\\Tarvo\\Components\\Chart\\2.3") \
    X(11, "Software\\Tarvo\\Vyn\\98.0\\Database Options") \
    X(12, "Software\\Tarvo\\Vyn\\98.0\\Print Preferences") \
    X(13, "Software\\Tarvo\\Vyn\\98.0\\Formats") \
    X(14, "Software\\Tarvo\\Vyn\\98.0") \
    X(15, "Software\\Tarvo\\Vyn\\98.0\\Spell Preferences") \
    X(16, "Software\\Tarvo\\Vyn\\98.0\\Find Preferences") \
    X(17, "Software\\Tarvo\\COMPONENTS\\SPELL\\4.0") \
    X(18, "Control Panel\\International") \
    X(19, "Software\\Tarvo\\Vyn\\98.0\\Kinsoku") \
    X(20, "Software\\Tarvo\\Vyn\\98.0\\Panel Preferences") \
    X(21, "Software\\Tarvo\\Vyn\\98.0\\Languages") \
    X(22, "Software\\Tarvo\\Components") \
    X(23, "Software\\Tarvo\\Components\\Hanja Conversion\\1.0") \
    X(24, "Software\\Tarvo\\Vyn\\98.0\\GraphicFilters") \
    X(25, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Work") \
    X(26, "Software\\Tarvo\\Vyn\\98.0\\Paths\\ZintIcons") \
    X(27, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Samples") \
    X(28, "Software\\Tarvo\\Vyn\\98.0\\Paths\\ZMasters") \
    X(29, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Tour") \
    X(30, "Software\\Tarvo\\Vyn\\98.0\\Paths\\AddIns") \
    X(31, "Software\\Tarvo\\Vyn\\98.0\\Paths\\AutoOpen") \
    X(32, "Software\\Tarvo\\Vyn\\98.0\\Paths\\MapData") \
    X(33, "Software\\Tarvo\\Vyn\\98.0\\Paths\\MapConfig") \
    X(34, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Personal") \
    X(35, "Software\\Tarvo\\Kestra\\4.0") \
    X(36, "Software\\Tarvo\\Kestra\\4.1") \
    X(37, "Software\\Tarvo\\Kestra") \
    X(38, "Software\\Tarvo\\Vyn\\98.0\\DDE Preferences") \
    X(39, "Software\\Tarvo\\Vyn\\98.0\\URLS") \
    X(40, "Software\\Tarvo\\Y2K") \
    X(41, "http\\shell\\open\\command") \
    X(42, "CLSID\\{6B1E4D2A-93C7-4F05-A8D2-7E3B1C9F4A62}\\LocalServer32")

// X(record, key, name, type, root); the tool cache (key 0) is kept per user.
#define TK_REG_RECORDS(X) \
    X(0, 0, "ToolCount", kTKRegNumber, U) \
    X(1, 0, "ToolTable", kTKRegBinary, U) \
    X(2, 0, "KnownObjectCount", kTKRegNumber, U) \
    X(3, 0, "KnownObjectTable", kTKRegBinary, U) \
    X(4, 0, "UITableCount", kTKRegNumber, U) \
    X(5, 0, "UITable", kTKRegBinary, U) \
    X(6, 0, "KnownTraitsCount", kTKRegNumber, U) \
    X(7, 0, "KnownTraitsTable", kTKRegBinary, U) \
    X(8, 0, "KnownScopeCount", kTKRegNumber, U) \
    X(9, 0, "KnownScopeTable", kTKRegBinary, U) \
    X(10, 0, "Path", kTKRegString, U) \
    X(11, 0, "Date", kTKRegBinary, U) \
    X(12, 1, "ZintMasterOn", kTKRegNumber, U) \
    X(13, 1, "IsUndoEnabled", kTKRegNumber, U) \
    X(14, 1, "VedoZevevoRerazir", kTKRegNumber, U) \
    X(15, 1, "UpdateFileLinksOnOpenDoc", kTKRegNumber, U) \
    X(16, 1, "EnableDragDrop", kTKRegNumber, U) \
    X(17, 1, "ConfirmDragDrop", kTKRegNumber, U) \
    X(18, 1, "BeepsOnError", kTKRegNumber, U) \
    X(19, 1, "ShowDataLossDlg", kTKRegNumber, U) \
    X(20, 1, "Display4DigitYear", kTKRegNumber, U) \
    X(21, 1, "ShowWelcomeScreen", kTKRegNumber, U) \
    X(22, 1, "EnableAutoExecMacro", kTKRegNumber, U) \
    X(23, 1, "ShowMaximized", kTKRegNumber, U) \
    X(24, 1, "FitRowHeightToFont", kTKRegNumber, U) \
    X(25, 1, "EnableClassicMenu", kTKRegNumber, U) \
    X(26, 1, "ShowConsole", kTKRegNumber, U) \
    X(27, 1, "ShowStatusBar", kTKRegNumber, U) \
    X(28, 1, "ShowZintIcons", kTKRegNumber, U) \
    X(29, 1, "HoverHelpOn", kTKRegNumber, U) \
    X(30, 1, "BubbleHelpOn", kTKRegNumber, U) \
    X(31, 1, "VynPartsOn", kTKRegNumber, U) \
    X(32, 1, "SortNumbersFirst", kTKRegNumber, U) \
    X(33, 1, "SortBlanksFirst", kTKRegNumber, U) \
    X(34, 1, "UseOSDefaultColors", kTKRegNumber, U) \
    X(35, 1, "AutoZintFill", kTKRegNumber, U) \
    X(36, 1, "UseSlidingYear", kTKRegNumber, U) \
    X(37, 1, "AutoSaveEnabled", kTKRegNumber, U) \
    X(38, 1, "NumberOfMostRecentFiles", kTKRegNumber, U) \
    X(39, 1, "MostRecentFileList", kTKRegMulti, U) \
    X(40, 1, "DefaultFontName", kTKRegString, U) \
    X(41, 1, "DefaultFontSize", kTKRegNumber, U) \
    X(42, 1, "DefaultTextColor", kTKRegNumber, U) \
    X(43, 1, "DefaultBGColor", kTKRegNumber, U) \
    X(44, 1, "InitialColWidth", kTKRegNumber, U) \
    X(45, 1, "InitialRowHeight", kTKRegNumber, U) \
    X(46, 30, "", kTKRegString, U) \
    X(47, 31, "", kTKRegString, U) \
    X(48, 34, "", kTKRegString, U) \
    X(49, 1, "DefaultExtension", kTKRegString, U) \
    X(50, 1, "TabReturnKeyMovement", kTKRegNumber, U) \
    X(51, 1, "ClassicMenuActivationKey", kTKRegNumber, U) \
    X(52, 1, "ZintMasterFile", kTKRegString, U) \
    X(53, 1, "AutoSaveInterval", kTKRegNumber, U) \
    X(54, 1, "IconSize", kTKRegNumber, U) \
    X(55, 1, "ClassicCharSet", kTKRegNumber, U) \
    X(56, 1, "WK1CharacterTranslation", kTKRegNumber, U) \
    X(57, 1, "FavoriteAtFunctions", kTKRegBinary, U) \
    X(58, 1, "FavoriteUserDefFuncs", kTKRegMulti, U) \
    X(59, 1, "AddInLoadFlag", kTKRegBinary, U) \
    X(60, 1, "AddIns", kTKRegMulti, U) \
    X(61, 1, "MatchAccent", kTKRegNumber, U) \
    X(62, 1, "SortDriver", kTKRegString, U) \
    X(63, 1, "MorvikSortCompatibility", kTKRegNumber, U) \
    X(64, 32, "", kTKRegString, M) \
    X(65, 2, "MapSearchTime", kTKRegNumber, M) \
    X(66, 2, "MapResolution", kTKRegNumber, M) \
    X(67, 3, "ShowWorksheetFrame", kTKRegNumber, U) \
    X(68, 3, "ShowGridLines", kTKRegNumber, U) \
    X(69, 3, "ShowDrawLayer", kTKRegNumber, U) \
    X(70, 3, "ShowWorksheetTabs", kTKRegNumber, U) \
    X(71, 3, "ShowScrollBars", kTKRegNumber, U) \
    X(72, 3, "ShowManualPageBreaks", kTKRegNumber, U) \
    X(73, 3, "ShowAutomaticPageBreaks", kTKRegNumber, U) \
    X(74, 3, "ShowFormulaMarkers", kTKRegNumber, U) \
    X(75, 3, "ShowCellNoteMarkers", kTKRegNumber, U) \
    X(76, 3, "ShowVersionBorders", kTKRegNumber, U) \
    X(77, 3, "ShowTableBorders", kTKRegNumber, U) \
    X(78, 3, "ShowDesignModeMenu", kTKRegNumber, U) \
    X(79, 3, "GridLineColor", kTKRegNumber, U) \
    X(80, 3, "ZoomScale", kTKRegNumber, U) \
    X(81, 14, "Product Version", kTKRegString, U) \
    X(82, 4, "", kTKRegString, C) \
    X(83, 5, "", kTKRegString, C) \
    X(84, 6, "OEMCP", kTKRegString, M) \
    X(85, 7, "Tarvo Chart", kTKRegString, M) \
    X(86, 8, "Description", kTKRegString, M) \
    X(87, 8, "DataFormat", kTKRegString, M) \
    X(88, 8, "MenuText", kTKRegString, M) \
    X(89, 8, "Capabilities", kTKRegString, M) \
    X(90, 10, "", kTKRegString, M) \
    X(91, 10, "", kTKRegString, U) \
    X(92, 9, "INFO", kTKRegString, M) \
    X(93, 9, "KVI", kTKRegString, M) \
    X(94, 14, "CurRange", kTKRegBinary, U) \
    X(95, 17, "Data Path", kTKRegString, M) \
    X(96, 17, "Multi User Path", kTKRegString, U) \
    X(97, 17, "UserDictionaryFiles", kTKRegString, U) \
    X(98, 14, "Path", kTKRegString, M) \
    X(99, 35, "Path", kTKRegString, M) \
    X(100, 35, "Name", kTKRegString, M) \
    X(101, 36, "Path", kTKRegString, M) \
    X(102, 36, "Name", kTKRegString, M) \
    X(103, 37, "Path", kTKRegString, M) \
    X(104, 37, "Name", kTKRegString, M) \
    X(105, 11, "AllowUpdates", kTKRegNumber, U) \
    X(106, 11, "UniqueRecords", kTKRegNumber, U) \
    X(107, 11, "ShowSamples", kTKRegNumber, U) \
    X(108, 11, "AutoRefresh", kTKRegNumber, U) \
    X(109, 11, "AutoConnect", kTKRegNumber, U) \
    X(110, 11, "LimitRecords", kTKRegNumber, U) \
    X(111, 11, "ShowExternalPrimerValue", kTKRegNumber, U) \
    X(112, 11, "ExternalRecordsLimitMax", kTKRegNumber, U) \
    X(113, 11, "OnSheetRecordsLimitMax", kTKRegNumber, U) \
    X(114, 12, "CurrentPrinter", kTKRegString, U) \
    X(115, 12, "Orientation", kTKRegNumber, U) \
    X(116, 12, "PrintWhat", kTKRegNumber, U) \
    X(117, 12, "PrintWhatScript", kTKRegNumber, U) \
    X(118, 12, "FitToPage", kTKRegNumber, U) \
    X(119, 12, "FitDrawnObjectToPage", kTKRegNumber, U) \
    X(120, 12, "Copies", kTKRegNumber, U) \
    X(121, 12, "PrintPagesFrom", kTKRegNumber, U) \
    X(122, 12, "PrintPagesTo", kTKRegNumber, U) \
    X(123, 12, "PrintPagesStart", kTKRegNumber, U) \
    X(124, 12, "ScalePercent", kTKRegNumber, U) \
    X(125, 12, "PaperSize", kTKRegNumber, U) \
    X(126, 12, "TopMargin", kTKRegNumber, U) \
    X(127, 12, "BottomMargin", kTKRegNumber, U) \
    X(128, 12, "LeftMargin", kTKRegNumber, U) \
    X(129, 12, "RightMargin", kTKRegNumber, U) \
    X(130, 12, "PaperHeight", kTKRegNumber, U) \
    X(131, 12, "PaperWidth", kTKRegNumber, U) \
    X(132, 12, "HeaderHeight", kTKRegNumber, U) \
    X(133, 12, "FooterHeight", kTKRegNumber, U) \
    X(134, 12, "HeaderLeft", kTKRegString, U) \
    X(135, 12, "HeaderCenter", kTKRegString, U) \
    X(136, 12, "HeaderRight", kTKRegString, U) \
    X(137, 12, "FooterLeft", kTKRegString, U) \
    X(138, 12, "FooterCenter", kTKRegString, U) \
    X(139, 12, "FooterRight", kTKRegString, U) \
    X(140, 12, "HeaderLeftFont", kTKRegBinary, U) \
    X(141, 12, "HeaderCenterFont", kTKRegBinary, U) \
    X(142, 12, "HeaderRightFont", kTKRegBinary, U) \
    X(143, 12, "FooterLeftFont", kTKRegBinary, U) \
    X(144, 12, "FooterCenterFont", kTKRegBinary, U) \
    X(145, 12, "FooterRightFont", kTKRegBinary, U) \
    X(146, 12, "CellCommentFont", kTKRegBinary, U) \
    X(147, 12, "FormulaFont", kTKRegBinary, U) \
    X(148, 12, "ScriptFont", kTKRegBinary, U) \
    X(149, 12, "ColumnTitleRange", kTKRegBinary, U) \
    X(150, 12, "RowTitleRange", kTKRegBinary, U) \
    X(151, 12, "AllPagesPrint", kTKRegNumber, U) \
    X(152, 12, "CenterTopToBottom", kTKRegNumber, U) \
    X(153, 12, "CenterLeftToRight", kTKRegNumber, U) \
    X(154, 12, "GridLinesPrint", kTKRegNumber, U) \
    X(155, 12, "ChartsPicturesAndDrawPrint", kTKRegNumber, U) \
    X(156, 12, "ButtonsPrint", kTKRegNumber, U) \
    X(157, 12, "SheetFramePrint", kTKRegNumber, U) \
    X(158, 12, "OutlineFramePrint", kTKRegNumber, U) \
    X(159, 12, "SheetDataPrint", kTKRegNumber, U) \
    X(160, 12, "FormulasPrint", kTKRegNumber, U) \
    X(161, 12, "CellCommentsPrint", kTKRegNumber, U) \
    X(162, 12, "PrintRangeSaved", kTKRegNumber, U) \
    X(163, 12, "PaperSizeCustom", kTKRegNumber, U) \
    X(164, 12, "SetDescription", kTKRegString, U) \
    X(165, 12, "FitLargestHeader", kTKRegNumber, U) \
    X(166, 12, "FitLargestFooter", kTKRegNumber, U) \
    X(167, 12, "OnSeparatePages", kTKRegNumber, U) \
    X(168, 10, "Default Style", kTKRegString, U) \
    X(169, 10, "Default Type", kTKRegString, U) \
    X(170, 10, "Style Directory", kTKRegString, U) \
    X(171, 13, "Modified Currency Symbols", kTKRegBinary, U) \
    X(172, 13, "Modified ISO Currency Symbols", kTKRegBinary, U) \
    X(173, 13, "Frequently Used Format List", kTKRegBinary, U) \
    X(174, 13, "CurrencyAsISO", kTKRegNumber, U) \
    X(175, 15, "CheckRepeatedWords", kTKRegNumber, U) \
    X(176, 15, "CheckNumberWords", kTKRegNumber, U) \
    X(177, 15, "CheckInitCaps", kTKRegNumber, U) \
    X(178, 15, "IncludeUserAlts", kTKRegNumber, U) \
    X(179, 15, "IncludeKeywords", kTKRegNumber, U) \
    X(180, 15, "SpellUserDictionary", kTKRegString, U) \
    X(181, 15, "SpellLanguage", kTKRegNumber, U) \
    X(182, 15, "SpellTarget", kTKRegNumber, U) \
    X(183, 16, "MatchCase", kTKRegNumber, U) \
    X(184, 16, "MatchPitch", kTKRegNumber, U) \
    X(185, 16, "MatchKatakana", kTKRegNumber, U) \
    X(186, 16, "SearchLabels", kTKRegNumber, U) \
    X(187, 16, "SearchFormulas", kTKRegNumber, U) \
    X(188, 16, "SearchValues", kTKRegNumber, U) \
    X(189, 16, "FindTarget", kTKRegNumber, U) \
    X(190, 18, "sDate", kTKRegString, U) \
    X(191, 18, "iDate", kTKRegString, U) \
    X(192, 18, "iTime", kTKRegString, U) \
    X(193, 18, "s1159", kTKRegString, U) \
    X(194, 18, "s2359", kTKRegString, U) \
    X(195, 18, "sTime", kTKRegString, U) \
    X(196, 19, "BeginKinsoku", kTKRegString, M) \
    X(197, 19, "EndKinsoku", kTKRegString, M) \
    X(198, 20, "FontName", kTKRegString, M) \
    X(199, 20, "FontSize", kTKRegNumber, M) \
    X(200, 20, "FontPitch", kTKRegNumber, M) \
    X(201, 20, "CharSet", kTKRegNumber, M) \
    X(202, 20, "CodePage", kTKRegNumber, M) \
    X(203, 20, "IgnoreEvenAlignment", kTKRegString, M) \
    X(204, 21, "Default", kTKRegString, M) \
    X(205, 21, "Installed", kTKRegString, M) \
    X(206, 21, "Current", kTKRegString, M) \
    X(207, 14, "InstallType", kTKRegNumber, M) \
    X(208, 14, "AltComponents", kTKRegString, M) \
    X(209, 22, "LocalPath", kTKRegString, M) \
    X(210, 22, "NetworkPath", kTKRegString, M) \
    X(211, 22, "CDPath", kTKRegString, M) \
    X(212, 23, "Data Path", kTKRegString, M) \
    X(213, kTKRegNoKey, nullptr, kTKRegNumber, U) /* not used */ \
    X(214, kTKRegNoKey, nullptr, kTKRegNumber, U) /* not used */ \
    X(215, 1, "PreviouslyMaximized", kTKRegNumber, U) \
    X(216, 1, "DesktopWindowPlacement", kTKRegBinary, U) \
    X(217, 1, "ScriptMacroPeriodicPaint", kTKRegNumber, U) \
    X(218, 1, "DefaultFileType", kTKRegNumber, U) \
    X(219, 1, "CatchStructuredExceptions", kTKRegNumber, U) \
    X(220, 1, "DebugPrefs", kTKRegString, U) \
    X(221, 1, "KestraFormatOrder", kTKRegNumber, U) \
    X(222, 1, "ProcessNewerVersions", kTKRegString, U) \
    X(223, 38, "AutoStart", kTKRegNumber, U) \
    X(224, 38, "ExecTimeOut", kTKRegNumber, U) \
    X(225, 38, "PokeTimeOut", kTKRegNumber, U) \
    X(226, 38, "ReqTimeOut", kTKRegNumber, U) \
    X(227, 38, "TermTimeOut", kTKRegNumber, U) \
    X(228, 38, "AdviseTimeOut", kTKRegNumber, U) \
    X(229, 38, "ServerOff", kTKRegNumber, U) \
    X(230, 38, "ServerName", kTKRegString, U) \
    X(231, 38, "IgnoreLeadSpace", kTKRegNumber, U) \
    X(232, 39, "HyperLinkURLs", kTKRegMulti, U) \
    X(233, 39, "HyperLinkFiles", kTKRegMulti, U) \
    X(234, 39, "WebTableURLs", kTKRegMulti, U) \
    X(235, 40, "Range", kTKRegNumber, U) \
    X(236, 41, "", kTKRegString, C) \
    X(237, 42, "", kTKRegString, C)

constexpr const char* kKeys[] = {
#define TK_REG_KEY_ROW(index, path) path,
    TK_REG_KEYS(TK_REG_KEY_ROW)
#undef TK_REG_KEY_ROW
};

constexpr TKRegRecord kRecords[] = {
#define TK_REG_RECORD_ROW(record, key, name, type, root) {key, name, type, root},
    TK_REG_RECORDS(TK_REG_RECORD_ROW)
#undef TK_REG_RECORD_ROW
};

static_assert(sizeof kKeys / sizeof kKeys[0] == kTKRegKeyCount);
static_assert(sizeof kRecords / sizeof kRecords[0] == kTKRegRecordCount);

}  // namespace

const char* TKRegKeyPath(uint16_t keyIndex) { return keyIndex < kTKRegKeyCount ? kKeys[keyIndex] : nullptr; }

const TKRegRecord* TKRegRecordOf(uint16_t record)
{
    if (record >= kTKRegRecordCount || kRecords[record].key == kTKRegNoKey) return nullptr;
    return &kRecords[record];
}
