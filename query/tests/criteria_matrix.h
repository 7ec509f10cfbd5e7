// Criteria matrices for the tests: made with an entry "=" and a value text at each place, and
// read back as "row,column:value" texts in column order.
#pragma once

#include "core/dbase/dqc/dqc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// A matrix built here belongs to the caller, who deletes it with DQC_DeleteMatrix. Filling and
// reading both count rows and columns from 1, so a list of places can be compared directly with
// the texts read back.
struct CriteriaPlace {
    uint32_t row, column;
    const char* value;
};

inline uint32_t CriteriaMatrix(std::initializer_list<CriteriaPlace> places, uint32_t rows, uint32_t columns)
{
    uint32_t m = 0;
    EXPECT_EQ(DQC_CreateMatrix(81, &m, rows, columns), 0u);
    // The sizes given at creation only reserve room; rows and columns must be added before a cell
    // can be set.
    for (uint32_t r = 0; r < rows; ++r) DQC_AddRow(m, 0);
    for (uint32_t k = 0; k < columns; ++k) DQC_AddColumn(m, 0);
    for (const CriteriaPlace& p : places) {
        DQACritEntry e{};
        std::snprintf(e.op, sizeof e.op, "=");
        e.rightKind = kDQATextOperand;
        e.rightValue = reinterpret_cast<uintptr_t>(p.value);
        EXPECT_EQ(DQC_SetDQACell(m, p.row, p.column, &e), 0u);
    }
    return m;
}

inline std::vector<std::string> CriteriaCells(uint32_t m)
{
    uint32_t tag, rows, columns, rowRoom, columnRoom;
    DQC_GetMatrixInfo(m, &tag, &rows, &columns, &rowRoom, &columnRoom);
    std::vector<std::string> out;
    // Columns run outermost: a at 1,1, c at 1,2 and b at 2,1 come back as "1,1:a", "2,1:b",
    // "1,2:c".
    for (uint32_t c = 1; c <= columns; ++c)
        for (uint32_t r = 1; r <= rows; ++r) {
            DQACritEntry e{};
            char value[64] = {};
            // Places without a text entry are left out.
            if (DQC_GetDQACellInfo(m, r, c, &e) || e.rightKind != kDQATextOperand) continue;
            // The second read puts the text into this buffer, so values must fit 64 bytes with
            // their terminator.
            e.rightValue = reinterpret_cast<uintptr_t>(value);
            DQC_GetDQACell(m, r, c, &e);
            out.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + value);
        }
    return out;
}
