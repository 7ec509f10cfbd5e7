// The query tool's context cell and options: a second open leaves the first context, closing ends
// every criteria matrix made before it, and the first start writes the "Database Options"
// defaults, which later starts read back, out-of-range limits giving the defaults.
#include "query/tests/query_fixture.h"

#include "framework/kernel/tkregkey.h"
#include "testsupport/w32files/private_registry.h"

namespace {

class ToolTest : public DefinitionTest {};

TEST_F(ToolTest, ClosingTheContextEndsEveryMatrix)
{
    DCLContext* cell = nullptr;
    EXPECT_EQ(DQAOpenContext(nullptr, 0, &doc_), kDQAErrNoCell);
    ASSERT_EQ(DQAOpenContext(&cell, 0, &doc_), 0u);
    DCLContext* first = cell;
    EXPECT_EQ(DQAOpenContext(&cell, 0, &doc_), kDQAErrOpen);
    EXPECT_EQ(cell, first);
    // A matrix of the client's, and one that a definition holds.
    uint32_t loose = 0;
    ASSERT_EQ(DQC_CreateMatrix(81, &loose, 2, 2), 0u);
    std::swap(c_, cell);
    Define();
    Filter({{{"Region", "=", "east"}}});
    uint32_t held = c_->current->filter;
    std::swap(c_, cell);
    DQACloseContext(&cell);
    EXPECT_EQ(cell, nullptr);
    uint32_t tag, rows, columns, rc, cc;
    EXPECT_EQ(DQC_GetMatrixInfo(loose, &tag, &rows, &columns, &rc, &cc), kDQCBadHandle);
    EXPECT_EQ(DQC_GetMatrixInfo(held, &tag, &rows, &columns, &rc, &cc), kDQCBadHandle);
    EXPECT_EQ(DQC_AddRow(loose, 0), kDQCBadHandle);
    // Matrices made afterwards work again.
    uint32_t again = 0;
    ASSERT_EQ(DQC_CreateMatrix(81, &again, 1, 1), 0u);
    EXPECT_EQ(DQC_AddRow(again, 0), 0u);
    EXPECT_EQ(DQC_DeleteMatrix(&again), 0u);
}

TEST_F(ToolTest, TheFirstStartWritesTheOptionDefaults)
{
    PrivateRegistry registry;
    DQAOptions first = DQAReadOptions();
    EXPECT_EQ(first.bits, kDQAOptAutoRefresh | kDQAOptAutoConnect);
    EXPECT_EQ(first.externalLimit, 15u);
    EXPECT_EQ(first.onSheetLimit, 65535u);
    struct Case {
        uint16_t record;
        uint32_t value;
    } written[] = {{105, 0}, {106, 0}, {108, 1}, {109, 1}, {110, 0}, {112, 15}, {113, 65535}};
    for (const Case& k : written) {
        TKRegData data{};
        uint32_t size = 4;
        ASSERT_EQ(TKRegReadIfPresent(k.record, &data, &size), 1) << k.record;
        EXPECT_EQ(data.number, k.value) << k.record;
    }
    // Values a user changed are read; limits out of range give the defaults.
    Case changed[] = {{105, 1}, {108, 0}, {110, 1}, {112, 70000}, {113, 70000}};
    for (const Case& k : changed) {
        TKRegData data{};
        data.number = k.value;
        ASSERT_EQ(TKRegWrite(k.record, &data, 4, false), 1);
    }
    DQAOptions later = DQAReadOptions();
    EXPECT_EQ(later.bits, kDQAOptAllowUpdates | kDQAOptAutoConnect | kDQAOptLimitRecords);
    EXPECT_EQ(later.externalLimit, 15u);
    EXPECT_EQ(later.onSheetLimit, 65535u);
}

}  // namespace
