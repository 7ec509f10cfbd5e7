// The member table of the DATAOTHER tool: the command trait's eleven commands with their
// arguments, each run by its position.
#include "dataother/dataother.h"

#include "framework/kernel/tkmember.h"

#include <iterator>

namespace {

// A range object, seen through its corners' interface (group 12, index 11).
constexpr uint32_t kRange = TKTypeWord(0, 0x0C0B);
constexpr uint32_t kLong = TKTypeWord(1, 2);
// A typed value taken as it comes: the command reads it as a number itself. Arguments after it
// are not converted.
constexpr uint32_t kAny = TKTypeWord(1, 13);

constexpr uint32_t kTwoRanges[] = {kRange, kRange};
constexpr uint32_t kThreeRanges[] = {kRange, kRange, kRange};
constexpr uint32_t kFiveRanges[] = {kRange, kRange, kRange, kRange, kRange};
constexpr uint32_t kRegression[] = {kRange, kRange, kRange, kLong};
constexpr uint32_t kBacksolve[] = {kRange, kAny, kRange, kLong | kTKTypeOptional};

const TKCommandRecord kNone[] = {{0, 0, nullptr}};
const TKCommandRecord kTwo[] = {{0, 2, kTwoRanges}};
const TKCommandRecord kThree[] = {{0, 3, kThreeRanges}};
const TKCommandRecord kFive[] = {{0, 5, kFiveRanges}};
const TKCommandRecord kRegressionRecord[] = {{0, 4, kRegression}};
const TKCommandRecord kBacksolveRecords[] = {{0, 4, kBacksolve}, {0, 3, kBacksolve}};

#define DO_COMMAND_NAME(name, script) script,
constexpr const char* kNames[] = {DO_COMMANDS(DO_COMMAND_NAME)};
#undef DO_COMMAND_NAME

constexpr TKCommandEntry Entry(uint32_t position, const TKCommandRecord* variants, uint8_t count)
{
    return TKCommandEntry{kNames[position], 0, variants, count, 0, uint8_t(position)};
}

const TKCommandEntry kCommands[] = {
    Entry(kDOCmdDistributionPosition, kTwo, 1),        Entry(kDOCmdMatrixInvertPosition, kTwo, 1),
    Entry(kDOCmdMatrixMultiplyPosition, kThree, 1),    Entry(kDOCmdRegressionPosition, kRegressionRecord, 1),
    Entry(kDOCmdRegressionResetPosition, kNone, 1),    Entry(kDOCmdWhatIfTable1Position, kTwo, 1),
    Entry(kDOCmdWhatIfTable2Position, kThree, 1),      Entry(kDOCmdWhatIfTable3Position, kFive, 1),
    Entry(kDOCmdWhatIfTableResetPosition, kNone, 1),   Entry(kDOCmdBacksolvePosition, kBacksolveRecords, 2),
    Entry(kDOCmdRunLastWhatIfTablePosition, kNone, 1),
};
static_assert(std::size(kCommands) == kDOCommandCount);

// Class index 1: the data set and its command trait.
const TKClassTable kClasses[] = {{kCommands, uint16_t(std::size(kCommands)), nullptr, 0, nullptr, 0}};
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void DORegisterMembers() { TKRegisterToolTable(kDOToolGroup, &kTool); }
void DOWithdrawMembers() { TKRegisterToolTable(kDOToolGroup, nullptr); }
