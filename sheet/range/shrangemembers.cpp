// The member tables of the worksheet range's traits as the dispatcher knows them: SheetRange's
// ExecuteZintLabel, the Range trait's properties (scripting names, value types, access), its
// events and its methods by member number (ids 0x1181400 + n, 0x1181480 + n and 0x1181500 + n),
// the %Border trait's line styles and colours, the %NumberFormat trait's properties and methods,
// and the %RangeOutline trait's marks and methods; and the worksheet's view commands.
#include "framework/kernel/tkmember.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangeoutline.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/range/shzintlabel.h"

#include <array>
#include <iterator>

namespace {

constexpr uint32_t kSheetToolGroup = 6;
// The type words shared by the tables below; the same word describes a property's value and a
// method's argument.
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kInteger = TKTypeWord(1, 2);
constexpr uint32_t kShort = TKTypeWord(2, 0);
constexpr uint32_t kBool = TKTypeWord(1, 5);
// A range object, seen through the Range trait; an empty value is allowed.
constexpr uint32_t kRange =
    TKTypeWord(0, ((kSHTraitRange >> 18) & 0x3F) << 8 | TKClassIndex(kSHTraitRange)) | kTKTypeNullOk;
// Writing is allowed unless kTKMemberReadOnly is set, so read-write access is the readable flag
// alone.
constexpr uint32_t kReadWrite = kTKMemberReadable;
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;

// An entry's place is its member number: RowHeight is 0 (id 0x1181400), Contents is 15 (0x118140F)
// and EnclosingTable 19 (0x1181413). Inserting or reordering entries shifts the ids of those that
// follow; a new property belongs at the end, below the events at 0x80.
constexpr TKPropertyEntry kRangeProperties[] = {
    {"RowHeight", 0, {kReadWrite, kInteger}, 0},
    {"ColumnWidth", 0, {kReadWrite, kInteger}, 0},
    {"AlignOverColumns", 0, {kReadWrite, kInteger}, 0},
    {"HorizontalPageBreak", 0, {kReadWrite, kInteger}, 0},
    {"VerticalPageBreak", 0, {kReadWrite, kInteger}, 0},
    {"StyleName", 0, {kReadWrite, kText}, 0},
    {"IsColumnHidden", 0, {kReadWrite, kInteger}, 0},
    {"IsRowHidden", 0, {kReadWrite, kInteger}, 0},
    {"IsHidden", 0, {kReadWrite, kBool}, 0},
    {"UpperLeftX", 0, {kReadOnly, kInteger}, 0},
    {"UpperLeftY", 0, {kReadOnly, kInteger}, 0},
    {"LowerRightX", 0, {kReadOnly, kInteger}, 0},
    {"LowerRightY", 0, {kReadOnly, kInteger}, 0},
    {"IsColumnWidthDefault", 0, {kReadWrite, kBool}, 0},
    {"IsRowHeightFitTallest", 0, {kReadWrite, kBool}, 0},
    {"Contents", 0, {kReadWrite, kText}, 0},
    {"CellDisplay", 0, {kReadOnly, kText}, 0},
    {"RangeName", 0, {kReadWrite, kText}, 0},
    {"StyleNameNamed", 0, {kReadWrite, kText}, 0},
    {"EnclosingTable", 0, {kReadOnly, kRange}, 0},
};
// The trait's members: its properties, then its two events at their own numbers (0x80 up).
constexpr auto kRangeMembers = [] {
    // The array runs up to the low byte of the ContentsChanged id, inclusive, so that event must
    // have the highest number. The entries between the last property and 0x80 stay zero, with null
    // names. As the array is built at compile time, an index beyond its end would not compile.
    std::array<TKPropertyEntry, (kCEEventContentsChanged & 0xFF) + 1> members{};
    for (size_t i = 0; i < std::size(kRangeProperties); ++i) members[i] = kRangeProperties[i];
    // An event id 0x1181480 + n gives the index 0x80 + n. Access and type are both 0: an event has
    // no value to read or write.
    members[kCEEventStoreCells & 0xFF] = {"CellValueChange", 0, {0, 0}, 0};
    members[kCEEventContentsChanged & 0xFF] = {"CellContentsChange", 0, {0, 0}, 0};
    return members;
}();

// Methods without arguments; a method without a variant is named but not served.
const TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
// In a command entry the record pointer is followed by the number of variants in that array, then
// by the type of the answer, 0 for none. The count must match the array, as nothing here derives
// it.
constexpr TKCommandEntry Served(const char* name) { return {name, 0, kNoArguments, 1, 0, 0}; }
// Methods of one integer argument.
const uint32_t kIntegerArgument[] = {kInteger};
// A record holds its flags, the number of arguments and their types; here there is one variant,
// with exactly one integer.
const TKCommandRecord kOneInteger[] = {{0, 1, kIntegerArgument}};
constexpr TKCommandEntry WithInteger(const char* name) { return {name, 0, kOneInteger, 1, 0, 0}; }
// RangeFill {start, step, stop, type[, interval]}: values of any type, read by the fill itself.
constexpr uint32_t kAny = TKTypeWord(1, 13);
const uint32_t kFillArguments[] = {kAny, kAny, kAny | kTKTypeOptional, kAny, kAny | kTKTypeOptional};
// Both variants share one type array and differ only in how much of it they use: the one of 4 ends
// at the type, the one of 5 adds the interval. The stop lies in the middle, so leaving it out does
// not shorten the call; its place stays, marked optional, and the type remains the fourth
// argument.
const TKCommandRecord kFillRecords[] = {{0, 4, kFillArguments}, {0, 5, kFillArguments}};
constexpr TKCommandEntry Fill(const char* name) { return {name, 0, kFillRecords, 2, 0, 0}; }
// DragAndFill {target range}.
const uint32_t kRangeArgument[] = {kRange & ~kTKTypeNullOk};
// The argument type drops the null flag that kRange carries for EnclosingTable: a property may
// answer with no range, but Reshape and DragAndFill must be given one.
const TKCommandRecord kOneRange[] = {{0, 1, kRangeArgument}};
constexpr TKCommandEntry WithRange(const char* name) { return {name, 0, kOneRange, 1, 0, 0}; }
// GetFormattedCell {format, decimals, width, layout, spill}, each may be left out; a text.
constexpr uint32_t kOptionalInteger = kInteger | kTKTypeOptional;
const uint32_t kFormattedArguments[] = {kOptionalInteger, kOptionalInteger, kOptionalInteger,
                                        kOptionalInteger, kOptionalInteger};
// One variant for each count from 0 to 5, all reading the start of the same type array. A call
// with two arguments matches the third record and gives format and decimals.
const TKCommandRecord kFormattedRecords[] = {{0, 0, kFormattedArguments}, {0, 1, kFormattedArguments},
                                             {0, 2, kFormattedArguments}, {0, 3, kFormattedArguments},
                                             {0, 4, kFormattedArguments}, {0, 5, kFormattedArguments}};
// The count 6 covers the records for 0 to 5 arguments, and kTKValText makes the answer a text.
constexpr TKCommandEntry Text(const char* name) { return {name, 0, kFormattedRecords, 6, kTKValText, 0}; }
// Methods that may go without their range (SetActiveCell) and ZintSort, with or without the
// column it sorted by.
const uint32_t kShortArgument[] = {kShort};
// Methods that only select, copy or read: the document stays unchanged.
const TKCommandRecord kNoChangeNoArguments[] = {{kTKMemberNoticeNone, 0, nullptr}};
// The no-notice flag belongs to a variant, not to the method, so it is repeated in both records;
// left out of one, that form of SetActiveCell would be treated as a change.
const TKCommandRecord kNoChangeNoneOrRange[] = {{kTKMemberNoticeNone, 0, nullptr},
                                                {kTKMemberNoticeNone, 1, kRangeArgument}};
constexpr TKCommandEntry Unchanging(const char* name) { return {name, 0, kNoChangeNoArguments, 1, 0, 0}; }
// No flag here, unlike the records above: sorting changes the document whether or not a column is
// given.
const TKCommandRecord kNoneOrShort[] = {{0, 0, nullptr}, {0, 1, kShortArgument}};
constexpr TKCommandEntry MayColumn(const char* name) { return {name, 0, kNoneOrShort, 2, 0, 0}; }
// The named-style methods: {name}, and RenameNamedStyleX {old name, new name}.
const uint32_t kTextArguments[] = {kText, kText};
// Uses only the first of the two text types; kTwoTexts below uses both.
const TKCommandRecord kOneText[] = {{0, 1, kTextArguments}};
const TKCommandRecord kTwoTexts[] = {{0, 2, kTextArguments}};
constexpr TKCommandEntry Text1(const char* name) { return {name, 0, kOneText, 1, 0, 0}; }
constexpr TKCommandEntry Text2(const char* name) { return {name, 0, kTwoTexts, 1, 0, 0}; }
// The place is the method number added to 0x1181500: RangeFill is at 17 (0x1181511) and
// DragAndFill at 18 (0x1181512). Keep the order and add only at the end. Select all and copy use
// Unchanging, while cut, paste and clear use Served because they alter cells.
const TKCommandEntry kRangeMethods[] = {
    Served("ResetRowHeight"),
    Served("ResetColumnWidth"),
    Served("HideColumns"),
    Served("HideRows"),
    Served("UnhideColumns"),
    Served("UnhideRows"),
    Served("FitWidest"),
    Served("FitWidestNumber"),
    Served("FitTallest"),
    Text1("DefineNamedStyleX"),
    Text1("ModifyNamedStyleX"),
    Text1("DeleteNamedStyleX"),
    Text2("RenameNamedStyleX"),
    Served("RevertToNamedStyle"),
    {"SetActiveCell", 0, kNoChangeNoneOrRange, 2, 0, 0},
    WithRange("Reshape"),
    Served("StyleFontReset"),
    Fill("RangeFill"),
    WithRange("DragAndFill"),
    Served("ZintSum"),
    MayColumn("ZintSort"),
    WithInteger("SetGalleryStyle"),
    WithInteger("CopyFill"),
    Served("ToggleShadow"),
    Served("ToggleOutline"),
    Served("DoFastFormatOn"),
    Served("DoFastFormatOff"),
    Served("CenterOverColumns"),
    Served("RotateData"),
    Text("GetFormattedCell"),
    Unchanging("EditSelectAll"),
    Served("CellEditCut"),
    Unchanging("CellEditCopy"),
    Served("CellEditPaste"),
    Served("CellEditClear"),
};

// Styles and colours alternate, so each style has an even number and its colour the next odd one:
// LeftBorderStyle is 10 and LeftBorderColor 11. A new pair must be added whole and at the end to
// keep this.
const TKPropertyEntry kBorderProperties[] = {
    {"OutlineBorderStyle", 0, {kReadWrite, kShort}, 0}, {"OutlineBorderColor", 0, {kReadWrite, kShort}, 0},
    {"GridBorderStyle", 0, {kReadWrite, kShort}, 0},    {"GridBorderColor", 0, {kReadWrite, kShort}, 0},
    {"InnerBorderStyle", 0, {kReadWrite, kShort}, 0},   {"InnerBorderColor", 0, {kReadWrite, kShort}, 0},
    {"HorizBorderStyle", 0, {kReadWrite, kShort}, 0},   {"HorizBorderColor", 0, {kReadWrite, kShort}, 0},
    {"VertBorderStyle", 0, {kReadWrite, kShort}, 0},    {"VertBorderColor", 0, {kReadWrite, kShort}, 0},
    {"LeftBorderStyle", 0, {kReadWrite, kShort}, 0},    {"LeftBorderColor", 0, {kReadWrite, kShort}, 0},
    {"RightBorderStyle", 0, {kReadWrite, kShort}, 0},   {"RightBorderColor", 0, {kReadWrite, kShort}, 0},
    {"TopBorderStyle", 0, {kReadWrite, kShort}, 0},     {"TopBorderColor", 0, {kReadWrite, kShort}, 0},
    {"BottomBorderStyle", 0, {kReadWrite, kShort}, 0},  {"BottomBorderColor", 0, {kReadWrite, kShort}, 0},
};

// Numbered by place like the range's properties, from FormatCategory at 0 to
// UndoableFuriganaCharacter at 18. The value type does not follow from the name: IsFormatFreqUsed
// is a bool, but IsProtected and IsParenthesized are integers.
const TKPropertyEntry kNumberFormatProperties[] = {
    {"FormatCategory", 0, {kReadWrite, kInteger}, 0},
    {"FormatCurBtnHide", 0, {kReadWrite, kBool}, 0},
    {"FormatDecTxtHide", 0, {kReadWrite, kBool}, 0},
    {"FormatSymbol", 0, {kReadWrite, kText}, 0},
    {"FormatSymbolPos", 0, {kReadWrite, kInteger}, 0},
    {"FormatNameSBar", 0, {kReadWrite, kInteger}, 0},
    {"FormatNameQBox", 0, {kReadWrite, kInteger}, 0},
    {"FormatDefaultCurrency", 0, {kReadWrite, kInteger}, 0},
    {"FormatName", 0, {kReadWrite, kInteger}, 0},
    {"FormatDecimals", 0, {kReadWrite, kInteger}, 0},
    {"IsFormatFreqUsed", 0, {kReadWrite, kBool}, 0},
    {"IsProtected", 0, {kReadWrite, kInteger}, 0},
    {"IsParenthesized", 0, {kReadWrite, kInteger}, 0},
    {"NegativesInColor", 0, {kReadWrite, kInteger}, 0},
    {"FuriganaModeSBar", 0, {kReadWrite, kInteger}, 0},
    {"FuriganaModeQBox", 0, {kReadWrite, kInteger}, 0},
    {"FuriganaCharacter", 0, {kReadWrite, kInteger}, 0},
    {"FuriganaMode", 0, {kReadWrite, kInteger}, 0},
    {"UndoableFuriganaCharacter", 0, {kReadWrite, kInteger}, 0},
};
// Format {format, decimal places or omitted}, FormatReset, ModifySymbol {format, symbol, position}.
const uint32_t kFormatArgs[] = {kInteger, kInteger | kTKTypeOptional};
const uint32_t kSymbolArgs[] = {kInteger, kText, kInteger | kTKTypeOptional};
// The optional decimals are marked in the type word, within a single variant of two places, not by
// a second, shorter variant as for the outline's level methods.
const TKCommandRecord kFormatRecord[] = {{0, 2, kFormatArgs}};
const TKCommandRecord kResetRecord[] = {{0, 0, nullptr}};
const TKCommandRecord kSymbolRecord[] = {{0, 3, kSymbolArgs}};
const TKCommandEntry kNumberFormatMethods[] = {
    {"Format", 0, kFormatRecord, 1, 0, 0},
    {"FormatReset", 0, kResetRecord, 1, 0, 0},
    {"ModifySymbol", 0, kSymbolRecord, 1, 0, 0},
};

// All six are read-only: they report the outline's marks, and the methods in kOutlineMethods are
// the way to change them.
const TKPropertyEntry kOutlineProperties[] = {
    {"IsColumnCollapsed", 0, {kReadOnly, kInteger}, 0}, {"IsRowCollapsed", 0, {kReadOnly, kInteger}, 0},
    {"IsColumnInvisible", 0, {kReadOnly, kInteger}, 0}, {"IsRowInvisible", 0, {kReadOnly, kInteger}, 0},
    {"ColumnLevel", 0, {kReadOnly, kInteger}, 0},       {"RowLevel", 0, {kReadOnly, kInteger}, 0},
};
// The level methods take a step that may be left out; the expands answer whether they acted.
const uint32_t kStepArgument[] = {kInteger | kTKTypeOptional};
// Two variants, without and with the step; the count 2 in WithStep goes with this array.
const TKCommandRecord kStepRecords[] = {{0, 0, nullptr}, {0, 1, kStepArgument}};
constexpr TKCommandEntry WithStep(const char* name) { return {name, 0, kStepRecords, 2, 0, 0}; }
// Takes no arguments, like Served, and shares its record; only the answer type differs, a long
// instead of none.
constexpr TKCommandEntry Answering(const char* name) { return {name, 0, kNoArguments, 1, kTKValLong, 0}; }
const TKCommandEntry kOutlineMethods[] = {
    WithStep("PromoteColumn"), WithStep("PromoteRow"), WithStep("DemoteColumn"),  WithStep("DemoteRow"),
    Served("CollapseColumn"),  Served("CollapseRow"),  Answering("ExpandColumn"), Answering("ExpandRow"),
    Served("MoveRow"),         Served("MoveColumn"),
};

// SheetRange: its first two members have no names and are not served.
constexpr TKCommandEntry kUnnamed = {nullptr, 0, nullptr, 0, 0, 0};
// The two unnamed entries hold the places 0 and 1, so that ExecuteZintLabel keeps the number 2;
// removing them would renumber it.
const TKCommandEntry kSheetRangeMethods[] = {kUnnamed, kUnnamed, Served("ExecuteZintLabel")};

// Index by trait (class index 1 is entry 0): the traits without dispatched members are empty.
constexpr uint32_t kRangeIndex = TKClassIndex(kSHTraitRange);
constexpr uint32_t kBorderIndex = TKClassIndex(kSHTraitBorder);
constexpr uint32_t kNumberFormatIndex = TKClassIndex(kSHTraitNumberFormat);
constexpr uint32_t kOutlineIndex = TKClassIndex(kSHTraitRangeOutline);
constexpr uint32_t kViewIndex = TKClassIndex(kSHTraitViewOptions);
// The view trait's index is also the table's length, so no class used here may have a higher one.
// Only the range trait is compared, but a higher index of another trait would write outside the
// array while kClasses is computed, which the compiler rejects.
static_assert(kViewIndex > kRangeIndex, "the view trait is the table's last class");
// Wraps the array because a function cannot return a bare one, and MakeClasses must return it
// whole.
struct Classes {
    TKClassTable table[kViewIndex];
};
// Each entry filled here gives the methods with their count, then the properties with theirs; a
// trait that lacks one kind has null and 0 in its place. Every trait is stored at its class index
// less one, so the order of the assignments does not matter.
constexpr Classes MakeClasses()
{
    // The empty braces zero all entries first, which leaves the traits not assigned below with
    // null tables and counts of 0.
    Classes c{};
    c.table[TKClassIndex(kSHTraitSheetRange) - 1] = {
        kSheetRangeMethods, uint16_t(std::size(kSheetRangeMethods)), nullptr, 0, nullptr, 0};
    c.table[kNumberFormatIndex - 1] = {kNumberFormatMethods,
                                       uint16_t(std::size(kNumberFormatMethods)),
                                       kNumberFormatProperties,
                                       uint16_t(std::size(kNumberFormatProperties)),
                                       nullptr,
                                       0};
    c.table[kOutlineIndex - 1] = {kOutlineMethods,
                                  uint16_t(std::size(kOutlineMethods)),
                                  kOutlineProperties,
                                  uint16_t(std::size(kOutlineProperties)),
                                  nullptr,
                                  0};
    c.table[kBorderIndex - 1] = {nullptr, 0, kBorderProperties, uint16_t(std::size(kBorderProperties)),
                                 nullptr, 0};
    // The members come from kRangeMembers, not kRangeProperties, since the count must reach past
    // the gap to the events.
    c.table[kRangeIndex - 1] = {kRangeMethods,
                                uint16_t(std::size(kRangeMethods)),
                                kRangeMembers.data(),
                                uint16_t(kRangeMembers.size()),
                                nullptr,
                                0};
    c.table[kViewIndex - 1] = {
        kSHViewCommands.data(), uint16_t(kSHViewCommands.size()), nullptr, 0, nullptr, 0};
    return c;
}
// Only the addresses and sizes of the member arrays enter this constant, so the arrays themselves
// may be plain const. It is complete before any code runs, and registration does not depend on the
// order of static initialisation.
constexpr Classes kClasses = MakeClasses();
// The length here equals that of the array in Classes, as both come from kViewIndex.
const TKToolTable kTool = {uint16_t(kViewIndex), kClasses.table};

}  // namespace

// The table is handed over by address; it and all it points to have static storage and so stay
// valid for as long as the module is loaded.
void SHRangeRegisterMembers() { TKRegisterToolTable(kSheetToolGroup, &kTool); }
// A null table in the same group takes the registration back; the group must be the one used
// above.
void SHRangeUnregisterMembers() { TKRegisterToolTable(kSheetToolGroup, nullptr); }
