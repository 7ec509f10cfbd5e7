// The hyperlink part of drawn objects: its interfaces, its type and destination with the
// object's link flag, its record 929 written into the drawing's stream and read by the one
// reader the shell's archive uses too, and its press handed to whatever press the shell set.
#include "draw/tests/stream_fixture.h"

#include "framework/kernel/tkstring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

VRDcHyperlink* gPressed = nullptr;
std::string gPressedText;
void TakePress(VRDcHyperlink* link)
{
    gPressed = link;
    gPressedText = VRDHyperlinkText(link);
}

class HyperlinkPartTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        model_ = Model();
        object_ = Rect({0, 0, 1440, 720});
        model_->AddObject(object_, 0);
        part_ = std::make_unique<DRcHyperlinkPart>(object_);
    }
    void TearDown() override
    {
        VRDSetHyperlinkPress(nullptr);
        part_.reset();
        StreamTest::TearDown();
    }
    void SetType(uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, type, kTKValShort);
        part_->TypeAccess(&v, 32);
        TKValueClear(&v);
    }
    void SetDestination(const char* text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        part_->DestinationAccess(&v, 32);
        TKValueClear(&v);
    }

    DRcDrawMViewDSet* model_ = nullptr;
    DRcDrawObject* object_ = nullptr;
    std::unique_ptr<DRcHyperlinkPart> part_;
};

TEST_F(HyperlinkPartTest, AnswersItsTwoInterfacesAndStartsAsTheObjectsScript)
{
    EXPECT_EQ(part_->CastTo(kVRDIfaceHyperlinkable), part_.get());
    EXPECT_EQ(part_->CastTo(kDRTraitDrawEvents), static_cast<DRHyperlinkPress*>(part_.get()));
    EXPECT_EQ(part_->CastTo(kDRDrawObjectClass), nullptr);
    EXPECT_EQ(part_->data.kind, kVRDLinkScript);
    EXPECT_EQ(part_->data.destination, nullptr);
    TKValue v;
    TKValueInitRecord(&v);
    part_->TypeAccess(&v, 16);
    EXPECT_EQ(v.type, kTKValShort);
    EXPECT_EQ(v.payload, kVRDLinkScript);
    DRcHyperlinkPart::DescriptionAccess(&v, 16);
    EXPECT_EQ(v.type, kTKValText);
    EXPECT_STREQ(TKValueText(&v), "");
    TKValueClear(&v);
}

TEST_F(HyperlinkPartTest, ATypeMarksTheObjectAndANewTypeEmptiesTheDestination)
{
    const struct {
        uint16_t type;
        bool linked;  // flag bit 29 afterwards
        const char* destination;  // afterwards
    } steps[] = {
        {kVRDLinkWeb, true, ""},  // a new type empties the destination set before each step
        {kVRDLinkWeb, true, "https://example.org/"},  // the same type keeps it
        {kVRDLinkObject, true, ""},
        {kVRDLinkScript, false, ""},
        {kVRDLinkScript, false, "https://example.org/"},
    };
    for (const auto& s : steps) {
        SetDestination("https://example.org/");
        SetType(s.type);
        EXPECT_EQ(part_->data.kind, s.type);
        EXPECT_EQ(bool(object_->flags & kDRFlagHyperlink), s.linked) << s.type;
        EXPECT_STREQ(VRDHyperlinkText(&part_->data), s.destination) << s.type;
    }
}

TEST_F(HyperlinkPartTest, ItsRecordIsTheOneTheShellsReaderTakes)
{
    SetType(kVRDLinkFile);
    SetDestination("D:\\plan.vyn");
    bool warned = false;
    const Bytes saved = Write([&](SHStream* s) {
        DRStream st{s};
        part_->Save(&st);
        warned = st.warned;
    });
    EXPECT_FALSE(warned);
    ASSERT_GE(saved.size(), 6u);
    EXPECT_EQ(saved[0] | saved[1] << 8, kVRDHyperlinkTag);
    EXPECT_EQ(saved[4] | saved[5] << 8, kVRDLinkFile);

    VRDcHyperlink read(nullptr);
    ASSERT_FALSE(Read(saved, [&](SHStream* s) { VRDHyperlinkLoad(&read, s->archive); }).raised);
    EXPECT_EQ(read.kind, kVRDLinkFile);
    EXPECT_STREQ(VRDHyperlinkText(&read), "D:\\plan.vyn");

    // An older stream holds no link: nothing is written and the stream warns once.
    const Bytes old = Write(
        [&](SHStream* s) {
            DRStream st{s};
            TKQuietSection quiet;
            part_->Save(&st);
            warned = st.warned;
        },
        4100);
    EXPECT_TRUE(old.empty());
    EXPECT_TRUE(warned);
}

TEST_F(HyperlinkPartTest, APressGoesToTheShellsPressWithTheProxyAsOwner)
{
    SetType(kVRDLinkWeb);
    SetDestination("https://example.org/");
    gPressed = nullptr;
    part_->Press();
    EXPECT_EQ(gPressed, nullptr) << "no shell, no press";
    VRDSetHyperlinkPress(TakePress);
    static_cast<DRHyperlinkPress*>(part_->CastTo(kDRTraitDrawEvents))->Press();
    EXPECT_EQ(gPressed, &part_->data);
    EXPECT_EQ(gPressedText, "https://example.org/");
    EXPECT_EQ(part_->data.owner, DRGetProxy(object_));
}

TEST_F(HyperlinkPartTest, ACopyOwnsItsOwnDestination)
{
    SetType(kVRDLinkWeb);
    SetDestination("https://example.org/");
    DRcHyperlinkPart copy(object_);
    part_->CopyTo(&copy);
    part_.reset();
    EXPECT_EQ(copy.data.kind, kVRDLinkWeb);
    EXPECT_STREQ(VRDHyperlinkText(&copy.data), "https://example.org/");
}

}  // namespace
