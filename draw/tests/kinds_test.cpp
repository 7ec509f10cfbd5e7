// Every stored kind of drawn object: made by its kind, given fields of its own, written, read
// back as the same kind and written again to the same bytes.
#include "draw/tests/stream_fixture.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* name;
    TKClassId kind;
    uint16_t tag;
    void (*fill)(DRcDrawObject* object);  // fields that differ from a new object's
};

void FillDocumentFrame(DRcDrawObject* o)
{
    auto* f = static_cast<DRcDocumentFrame*>(o);
    f->bounds = {300, 400, 3180, 2560};
    f->viewFlag = 7;
    f->SetLabel("Doc");
}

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
    {"map frame", kDRMapKind, kDRTagMapFrame, FillDocumentFrame},
    {"chart frame", kDRChartKind, kDRTagChartFrame, FillDocumentFrame},
    {"embedded frame", kDREmbedKind, kDRTagEmbedFrame, FillDocumentFrame},
    {"second embedded frame", kDREmbedLinkKind, kDRTagEmbedLinkFrame, FillDocumentFrame},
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
