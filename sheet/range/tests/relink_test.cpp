// Relinking a range: a range over a deleted name is only unbound from its document without the
// force flag, loses its document, owner and viewed worksheet with it, and a range into its own
// open file is left as it is, telling nobody.
#include "cellengine/cedocnames.h"
#include "cellengine/cerefholder.h"
#include "sheet/range/shrangerelink.h"
#include "testsupport/kernel/notice_log.h"
#include "testsupport/range/range_fixture.h"

#include <vector>

namespace {

class Relink : public RangeTest {
protected:
    void TearDown() override
    {
        listener_.ReleaseLinks();
        RangeTest::TearDown();
    }
    // A range over the name PRICES (B2:C4 of sheet 0), the name then deleted when asked.
    SHcRange* OverName(bool deleted)
    {
        const uint16_t e[6] = {1, 1, 0, 2, 3, 0};
        CMRefRecord cells;
        CEDocDefineRangeName(folder_, "PRICES", CERangeFromExtent(doc_, e, &cells));
        SHcRange* r = Range({0, 0, 0, 0, 0, 0});
        EXPECT_EQ(CERefHolderParseRef(&r->holder, "PRICES", doc_), 1u);
        r->SetDocument(folder_);
        if (deleted) CEDocDeleteNameText(folder_, "PRICES");
        Listen(r);
        return r;
    }
    void Listen(SHcRange* r)
    {
        for (uint32_t code : {kCENoticeCutLoose, kSHNoticeRangeRebound}) r->AddLink(&listener_, code, 0);
    }
    NoticeLog listener_;
};

TEST_F(Relink, ARangeOverADeletedNameIsOnlyUnbound)
{
    SHcRange* r = OverName(true);
    ASSERT_EQ(CMRefKind(CERefHolderTarget(&r->holder)), kCMRefDeleted);
    SHRangeRelinkExternal(r, 0);
    EXPECT_EQ(r->document, nullptr);
    EXPECT_EQ(listener_.heard, (std::vector<uint32_t>{kCENoticeCutLoose}));
}

TEST_F(Relink, AForcedRelinkOfAReferenceThatDoesNotResolveClearsItsBinding)
{
    SHcRange* r = OverName(true);
    SHRangeRelinkExternal(r, 1);
    EXPECT_EQ(r->document, nullptr);
    EXPECT_EQ(r->ownerCell.object, nullptr);
    EXPECT_EQ(r->view.GetShownObject(), nullptr);
    EXPECT_TRUE(listener_.heard.empty()) << "the holder stayed the same";
}

TEST_F(Relink, ARangeIntoItsOwnOpenFileIsLeftAsItIs)
{
    SHcRange* r = OverName(false);
    SHcRange* plain = Range({0, 0, 0, 1, 1, 0});
    Listen(plain);
    ASSERT_NE(SHRangeOwnerSheet(plain), nullptr);
    for (SHcRange* each : {r, plain}) {
        SHRangeRelinkExternal(each, 0);
        SHRangeRelinkExternal(each, 1);
        EXPECT_EQ(each->document, folder_);
    }
    EXPECT_EQ(SHRangeOwnerSheet(plain), ws_);
    EXPECT_TRUE(listener_.heard.empty());
}

}  // namespace
