// Every @function number from its name to its body: the name of the English texts compiles to
// the number, and the dispatch reaches the body of its descriptor row, one number's own, or the
// filler AtUnassigned while that body is not built.
#include "core/atfunc/atbodyrows.h"
#include "core/formula/fmfunctions.h"
#include "core/formula/fmpacked.h"
#include "testsupport/atfunc/atfunc_fixture.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

using DescriptorBodyTest = AtFuncTest;

std::string Call(const char* name, uint32_t args)
{
    std::string text = std::string("@") + name;
    for (uint32_t i = 0; i < args; ++i) text += (i ? ";" : "(") + std::string("1");
    return args ? text + ")" : text;
}

// The code of a call's function element and the end: the opcode (with its count byte when the
// count is variable), or the packed number, opcode 166 and the count with the number.
std::vector<uint8_t> CallTail(uint32_t number, uint32_t args)
{
    if (number < kFMExtendedFirst || number == 214) {
        std::vector<uint8_t> tail = {uint8_t(number)};
        if (FMOpInfo[number] & kFMOpVariable) tail.push_back(uint8_t(args));
        tail.push_back(kFMOpEnd);
        return tail;
    }
    FMPacked32 packed = 0;
    FMPackDouble(double(number), &packed);
    std::vector<uint8_t> tail = {kFMOpPacked, 0, 0, 0, 0, kFMOpExtended, uint8_t(args + 1), kFMOpEnd};
    FMPut32(&tail[1], packed);
    return tail;
}

bool EndsWith(const std::vector<uint8_t>& code, const std::vector<uint8_t>& tail)
{
    return code.size() >= tail.size() && std::equal(tail.begin(), tail.end(), code.end() - tail.size());
}

TEST_F(DescriptorBodyTest, EveryNumberCompilesFromItsNameAndReachesItsBody)
{
    std::span<const ATBodyRow> rows = ATBodyRows();
    ASSERT_EQ(rows.size(), kFMFunctionNameCount);
    std::set<FMBody> bodies;
    for (const ATBodyRow& bound : rows) {
        uint32_t number = bound.number;
        const FMFunctionRow* row = FMFunctionRowOf(number);
        ASSERT_NE(row, nullptr) << number;
        const char* name = FMFunctionName(number - kFMFirstFunction);
        ASSERT_STREQ(name, row->name) << number;
        SCOPED_TRACE(std::to_string(number) + " " + name);

        // The body: one number's own, or the filler until it is built.
        if (bound.body != AtUnassigned) {
            EXPECT_TRUE(bodies.insert(bound.body).second) << bound.name << " is bound to a second number";
        }
        if (number != 59 && number != kFMOpAddIn) {
            if (number < kFMExtendedFirst || number == 214) {
                EXPECT_EQ(FMOpBody(number), bound.body);
            }
            if (number >= kFMExtendedFirst) {
                EXPECT_EQ(FMExtendedBody(number), bound.body);
            }
        }

        // The name: it compiles to the number, or (an alternative spelling) the name it stands for
        // does when given more arguments.
        if (number == kFMOpAddIn || number == kFMOpExtended) {
            EXPECT_EQ(Compile(Call(name, 1)).result, kFMCompileSyntax);
            continue;
        }
        const auto* widening = std::find_if(kFMWidenings.begin(), kFMWidenings.end(),
                                            [&](const auto& pair) { return pair[0] == number; });
        int count = FMOpArgCount(number);
        uint32_t args = uint32_t(count < 0 ? -count : count);
        if (widening != kFMWidenings.end()) {
            EXPECT_EQ(FMFunctionIndex(name, uint32_t(std::strlen(name))), -1);
            name = FMFunctionName((*widening)[1] - kFMFirstFunction);
            args = std::max(args, uint32_t(FMOpArgCount((*widening)[1])) + 1);
        }
        Compiled c = Compile(Call(name, args));
        ASSERT_EQ(c.result, 0u) << Call(name, args);
        EXPECT_TRUE(EndsWith(c.code, CallTail(number, args))) << Call(name, args);
    }
}

}  // namespace
