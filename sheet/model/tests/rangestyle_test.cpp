// Text-style and fill properties of ranges of cells: uniform and mixed reads, sets over every
// cell, the solid pattern for pattern 0, the read-only document, and the decimals of a block's
// number format.
#include "cellengine/cedoc.h"
#include "cellengine/cefmtword.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/shrangestyle.h"
#include "sheet/model/tests/sheets_fixture.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/w32files/private_registry.h"
#include "udf/uftool.h"

namespace {

// Sends property requests for blocks of cells and checks both the value and the flags that come
// back. One TKValue serves each request: it carries the new setting in or the answer out, and its
// flags mark an answer as mixed or read-only. The request kind decides between reading and
// setting, and the fill and text functions do not accept the same kind for a set. The decimals
// test also registers a number-format tool that outlives no test, so it has to be withdrawn again.
constexpr uint32_t kFillColor = 0x01000802;  // FillBGColor
constexpr uint32_t kFillPattern = 0x01000800;
constexpr uint32_t kTextAlign = 0x01000A0C;  // member 12 of the text-style trait

class RangeStyle : public SheetsTest {
protected:
    RangeStyle() : SheetsTest(2, 1, true) {}
    TKValue Number(uint32_t n)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, n, kTKValLong);
        return v;
    }
    TKValue Read(bool fill, const SHCadbBlock& b, uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        (fill ? SHRangeFillRequest : SHRangeTextStyleRequest)(ws_, b, &v, id, kSHRequestRead);
        return v;
    }
};

TEST_F(RangeStyle, AMixedBlockAnswersItsFirstCellMarkedMixed)
{
    // The block covers nine cells, columns and rows 1 to 3, and the corner is its first cell.
    const SHCadbBlock block = SHBlock(0, 1, 1, 0, 3, 3), corner = SHBlock(0, 1, 1, 0, 1, 1);
    TKValue red = Number(5);
    // Only one of the nine cells gets 5, so the block read returns 5 from its first cell with the
    // mixed mark. Setting the whole block to 5 below clears the mark.
    SHRangeFillRequest(ws_, corner, &red, kFillColor, kSHRequestSet);
    TKValue mixed = Read(true, block, kFillColor);
    EXPECT_EQ(uint32_t(mixed.payload), 5u);
    EXPECT_EQ(mixed.flags, kTKValMixed);
    TKValue one = Read(true, corner, kFillColor);
    EXPECT_EQ(uint32_t(one.payload), 5u);
    EXPECT_EQ(one.flags, 0);
    SHRangeFillRequest(ws_, block, &red, kFillColor, kSHRequestSet);
    EXPECT_EQ(Read(true, block, kFillColor).flags, 0);

    // A pattern of 0 is stored as the solid pattern.
    TKValue none = Number(0);
    SHRangeFillRequest(ws_, block, &none, kFillPattern, kSHRequestSet);
    EXPECT_EQ(uint32_t(Read(true, block, kFillPattern).payload), 2u);

    // The text part sets with kind 32 only.
    TKValue right = Number(2);
    // Unlike the fill function, this one leaves the cells as they were for this kind and raises no
    // error, so a caller using the wrong kind sees nothing happen.
    SHRangeTextStyleRequest(ws_, block, &right, kTextAlign, kSHRequestSet);
    EXPECT_NE(uint32_t(Read(false, block, kTextAlign).payload), 2u);
    SHRangeTextStyleRequest(ws_, block, &right, kTextAlign, kSHRequestObject);
    EXPECT_EQ(uint32_t(Read(false, block, kTextAlign).payload), 2u);
}

TEST_F(RangeStyle, AReadOnlyDocumentAnswersReadOnlyAndRefusesSets)
{
    const SHCadbBlock block = SHBlock(0, 0, 0, 0, 2, 2);
    book_->flags |= 0x100;
    TKValue read = Read(true, block, kFillColor);
    EXPECT_EQ(read.flags & 0x0C, 0x08);
    uint32_t before = uint32_t(read.payload);
    // One more than the present colour, so a set that went through would show in the last read.
    TKValue blue = Number(before + 1);
    TKCaught refused = TKCatch([&] { SHRangeFillRequest(ws_, block, &blue, kFillColor, kSHRequestSet); });
    EXPECT_EQ(refused.code, uint32_t(kSHErrReadOnly));
    EXPECT_EQ(uint32_t(Read(true, block, kFillColor).payload), before);
    // The read-only bit sits in the shared document state, so it is cleared again before teardown.
    book_->flags &= ~0x100u;
}

TEST_F(RangeStyle, TheDecimalsOfABlocksFormat)
{
    // The catalogue of the number formats, as the UDF tool registers it.
    PrivateRegistry registry;
    auto* formats = new (kTKAllocUnmanaged, kTKGeneralPool) UFcUdfFmtDB(nullptr, 0);
    CESetNumberFormatTool(&formats->numberFormat);
    const SHCadbBlock block = SHBlock(0, 0, 0, 0, 1, 1);
    int32_t decimals = 0;
    // A uniform block returns true even when its format has no decimals; the caller has to
    // recognise -2 as that answer and not as a count.
    EXPECT_TRUE(SHBlockFormatDecimals(ws_->renderer, block, &decimals));
    EXPECT_EQ(decimals, -2);  // the general format takes none
    // The low bits of a fixed format's code carry its decimals, so kind fixed with 3 reads back as
    // 3.
    SHFormatChange fixed{0xFFFFFFFF, kCEKindFixed | 3, 0, 0};
    cadb_->formatLayer->SetSheets(0, 0, 0, 0, 1, 1, &fixed, false, false, false, false);
    EXPECT_TRUE(SHBlockFormatDecimals(ws_->renderer, block, &decimals));
    EXPECT_EQ(decimals, 3);
    SHFormatChange two{0xFFFFFFFF, kCEKindFixed | 2, 0, 0};
    // Changes one cell of the four to two decimals. The block no longer agrees, so the answer is
    // false. The 3 left in the variable is both the first cell's count and the earlier result, so
    // the return value must be checked before the number is used.
    cadb_->formatLayer->SetSheets(0, 1, 1, 0, 1, 1, &two, false, false, false, false);
    EXPECT_FALSE(SHBlockFormatDecimals(ws_->renderer, block, &decimals));
    EXPECT_EQ(decimals, 3);
    // Withdrawn before the delete, or the registered pointer would refer to freed memory.
    CESetNumberFormatTool(nullptr);
    delete formats;
}

}  // namespace
