// Cursors made from a module's cursor resources: loaded, made current, destroyed, missing, not
// sound, and destroyed while current.
#include "platform/win32/w32cursor.h"

#include "platform/win32/w32resource.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

namespace {

// Low byte first, as resources are stored; bits above 16 are dropped. 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The parts of a cursor resource, which the cases spoil one at a time.
struct Cursor {
    // Type 2 marks a cursor directory and 1 an icon's. An imageId of 0 lets the directory name the
    // image stored under its own id.
    uint32_t type = 2, imageId = 0;
    int32_t width = 3, height = 2;  // negative: rows top down
    uint32_t bits = 32;
    uint32_t hotX = 1, hotY = 1;
    // Blue, green, red, alpha; as stored: the bottom row first for a positive height.
    std::vector<uint32_t> pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0, 0x80FFFFFFu, 0xFF000000u};
};

// Makes the two resources a cursor needs: a group directory, and the image it names. LoadCursorA
// goes from the first to the second, so a case can spoil either one or the link between them.
std::vector<W32ResourceBlob> Blobs(uint32_t id, const Cursor& c)
{
    std::vector<uint8_t> directory;
    // Seven words: the header's reserved word, type and count of one entry, then that entry's
    // width, height, planes and bits. The height is given without its sign, as only the image
    // tells the row order.
    for (uint32_t v : {0u, c.type, 1u, uint32_t(c.width), uint32_t(std::abs(c.height)), 1u, c.bits})
        Put16(directory, v);
    Put32(directory, 0);
    Put16(directory, c.imageId ? c.imageId : id);
    std::vector<uint8_t> image;
    // The hot spot's two words stand before the bitmap header in a cursor image.
    Put16(image, c.hotX);
    Put16(image, c.hotY);
    // 40 is the header's size: these three fields take 12 bytes, the two words after them 4, and
    // the six zero fields 24. A height of -2 is stored as 0xFFFFFFFE.
    for (uint32_t v : {40u, uint32_t(c.width), uint32_t(c.height)}) Put32(image, v);
    Put16(image, 1);
    Put16(image, c.bits);
    for (int i = 0; i < 6; ++i) Put32(image, 0);
    for (uint32_t p : c.pixels) Put32(image, p);
    return {{RT_GROUP_CURSOR, id, std::move(directory)}, {RT_CURSOR, id, std::move(image)}};
}

class W32CursorResources : public ::testing::Test {
protected:
    void TearDown() override
    {
        // module_ is 0 when a test registered nothing.
        if (module_) W32UnregisterModule(module_);
        // The current cursor outlives a test, so the arrow is put back for the next one.
        SetCursor(LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW)));
    }
    // Remembers only the last module made. A test that calls it again must first unregister the
    // one before, or TearDown will not reach it.
    HMODULE Module(const std::vector<W32ResourceBlob>& blobs)
    {
        std::string path = drive.Root() + "/CURSORS.DLL";
        EXPECT_TRUE(W32WriteResourceFile(blobs, path));
        module_ = W32RegisterModule("CURSORS.DLL", nullptr, 0);
        EXPECT_TRUE(W32AttachModuleResources(module_, path));
        return module_;
    }
    W32TestDrive drive;
    HMODULE module_ = 0;
};

TEST_F(W32CursorResources, ALoadedCursorHasItsPictureAndHotSpotAndIsCurrentUntilDestroyed)
{
    HMODULE m = Module(Blobs(1020, Cursor{}));
    // Counts are compared with this start value, so cursors already alive do not matter.
    size_t live = W32LiveCursorCount();
    HCURSOR first = LoadCursorA(m, MAKEINTRESOURCEA(1020));
    HCURSOR second = LoadCursorA(m, MAKEINTRESOURCEA(1020));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second) << "each load makes a cursor of its own";
    EXPECT_EQ(W32LiveCursorCount(), live + 2);
    // The two ids exclude each other: a loaded cursor has a resource id and 0 as its system id.
    EXPECT_EQ(W32CursorResourceId(first), 1020);
    EXPECT_EQ(W32CursorId(first), 0) << "no system cursor";
    W32CursorImage image;
    ASSERT_TRUE(W32CursorImageOf(first, &image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 1);
    // The top row is stored last; each pixel as 0xAARRGGBB.
    EXPECT_EQ(image.pixels,
              (std::vector<uint32_t>{0, 0x80FFFFFFu, 0xFF000000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}));
    SetCursor(first);
    EXPECT_EQ(GetCursor(), first);
    EXPECT_TRUE(DestroyCursor(second));
    EXPECT_EQ(GetCursor(), first) << "another cursor going leaves the current one";
    EXPECT_EQ(W32CursorResourceId(second), 0);
    EXPECT_FALSE(W32CursorImageOf(second, &image));
    // Cleared first, so that the error read below can only come from this call.
    SetLastError(0);
    EXPECT_FALSE(DestroyCursor(second)) << "a handle goes once";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
    // SetCursor returns the cursor that was current before, which is first, and the refused handle
    // changes nothing.
    EXPECT_EQ(SetCursor(second), first) << "a destroyed cursor cannot become current";
    EXPECT_EQ(GetCursor(), first);
    // Destroyed while current: the arrow takes its place.
    EXPECT_TRUE(DestroyCursor(first));
    EXPECT_EQ(W32CursorId(GetCursor()), IDC_ARROW);
    EXPECT_EQ(W32LiveCursorCount(), live);
    // A system cursor is shared: destroying it leaves it usable.
    HCURSOR wait = LoadCursorA(m, MAKEINTRESOURCEA(IDC_WAIT));
    EXPECT_TRUE(DestroyCursor(wait));
    EXPECT_EQ(W32CursorId(wait), IDC_WAIT);
}

TEST_F(W32CursorResources, ATopDownPictureKeepsItsRowOrder)
{
    Cursor c;
    // A negative height keeps the rows as stored, so the first stored pixel is the top left one
    // and the sixth the bottom right.
    c.height = -2;
    HMODULE m = Module(Blobs(7, c));
    HCURSOR cursor = LoadCursorA(m, MAKEINTRESOURCEA(7));
    W32CursorImage image;
    ASSERT_TRUE(W32CursorImageOf(cursor, &image));
    EXPECT_EQ(image.pixels[0], 0xFF0000FFu);
    EXPECT_EQ(image.pixels[5], 0xFF000000u);
    EXPECT_TRUE(DestroyCursor(cursor));
}

TEST_F(W32CursorResources, AMissingOrUnsoundCursorIsRefusedWithItsError)
{
    // A module without cursors, then one without the id asked for.
    HMODULE plain = Module({{RT_RCDATA, 1, {1, 2, 3}}});
    // The module holds only RT_RCDATA, so the whole type is missing; in the next module the type
    // is there and only the id 1021 is not. The two errors differ.
    SetLastError(0);
    EXPECT_EQ(LoadCursorA(plain, MAKEINTRESOURCEA(1020)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    // Module() is about to overwrite module_ and register the same name again.
    W32UnregisterModule(module_);
    HMODULE m = Module(Blobs(1020, Cursor{}));
    SetLastError(0);
    EXPECT_EQ(LoadCursorA(m, MAKEINTRESOURCEA(1021)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadCursorA(m, "NODE"), 0u);
    W32UnregisterModule(module_);
    struct Case {
        const char* what;
        Cursor cursor;
    };
    // Each case changes one thing in a sound cursor. With 2 rows a hotY of 2 is one past the last;
    // the case without width drops its pixels too, so that the data still fits the size; five
    // pixels are 20 bytes where 24 are due.
    std::vector<Case> cases = {
        {"an icon's directory",
         [] {
             Cursor c;
             c.type = 1;
             return c;
         }()},
        {"an image that is not there",
         [] {
             Cursor c;
             c.imageId = 9;
             return c;
         }()},
        {"24 bits a pixel",
         [] {
             Cursor c;
             c.bits = 24;
             return c;
         }()},
        {"no width",
         [] {
             Cursor c;
             c.width = 0;
             c.pixels.clear();
             return c;
         }()},
        {"the hot spot outside",
         [] {
             Cursor c;
             c.hotY = 2;
             return c;
         }()},
        {"pixels cut short",
         [] {
             Cursor c;
             c.pixels.pop_back();
             return c;
         }()},
    };
    size_t live = W32LiveCursorCount();
    uint32_t id = 100;
    std::vector<W32ResourceBlob> blobs;
    for (const Case& c : cases)
        for (W32ResourceBlob& b : Blobs(id++, c.cursor)) blobs.push_back(std::move(b));
    HMODULE bad = Module(blobs);
    // Starts the ids over: the cases were stored as 100 to 105 in this same order, and none of
    // them is the image id 9 that the second case asks for.
    id = 100;
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadCursorA(bad, MAKEINTRESOURCEA(id++)), 0u) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT) << c.what;
    }
    // A refused load leaves no cursor behind.
    EXPECT_EQ(W32LiveCursorCount(), live);
}

}  // namespace
