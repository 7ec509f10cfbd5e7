// The print settings by id: the option bits with their defaults, the read-only bits and style
// ids, and the title ranges as objects.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkvalue.h"
#include "print/prsettings.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

namespace {

class PrintSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        PRRegisterMembers();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcPrintSettings(0);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous_);
        delete settings_;
        PRUnregisterMembers();
    }
    // The value read by id (payload), or the code raised.
    uintptr_t Get(uint32_t id, uint32_t* code = nullptr)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKCaught caught = TKCatch([&] { TKInvokeById(settings_, 0, id, &v, 0); });
        if (code) *code = caught ? caught.code : 0;
        uintptr_t payload = v.payload;
        TKValueClear(&v);
        return payload;
    }
    uint32_t Set(uint32_t id, uintptr_t payload, uint8_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, payload, type);
        TKCaught caught = TKCatch([&] { TKSetById(settings_, 0, id, &v, 0); });
        TKValueClear(&v);
        return caught ? caught.code : 0;
    }

    PRcPrintSettings* settings_ = nullptr;
    TKErrorReportHook previous_ = nullptr;
};

TEST_F(PrintSettings, OptionBitsStartAtTheirDefaultsAndChangeById)
{
    const struct {
        uint32_t id;
        uintptr_t value;
    } kDefaults[] = {
        {kPRPropAllPagesPrint, 1},     {kPRPropGridLinesPrint, 0},
        {kPRPropSheetDataPrint, 1},    {kPRPropChartsPicturesAndDrawPrint, 1},
        {kPRPropFormulasPrint, 0},     {kPRPropCellCommentsPrint, 0},
        {kPRPropSheetFramePrint, 0},   {kPRPropCollectionsOnSeparatePages, 1},
        {kPRPropOutlineFramePrint, 0},
    };
    for (const auto& d : kDefaults) EXPECT_EQ(Get(d.id), d.value) << std::hex << d.id;
    EXPECT_EQ(Set(kPRPropFormulasPrint, 1, kTKValBool), 0u);
    EXPECT_EQ(Set(kPRPropCollectionsOnSeparatePages, 0, kTKValBool), 0u);
    EXPECT_EQ(Get(kPRPropFormulasPrint), 1u);
    EXPECT_EQ(Get(kPRPropCollectionsOnSeparatePages), 0u);
    EXPECT_TRUE(settings_->Option(kPRPropFormulasPrint));
    EXPECT_FALSE(settings_->Option(kPRPropGridLinesPrint));
}

TEST_F(PrintSettings, StyleIdsAndThePrintersPaperAreReadOnly)
{
    EXPECT_EQ(Get(kPRPropFormulaFontSID), kPRFormulaFontSID);
    EXPECT_EQ(Get(kPRPropCellNotesFontSID), kPRCellNotesFontSID);
    EXPECT_EQ(Set(kPRPropFormulaFontSID, 3, kTKValLong), uint32_t(kTKErrReadOnly));
    EXPECT_EQ(Set(kPRPropAllPagesPrint + 12, 1, kTKValBool), uint32_t(kTKErrReadOnly));
    EXPECT_EQ(Get(kPRPropFormulaFontSID), kPRFormulaFontSID);
}

TEST_F(PrintSettings, TitleRangesAreHeldUntilCleared)
{
    auto* titles = new (kTKAllocUnmanaged, kTKGeneralPool) PRcPrintSettings(0);  // any safe object
    EXPECT_EQ(Get(kPRPropRowTitleRange), 0u);
    TKPtrAssign(&settings_->rowTitles, titles);
    EXPECT_EQ(Get(kPRPropRowTitleRange), reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(titles)));
    TKValue empty;
    TKValueInitRecord(&empty);
    TKSetById(settings_, 0, kPRPropRowTitleRange, &empty, 0);
    EXPECT_EQ(settings_->rowTitles.object, nullptr);
    EXPECT_EQ(Get(kPRPropRowTitleRange), 0u);
    delete titles;
}

}  // namespace
