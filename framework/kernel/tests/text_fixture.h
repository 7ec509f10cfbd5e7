// The seven code pages set up once for the text tests: QMBCS of group 1 in 1 and 4, code
// page 932 in 2, 3, 5 and 6, plain bytes in 7; and records of other sets by address.
#pragma once

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"

#include <gtest/gtest.h>

#include <string>

class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TKMMInit();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    }

    // A record of a table set, with its group changed when given.
    static TKCharsetRecord Record(uint16_t set, uint8_t group = 0)
    {
        TKCharsetRecord r;
        EXPECT_EQ(CPLLoadTableSet(&r, 0, "", set), 0);
        if (group) r.group = group;
        return r;
    }
};

inline std::string Bytes(const char* p, size_t n) { return std::string(p, n); }
