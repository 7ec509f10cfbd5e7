// Run-length maps: a table of edits over a small three-dimensional component.
#include "sheet/model/shlayer.h"

#include <gtest/gtest.h>

namespace {

class Probe final : public SHcCadbNode {
public:
    bool Equals(const SHcCadbNode* o) const override
    {
        return isDefault == o->isDefault && value == static_cast<const Probe*>(o)->value;
    }
    void TakeContent(SHcCadbComponent* c, const SHcCadbNode* o, bool undo) override
    {
        SHcCadbNode::TakeContent(c, o, undo);
        value = static_cast<const Probe*>(o)->value;
    }
    SHcCadbNode* Clone(SHcCadbComponent* c) const override
    {
        auto* p = new (c) Probe();
        p->length = length;
        p->isDefault = isDefault;
        p->value = value;
        return p;
    }
    size_t ByteSize() const override { return sizeof(*this); }
    void Reset(SHcCadbComponent* c, bool undo) override
    {
        SHcCadbNode::Reset(c, undo);
        value = 0;
    }
    void Change(SHcCadbComponent*, const void* change) override { value = *static_cast<const int*>(change); }
    int value = 0;
};

class ProbeLayer final : public SHcCadbLayer {
public:
    ProbeLayer() : SHcCadbLayer(kTKGeneralPool)
    {
        BuildDimensions(4, 8, 16);
        TKConstructed(this, kTKModeNotNew);
    }
    SHcCadbNode* NewValue() override { return new (this) Probe(); }
};

int At(ProbeLayer& l, uint32_t s, uint32_t c, uint32_t r)
{
    return static_cast<Probe*>(SHCadbCellAt(&l, s, c, r))->value;
}

TEST(Runs, SetOneCellSplitsEachLevelIntoThree)
{
    TKMMInit();
    ProbeLayer l;
    int v = 7;
    l.SetBlock(1, 2, 3, 1, 2, 3, &v, false, false, false);
    EXPECT_EQ(At(l, 1, 2, 3), 7);
    EXPECT_EQ(At(l, 1, 2, 4), 0);
    EXPECT_EQ(At(l, 0, 2, 3), 0);
    EXPECT_EQ(l.root->Count(), 3u);
    l.SetBlock(1, 2, 3, 1, 2, 3, nullptr, false, false, false);
    EXPECT_EQ(At(l, 1, 2, 3), 0);
    EXPECT_TRUE(l.MergeBlock(0, 0, 0, 3, 7, 15, false));
    EXPECT_EQ(l.root->Count(), 1u);
}

}  // namespace
