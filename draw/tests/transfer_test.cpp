// Drawn objects written as a transfer and read back: each kind keeps its geometry and style and
// lands 180 units right of and below the objects it was copied from (selected) or at a drawing's
// point; a cut takes only unprotected objects; a transfer that does not read whole pastes
// nothing; pictures from the clipboard take their size from the picture.
#include "stream_fixture.h"

#include "framework/kernel/tkerror.h"
#include "platform/gfx/gfxmetafile.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// Writes drawn objects to bytes, reads them into the same or another drawing and compares the
// copies with their originals; later tests take the same way through the system clipboard.
// SelectionOf and PointIn describe where the objects come from or where they go. Paste wraps a
// read in its own undo step and turns a raised error into a code, so that a test can go on and
// look at the drawing after a refusal.
class TransferTest : public StreamTest {
protected:
    // Holds a pointer to the drawing's own selection, not a copy of it. The drawing must outlive
    // the result, and a paste through it is placed by what is selected at that time.
    static DRTransferSource SelectionOf(DRcDrawMViewDSet* m)
    {
        DRTransferSource s;
        s.kind = DRTransferSource::Kind::Selection;
        s.selection = &m->selection;
        return s;
    }
    // The point is where the left top corner of all the pasted objects together lands.
    static DRTransferSource PointIn(WGLPOINT p)
    {
        DRTransferSource s;
        s.kind = DRTransferSource::Kind::Model;
        s.point = p;
        return s;
    }
    // Reads in an undo step of its own; 0 or the code it raised.
    static uint32_t Paste(DRcDrawMViewDSet* m, const DRTransferSource& target, const std::string& bytes,
                          std::vector<DRcDrawObject*>* added = nullptr)
    {
        TKQuietSection quiet;
        TKUndoBeginStep(0, kTKStepUndoable, true);
        // Caught inside the step, so that the step is closed even when the read raises; an open
        // one would take in the changes of later calls. The added list is filled only when the
        // read returns.
        const TKCaught caught = TKCatch([&] {
            std::vector<DRcDrawObject*> got = DRTransferRead(m, target, bytes);
            if (added) *added = got;
        });
        TKUndoEndStep();
        return caught.code;
    }
};

// Holds a way to make the object rather than the object itself, because the drawing it is added to
// takes it over.
struct KindCase {
    const char* id;
    std::function<DRcDrawObject*()> make;
};

DRcDrawObject* Framed()
{
    auto* r = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({100, 200, 900, 700}, true, 0);
    // Three different values, 1, 3 and 12, so that two of them exchanged on the way would be
    // noticed.
    r->SetValue(kDRValueFrameShown, 1, 0);
    r->SetValue(kDRValueFrameStyle, 3, 0);
    r->SetValue(kDRValueFrameColour, 12, 0);
    return r;
}

DRcDrawObject* Line()
{
    auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRLineKind, 0, kDRStyleDefault, 0);
    o->Append({300, 400}, false);
    o->Append({1300, 900}, false);
    return o;
}

DRcDrawObject* GroupOfTwo()
{
    auto* g = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
    g->AddChild(new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 400, 400}, false, 0), nullptr, 0);
    g->AddChild(new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({500, 500, 900, 800}, 0), nullptr, 0);
    // The bounds are worked out once both children are in; together they reach from 0, 0 to 900,
    // 800.
    g->RecomputeBounds();
    return g;
}

// A kind added here goes through the whole round trip of the test below, undo included.
const KindCase kKinds[] = {
    {"rectangle with a band", Framed},
    {"ellipse",
     [] {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({40, 60, 540, 360}, 0);
     }},
    {"arc",
     [] {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({40, 60, 540, 360}, 0);
     }},
    {"line", Line},
    {"text",
     [] {
         return new (kTKAllocUnmanaged, kTKObjectsPool)
             DRcTextObject("Hello", {200, 200, 1200, 600}, kDRStyleDefault, 0, kDRTextKind, 0);
     }},
    {"group", GroupOfTwo},
};

// Shifts both corners alike, so the size stays: 100, 200, 900, 700 moved by 180 gives 280, 380,
// 1080, 880.
DRRect Moved(DRRect r, int32_t d) { return {r.left + d, r.top + d, r.right + d, r.bottom + d}; }

TEST_F(TransferTest, EachKindPastedOnItselfLandsBesideItSelectedAndKeepsItsLevels)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.id);
        // A new drawing for each kind, so that the counts and At(1) below hold for every row.
        DRcDrawMViewDSet* m = Model();
        DRcDrawObject* original = c.make();
        m->AddObject(original, 0);
        m->selection.Select(original, false);
        const std::string bytes = DRTransferWrite(m, SelectionOf(m), false);
        EXPECT_FALSE(original->flags & kDRFlagPicked) << "no pick mark is left behind";

        std::vector<DRcDrawObject*> added;
        ASSERT_EQ(Paste(m, SelectionOf(m), bytes, &added), 0u);
        ASSERT_EQ(added.size(), 1u);
        ASSERT_EQ(m->Count(), 2u);
        DRcDrawObject* copy = m->At(1);
        EXPECT_EQ(copy, added[0]);
        EXPECT_EQ(copy->kind, original->kind);
        // The kind is a stored value and could match on an object of another class, so the class
        // itself is compared too.
        EXPECT_EQ(typeid(*copy), typeid(*original)) << "the copy is of the same class";
        const DRRect want = Moved(original->GetTransformedBounds(true), kDRPasteOffset);
        const DRRect got = copy->GetTransformedBounds(true);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
        EXPECT_EQ(copy->style, original->style);
        for (uint32_t v : {kDRValueFrameShown, kDRValueFrameStyle, kDRValueFrameColour})
            EXPECT_EQ(copy->Value(v), original->Value(v)) << "value " << v;
        EXPECT_STRNE(copy->GetName(), original->GetName()) << "a copy takes a name of its own";
        ASSERT_EQ(m->selection.Count(), 1u);
        EXPECT_EQ(m->selection.ObjectAt(0), copy) << "the copy is selected";
        // The casts give null for the other kinds, so the text and the number of children are
        // checked just where they exist.
        if (auto* text = dynamic_cast<DRcTextObject*>(copy)) {
            EXPECT_STREQ(text->GetLabel(), "Hello");
        }
        if (auto* group = dynamic_cast<DRcDrawGroup*>(copy)) {
            EXPECT_EQ(group->Count(), 2u);
        }

        // Paste closed its step, so one undo takes back the whole read. The original lost its
        // selection to the copy and does not get it back, hence the count of 0.
        TKUndoPerform(nullptr);
        EXPECT_EQ(m->Count(), 1u) << "undo takes the paste back whole";
        EXPECT_EQ(m->selection.Count(), 0u);
    }
}

TEST_F(TransferTest, IntoAnotherDrawingAtItsPointTheObjectsMoveThereUnscaled)
{
    DRcDrawMViewDSet* from = Model();
    DRcDrawObject* a = Rect({1000, 1000, 1500, 1400});
    DRcDrawObject* b = Rect({2000, 1200, 2600, 2000});
    from->AddObject(a, 0);
    from->AddObject(b, 0);
    from->selection.Select(a, false);
    from->selection.Select(b, true);
    const std::string bytes = DRTransferWrite(from, SelectionOf(from), false);

    DRcDrawMViewDSet* to = Model();
    // The two objects together start at 1000, 1000 and are moved by -900 and -950, so their
    // distance stays: the left edge of the second goes from 2000 to 1100 and its bottom from 2000
    // to 1050.
    ASSERT_EQ(Paste(to, PointIn({100, 50}), bytes), 0u);
    ASSERT_EQ(to->Count(), 2u);
    EXPECT_EQ(to->At(0)->bounds.left, 100);
    EXPECT_EQ(to->At(0)->bounds.top, 50);
    EXPECT_EQ(to->At(0)->bounds.right, 600);
    EXPECT_EQ(to->At(1)->bounds.left, 1100);
    EXPECT_EQ(to->At(1)->bounds.bottom, 1050);
    EXPECT_EQ(from->Count(), 2u) << "a copy leaves its source";
}

TEST_F(TransferTest, ACutTransfersOnlyTheUnprotectedObjects)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* open = Rect({0, 0, 100, 100});
    DRcDrawObject* locked = Rect({200, 0, 300, 100});
    m->AddObject(open, 0);
    m->AddObject(locked, 0);
    locked->Lock(true);
    ASSERT_TRUE(locked->IsProtected());
    m->selection.Select(open, false);
    m->selection.Select(locked, true);
    // The last argument asks for a cut. The locked object is selected as well but is left out of
    // the bytes, where a copy would carry both.
    const std::string bytes = DRTransferWrite(m, SelectionOf(m), true);

    DRcDrawMViewDSet* to = Model();
    ASSERT_EQ(Paste(to, PointIn({0, 0}), bytes), 0u);
    ASSERT_EQ(to->Count(), 1u);
    EXPECT_EQ(to->At(0)->bounds.left, 0) << "the unprotected one, placed by its own rectangle";
    EXPECT_EQ(to->At(0)->bounds.right, 100);
}

TEST_F(TransferTest, ATransferCutShortAnywherePastesNothing)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* shape = Framed();
    m->AddObject(shape, 0);
    // With a second object some of the cuts fall after the first has been read whole, so that one
    // must be taken back too.
    m->AddObject(Line(), 0);
    m->selection.Select(shape, false);
    m->selection.Select(m->At(1), true);
    const std::string bytes = DRTransferWrite(m, SelectionOf(m), false);
    // Every length from 0 to one byte less than the whole is tried, each on a new drawing, so
    // nothing left by one length can hide in the next.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        DRcDrawMViewDSet* to = Model();
        EXPECT_NE(Paste(to, PointIn({0, 0}), bytes.substr(0, length)), 0u) << "refused";
        EXPECT_EQ(to->Count(), 0u) << "and nothing of it is there";
    }
    DRcDrawMViewDSet* to = Model();
    EXPECT_NE(Paste(to, PointIn({0, 0}), bytes + '\0'), 0u) << "nor with bytes after its end";
    EXPECT_EQ(to->Count(), 0u);
}

TEST_F(TransferTest, ADrawingThatRefusesChangesTakesNoPasteAndReportsWhy)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* shape = Framed();
    m->AddObject(shape, 0);
    m->selection.Select(shape, false);
    const std::string bytes = DRTransferWrite(m, SelectionOf(m), false);
    DRcDrawMViewDSet* locked = Model();
    locked->stateWord = 0x400000;  // a document that is only read
    // The exact code is compared, so a refusal for another reason, such as unreadable bytes, would
    // not pass.
    EXPECT_EQ(Paste(locked, PointIn({0, 0}), bytes), 0x8006C102u);
    EXPECT_EQ(locked->Count(), 0u);
}

// A picture of the graphics library's saved form, 1000 by 500 hundredths of a millimetre.
std::string SavedPicture()
{
    std::string b = "VYNMETA1";
    auto put = [&](uint32_t v) {
        // Low byte first: 1000, which is 0x3E8, is stored as E8 03 00 00. The eight letters and
        // eight values make 40 bytes.
        for (int s = 0; s < 32; s += 8) b.push_back(char(v >> s & 0xFF));
    };
    for (uint32_t v : {1u, 1000u, 500u, 1u, 2u, 1u, 0xFF0000FFu, 0xFF00FF00u}) put(v);
    return b;
}

// Returns nothing because ASSERT_TRUE leaves the function with a plain return.
void PutOnClipboard(UINT format, const std::string& bytes)
{
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // The clipboard needs a movable block. Once SetClipboardData has accepted it the system owns
    // it, so it is unlocked before and not freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
    CloseClipboard();
}

void EmptyTheClipboard()
{
    // A clipboard held by another program is left as it is; this is tidying up and not a check.
    if (!OpenClipboard(0)) return;
    EmptyClipboard();
    CloseClipboard();
}

TEST_F(TransferTest, APictureFromTheClipboardTakesItsSizeInTwipsAndIsSelected)
{
    PutOnClipboard(WGLPictureClipboardFormat(), SavedPicture());
    DRcDrawMViewDSet* m = Model();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // The rectangle given is empty, so the size comes from the picture.
    DRcDrawProxy* proxy = DRPasteMetafile(m, WGLPictureClipboardFormat(), {0, 0, 0, 0}, true);
    TKUndoEndStep();
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(m->Count(), 1u);
    DRcDrawObject* picture = m->At(0);
    EXPECT_EQ(picture->kind, kDRPictureKind);
    EXPECT_EQ(static_cast<DRcPicture*>(picture)->pictureType, kDRPictureMetafileType);
    // A twip is 1/1440 inch and an inch has 2540 hundredths of a millimetre, which gives 72 / 127.
    // The width is 566.9 and the height 283.5 before the fraction is dropped.
    EXPECT_EQ(picture->bounds.right, 566) << "1000 x 72 / 127, truncated";
    EXPECT_EQ(picture->bounds.bottom, 283);
    EXPECT_NE(static_cast<DRcPicture*>(picture)->picture, 0u);

    // Pasted as a format: 180 right of and below the point, selected; ignored while the
    // drawing's display flag bit 0 is set.
    DRcDrawMViewDSet* other = Model();
    DRPasteFormat(other, kDRFormatMetafile, PointIn({1000, 1000}));
    ASSERT_EQ(other->Count(), 1u);
    EXPECT_EQ(other->At(0)->bounds.left, 1180);
    EXPECT_EQ(other->At(0)->bounds.right, 1180 + 566);
    ASSERT_EQ(other->selection.Count(), 1u);
    DRcDrawMViewDSet* hidden = Model();
    hidden->displayFlags = 1;
    DRPasteFormat(hidden, kDRFormatBitmap, PointIn({0, 0}));
    EXPECT_EQ(hidden->Count(), 0u);
    DRcDrawMViewDSet* locked = Model();
    locked->stateWord = 0x400000;
    TKQuietSection quiet;
    // Unlike the display flag above, which makes the paste do nothing, a drawing that is only read
    // raises an error, so the call has to be caught.
    EXPECT_TRUE(TKCatch([&] {
        DRPasteFormat(locked, kDRFormatMetafile, PointIn({0, 0}));
    })) << "a drawing that is only read refuses the picture";
    EXPECT_EQ(locked->Count(), 0u);
    // The clipboard is shared with the tests that follow and with other programs, so the picture
    // is not left on it.
    EmptyTheClipboard();
}

TEST_F(TransferTest, TheClipboardCarriesACopyAndAPasteReadsItOnceMore)
{
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* shape = Framed();
    m->AddObject(shape, 0);
    m->selection.Select(shape, false);
    DRClipboardCopy(m, false);
    EXPECT_EQ(DRClipboardPasteCode(m), kDRPasteNative);
    EXPECT_TRUE(DRClipboardForDrawing());
    // The copy becomes the selection, so the second paste is placed from the first: 180 from the
    // original, then 360.
    DRPasteFormat(m, kDRPasteNative, SelectionOf(m));
    DRPasteFormat(m, kDRPasteNative, SelectionOf(m));
    ASSERT_EQ(m->Count(), 3u) << "each paste lands beside the one pasted before it";
    EXPECT_EQ(m->At(2)->bounds.left, shape->bounds.left + 2 * kDRPasteOffset);

    // The selected object is now the second copy, so the cut takes the count from 3 to 2 and
    // leaves the original.
    DRClipboardCopy(m, true);
    EXPECT_EQ(m->Count(), 2u) << "a cut takes the selected object away";
    EmptyTheClipboard();
    // With nothing on the clipboard there is no format to paste, which is reported as -1.
    EXPECT_EQ(DRClipboardPasteCode(m), -1);
}

}  // namespace
