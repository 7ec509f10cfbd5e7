// The point level of the records: the points as a block after the record and a continuation,
// inline for streams of 961201 and before, the older format's conversion done in a copy, the
// mode word's low half, and counts that no record holds refused.
#include "draw/tests/stream_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes saved drawings apart into records, changes or rearranges them and loads the result, so
// that layouts which SaveDrawing does not write by default can be tested. Records splits the
// bytes, IndexOf finds the line's own record, and Join puts the list back together with fresh
// lengths. The records after the line's are found by position, the point block first and the
// continuation after it, so the tests rely on that order. The version and date passed to
// LoadDrawing decide how the same bytes are read.
struct Record {
    uint16_t tag;
    Bytes payload;
};

// Each record is a 16-bit tag and a 16-bit length, low byte first, followed by that many bytes.
// The input must be well formed, because a length is followed without a check against the end.
std::vector<Record> Records(const Bytes& b)
{
    std::vector<Record> out;
    for (size_t at = 0; at + 4 <= b.size();) {
        const uint16_t tag = uint16_t(b[at] | b[at + 1] << 8), n = uint16_t(b[at + 2] | b[at + 3] << 8);
        out.push_back({tag, Bytes(b.begin() + long(at) + 4, b.begin() + long(at + 4 + n))});
        at += 4 + n;
    }
    return out;
}

Bytes Join(const std::vector<Record>& records)
{
    Bytes b;
    for (const Record& r : records) {
        // The length is taken from the payload as it is now, so a test may grow or shrink a record
        // freely as long as it stays below 65536 bytes.
        const auto n = uint16_t(r.payload.size());
        b.insert(b.end(), {uint8_t(r.tag), uint8_t(r.tag >> 8), uint8_t(n), uint8_t(n >> 8)});
        b.insert(b.end(), r.payload.begin(), r.payload.end());
    }
    return b;
}

// Gives the number of records when the tag is absent, so the result is not a valid index until it
// has been checked.
size_t IndexOf(const std::vector<Record>& records, uint16_t tag)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].tag == tag) return i;
    return records.size();
}

void PutWord(Bytes* b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b->at(at + size_t(i)) = uint8_t(v >> (8 * i));
}

class PointStreamTest : public StreamTest {
protected:
    DRcLineShape* Line(DRcDrawMViewDSet* m, std::initializer_list<WGLPOINT> points)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRLineKind, 0, kDRStyleDefault, 0);
        m->AddObject(o, 0);
        for (WGLPOINT p : points) o->Append(p, false);
        return o;
    }
    // Copies the points out. The cast is unchecked, so the object must be of a kind derived from
    // DRcPointLine.
    static std::vector<WGLPOINT> PointsOf(const DRcDrawObject* o)
    {
        const WGLPOINTLIST* l = static_cast<const DRcPointLine*>(o)->Points();
        return {l->points, l->points + l->count};
    }
};

TEST_F(PointStreamTest, PointsFollowAsABlockAndNoPointsStillOpenTheContinuation)
{
    // A point takes 8 bytes, so 256 points are 2048 bytes and fill a piece exactly. A second piece
    // is still expected after it, just as for the 2400 bytes of 300 points. A line without points
    // has no piece at all.
    struct {
        const char* what;
        int32_t count;
        std::vector<uint16_t> after;  // the records after the line's own
    } cases[] = {
        {"none", 0, {kDRTagContinuation}},
        {"three", 3, {kTKTagBlockPiece, kDRTagContinuation}},
        {"256 fill one piece", 256, {kTKTagBlockPiece, kTKTagBlockPiece, kDRTagContinuation}},
        {"300 in two pieces", 300, {kTKTagBlockPiece, kTKTagBlockPiece, kDRTagContinuation}},
    };
    for (const auto& c : cases) {
        DRcDrawMViewDSet* m = Model();
        DRcLineShape* o = Line(m, {});
        for (int32_t i = 0; i < c.count; ++i) o->Append({i, -i}, false);
        o->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth);
        const Bytes saved = SaveDrawing(m);
        const std::vector<Record> r = Records(saved);
        const size_t at = IndexOf(r, kDRTagLine);
        ASSERT_LT(at + c.after.size(), r.size()) << c.what;
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(r[at + 1 + i].tag, c.after[i]) << c.what << " " << i;
        const Record& rest = r[at + c.after.size()];
        ASSERT_EQ(rest.payload.size(), 4u) << c.what << ": the arrowheads go in the continuation";
        EXPECT_EQ(rest.payload[0], kDRArrowBoth);

        DRcDrawMViewDSet* back = Model();
        ASSERT_FALSE(LoadDrawing(back, saved).raised) << c.what;
        ASSERT_EQ(back->Count(), 1u);
        auto* line = static_cast<DRcLineShape*>(back->At(0));
        EXPECT_EQ(line->PointCount(), uint32_t(c.count)) << c.what;
        EXPECT_EQ(line->arrowheads, kDRArrowBoth);
        if (c.count) {
            // With 300 points the last y is -299, which shows that order and sign hold across the
            // border between pieces.
            EXPECT_EQ(line->PointAt(uint32_t(c.count - 1)).y, -(c.count - 1)) << c.what;
        }
    }
}

TEST_F(PointStreamTest, StreamsOf961201AndBeforeHoldThePointsInlineAsStored)
{
    DRcDrawMViewDSet* m = Model();
    Line(m, {{1000, 500}, {-7, 89}});
    std::vector<Record> r = Records(SaveDrawing(m));
    const size_t at = IndexOf(r, kDRTagLine);
    ASSERT_EQ(r[at + 1].tag, kTKTagBlockPiece);
    ASSERT_EQ(r[at + 2].tag, kDRTagContinuation);
    // The older layout: the points and the rest in the line's own record.
    Record inline_{kDRTagLine, r[at].payload};
    inline_.payload.insert(inline_.payload.end(), r[at + 1].payload.begin(), r[at + 1].payload.end());
    inline_.payload.insert(inline_.payload.end(), r[at + 2].payload.begin(), r[at + 2].payload.end());
    std::vector<Record> old(r.begin(), r.begin() + long(at));
    old.push_back(inline_);
    // Skips the three records that were merged into one: the line, its points and the
    // continuation.
    old.insert(old.end(), r.begin() + long(at) + 3, r.end());
    const Bytes older = Join(old);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, older, kDRVersionCurrent, 961201).raised);
    ASSERT_EQ(back->Count(), 1u);
    const std::vector<WGLPOINT> p = PointsOf(back->At(0));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].x, 1000) << "not converted though the stream is older than 971022";
    EXPECT_EQ(p[1].y, 89);
    // The same bytes dated one day later must fail, which puts the change of layout exactly
    // between the two dates.
    EXPECT_TRUE(LoadDrawing(Model(), older, kDRVersionCurrent, 961202).raised) << "a block is expected";
    EXPECT_TRUE(LoadDrawing(Model(), Join(r), kDRVersionCurrent, 961201).raised) << "inline points expected";
    // From 961202 on, block points of a stream before 971022 are converted.
    DRcDrawMViewDSet* converted = Model();
    ASSERT_FALSE(LoadDrawing(converted, Join(r), kDRVersionCurrent, 961202).raised);
    // 89 becomes (890 + 64) / 128 = 7 in whole numbers.
    EXPECT_EQ(PointsOf(converted->At(0))[1].y, (89 * 10 + 64) / 128);
}

TEST_F(PointStreamTest, TheOlderFormatConvertsACopyOfThePoints)
{
    DRcDrawMViewDSet* m = Model();
    DRcLineShape* o = Line(m, {{7, 1000}, {-1000, 0}});
    const Bytes saved = SaveDrawing(m, 4100);
    EXPECT_EQ(o->PointAt(0).x, 7) << "its own points stay";
    const std::vector<Record> r = Records(saved);
    const Bytes& block = r[IndexOf(r, kDRTagLine) + 1].payload;
    ASSERT_EQ(block.size(), 16u);
    int32_t first = 0;
    std::memcpy(&first, block.data(), 4);
    // 7 * 12.8 is 89.6, stored as 89.
    EXPECT_EQ(first, 89);
    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved, 4100).raised);
    const std::vector<WGLPOINT> p = PointsOf(back->At(0));
    EXPECT_EQ(p[0].x, 7);
    EXPECT_EQ(p[0].y, 1000);
    // The way back does not restore every value. -1000 is stored as -12800, and (-128000 + 64) /
    // 128 is -999.5, which integer division cuts to -999.
    EXPECT_EQ(p[1].x, -999);
}

TEST_F(PointStreamTest, TheModeWordKeepsItsLowHalfSignExtended)
{
    DRcDrawMViewDSet* m = Model();
    DRcLineShape* o = Line(m, {{0, 0}, {10, 10}});
    // The low half of -1 is 0xFFFF, which reads back as -1 only if it is sign-extended; without
    // that it would be 65535.
    o->editPoints = -1;
    const Bytes saved = SaveDrawing(m);
    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved).raised);
    auto* line = static_cast<DRcLineShape*>(back->At(0));
    EXPECT_EQ(line->editPoints, -1);
    EXPECT_TRUE(line->EditPoints());
    // With point editing on there is one handle for each of the two points.
    EXPECT_EQ(line->GetHandleCount(), 2u);
    EXPECT_EQ(SaveDrawing(back), saved);
    o->editPoints = 0x10000;  // only the low half is stored
    DRcDrawMViewDSet* cut = Model();
    ASSERT_FALSE(LoadDrawing(cut, SaveDrawing(m)).raised);
    EXPECT_EQ(static_cast<DRcLineShape*>(cut->At(0))->editPoints, 0);
}

TEST_F(PointStreamTest, CountsNoRecordHoldsAreRefused)
{
    DRcDrawMViewDSet* m = Model();
    Line(m, {{1, 2}, {3, 4}});
    const std::vector<Record> r = Records(SaveDrawing(m));
    const size_t at = IndexOf(r, kDRTagLine);
    // The count is the last 32-bit word of the line's own record, because the points themselves
    // follow in the next one.
    const size_t countAt = r[at].payload.size() - 4;
    // 0x20000000 points of 8 bytes are exactly 2 to the 32nd, which wraps to 0 in 32 bits and
    // would pass a size check made after the multiplication. The inline row uses the older date,
    // where the points are looked for behind the count in the same record.
    struct {
        const char* what;
        uint32_t count;
        uint32_t date;
    } cases[] = {
        {"negative", 0xFFFFFFFFu, kDRDateWritten},
        {"more than 32 bits of bytes", 0x20000000u, kDRDateWritten},
        {"more than the block holds", 1000, kDRDateWritten},
        {"the largest count", 0x7FFFFFFFu, kDRDateWritten},
        {"more than the record holds inline", 3, 961201},
    };
    for (const auto& c : cases) {
        // Each case patches its own copy, so the counts of earlier rows do not carry over.
        std::vector<Record> patched = r;
        PutWord(&patched[at].payload, countAt, c.count);
        DRcDrawMViewDSet* back = Model();
        const TKCaught caught = LoadDrawing(back, Join(patched), kDRVersionCurrent, c.date);
        EXPECT_TRUE(caught.raised) << c.what;
        // The line whose count is refused must not stay behind in the model half read.
        EXPECT_EQ(back->Count(), 0u) << c.what;
    }
}

}  // namespace
