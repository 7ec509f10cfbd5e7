// Push-button faces painted on a memory surface one pixel to the drawing unit: the bevel's
// edges by pressed state, the caption box by country and caption font, the picture's shift,
// tabs shown as blanks, and one reference picture of the faces.
#include "draw/drbuttonface.h"

#include "draw/drgeometry.h"

#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwapp.h"
#include "platform/gfx/gfx.h"
#include "platform/win32/w32shim.h"
#include "testsupport/png/views_png.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Paints bevels and whole button faces onto a 640 x 160 memory surface and reads pixels back to
// see where each part landed. SetUp creates the app, the context and the style manager and
// prepares the face and caption styles; tests then change app_->country to steer the caption box.
// Paintings that reuse the same spot need Clear between them, since FirstMark and BoxOf scan
// whatever the surface holds. One test switches to twips and compares the whole surface with a
// stored picture; the tab test needs no surface.
constexpr int32_t kWidth = 640, kHeight = 160;
constexpr char kGulim[] = "\xB1\xBC\xB8\xB2";

// A 2 x 2 red picture through the clipboard, as pasted pictures come.
WGLHPIXMAP RedPicture(WGLHCTX ctx)
{
    // At 32 bits BI_RGB reads each value as 0x00RRGGBB, so this is pure red, the colour that BoxOf
    // is later asked for.
    const uint32_t pixels[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
    const size_t bytes = sizeof pixels;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + bytes);
    // The negative height means that the rows run from the top down. Two pixels of 4 bytes make a
    // row of 8, already a multiple of four, so the rows need no padding and the image takes 16
    // bytes.
    BITMAPINFOHEADER h{sizeof h, 2, -2, 1, 32, BI_RGB, static_cast<DWORD>(bytes), 0, 0, 0, 0};
    std::memcpy(dib.data(), &h, sizeof h);
    std::memcpy(dib.data() + sizeof h, pixels, bytes);
    HGLOBAL g = GlobalAlloc(0, dib.size());
    std::memcpy(GlobalLock(g), dib.data(), dib.size());
    GlobalUnlock(g);
    if (!OpenClipboard(0)) return 0;
    EmptyClipboard();
    // Once this succeeds the system owns the memory handle, which is why it is not freed here.
    SetClipboardData(CF_DIB, g);
    CloseClipboard();
    return WGLBMPPixmapFromClipboard(ctx, CF_DIB, 0);
}

class ButtonFaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        app_ = TKWindowAppCreate();
        WGLDEVSIZE size{kWidth, kHeight, 1};
        dc_ = WGLCreateDC(&size, 0, WGL_DEV_MEMORY, 0, nullptr, 2);
        ctx_ = WGLCreateContext(dc_, 0, 2);
        styles_ = WSMInit(0);
        WGLSetStyleMgr(ctx_, styles_);
        // Styles are passed by address and updated in place: face_ starts as WSM_PLAIN and stands
        // for the filled style afterwards. The same goes for caption_ below.
        WSMElemSet(styles_, &face_, kWsmFillColor, 7, 0);
        const WSMELEMVALUE caption[] = {{kWsmAlign, 1}, {kWsmVAlign, 0}, {WSM_END, 0}};
        WSMElemSetMulti(styles_, &caption_, caption, 0);
        Clear();
    }
    void TearDown() override
    {
        WGLDestroyContext(ctx_);
        WSMTerm(styles_);
        TKWindowAppDestroy();
    }
    void Clear()
    {
        std::vector<uint32_t> white(size_t(kWidth) * kHeight, 0xFFFFFF);
        WGLSetMemPixmapBits(ctx_, white.data());
    }
    COLORREF At(int32_t x, int32_t y) { return GetPixel(WGLGetNativeContext(ctx_), x, y); }
    COLORREF FillOf(uint16_t style)
    {
        // The style manager's fill value is turned into a COLORREF, the form GetPixel returns, so
        // that styles and pixels can be compared.
        return WGLGetColorRef(ctx_, uint32_t(WSMElemQuery(styles_, style, kWsmFillColor)));
    }
    // The first row and column inside r (past the bevel) whose pixel is not the face's.
    WGLPOINT FirstMark(const DRRect& r)
    {
        const COLORREF face = FillOf(face_);
        // The smallest x and y are found separately, so the result may be a corner that no mark
        // touches: marks at (12, 9) and (10, 14) give (10, 9). If all pixels have the face's
        // colour, the starting value (640, 160) is returned.
        WGLPOINT first{kWidth, kHeight};
        for (int32_t y = r.top + 3; y < r.bottom - 3; ++y)
            for (int32_t x = r.left + 3; x < r.right - 3; ++x)
                if (At(x, y) != face) {
                    first.x = std::min(first.x, x);
                    first.y = std::min(first.y, y);
                }
        return first;
    }
    // The box of the pixels of one colour.
    DRRect BoxOf(COLORREF colour)
    {
        // The box starts inside out, so the first match sets all four sides; without a match right
        // and bottom stay -1. Both are exclusive: a single pixel at (5, 5) gives {5, 5, 6, 6}.
        DRRect box{kWidth, kHeight, -1, -1};
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (At(x, y) == colour) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
        return box;
    }

    TKWindowApp* app_ = nullptr;
    WGLHDC dc_ = 0;
    WGLHCTX ctx_ = 0;
    WSMHANDLE styles_ = 0;
    WSMID face_ = WSM_PLAIN;
    WSMID caption_ = WSM_TEXT_DEFAULT;
};

TEST_F(ButtonFaceTest, TheDarkEdgeAndTheStripsFollowThePressedState)
{
    // Right and bottom are exclusive, so the last column is 129 and the last row 79. The dark edge
    // runs along those two when raised, and along column 10 and row 10 when pressed.
    const DRRect r{10, 10, 130, 80};
    const COLORREF edge = FillOf(kDRBevelEdge), light = FillOf(kDRBevelHighlight),
                   shadow = FillOf(kDRBevelShadow);
    // If these colours were equal, strips painted the wrong way round would go unnoticed.
    ASSERT_NE(light, shadow);
    ASSERT_NE(edge, light);
    struct {
        bool pressed;
        WGLPOINT edge[2];  // on the outer edge
        WGLPOINT face[2];  // where the other state has its outer edge: the face shows
        COLORREF top, bottom;  // the inner strips
    } cases[] = {
        {false, {{60, 79}, {129, 40}}, {{60, 10}, {10, 40}}, light, shadow},
        {true, {{60, 10}, {10, 40}}, {{60, 79}, {129, 40}}, shadow, light},
    };
    for (const auto& c : cases) {
        Clear();
        DRPaintBevel(ctx_, r, c.pressed, face_);
        for (WGLPOINT p : c.edge) EXPECT_EQ(At(p.x, p.y), edge) << c.pressed << " " << p.x << "," << p.y;
        // The two states are not mirror images here: raised, the top row shows the face's colour;
        // pressed, the bottom row reads white, as Clear left it.
        EXPECT_EQ(At(c.face[0].x, c.face[0].y), c.pressed ? 0xFFFFFFu : FillOf(face_)) << c.pressed;
        // The strips lie one pixel inside r in both states. Row 11 and column 11 share one colour,
        // row 78 and column 128 the other; pressing only swaps the two.
        EXPECT_EQ(At(60, 11), c.top) << c.pressed;
        EXPECT_EQ(At(11, 40), c.top) << c.pressed;
        EXPECT_EQ(At(60, 78), c.bottom) << c.pressed;
        EXPECT_EQ(At(128, 40), c.bottom) << c.pressed;
        EXPECT_EQ(At(60, 40), FillOf(face_)) << c.pressed;
    }
}

TEST_F(ButtonFaceTest, TheCaptionBoxFollowsTheCountryAndTheSystemFonts)
{
    const DRRect r{0, 0, 300, 150};
    WSMID gulim = caption_;
    // The face name travels as a pointer inside the integer element value. Working on a copy of
    // the style id leaves caption_ with its own face.
    WSMElemSet(styles_, &gulim, kWsmFace, reinterpret_cast<intptr_t>(kGulim), 0);
    struct {
        uint32_t country;
        bool gulim;
        WGLPOINT box;  // the caption box's top left corner
    } cases[] = {
        {0, false, {91, 61}},  // inset 45, 45 more across, 15 more down
        {82, false, {74, 14}},  // Korea: inset 28, the top moved up by 15
        {82, true, {74, 65}},  // Korea with Gulim: the top moved down by 36
        {886, true, {74, 65}}, {81, false, {91, 61}},  // Japan keeps the plain box
    };
    Clear();
    app_->country = 0;
    DRPaintButtonFace(ctx_, r, face_, "Go", caption_, 0, false, 0);
    // The country 0 caption is the yardstick. The cases compare only distances from it, so the
    // letters' own offset within the box drops out: for Korea the mark must move by 74 - 91 = -17
    // across and 14 - 61 = -47 down, with Gulim by -17 and 65 - 61 = 4.
    const WGLPOINT plain = FirstMark(r);
    for (const auto& c : cases) {
        Clear();
        app_->country = c.country;
        DRPaintButtonFace(ctx_, r, face_, "Go", c.gulim ? gulim : caption_, 0, false, 0);
        const WGLPOINT mark = FirstMark(r);
        EXPECT_EQ(mark.x - plain.x, c.box.x - 91) << c.country << " " << c.gulim;
        EXPECT_EQ(mark.y - plain.y, c.box.y - 61) << c.country << " " << c.gulim;
    }
    // Without the shift the box keeps its height: the caption starts 15 higher.
    app_->country = 0;
    Clear();
    DRPaintButtonFace(ctx_, r, face_, "Go", caption_, 0, false, kDRFaceNoCaptionShift);
    EXPECT_EQ(FirstMark(r).y, plain.y - 15);
}

TEST_F(ButtonFaceTest, APressedPictureMovesOnePixelAndShrinksByTwo)
{
    const DRRect r{20, 20, 120, 70};
    WGLHPIXMAP picture = RedPicture(ctx_);
    // RedPicture returns 0 when the clipboard cannot be opened. A face given 0 has no picture, and
    // BoxOf would then find no red.
    ASSERT_NE(picture, 0u);
    DRPaintButtonFace(ctx_, r, face_, nullptr, caption_, picture, false, 0);
    const DRRect raised = BoxOf(RGB(255, 0, 0));
    // Four pixels in from each side of r gives {24, 24, 116, 66}: the 2 x 2 picture is stretched
    // to 92 x 42.
    EXPECT_EQ(raised.left, r.left + 4);
    EXPECT_EQ(raised.top, r.top + 4);
    EXPECT_EQ(raised.right, r.right - 4);
    EXPECT_EQ(raised.bottom, r.bottom - 4);
    Clear();
    DRPaintButtonFace(ctx_, r, face_, nullptr, caption_, picture, true, 0);
    const DRRect pressed = BoxOf(RGB(255, 0, 0));
    // All four sides move by one, to {25, 25, 117, 67}, so the painted picture is still 92 x 42.
    EXPECT_EQ(pressed.left, raised.left + 1);
    EXPECT_EQ(pressed.top, raised.top + 1);
    EXPECT_EQ(pressed.right, raised.right + 1);
    EXPECT_EQ(pressed.bottom, raised.bottom + 1);
    WGLDestroyPixmap(picture, 1);
}

TEST_F(ButtonFaceTest, WithoutCaptionOrPictureOnlyTheBevelIsPainted)
{
    const DRRect r{10, 10, 130, 80};
    DRPaintBevel(ctx_, r, false, face_);
    std::vector<COLORREF> bevel;
    // The scan takes in a margin of 10 pixels around r, so paint spilling over the button's border
    // would show up too.
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 140; ++x) bevel.push_back(At(x, y));
    Clear();
    // Even with kDRFaceInnerBevel set, a face that has nothing to show must equal the bare bevel.
    DRPaintButtonFace(ctx_, r, face_, nullptr, caption_, 0, false, kDRFaceInnerBevel);
    std::vector<COLORREF> face;
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 140; ++x) face.push_back(At(x, y));
    EXPECT_EQ(face, bevel);
}

TEST_F(ButtonFaceTest, FacesMatchTheirReferencePicture)
{
    // In twips, as the frames paint them: 15 to the pixel.
    WGLSetMapMode(ctx_, 1);
    // The rectangles below rely on this scale. At 15 twips to the pixel the surface is 9600 x
    // 2400, so the furthest edges used, 9450 and 2250, fall on pixels 630 and 150.
    ASSERT_EQ(DRDeviceUnit(ctx_).x, 15);
    WSMID centred = caption_;
    const WSMELEMVALUE middle[] = {{kWsmAlign, 3}, {kWsmVAlign, 2}, {WSM_END, 0}};
    WSMElemSetMulti(styles_, &centred, middle, 0);
    WGLHPIXMAP picture = RedPicture(ctx_);
    DRPaintButtonFace(ctx_, {150, 150, 2400, 1050}, face_, "Raised", centred, 0, false, 0);
    DRPaintButtonFace(ctx_, {2550, 150, 4800, 1050}, face_, "Pressed", centred, 0, true, 0);
    DRPaintButtonFace(ctx_, {4950, 150, 6000, 1050}, face_, nullptr, centred, picture, false, 0);
    DRPaintButtonFace(ctx_, {6150, 150, 7200, 1050}, face_, nullptr, centred, picture, true, 0);
    DRPaintButtonFace(ctx_, {150, 1200, 4650, 2250}, face_, "Inner bevel", centred, 0, false,
                      kDRFaceInnerBevel);
    // Set only now, so that the five faces above keep the new app's country and just the last one
    // gets the Korean caption box.
    app_->country = 82;
    DRPaintButtonFace(ctx_, {4950, 1200, 9450, 2250}, face_, "Korea", centred, 0, false, kDRFaceInnerBevel);
    WGLDestroyPixmap(picture, 1);
    ViewsPicture p;
    p.width = kWidth;
    p.height = kHeight;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const COLORREF c = At(x, y);
            // A COLORREF has red in its lowest byte; the picture wants red on top, so the channels
            // are repacked as 0xRRGGBB.
            p.pixels.push_back((uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c));
        }
    EXPECT_EQ(ViewsCompareReference(p, "button_faces"), "");
}

TEST(ExpandTabs, EachTabBecomesFourBlanks)
{
    // No fixture runs for this test, so it starts the memory manager itself before DRExpandTabs
    // allocates.
    TKMMInit();
    struct {
        const char* text;
        const char* want;  // null: no copy
    } cases[] = {
        {nullptr, nullptr}, {"", nullptr},        {"plain", nullptr},
        {"a\tb", "a    b"}, {"\t\t", "        "}, {"end\t", "end    "},
    };
    for (const auto& c : cases) {
        // Null says that there was no tab to replace and nothing was allocated, so the caller can
        // use its own text. Otherwise the result is a new string that the caller releases with
        // TKMemFree.
        char* got = DRExpandTabs(c.text);
        if (!c.want) {
            EXPECT_EQ(got, nullptr) << (c.text ? c.text : "null");
        } else {
            ASSERT_NE(got, nullptr) << c.text;
            EXPECT_STREQ(got, c.want);
        }
        TKMemFree(got);
    }
}

}  // namespace
