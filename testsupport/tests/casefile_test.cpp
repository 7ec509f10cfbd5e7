// The case-file reader: pairs read with their line numbers, and every line it does not know
// reported with its number.
#include "testsupport/casefile.h"

#include <gtest/gtest-spi.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The failures a read reported, as their messages.
std::vector<std::string> FailuresOf(const std::function<void()>& read)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // While the reporter lives, failures raised on this thread land in results instead of
        // failing the running test; the inner block ends that before the messages are copied.
        read();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

TEST(CaseFile, PairsComeWithTheirFirstLineAndKey)
{
    // The last argument lists the keys accepted for a pair's second line, and key tells which of
    // them was found.
    std::vector<CasePair> cases = ReadCasePairs("pairs_cases.txt", "formula", {"value", "answer"});
    ASSERT_EQ(cases.size(), 2u);
    // The number is that of the pair's first line, so a failing case can be found in the file.
    EXPECT_EQ(cases[0].line, 2);
    EXPECT_EQ(cases[0].first, "1+1");
    EXPECT_EQ(cases[0].key, "value");
    EXPECT_EQ(cases[0].second, "2");
    EXPECT_EQ(cases[1].line, 5);
    EXPECT_EQ(cases[1].first, "\"a\"");
    EXPECT_EQ(cases[1].key, "answer");
    EXPECT_EQ(cases[1].second, "\"a\"");
}

TEST(CaseFile, EveryLineItDoesNotKnowFailsWithItsNumber)
{
    // Declared outside the lambda because FailuresOf takes a function without a result; the pairs
    // come out by reference.
    std::vector<CasePair> cases;
    std::vector<std::string> failures =
        FailuresOf([&] { cases = ReadCasePairs("pairs_faults.txt", "formula", {"value"}); });
    // An assertion, since the lines below index up to failures[3].
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NE(failures[0].find("line 3: unknown line: vaule: 1"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("line 5: no \"formula:\" line before it"), std::string::npos) << failures[1];
    // A first line left without its second is reported under its own number.
    EXPECT_NE(failures[2].find("line 6: no second line after it"), std::string::npos) << failures[2];
    EXPECT_NE(failures[3].find("line 9: no second line after it"), std::string::npos) << failures[3];
    // Faults do not end the read: the pairs with first texts 1 and 4 still come back beside the
    // four failures.
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].first, "1");
    EXPECT_EQ(cases[1].first, "4");
}

TEST(CaseFile, AFileThatCannotBeReadFails)
{
    std::vector<std::string> failures = FailuresOf([] { ReadCaseLines("no_such_cases.txt"); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no_such_cases.txt: cannot be read"), std::string::npos);
}

}  // namespace
