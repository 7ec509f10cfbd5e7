// Document frames without the tools of their documents: the watched reference empties when
// the document goes, a frame without its document has no members and paints its border only,
// the documents and view data that the save holds come back through its numbers, a record whose
// document cannot be had loads as an empty frame with the rest of the drawing, and a reference
// list longer than its record is refused.
#include "draw/tests/stream_fixture.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"

#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkviewdata.h"

#include <gtest/gtest.h>

namespace {

// A document that answers one interface id with itself, so that a test can tell whether a frame
// passes a query on to its document.
class Document final : public StreamDocument {
public:
    void* QueryIface(TKClassId id) override { return id == kAskedIface ? this : TKcSafeObj::QueryIface(id); }
    static constexpr TKClassId kAskedIface = kDRTraitDrawEvents;
};

class DocumentFrameTest : public StreamTest {
protected:
    // The frame only refers to its document, so a test that makes a document also deletes it,
    // before or after the frame.
    DRcDocumentFrame* Frame(TKcSafeObj* document, TKClassId kind = kDRChartKind)
    {
        const DRRect r{100, 100, 2980, 1540};
        return new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocumentFrame(document, kind, nullptr, 1, &r, 0);
    }
    // The offset of the first record of the tag in the saved bytes, or npos.
    static size_t RecordAt(const Bytes& b, uint16_t tag)
    {
        // Each record starts with two little-endian words, its tag and the length n of its body,
        // so the next begins 4 + n bytes on: a body of 10 at offset 0 leads to offset 14. The loop
        // stops when a whole header no longer fits, and it does not look inside bodies.
        for (size_t at = 0; at + 4 <= b.size();) {
            const uint16_t t = uint16_t(b[at] | b[at + 1] << 8), n = uint16_t(b[at + 2] | b[at + 3] << 8);
            if (t == tag) return at;
            at += 4 + n;
        }
        return std::string::npos;
    }
};

TEST_F(DocumentFrameTest, WithoutItsDocumentOnlyTheBorderIsPainted)
{
    DRcDrawMViewDSet* m = Model();
    DRcDocumentFrame* f = Frame(nullptr);
    m->AddObject(f, 0);
    f->SetValue(kDRValueFrameShown, 1, 0);
    f->SetValue(kDRValueFrameStyle, 3, 0);
    WGLHCTX hit = DRGetHitTestContext(tool_, 0);
    WGLSetStyleMgr(hit, m->StyleManager());
    // Whether the frame draws a pixel within two of the point (a drawing unit is a pixel here).
    const auto painted = [&](WGLPOINT p) {
        WGLMAPPING map{};
        WGLGetMapping(hit, &map, 0);
        // The origin is set 3 units up and left of the point, so the point itself falls 3 pixels
        // into the hit context in both directions.
        map.logOrgX = p.x - 3;
        map.logOrgY = p.y - 3;
        WGLSetMapping(hit, &map, nullptr, 2);
        WGLSetMemPixmapBits(hit, nullptr);
        WGLBeginRender(hit);
        f->Draw(hit);
        WGLEndRender(hit);
        return WGLHitTest(hit) <= 2;
    };
    const DRRect b = f->GetBounds(true), i = f->GetInnerRect();
    // The border needs some width on the left, or the midpoint probed next would not lie in it.
    ASSERT_LT(b.left, i.left);
    EXPECT_TRUE(painted({(b.left + i.left) / 2, (i.top + i.bottom) / 2})) << "the border";
    EXPECT_FALSE(painted({(i.left + i.right) / 2, (i.top + i.bottom) / 2})) << "the inside";
}

TEST_F(DocumentFrameTest, TheReferenceEmptiesWhenTheDocumentGoes)
{
    auto* document = new (kTKAllocUnmanaged, kTKObjectsPool) Document;
    DRcDocumentFrame* frame = Frame(document);
    EXPECT_EQ(frame->Document(), document);
    EXPECT_TRUE(frame->MemberFilter());
    EXPECT_EQ(frame->renderBits, 3) << "fill and edge";
    EXPECT_EQ(frame->viewFlag, 1);
    EXPECT_EQ(frame->QueryIface(Document::kAskedIface), document)
        << "the document's interfaces are the frame's";
    // The listening interface is the exception to forwarding: the frame answers it with its own,
    // document or not.
    EXPECT_EQ(frame->QueryIface(kTKTraitListenIface), frame->CastTo(kTKTraitListenIface));
    // The document goes first, while the frame still refers to it. The frame must notice and drop
    // the pointer, or the queries below would reach freed memory.
    delete document;
    EXPECT_EQ(frame->Document(), nullptr);
    EXPECT_FALSE(frame->MemberFilter());
    EXPECT_EQ(frame->QueryIface(Document::kAskedIface), nullptr);
    EXPECT_EQ(frame->MemberCount(), 0u);
    // This frame was never added to a model, so the test frees it.
    delete frame;
}

TEST_F(DocumentFrameTest, ARecordWhoseDocumentCannotBeHadLoadsAsAnEmptyFrame)
{
    // The document is not listed in savedBefore_, so the save has no number by which the loaded
    // frame could find it.
    auto* document = new (kTKAllocUnmanaged, kTKObjectsPool) Document;
    DRcDrawMViewDSet* m = Model();
    DRcDocumentFrame* frame = Frame(document, kDRMapKind);
    m->AddObject(frame, 0);
    // The rectangle comes after the frame, so it loads properly only if the frame's record was
    // read to its exact end.
    m->AddObject(Rect({0, 0, 500, 500}), 0);
    const Bytes saved = SaveDrawing(m);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved).raised);
    ASSERT_EQ(back->Count(), 2u) << "the rest of the drawing loads";
    auto* loaded = dynamic_cast<DRcDocumentFrame*>(back->At(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind, kDRMapKind);
    EXPECT_EQ(loaded->Document(), nullptr);
    EXPECT_FALSE(loaded->MemberFilter());
    EXPECT_EQ(back->At(1)->kind, kDRRectangleKind);
    delete document;
}

TEST_F(DocumentFrameTest, ItsDocumentsComeBackThroughTheNumbersOfTheSave)
{
    const struct {
        const char* what;
        bool documentSaved, alternateSaved;
    } cases[] = {
        {"both in the save", true, true},
        {"only the document", true, false},
        {"only the alternate", false, true},
        {"neither", false, false},
    };
    for (const auto& c : cases) {
        auto* document = new (kTKAllocUnmanaged, kTKObjectsPool) StreamDocument;
        auto* alternate = new (kTKAllocUnmanaged, kTKObjectsPool) StreamDocument;
        // The list stands for the objects the save already holds. A frame can find a document
        // again only if it is listed, so each case sets the list before saving.
        savedBefore_.clear();
        if (c.documentSaved) savedBefore_.push_back(document);
        if (c.alternateSaved) savedBefore_.push_back(alternate);
        DRcDrawMViewDSet* m = Model();
        const DRRect r{100, 100, 2980, 1540};
        auto* frame = new (kTKAllocUnmanaged, kTKObjectsPool)
            DRcDocumentFrame(document, kDREmbedKind, alternate, 1, &r, 0);
        m->AddObject(frame, 0);
        const Bytes saved = SaveDrawing(m);

        DRcDrawMViewDSet* back = Model();
        ASSERT_FALSE(LoadDrawing(back, saved).raised) << c.what;
        auto* loaded = dynamic_cast<DRcDocumentFrame*>(back->At(0));
        ASSERT_NE(loaded, nullptr) << c.what;
        EXPECT_EQ(loaded->Document(), c.documentSaved ? document : nullptr) << c.what;
        EXPECT_EQ(loaded->Alternate(), c.alternateSaved ? alternate : nullptr) << c.what;
        // Saving the loaded drawing gives the same bytes even where a document was lost, so a
        // reference to an unsaved document is written just like an absent one.
        EXPECT_EQ(SaveDrawing(back), saved) << c.what;
        delete document;
        delete alternate;
    }
}

TEST_F(DocumentFrameTest, TheViewDataTheSaveHoldsComeBackAsViewRecords)
{
    auto* document = new (kTKAllocUnmanaged, kTKObjectsPool) StreamDocument;
    auto* held = new (kTKAllocUnmanaged, kTKObjectsPool) TKcViewData(nullptr, 0);
    auto* other = new (kTKAllocUnmanaged, kTKObjectsPool) TKcViewData(nullptr, 0);
    savedBefore_ = {document, held};
    DRcDrawMViewDSet* m = Model();
    DRcDocumentFrame* frame = Frame(document);
    m->AddObject(frame, 0);
    // Records as the frame makes them for two sheet views; only one view data is in the save.
    frame->viewRecords = new TKcPtrArray(10, 0x7FFFFFFF, 4, 0, kTKArrayOwnsEntries, 0);
    // The unsaved view data comes first, so the surviving record must be chosen by what the save
    // holds and not by its position.
    for (TKcViewData* data : {other, held})
        frame->viewRecords->Append(new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocViewRecord(data, nullptr, 0),
                                   0);
    const Bytes saved = SaveDrawing(m);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved).raised);
    auto* loaded = dynamic_cast<DRcDocumentFrame*>(back->At(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Document(), document);
    ASSERT_EQ(loaded->ViewRecordCount(), 1u);
    EXPECT_EQ(loaded->ViewRecord(0)->ViewData(), held);
    // Two records went into the first save and one came back, yet the bytes agree: the record of
    // unsaved view data leaves no trace in the stream.
    EXPECT_EQ(SaveDrawing(back), saved);
    // The array owns its records but not the view data they point to, so the test deletes both.
    delete other;
    delete held;
    delete document;
}

TEST_F(DocumentFrameTest, AReferenceListBeyondItsRecordIsRefused)
{
    DRcDrawMViewDSet* m = Model();
    m->AddObject(Frame(nullptr, kDREmbedKind), 0);
    Bytes saved = SaveDrawing(m);
    const size_t at = RecordAt(saved, kDRTagEmbedFrame);
    ASSERT_NE(at, std::string::npos);
    // The end is the header's 4 bytes plus the body's length beyond the record's start.
    const size_t end = at + 4 + size_t(saved[at + 2] | saved[at + 3] << 8);
    // The count is the record's last word.
    const struct {
        const char* what;
        // As a signed number 0xFFFFFFFF is -1. With entries of four bytes, 0x40000000 of them make
        // 2 to the power 32, which wraps to 0 in 32 bits, so a bound check that multiplies first
        // would let that count pass.
        uint32_t count;
    } cases[] = {{"negative", 0xFFFFFFFF}, {"past the record", 1}, {"huge", 0x40000000}};
    for (const auto& c : cases) {
        Bytes bad = saved;
        // The count's four bytes are overwritten from the lowest up, while the record's length
        // stays as it was.
        for (int i = 0; i < 4; ++i) bad[end - 4 + size_t(i)] = uint8_t(c.count >> (8 * i));
        DRcDrawMViewDSet* back = Model();
        EXPECT_TRUE(LoadDrawing(back, bad).raised) << c.what;
    }
    // Before the list was stored, the record ends at the view flag.
    DRcDrawMViewDSet* old = Model();
    Bytes shorter = saved;
    shorter.erase(shorter.begin() + std::ptrdiff_t(end - 4), shorter.begin() + std::ptrdiff_t(end));
    // Cutting the count out also means lowering the record's length by 4, or the reader would take
    // the next record's first bytes as part of this one. The record was found at the outer level,
    // so no other length needs changing.
    const uint16_t n = uint16_t((saved[at + 2] | saved[at + 3] << 8) - 4);
    shorter[at + 2] = uint8_t(n), shorter[at + 3] = uint8_t(n >> 8);
    ASSERT_FALSE(LoadDrawing(old, shorter, kDRVersionCurrent, 961001).raised);
    ASSERT_EQ(old->Count(), 1u);
    EXPECT_EQ(old->At(0)->kind, kDREmbedKind);
}

}  // namespace
