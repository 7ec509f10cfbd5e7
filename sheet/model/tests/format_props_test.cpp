// The worksheet's default number format by property over the application's catalogue: a format
// takes the decimals that go with it, a category its first entry, the flag bits their bits with
// protection grouped, reads mark what is available, a read-only document
// refuses sets, every set repaints through the views and ends with the active view's refresh.
// (The choices are the ranges', tested with them.)
#include "cellengine/cefmtword.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/shsheetservices.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/kernel/undo_command.h"
#include "testsupport/sheet/sheet_views.h"
#include "testsupport/udf/engine_document_fixture.h"
#include "udf/ufcatalogue.h"

#include <vector>

namespace {

// The name property carries one less than the catalogue's code, so the tests set and expect
// kDollars - 1, which is 53, and kDate - 1, which is 112.
constexpr uint32_t kDollars = 54;  // takes decimals, "$" before the number
constexpr uint32_t kDate = 113;  // takes no decimals
constexpr uint32_t kSheets = 3;

// The hook lambda captures nothing and so cannot reach the fixture; it writes here instead. SetUp
// empties the list so that one test's calls do not count in the next.
std::vector<uint32_t> gHelped;

// Keeps the property ids in the order the notices arrive, so a test can compare the whole sequence
// of repaints. Notices with other codes are ignored.
struct ViewProbe final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code == kSHMsgPropertyChanged) repainted.push_back(uint32_t(data));
        return 0;
    }
    std::vector<uint32_t> repainted;
};

// Opens three sheet views over the fixture's document. Reads ask the number format object directly
// while sets go through the member interface, so a test sees a set arrive by another path than the
// one that made it.
class FormatProps : public EngineDocumentTest {
protected:
    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        gHelped.clear();
        // The hook is in place before the views open, so a refresh made while opening them would
        // show up in the exact list a test compares.
        SHSetActiveViewHelper([](SHcMVDS*, uint32_t argument) { gHelped.push_back(argument); });
        cadb_ = OpenSheetViews(folder_->record, kSheets, nullptr, &sheets_);
        ws_ = sheets_[0];
    }
    void TearDown() override
    {
        // The hook goes first, so closing the views records nothing; the undo log then ends while
        // the sheets its steps act on still exist.
        SHSetActiveViewHelper(nullptr);
        EndUndoLog();
        CloseSheetViews(cadb_, &sheets_);
        EngineDocumentTest::TearDown();
    }
    // Hands back the whole record, since tests look at its flags as well as its payload. A caller
    // that asks for a text must clear the value, as is done for the currency symbol.
    TKValue Get(SHcMVDS* ws, uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        ws->numberFormat.Request(&v, id, kSHRequestRead);
        return v;
    }
    int32_t Number(SHcMVDS* ws, uint32_t id) { return int32_t(Get(ws, id).payload); }
    // The call carries kTKUndoMode, so a set made inside Command can be taken back through the
    // step that Command returns.
    void Set(SHcMVDS* ws, uint32_t id, uint32_t number)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, number, kTKValLong);
        TKMemberCall call{kTKCallSet, 0, id, nullptr, 0, &v, 0, kTKUndoMode, 0};
        static_cast<TKcMemberIface*>(ws->CastTo(kSHTraitNumberFormat))->Invoke(call);
    }
    // Reads the raw code with its flag bits from the display data, past the property object, so a
    // wrong set cannot hide behind an equally wrong read.
    uint32_t Code(uint32_t sheet) { return SHGetSheetInfo(cadb_->displayContext, sheet)->formatCode; }

    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    SHcMVDS* ws_ = nullptr;
};

TEST_F(FormatProps, AFormatTakesItsDecimalsAndIsToldToTheViewsAndTheActiveView)
{
    ViewProbe probe;
    // The link is for property changes on the first sheet. The probe is a local, so the link must
    // be removed before the test returns.
    ws_->AddLink(&probe, kSHMsgPropertyChanged, 0);
    Command([&] { Set(ws_, kSHPropFormatName, kDollars - 1); });
    EXPECT_EQ(Number(ws_, kSHPropFormatName), int32_t(kDollars - 1));
    EXPECT_EQ(Number(ws_, kSHPropFormatDecimals), 2) << "the settings' default decimals";
    // The low two bits of the reply's flags say whether the property is available; they are masked
    // out because other bits carry other marks.
    EXPECT_EQ(Get(ws_, kSHPropFormatDecimals).flags & 0x03, kSHReplyAvailable);
    EXPECT_EQ(Get(ws_, kSHPropFormatDecTxtHide).flags & 0x03, kSHReplyAvailable);
    TKValue symbol = Get(ws_, kSHPropFormatSymbol);
    EXPECT_STREQ(TKValueText(&symbol), "$");
    TKValueClear(&symbol);
    EXPECT_EQ(Get(ws_, kSHPropFormatCurBtnHide).flags & 0x03, kSHReplyAvailable) << "a currency";
    // No sheets are grouped here, so the set reaches the first sheet alone.
    EXPECT_NE(Number(sheets_[1], kSHPropFormatName), int32_t(kDollars - 1)) << "another sheet keeps its own";
    Command([&] { Set(ws_, kSHPropFormatDecimals, 4); });
    EXPECT_EQ(Number(ws_, kSHPropFormatDecimals), 4);
    // A format without decimals: their properties are unavailable.
    TKUndoStep* step = Command([&] { Set(ws_, kSHPropFormatNameQBox, kDate - 1); });
    // The set used the kSHPropFormatNameQBox id and is read back through kSHPropFormatName: both
    // ids reach the same format.
    EXPECT_EQ(Number(ws_, kSHPropFormatName), int32_t(kDate - 1));
    EXPECT_EQ(Get(ws_, kSHPropFormatDecimals).flags & 0x03, kSHReplyUnavailable);
    EXPECT_EQ(Get(ws_, kSHPropFormatDecTxtHide).flags & 0x03, kSHReplyUnavailable);
    EXPECT_EQ(Get(ws_, kSHPropFormatCurBtnHide).flags & 0x03, kSHReplyUnavailable);
    TKUndoPerform(step);
    EXPECT_EQ(Number(ws_, kSHPropFormatName), int32_t(kDollars - 1));
    // The undo ran before this check, yet the list holds just the ids of the three sets, each
    // under the id it was made with.
    EXPECT_EQ(probe.repainted,
              (std::vector<uint32_t>{kSHPropFormatName, kSHPropFormatDecimals, kSHPropFormatNameQBox}));
    // One call with argument 0 for each of the three commands.
    EXPECT_EQ(gHelped, (std::vector<uint32_t>{0, 0, 0}));
    ws_->RemoveLinksTo(&probe, kSHMsgPropertyChanged, 0);
}

TEST_F(FormatProps, ACategoryGivesItsFirstEntry)
{
    for (uint32_t category : {kUFCategoryDates, kUFCategoryNumbers}) {
        Command([&] { Set(ws_, kSHPropFormatCategory, category); });
        // The expected number comes from the catalogue and not from a constant, again less one to
        // turn a code into the property's number.
        EXPECT_EQ(Number(ws_, kSHPropFormatName), int32_t(CENumberFormatToolGet()->FormatCode(category)) - 1)
            << category;
    }
}

TEST_F(FormatProps, FlagBitsAndProtectionOverTheGroup)
{
    // The rows run in order on one sheet, so a row that turns a bit off follows one that turned it
    // on. A 5 counts as on for the coloured negatives, while protection takes 2 as off and 1 as
    // on.
    const struct {
        uint32_t id, bit, set;
        bool on;
    } cases[] = {{kSHPropIsParenthesized, 0x200, 1, true},  {kSHPropIsParenthesized, 0x200, 0, false},
                 {kSHPropNegativesInColor, 0x100, 5, true}, {kSHPropNegativesInColor, 0x100, 0, false},
                 {kSHPropIsProtected, 0x80, 2, false},      {kSHPropIsProtected, 0x80, 1, true}};
    for (const auto& c : cases) {
        Command([&] { Set(ws_, c.id, c.set); });
        // The bit is checked in the stored code and then through the property, so both directions
        // of the mapping are covered.
        EXPECT_EQ((Code(0) & c.bit) != 0, c.on) << std::hex << c.id << " " << c.set;
        EXPECT_EQ(Number(ws_, c.id) != 0, c.on) << std::hex << c.id;
    }
    // With sheets 0 to 2 grouped, a set made on the first sheet must reach the protection flag of
    // every sheet in the fixture.
    cadb_->GroupSheets(0, 2, 0);
    Command([&] { Set(ws_, kSHPropIsProtected, 1); });
    for (SHcMVDS* ws : sheets_) EXPECT_TRUE(ws->nestFlags & kSHNestProtected) << ws->CurrentSheet();
    TKUndoStep* step = Command([&] { Set(ws_, kSHPropIsProtected, 0); });
    for (SHcMVDS* ws : sheets_) EXPECT_FALSE(ws->nestFlags & kSHNestProtected) << ws->CurrentSheet();
    // A single step puts the flag back on all three sheets, so the grouped change is one undoable
    // action.
    TKUndoPerform(step);
    for (SHcMVDS* ws : sheets_) EXPECT_TRUE(ws->nestFlags & kSHNestProtected) << ws->CurrentSheet();
}

TEST_F(FormatProps, AReadOnlyDocumentMarksRepliesAndRefusesSets)
{
    // The read-only flag is set on a document and sheet made just for this test; the sheet shares
    // the fixture's display data and stands for sheet 2.
    auto* doc = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
    auto* sheet = new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, doc, cadb_, folder_->record, 0);
    sheet->InitForSheet(2, 0);
    doc->flags |= 0x100;
    // The read still gives a reply; bits 0x0C of its flags hold 0x08 when the document is
    // read-only.
    EXPECT_EQ(Get(sheet, kSHPropFormatName).flags & 0x0C, 0x08);
    const uint32_t before = Code(2);
    // The refusal is raised as an error. The unchanged code and the empty helper list then show
    // that it came before anything was stored or refreshed.
    TKCaught refused = TKCatch([&] { Set(sheet, kSHPropFormatName, kDollars - 1); });
    EXPECT_EQ(refused.code, uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Code(2), before);
    EXPECT_TRUE(gHelped.empty());
    doc->flags &= ~0x100u;
    EndUndoLog();
    // The sheet was built on the document, so it is deleted first, and the undo log has ended
    // before either goes.
    delete sheet;
    delete doc;
}

}  // namespace
