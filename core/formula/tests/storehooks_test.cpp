// Once the engine has started, the store compiles typed text and writes a cell's code back as
// text through it.
#include "testsupport/formula/eval_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"

namespace {

using StoreHooksTest = EvalTest;

TEST_F(StoreHooksTest, TypedTextIsCompiledAndShownByTheEngine)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    const CMCellAddr cell = CMAddrMake(2, 0, 0);
    uint32_t offset = 0;
    ASSERT_EQ(CMFormulaCompileStore(cell, "+A1*2+$A$1", &offset), 0u);
    char text[64];
    int32_t n = CMFormulaDecompile(cell, text, sizeof text);
    ASSERT_GT(n, 0);
    EXPECT_STREQ(text, "+A1*2+$A$1");
    EXPECT_EQ(std::string(text, size_t(n)), "+A1*2+$A$1");
    EXPECT_EQ(CMFormulaCompileStore(cell, "+A1*", &offset), 0xFFFFFFFFu) << "a syntax error";
    EXPECT_EQ(offset, 4u);
    EXPECT_EQ(CMFormulaDecompile(cell, text, 4), int32_t(kCMErrFormulaTooLong));
}

}  // namespace
