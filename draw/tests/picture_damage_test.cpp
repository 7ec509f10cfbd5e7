// A drawing whose picture's saved form does not decode, is cut short or is of a type outside 25
// to 30 loads with that picture empty, its name and type kept, and every other object whole.
#include "draw/tests/stream_fixture.h"

#include "platform/gfx/gfxmetafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

const Bytes kMagic = {'V', 'Y', 'N', 'M', 'E', 'T', 'A', '1'};

// A saved picture of 1 x 1 pixel, 20 x 10 mm: the magic, then seven 32-bit words.
Bytes SavedPicture()
{
    Bytes b = kMagic;
    for (uint32_t v : {1u, 2000u, 1000u, 1u, 1u, 1u, 0xFF336699u})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

class PictureDamageTest : public StreamTest {
protected:
    // A picture of the type between a rectangle, a line and a text, saved.
    Bytes Saved(int16_t type)
    {
        DRcDrawMViewDSet* m = Model();
        m->AddObject(Rect({0, 0, 500, 500}), 0);
        auto* p = static_cast<DRcPicture*>(DRMakeObject(kDRPictureKind));
        p->bounds = {600, 0, 1600, 500};
        p->LoadPicture("D:\\logo.png", 24);  // no file is opened for this type
        p->pictureType = type;
        const Bytes bits = SavedPicture();
        p->picture = WGLSetMetafileBits(uint32_t(bits.size()), bits.data());
        m->AddObject(p, 0);
        auto* line = static_cast<DRcLineShape*>(DRMakeObject(kDRLineKind));
        line->Append({0, 700}, false);
        line->Append({1600, 700}, false);
        m->AddObject(line, 0);
        auto* text = static_cast<DRcTextObject*>(DRMakeObject(kDRTextKind));
        text->bounds = {0, 800, 1600, 1200};
        text->SetLabel("After the picture");
        m->AddObject(text, 0);
        return SaveDrawing(m);
    }
};

uint32_t Word(Bytes::const_iterator at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}

void PutWord(Bytes::iterator at, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i) at[i] = uint8_t(v >> (8 * i));
}

// The saved form cut to the length as a shorter block is written: its length at the end of the
// picture's record, then its one piece (a record head of tag and length, then the bytes).
void Cut(Bytes& b, uint32_t length)
{
    const auto at = std::search(b.begin(), b.end(), kMagic.begin(), kMagic.end());
    ASSERT_NE(at, b.end());
    ASSERT_GE(at - b.begin(), 8);
    const uint32_t whole = uint32_t(SavedPicture().size());
    ASSERT_EQ(Word(at - 8, 4), whole) << "no block length before the piece";
    ASSERT_EQ(Word(at - 4, 2), kTKTagBlockPiece);
    ASSERT_EQ(Word(at - 2, 2), whole);
    PutWord(at - 8, 4, length);
    PutWord(at - 2, 2, length);
    b.erase(at + length, at + whole);
}

TEST_F(PictureDamageTest, APictureThatCannotBeShownLoadsEmptyAndTheRestOfTheDrawingLoads)
{
    const struct {
        const char* what;
        int16_t type;
        std::function<void(Bytes&)> damage;
        bool shown;
    } cases[] = {
        {"a sound picture", 26, [](Bytes&) {}, true},
        {"the last type", 30, [](Bytes&) {}, true},
        {"not a picture", 26,
         [](Bytes& b) {
             auto at = std::search(b.begin(), b.end(), kMagic.begin(), kMagic.end());
             ASSERT_NE(at, b.end());
             std::fill(at, at + 8, uint8_t('x'));
         },
         false},
        {"cut before its pixel", 26, [](Bytes& b) { Cut(b, 32); }, false},
        {"cut inside its sizes", 26, [](Bytes& b) { Cut(b, 14); }, false},
        {"cut inside its magic", 26, [](Bytes& b) { Cut(b, 4); }, false},
        {"below the types", 24, [](Bytes&) {}, false},
        {"above the types", 31, [](Bytes&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = Saved(c.type);
        ASSERT_NO_FATAL_FAILURE(c.damage(b));
        DRcDrawMViewDSet* back = Model();
        ASSERT_FALSE(LoadDrawing(back, b).raised);
        ASSERT_EQ(back->Count(), 4u);
        EXPECT_EQ(back->At(0)->kind, kDRRectangleKind);
        auto* p = static_cast<DRcPicture*>(back->At(1));
        ASSERT_EQ(p->kind, kDRPictureKind);
        EXPECT_EQ(p->picture != 0, c.shown);
        EXPECT_EQ(p->pictureType, c.type);
        EXPECT_STREQ(p->fileName, "D:\\logo.png");
        EXPECT_EQ(p->bounds.right, 1600);
        ASSERT_EQ(back->At(2)->kind, kDRLineKind);
        EXPECT_EQ(static_cast<DRcLineShape*>(back->At(2))->PointCount(), 2u);
        ASSERT_EQ(back->At(3)->kind, kDRTextKind);
        EXPECT_STREQ(static_cast<DRcTextObject*>(back->At(3))->GetLabel(), "After the picture");
    }
}

}  // namespace
