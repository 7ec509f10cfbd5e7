// Text and layouts with the fixed-metric backend: widths and fits are whole and the same on
// every machine (a 10-point character is 8 by 16 pixels on the screen).
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        W32SetTextBackend(W32TextBackend::FixedMetric);
        styles = WSMInit(1);
        ctx = WGLGetSysContext(styles);
        static const char face[] = "DejaVu Sans";
        const WSMELEMVALUE list[] = {
            {kWsmFace, reinterpret_cast<intptr_t>(face)}, {kWsmPoints, 10}, {WSM_END, 0}};
        WSMElemSetMulti(styles, &plain, list, 1);
        WSMRegisterDefaultStyle(styles, plain);
    }
    void TearDown() override
    {
        WSMTerm(styles);
        W32SetTextBackend(W32TextBackend::Pango);
    }
    WSMID With(uint16_t element, intptr_t value)
    {
        WSMID id = plain;
        WSMElemSet(styles, &id, element, value, 0);
        return id;
    }
    WSMHANDLE styles = 0;
    WGLHCTX ctx = 0;
    WSMID plain = WSM_PLAIN;
};

TEST_F(Text, ExtentsMetricsAndDimensionsAreWhole)
{
    int32_t w = 0, h = 0;
    ASSERT_EQ(WGLGetTextExtentPoint(ctx, "abc", 3, plain, &w, &h), kWglOk);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);
    WGLTEXTMETRICS tm{};
    WGLGetTextMetrics(ctx, plain, &tm);
    EXPECT_EQ(tm.height, 16);
    EXPECT_EQ(tm.aveCharWidth, 8);
    // The measuring style of the system context comes from WSMApplyTextID.
    WSMTEXTATTRS attrs{};
    WSMApplyTextID(styles, With(kWsmWrap, 1), &attrs);
    EXPECT_EQ(attrs.wrap, 1);
    EXPECT_EQ(attrs.points, 10);
    int32_t lines = 0, lineHeight = 0;
    lines = WGLGetTextDimensions(ctx, "one two three", -1, 8 * 8, &w, &h, &lineHeight);
    EXPECT_EQ(lines, 2);  // "one two" and "three"
    EXPECT_EQ(w, 7 * 8);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(lineHeight, 16);
    WSMApplyTextID(styles, plain, &attrs);
    EXPECT_EQ(WGLGetTextDimensions(ctx, "one two three", -1, 8 * 8, &w, &h, &lineHeight), 1u);
    EXPECT_EQ(WGLGetTextDimensions(ctx, "", 0, 0, &w, &h, &lineHeight), 0u);
    EXPECT_EQ(h, 16);
    // Zoomed cell geometry zooms the text with it.
    WGLSetZoomMode(ctx, 1);
    WGLSetGlobalScale(ctx, 0x20000, 0x20000, nullptr, nullptr, 1);
    WGLGetTextExtentPoint(ctx, "abc", 3, plain, &w, &h);
    EXPECT_EQ(w, 48);
    WGLSetGlobalScale(ctx, 0x10000, 0x10000, nullptr, nullptr, 1);
    WGLSetZoomMode(ctx, 0);
}

TEST_F(Text, PrinterDataMeasuresAsPrintedInTheContextsUnits)
{
    WGLDCDATADESC desc{};
    WGLHDCDATA data = WGLCreateDCData(&desc, 0x201), cell = 0;
    WGLReferenceDCData(&cell, data);
    WGLSetupDCData(ctx, data, 1);
    EXPECT_EQ(WGLGetDCData(ctx), data);
    int32_t w = 0, h = 0;
    WGLGetTextExtentPoint(ctx, "abcdefghij", 10, plain, &w, &h);
    // 300 dpi: a character is 25 pixels, ten of them 250, which is 80 screen pixels.
    EXPECT_EQ(w, 80);
    int32_t raw = 0;
    WGLGetRawTextExtentPoint(ctx, "abcdefghij", 10, plain, &raw, &h);
    EXPECT_EQ(raw, 80);
    WGLSetupDCData(ctx, 0, 1);
    WGLReferenceDCData(&cell, 0);
    // Without a printer the context's own device data measures as the screen does.
    WGLHDCDATA own = WGLGetDCData(ctx);
    ASSERT_NE(own, 0u);
    EXPECT_NE(own, data);
    WGLSetupDCData(ctx, own, 1);
    WGLGetTextExtentPoint(ctx, "abc", 3, plain, &w, &h);
    EXPECT_EQ(w, 24);
    WGLSetupDCData(ctx, 0, 1);
}

TEST_F(Text, LayoutsPlaceNumbersWholeOrNotAtAll)
{
    WGLHLAYOUT layout = WGLCreateLayout(ctx, 2);
    WGLInitLayout(layout, 0, 20, 0, ctx);
    WGLSetLayoutBatchMode(layout, 1);
    WGLSetLayoutStyle(layout, plain);
    WGLRECT cell{0, 0, 40, 20}, box{};
    // General alignment: numbers to the right, labels to the left.
    EXPECT_EQ(WGLPopulateLayout(layout, "12.5", -1, &cell, 82, &box), 1u);
    EXPECT_EQ(box.x1, 8);
    EXPECT_EQ(box.x2, 40);
    EXPECT_EQ(WGLPopulateLayout(layout, "123456", -1, &cell, 82, &box), 0u);  // 48 > 40: asterisks instead
    EXPECT_EQ(WGLCalcAvailableDistance(layout, &cell) / WGLGetLayoutCharWidth(layout, 2), 5);
    EXPECT_EQ(WGLPopulateLayout(layout, "label", -1, &cell, 18, &box), 1u);
    EXPECT_EQ(box.x1, 0);
    WGLSetLayoutStyle(layout, With(kWsmAlign, 3));
    EXPECT_EQ(WGLPopulateLayout(layout, "ab", -1, &cell, 18, &box), 1u);
    EXPECT_EQ(box.x1, 12);
    // A spilling label cut at its right neighbour.
    WGLSetLayoutStyle(layout, plain);
    EXPECT_EQ(WGLPopulateLayout(layout, "a long label", -1, &cell, 18, &box), 1u);
    WGLRECT stop{0, 0, 60, 20};
    WGLTruncateLayout(layout, &stop, 1);
    WGLRUNINFO run{};
    ASSERT_EQ(WGLGetRunInfo(layout, -1, &run), kWglOk);
    EXPECT_EQ(std::string(run.text, static_cast<size_t>(run.length)), "a long ");
    EXPECT_EQ(run.box.x2, 56);
    // Words wrap into lines down the rectangle in a style that wraps; in one that does not,
    // the text stays on its line and reaches beyond the rectangle.
    WGLInitLayout(layout, 0, 40, 0, 0);
    WGLRECT tall{0, 0, 64, 48};
    EXPECT_EQ(WGLPopulateLayout(layout, "one two three", -1, &tall, 33, &box), 1u);
    EXPECT_EQ(box.x2, 13 * 8);
    WGLSetLayoutStyle(layout, With(kWsmWrap, 1));
    EXPECT_EQ(WGLPopulateLayout(layout, "one two three", -1, &tall, 33, nullptr), 2u);
    WGLSetLayoutStyle(layout, plain);
    WGLLAYOUTATTRS attrs{};
    WGLGetLayoutAttributes(layout, &attrs);
    EXPECT_EQ(attrs.word[WGL_LA_DIGIT_WIDTH], 8);
    EXPECT_EQ(attrs.word[WGL_LA_EVEN_DIGITS], 1);
    const char* seps[] = {".", ",", "-"};
    int32_t widths[3];
    WGLGetTextWidthEx2(layout, seps, 3, widths);
    EXPECT_EQ(widths[2], 8);
    WGLDestroyLayout(layout);
}

TEST(Fonts, ListsNameTheFacesAndSizes)
{
    WGLHCTX ctx = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0), 0, 0);
    char names[2048];
    int32_t n = WGLGetFontList(ctx, names, sizeof names);
    EXPECT_GE(n, 2);  // Arial, which styles resolve, and the DejaVu faces
    bool dejavu = false;
    for (const char* p = names; *p; p += std::strlen(p) + 1) dejavu |= std::string(p).rfind("DejaVu", 0) == 0;
    EXPECT_TRUE(dejavu);
    int32_t sizes[100];
    EXPECT_GT(WGLGetFontSizeList(ctx, "DejaVu Sans", sizes, 100), 10);
    EXPECT_EQ(WGLGetFontSizeList(ctx, "DejaVu Sans", sizes, 2), 2);
    WGLDestroyContext(ctx);
}

}  // namespace
