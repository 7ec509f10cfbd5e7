// Message boxes with queued answers.
#include "platform/win32/w32msgbox.h"

#include <gtest/gtest.h>

TEST(W32MessageBox, TakesQueuedAnswersInOrder)
{
    W32QueueMessageBoxAnswer(IDNO);
    // The second argument is text the box must contain; "Exit" is found at the end of the message
    // below.
    W32QueueMessageBoxAnswer(IDOK, "Exit");
    EXPECT_EQ(MessageBoxA(5, "Save changes?", "Vyn", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxA(0, "Fatal Exception Encountered - Exit", "Exception", 16), IDOK);
    auto calls = W32TakeMessageBoxCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The owner is only recorded here: 5 need not be a real window when a queued answer serves the
    // box.
    EXPECT_EQ(calls[0].owner, 5u);
    EXPECT_EQ(calls[0].text, "Save changes?");
    EXPECT_EQ(calls[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(calls[1].caption, "Exception");
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

TEST(W32MessageBox, ReportsBoxesThatFindNoFittingAnswer)
{
    // Zero is no button's id, so a caller can tell an unanswered box from any choice.
    EXPECT_EQ(MessageBoxA(0, "Nobody expects this", nullptr, MB_OK), 0);
    W32QueueMessageBoxAnswer(IDYES);  // an OK box cannot answer Yes
    EXPECT_EQ(MessageBoxA(0, "Only OK", "Vyn", MB_OK), 0);
    W32QueueMessageBoxAnswer(IDOK, "disk");  // expects another text
    EXPECT_EQ(MessageBoxA(0, "Out of memory", "Vyn", MB_OK), 0);
    W32QueueMessageBoxAnswer(IDCANCEL);  // never asked for
    auto unexpected = W32TakeUnexpectedPrompts();
    // Three boxes without a fitting answer make three reports, and the leftover IDCANCEL makes the
    // fourth. The two answers that did not fit are not reported again.
    ASSERT_EQ(unexpected.size(), 4u);
    EXPECT_NE(unexpected[0].find("Nobody expects this"), std::string::npos);
    EXPECT_NE(unexpected[0].find("\"Error\""), std::string::npos);  // the default caption
    EXPECT_NE(unexpected[3].find("never asked for"), std::string::npos);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    // Empties the record of calls, so the next test does not count these boxes.
    W32TakeMessageBoxCalls();
}
