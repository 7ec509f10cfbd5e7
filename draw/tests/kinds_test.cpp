// Every stored kind of drawn object: made by its kind, given fields of its own, written, read
// back as the same kind and written again to the same bytes.
#include "draw/tests/stream_fixture.h"

#include "platform/gfx/gfxmetafile.h"
#include "platform/gfx/wsm.h"

#include <gtest/gtest.h>

namespace {

// Makes one object for each row of a table, saves it in a drawing, loads the bytes into a second
// model and saves that one again. A row gives the kind to make, the record tag expected for it and
// a function that fills in fields, so the second save has more than default values to reproduce.
// Comparing the two byte strings also covers stored fields that no assertion names. The document
// frames share one global document, which the fixture has to create before a fill function runs.
struct KindCase {
    const char* name;
    TKClassId kind;
    uint16_t tag;
    void (*fill)(DRcDrawObject* object);  // fields that differ from a new object's
};

// Points, the points edited, scaled, and the arrowheads.
void FillLine(DRcDrawObject* o, uint8_t arrowheads)
{
    // The cast is unchecked, so only kinds whose objects derive from DRcLineShape may use this
    // function.
    auto* l = static_cast<DRcLineShape*>(o);
    for (WGLPOINT p : {WGLPOINT{10, 20}, WGLPOINT{900, -40}, WGLPOINT{450, 700}}) l->Append(p, false);
    l->SetEditPoints(true);
    l->Scale(2.0, 0.5);
    l->SetStyleProperty(kDRElemArrowheads, arrowheads);
}

// The document that the document frames show, written before the drawing by each save.
StreamDocument* gShownDocument = nullptr;

void FillDocumentFrame(DRcDrawObject* o)
{
    auto* f = static_cast<DRcDocumentFrame*>(o);
    // The global is read when the fill runs, not when the static table is built, so the document
    // made by SetUp is the one assigned.
    TKPtrAssign(&f->document, gShownDocument);
    // The frame is 2880 wide (3180 - 300) and 2160 high (2560 - 400), well above the smallest size
    // of a document frame.
    f->bounds = {300, 400, 3180, 2560};
    f->viewFlag = 7;
    f->SetLabel("Doc");
}

// Lambdas without captures convert to the plain function pointer in KindCase, so a row can't carry
// state of its own. Two rows share the freehand kind, and each name must stay unique because the
// test names are built from it.
const KindCase kCases[] = {
    {"rectangle", kDRRectangleKind, kDRTagRectangle,
     [](DRcDrawObject* o) {
         auto* r = static_cast<DRcRectangle*>(o);
         r->bounds = {100, 200, 1300, 900};
         r->rounded = 1;
         r->SetLabel("Box");
     }},
    {"designer frame", kDRDesignerKind, kDRTagDesigner,
     [](DRcDrawObject* o) {
         auto* f = static_cast<DRcFramedObject*>(o);
         f->bounds = {0, 0, 2880, 1440};
         f->SetValue(kDRValueFrameShown, 1, 0);
     }},
    // Point-list shapes (points in a block, then the arrowheads), ellipses and arcs.
    {"polyline", kDRPolylineKind, kDRTagPolyline, [](DRcDrawObject* o) { FillLine(o, 0); }},
    {"line", kDRLineKind, kDRTagLine, [](DRcDrawObject* o) { FillLine(o, kDRArrowLast); }},
    {"polygon", kDRPolygonKind, kDRTagPolygon, [](DRcDrawObject* o) { FillLine(o, 0); }},
    {"freehand line", kDRFreehandKind, kDRTagFreehand, [](DRcDrawObject* o) { FillLine(o, kDRArrowBoth); }},
    {"freehand line of 300 points", kDRFreehandKind, kDRTagFreehand,
     [](DRcDrawObject* o) {
         auto* l = static_cast<DRcLineShape*>(o);
         // The y values run through -50 to 50: i = 7 gives 91 - 50 = 41 and i = 8 gives 104 % 101
         // - 50 = -47. The list therefore mixes signs and is far longer than the three points of
         // FillLine.
         for (int32_t i = 0; i < 300; ++i) l->Append({i * 7, (i * 13) % 101 - 50}, false);
     }},
    {"ellipse", kDREllipseKind, kDRTagEllipse,
     [](DRcDrawObject* o) {
         o->bounds = {50, 60, 1050, 560};
     }},
    {"arc", kDRArcKind, kDRTagArc,
     [](DRcDrawObject* o) {
         auto* a = static_cast<DRcArc*>(o);
         // Left (1000) lies beyond right (0), so this row covers a box whose horizontal direction
         // is reversed.
         a->bounds = {1000, 0, 0, 500};
         a->SetStyleProperty(kDRElemArrowheads, kDRArrowFirst);
     }},
    {"picture", kDRPictureKind, kDRTagPicture,
     [](DRcDrawObject* o) {
         auto* p = static_cast<DRcPicture*>(o);
         p->bounds = {300, 300, 1740, 1020};
         p->LoadPicture("D:\\logo.png", 24);  // a type no file is opened for
         p->pictureType = 27;
         const uint8_t saved[] = {'V',  'Y',  'N', 'M', 'E',  'T',  'A', '1', 1, 0,    0, 0,
                                  0x10, 0x27, 0,   0,   0x88, 0x13, 0,   0,   1, 0,    0, 0,
                                  1,    0,    0,   0,   1,    0,    0,   0,   0, 0xFF, 0, 0xFF};
         p->picture = WGLSetMetafileBits(sizeof saved, saved);
         TKValue v;
         TKValueInitRecord(&v);
         // One value record serves both link fields, so it is cleared after each access, before it
         // is set again or goes out of scope.
         TKValueSet(&v, kVRDLinkWeb, kTKValShort);
         p->link.TypeAccess(&v, 32);
         TKValueClear(&v);
         TKValueSetString(&v, "https://example.org/", 0);
         p->link.DestinationAccess(&v, 32);
         TKValueClear(&v);
     }},
    {"map frame", kDRMapKind, kDRTagMapFrame, FillDocumentFrame},
    {"chart frame", kDRChartKind, kDRTagChartFrame, FillDocumentFrame},
    {"embedded frame", kDREmbedKind, kDRTagEmbedFrame, FillDocumentFrame},
    {"second embedded frame", kDREmbedLinkKind, kDRTagEmbedLinkFrame, FillDocumentFrame},
    {"text control", kDRTextKind, kDRTagText,
     [](DRcDrawObject* o) {
         auto* t = static_cast<DRcTextObject*>(o);
         t->bounds = {300, 300, 3180, 1740};
         t->SetLabel("Two\tcolumns");
         t->SetStyleValue(kWsmAlign, 3);
     }},
    {"page text", kDRPageTextKind, kDRTagPageText,
     [](DRcDrawObject* o) {
         auto* t = static_cast<DRcTextObject*>(o);
         t->bounds = {0, 0, 4680, 300};
         t->SetLabel("Page 1");
     }},
    {"button", kDRButtonKind, kDRTagButton,
     [](DRcDrawObject* o) {
         auto* b = static_cast<DRcButton*>(o);
         b->bounds = {1440, 720, 2880, 1440};
         b->SetLabel("Go");
         b->SetSecondText("Opens the page");
         VRDHyperlinkSet(&b->link.data, kVRDLinkWeb, "https://example.org/");
         // The link data is written directly into the member, so the object's hyperlink flag is
         // set as a separate step.
         b->flags |= kDRFlagHyperlink;
     }},
};

class KindsTest : public StreamTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        gShownDocument = new (kTKAllocUnmanaged, kTKObjectsPool) StreamDocument;
        // The base's list decides what is saved ahead of the drawing; the frames' document has to
        // be in it for their records to refer to something already written.
        savedBefore_.push_back(gShownDocument);
    }
    void TearDown() override
    {
        delete gShownDocument;
        // Cleared so that no later fill can pick up the deleted document.
        gShownDocument = nullptr;
        StreamTest::TearDown();
    }
};

TEST_P(KindsTest, ComesBackAsItsKindWithTheSameBytes)
{
    const KindCase& c = GetParam();
    // A wrong tag used for both writing and reading would still survive the round trip, so it is
    // compared with the table's own value.
    EXPECT_EQ(DRRecordTag(c.kind), c.tag);
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* o = DRMakeObject(c.kind);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind, c.kind);
    // The object joins the model before it is filled, so the setters act on an object that already
    // belongs to a drawing.
    m->AddObject(o, 0);
    c.fill(o);
    const Bytes saved = SaveDrawing(m);

    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved).raised);
    ASSERT_EQ(back->Count(), 1u);
    EXPECT_EQ(back->At(0)->kind, c.kind);
    EXPECT_EQ(SaveDrawing(back), saved);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest takes only letters, digits and underscores in a parameter's name: "page text"
    // becomes "page_text".
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

}  // namespace
