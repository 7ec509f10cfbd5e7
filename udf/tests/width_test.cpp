// Width units, font sizes and style properties, the measuring context, and numbers fitted to
// narrow cells, measured with the fixed-metric text backend (a 10-point character is 8 pixels
// wide on the 96-dpi screen).
#include "udf/ufwidth.h"

#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives each test its own style table, a system context and a 10-point default style. With 8
// pixels to a character, the pixel widths in the tests can be read as character counts: 40 is
// five, 48 is six.
class WidthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        FMNStackInit();
        // The backend is chosen before the styles and the context are made, so that the expected
        // widths do not depend on the fonts of the machine.
        W32SetTextBackend(W32TextBackend::FixedMetric);
        styles_ = WSMInit(1);
        ctx_ = WGLGetSysContext(styles_);
        static const char face[] = "DejaVu Sans";
        const WSMELEMVALUE list[] = {
            {kWsmFace, reinterpret_cast<intptr_t>(face)}, {kWsmPoints, 10}, {WSM_END, 0}};
        WSMElemSetMulti(styles_, &plain_, list, 1);
        WSMRegisterDefaultStyle(styles_, plain_);
    }
    void TearDown() override
    {
        WSMTerm(styles_);
        // The backend is set for the whole process, not for one style table, so it is put back for
        // tests that run later.
        W32SetTextBackend(W32TextBackend::Pango);
        TKMMTerm();
    }

    // The result of one fitting. A length of 0 goes with an empty text and means that no form of
    // the number fits.
    struct Fit {
        std::string text;
        uint32_t length;
        int32_t right;  // the drawing rectangle's right edge afterwards
    };
    // Fits the formatted text of x into available pixels (alignment, format word).
    Fit FitNumber(double x, const char* shown, int32_t available, bool keepZeros = false,
                  uint32_t word = 0x02, uint32_t alignment = 0)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        char text[kCETextRoom];
        std::strcpy(text, shown);
        // The rectangle's right edge starts at 100, the figure against which the alignment test
        // states its shifts.
        CECellLayout layout{ctx_, plain_, alignment, 0, {0, 0, 100, 16}, false};
        // Whether the number is in exponent form is read off the shown text, so a case has to
        // write its exponent with a capital E.
        bool exponential = std::strchr(shown, 'E') != nullptr;
        char sign = x < 0 ? '-' : '+';
        uint32_t n = CEFitNumberToWidth(&layout, text, uint32_t(std::strlen(text)), &v, exponential,
                                        CEDecimalExponent(&v), sign, word, available, keepZeros);
        return {n ? std::string(text, n) : "", n, layout.rect.x2};
    }

    WSMHANDLE styles_ = 0;
    WGLHCTX ctx_ = 0;
    WSMID plain_ = WSM_PLAIN;
};

TEST_F(WidthTest, UnitsConvertAsTheirTablesSay)
{
    const std::pair<int32_t, int32_t> gru[] = {{17, 1}, {9, 1}, {8, 0}, {174, 10}, {0, 0}, {-9, 0}};
    // The results agree with units / 17.4 rounded to the nearest: 9 gives 0.52 and so 1, 8 gives
    // 0.46 and so 0. A width of -9 gives 0.
    for (auto [units, chars] : gru) EXPECT_EQ(CEGruToChars(units), chars) << units;
    // The fraction is dropped, not rounded: 10 * 26.56 = 265.6 gives 265.
    EXPECT_EQ(CEScaleBy2656(10), 265u);
    EXPECT_EQ(CEScaleBy2656(100), 2656u);
    const std::pair<uint32_t, uint32_t> columns[] = {{0, 0},  {1, 1},     {2, 2},     {3, 4},     {4, 5},
                                                     {8, 10}, {212, 254}, {213, 255}, {255, 255}, {300, 255}};
    // The table agrees with n * 1.2 rounded and capped at 255: 3 gives 3.6 and so 4, 212 gives
    // 254.4 and so 254, and 213 already meets the cap.
    for (auto [n, chars] : columns) EXPECT_EQ(CEColumnWidthChars(n), chars) << n;
    // 17.4 graphic units at 1440 a inch on the 96-dpi screen.
    EXPECT_EQ(CECharsToLogical(ctx_, 10), 12);
    // 100 characters are 1740 units, and 1740 * 96 / 1440 = 116. Ten characters come to 11.6
    // pixels, hence the 12 above.
    EXPECT_EQ(CECharsToLogical(ctx_, 100), 116);
    EXPECT_EQ(CEColumnCharsToLogical(ctx_, 300), CECharsToLogical(ctx_, 255));
    EXPECT_EQ(CEClampToMaxWidth(ctx_, 100000), CECharsToLogical(ctx_, 255));
    EXPECT_EQ(CEClampToMaxWidth(ctx_, 20), 20);
    EXPECT_EQ(CEStyleFontPoints(styles_, plain_), 10);
    WSMID big = plain_;
    WSMElemSet(styles_, &big, kWsmPoints, 24, 0);
    EXPECT_EQ(CEStyleFontPoints(styles_, big), 24);
}

TEST_F(WidthTest, NumbersTooWideKeepTheDecimalsThatFit)
{
    // One fitting: the number, its text at full length, the room in pixels and the expected
    // result. For example, 48 pixels hold six characters, so 1.23456789 is rounded to 1.2346, and
    // -1.23456 to -1.235 because the sign takes a place too.
    struct Case {
        double x;
        const char* shown;
        int32_t available;
        bool keepZeros;
        uint32_t word;
        const char* fitted;
    };
    const Case cases[] = {
        {1.5, "1.5", 40, false, 0x02, "1.5"},  // fits as it is
        {1.23456789, "1.23456789", 48, false, 0x08, "1.2346"},
        {1.23456789, "1.23456789", 40, false, 0x08, "1.235"},  // five characters less
        {1.5, "1.500000", 40, false, 0x06, "1.5"},  // trailing zeros go
        {1.5, "1.500000", 40, true, 0x06, "1.500"},
        {-1.23456, "-1.23456", 48, false, 0x05, "-1.235"},
        {123456789, "123456789", 40, false, 0x00, ""},  // an integer wider than the cell
        {123456.5, "123456.5", 56, false, 0x01, "123457"},  // the integer part alone
        {0.000123, "0.000123", 40, false, 0x06, ""},  // its first digit beyond the decimals left
        {0.000123, "0.000123", 40, true, 0x06, "0.000"},
        {1.23456789e20, "1.23456789E+020", 64, false, 0x18, "1.2E+020"},
        {9.99e20, "9.990E+020", 48, false, 0x13, "1E+021"},  // the rounding carry raises the exponent
        {-1.23456, "(1.23456)", 48, false, 0x205, "(1.23)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitNumber(c.x, c.shown, c.available, c.keepZeros, c.word).text, c.fitted)
            << c.shown << " in " << c.available;
}

TEST_F(WidthTest, TheAlignmentMovesTheDrawingEdgeAndWidensTheExcess)
{
    EXPECT_EQ(FitNumber(1.5, "1.5", 40).right, 100 - 7) << "a character width less one unit";
    EXPECT_EQ(FitNumber(-1.5, "(1.50)", 60, false, 0x202).right, 101) << "parentheses";
    EXPECT_EQ(FitNumber(1.5, "1.5", 40, false, 0x02, 5).right, 100) << "alignment 5 moves nothing";
    // Alignment 6 adds half a digit to the excess: here one decimal less.
    EXPECT_EQ(FitNumber(1.23456789, "1.23456789", 48, false, 0x08).text, "1.2346");
    // The text is 80 pixels wide, 32 too many, so four characters go and six stay. Half a digit
    // more makes the excess 36, which costs a fifth character.
    EXPECT_EQ(FitNumber(1.23456789, "1.23456789", 48, false, 0x08, 6).text, "1.235");
}

// The properties of the font-style bits: an object whose text part takes them by id.
constexpr uint32_t kTextTrait = 0x1000A00;
// Receives the property sets in the order they are made, so the comparisons also check the order
// and that nothing else was set. It has to be cleared before each call under test.
std::vector<std::pair<uint32_t, bool>> gSets;

class Styled : public TKcNRoot {
public:
    struct Part final : TKcMemberIface {
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason == kTKCallSet) gSets.push_back({call.id, TKValueLong(call.value) != 0});
        }
    };
    Styled() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        // The pointer travels as void*, so it is first converted to the interface that the caller
        // will take it for. The part is a member of the object and lives exactly as long.
        return id == kTextTrait ? static_cast<TKcMemberIface*>(&part) : CastTo(id);
    }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "Text"); }
    Part part;
};

TEST_F(WidthTest, FontStyleBitsSetTheirPropertiesById)
{
    static const uint32_t kBool[] = {TKTypeWord(1, kTKValBool)};
    static std::vector<TKPropertyEntry> properties;
    properties.clear();
    // Members 0 to 0x1F cover the highest one expected below, 0x19. The expected ids are
    // kTextTrait plus the member number.
    for (uint8_t m = 0; m < 0x20; ++m) properties.push_back({"Style", 0, {kTKMemberReadable, kBool[0]}, m});
    static TKClassTable classes[5] = {};
    // The address of the entries is taken only after the loop, since push_back may move them. The
    // vector and the tables are static because the registry is given pointers to them.
    classes[4] = {nullptr, 0, properties.data(), uint16_t(properties.size()), nullptr, 0};
    static const TKToolTable tool = {5, classes};
    TKResetMemberRegistry();
    TKRegisterToolTable(0, &tool);
    auto* object = new (kTKAllocUnmanaged, kTKGeneralPool) Styled;

    using Sets = std::vector<std::pair<uint32_t, bool>>;
    gSets.clear();
    CESetFontStyleProps(object, 0, 1);
    EXPECT_EQ(gSets, (Sets{{0x1000A03, true}})) << "bit 0 alone";
    gSets.clear();
    CESetFontStyleProps(object, 1, 0x7);
    EXPECT_EQ(gSets, (Sets{{0x1000A04, true}, {0x1000A05, true}})) << "bits 1 and 2; bit 0 is not set";
    gSets.clear();
    // The old and new bits differ in 0x682 ^ 0x200 = 0x482, that is bits 1, 7 and 10, and all
    // three are cleared. Bit 9 is in both words and causes no call.
    CESetFontStyleProps(object, 0x682, 0x200);
    EXPECT_EQ(gSets, (Sets{{0x1000A04, false}, {0x1000A11, false}, {0x1000A19, false}}));
    gSets.clear();
    CESetFontStyleProps(object, 0x8, 0x8);
    EXPECT_TRUE(gSets.empty()) << "nothing changed";
    delete object;
    // Takes the test's table out of the registry again, so that later tests do not find it.
    TKResetMemberRegistry();
}

class Printer final : public CEPrintDevices {
public:
    void Invoke(TKMemberCall&) override {}
    WGLHDCDATA PrinterDeviceData(bool create) override
    {
        if (create) ++made;
        return data;
    }
    WGLHDCDATA data = 0;
    int made = 0;
};

TEST_F(WidthTest, TextIsMeasuredOnThePrinterTheViewsFrameOrTheWindowsSystemContext)
{
    Printer printer;
    EXPECT_EQ(PRPrinterAvailable(&printer), 0u);
    EXPECT_EQ(PRPrinterAvailable(nullptr), 0u);
    printer.data = 7;
    EXPECT_EQ(PRPrinterAvailable(&printer), 1u);
    EXPECT_EQ(printer.made, 0) << "asking makes nothing";

    // A second style table gives the frame a context apart from the window's, so the checks can
    // tell which of the two was used.
    WSMHANDLE other = WSMInit(1);
    WGLHCTX frameContext = WGLGetSysContext(other);
    auto* window =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcWindow(0, nullptr, nullptr, nullptr, 0, 0, 0, 10, 10, 0);
    auto* frame =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcWindow(0, nullptr, nullptr, nullptr, 0, 0, 0, 10, 10, 0);
    window->context = ctx_;
    frame->context = frameContext;
    EXPECT_EQ(CEMeasureContext(window, frame), WGLGetDCData(frameContext));
    // Without a usable frame the answer comes from the system context of the window's own style
    // table.
    EXPECT_EQ(CEMeasureContext(window, nullptr), WGLGetDCData(WGLGetSysContext(styles_)));
    frame->context = 0;
    EXPECT_EQ(CEMeasureContext(window, frame), WGLGetDCData(WGLGetSysContext(styles_)))
        << "a frame without a context";
    EXPECT_EQ(CEMeasureContext(nullptr, nullptr), 0u);
    // The context was only borrowed from the fixture, so the window gives it up before it is
    // deleted. The frame's field is already 0.
    window->context = 0;
    delete frame;
    delete window;
    // Ended only after the frame, which had borrowed a context of this style table, is gone.
    WSMTerm(other);
}

}  // namespace
