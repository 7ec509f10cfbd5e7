// Buttons: the click hands the link or the Click script to the shell's press, unless the
// credits screen's label and link ask for it; the caption's tabs, the second text's limit, the
// data block, and the style elements a button refuses.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "shell/base/vrdhyperlinkdata.h"

#include <string>

namespace {

// Drives a button's click, caption, data block and style queries, and records what a click passes
// on. VRDSetHyperlinkPress takes a plain function, so RecordPress cannot reach the fixture and
// writes to the global gPressed instead. SetUp clears that record and installs the recorder; the
// click test clears it again for each case, because it clicks several buttons in a row. TearDown
// removes the recorder before the base fixture is torn down.
struct Pressed {
    int count = 0;
    uint16_t kind = 0;
    std::string destination;
    TKcNRoot* owner = nullptr;
};
Pressed gPressed;

void RecordPress(VRDcHyperlink* link)
{
    ++gPressed.count;
    gPressed.kind = link->kind;
    gPressed.destination = VRDHyperlinkText(link);
    // The owner is kept as a bare pointer and serves only for comparison, while the destination
    // above is copied into a string of its own.
    gPressed.owner = link->owner;
}

class ButtonTest : public DrawModelTest {
protected:
    void SetUp() override
    {
        DrawModelTest::SetUp();
        gPressed = {};
        VRDSetHyperlinkPress(RecordPress);
    }
    void TearDown() override
    {
        VRDSetHyperlinkPress(nullptr);
        DrawModelTest::TearDown();
    }
    DRcButton* NewButton(const char* label)
    {
        auto* b = new (kTKAllocUnmanaged, kTKObjectsPool) DRcButton(label, {0, 0, 1440, 720}, 0);
        model_->AddObject(b, 0);
        return b;
    }
};

TEST_F(ButtonTest, AClickHandsTheLinkOrTheScriptToTheShell)
{
    struct {
        const char* label;
        uint16_t kind;
        const char* destination;
        int presses;  // 0: the credits screen instead
    } cases[] = {
        {"Go", kVRDLinkWeb, "https://example.org/", 1},
        {"Go", kVRDLinkScript, "", 1},  // the shell runs the Click script
        {"Go", kVRDLinkFile, "report.vyn", 1},
        {"Pebbler", kVRDLinkWeb, "407.version3.8", 0},
        {"pebbler", kVRDLinkWeb, "407.version3.8", 1},  // the case counts
        {"Pebbler", kVRDLinkScript, "", 1},  // a script button runs its script
        {"Pebbler", kVRDLinkWeb, "407.version3.9", 1},
    };
    for (const auto& c : cases) {
        gPressed = {};
        DRcButton* b = NewButton(c.label);
        VRDHyperlinkSet(&b->link.data, c.kind, c.destination);
        b->Click();
        EXPECT_EQ(gPressed.count, c.presses) << c.label << " " << c.kind << " " << c.destination;
        // Without a press the record holds just its cleared values, so there is nothing more to
        // compare.
        if (!c.presses) continue;
        EXPECT_EQ(gPressed.kind, c.kind) << c.label;
        EXPECT_EQ(gPressed.destination, c.destination) << c.label;
        EXPECT_EQ(gPressed.owner, static_cast<TKcNRoot*>(DRGetProxy(b))) << "its proxy owns the press";
    }
}

TEST_F(ButtonTest, TheCaptionShowsTabsAsBlanksAndTheSecondTextIsCut)
{
    DRcButton* b = NewButton("a\tb");
    EXPECT_STREQ(b->GetLabel(), "a    b");
    // substr returns the whole string when the limit is 900 or more, so this shows a cut only
    // while kDRSecondTextLimit is smaller than that.
    const std::string longer(900, 'y');
    b->SetSecondText(longer.c_str());
    EXPECT_EQ(std::string(b->GetSecondText()), longer.substr(0, kDRSecondTextLimit));
    b->SetSecondText(nullptr);
    EXPECT_EQ(b->GetSecondText(), nullptr);
    b->Lock(true);
    b->SetLabel("refused");
    EXPECT_STREQ(b->GetLabel(), "a    b");
}

TEST_F(ButtonTest, TheDataBlockIsACopyAndUndoGivesTheOldOneBack)
{
    DRcButton* b = NewButton("Go");
    const char first[] = "abc", second[] = "defgh";
    b->SetData(first, 3);
    // Only the second SetData is inside a step, so undoing it brings back the three bytes of the
    // first call, not an empty block.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    b->SetData(second, 5);
    TKUndoEndStep();
    ASSERT_EQ(b->GetDataLength(), 5);
    EXPECT_EQ(std::memcmp(b->GetData(), second, 5), 0);
    // A different address with equal bytes shows that the button does not keep the caller's
    // buffer.
    EXPECT_NE(b->GetData(), static_cast<const void*>(second));
    TKUndoPerform(nullptr);
    ASSERT_EQ(b->GetDataLength(), 3);
    EXPECT_EQ(std::memcmp(b->GetData(), first, 3), 0);
    b->SetDataValue(7);
    EXPECT_EQ(b->GetDataValue(), 7);
}

TEST_F(ButtonTest, AButtonRefusesTheAlignmentAndWrappingElements)
{
    DRcButton* b = NewButton("Go");
    for (uint16_t e : {12, 13, 62, 72, 74}) EXPECT_FALSE(b->HasStyleProperty(e)) << e;
    for (uint16_t e : {0, 14, 35, 76, 21}) EXPECT_TRUE(b->HasStyleProperty(e)) << e;
    // The cast picks the DRHyperlinkPress part of the link, whose address may differ from that of
    // the link object itself.
    EXPECT_EQ(b->CastTo(kDRTraitDrawEvents), static_cast<DRHyperlinkPress*>(&b->link));
    EXPECT_EQ(b->CastTo(kVRDIfaceHyperlinkable), &b->link);
    EXPECT_EQ(b->renderBits, 0);
    EXPECT_TRUE(b->flags & kDRFlagHearsParts);
}

}  // namespace
