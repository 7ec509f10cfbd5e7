// The worksheet's properties through its trait parts: the display settings over the option
// flags (the sheet frame needs both of its bits), the saved flags that preference changes
// respect, undo with the views told again, grouped sheets, the read-only states of replies and
// the refusal of sets while the document is read-only; the default text style by name.
#include "cellengine/cedoc.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/tests/sheets_fixture.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kSheets = 4;

struct ViewProbe final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code == kSHMsgOptionsChanged) changed.push_back(uint32_t(data));
        return 0;
    }
    std::vector<uint32_t> changed;
};

class Properties : public SheetsTest {
protected:
    Properties() : SheetsTest(kSheets, kSheets, true) {}
    static SHcSheetPart* Part(SHcMVDS* ws, uint32_t trait)
    {
        return static_cast<SHcSheetPart*>(static_cast<TKcMemberIface*>(ws->CastTo(trait)));
    }
    // A read through the kernel's member call, as dispatch makes it.
    TKValue Get(SHcMVDS* ws, uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKMemberCall call{kTKCallGet, 0, id, nullptr, 0, &v, 0, 0, 0};
        Part(ws, id & ~0x1FFu)->Invoke(call);
        return v;
    }
    uint32_t GetNumber(SHcMVDS* ws, uint32_t id) { return uint32_t(Get(ws, id).payload); }
    void Set(SHcMVDS* ws, uint32_t id, uint32_t number, uint8_t type = kTKValLong)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, number, type);
        TKMemberCall call{kTKCallSet, 0, id, nullptr, 0, &v, 0, kTKUndoMode, 0};
        Part(ws, id & ~0x1FFu)->Invoke(call);
    }
    uint32_t Flags(uint32_t sheet) { return SHGetSheetInfo(cadb_->displayContext, sheet)->displayOptions; }
    uint32_t Saved(uint32_t sheet) { return SHGetSheetInfo(cadb_->displayContext, sheet)->reserved; }
};

TEST_F(Properties, TheSheetFrameReadsShownOnlyWithBothOfItsBitsAndSettingItSetsBoth)
{
    SHSetDisplayOptions(ws_, 0x10, true);
    EXPECT_EQ(GetNumber(ws_, kSHPropShowSheetFrame), 0u);
    SHSetDisplayOptions(ws_, 0x40, true);
    EXPECT_EQ(GetNumber(ws_, kSHPropShowSheetFrame), 0u);
    Set(ws_, kSHPropShowSheetFrame, 1, kTKValBool);
    EXPECT_EQ(Flags(0) & 0x50, 0x50u);
    EXPECT_EQ(GetNumber(ws_, kSHPropShowSheetFrame), 1u);
    EXPECT_EQ(GetNumber(ws_, kSHPropOptionFlags), Flags(0));

    Set(ws_, kSHPropShowGridLines, 0, kTKValBool);
    EXPECT_EQ(GetNumber(ws_, kSHPropShowGridLines), 0u);
    Set(ws_, kSHPropShowGridLines, 1, kTKValBool);
    EXPECT_EQ(GetNumber(ws_, kSHPropShowGridLines), 1u);
    EXPECT_EQ(Flags(1), SHGetSheetInfo(cadb_->displayContext, 1)->displayOptions);
}

TEST_F(Properties, BitsSetByTheUserSurviveChangesThatRespectTheSavedFlags)
{
    SHSetDisplayOptions(ws_, 0, true);
    EXPECT_EQ(Saved(0), 0u);
    Set(ws_, kSHPropShowGridLines, 1, kTKValBool);  // the user's: saved
    EXPECT_EQ(Saved(0), uint32_t(kSHOptGridLines));
    SHSetDisplayOptionBits(ws_, kSHOptGridLines | kSHOptSheetFrame, false, true);
    EXPECT_EQ(Flags(0), uint32_t(kSHOptGridLines));  // the preference change left the grid alone
    SHSetDisplayOptionBits(ws_, kSHOptSheetFrame, true, true);
    EXPECT_EQ(Flags(0), uint32_t(kSHOptGridLines | kSHOptSheetFrame));
    SHResetViewOptions(ws_);
    EXPECT_EQ(Saved(0), 0u);
}

TEST_F(Properties, UndoingAnOptionChangeRestoresTheFlagsAndTellsTheViewsAgain)
{
    SHSetDisplayOptions(ws_, kSHOptGridLines, true);
    ViewProbe probe;
    ws_->AddLink(&probe, kSHMsgOptionsChanged, 0);
    Command([&] { Set(ws_, kSHPropOptionFlags, 0x10004); });  // the high half is not kept
    EXPECT_EQ(Flags(0), uint32_t(kSHOptGridLines));
    TKUndoStep* step = Command([&] { Set(ws_, kSHPropOptionFlags, kSHOptGridLines | kSHOptDrawLayer); });
    EXPECT_EQ(Flags(0), uint32_t(kSHOptGridLines | kSHOptDrawLayer));
    ASSERT_EQ(probe.changed, std::vector<uint32_t>{kSHOptDrawLayer});
    TKUndoPerform(step);
    EXPECT_EQ(Flags(0), uint32_t(kSHOptGridLines));
    EXPECT_EQ(probe.changed, (std::vector<uint32_t>{kSHOptDrawLayer, kSHOptDrawLayer}));
    ws_->RemoveLinksTo(&probe, kSHMsgOptionsChanged, 0);
}

TEST_F(Properties, AGroupedSheetsChangeReachesEveryGroupedSheet)
{
    cadb_->GroupSheets(1, 3, 1);
    SHcMVDS* second = sheets_[2];
    EXPECT_EQ(GetNumber(second, kSHPropInGroup), 1u);
    EXPECT_EQ(GetNumber(ws_, kSHPropInGroup), 0u);
    Set(second, kSHPropIsZeroDisplayed, 0, kTKValBool);
    for (uint32_t s = 1; s <= 3; ++s) EXPECT_EQ(sheets_[s]->renderer->showZeros, 0u) << s;
    EXPECT_EQ(ws_->renderer->showZeros, 1u);
    Set(second, kSHPropDefaultColumnWidth, 12);
    for (uint32_t s = 1; s <= 3; ++s) EXPECT_EQ(GetNumber(sheets_[s], kSHPropDefaultColumnWidth), 12u) << s;
    EXPECT_EQ(GetNumber(ws_, kSHPropDefaultColumnWidth), 9u);
    EXPECT_EQ(GetNumber(second, kSHPropSheetNumber), 2u);
}

TEST_F(Properties, ReadOnlyRepliesAndRefusals)
{
    // The row height follows the font: its own setting reads read-only.
    Set(ws_, kSHPropRowHeightUseFontSize, 1);
    EXPECT_EQ(GetNumber(ws_, kSHPropRowHeightUseFontSize), 1u);
    TKValue height = Get(ws_, kSHPropDefaultRowHeight);
    EXPECT_EQ(height.flags & 0x0C, 0x08);
    Set(ws_, kSHPropRowHeightUseFontSize, 0);
    EXPECT_EQ(Get(ws_, kSHPropDefaultRowHeight).flags & 0x0C, 0);

    // The sheet number is not set.
    Set(ws_, kSHPropSheetNumber, 3);
    EXPECT_EQ(GetNumber(ws_, kSHPropSheetNumber), 0u);

    // A read-only document: reads are marked, view options refused, display settings still change.
    book_->flags |= 0x100;
    EXPECT_EQ(Get(ws_, kSHPropDefaultColumnWidth).flags & 0x0C, 0x08);
    TKCaught refused = TKCatch([&] { Set(ws_, kSHPropDefaultColumnWidth, 20); });
    EXPECT_EQ(refused.code, uint32_t(kSHErrReadOnly));
    EXPECT_EQ(GetNumber(ws_, kSHPropDefaultColumnWidth), 9u);
    TKCaught style = TKCatch([&] { Set(ws_, kTKIfaceObjects + 2, 5); });
    EXPECT_EQ(style.code, uint32_t(kSHErrReadOnly));
    bool grid = GetNumber(ws_, kSHPropShowGridLines) != 0;
    Set(ws_, kSHPropShowGridLines, grid ? 0 : 1, kTKValBool);
    EXPECT_EQ(GetNumber(ws_, kSHPropShowGridLines) != 0, !grid);
    book_->flags &= ~0x100u;
}

// What the ranges' row fitting was asked for.
struct FitCall {
    uint16_t extent[6];
    uint32_t force;
};
std::vector<FitCall>& FitCalls()
{
    static std::vector<FitCall> calls;
    return calls;
}
void RecordFit(const CEDocument*, const uint16_t extent[6], uint32_t force)
{
    FitCall c{};
    std::copy(extent, extent + 6, c.extent);
    c.force = force;
    FitCalls().push_back(c);
}

TEST_F(Properties, ChangesOfTheDefaultsFitTheSheetsRowsAgain)
{
    SHSetFitRowsHook(RecordFit);
    FitCalls().clear();
    Set(sheets_[1], kSHPropDefaultColumnWidth, 11);
    ASSERT_EQ(FitCalls().size(), 1u);
    const uint16_t whole[6] = {0, 0, 1, 255, 65535, 1};
    EXPECT_TRUE(std::equal(whole, whole + 6, FitCalls()[0].extent));
    EXPECT_EQ(FitCalls()[0].force, 0u);
    Set(sheets_[1], kSHPropIsZeroDisplayed, 0, kTKValBool);
    ASSERT_EQ(FitCalls().size(), 2u);
    EXPECT_EQ(FitCalls()[1].force, 1u);  // measured again
    Set(sheets_[1], kCEFontSize, 14);
    ASSERT_EQ(FitCalls().size(), 3u);
    EXPECT_EQ(FitCalls()[2].force, 1u);
    SHSetFitRowsHook(nullptr);
    FitCalls().clear();
}

TEST_F(Properties, TheDefaultFillTakesASolidPatternForPatternZero)
{
    Set(ws_, kSHPropFillPattern, 0);
    EXPECT_EQ(GetNumber(ws_, kSHPropFillPattern), 2u);
    Set(ws_, kSHPropFillBGColor, 7);
    EXPECT_EQ(GetNumber(ws_, kSHPropFillBGColor), 7u);
    EXPECT_NE(GetNumber(sheets_[1], kSHPropFillBGColor), 7u);
}

// The default text style by name: a face bit keeps the other bits, plain clears them, the
// colour and the alignment are their own elements, the face is read by name.
TEST_F(Properties, TheDefaultTextStyleIsSetAndReadByName)
{
    Set(ws_, kSHPropTextItalic, 1, kTKValBool);
    Set(ws_, kSHPropTextBold, 1, kTKValBool);
    EXPECT_EQ(GetNumber(ws_, kCEFontStyle), 3u) << "bold and italic";
    EXPECT_EQ(GetNumber(ws_, kSHPropTextBold), 1u);
    EXPECT_EQ(GetNumber(ws_, kCEFontOption), 0u);
    Set(ws_, kSHPropTextItalic, 0, kTKValBool);
    EXPECT_EQ(GetNumber(ws_, kCEFontStyle), 1u);
    Set(ws_, kCEFontOption, 1, kTKValBool);
    EXPECT_EQ(GetNumber(ws_, kCEFontStyle), 0u);

    Set(ws_, kSHPropTextFGColor, 52);
    Set(ws_, kSHPropTextHorizontalAlign, 3);
    EXPECT_EQ(GetNumber(ws_, kSHPropTextFGColor), 52u);
    EXPECT_EQ(GetNumber(ws_, kSHPropTextHorizontalAlign), 3u);
    EXPECT_EQ(GetNumber(ws_, kSHPropTextOrientation), 0u) << "not the alignment's element";
    TKValue face;
    TKValueInitRecord(&face);
    TKValueSetString(&face, "DejaVu Serif", 0);
    TKMemberCall call{kTKCallSet, 0, kCEFontName, nullptr, 0, &face, 0, kTKUndoMode, 0};
    Part(ws_, kTKTraitTextStyle)->Invoke(call);
    TKValueClear(&face);
    face = Get(ws_, kCEFontName);
    ASSERT_EQ(face.type, kTKValText);
    EXPECT_STREQ(TKValueText(&face), "DejaVu Serif");
    TKValueClear(&face);

    // A property that no element holds is refused, not taken as done.
    EXPECT_EQ(TKCatch([&] { Set(ws_, 0x01000A15, 1, kTKValBool); }).code, kTKErrBadProperty)
        << "TextSmallCaps";
}

}  // namespace
