// The drawing's records: nested groups read back byte for byte, the older format's coordinates
// and dates, and streams that are cut short or break their limits refused without harm.
#include "draw/tests/stream_fixture.h"

#include "draw/drerror.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shstream.h"
#include "shell/vrdscriptholder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Saves drawings to bytes in memory, loads them into fresh models and compares fields, bytes and
// error codes. The version and date are handed to the load, so one saved buffer can be read as if
// it came from several formats. The refusal tests build streams by hand: Rec makes a record, Cat
// joins records, and StreamRefusalTest splices members into the list of an empty drawing. Models
// come from the fixture and live until its TearDown, except in the changed-byte test, which
// deletes its own.
bool Same(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(StreamTest, NestedGroupsComeBackWithTheirFieldsAndTheSameBytes)
{
    DRcDrawMViewDSet* m = Model();
    m->AddObject(DRNewDesignerFrame({100, 100, 500, 400}), 0);
    DRcDrawObject* a = Rect({10, 20, 30, 40});
    a->SetName("Box one", false);
    a->Rotate(450);
    DRGetProxy(a);
    DRcDrawObject* b = Rect({1000, 1000, 2000, 1500});
    b->Flip(true, false);
    b->Scale(2.0, 0.5);
    m->AddObject(a, 0);
    // Two levels of groups, with negative coordinates in the inner one, check that members return
    // to the right parent and that the model pointer reaches the deepest object.
    m->AddObject(Group({b, Group({Rect({-50, -60, -10, -20})})}), 0);
    m->At(0)->SetValue(kDRValueFrameStyle, 7, 0);
    m->At(0)->SetValue(kDRValueFrameColour, 12, 0);
    m->SetDisplayFlags(8, false);
    auto* rounded = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 800, 160}, true, 0);
    rounded->SetLabel("Note");
    auto* banded = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 100, 100}, false, 0);
    banded->SetValue(kDRValueFrameShown, 1, 0);
    banded->SetValue(kDRValueFrameStyle, 3, 0);
    m->AddObject(rounded, 0);
    m->AddObject(banded, 0);
    const Bytes saved = SaveDrawing(m);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved));
    ASSERT_EQ(back->Count(), 5u);
    auto* r = dynamic_cast<DRcRectangle*>(back->At(3));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rounded, 1);
    EXPECT_STREQ(r->GetLabel(), "Note");
    auto* band = dynamic_cast<DRcRectangle*>(back->At(4));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->borderShown, 1);
    EXPECT_EQ(band->GetInsets().bottom, 180);
    // The band lies outside the inner rectangle, so the rectangle the object was made with comes
    // back unchanged although the band is 180 deep at the bottom.
    EXPECT_TRUE(Same(band->GetInnerRect(), {0, 0, 100, 100}));
    EXPECT_EQ(back->displayFlags, 8u);
    DRcDrawObject* frame = back->At(0);
    EXPECT_EQ(frame->kind, kDRDesignerKind);
    EXPECT_TRUE(Same(static_cast<DRcFramedObject*>(frame)->GetInnerRect(), {100, 100, 500, 400}));
    // This band is 90 units wide on each side: 100 - 90 = 10 at the left and top, 500 + 90 = 590
    // at the right and 400 + 90 = 490 at the bottom.
    EXPECT_TRUE(Same(frame->bounds, {10, 10, 590, 490})) << "the band of style 7";
    EXPECT_EQ(frame->Value(kDRValueFrameStyle), 7);
    EXPECT_EQ(frame->Value(kDRValueFrameColour), 12);
    EXPECT_STREQ(back->At(1)->name, "Box one");
    ASSERT_NE(back->At(1)->proxy, nullptr) << "its proxy came with it";
    EXPECT_EQ(back->At(1)->rotation, a->rotation);
    EXPECT_EQ(back->At(1)->rotationCentre.x, a->rotationCentre.x);
    // Rotation is kept apart from the bounds, so the turned box still reports the rectangle it was
    // made with.
    EXPECT_TRUE(Same(back->At(1)->bounds, {10, 20, 30, 40}));
    auto* outer = dynamic_cast<DRcDrawGroup*>(back->At(2));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->Count(), 2u);
    EXPECT_EQ(outer->At(0)->flipBits, 1u);
    EXPECT_EQ(outer->At(0)->scaleX, 2.0);
    EXPECT_EQ(outer->At(0)->parent, outer);
    auto* inner = dynamic_cast<DRcDrawGroup*>(outer->At(1));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->Count(), 1u);
    EXPECT_TRUE(Same(inner->At(0)->bounds, {-50, -60, -10, -20}));
    EXPECT_EQ(inner->At(0)->model, back);
    // Saving the loaded drawing again also covers stored fields that have no check above: a value
    // lost or altered on load would show as a differing byte. The sizes are asserted first so that
    // the loop cannot run past the shorter buffer.
    const Bytes again = SaveDrawing(back);
    ASSERT_EQ(again.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(again[i], saved[i]) << "read back and written again, byte " << i;
}

TEST_F(StreamTest, CoordinatesAreConvertedOnLoadByVersionAndDate)
{
    const Bytes saved = OneRect({1280, 0, 2560, 128});
    // The same bytes are read under each pair. Version 4101 converts only when the date is before
    // 971022, while 4100 and 4099 convert at these later dates too. Converting divides by 12.8:
    // 1280 becomes 100, 2560 becomes 200 and 128 becomes 10.
    struct {
        uint16_t version;
        uint32_t date;
        bool converts;
    } cases[] = {{4101, 971021, true}, {4101, 971022, false}, {4100, 990408, true}, {4099, 971022, true}};
    for (const auto& c : cases) {
        DRcDrawMViewDSet* m = Model();
        ASSERT_FALSE(LoadDrawing(m, saved, c.version, c.date));
        ASSERT_EQ(m->Count(), 1u);
        const DRRect want = c.converts ? DRRect{100, 0, 200, 10} : DRRect{1280, 0, 2560, 128};
        EXPECT_TRUE(Same(m->At(0)->bounds, want)) << c.version << " " << c.date;
    }
    // The band's widths convert with the coordinates.
    DRcDrawMViewDSet* m = Model();
    auto* framed = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 1280, 1280}, false, 0);
    const DRFrameInsets widths{1280, 128, 12800, 0};
    framed->SetValue(kDRValueFrameShown, 1, 0);
    framed->SetInsets(widths, 0);
    m->AddObject(framed, 0);
    const Bytes banded = SaveDrawing(m);
    for (uint16_t version : {uint16_t(4100), uint16_t(4101)}) {
        DRcDrawMViewDSet* back = Model();
        ASSERT_FALSE(LoadDrawing(back, banded, version, 971022));
        const DRFrameInsets got = static_cast<DRcFramedObject*>(back->At(0))->GetInsets();
        // At 4100 the widths are divided by 12.8 like the bounds, 1280 to 100 and 12800 to 1000.
        // At 4101 with this date they stay as stored, and a width of 0 is 0 either way.
        EXPECT_EQ(got.top, version == 4100 ? 100 : 1280);
        EXPECT_EQ(got.bottom, version == 4100 ? 1000 : 12800);
        EXPECT_EQ(got.right, 0);
    }
}

TEST_F(StreamTest, TheOlderFormatScalesRoundsAndClipsWithOneWarning)
{
    struct {
        // Writing multiplies by 12.8 and drops the fraction: 7 gives 89.6, written as 89. The
        // results read back fit dividing by 12.8, adding a half and cutting towards zero: 89 gives
        // 6.95 + 0.5, so 7, but -12800 gives -1000 + 0.5 = -999.5, so -999. Negative values can
        // therefore come back one higher.
        int32_t value, written, readBack;
    } cases[] = {{7, 89, 7}, {1000, 12800, 1000}, {-1000, -12800, -999}};
    for (const auto& c : cases) {
        // Starts as true so that the check below proves the save reported no warning, rather than
        // left the variable alone.
        bool warned = true;
        DRcDrawMViewDSet* back = Model();
        ASSERT_FALSE(LoadDrawing(back, OneRect({c.value, 0, 0, 0}, 4100, &warned), 4100));
        EXPECT_FALSE(warned);
        EXPECT_EQ(back->At(0)->bounds.left, c.readBack) << c.value;
    }
    // Near 2^31 / 12.8 the scaled value no longer fits: clipped, and warned once.
    bool warned = false;
    DRcDrawMViewDSet* back = Model();
    const Bytes clipped = OneRect({200000000, -200000000, 300000000, 5}, 4100, &warned);
    EXPECT_TRUE(warned);
    ASSERT_FALSE(LoadDrawing(back, clipped, 4100));
    // 200000000 * 12.8 is 2560000000, above the 32-bit limit of 2147483647, so the limit is
    // written instead. Divided by 12.8 it reads back as 167772160; the negative limit gives
    // -167772160 + 0.5, cut to -167772159.
    EXPECT_EQ(back->At(0)->bounds.left, 167772160);
    EXPECT_EQ(back->At(0)->bounds.top, -167772159);
    EXPECT_EQ(back->At(0)->bounds.right, 167772160);
    // The written words themselves, read in the current format.
    DRcDrawMViewDSet* raw = Model();
    // Written as 4100 but read as 4101 with a date after the change, so nothing is converted and
    // the scaled numbers show as they were stored.
    ASSERT_FALSE(LoadDrawing(raw, OneRect({7, -1000, 0, 0}, 4100), 4101, 990408));
    EXPECT_EQ(raw->At(0)->bounds.left, 89);
    EXPECT_EQ(raw->At(0)->bounds.top, -12800);
}

// Coordinates so far out that a span or a frame's band would no longer fit are refused.
TEST_F(StreamTest, CoordinatesBeyondTwoToTheThirtyAreRefused)
{
    // This is 1073741823. A span from -far to far is 2147483646, which still fits a signed 32-bit
    // integer; one unit further on either side is refused.
    constexpr int32_t far = (1 << 30) - 1;
    struct {
        DRRect bounds;
        bool loads;
    } cases[] = {{{-far, -far, far, far}, true},
                 {{0, 0, far + 1, 10}, false},
                 {{-far - 1, 0, 0, 10}, false},
                 {{0, 0, 0x7FFFFFFF, 10}, false}};
    for (const auto& c : cases) {
        DRcDrawMViewDSet* back = Model();
        EXPECT_EQ(!LoadDrawing(back, OneRect(c.bounds)), c.loads) << c.bounds.left << " " << c.bounds.right;
        // A refused load must leave the model empty, not holding the object whose bounds were out
        // of range.
        EXPECT_EQ(back->Count(), c.loads ? 1u : 0u);
    }
}

TEST_F(StreamTest, AStreamBeforeTheDisplayableBitMakesEveryObjectDisplayable)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* o = Rect({0, 0, 10, 10});
    o->SetDisplayable(false);
    m->AddObject(o, 0);
    const Bytes saved = SaveDrawing(m);
    for (uint32_t date : {960812u, 960813u}) {
        DRcDrawMViewDSet* back = Model();
        ASSERT_FALSE(LoadDrawing(back, saved, kDRVersionCurrent, date));
        // The object was saved as not displayable. A stream dated 960812 ignores the stored bit
        // and sets the flag; from 960813 on the bit counts and the object stays hidden.
        EXPECT_EQ(bool(back->At(0)->flags & kDRFlagDisplayable), date < 960813) << date;
    }
}

// A record as bytes: tag, length, payload.
Bytes Rec(uint16_t tag, const Bytes& payload = {})
{
    // Tag and length are 16-bit with the low byte first, and the length leaves out these four
    // bytes: Rec(260) with a four-byte payload starts 04 01 04 00. A payload must stay below 65536
    // bytes for its length to fit.
    Bytes r(4 + payload.size());
    r[0] = uint8_t(tag);
    r[1] = uint8_t(tag >> 8);
    r[2] = uint8_t(payload.size());
    r[3] = uint8_t(payload.size() >> 8);
    std::copy(payload.begin(), payload.end(), r.begin() + 4);
    return r;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class StreamRefusalTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        empty_ = SaveDrawing(Model());
        // Those two records have no payload, so they are four bytes each, eight together. Drawing
        // and MemberOf both depend on this split.
        head_ = empty_.size() - 8;  // the list's end and record 902 follow
    }
    // An empty drawing whose top list holds the records.
    Bytes Drawing(const Bytes& members) const
    {
        return Cat({Bytes(empty_.begin(), empty_.begin() + long(head_)), members,
                    Bytes(empty_.begin() + long(head_), empty_.end())});
    }
    // The member records of a drawing that holds the object alone.
    Bytes MemberOf(DRcDrawObject* o)
    {
        DRcDrawMViewDSet* m = Model();
        m->AddObject(o, 0);
        const Bytes all = SaveDrawing(m);
        // Drops the same head and the same eight closing bytes as in the empty drawing. This holds
        // because the head is equally long whether or not the list has members.
        return Bytes(all.begin() + long(head_), all.end() - 8);
    }
    static Bytes Patched(Bytes b, size_t at, std::initializer_list<uint8_t> with)
    {
        // Bytes are overwritten in place, so the length stays the same, and at() throws if an
        // offset runs past the end. The copy taken by value leaves the caller's bytes as they
        // were.
        for (uint8_t v : with) b.at(at++) = v;
        return b;
    }

    Bytes empty_;
    size_t head_ = 0;
};

// Offsets in a member's bytes: its record head (4), then number, flags, style, placement, name.
constexpr size_t kAtPlacement = 4 + 4 + 4 + 2;
// This comes to 18. The name's 16-bit length is here and its characters start at 20; with no name,
// the scale starts at 20 instead. For "Box" the terminator is at 23, which is kAtName + 2 + 3.
constexpr size_t kAtName = kAtPlacement + 4;

TEST_F(StreamTest, AProxysScriptAndItsHandledEventsComeBackWithIt)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* a = Rect({10, 20, 30, 40});
    m->AddObject(a, 0);
    TKcScriptHolder& scripts = DRGetProxy(a)->scripts;
    const std::string source = "Sub Click\r\nEnd Sub\r\n";
    scripts.source = new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0);
    // The stream is opened with 1 to append and with 0, further down, to read; each Begin starts a
    // new pass over the chunks.
    TKChunkStreamBegin(scripts.source, 1, 0);
    TKChunkStreamAppend(scripts.source, source.data(), uint32_t(source.size()));
    TKChunkStreamEnd(scripts.source);
    auto* event = new (kTKAllocTracked, kTKGeneralPool) TKcScriptEvent(kCEEventFirstCell, 0);
    scripts.events->Append(&event->link, 0);
    const Bytes saved = SaveDrawing(m);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved));
    ASSERT_EQ(back->Count(), 1u);
    ASSERT_NE(back->At(0)->proxy, nullptr);
    auto* holder = static_cast<TKcScriptHolder*>(back->At(0)->proxy->CastTo(kCETraitScriptHolder));
    ASSERT_EQ(holder, &back->At(0)->proxy->scripts) << "the object's proxy answers for its scripts";
    ASSERT_NE(holder->source, nullptr);
    std::string text(holder->source->total, '\0');
    uint32_t got = 0;
    TKChunkStreamBegin(holder->source, 0, 0);
    TKChunkStreamRead(holder->source, text.data(), holder->source->total, &got);
    EXPECT_EQ(text, source);
    // Only the source and the handled events are expected back; a loaded script has no compiled
    // form yet.
    EXPECT_EQ(holder->compiled, nullptr);
    EXPECT_TRUE(TKScriptHolderHasEvent(holder, kCEEventFirstCell));
}

TEST_F(StreamRefusalTest, OtherKindsAreSteppedOverAndBrokenMembersRefused)
{
    const Bytes rect = MemberOf(Rect({1, 2, 3, 4}));
    DRcDrawObject* named = Rect({1, 2, 3, 4});
    named->SetName("Box", false);
    const Bytes box = MemberOf(named);
    const Bytes proxyId{0x00, 0x14, 0x22, 0x01};  // a drawn object's proxy
    const Bytes modelId{0x00, 0x02, 0x22, 0x01};  // a class the drawing makes, but not here
    // In each row, code 0 means the load succeeds and count is what the model then holds. Unknown
    // kinds are skipped and the rectangle after them still loads, but a broken member refuses the
    // whole drawing, so count is 0 even where a good rectangle follows. The patched rows change a
    // few bytes of a valid member: FB FF is a length of -5, FF 7F is 32767, and F8 7F in the top
    // bytes of the scale makes it a NaN.
    struct {
        const char* what;
        Bytes members;
        uint32_t code;
        uint32_t count;
    } cases[] = {
        {"a plain member", rect, 0, 1},
        {"an unknown kind and a continuation", Cat({Rec(896, {1, 2, 3}), Rec(917), rect}), 0, 1},
        {"a kind not made here with its block", Cat({Rec(919, Bytes(12)), Rec(269, {1, 2}), Rec(917), rect}),
         0, 1},
        {"a proxy before its object", Cat({Rec(260, proxyId), Rec(899), Rec(261, proxyId), rect}), 0, 1},
        {"a proxy before a kind not made here",
         Cat({Rec(260, proxyId), Rec(899), Rec(261, proxyId), Rec(919), rect}), 0, 1},
        {"another embedded class", Cat({Rec(260, modelId), Rec(897, {1, 0}), Rec(261, modelId), rect}),
         kTKErrTruncateFailed, 0},
        {"a proxy without its record", Cat({Rec(260, proxyId), Rec(8, {1}), Rec(261, proxyId), rect}),
         kTKErrTruncateFailed, 0},
        {"a proxy ending as another class", Cat({Rec(260, proxyId), Rec(899), Rec(261, modelId), rect}),
         kTKErrTruncateFailed, 0},
        {"a proxy whose script is shorter than its sizes say",
         Cat({Rec(260, proxyId), Rec(772, {1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              Rec(775, {0, 0, 0, 0}), Rec(899), Rec(261, proxyId), rect}),
         kTKErrTruncateFailed, 0},
        {"a tag no list holds", Cat({Rec(5000), rect}), kTKErrTruncateFailed, 0},
        {"a placement of 7", Patched(rect, kAtPlacement, {7}), kTKErrTruncateFailed, 0},
        {"a negative name length", Patched(rect, kAtName, {0xFB, 0xFF}), kTKErrTruncateFailed, 0},
        {"a name without its terminator", Patched(box, kAtName + 2 + 3, {'x'}), kTKErrTruncateFailed, 0},
        {"a name longer than its record", Patched(box, kAtName, {0xFF, 0x7F}), kTKErrTruncateFailed, 0},
        {"a scale of zero", Patched(rect, kAtName + 2, {0, 0, 0, 0, 0, 0, 0, 0}), kTKErrTruncateFailed, 0},
        {"a scale that is not a number", Patched(rect, kAtName + 2 + 6, {0xF8, 0x7F}), kTKErrTruncateFailed,
         0},
    };
    for (const auto& c : cases) {
        DRcDrawMViewDSet* m = Model();
        EXPECT_EQ(LoadDrawing(m, Drawing(c.members)).code, c.code) << c.what;
        EXPECT_EQ(m->Count(), c.count) << c.what;
    }
    // The proxy is the next object's, and only when that object is made here.
    DRcDrawMViewDSet* m = Model();
    ASSERT_FALSE(LoadDrawing(m, Drawing(Cat({Rec(260, proxyId), Rec(899), Rec(261, proxyId), rect}))));
    ASSERT_NE(m->At(0)->proxy, nullptr);
    EXPECT_EQ(m->At(0)->proxy->core.object, m->At(0));
    DRcDrawMViewDSet* n = Model();
    ASSERT_FALSE(
        LoadDrawing(n, Drawing(Cat({Rec(260, proxyId), Rec(899), Rec(261, proxyId), Rec(919), rect}))));
    // Record 919 stands between the proxy and the rectangle. The proxy belongs to that unmade
    // object and must not pass on to the rectangle.
    EXPECT_EQ(n->At(0)->proxy, nullptr);
}

TEST_F(StreamRefusalTest, ALongNameComesBackWholeAndAStoredNameTooLongIsCut)
{
    DRcDrawObject* o = Rect({0, 0, 1, 1});
    const std::string longest(849, 'n');
    o->SetName(longest.c_str(), false);
    const Bytes member = MemberOf(o);
    DRcDrawMViewDSet* m = Model();
    ASSERT_FALSE(LoadDrawing(m, Drawing(member)));
    ASSERT_NE(m->At(0)->name, nullptr);
    EXPECT_EQ(std::string(m->At(0)->name), longest) << "the longest name a drawn object takes";
    // A file with a longer name: its length and terminator grown by one more character.
    Bytes longer(member.begin(), member.begin() + long(kAtName));
    // The stored length counts the terminator: 850 characters and a zero make 851, where the
    // member saved above has 849 and a zero, 850.
    const uint16_t stored = 851;
    longer.push_back(uint8_t(stored));
    longer.push_back(uint8_t(stored >> 8));
    longer.insert(longer.end(), 850, 'n');
    longer.push_back(0);
    // Skips the old length and its 850 bytes, then takes over the rest of the member unchanged, so
    // the copy is one byte longer than the original.
    longer.insert(longer.end(), member.begin() + long(kAtName + 2 + 850), member.end());
    // The record's own length must grow too, or the reader would end the record one byte before
    // its last field does. The four head bytes are not counted.
    const uint16_t length = uint16_t(longer.size() - 4);
    longer[2] = uint8_t(length);
    longer[3] = uint8_t(length >> 8);
    DRcDrawMViewDSet* cut = Model();
    ASSERT_FALSE(LoadDrawing(cut, Drawing(longer)));
    ASSERT_NE(cut->At(0)->name, nullptr);
    EXPECT_EQ(std::string(cut->At(0)->name), longest) << "cut to the longest name";
}

TEST_F(StreamRefusalTest, GroupsNestedTooDeepAreRefused)
{
    // Wraps a rectangle in the given number of groups, from the inside out; depth 0 would give the
    // bare rectangle. Saving sets no such limit, so the 65 levels reach the loader, which accepts
    // 64 at most.
    auto nested = [&](int depth) {
        DRcDrawObject* o = Rect({0, 0, 1, 1});
        for (int i = 0; i < depth; ++i) o = Group({o});
        return MemberOf(o);
    };
    EXPECT_EQ(LoadDrawing(Model(), Drawing(nested(64))).code, 0u);
    EXPECT_EQ(LoadDrawing(Model(), Drawing(nested(65))).code, kTKErrTruncateFailed);
}

TEST_F(StreamRefusalTest, EveryCutOfADrawingIsRefused)
{
    DRcDrawMViewDSet* m = Model();
    m->AddObject(DRNewDesignerFrame({0, 0, 100, 100}), 0);
    m->AddObject(Group({Rect({1, 1, 2, 2}), Group({Rect({3, 3, 4, 4})})}), 0);
    const Bytes whole = SaveDrawing(m);
    // Runs from no bytes at all up to one byte short of the whole, so even a drawing that lacks
    // just the end of its closing record has to be refused.
    for (size_t n = 0; n < whole.size(); ++n) {
        DRcDrawMViewDSet* back = Model();
        EXPECT_TRUE(LoadDrawing(back, Bytes(whole.begin(), whole.begin() + long(n)))) << n;
    }
}

// Every byte of a drawing with nested groups and a named frame set to other values: each copy
// loads or is refused, and nothing it read is lost or left behind (the leak checker sees it).
TEST_F(StreamRefusalTest, EveryChangedByteLoadsOrIsRefusedWithoutHarm)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* frame = DRNewDesignerFrame({0, 0, 100, 100});
    m->AddObject(frame, 0);
    frame->SetName("Frame", false);
    m->AddObject(Group({Rect({1, 1, 2, 2}), Group({Rect({3, 3, 4, 4})})}), 0);
    const Bytes whole = SaveDrawing(m);
    size_t loaded = 0;
    for (size_t at = 0; at < whole.size(); ++at)
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80), uint8_t(whole[at] + 1)}) {
            Bytes changed = whole;
            changed[at] = value;
            // Made directly instead of through Model(), which would keep four models for each byte
            // of the drawing until TearDown.
            auto* back =
                static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
            loaded += LoadDrawing(back, changed) ? 0 : 1;
            // Holds for refused copies as well: whatever is left in the drawing has to point back
            // to this model.
            for (uint32_t i = 0; i < back->Count(); ++i) ASSERT_EQ(back->At(i)->model, back);
            delete back;
        }
    EXPECT_GT(loaded, 0u) << "changed coordinates and flags still load";
}

}  // namespace

namespace {

TEST_F(StreamTest, TheTransferHeaderKeepsItsFieldsInItsLayout)
{
    const DRTransferHeader h{{-10, 20, 3000, 4000}, true, 7, 3, true};
    const Bytes saved = Write([&](SHStream* s) {
        DRStream st{s};
        DRTransferHeaderSave(h, &st);
    });
    // The payload is 28 bytes: four 32-bit coordinates, a 16-bit flag for cellAnchored at 16, the
    // row span at 18, the column span at 22 and a 16-bit flag for move at 26. Low bytes come
    // first, so -10 is F6 FF FF FF and 3000 is B8 0B 00 00.
    const Bytes want =
        Cat({Rec(kDRTagTransfer, {0xF6, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 0xB8, 0x0B, 0, 0, 0xA0, 0x0F,
                                  0,    0,    1,    0,    7,  0, 0, 0, 3,    0,    0, 0, 1,    0})});
    EXPECT_EQ(saved, want);
    DRTransferHeader back{};
    ASSERT_FALSE(Read(saved, [&](SHStream* s) {
        DRStream st{s};
        back = DRTransferHeaderLoad(&st);
    }));
    EXPECT_TRUE(Same(back.source, h.source));
    EXPECT_TRUE(back.cellAnchored && back.move);
    EXPECT_EQ(back.rowSpan, 7);
    EXPECT_EQ(back.columnSpan, 3);
    // A negative span, or a record cut short, is refused.
    Bytes negative = saved;
    // Past the four head bytes, 18 to 21 hold the row span; four bytes of FF make it -1.
    std::fill(negative.begin() + 4 + 18, negative.begin() + 4 + 22, uint8_t(0xFF));
    // The second copy loses its last two bytes, the move flag, while its head still announces all
    // 28.
    for (const Bytes& bad : {negative, Bytes(saved.begin(), saved.end() - 2)})
        EXPECT_TRUE(Read(bad, [&](SHStream* s) {
            DRStream st{s};
            DRTransferHeaderLoad(&st);
        }));
}

}  // namespace
