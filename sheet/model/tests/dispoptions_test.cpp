// The display option flags a document's display settings give: every setting on shows
// everything and protects nothing.
#include "sheet/model/shdispctx.h"
#include "sheet/model/shworksheet.h"
#include "shell/base/vrdprefobject.h"

#include <gtest/gtest.h>

namespace {

class EverythingOn final : public VRDDisplaySettings {
public:
    bool Option(TKClassId, uint32_t) override { return true; }
    uint32_t GridColor() override { return 0; }
    TKcLinkIface* SettingsLink() override { return nullptr; }
};

TEST(DisplayOptions, EverySettingOnShowsEverythingAndLeavesTheSheetUnprotected)
{
    EverythingOn settings;
    const uint32_t options = SHDisplayOptionsFrom(&settings);
    EXPECT_EQ(options & kSHOptSheetFrame, kSHOptSheetFrame);
    EXPECT_TRUE(options & kSHOptGridLines);
    EXPECT_TRUE(options & kSHOptDrawLayer);
    EXPECT_FALSE(options & kSHOptProtected) << "a view setting protected every cell";
}

}  // namespace
