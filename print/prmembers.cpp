// The member table of the print tool as the dispatcher knows it: the print settings' properties
// (%PrintSet, ids 0x1400200 + n) by member number, with the types of those the settings serve.
#include "framework/kernel/tkmember.h"
#include "print/prsettings.h"

#include <iterator>

namespace {

constexpr uint32_t kPrintToolGroup = 16;
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kInteger = TKTypeWord(1, 2);
constexpr uint32_t kBool = TKTypeWord(1, 5);
// A title range, seen through the worksheet range trait (0x1181400); an empty value is allowed.
constexpr uint32_t kRange = TKTypeWord(0, 6 << 8 | 10) | kTKTypeNullOk;
constexpr uint32_t kReadWrite = kTKMemberReadable;
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;

constexpr TKPropertyEntry Option(const char* name) { return {name, 0, {kReadWrite, kBool}, 0}; }
// Members of the settings that printing does not read yet: named, served by no handler.
constexpr TKPropertyEntry Named(const char* name) { return {name, 0, {0, kText}, 0}; }

const TKPropertyEntry kPrintSetProperties[] = {
    Named("Copies"),
    Named("PrintPagesFrom"),
    Named("PrintPagesTo"),
    Named("PrintPagesStart"),
    Named("ScalePercent"),
    Named("PaperSize"),
    {"ColumnTitleRange", 0, {kReadWrite, kRange}, 0},
    {"RowTitleRange", 0, {kReadWrite, kRange}, 0},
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
    {"PaperSizeCustom", 0, {kReadOnly, kBool}, 0},
    Option("OutputToFile"),
    Option("Collate"),
    Option("Stapled"),
    Named("PrintContents"),
    Named("UITopMargin"),
    Named("UIBottomMargin"),
    Named("UILeftMargin"),
    Named("UIRightMargin"),
    Named("UIPaperHeight"),
    Named("UIPaperWidth"),
    Named("TopMargin"),
    Named("BottomMargin"),
    Named("LeftMargin"),
    Named("RightMargin"),
    Named("PaperHeight"),
    Named("PaperWidth"),
    Named("PaperHeightMinimum"),
    Named("PaperHeightMaximum"),
    Named("PaperWidthMinimum"),
    Named("PaperWidthMaximum"),
    Named("HeaderLeft"),
    Named("HeaderCenter"),
    Named("HeaderRight"),
    Named("FooterLeft"),
    Named("FooterCenter"),
    Named("FooterRight"),
    Named("HeaderLeftFont"),
    Named("HeaderCenterFont"),
    Named("HeaderRightFont"),
    Named("FooterLeftFont"),
    Named("FooterCenterFont"),
    Named("FooterRightFont"),
    Named("FormulaFont"),
    Named("ScriptFont"),
    Named("CellCommentsFont"),
    Named("HeaderLeftFontUI"),
    Named("HeaderCenterFontUI"),
    Named("HeaderRightFontUI"),
    Named("FooterLeftFontUI"),
    Named("FooterCenterFontUI"),
    Named("FooterRightFontUI"),
    Named("FormulaFontUI"),
    Named("ScriptFontUI"),
    Named("CellNotesFontUI"),
    Named("PrintWhat"),
    Named("FitToPage"),
    Named("Orientation"),
    Named("PrintWhatScript"),
    Named("FitDrawnObjectToPage"),
    Named("Duplex"),
    Named("PrintUIContext"),
    Named("PrintWhatUIContext"),
    Named("PaperBinName"),
    Named("PaperBinNames"),
    Named("PaperSizeName"),
    Named("PaperSizeNames"),
    Named("MarginUnits"),
    Named("PrintSelectionName"),
    Named("PrintSelectionType"),
    Named("SheetSelectionName"),
    Named("SheetSelectionType"),
    Named("PrintRange"),
    Named("PrintSelection"),
    {"FormulaFontSID", 0, {kReadOnly, kInteger}, 0},
    {"CellNotesFontSID", 0, {kReadOnly, kInteger}, 0},
    Named("UIHeaderHeight"),
    Named("UIFooterHeight"),
    Named("HeaderHeight"),
    Named("FooterHeight"),
    Option("FitLargestHeader"),
    Option("FitLargestFooter"),
    Option("CollectionsOnSeparatePages"),
};
static_assert(std::size(kPrintSetProperties) == (kPRPropCollectionsOnSeparatePages & 0xFF) + 1);

const TKClassTable kClasses[] = {
    {nullptr, 0, kPrintSetProperties, uint16_t(std::size(kPrintSetProperties)), nullptr, 0},
};
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void PRRegisterMembers() { TKRegisterToolTable(kPrintToolGroup, &kTool); }
void PRUnregisterMembers() { TKRegisterToolTable(kPrintToolGroup, nullptr); }
