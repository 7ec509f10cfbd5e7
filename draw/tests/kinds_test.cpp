// Every stored kind of drawn object: made by its kind, given fields of its own, written, read
// back as the same kind and written again to the same bytes.
#include "draw/tests/stream_fixture.h"

#include "platform/gfx/wsm.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* name;
    TKClassId kind;
    uint16_t tag;
    void (*fill)(DRcDrawObject* object);  // fields that differ from a new object's
};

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
         b->flags |= kDRFlagHyperlink;
     }},
};

class KindsTest : public StreamTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindsTest, ComesBackAsItsKindWithTheSameBytes)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(DRRecordTag(c.kind), c.tag);
    DRcDrawMViewDSet* m = Model();
    DRcDrawObject* o = DRMakeObject(c.kind);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind, c.kind);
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
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

}  // namespace
