// The member table of the print tool as the dispatcher knows it: the print settings' commands
// and properties (%PrintSet, ids 0x1400200 + n) and the print manager's (%PrintMgmt, ids
// 0x1400600 + n) by member number, with their types.
#include "print/prmembers.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"

#include <iterator>

namespace {

constexpr uint32_t kPrintToolGroup = 16;
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kInteger = TKTypeWord(1, 2);
constexpr uint32_t kNumber = TKTypeWord(1, 4);
constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kCollection = TKTypeWord(1, 8);  // type index 8: a collection
constexpr uint32_t kObject = TKTypeWord(1, 6);
// A range or other object the settings hold, seen through the worksheet range trait
// (0x1181400); an empty value is allowed.
constexpr uint32_t kRange = TKTypeWord(0, 6 << 8 | 10) | kTKTypeNullOk;
constexpr uint32_t kReadWrite = kTKMemberReadable;
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;

constexpr TKPropertyEntry Property(const char* name, uint32_t type)
{
    return {name, 0, {kReadWrite, type}, 0};
}
constexpr TKPropertyEntry ReadOnly(const char* name, uint32_t type)
{
    return {name, 0, {kReadOnly, type}, 0};
}
constexpr TKPropertyEntry Option(const char* name) { return Property(name, kBool); }
// Members whose parts are not built in this release: the font objects of the header, footer
// and listing styles, and whether the page mode's control is off. Named for scripts, served by
// none.
constexpr TKPropertyEntry Unserved(const char* name) { return {name, 0, {0, kText}, 0}; }

constexpr uint32_t kTwoNumbers[] = {kInteger, kInteger};
constexpr uint32_t kOneNumber[] = {kInteger};
const TKCommandRecord kTwo[] = {{0, 2, kTwoNumbers}};
const TKCommandRecord kOne[] = {{0, 1, kOneNumber}};

const TKCommandEntry kPrintSetCommands[] = {
    {"AppendHFChar", 0, kTwo, 1, 0, 0},
    {"SMISetPrintCentering", 0, kOne, 1, 0, 0},
    {"SMISetPrintRange", 0, kOne, 1, 0, 0},
};
static_assert(std::size(kPrintSetCommands) == (kPRCmdSMISetPrintRange & 0xFF) + 1);

const TKPropertyEntry kPrintSetProperties[] = {
    Property("Copies", kInteger),
    Property("PrintPagesFrom", kInteger),
    Property("PrintPagesTo", kInteger),
    Property("PrintPagesStart", kInteger),
    Property("ScalePercent", kInteger),
    Property("PaperSize", kInteger),
    Property("ColumnTitleRange", kRange),
    Property("RowTitleRange", kRange),
    Option("AllPagesPrint"),
    Option("CenterTopToBottom"),
    Option("CenterLeftToRight"),
    Option("GridLinesPrint"),
    Option("ChartsPicturesAndDrawPrint"),
    Option("ButtonsPrint"),
    Option("SheetFramePrint"),
    Option("OutlineFramePrint"),
    Option("SheetDataPrint"),
    Option("FormulasPrint"),
    Option("CellCommentsPrint"),
    Option("PrintRangeSaved"),
    ReadOnly("PaperSizeCustom", kBool),
    Option("OutputToFile"),
    Option("Collate"),
    Option("Stapled"),
    Property("PrintContents", kInteger),
    Property("UITopMargin", kNumber),
    Property("UIBottomMargin", kNumber),
    Property("UILeftMargin", kNumber),
    Property("UIRightMargin", kNumber),
    Property("UIPaperHeight", kNumber),
    Property("UIPaperWidth", kNumber),
    Property("TopMargin", kInteger),
    Property("BottomMargin", kInteger),
    Property("LeftMargin", kInteger),
    Property("RightMargin", kInteger),
    Property("PaperHeight", kInteger),
    Property("PaperWidth", kInteger),
    Property("PaperHeightMinimum", kInteger),
    Property("PaperHeightMaximum", kInteger),
    Property("PaperWidthMinimum", kInteger),
    Property("PaperWidthMaximum", kInteger),
    Property("HeaderLeft", kText),
    Property("HeaderCenter", kText),
    Property("HeaderRight", kText),
    Property("FooterLeft", kText),
    Property("FooterCenter", kText),
    Property("FooterRight", kText),
    Unserved("HeaderLeftFont"),
    Unserved("HeaderCenterFont"),
    Unserved("HeaderRightFont"),
    Unserved("FooterLeftFont"),
    Unserved("FooterCenterFont"),
    Unserved("FooterRightFont"),
    Unserved("FormulaFont"),
    Unserved("ScriptFont"),
    Unserved("CellCommentsFont"),
    Unserved("HeaderLeftFontUI"),
    Unserved("HeaderCenterFontUI"),
    Unserved("HeaderRightFontUI"),
    Unserved("FooterLeftFontUI"),
    Unserved("FooterCenterFontUI"),
    Unserved("FooterRightFontUI"),
    Unserved("FormulaFontUI"),
    Unserved("ScriptFontUI"),
    Unserved("CellNotesFontUI"),
    Property("PrintWhat", kInteger),
    Property("FitToPage", kInteger),
    Property("Orientation", kInteger),
    Property("PrintWhatScript", kInteger),
    Property("FitDrawnObjectToPage", kInteger),
    Property("Duplex", kInteger),
    ReadOnly("PrintUIContext", kInteger),
    ReadOnly("PrintWhatUIContext", kInteger),
    Property("PaperBinName", kText),
    ReadOnly("PaperBinNames", kCollection),
    Property("PaperSizeName", kText),
    ReadOnly("PaperSizeNames", kCollection),
    ReadOnly("MarginUnits", kText),
    ReadOnly("PrintSelectionName", kText),
    ReadOnly("PrintSelectionType", kText),
    ReadOnly("SheetSelectionName", kText),
    ReadOnly("SheetSelectionType", kText),
    Property("PrintRange", kRange),
    Property("PrintSelection", kRange),
    ReadOnly("FormulaFontSID", kInteger),
    ReadOnly("CellNotesFontSID", kInteger),
    Property("UIHeaderHeight", kNumber),
    Property("UIFooterHeight", kNumber),
    Property("HeaderHeight", kInteger),
    Property("FooterHeight", kInteger),
    Option("FitLargestHeader"),
    Option("FitLargestFooter"),
    Option("CollectionsOnSeparatePages"),
    ReadOnly("TotalNumberPages", kInteger),
    Property("WhichHeaderFooter", kInteger),
    Unserved("DisablePtModeCtrl"),
};
static_assert(std::size(kPrintSetProperties) == (kPRPropDisablePtModeCtrl & 0xFF) + 1);

// The print manager's commands and printer properties (%PrintMgmt, ids 0x1400600 + n). A print
// is no step that Undo takes back.
const TKCommandRecord kNoArguments[] = {{kTKMemberNoticeNone, 0, nullptr}};
constexpr TKCommandEntry Command(const char* name) { return {name, 0, kNoArguments, 1, 0, 0}; }
// A script's print may name the object to print, seen through the printable trait (0x1001000);
// the print dialog may be given its kind and answers its result.
constexpr uint32_t kPrintedObject[] = {TKTypeWord(0, 8) | kTKTypeNullOk};
const TKCommandRecord kObjectOrNone[] = {{kTKMemberNoticeNone, 0, nullptr},
                                         {kTKMemberNoticeNone, 1, kPrintedObject}};
const TKCommandRecord kKindOrNone[] = {{kTKMemberNoticeNone, 0, nullptr},
                                       {kTKMemberNoticeNone, 1, kOneNumber}};
const TKCommandEntry kManagementCommands[] = {
    Command("Print"),
    Command("Preview"),
    Command("ClosePreview"),
    Command("PrintSetup"),
    Command("PrintToFile"),
    {"PrintScript", 0, kObjectOrNone, 2, 0, 0},
    Command("PreviewScript"),
    {"InvokePrintDialog", 0, kKindOrNone, 2, kTKValShort, 0},
    Command("PreviewSheetSelection"),
    Command("QuickPrint"),
    Command("PrintOut"),
    Command("QuickPrintSelection"),
    Command("PreviewZoomIn"),
    Command("PreviewZoomOut"),
    Command("PreviewGuides"),
};
static_assert(std::size(kManagementCommands) == (kPRCmdPreviewGuides & 0xFF) + 1);
static_assert((kVRDCmdPrint & 0xFF) == 0);

const TKPropertyEntry kManagementProperties[] = {
    Property("DefaultPrintSettings", TKTypeWord(1, 6)),
    Property("PrinterName", kText),
    ReadOnly("PrinterNames", kCollection),
    Property("CurrentPrinter", kText),
    Property("PrinterQuality", kText),
};
static_assert(std::size(kManagementProperties) == (kPRPropPrinterQuality & 0xFF) + 1);

// The settings manager of a document (%PrintSetMgmt, ids 0x1400A00 + n): the named settings'
// commands (0x1400B00 + n), the current settings and their names, the name index, whether a
// preview is open and the default-named settings' name.
constexpr uint32_t kNameArgument[] = {kText};
constexpr uint32_t kTwoNames[] = {kText, kText};
constexpr uint32_t kNameAndRanges[] = {kText, kBool};
constexpr uint32_t kNewNamed[] = {kText, kBool, kObject | kTKTypeNullOk};
// One variant for each count of the optional arguments given.
const TKCommandRecord kName[] = {{0, 1, kNameArgument}};
const TKCommandRecord kRename[] = {{0, 2, kTwoNames}};
const TKCommandRecord kRedefine[] = {{0, 1, kNameAndRanges}, {0, 2, kNameAndRanges}};
const TKCommandRecord kNew[] = {{0, 1, kNewNamed}, {0, 2, kNewNamed}, {0, 3, kNewNamed}};
const TKCommandEntry kSettingsManagerCommands[] = {
    Command("UpdateDefaultPrintSettings"),           Command("UseDefaultPrintSettings"),
    {"RetrievePrintSettings", 0, kName, 1, 0, 0},    {"NewNamedPrintSettings", 0, kNew, 3, 1, 0},
    {"DeleteNamedPrintSettings", 0, kName, 1, 0, 0}, {"RenameNamedPrintSettings", 0, kRename, 1, 0, 0},
    {"UseNamedPrintSettings", 0, kName, 1, 0, 0},    {"RedefineNamedPrintSettings", 0, kRedefine, 2, 0, 0},
};
static_assert(std::size(kSettingsManagerCommands) == (kPRCmdRedefineNamedPrintSettings & 0xFF) + 1);

const TKPropertyEntry kSettingsManagerProperties[] = {
    Property("CurrentPrintSettings", kObject),
    Property("NamedPrintSettings", kObject),
    {nullptr, 0, {kReadWrite, kText}, 0},
    {nullptr, 0, {kReadOnly, kCollection}, 0},
    {nullptr, 0, {0, kText}, 0},
    {nullptr, 0, {kReadOnly, kBool}, 0},
    {nullptr, 0, {kReadOnly, kText}, 0},
};
static_assert(std::size(kSettingsManagerProperties) == (kPRPropDefaultSettingsName & 0xFF) + 1);

const TKClassTable kClasses[] = {
    {kPrintSetCommands, uint16_t(std::size(kPrintSetCommands)), kPrintSetProperties,
     uint16_t(std::size(kPrintSetProperties)), nullptr, 0},
    {nullptr, 0, nullptr, 0, nullptr, 0},  // %Preview: the print model is not built
    {kManagementCommands, uint16_t(std::size(kManagementCommands)), kManagementProperties,
     uint16_t(std::size(kManagementProperties)), nullptr, 0},
    {nullptr, 0, nullptr, 0, nullptr, 0},  // the classic sets are not built
    {kSettingsManagerCommands, uint16_t(std::size(kSettingsManagerCommands)), kSettingsManagerProperties,
     uint16_t(std::size(kSettingsManagerProperties)), nullptr, 0},
};
static_assert(TKClassSlot(kCEPrintManagerIface) == 2);
static_assert(TKClassSlot(kPRTraitPrintJob) == 4);
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void PRRegisterMembers() { TKRegisterToolTable(kPrintToolGroup, &kTool); }
void PRUnregisterMembers() { TKRegisterToolTable(kPrintToolGroup, nullptr); }
