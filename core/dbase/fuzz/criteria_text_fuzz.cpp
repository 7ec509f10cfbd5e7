// Any bytes as the criteria of a data query over the query tests' table of six records: with
// the first byte even, the rest is criteria text compiled into a criteria matrix; odd, each line
// of the rest is one entry of a matrix written directly (its first byte the field and place,
// then the comparison up to a blank, then the value text). The matrix is run as an extract of
// the records' names: it finds at most the table's records or is refused with an error code.
#include "core/dbase/tests/query_fixture.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

// The query tests' table, made once per fuzzing process.
class Harness final : public QueryTest {
public:
    Harness()
    {
        SetUp();
        Put({"H20 'Name"});
    }
    void TestBody() override {}

    // The entries of a line each: field 1 + (bits 0-1), row 1 + bit 2, column 1 + bit 3.
    static uint32_t Entries(const std::string& text)
    {
        uint32_t matrix = 0;
        if (DQC_CreateMatrix(81, &matrix, 2, 2)) return 0;
        for (int i = 0; i < 2; ++i) DQC_AddRow(matrix, 0), DQC_AddColumn(matrix, 0);
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.empty()) continue;
            const auto place = uint8_t(line[0]);
            const size_t blank = line.find(' ', 1);
            const std::string op = line.substr(1, blank == std::string::npos ? 0 : blank - 1);
            const std::string value = blank == std::string::npos ? line.substr(1) : line.substr(blank + 1);
            DQACritEntry e{};
            e.leftKind = kDQAFieldHandleOperand;
            e.leftValue = 1 + (place & 3);
            std::strncpy(e.op, op.c_str(), sizeof e.op - 1);
            e.rightKind = kDQATextOperand;
            e.rightValue = reinterpret_cast<uintptr_t>(value.c_str());
            DQC_SetDQACell(matrix, 1 + ((place >> 2) & 1), 1 + ((place >> 3) & 1), &e);
        }
        return matrix;
    }

    void Run(const uint8_t* data, size_t size)
    {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        uint32_t matrix = 0;
        if (data[0] & 1)
            matrix = Entries(text);
        else if (DBEvalText(nullptr, MatrixFields, text.c_str(), 81, &matrix))
            Require(matrix == 0);
        if (!matrix) return;
        CMRefRecord output = Range("H20", "H30");
        DBCriteriaMatrices matrices{matrix, 0, nullptr, MatrixFields};
        DBQuery q = Query(&output, nullptr);
        q.criteriaKind = kDBCriteriaMatrices;
        q.matrices = &matrices;
        if (DBRunQueryOp(kDBQueryMatrixExtract, &q) == 0) Require(q.count <= 6);
        DQC_DeleteMatrix(&matrix);
        for (uint32_t row = 20; row < 30; ++row) CMCellErase(CMAddrMake(7, row, 0), 1);
        Require(FMNStackDepth() == 0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness;
    if (size < 1 || size > 4096) return 0;
    harness->Run(data, size);
    return 0;
}
