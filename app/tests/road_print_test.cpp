// Printing as a person reaches it: a workbook's print settings set by id on the document, saved
// with File > Save and opened again, come back equal, made by the PRINT tool's factory.
#include "road_fixture.h"

#include "print/prsetobj.h"

#include <algorithm>
#include <iterator>

namespace {

void SetNumber(TKcObject* doc, uint32_t id, int32_t number)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(number), kTKValLong);
    EXPECT_FALSE(TKCatch([&] { TKSetById(doc, 0, id, &v, 0); })) << std::hex << id;
    TKValueClear(&v);
}

void SetText(TKcObject* doc, uint32_t id, const char* text)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, text, 0);
    EXPECT_FALSE(TKCatch([&] { TKSetById(doc, 0, id, &v, 0); })) << std::hex << id;
    TKValueClear(&v);
}

TEST_F(RoadTest, PrintSettingsSetByIdComeBackFromTheFile)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    TKcObject* doc = Documents()[0];
    SetNumber(doc, kPRPropCopies, 2);
    SetNumber(doc, kPRPropPrintPagesTo, 7);
    SetNumber(doc, kPRPropLeftMargin, 1080);
    SetNumber(doc, kPRPropOrientation, 257);
    SetNumber(doc, kPRPropFitToPage, 257);
    SetNumber(doc, kPRPropGridLinesPrint, 1);
    SetNumber(doc, kVRDPropPrintWhat, 258);
    SetText(doc, kPRPropHeaderCenter, "Quarterly figures");
    SetText(doc, kPRPropFooterRight, "Page #");
    PRcSetObj* settings = PRSettingsOf(doc);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->kind, kPRKindWorking);
    ASSERT_NE(settings->tool, nullptr) << "made by the PRINT tool's factory";
    uint16_t pages[kPRPageNumbers];
    int32_t measures[kPRMeasures];
    std::copy(std::begin(settings->pages), std::end(settings->pages), pages);
    std::copy(std::begin(settings->measures), std::end(settings->measures), measures);
    const uint32_t options = settings->options;
    const int32_t heights[2] = {settings->headerHeight, settings->footerHeight};
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("5");
    ASSERT_TRUE(SaveAs("printset.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/printset.vyn"));
    ASSERT_EQ(Documents().size(), 1u);
    PRcSetObj* back = PRSettingsOf(Documents()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, kPRKindWorking);
    for (int i = 0; i < kPRPageNumbers; ++i) EXPECT_EQ(back->pages[i], pages[i]) << "page number " << i;
    for (int i = 0; i <= kPRPaperWidth; ++i) EXPECT_EQ(back->measures[i], measures[i]) << "measure " << i;
    EXPECT_EQ(back->options, options);
    EXPECT_EQ(back->orientation, 257);
    EXPECT_EQ(back->fitToPage, 257);
    EXPECT_EQ(back->printWhat, 258);
    EXPECT_EQ(back->headerHeight, heights[0]);
    EXPECT_EQ(back->footerHeight, heights[1]);
    EXPECT_STREQ(back->Text(1), "Quarterly figures");
    EXPECT_STREQ(back->Text(5), "Page #");
    EXPECT_EQ(back->Text(0), nullptr);
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 5) << "the cells load with the settings";
}

}  // namespace
