// What a print source is: the kinds the dialogs tell apart, in the order they are asked, the
// print area of a range over several sheets, one range per sheet unless collections print on
// separate pages, and ranges of another document taken over by extent.
#include "framework/kernel/tkviewdset.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "print/prstartup.h"
#include "sheet/range/shrangeextent.h"
#include "testsupport/range/range_fixture.h"

#include <array>
#include <vector>

namespace {

// An object of another tool, answering the traits it is given.
class Answering final : public TKcSafeObj {
public:
    explicit Answering(std::vector<TKClassId> traits) : traits_(std::move(traits)) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        for (TKClassId trait : traits_)
            if (trait == id) return this;  // only asked whether it answers
        return TKcSafeObj::CastTo(id);
    }

private:
    std::vector<TKClassId> traits_;
};

class PrintSource : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        PRStartup();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    }
    void TearDown() override
    {
        delete settings_;
        PRShutdown();
        RangeTest::TearDown();
    }
    // A range the settings hold as their source.
    TKcSafeObj* Source(std::array<uint16_t, 6> extent)
    {
        SHcRange* range = SHRangeOver(doc_, extent.data(), 0);
        PRSetSource(settings_, range, 0);
        return range;
    }
    static std::array<uint16_t, 6> Extent(TKcObject* object)
    {
        std::array<uint16_t, 6> e{};
        EXPECT_EQ(SHGetRangeExtent(SHRangeOf(object), e.data()), 0u);
        return e;
    }

    PRcSetObj* settings_ = nullptr;
};

TEST_F(PrintSource, KindsFollowTheOrderOfTheirTests)
{
    const uint16_t one[6] = {1, 1, 0, 3, 4, 0}, three[6] = {1, 1, 0, 3, 4, 2};
    SHcRange* onSheet = SHRangeOver(doc_, one, 0);
    SHcRange* overSheets = SHRangeOver(doc_, three, 0);
    EXPECT_EQ(PRSourceKind(settings_, nullptr), kPRSourceNone);
    EXPECT_EQ(PRSourceKind(settings_, onSheet), kPRSourceOneSheet);
    EXPECT_EQ(PRSourceKind(settings_, overSheets), kPRSourceSheets);
    delete onSheet;
    delete overSheets;

    const TKClassId ranges = kTKTraitViewSetMembers;
    struct Case {
        std::vector<TKClassId> traits;
        uint16_t kind;
    };
    const Case cases[] = {
        {{kPRTraitMapSource}, kPRSourceNone},  // not printed at all
        {{kPRTraitPrintable}, kPRSourceNone},
        {{kPRTraitPrintable, kPRTraitMapSource}, kPRSourceMap},
        {{kPRTraitPrintable, kPRTraitMapSource, ranges}, kPRSourceDrawn},
        {{kPRTraitPrintable, kPRTraitChartSource}, kPRSourceChart},
        {{kPRTraitPrintable, kPRTraitChartSource, ranges}, kPRSourceDrawn},
        {{kPRTraitPrintable, kPRTraitMapSource, kPRTraitChartSource},
         kPRSourceMap},  // the first test decides
        {{kPRTraitPrintable, kPRTraitLinkedTableSource}, kPRSourceDrawn},
        {{kPRTraitPrintable, kPRTraitWebSource}, kPRSourceWeb},
        {{kPRTraitPrintable, kPRTraitWebSource, kPRTraitEmbeddedSource}, kPRSourceWeb},
        {{kPRTraitPrintable, kDQTraitDBMgr}, kPRSourceLinked},
        {{kPRTraitPrintable, kPRTraitEmbeddedSource}, kPRSourceEmbedded},
        {{kPRTraitPrintable, kSHTraitViewOptions}, kPRSourceOneSheet},  // a sheet
    };
    for (const Case& c : cases) {
        Answering object(c.traits);
        EXPECT_EQ(PRSourceKind(settings_, &object), c.kind)
            << c.traits.size() << " traits, " << c.traits.back();
    }
}

TEST_F(PrintSource, ARangeOverThreeSheetsPrintsAsOneRangePerSheet)
{
    settings_->options &= ~kPROptionSeparatePages;
    TKcSafeObj* source = Source({1, 1, 0, 3, 4, 2});
    PRGetPrintRange(settings_, 0);
    TKcSafeObj* area = PRGetSource(settings_);
    ASSERT_NE(area, source);
    auto* members = static_cast<TKcViewSetMemberPart*>(area->CastTo(kTKTraitViewSetMembers));
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->Count(), 3);
    for (uint16_t sheet = 0; sheet < 3; ++sheet)
        EXPECT_EQ(Extent(members->At(sheet)), (std::array<uint16_t, 6>{1, 1, sheet, 3, 4, sheet}));
    EXPECT_EQ(PRSourceKind(settings_, area), kPRSourceSheets);

    // Collections on separate pages print the range as it is.
    settings_->options |= kPROptionSeparatePages;
    PRGetPrintRange(settings_, 0);
    EXPECT_EQ(PRGetSource(settings_), source);
    // A range on one sheet has no print area of its own.
    settings_->options &= ~kPROptionSeparatePages;
    source = Source({1, 1, 1, 3, 4, 1});
    PRGetPrintRange(settings_, 0);
    EXPECT_EQ(PRGetSource(settings_), source);
}

// A title range chosen in another document is copied by extent when its sheets are there, and
// dropped when they are not; the default settings take any object as it is.
TEST_F(PrintSource, RangesOfAnotherDocumentAreCopiedOnlyWhereItsSheetsExist)
{
    const uint16_t extent[6] = {1, 1, 2, 3, 4, 2};
    SHcRange* elsewhere = SHRangeOver(doc_, extent, 0);
    EXPECT_EQ(PRRangeForSettings(settings_, elsewhere), nullptr) << "settings of no document have no sheets";
    settings_->kind = kPRKindDefault;
    EXPECT_EQ(PRRangeForSettings(settings_, elsewhere), elsewhere);
    Answering other({kPRTraitPrintable});
    EXPECT_EQ(PRRangeForSettings(settings_, &other), &other);
    delete elsewhere;
}

}  // namespace
