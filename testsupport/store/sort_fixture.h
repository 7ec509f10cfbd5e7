// The store's data sort with an order of values lent to it, over a fixture that started the
// store (Started): sorting a range of the first sheet by keys, and the column as text.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmsort.h"
#include "framework/kernel/tkcodepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

template <class Started>
class DataSortTest : public Started {
protected:
    virtual CMSortValueCompare Order() const = 0;  // the order of values the sort is lent
    void SetUp() override
    {
        Started::SetUp();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 1252, ""), 0);
        CMSortSetCompare(Order());
        CMSortSetOptions(nullptr);
    }
    void TearDown() override
    {
        CMSortSetCompare(nullptr);
        CMSortSetOptions(nullptr);
        Started::TearDown();
    }
    static CMCellAddr At(uint32_t column, uint32_t row) { return CMAddrMake(column, row, 0); }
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
            CMCellViewAt(At(c, r), &v);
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
    static void PutValue(CMCellAddr a, double d) { ASSERT_EQ(CMPutNumber(a, &d), 0u); }
    // The mixed column of the kind cases: rows 0 to 7.
    static void PutKinds(uint32_t c)
    {
        PutValue(At(c, 0), 5);
        PutLabel(At(c, 1), "pear");
        ASSERT_EQ(CMPutError(At(c, 2), kCMValueErr), 0u);
        PutValue(At(c, 3), -2);
        ASSERT_EQ(CMPutError(At(c, 4), kCMValueNA), 0u);
        // row 5 blank
        PutLabel(At(c, 6), "Apple");
        ASSERT_EQ(CMPutPacked(At(c, 7), 3u << 6), 0u);  // the packed integer 3
    }
};
