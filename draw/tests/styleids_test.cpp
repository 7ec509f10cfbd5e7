// The style ids a drawing's objects refer to, read after the style pool they live in: when
// reading the pool gave a stored style another id, each object takes the style it had.
#include "draw/tests/stream_fixture.h"

#include "platform/gfx/wsm.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sink for WSMSWrite: `out` is the Bytes vector handed over as an opaque pointer, and each call
// appends, so the pieces of the pool end up in the order they were written. 0 means success.
uint32_t PutBytes(void* out, const void* data, uint32_t length)
{
    auto* bytes = static_cast<Bytes*>(out);
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + length);
    return 0;
}

// The unread rest of a buffer. It only points into the bytes, so the vector behind it has to stay
// alive and unchanged while the pool is read.
struct Cursor {
    const uint8_t* at;
    size_t left;
};

// Source for WSMSRead. A request is met whole or not at all: with 3 bytes left, a request for 4
// returns 1, copies nothing and leaves the cursor where it was.
uint32_t TakeBytes(void* in, void* buffer, uint32_t length)
{
    auto* c = static_cast<Cursor*>(in);
    if (length > c->left) return 1;
    std::memcpy(buffer, c->at, length);
    c->at += length;
    c->left -= length;
    return 0;
}

class StyleIdsTest : public StreamTest {};

TEST_F(StyleIdsTest, EachObjectKeepsItsStylesWhenThePoolIsReadUnderOtherIds)
{
    DRcDrawMViewDSet* drawn = Model();
    const WSMHANDLE styles = drawn->StyleManager();
    auto* box = static_cast<DRcRectangle*>(Rect({0, 0, 1440, 720}));
    drawn->AddObject(box, 0);
    box->SetStyleProperty(kDRElemFill, 1);
    box->SetStyleProperty(kWsmFillColor, 5);
    WSMID caption = WSM_PLAIN;
    WSMElemSet(styles, &caption, kWsmTextColor, 7, 0);
    box->SetTextStyle(caption);
    auto* text = new (kTKAllocUnmanaged, kTKObjectsPool)
        DRcTextObject("t", {0, 900, 1440, 1620}, kDRStyleDefault, kDRStyleDefault, kDRTextKind, 0);
    drawn->AddObject(text, 0);
    text->SetStyleValue(kWsmTextColor, 9);
    Bytes pool;
    // The pool goes into a buffer of its own, apart from the drawing, so that it can be read back
    // first and the objects after it.
    ASSERT_EQ(WSMSWrite(styles, &pool, PutBytes, 0), 0u);
    const Bytes saved = SaveDrawing(drawn);

    // The pool read where a style of its own came first: the stored styles take other ids.
    DRcDrawMViewDSet* back = Model();
    const WSMHANDLE read = back->StyleManager();
    WSMID first = WSM_PLAIN;
    WSMElemSet(read, &first, kWsmFillColor, 99, 0);
    Cursor in{pool.data(), pool.size()};
    ASSERT_EQ(WSMSRead(read, &in, TakeBytes, 0), 0u);
    // `box` still belongs to the first drawing, so its style is the id as stored. If the map gave
    // that same id back, the checks below would pass without any mapping.
    ASSERT_NE(WSMMapID(read, box->style, 0), box->style) << "the read kept the ids; nothing to map";
    ASSERT_FALSE(LoadDrawing(back, saved).raised);
    ASSERT_EQ(back->Count(), 2u);

    auto* boxBack = static_cast<DRcRectangle*>(back->At(0));
    auto* textBack = static_cast<DRcTextObject*>(back->At(1));
    // The expected values 1, 5, 7 and 9 all differ, so an object that took another object's style
    // shows up in the failed comparison.
    const struct {
        const char* what;
        intptr_t got, want;
    } cases[] = {
        {"the box's fill", boxBack->GetStyleProperty(kDRElemFill), 1},
        {"the box's fill colour", boxBack->GetStyleProperty(kWsmFillColor), 5},
        {"the box's caption colour", WSMElemQuery(read, boxBack->GetTextStyle(), kWsmTextColor), 7},
        {"the text's colour", textBack->GetStyleValue(kWsmTextColor), 9},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_GT(WSMSubscriptions(read, boxBack->style), 0u) << "the box's style is in use";
}

}  // namespace
