// The worksheet notice relay: what the column and row lists, the document, the preferences,
// the number formats, the application's batches and the range events of the views turn into
// in the worksheet and in the messages its views hear.
#include "cellengine/ceformattool.h"
#include "cellengine/cenames.h"
#include "cellengine/cenotify.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shoutline.h"
#include "sheet/model/shsizing.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shsheetrelay.h"
#include "sheet/views/shviewmessages.h"
#include "shell/base/vrdprefobject.h"
#include "testsupport/views/views_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// The messages a view data of the worksheet is sent, with the words of their records.
class Recorder final : public TKcViewPart {
public:
    // Takes the view data's first part slot, so that what the worksheet sends to its views arrives
    // in Request.
    explicit Recorder(TKcViewData* view) : TKcViewPart(view, kTKModeNotNew)
    {
        partNumber = 1;
        view->parts[0] = this;
    }
    // Empties the slot again, so that the view data keeps no pointer to a destroyed part. This
    // writes to the owner, which must therefore outlive the recorder.
    ~Recorder() override { owner->parts[0] = nullptr; }
    struct Message {
        uint32_t id;
        std::vector<uint32_t> words;
    };
    // Copies the record behind data at once, so that a test can read it after the sender's record
    // is gone. The message id decides the record's size; an id not listed here is logged without
    // words, and a listed one with null data gets words of zero.
    uintptr_t Request(uint32_t message, uintptr_t data) override
    {
        size_t bytes = 0;
        if (message == kSHMsgCellPointer) bytes = sizeof(SHCellPointerMessage);
        if (message == kSHMsgInvalidateRange || message == kSHMsgSheetsUpdated || message == kSHMsgRangeFrame)
            bytes = sizeof(SHSheetSpanMessage);
        if (message == kSHMsgHiddenChanged) bytes = sizeof(SHHiddenMessage);
        if (message == kSHMsgColumnOutlineSize || message == kSHMsgRowOutlineSize)
            bytes = sizeof(SHOutlineSizeMessage);
        if (message == kSHMsgHeadingLayout || message == kSHMsgAllOptions) bytes = sizeof(SHOptionsMessage);
        if (message == kSHMsgPointerDisplay) bytes = sizeof(SHWordMessage);
        // A record size must be a multiple of 4, since the vector has bytes / 4 words while the
        // copy takes all the bytes. Narrow fields share a word, and tests mask them out.
        std::vector<uint32_t> words(bytes / 4);
        if (bytes && data) std::memcpy(words.data(), reinterpret_cast<const void*>(data), bytes);
        messages.push_back({message, words});
        return 0;
    }
    size_t Count(uint32_t id) const
    {
        return size_t(
            std::count_if(messages.begin(), messages.end(), [&](const Message& m) { return m.id == id; }));
    }
    // Searches from the newest message back and gives null when there is none. The pointer goes
    // into the vector, so it holds only until the next message arrives or the log is cleared.
    const Message* Last(uint32_t id) const
    {
        for (auto m = messages.rbegin(); m != messages.rend(); ++m)
            if (m->id == id) return &*m;
        return nullptr;
    }
    std::vector<Message> messages;
};

// Counts the notices it hears.
struct Counter final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    // Counts every notice, whatever its code; a test narrows it down by the code it links the
    // counter to.
    uint32_t OnNotice(TKcLinkIface*, uint32_t, uintptr_t) override
    {
        ++heard;
        return 0;
    }
    uint32_t heard = 0;
};

class SheetRelay : public ViewsTest {
protected:
    // The view data is linked into the worksheet's list before the recorder is attached to it.
    // Without that link the worksheet would not reach the recorder when it sends to its views.
    void SetUp() override
    {
        ViewsTest::SetUp();
        SHViewsStartup();
        view_ = NewViewData(ws_);
        ws_->views.Insert(&view_->viewLink, ws_->views.Last(), 0);
        recorder_.emplace(view_);
    }
    // The recorder goes first because its destructor still writes to the view data; the base
    // fixture, which was set up first, is taken down last.
    void TearDown() override
    {
        recorder_.reset();
        delete view_;
        SHViewsShutdown();
        ViewsTest::TearDown();
    }
    SHSheetInfoRecord* Info(SHcMVDS* ws) { return SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet()); }
    // The extent is column, row and sheet of the first cell, then of the last, both on one sheet.
    // The tests delete the range they get.
    SHcRange* Range(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2, uint16_t sheet = 0)
    {
        const uint16_t extent[6] = {c1, r1, sheet, c2, r2, sheet};
        return SHRangeOver(ws_->doc, extent, 0);
    }
    Recorder& Heard() { return *recorder_; }

    SHcViewData* view_ = nullptr;
    std::optional<Recorder> recorder_;
    Counter sheetProbe_;
};

TEST_F(SheetRelay, AHiddenStateChangeIsAlwaysPassedOnAndSizeChangesOnlyOnTheCurrentSheet)
{
    // The band lies on sheet 2 while the current sheet is 0. The 7 and 1 near the end of the
    // record are the two words the views must receive.
    SHBandRecord hidden{1, kSHBandWhole, 2, 0, 2, 5, 0, 1, 7, 1, ws_->columnList};
    // Both caches start nonzero, so the zeros below show that a notice from the column list alone
    // resets the row cache too.
    ws_->columnCache = ws_->rowCache = 3;
    ws_->columnList->PostNotice(kSHDimNoticeBand, reinterpret_cast<uintptr_t>(&hidden));
    ASSERT_EQ(Heard().Count(kSHMsgHiddenChanged), 1u) << "even for sheets other than the current one";
    EXPECT_EQ(Heard().Last(kSHMsgHiddenChanged)->words, (std::vector<uint32_t>{7, 1}));
    EXPECT_EQ(ws_->columnCache, 0u);
    EXPECT_EQ(ws_->rowCache, 0u);
    // A resize of columns of other sheets is not this worksheet's; a span given last sheet
    // first holds the current sheet.
    struct Case {
        uint32_t firstSheet, lastSheet;
        size_t heard;
    };
    // Sheets 1 to 2 leave out the current sheet 0 and nothing is heard. Sheets 2 to 0 hold it, and
    // each of the two postings, the second with phase 1, is passed on: 1 * 2 = 2.
    for (const Case& c : {Case{1, 2, 0}, Case{2, 0, 1}}) {
        Heard().messages.clear();
        ws_->AddLink(&sheetProbe_, kSHMsgColumnsChanged, 0);
        sheetProbe_.heard = 0;
        SHBandRecord resize{1, kSHBandSheets, c.firstSheet, 3, c.lastSheet, 3, 0, 0, 0, 1, ws_->columnList};
        ws_->columnList->PostNotice(kSHDimNoticeBand, reinterpret_cast<uintptr_t>(&resize));
        resize.phase = 1;
        ws_->columnList->PostNotice(kSHDimNoticeBand, reinterpret_cast<uintptr_t>(&resize));
        EXPECT_EQ(sheetProbe_.heard, c.heard * 2) << c.firstSheet << "-" << c.lastSheet;
        // The counter is linked afresh for each case, so the old link is removed here; otherwise a
        // notice could be counted through both.
        ws_->RemoveLinksTo(&sheetProbe_, kSHMsgColumnsChanged, 0);
    }
}

TEST_F(SheetRelay, OutlineLevelsAndHeadingLayoutOfTheListsReachTheViews)
{
    // The highest level 3 becomes a count of 4. The columns 2 to 4 land in the column words of the
    // span and the rows run from 0 to 7, giving 2, 0, 4, 7. For the row list below the axes change
    // places: 0, 10, 7, 12.
    SHOutlineNotice levels{1, 0, 2, 0, 4, 3};
    ws_->columnList->PostNotice(kSHDimNoticeChanged, reinterpret_cast<uintptr_t>(&levels));
    const Recorder::Message* columns = Heard().Last(kSHMsgColumnOutlineSize);
    ASSERT_NE(columns, nullptr);
    // Only the low half of the first word is the level count looked at here, so the rest is masked
    // off.
    EXPECT_EQ(columns->words[0] & 0xFFFF, 4u) << "the highest level + 1";
    EXPECT_EQ(std::vector<uint32_t>(columns->words.begin() + 1, columns->words.end()),
              (std::vector<uint32_t>{2, 0, 4, 7}));
    SHOutlineNotice rows{2, 0, 10, 0, 12, 0};
    ws_->rowList->PostNotice(kSHDimNoticeChanged, reinterpret_cast<uintptr_t>(&rows));
    const Recorder::Message* r = Heard().Last(kSHMsgRowOutlineSize);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(r->words.begin() + 1, r->words.end()),
              (std::vector<uint32_t>{0, 10, 7, 12}));
    SHBandRecord whole{2, kSHBandWhole, 0, 0, 0, 0, 0, 1, 0, 0, ws_->rowList};
    ws_->rowList->PostNotice(kSHDimNoticeWhole, reinterpret_cast<uintptr_t>(&whole));
    ASSERT_NE(Heard().Last(kSHMsgHeadingLayout), nullptr);
    EXPECT_EQ(Heard().Last(kSHMsgHeadingLayout)->words[4], 2u);
}

TEST_F(SheetRelay, AGroupChangeOfTheDisplayDatabaseTellsTheViewsEveryOption)
{
    const uint32_t group[4] = {0, 2, 1, 0};
    cadb_->PostNotice(kSHNoticeGroup, reinterpret_cast<uintptr_t>(group));
    ASSERT_NE(Heard().Last(kSHMsgAllOptions), nullptr);
    // The record is the one used for the heading layout, where this word was 2. Here all bits are
    // set, so no option is left out.
    EXPECT_EQ(Heard().Last(kSHMsgAllOptions)->words[4], 0xFFFFFFFFu);
}

TEST_F(SheetRelay, FormatRefitsAskedDuringABatchAreFoldedIntoOneAtItsEnd)
{
    // The value 1 opens the batch and 0 closes it. In between, the worksheet holds a deferral
    // count, and both name notices wait without a message.
    TKNoticeHub()->PostNotice(kCENoticeBatch, 1);
    EXPECT_EQ(ws_->refitDeferral, 1u);
    SHSheetOnNotice(ws_, nullptr, kCENoticeNamesChanged, 0);
    SHSheetOnNotice(ws_, nullptr, kCENoticeNamesChanged, 0);
    EXPECT_EQ(Heard().Count(kSHMsgRangeFrame), 0u);
    TKNoticeHub()->PostNotice(kCENoticeBatch, 0);
    ASSERT_EQ(Heard().Count(kSHMsgRangeFrame), 1u);
    // The frame reaches column 255, so the refit covers the worksheet's own range and not some
    // smaller block.
    EXPECT_EQ(Heard().Last(kSHMsgRangeFrame)->words[2], 255u) << "the own range's frame";
    // Outside a batch every notice refits at once; the format manager's changes always do.
    SHSheetOnNotice(ws_, nullptr, kCENoticeNamesChanged, 0);
    TKcLinkIface* formats = CENumberFormatToolGet()->FormatNotices();
    ASSERT_NE(formats, nullptr);
    formats->PostNotice(kUFNoticeSymbolChanged, 7);
    formats->PostNotice(kUFNoticeRefreshed, 0);
    // One message came from the end of the batch, one from the name notice after it and one from
    // each of the two format notices: 1 + 1 + 2 = 4.
    EXPECT_EQ(Heard().Count(kSHMsgRangeFrame), 4u);
}

TEST_F(SheetRelay, ARangeNameDefinedAndUndoneRepaintsTheOwnRangeThroughTheFormatManager)
{
    const uint16_t sales[6] = {1, 1, 0, 2, 4, 0};
    // The definition is made inside an undoable step so that the undo below has something to take
    // back.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    CENameDefineExtent(folder_, "SALES", sales);
    TKUndoEndStep();
    ASSERT_EQ(Heard().Count(kSHMsgRangeFrame), 1u) << "the store told the format manager";
    // The name covers columns 1 and 2, yet the frame reaches column 255: the repaint concerns the
    // worksheet's own range, not the cells of the name.
    EXPECT_EQ(Heard().Last(kSHMsgRangeFrame)->words[2], 255u) << "the own range's frame";
    TKUndoPerform(nullptr);
    EXPECT_EQ(Heard().Count(kSHMsgRangeFrame), 2u) << "undoing the name tells it again";
}

TEST_F(SheetRelay, DocumentOptionsLeaveTheBitsASheetSetItself)
{
    SHcMVDS* other = sheets_[1];
    // The last argument tells who sets the bits. With false the grid line bit becomes the sheet's
    // own and later document options leave it alone; with true it goes on following the document.
    SHSetDisplayOptions(ws_, Info(ws_)->displayOptions | kSHOptGridLines, false);  // the user's
    SHSetDisplayOptions(other, Info(other)->displayOptions | kSHOptGridLines, true);
    const VRDSettingChange off{0x0100AA01, 0}, on{0x0100AA01, 1};
    // The notice carries a pointer to the setting, which both worksheets read during the call. ws_
    // keeps its bit and the other sheet loses it.
    for (SHcMVDS* ws : {ws_, other}) SHSheetOnNotice(ws, nullptr, kVRDNoticeDocumentSetting, uintptr_t(&off));
    EXPECT_TRUE(Info(ws_)->displayOptions & kSHOptGridLines);
    EXPECT_FALSE(Info(other)->displayOptions & kSHOptGridLines);
    // The same sheet must follow a second change, so applying a document option must not mark the
    // bit as the sheet's own.
    SHSheetOnNotice(other, nullptr, kVRDNoticeDocumentSetting, uintptr_t(&on));
    EXPECT_TRUE(Info(other)->displayOptions & kSHOptGridLines) << "a second option change still applies";
    const VRDSettingChange markers{0x01740604, 1};
    // A display setting arrives under another notice code but ends in the same option word of the
    // sheet.
    SHSheetOnNotice(other, nullptr, kVRDNoticeDisplaySetting, uintptr_t(&markers));
    EXPECT_TRUE(Info(other)->displayOptions & kSHSheetFormulaMarkers);
}

TEST_F(SheetRelay, TheGridColourOptionLeavesASheetWithItsOwnGridColour)
{
    const VRDSettingChange red{0x0100AA03, 0xC0};
    const WSMID before = Info(ws_)->gridStyle;
    // Bit 0 of colorBits marks the grid colour as the sheet's own. The same notice is sent with
    // the bit set and with it cleared, so the bit alone decides whether the style changes and the
    // views hear of it.
    Info(ws_)->colorBits |= 1;
    SHSheetOnNotice(ws_, nullptr, kVRDNoticeDocumentSetting, uintptr_t(&red));
    EXPECT_EQ(Info(ws_)->gridStyle, before);
    EXPECT_EQ(Heard().Count(kSHMsgPropertyChanged), 0u);
    Info(ws_)->colorBits &= ~1u;
    SHSheetOnNotice(ws_, nullptr, kVRDNoticeDocumentSetting, uintptr_t(&red));
    EXPECT_NE(Info(ws_)->gridStyle, before);
    EXPECT_EQ(Heard().Count(kSHMsgPropertyChanged), 1u);
}

TEST_F(SheetRelay, SwitchingTheDocumentsProtectionOffClearsTheSheetsProtection)
{
    SHSheetInfoChange on;
    // The mask names the field of the change that counts. displayOptions starts from the present
    // value, so that only the protection bit is added.
    on.mask = kSHInfoDisplayOptions;
    on.displayOptions = Info(ws_)->displayOptions | kSHOptProtected;
    ws_->sheetInfo->SetSheets(0, 0, on, false);
    // Protection is held in two places, the sheet's option bit and the worksheet's nest flag. Both
    // are set here, because switching it off must clear both.
    ws_->SetNestFlag(true, kSHNestProtected, 0);
    SHSheetOnNotice(ws_, nullptr, kSHNoticeDocumentProtection, 1);
    EXPECT_TRUE(Info(ws_)->displayOptions & kSHOptProtected) << "switching it on leaves the options alone";
    SHSheetOnNotice(ws_, nullptr, kSHNoticeDocumentProtection, 0);
    EXPECT_FALSE(Info(ws_)->displayOptions & kSHOptProtected);
    EXPECT_FALSE(ws_->nestFlags & kSHNestProtected);
}

TEST_F(SheetRelay, RangeEventsReachTheWorksheetThroughTheRangesViewInterface)
{
    SHcRange* range = Range(1, 1, 3, 4);
    // The range gives its view's event interface, which must be the worksheet's own sink. Both
    // sides are compared as CERangeViewData pointers, and the event then goes through that
    // interface, not straight to the handler.
    auto* sink = static_cast<CERangeViewData*>(range->view.CastTo(kTKTraitSelectionEvents));
    ASSERT_EQ(sink, static_cast<CERangeViewData*>(&ws_->rangeSink));
    sink->RangeEvent(kTKEventActivated, range);
    SHCellTriple cell;
    ASSERT_NE(SHGetCursorCell(ws_, &cell), nullptr);
    EXPECT_EQ(cell.column, 1u);
    EXPECT_EQ(cell.row, 1u);
    ASSERT_NE(Heard().Last(kSHMsgPointerDisplay), nullptr);
    EXPECT_EQ(Heard().Last(kSHMsgPointerDisplay)->words[0], 1u);
    ASSERT_EQ(Heard().Count(kSHMsgInvalidateRange), 1u);
    // The span's words run column, row, column, row: word 0 is the first column 1 and word 3 the
    // last row 4 of the range 1, 1 to 3, 4.
    EXPECT_EQ(Heard().Last(kSHMsgInvalidateRange)->words[0], 1u);
    EXPECT_EQ(Heard().Last(kSHMsgInvalidateRange)->words[3], 4u);
    ASSERT_EQ(Heard().Count(kSHMsgSheetsUpdated), 1u);
    delete range;
}

TEST_F(SheetRelay, DeactivatingARangeWithoutAnActiveViewHidesTheCellPointerEverywhere)
{
    SHcRange* range = Range(0, 0, 2, 2);
    SHSheetOnRangeEvent(ws_, kTKEventDeactivated, range);
    const Recorder::Message* pointer = Heard().Last(kSHMsgCellPointer);
    ASSERT_NE(pointer, nullptr);
    // The recorder copied the whole record for this message, so its words can be read as the
    // structure again. The pointer hides because a redraw is sent with redraw 0.
    const auto* m = reinterpret_cast<const SHCellPointerMessage*>(pointer->words.data());
    EXPECT_EQ(m->kind, kSHCellPointerRedraw);
    EXPECT_EQ(m->redraw, 0u);
    EXPECT_EQ(Heard().Count(kSHMsgInvalidateRange), 1u);
    EXPECT_TRUE(ws_->doc->hasSelection) << "the document remembers the range";
    delete range;
}

TEST_F(SheetRelay, AnActivationWithoutAnObjectSendsOnlyTheEmptySheetSpan)
{
    SHSheetOnRangeEvent(ws_, kTKEventActivated, nullptr);
    ASSERT_EQ(Heard().messages.size(), 1u);
    const auto* span = reinterpret_cast<const SHSheetSpanMessage*>(Heard().messages[0].words.data());
    EXPECT_EQ(Heard().messages[0].id, kSHMsgSheetsUpdated);
    // A first sheet of 255 above a last sheet of 0 is a span that holds no sheet, so a view going
    // from first to last finds nothing to update.
    EXPECT_EQ(span->firstSheet, 255u);
    EXPECT_EQ(span->lastSheet, 0u);
}

TEST_F(SheetRelay, ARangeWhoseShownCellLiesOutsideItIsRefusedAndTheCellPointerStays)
{
    struct Case {
        const char* id;
        std::function<void()> hide;
        uint32_t error;
    };
    // The hiding is kept in a function because it must happen in its own turn of the loop, not
    // when the table is built.
    const Case cases[] = {
        {"columns", [&] { SHHideColumns(ws_, 4, 4); }, kSHErrColumnsHidden},
        {"rows", [&] { SHHideRows(ws_, 6, 6); }, kSHErrRowsHidden},
    };
    for (const Case& c : cases) {
        c.hide();
        // Each range lies wholly in the hidden line, so its shown cell has to be outside it.
        // Column 4 is still hidden in the second case, but that range runs from column 3 to 5 and
        // has shown columns, so it is refused for its row.
        SHcRange* range = c.error == kSHErrColumnsHidden ? Range(4, 6, 4, 9) : Range(3, 6, 5, 6);
        SHSetCursorCell(ws_, 0, 0);
        // Cleared after the hiding and the cursor change, whose own messages must not count. The
        // refused event itself may send none.
        Heard().messages.clear();
        TKCaught caught = TKCatch([&] { SHSheetOnRangeEvent(ws_, kTKEventActivated, range); });
        EXPECT_TRUE(caught.raised) << c.id;
        EXPECT_EQ(caught.code, c.error) << c.id;
        SHCellTriple cell;
        SHGetCursorCell(ws_, &cell);
        EXPECT_EQ(cell.column, 0u) << c.id;
        EXPECT_EQ(cell.row, 0u) << c.id;
        EXPECT_TRUE(Heard().messages.empty()) << c.id;
        delete range;
    }
}

}  // namespace
