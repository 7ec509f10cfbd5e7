// The preview's fit choice: the choices and the property by kind of source, a typed text to its
// value and a value to the choice shown.
#include "framework/ids/ids.h"
#include "print/prpreviewfit.h"
#include "print/prsource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint16_t> Values(std::span<const PRFitChoice> choices)
{
    std::vector<uint16_t> values;
    for (const PRFitChoice& c : choices) values.push_back(c.value);
    return values;
}

TEST(PreviewFit, ChoicesFollowTheKindOfSource)
{
    const std::vector<uint16_t> pages = {256, 257, 258, 259, 260}, object = {256, 257, 258, 259};
    struct Case {
        uint16_t kind;
        const std::vector<uint16_t>* values;
        uint32_t property;
    } const cases[] = {
        {256, &pages, kPRPropFitToPage},
        {kPRSourceOneSheet, &pages, kPRPropFitToPage},
        {kPRSourceSheets, &pages, kPRPropFitToPage},
        {kPRSourceMap, &object, kPRPropFitDrawnObjectToPage},  // 260: just past the sheets' kinds
        {kPRSourceDrawn, &object, kPRPropFitDrawnObjectToPage},
        {kPRSourceNone, &object, kPRPropFitDrawnObjectToPage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Values(PRFitChoices(c.kind)), *c.values) << c.kind;
        EXPECT_EQ(PRFitProperty(c.kind), c.property) << c.kind;
    }
    // The first and last choices of both kinds read alike.
    EXPECT_EQ(PRFitChoices(256).front().text, PRFitChoices(kPRSourceDrawn).front().text);
    EXPECT_EQ(PRFitChoices(256).back().text, PRFitChoices(kPRSourceDrawn).back().text);
}

TEST(PreviewFit, ATextChoosesExactlyElseTheDefault)
{
    const std::span<const PRFitChoice> choices = PRFitChoices(kPRSourceOneSheet);
    // The default's text repeated by another choice: the other one is chosen.
    const std::vector<std::string> texts = {"Same", "All", "Rows", "Same", "Percent"};
    struct Case {
        const char* text;
        uint16_t value;
    } const cases[] = {{"Rows", 258}, {"Percent", 260}, {"Same", 259}, {"rows", 256},
                       {"Row", 256},  {"", 256},        {nullptr, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(PRFitValueOf(choices, texts, c.text), c.value) << (c.text ? c.text : "(none)");
    // Fewer texts than choices: the choices without one are never matched.
    const std::vector<std::string> short_ = {"Actual", "All"};
    EXPECT_EQ(PRFitValueOf(choices, short_, "All"), 257);
    EXPECT_EQ(PRFitValueOf(choices, short_, "Rows"), 256);
}

TEST(PreviewFit, AValueShowsItsChoiceElseTheDefault)
{
    const std::span<const PRFitChoice> choices = PRFitChoices(kPRSourceDrawn);
    EXPECT_EQ(PRFitChoiceFor(choices, 258).value, 258);
    EXPECT_EQ(PRFitChoiceFor(choices, 260).value, 256) << "260 is no choice of a drawn object";
    EXPECT_EQ(PRFitChoiceFor(choices, 0).value, 256);
}

}  // namespace
