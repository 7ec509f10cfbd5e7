// A field's values as criteria are built from them: its distinct values handed out one by one
// with the end given with the last, the list bounded, a value the buffer cannot hold kept; an
// example value from the output under the cell pointer or from the table below its heading,
// written as a value would be read back.
#include "query/tests/query_fixture.h"

#include <strings.h>
#include <string>
#include <vector>

namespace {

class ValuesTest : public DefinitionTest {
protected:
    // Every value of a field with the code each came with, and the code after the end.
    std::vector<std::pair<std::string, uint32_t>> Walk(const char* field, uint32_t* after)
    {
        std::vector<std::pair<std::string, uint32_t>> out;
        char text[kDCLValueRoom];
        uint32_t rc = DCLFirstValue(c_, Field(field), text, sizeof text);
        while (rc == 0 || rc == kDCLEndOfData) {
            out.emplace_back(text, rc);
            if (rc == kDCLEndOfData) break;
            rc = DCLNextValue(c_, 0, text, sizeof text);
        }
        std::strcpy(text, "untouched");
        *after = rc == kDCLEndOfData ? DCLNextValue(c_, 0, text, sizeof text) : rc;
        EXPECT_STREQ(text, "untouched");
        return out;
    }

    std::string Sample(DCLFieldEntry* f, uint32_t* rc, uint32_t firstWord = 0)
    {
        char text[kDCLValueRoom + 8];
        std::memcpy(text, &firstWord, sizeof firstWord);
        *rc = Code(DCLGetFieldSample(c_, f, text, kDCLValueRoom));
        return text;
    }
};

using Values = std::vector<std::pair<std::string, uint32_t>>;

TEST_F(ValuesTest, DistinctValuesComeOneByOneWithTheEndOnTheLast)
{
    // Another "EAST" in a run of its own equals its neighbour ignoring case.
    Put({"C8 'EAST"});
    Define();
    uint32_t after = 0;
    Values regions = Walk("Region", &after);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].second, 0u);
    EXPECT_EQ(regions[1].second, 0u);
    EXPECT_EQ(regions[2].second, uint32_t(kDCLEndOfData));
    EXPECT_EQ(after, 1u) << "after the end nothing more";
    std::vector<std::string> texts;
    for (const auto& v : regions) texts.push_back(v.first);
    EXPECT_TRUE(strcasecmp(texts[0].c_str(), "east") == 0) << texts[0];
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()),
              (std::vector<std::string>{"north", "west"}));
    // A second walk starts afresh; numbers come as they are shown.
    Values amounts = Walk("Amount", &after);
    ASSERT_EQ(amounts.size(), 6u);
    EXPECT_EQ(amounts.front(), std::make_pair(std::string("2"), 0u));
    EXPECT_EQ(amounts.back(), std::make_pair(std::string("10"), uint32_t(kDCLEndOfData)));
}

TEST_F(ValuesTest, OneValueComesWithTheEndAndAnEmptyColumnWithNone)
{
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    Put({"J2 'Only", "J3 'one", "K2 'Blank"});
    DCLTableEntry input = Table("J2", "K3");
    ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
    uint32_t after = 0;
    EXPECT_EQ(Walk("Only", &after), (Values{{"one", uint32_t(kDCLEndOfData)}}));
    EXPECT_EQ(after, 1u);
    char text[kDCLValueRoom] = "kept";
    EXPECT_EQ(DCLFirstValue(c_, Field("Blank"), text, sizeof text), uint32_t(kDCLNoMoreItems));
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(DCLNextValue(c_, 0, text, sizeof text), 1u);
}

TEST_F(ValuesTest, TheListStopsAtItsCapacityAndKeepsAValueTooLongForTheBuffer)
{
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    ASSERT_EQ(CMPutLabel(At("M1"), "N", '\''), 0u);
    for (uint32_t row = 2; row <= 801; ++row) {
        double x = row;
        ASSERT_EQ(CMPutNumber(At("M" + std::to_string(row)), &x), 0u);
    }
    DCLTableEntry input = Table("M1", "M801");
    ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
    uint32_t after = 0;
    Values all = Walk("N", &after);
    ASSERT_EQ(all.size(), size_t(kDCLMaxValues));
    EXPECT_EQ(all.back().second, uint32_t(kDCLEndOfData));

    char small[1] = {'k'};
    EXPECT_EQ(Code(DCLFirstValue(c_, Field("N"), small, sizeof small)), kDCLErrTextRoom);
    char text[kDCLValueRoom];
    ASSERT_EQ(DCLNextValue(c_, 0, text, sizeof text), 0u);
    EXPECT_STREQ(text, "2") << "the value that did not fit comes next";
}

TEST_F(ValuesTest, ValuesWithoutADefinitionOrOfAnotherFieldAreRefused)
{
    char text[kDCLValueRoom];
    EXPECT_EQ(Code(DCLNextValue(c_, 0, text, sizeof text)), kDCLErrNoQuery);
    Define();
    DCLFieldEntry stranger{};
    EXPECT_EQ(Code(DCLFirstValue(c_, &stranger, text, sizeof text)), kDCLErrFailed);
    EXPECT_EQ(Code(DCLGetFieldSample(c_, &stranger, text, sizeof text)), kDCLErrFailed);
}

TEST_F(ValuesTest, TextsThatWouldReadAsValuesAreQuoted)
{
    const std::string long511(511, 'x');
    const std::string lead510 = "1" + std::string(510, 'x');
    struct Case {
        std::string label;
        uint32_t code;
        std::string sample;
    } cases[] = {
        {"abc", 0, "abc"},   {"12", 0, "\"12\""},   {"\"q\"", 0, "\"\"q\"\""},
        {"+x", 0, "\"+x\""}, {long511, 0, long511}, {lead510, kDCLErrTextRoom, ""},
    };
    Define();
    for (const Case& k : cases) {
        ASSERT_EQ(CMPutLabel(At("B3"), k.label.c_str(), '\''), 0u);
        uint32_t rc = 0;
        std::string sample = Sample(Field("Name"), &rc);
        EXPECT_EQ(rc, k.code) << k.label.substr(0, 8);
        EXPECT_EQ(sample, k.sample) << k.label.substr(0, 8);
    }
}

TEST_F(ValuesTest, TheSampleComesFromTheOutputUnderTheCellPointerElseBelowTheHeading)
{
    Define();
    uint32_t rc = 0;
    EXPECT_EQ(Sample(Field("Amount"), &rc), "5");
    EXPECT_EQ(rc, 0u);
    Filter({{{"Region", "=", "west"}}});
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    const CMCellAddr name = c_->current->outputReference->first;  // H2, Name's heading
    struct Case {
        bool pointed;
        CMCellAddr cursor;
        std::string sample;
    } cases[] = {
        {false, 0, "pear"},
        {true, name + 2, "kiwi"},
        {true, name, "pear"},  // on the heading: the cell below
        {true, name + (CMCellAddr(1) << 24) + 2, "pear"},  // another column
    };
    for (const Case& k : cases) {
        doc_.pointed = k.pointed;
        doc_.cursor = k.cursor;
        EXPECT_EQ(Sample(Field("Name"), &rc), k.sample);
        EXPECT_EQ(rc, 0u);
    }
    // A heading no longer found in the table.
    doc_.pointed = false;
    ASSERT_EQ(DCLHideField(c_, Field("Units")), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    ASSERT_EQ(CMPutLabel(At("E2"), "Pieces", '\''), 0u);
    EXPECT_EQ(Sample(Field("Units"), &rc), "");
    EXPECT_EQ(rc, kDCLErrNotFound);
}

TEST_F(ValuesTest, AComputedFieldOutOfTheOutputHasAnEmptySample)
{
    Define();
    DCLFieldEntry* f = nullptr;
    ASSERT_EQ(DCLAddComputedField(c_, "Amount*2", nullptr, &f), 0u);
    uint32_t rc = 99;
    EXPECT_EQ(Sample(f, &rc, 0xFFFFFFFFu), "") << "a kept sample only";
    EXPECT_EQ(rc, 0u);
    EXPECT_EQ(f->sample, nullptr);
    EXPECT_EQ(Sample(f, &rc), "");
    EXPECT_EQ(rc, 0u);
    // After a run its output column shows one.
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(Sample(f, &rc), "10");
}

}  // namespace
