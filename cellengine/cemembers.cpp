// The member table of the CELLENGINE tool.
#include "cellengine/cemembers.h"

#include "cellengine/ceids.h"
#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

// Describes the tool's properties and commands to the kernel as constant tables. Type words and
// access flags go into entry arrays, one set per trait; kClasses gathers these by trait index,
// kTool wraps that array, and registration passes its address under the tool's group. An entry is
// found by its position, so inserting or reordering rows changes which number reaches which
// member. The reserved-name entries are built at compile time, the others are written out.
constexpr uint32_t kShort = TKTypeWord(2, 0);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kReal = TKTypeWord(1, 4);
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kBool = TKTypeWord(1, 5);
// A range object, asked for its corners' interface (kind 0: an object seen through the interface
// that the detail names by group and index), so that a value that is no usable range is refused;
// an empty value clears.
constexpr uint32_t kRangeObject =
    TKTypeWord(0, ((kCETraitRangeGeometry >> 18) & 0x3F) << 8 | TKClassIndex(kCETraitRangeGeometry)) |
    kTKTypeNullOk;
constexpr uint32_t kReadWrite = kTKMemberReadable;
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;

// Members by number of the trait's property ids.
const TKPropertyEntry kCalcSettings[] = {
    {"RecalcMode", 0, {kReadWrite, kShort}, 0},
    {"RecalcOrder", 0, {kReadWrite, kShort}, 0},
    {"Iterations", 0, {kReadWrite, kShort}, 0},
};
// The document's own changed marks: setting them is no change of the document to mark.
const TKPropertyEntry kDocument[] = {
    {"SheetsChanged", 0, {kReadWrite | kTKMemberNoticeNone, kBool}, 0},
    {"SheetsChangedSince", 0, {kReadWrite | kTKMemberNoticeNone, kBool}, 0},
};
// Numbers run through the groups: the reals take 0 to 3, the long words 4 to 11, RangeFillStartRW
// is 12 and SettingText 23. A new row belongs at the end, or the later numbers shift.
const TKPropertyEntry kDocSettings[] = {
    {"Number0", 0, {kReadWrite, kReal}, 0},
    {"Number1", 0, {kReadWrite, kReal}, 0},
    {"Number2", 0, {kReadWrite, kReal}, 0},
    {"Number3", 0, {kReadWrite, kReal}, 0},
    {"Word0", 0, {kReadWrite, kLong}, 0},
    {"Word1", 0, {kReadWrite, kLong}, 0},
    {"Word2", 0, {kReadWrite, kLong}, 0},
    {"Word3", 0, {kReadWrite, kLong}, 0},
    {"Word4", 0, {kReadWrite, kLong}, 0},
    {"Word5", 0, {kReadWrite, kLong}, 0},
    {"Word6", 0, {kReadWrite, kLong}, 0},
    {"Word7", 0, {kReadWrite, kLong}, 0},
    {"RangeFillStartRW", 0, {kReadWrite, kReal}, 0},
    {"RangeFillStepRW", 0, {kReadWrite, kReal}, 0},
    {"RangeFillStopRW", 0, {kReadWrite, kReal}, 0},
    {"BacksolveEqualTo", 0, {kReadWrite, kReal}, 0},
    {"RangeFillTypeRW", 0, {kReadWrite, kLong}, 0},
    {"RangeFillIntervalRW", 0, {kReadWrite, kLong}, 0},
    {"RegressionYIntercept", 0, {kReadWrite, kLong}, 0},
    {"SortHeader", 0, {kReadWrite, kLong}, 0},
    {"HeaderRows", 0, {kReadWrite, kLong}, 0},
    {"ItemCount", 0, {kReadWrite, kLong}, 0},
    {"LastWhatIfCommand", 0, {kReadWrite, kLong}, 0},
    {"SettingText", 0, {kReadWrite, kText}, 0},
};
// RangeSortDefineKey {key index, key range, descending}, SortResetKeys.
const uint32_t kDefineKeyArgs[] = {kLong, kRangeObject, kLong};
// The argument count is written by hand and must match the array beside it, here three.
const TKCommandRecord kDefineKeyRecord[] = {{0, 3, kDefineKeyArgs}};
// A command without arguments still has a record, with count 0 and no type list.
const TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
const TKCommandEntry kSortKeyCommands[] = {
    {"RangeSortDefineKey", 0, kDefineKeyRecord, 1, 0, 0},
    {"SortResetKeys", 0, kNoArguments, 1, 0, 0},
};
// QuickMove and QuickCopy {target range}: the range's cells moved or copied there.
const uint32_t kTargetArgs[] = {kRangeObject & ~kTKTypeNullOk};
// The target's type has the null-allowed flag masked out, so unlike the key range above it does
// not admit an empty value.
const TKCommandRecord kTargetRecord[] = {{0, 1, kTargetArgs}};
// Move and copy stand in separate arrays because they belong to different traits, move to class
// index 4 of kClasses and copy to 11.
const TKCommandEntry kMoveCommands[] = {{"QuickMove", 0, kTargetRecord, 1, 0, 0}};
const TKCommandEntry kCopyCommands[] = {{"QuickCopy", 0, kTargetRecord, 1, 0, 0}};
// Corners are listed as sheet, row, column, while the engine's extent arrays run column, row,
// sheet; an index into one does not fit the other.
const TKPropertyEntry kGeometry[] = {
    {"FirstSheet", 0, {kReadOnly, kShort}, 0},  {"FirstRow", 0, {kReadOnly, kShort}, 0},
    {"FirstColumn", 0, {kReadOnly, kShort}, 0}, {"LastSheet", 0, {kReadOnly, kShort}, 0},
    {"LastRow", 0, {kReadOnly, kShort}, 0},     {"LastColumn", 0, {kReadOnly, kShort}, 0},
    {"Text", 0, {kReadOnly, kText}, 0},
};
const TKPropertyEntry kRangeNames[] = {
    {"Names", 0, {0, kText}, 0},
    {"HasName", 0, {kReadOnly, kBool}, 0},
};
const TKPropertyEntry kRangeData[] = {
    {"Note", 0, {kReadWrite, kText}, 0},
    {"NoteStamp", 0, {0, kText}, 0},
};
// SelectName comes first in use: it stores a name, and SelectedNameText answers for that stored
// name (CENamesProperty).
const TKPropertyEntry kDocNames[] = {
    {"SelectName", 0, {kReadWrite, kText}, 0},
    {"SelectedNameText", 0, {kReadOnly, kText}, 0},
    {"NameValue", 0, {kReadOnly, kText}, 0},
    {"NameCount", 0, {kReadOnly, kLong}, 0},
};

// The reserved names by number, range objects: those the data commands keep under their script
// names, the others "Reserved00" to "Reserved47" (hexadecimal).
constexpr uint32_t kReservedCount = 0x48;
struct ReservedName {
    uint32_t number;
    const char* name;
};
// Each number must stay below kReservedCount, as it indexes the member array directly. Numbers
// left out, such as 0x2F or 0x41, keep their generated names.
constexpr ReservedName kReservedNames[] = {
    {0x0C, "QueryInputRanges"},          {0x24, "SheetFillRangeRW"},
    {0x25, "WhatIfTable1Output"},        {0x26, "WhatIfTable1Input"},
    {0x27, "WhatIfTable2Output"},        {0x28, "WhatIfTable2Input1"},
    {0x29, "WhatIfTable2Input2"},        {0x2A, "WhatIfTable3Output"},
    {0x2B, "WhatIfTable3Formula"},       {0x2C, "WhatIfTable3Input1"},
    {0x2D, "WhatIfTable3Input2"},        {0x2E, "WhatIfTable3Input3"},
    {0x30, "QueryInputRangesRW"},        {0x31, "QueryCriteriaRangeRW"},
    {0x32, "QueryOutputRangeRW"},        {0x33, "DistributionValueRange"},
    {0x34, "DistributionBinRange"},      {0x35, "InvertMatrixInput"},
    {0x36, "InvertMatrixOutput"},        {0x37, "MultiplyMatrixInput1"},
    {0x38, "MultiplyMatrixInput2"},      {0x39, "MultiplyMatrixOutput"},
    {0x3A, "RegressionXRange"},          {0x3B, "RegressionYRange"},
    {0x3C, "RegressionOutput"},          {0x3F, "BacksolveMakeCell"},
    {0x40, "BacksolveChangeCells"},      {0x42, "DataExternalCreateDefRangeRW"},
    {0x43, "DataExternalUseDefRangeRW"},
};
// Eleven bytes hold the eight letters of the stem, two digits and the terminator.
struct ReservedTexts {
    char text[kReservedCount][11];
};
constexpr ReservedTexts MakeReservedTexts()
{
    // Zero-filling supplies the terminator, which the loop does not write.
    ReservedTexts t{};
    for (uint32_t i = 0; i < kReservedCount; ++i) {
        const char* stem = "Reserved";
        for (int c = 0; c < 8; ++c) t.text[i][c] = stem[c];
        // High digit, then low: i = 0x2F gives '2' and 'F', so "Reserved2F".
        t.text[i][8] = "0123456789ABCDEF"[i >> 4];
        t.text[i][9] = "0123456789ABCDEF"[i & 15];
    }
    return t;
}
// The entries below keep pointers into these texts, so they need an object that lasts for the
// whole program and not a local of the function.
constexpr ReservedTexts kReservedTexts = MakeReservedTexts();
constexpr std::array<TKPropertyEntry, kReservedCount> MakeReserved()
{
    std::array<TKPropertyEntry, kReservedCount> members{};
    for (uint32_t i = 0; i < kReservedCount; ++i)
        members[i] = {kReservedTexts.text[i], 0, {kReadWrite, kRangeObject}, 0};
    // Runs after the loop has filled the entries and replaces just the name; flags and type stay
    // as set.
    for (const ReservedName& named : kReservedNames) members[named.number].name = named.name;
    return members;
}
constexpr std::array<TKPropertyEntry, kReservedCount> kReserved = MakeReserved();

template <size_t N>
constexpr TKClassTable Properties(const TKPropertyEntry (&members)[N])
{
    return TKClassTable{nullptr, 0, members, uint16_t(N), nullptr, 0};
}
template <size_t N>
constexpr TKClassTable Properties(const std::array<TKPropertyEntry, N>& members)
{
    return TKClassTable{nullptr, 0, members.data(), uint16_t(N), nullptr, 0};
}

// Index by trait (class index 1 is entry 0); the traits without dispatched members are empty.
const TKClassTable kClasses[] = {
    Properties(kReserved),  // 1 reserved names
    Properties(kDocNames),  // 2 range names
    Properties(kDocument),  // 3
    {kMoveCommands, uint16_t(std::size(kMoveCommands)), kRangeData, uint16_t(std::size(kRangeData)), nullptr,
     0},  // 4
    Properties(kCalcSettings),  // 5
    {},  // 6 signal
    {},  // 7 watch
    {},  // 8 document names
    {},  // 9 cell contents
    {kSortKeyCommands, uint16_t(std::size(kSortKeyCommands)), kDocSettings, uint16_t(std::size(kDocSettings)),
     nullptr, 0},  // 10
    {kCopyCommands, uint16_t(std::size(kCopyCommands)), kGeometry, uint16_t(std::size(kGeometry)), nullptr,
     0},  // 11
    Properties(kRangeNames),  // 12
};
// The count comes from the array, so an empty entry for a trait without members must stay to keep
// later traits at their index.
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void CERegisterMembers() { TKRegisterToolTable(kCEToolGroup, &kTool); }
void CEUnregisterMembers() { TKRegisterToolTable(kCEToolGroup, nullptr); }
