// Pictures: a picture file opened by its name and type, its size restored from the picture,
// empty pictures for files that do not open and types it does not know, the saved form in
// the drawing (a damaged one leaves the picture empty and the drawing whole), copies that
// keep their picture, the hyperlink it follows in run mode, a picture painted in a frame, and
// the picture command's insertion: at its rectangle, at the picture's size from a small one,
// and none for a file that gives no picture.
#include "draw/tests/stream_fixture.h"

#include "draw/drerror.h"
#include "draw/drinsert.h"
#include "framework/kernel/tkstring.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmetafile.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32shim.h"
#include "testsupport/png/views_png.h"
#include "testsupport/scratchfolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs pictures against real files: each test writes its PNG or raw bytes to a scratch folder,
// hands the DOS form of the path to a DRcPicture in a fresh model, and checks the picture handle,
// bounds and saved bytes. Two global counters stand in for the user interface, one for reported
// errors and one for followed links. SetUp zeroes them and hooks up the reports, a test that needs
// presses installs CountPress itself, and TearDown unhooks both. Where a test loops over cases it
// resets the counter at the start of each, so that the counts do not add up across rows.
int gReports = 0;

// Kept outside the fixture because CountPress is a free function and has no test object to reach.
int gPresses = 0;
void CountPress(VRDcHyperlink*) { ++gPresses; }

// A picture's saved form: 1 x 1 pixel, its size given in 0.01 mm.
Bytes SavedPicture(int32_t widthHmm, int32_t heightHmm)
{
    Bytes b = {'V', 'Y', 'N', 'M', 'E', 'T', 'A', '1'};
    // Words go out least significant byte first, so the whole form is 8 + 7 * 4 = 36 bytes.
    for (uint32_t v : {1u, uint32_t(widthHmm), uint32_t(heightHmm), 1u, 1u, 1u, 0xFF00FF00u})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

class PictureTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        model_ = Model();
        gReports = 0;
        services_.noteErrorReported = [] { ++gReports; };
        // The kernel is given a pointer to a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        TKSetReportServices(&services_);
        gPresses = 0;
    }
    void TearDown() override
    {
        VRDSetHyperlinkPress(nullptr);
        TKSetReportServices(nullptr);
        StreamTest::TearDown();
    }
    // A PNG of width x height pixels, its left half red and its right half blue; the DOS path.
    std::string Png(const char* name, int width, int height)
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        // Cairo gives the stride in bytes, while the pixels are indexed as 32-bit words.
        const int stride = cairo_image_surface_get_stride(s) / 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) px[y * stride + x] = x < width / 2 ? 0xFF0000 : 0x0000FF;
        // Cairo must be told that the pixels were written behind its back before it uses the
        // surface again.
        cairo_surface_mark_dirty(s);
        const std::string path = folder_.Path() + "/" + name;
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return W32LinuxToDos(path);
    }
    // A file of the bytes; the DOS path.
    std::string File(const char* name, const Bytes& bytes)
    {
        const std::string path = folder_.Path() + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return W32LinuxToDos(path);
    }
    Bytes Contents(const std::string& dos)
    {
        std::string path;
        W32DosToLinux(dos.c_str(), path);
        Bytes b;
        FILE* f = std::fopen(path.c_str(), "rb");
        // The character is held as an int so that a 0xFF byte is not mistaken for the end of the
        // file.
        for (int c; (c = std::fgetc(f)) != EOF;) b.push_back(uint8_t(c));
        std::fclose(f);
        return b;
    }
    // Makes a picture with journaling off and adds it to the model. A null name gives a picture
    // without a file. The fixed bounds hold the point 500, 500 that the link tests use as inside.
    DRcPicture* Picture(const char* name, int16_t type)
    {
        auto* p = new (kTKAllocUnmanaged, kTKObjectsPool) DRcPicture(name, type, 0);
        p->SetJournaling(false);
        p->bounds = {100, 200, 1540, 920};
        model_->AddObject(p, 0);
        return p;
    }
    // Sets the link through its two property accessors, type first and then destination. One value
    // serves both and is cleared in between, before it takes the string.
    void SetLink(DRcPicture* p, uint16_t type, const char* destination)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, type, kTKValShort);
        p->link.TypeAccess(&v, 32);
        TKValueClear(&v);
        TKValueSetString(&v, destination, 0);
        p->link.DestinationAccess(&v, 32);
        TKValueClear(&v);
    }

    ScratchFolder folder_{"pictures"};
    DRcDrawMViewDSet* model_ = nullptr;
    TKReportServices services_;
};

TEST_F(PictureTest, ANewPictureOpensItsFileAndRestoresToThePicturesSize)
{
    const std::string png = Png("wide.png", 96, 48);  // one inch by half an inch
    DRcPicture* p = Picture(png.c_str(), 26);
    ASSERT_NE(p->picture, 0u);
    EXPECT_STREQ(p->fileName, png.c_str());
    EXPECT_EQ(p->pictureType, 26);
    EXPECT_EQ(p->kind, kDRPictureKind);
    EXPECT_EQ(p->renderBits, 3);
    EXPECT_TRUE(p->flags & kDRFlagHitsInside);
    EXPECT_EQ(p->GetDefaultStyleId(), model_->controlStyle);
    EXPECT_EQ(gReports, 0);
    p->RestoreToOriginalSize();
    // The factor is 1440 / 2540, from 0.01 mm to twips. The expected size is computed with the
    // same truncating expression, so a product that falls just under a whole number is cut the
    // same way on both sides.
    EXPECT_EQ(p->bounds.right - p->bounds.left, int32_t(2540 * 0.5669291338582677));
    EXPECT_EQ(p->bounds.bottom - p->bounds.top, int32_t(1270 * 0.5669291338582677));

    // 100 x 50 mm, in twips truncated.
    WGLDestroyMetafile(p->picture);
    const Bytes saved = SavedPicture(10000, 5000);
    // The handle is replaced directly, without a file, so the size can only come from the picture
    // itself. 10000 gives 5669.29 and 5000 gives 2834.65, which is cut to 2834 and not rounded up.
    p->picture = WGLSetMetafileBits(uint32_t(saved.size()), saved.data());
    p->RestoreToOriginalSize();
    EXPECT_EQ(p->bounds.left, 100);
    EXPECT_EQ(p->bounds.top, 200);
    EXPECT_EQ(p->bounds.right - p->bounds.left, 5669);
    EXPECT_EQ(p->bounds.bottom - p->bounds.top, 2834);

    p->Lock(true);
    p->RestoreToOriginalSize();
    // Type 24 would empty an unlocked picture, so the unchanged type and handle show that the lock
    // stopped the refresh.
    p->RefreshFromFile(nullptr, 24);
    EXPECT_EQ(p->pictureType, 26) << "a locked picture stays as it is";
    EXPECT_NE(p->picture, 0u);
}

TEST_F(PictureTest, FilesThatDoNotOpenAndUnknownTypesGiveAnEmptyPicture)
{
    const std::string good = Png("good.png", 4, 2);
    Bytes cut = Contents(good);
    // Half of a valid PNG still starts with the right signature, so the failure has to come from
    // reading the rest.
    cut.resize(cut.size() / 2);
    const struct {
        const char* what;
        std::string name;
        int16_t type;
        bool opened;
        bool reported;  // that the file could not be opened
    } cases[] = {
        {"a picture", good, 26, true, false},
        {"the first type", good, 25, true, false},
        {"the last type", good, 30, true, false},
        {"below the types", good, 24, false, false},
        {"above the types", good, 31, false, false},
        {"not a picture", File("text.png", {'n', 'o', 't'}), 26, false, true},
        {"truncated", File("cut.png", cut), 26, false, true},
        {"no such file", W32LinuxToDos(folder_.Path() + "/none.png"), 26, false, true},
    };
    for (const auto& c : cases) {
        gReports = 0;
        DRcPicture* p = Picture(c.name.c_str(), c.type);
        EXPECT_EQ(p->picture != 0, c.opened) << c.what;
        // A type outside 25 to 30 gives an empty picture without any report, whereas a file that
        // fails to open is reported exactly once.
        EXPECT_EQ(gReports, c.reported ? 1 : 0) << c.what;
        // Name and type survive the failure, which is what makes a later refresh possible.
        EXPECT_STREQ(p->fileName, c.name.c_str()) << c.what;
        EXPECT_EQ(p->pictureType, c.type) << c.what;
    }
    // Refreshing from a file that opens gives the picture back, under its new type.
    DRcPicture* p = Picture(good.c_str(), 24);
    // A null name means the stored one is opened again; the filename read back below is still the
    // same.
    p->RefreshFromFile(nullptr, 27);
    EXPECT_NE(p->picture, 0u);
    EXPECT_EQ(p->pictureType, 27);
    TKValue v;
    TKValueInitRecord(&v);
    p->PictureType(&v);
    EXPECT_EQ(v.type, kTKValLong);
    EXPECT_EQ(v.payload, 27u);
    p->PictureFilename(&v);
    EXPECT_STREQ(TKValueText(&v), good.c_str());
    TKValueClear(&v);
    DRcPicture* pasted = Picture(nullptr, 26);
    pasted->PictureFilename(&v);
    EXPECT_TRUE(v.flags & kTKValEmpty);
    EXPECT_EQ(v.payload, 0u);
}

TEST_F(PictureTest, ACopyKeepsItsPictureAfterTheSourceGoes)
{
    DRcPicture* p = Picture(Png("copy.png", 8, 4).c_str(), 26);
    SetLink(p, kVRDLinkWeb, "https://example.org/");
    p->SetLabel("Logo");
    auto* copy = static_cast<DRcPicture*>(p->Clone());
    model_->RemoveObject(p, 0);
    // RemoveObject leaves the object to the caller, so it is deleted here. The copy's handle is
    // used only after this, and would be dead if the two shared one picture.
    delete p;
    WGLPICTUREHEADER header{};
    ASSERT_TRUE(WGLGetMetafileHeader(copy->picture, &header));
    EXPECT_EQ(header.widthPx, 8);
    // Only the last 8 characters, the length of copy.png, are compared, since the folder before
    // them varies.
    EXPECT_STREQ(copy->fileName + std::strlen(copy->fileName) - 8, "copy.png");
    EXPECT_STREQ(copy->GetLabel(), "Logo");
    EXPECT_EQ(copy->link.data.kind, kVRDLinkWeb);
    EXPECT_STREQ(VRDHyperlinkText(&copy->link.data), "https://example.org/");
    EXPECT_EQ(copy->CastTo(kDRIfacePicture), static_cast<DRPictureIface*>(copy));
    EXPECT_EQ(copy->CastTo(kVRDIfaceHyperlinkable), &copy->link);
    // The clone was not added to the model, so the test has to delete it.
    delete copy;
}

TEST_F(PictureTest, ADamagedSavedPictureIsEmptyAndTheDrawingLoadsOn)
{
    DRcPicture* p = Picture(Png("saved.png", 4, 2).c_str(), 26);
    SetLink(p, kVRDLinkFile, "D:\\plan.vyn");
    // The rectangle comes after the picture in the stream and shows whether reading goes on past a
    // bad one.
    model_->AddObject(Rect({0, 0, 100, 100}), 0);
    const Bytes saved = SaveDrawing(model_);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved).raised);
    ASSERT_EQ(back->Count(), 2u);
    auto* read = static_cast<DRcPicture*>(back->At(0));
    ASSERT_EQ(read->kind, kDRPictureKind);
    EXPECT_NE(read->picture, 0u);
    EXPECT_TRUE(read->flags & kDRFlagHyperlink);
    EXPECT_EQ(read->link.data.kind, kVRDLinkFile);
    EXPECT_STREQ(VRDHyperlinkText(&read->link.data), "D:\\plan.vyn");

    Bytes damaged = saved;
    const Bytes magic = {'V', 'Y', 'N', 'M', 'E', 'T', 'A', '1'};
    auto at = std::search(damaged.begin(), damaged.end(), magic.begin(), magic.end());
    ASSERT_NE(at, damaged.end());
    // Changing the last byte of the magic keeps every length as it was, so the records still parse
    // and only the picture's own decoding fails.
    at[7] = '9';
    DRcDrawMViewDSet* again = Model();
    ASSERT_FALSE(LoadDrawing(again, damaged).raised);
    ASSERT_EQ(again->Count(), 2u);
    EXPECT_EQ(static_cast<DRcPicture*>(again->At(0))->picture, 0u);
    EXPECT_EQ(again->At(1)->kind, kDRRectangleKind);
    // An empty picture is written without a block and read back empty.
    const Bytes emptySaved = SaveDrawing(again);
    DRcDrawMViewDSet* third = Model();
    ASSERT_FALSE(LoadDrawing(third, emptySaved).raised);
    EXPECT_EQ(static_cast<DRcPicture*>(third->At(0))->picture, 0u);
    // Saving what was loaded must give the same bytes, so an empty picture gains or loses nothing
    // on the way.
    EXPECT_EQ(SaveDrawing(third), emptySaved);
}

TEST_F(PictureTest, AReleaseInsideAPressedPictureFollowsItsLinkAndOutsideNot)
{
    VRDSetHyperlinkPress(CountPress);
    DRcPicture* p = Picture(nullptr, 26);
    SetLink(p, kVRDLinkWeb, "https://example.org/");
    // The bounds run from 100, 200 to 1540, 920, so the first point is inside and the second far
    // outside.
    const WGLPOINT in{500, 500}, out{5000, 5000};
    const struct {
        const char* what;
        bool right;
        std::vector<WGLPOINT> moves;
        WGLPOINT release;
        int presses;
    } cases[] = {
        {"inside", false, {}, in, 1},
        {"released outside", false, {out}, out, 0},
        {"out and back in", false, {out, in}, in, 1},
        {"the secondary button", true, {}, in, 0},
    };
    for (const auto& c : cases) {
        gPresses = 0;
        p->RunButtonDown(nullptr, c.right);
        EXPECT_EQ(p->pressed, c.right ? 0 : 1) << c.what;
        for (WGLPOINT m : c.moves) {
            p->RunMouseMove(nullptr, c.right, m);
            // The pressed state follows the pointer while the primary button is held: moving out
            // drops it to 0 and coming back in sets it to 1 again. The secondary button leaves it
            // at 0 throughout.
            EXPECT_EQ(p->pressed, !c.right && DRPointInRect(m, p->PictureRect()) ? 1 : 0) << c.what;
        }
        p->RunButtonUp(nullptr, c.right, c.release);
        EXPECT_EQ(gPresses, c.presses) << c.what;
        // A release ends the press whether or not the link was followed.
        EXPECT_EQ(p->pressed, 0) << c.what;
    }
}

TEST_F(PictureTest, HoveringALinkedPictureShowsThePointingCursor)
{
    DRcPicture* p = Picture(nullptr, 26);
    const struct {
        const char* what;
        uint16_t type;
        WGLPOINT at;
        uint32_t keys;
        uint32_t cursor;
    } cases[] = {
        {"a link", kVRDLinkWeb, {500, 500}, 0, kDRCursorPointing},
        {"a link with a button down", kVRDLinkWeb, {500, 500}, 1, 0},
        {"a link with a modifier down", kVRDLinkWeb, {500, 500}, 4, 0},
        {"a link and the other key bit", kVRDLinkWeb, {500, 500}, 2, kDRCursorPointing},
        {"the object's script", kVRDLinkScript, {500, 500}, 0, 0},
        {"outside", kVRDLinkObject, {50, 50}, 0, 0},
    };
    for (const auto& c : cases) {
        // One picture serves all rows, so the hot flag set by the first row has to be cleared
        // again by the second.
        SetLink(p, c.type, "Sheet1");
        EXPECT_EQ(p->RunHover(nullptr, c.at, c.keys), c.cursor) << c.what;
        // The hot flag is checked only for points inside; the row outside checks the cursor alone.
        if (DRPointInRect(c.at, p->PictureRect())) {
            EXPECT_EQ(bool(p->flags & kDRFlagHot), c.cursor != 0) << c.what;
        }
    }
}

TEST_F(PictureTest, APictureIsPlayedIntoItsFrame)
{
    DRcPicture* p = Picture(Png("frame.png", 4, 2).c_str(), 26);
    // The picture is 32 by 16 within a 48 by 32 target, which leaves a margin of 8 on every side
    // to show anything painted beyond the bounds.
    p->bounds = {8, 8, 40, 24};
    p->SetValue(kDRValueFrameShown, 1, 0);
    constexpr int kWidth = 48, kHeight = 32;
    WGLDEVSIZE size{kWidth, kHeight, 1};
    WGLHDC dc = WGLCreateDC(&size, 0, WGL_DEV_MEMORY, 0, nullptr, 2);
    WGLHCTX ctx = WGLCreateContext(dc, 0, 2);
    WGLSetStyleMgr(ctx, model_->StyleManager());
    WGLSetMemPixmapBits(ctx, nullptr);
    WGLBeginRender(ctx);
    p->Draw(ctx);
    WGLEndRender(ctx);
    ViewsPicture shot;
    shot.width = kWidth;
    shot.height = kHeight;
    // Pixels are read after rendering has ended and before the context that owns them is
    // destroyed.
    HDC native = WGLGetNativeContext(ctx);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = GetPixel(native, x, y);
            // A COLORREF keeps red in its low byte, while the shot wants red on top: 0x0000FF
            // becomes 0xFF0000.
            shot.pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
        }
    WGLDestroyContext(ctx);
    EXPECT_EQ(ViewsCompareReference(shot, "picture_in_frame"), "");
}

TEST_F(PictureTest, ThePictureCommandInsertsAtItsRectangleOrThePicturesSize)
{
    const std::string png = Png("insert.png", 96, 48);  // one inch by half an inch
    const int32_t inch = int32_t(2540 * 0.5669291338582677), half = int32_t(1270 * 0.5669291338582677);
    // Being small in one direction is enough to get the picture's own size: the narrow box is 100
    // wide but 2000 high, and its height is dropped as well. The dragged box keeps its 2000 by
    // 1000.
    const struct {
        const char* what;
        std::string name;
        DRRect given;
        int32_t width, height;  // 0: nothing is inserted
    } cases[] = {
        {"a dragged box", png, {500, 400, 2500, 1400}, 2000, 1000},
        {"a click", png, {500, 400, 501, 401}, inch, half},
        {"a box too narrow", png, {500, 400, 600, 2400}, inch, half},
        {"no picture", File("words.png", {'w', 'o', 'r', 'd', 's'}), {500, 400, 2500, 1400}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t before = model_->Count();
        gReports = 0;
        TKValue args[8];
        // All eight values are initialised although only six are filled (name, type and four
        // corners), because the command gets the whole array and the loop below clears all of it.
        for (TKValue& a : args) TKValueInitRecord(&a);
        TKValueSetString(&args[0], c.name.c_str(), 0);
        TKValueSet(&args[1], 26, kTKValLong);
        const int32_t corners[4] = {c.given.left, c.given.top, c.given.right, c.given.bottom};
        for (int i = 0; i < 4; ++i) TKValueSet(&args[2 + i], uint32_t(corners[i]), kTKValLong);
        DRcDrawObject* made = nullptr;
        TKUndoBeginStep(0, kTKStepUndoable, true);
        // The error is caught inside the undo step, so the step is closed on the failing row too.
        const TKCaught raised = TKCatch([&] { made = DRInsertByCommand(model_, kDRCmdInsertPicture, args); });
        TKUndoEndStep();
        // Cleared before the branch, as the failing row leaves the loop body early and would
        // otherwise keep its string.
        for (TKValue& a : args) TKValueClear(&a);
        if (!c.width) {
            EXPECT_TRUE(raised);
            EXPECT_EQ(raised.code, uint32_t(kDRErrPictureOpen));
            EXPECT_EQ(gReports, 1) << "the file is named in one message";
            EXPECT_EQ(model_->Count(), before) << "nothing is inserted";
            continue;
        }
        ASSERT_FALSE(raised);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(model_->Count(), before + 1);
        EXPECT_EQ(made->kind, kDRPictureKind);
        // The top left corner stays where it was given, even when the size comes from the picture.
        EXPECT_EQ(made->bounds.left, 500);
        EXPECT_EQ(made->bounds.top, 400);
        EXPECT_EQ(made->bounds.right - made->bounds.left, c.width);
        EXPECT_EQ(made->bounds.bottom - made->bounds.top, c.height);
    }
}

}  // namespace
