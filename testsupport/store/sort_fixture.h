// The store's data sort with an order of values lent to it: sorting a range by keys, and the
// column as text.
#pragma once

#include "core/cellmgr/cmsort.h"
#include "framework/kernel/tkcodepage.h"
#include "testsupport/store/formula_fixture.h"

#include <string>
#include <vector>

class DataSortTest : public FormulaTest {
protected:
    virtual CMSortValueCompare Order() const = 0;  // the order of values the sort is lent
    void SetUp() override
    {
        FormulaTest::SetUp();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 1252, ""), 0);
        CMSortSetCompare(Order());
        CMSortSetOptions(nullptr);
    }
    void TearDown() override
    {
        CMSortSetCompare(nullptr);
        CMSortSetOptions(nullptr);
        FormulaTest::TearDown();
    }
    static uint32_t Sort(CMCellAddr first, CMCellAddr last, std::vector<uint8_t> keys)
    {
        CMRefRecord range;
        CMRefMakeRange(&range, first, last);
        const uint8_t* table = keys.data();
        return CMDataSort(&range, &table, uint32_t(keys.size() / 2));
    }
    // The column as text: numbers, labels without prefix, blanks "_", "ERR", "NA".
    static std::vector<std::string> Column(uint32_t c, uint32_t first, uint32_t last)
    {
        std::vector<std::string> out;
        for (uint32_t r = first; r <= last; ++r) {
            CMCellView v;
            CMCellViewAt(A(c, r), &v);
            switch (v.kind) {
            case kCMViewNumber:
                out.push_back(std::to_string(int(v.number)));
                break;
            case kCMViewPacked:  // plain integers here: no scale in the low bits
                out.push_back(std::to_string(int(v.word >> 6)));
                break;
            case kCMViewLabel:
                out.push_back(v.text);
                break;
            case kCMViewErr:
                out.push_back("ERR");
                break;
            case kCMViewNA:
                out.push_back("NA");
                break;
            default:
                out.push_back("_");
            }
        }
        return out;
    }
    static void PutLabel(CMCellAddr a, const char* text) { ASSERT_EQ(CMPutLabel(a, text, '\''), 0u); }
    // The mixed column of the kind cases: rows 0 to 7.
    static void PutKinds(uint32_t c)
    {
        PutNumber(A(c, 0), 5);
        PutLabel(A(c, 1), "pear");
        ASSERT_EQ(CMPutError(A(c, 2), kCMValueErr), 0u);
        PutNumber(A(c, 3), -2);
        ASSERT_EQ(CMPutError(A(c, 4), kCMValueNA), 0u);
        // row 5 blank
        PutLabel(A(c, 6), "Apple");
        ASSERT_EQ(CMPutPacked(A(c, 7), 3u << 6), 0u);  // the packed integer 3
    }
};
