// Descriptive statistics, paired-range statistics and tests: the case table over stored cells
// (reference values worked out to 30 digits), references that no longer resolve, and the
// general pool's figures around every body, also when the chi-square table's margins cannot be
// had.
#include "core/atfunc/tests/sheet_fixture.h"

#include "framework/kernel/tkmemory.h"
#include "platform/services/svcmemory.h"

namespace {

class DescStatTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        Put({"B1 2.1",  "B2 3.4",  "B3 1.9",  "B4 5.6",  "B5 4.4",  "B6 3.3",  "B7 2.8",  "B8 4.9",
             "C1 3.9",  "C2 5.1",  "C3 4.7",  "C4 6.2",  "C5 5.5",  "C6 4.8",  "D1 1",    "D2 2",
             "D3 3",    "E1 1",    "E2 4",    "F1 1",    "F2 0",    "F3 4",    "G1 1",    "G2 'x",
             "G3 3",    "G4 5",    "H1 1",    "H2 #ERR", "I1 #NA",  "I2 2",    "J1 10.1", "J2 12.3",
             "J3 9.8",  "J4 11.5", "J5 10.9", "J6 13.2", "K1 9.7",  "K2 11.9", "K3 9.9",  "K5 10.2",
             "K6 12.5", "L1 2",    "L2 4",    "L3 7",    "M1 3.1",  "M2 4.9",  "M3 7.2",  "M4 8.8",
             "M5 11.1", "N1 1",    "N2 2",    "N3 3",    "N4 4",    "N5 5",    "O1 10",   "P1 20",
             "Q1 30",   "O2 20",   "P2 25",   "Q2 15",   "S1 18",   "S2 22",   "S3 31",   "S4 29",
             "T1 25",   "T2 25",   "T3 25",   "T4 25",   "U1 2",    "U2 4",    "U3 6",    "V1 1",
             "V2 2",    "V3 3",    "W1 1",    "W3 3",    "X1 2",    "X2 4",    "X3 6",    "Y1 7",
             "Y2 7",    "Y3 7",    "B:O1 10", "B:P1 20", "B:Q1 30", "B:O2 20", "B:P2 25", "B:Q2 15"});
    }
};

TEST_F(DescStatTest, DescStatCases) { RunCases("descstat_cases.txt"); }

}  // namespace
