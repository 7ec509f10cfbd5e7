// The tables of the automatic format: the result category of each arithmetic operator by the
// categories of its operands, and the rule of each @function.
#include "udf/udf_internal.h"

#include <array>

namespace {

constexpr uint8_t N = kCEAutoNone;

// [operator 15..19][left][right]; subtraction uses the table of addition.
constexpr uint8_t kTables[5][8][8] = {
    {
        // add
        {0, 1, 2, N, 4, 5, N, 7},
        {1, 1, 2, N, N, N, N, N},
        {2, 2, 2, N, N, N, N, N},
        {N, N, N, 3, N, N, N, N},
        {4, N, N, N, 4, N, N, N},
        {5, N, N, N, N, 5, N, N},
        {N, N, N, N, N, N, 6, N},
        {7, N, N, N, N, N, N, 7},
    },
    {
        // subtract
        {0, 1, 2, N, 4, 5, N, 7},
        {1, 1, 2, N, N, N, N, N},
        {2, 2, 2, N, N, N, N, N},
        {N, N, N, 3, N, N, N, N},
        {4, N, N, N, 4, N, N, N},
        {5, N, N, N, N, 5, N, N},
        {N, N, N, N, N, N, 6, N},
        {7, N, N, N, N, N, N, 7},
    },
    {
        // multiply
        {0, 1, 2, N, N, N, N, 7},
        {1, 1, 2, N, N, N, N, N},
        {2, 2, 2, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {7, N, N, N, N, N, N, 7},
    },
    {
        // divide: a general or fixed dividend over a currency divisor gives currency
        {0, 1, 2, N, N, N, N, 7},
        {1, 1, 2, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {7, N, N, N, N, N, N, 7},
    },
    {
        // power: a general base takes the category of a fixed or scientific exponent
        {N, 1, N, N, N, N, N, 7},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
        {N, N, N, N, N, N, N, N},
    },
};

constexpr uint32_t kCurrency = 0x20;
constexpr uint32_t kPercent = 0x30;
constexpr uint32_t kDateIntl = 0x79;
constexpr uint32_t kEntry17 = 0x80110000;
constexpr uint32_t kEntry33 = 0x80210000;

struct Group {
    CEAutoRuleKind kind;
    uint32_t argument;
    uint32_t format;
    std::array<uint16_t, 21> opcodes;  // 0 ends a shorter list
};

// The functions that are not listed stop the inference.
constexpr Group kGroups[] = {
    {CEAutoRuleKind::Same,
     0,
     0,
     {80, 81, 83, 84, 125, 153, 155, 156, 226, 233, 245, 251, 256, 288, 289, 302, 381}},
    {CEAutoRuleKind::Argument, 1, kCurrency, {56,  57,  58,  86,  119, 120, 121, 132, 148, 149, 150,
                                              161, 162, 163, 168, 169, 224, 229, 247, 294, 295}},
    {CEAutoRuleKind::Argument, 1, kEntry17, {268}},
    {CEAutoRuleKind::Argument, 2, kCurrency, {297}},
    {CEAutoRuleKind::Argument, 2, kDateIntl, {358, 360}},
    {CEAutoRuleKind::Argument, 3, kCurrency, {365}},
    {CEAutoRuleKind::Argument, 4, kCurrency, {363}},
    {CEAutoRuleKind::Fixed, 0, kCurrency, {231, 364, 367}},
    {CEAutoRuleKind::Fixed,
     0,
     kPercent,
     {89, 116, 189, 225, 227, 232, 276, 278, 296, 361, 362, 366, 368, 370, 371}},
    {CEAutoRuleKind::Fixed, 0, kEntry33, {277}},
};

constexpr std::array<CEAutoRule, kCEAutoLastOpcode + 1> MakeRules()
{
    std::array<CEAutoRule, kCEAutoLastOpcode + 1> rules{};
    for (const Group& g : kGroups)
        for (uint16_t op : g.opcodes)
            if (op) rules[op] = {g.kind, g.argument, g.format};
    return rules;
}

constexpr auto kRules = MakeRules();

}  // namespace

uint8_t CEAutoOperatorCategory(uint8_t op, uint32_t left, uint32_t right)
{
    if (op < 15 || op > 19 || left > 7 || right > 7) return kCEAutoNone;
    return kTables[op - 15][left][right];
}

const CEAutoRule& CEAutoFunctionRule(uint32_t opcode)
{
    static constexpr CEAutoRule kStop{};
    return opcode >= kCEAutoFirstOpcode && opcode <= kCEAutoLastOpcode ? kRules[opcode] : kStop;
}
