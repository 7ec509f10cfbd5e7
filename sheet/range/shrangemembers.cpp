// The properties of the worksheet range's Range trait as the dispatcher knows them: their
// scripting names, value types and access, by member number (ids 0x1181400 + n).
#include "framework/kernel/tkmember.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangestartup.h"

#include <iterator>

namespace {

constexpr uint32_t kSheetToolGroup = 6;
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kInteger = TKTypeWord(1, 2);
constexpr uint32_t kBool = TKTypeWord(1, 5);
// A range object, seen through the Range trait; an empty value is allowed.
constexpr uint32_t kRange =
    TKTypeWord(0, ((kSHTraitRange >> 18) & 0x3F) << 8 | TKClassIndex(kSHTraitRange)) | kTKTypeNullOk;
constexpr uint32_t kReadWrite = kTKMemberReadable;
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;

const TKPropertyEntry kRangeProperties[] = {
    {"RowHeight", 0, {kReadWrite, kInteger}, 0},
    {"ColumnWidth", 0, {kReadWrite, kInteger}, 0},
    {"AlignOverColumns", 0, {kReadWrite, kBool}, 0},
    {"HorizontalPageBreak", 0, {kReadWrite, kBool}, 0},
    {"VerticalPageBreak", 0, {kReadWrite, kBool}, 0},
    {"StyleName", 0, {kReadWrite, kText}, 0},
    {"IsColumnHidden", 0, {kReadWrite, kBool}, 0},
    {"IsRowHidden", 0, {kReadWrite, kBool}, 0},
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

// Index by trait (class index 1 is entry 0): only the Range trait's properties dispatch here.
constexpr uint32_t kRangeIndex = TKClassIndex(kSHTraitRange);
struct Classes {
    TKClassTable table[kRangeIndex];
};
constexpr Classes MakeClasses()
{
    Classes c{};
    c.table[kRangeIndex - 1] = {nullptr, 0, kRangeProperties, uint16_t(std::size(kRangeProperties)),
                                nullptr, 0};
    return c;
}
constexpr Classes kClasses = MakeClasses();
const TKToolTable kTool = {uint16_t(kRangeIndex), kClasses.table};

}  // namespace

void SHRangeRegisterMembers() { TKRegisterToolTable(kSheetToolGroup, &kTool); }
void SHRangeUnregisterMembers() { TKRegisterToolTable(kSheetToolGroup, nullptr); }
