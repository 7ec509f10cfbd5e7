// Hosting objects without views: the flags of a new one, no clone, a plain upright ghost, the
// listener part; the control's caption as a property, read-only while protected, its change
// told to the control's listeners and refreshed again by undo.
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"

#include <cstring>

namespace {

class CaptionListener final : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        codes.push_back(code);
        return 0;
    }
    std::vector<uint32_t> codes;
};

class HostingTest : public DrawModelTest {
protected:
    DRcControlObject* Control()
    {
        auto* c =
            new (kTKAllocUnmanaged, kTKObjectsPool) DRcControlObject(kDRButtonKind, {100, 200, 1540, 920}, 0);
        c->SetJournaling(false);
        model_->AddObject(c, 0);
        return c;
    }
    static std::string Get(DRcControlObject* c, uint8_t* flags = nullptr)
    {
        TKValue v;
        TKValueInitRecord(&v);
        c->captionPart.CaptionProperty(0, &v, kDRPropertyGet);
        std::string text = v.type == kTKValText && v.payload ? reinterpret_cast<const char*>(v.payload) : "?";
        if (flags) *flags = v.flags;
        TKValueClear(&v);
        return text;
    }
    static void Set(DRcControlObject* c, const char* text, uint32_t mode = kDRPropertySet)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        c->captionPart.CaptionProperty(0, &v, mode);
        TKValueClear(&v);
    }
};

TEST_F(HostingTest, ANewHostingFrameHasLivePartsAndNoClone)
{
    // Filled as made; in a drawing the fill of its style decides.
    auto* made = new (kTKAllocUnmanaged, kTKObjectsPool) DRcControlObject(kDRButtonKind, {0, 0, 100, 100}, 0);
    constexpr uint32_t set = kDRFlagLiveParts | kDRFlagFilled | kDRFlagHitsInside | kDRFlagMembersActive;
    EXPECT_EQ(made->flags & set, set);
    EXPECT_FALSE(made->flags & kDRFlagActiveInPlace);
    delete made;
    DRcControlObject* c = Control();
    EXPECT_EQ(c->renderBits, 1) << "edge only";
    EXPECT_EQ(c->MemberCount(), 0u);
    EXPECT_EQ(c->MemberView(0), nullptr);
    EXPECT_EQ(c->MemberSource(0), nullptr);
    EXPECT_EQ(c->Clone(), nullptr) << "hosting objects are copied through the stream";
    EXPECT_EQ(c->CastTo(kTKTraitListenIface), static_cast<TKcListenIface*>(c));
    EXPECT_EQ(c->CastTo(kSCTraitDrawnText), &c->captionPart);
    EXPECT_EQ(c->CastTo(kTKTraitLinkIface), static_cast<TKcLinkIface*>(c));
    EXPECT_EQ(c->CastTo(kDRDrawObjectClass), static_cast<TKcObject*>(c));
}

TEST_F(HostingTest, TheGhostIsAPlainFrameOnTheTransformedBoundsAndTheWindowsStayUpright)
{
    DRcControlObject* c = Control();
    c->Rotate(900);
    const DRRect turned = DRNormalizeRect(c->GetTransformedBounds(true));
    DRcDrawObject* ghost = c->MakeGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->kind, kDRRectangleKind);
    EXPECT_TRUE(ghost->flags & kDRFlagGhost);
    EXPECT_FALSE(ghost->IsTransformed());
    const DRRect g = ghost->GetBounds(true);
    EXPECT_EQ(g.left, turned.left);
    EXPECT_EQ(g.right, turned.right);
    EXPECT_EQ(g.bottom, turned.bottom);
    delete ghost;
    // Turned a quarter, the upright rectangle keeps its size and its centre moves with the turn.
    const DRRect upright = c->UprightInnerRect();
    EXPECT_NEAR(upright.right - upright.left, 1440, 2);
    EXPECT_NEAR(upright.bottom - upright.top, 720, 2);
    EXPECT_NEAR((upright.left + upright.right) / 2, (turned.left + turned.right) / 2, 1);
    EXPECT_NEAR((upright.top + upright.bottom) / 2, (turned.top + turned.bottom) / 2, 1);
    c->Lock(true);
    EXPECT_EQ(c->MakeGhost(), nullptr) << "a protected object has no ghost";
}

TEST_F(HostingTest, TheCaptionIsAPropertyTheListenersHearOf)
{
    DRcControlObject* c = Control();
    CaptionListener listener;
    c->AppendLink(&listener, 0, 0);
    EXPECT_EQ(Get(c), "");
    Set(c, "Press me");
    EXPECT_STREQ(c->GetLabel(), "Press me");
    EXPECT_EQ(Get(c), "Press me");
    EXPECT_EQ(listener.codes, std::vector<uint32_t>{kDRCaptionChanged});
    Set(c, "Other", 0x40);  // a mode the part does not take
    EXPECT_STREQ(c->GetLabel(), "Press me");
    EXPECT_EQ(listener.codes.size(), 1u);

    uint8_t flags = 0;
    EXPECT_EQ(Get(c, &flags), "Press me");
    EXPECT_FALSE(flags & 0x08);
    c->Lock(true);
    EXPECT_EQ(Get(c, &flags), "Press me");
    EXPECT_TRUE(flags & 0x08) << "read-only while protected";
    EXPECT_FALSE(flags & 0x04);
    c->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(HostingTest, UndoingACaptionChangeBringsTheOldCaptionBack)
{
    DRcControlObject* c = Control();
    Set(c, "Before");
    c->SetJournaling(true);
    TKUndoBeginStep(uintptr_t("caption"), kTKStepUndoable, true);
    EXPECT_FALSE(TKCatch([&] { Set(c, "After"); }));
    TKUndoEndStep();
    EXPECT_STREQ(c->GetLabel(), "After");
    TKUndoPerform(nullptr);
    EXPECT_STREQ(c->GetLabel(), "Before");
}

}  // namespace
