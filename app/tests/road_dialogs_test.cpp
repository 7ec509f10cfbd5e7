// The dialogs as a person meets them: Data > Sort... sorts the selected rows by the key column
// chosen in the sort dialog, by a button or by dragging it into the keys, and Ctrl+Z puts them
// back; Data > Fill... fills the selection with the series typed into the fill dialog; the open
// documents are listed by name; every id of the factory's table opens over its template and
// ends when its Cancel is pressed, a popup panel shows beside its rectangle, and an id without
// a template is refused.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformatdate.h"
#include "cellengine/cerange.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cmaddr.h"
#include "dialogs/dialogs.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwpanel.h"
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdsystemtool.h"

#include <strings.h>
#include <array>
#include <cctype>
#include <ctime>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The screen point in the entry of the value in a list of the dialog: its middle, or near its
// top; false when the list holds no such entry.
bool EntryPoint(HWND box, LPARAM value, bool nearTop, POINT* point)
{
    const LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageA(box, LB_GETITEMDATA, WPARAM(i), 0) != value) continue;
        RECT r{};
        SendMessageA(box, LB_GETITEMRECT, WPARAM(i), LPARAM(&r));
        *point = {(r.left + r.right) / 2, nearTop ? r.top + 1 : (r.top + r.bottom) / 2};
        ClientToScreen(box, point);
        return true;
    }
    return false;
}
constexpr LPARAM kNoEntry = -1;
// The entry of the value dragged from one list of the dialog onto the entry of another value
// in the other list (before it when asked), or onto the list's empty foot.
Step Drag(int from, LPARAM value, int to, LPARAM onto, bool before = false)
{
    return [=](HWND dialog) {
        HWND source = GetDlgItem(dialog, from), target = GetDlgItem(dialog, to);
        POINT a{}, b{};
        ASSERT_TRUE(EntryPoint(source, value, false, &a));
        if (!EntryPoint(target, onto, before, &b)) {
            RECT r{};
            GetClientRect(target, &r);
            b = {r.right / 2, r.bottom - 2};
            ClientToScreen(target, &b);
        }
        W32InputMouseButton(W32_BUTTON_LEFT, true, a.x, a.y);
        W32InputMouseMove(b.x, b.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, b.x, b.y);
    };
}
// The values a list of the dialog shows, in order, into out.
Step ReadList(int list, std::vector<LPARAM>* out)
{
    return [list, out](HWND dialog) {
        HWND box = GetDlgItem(dialog, list);
        out->clear();
        const LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) out->push_back(SendMessageA(box, LB_GETITEMDATA, WPARAM(i), 0));
    };
}
// Enter in the field with the focus: the dialog's OK.
Step Confirm()
{
    return [](HWND) {
        W32InputKey(VK_RETURN, true);
        W32InputKey(VK_RETURN, false);
    };
}

class RoadDialogs : public RoadTest {
protected:
    void SetCell(uint16_t column, uint16_t row, double value)
    {
        const CECellValue v = CENumberValue(value);
        CESetCellValue(Workbook()->folder->record, &v, column, row, 0);
    }
    // A press of the left button on one cell and its release on another.
    void DragOver(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        const POINT from = CellPoint(Workbook(), c1, r1), to = CellPoint(Workbook(), c2, r2);
        W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
        W32InputMouseMove(to.x, to.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
        Turn();
    }
    // The Data menu's item picked by its key, the dialog it opens driven by the steps.
    void FromDataMenu(char item, const std::vector<Step>& steps)
    {
        W32QueueModalAction([item](HWND) {
            W32InputKey(item, true);
            W32InputKey(item, false);
        });
        for (const Step& s : steps) W32QueueModalAction(s);
        Stroke('D', true);
        Turn();
    }
    std::vector<double> Column(uint16_t column, uint16_t rows)
    {
        std::vector<double> out;
        for (uint16_t r = 0; r < rows; ++r) out.push_back(CellNumber(Workbook(), column, r));
        return out;
    }
};

TEST_F(RoadDialogs, SortingTheSelectionByColumnBDescendingMovesItsRowsAndUndoPutsThemBack)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Workbook(), nullptr);
    const std::vector<double> b = {1, 8, 6, 4, 2, 9, 7, 5, 3};
    for (uint16_t r = 0; r < 9; ++r) {
        SetCell(0, r, r + 1);
        SetCell(1, r, b[r]);
        SetCell(2, r, (r + 1) * 10);
    }
    Turn();
    DragOver(0, 0, 2, 8);
    FromDataMenu('S', {Choose(kDLGSortAvailable, 1), Press(kDLGSortAdd), Press(kDLGSortOrder), Confirm()});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(Column(1, 9), (std::vector<double>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(Column(0, 9), (std::vector<double>{6, 2, 7, 3, 8, 4, 9, 5, 1})) << "each row moves whole";
    EXPECT_EQ(Column(2, 9), (std::vector<double>{60, 20, 70, 30, 80, 40, 90, 50, 10}));

    Stroke('Z', false, true);
    EXPECT_EQ(Column(1, 9), b);
    EXPECT_EQ(Column(0, 9), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RoadDialogs, CancellingTheSortDialogLeavesTheRowsAsTheyWere)
{
    ASSERT_TRUE(Start());
    for (uint16_t r = 0; r < 3; ++r) SetCell(0, r, 3 - r);
    Turn();
    DragOver(0, 0, 0, 2);
    FromDataMenu('S', {Choose(kDLGSortAvailable, 0), Press(kDLGSortAdd), Press(2)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(Column(0, 3), (std::vector<double>{3, 2, 1}));
}

TEST_F(RoadDialogs, ARangeEnteredWithALabelOnTopIsSortedBelowItsHeader)
{
    ASSERT_TRUE(Start());
    const POINT a1 = CellPoint(Workbook(), 0, 0);
    Click(MainWindow(), a1.x, a1.y);
    Enter("Key");
    for (uint16_t r = 1; r < 4; ++r) SetCell(0, r, 4 - r);
    Turn();
    DragOver(0, 0, 0, 3);
    constexpr int kRangeBox = 109;  // the sort dialog's range box in its template
    FromDataMenu(
        'S', {TypeInto(kRangeBox, "A1..A4"), Choose(kDLGSortAvailable, 0), Press(kDLGSortAdd), Confirm()});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    // Numbers sort before labels: without the header the label would go to the foot.
    EXPECT_EQ(Column(0, 4), (std::vector<double>{-1, 1, 2, 3})) << "the label (no number) stays on top";
}

// The clear-options dialog clears the parts its items choose from the selected cells: the
// contents take the numbers away, styles and formats alone leave them.
TEST_F(RoadDialogs, TheClearOptionsClearTheChosenPartsOfTheSelection)
{
    const struct {
        const char* name;
        uint32_t item;
        std::vector<double> left;  // column B, rows 1 to 4
    } cases[] = {
        {"contents", kDLGClearFirstItem + 2, {5, -1, -1, 5}},
        {"styles and formats", kDLGClearFirstItem, {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        for (uint16_t row = 0; row < 4; ++row) SetCell(1, row, 5);
        DragOver(1, 1, 2, 2);
        app->CastTo(kTKIfaceAppDialogs);
        auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
        ASSERT_NE(manager, nullptr);
        W32QueueModalAction(Press(int(c.item)));
        W32QueueModalAction(Press(1));
        EXPECT_EQ(manager->ShowDialog(kDLGClearOptionsDialog, nullptr, nullptr), 1u);
        Turn();
        EXPECT_EQ(Column(1, 4), c.left);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        Stop();
    }
}

TEST_F(RoadDialogs, FillingTheSelectionFromOneByTwoGivesOddNumbers)
{
    ASSERT_TRUE(Start());
    DragOver(4, 0, 4, 4);
    FromDataMenu('F', {TypeInto(kDLGFillStartText, "1"), TypeInto(kDLGFillStepText, "2"),
                       TypeInto(kDLGFillStopText, ""), Confirm()});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(Column(4, 6), (std::vector<double>{1, 3, 5, 7, 9, -1}));
}

TEST_F(RoadDialogs, AFillWithoutAStepIsRefusedAndTheDialogStaysUntilOneIsGiven)
{
    ASSERT_TRUE(Start());
    DragOver(4, 0, 4, 2);
    FromDataMenu('F', {TypeInto(kDLGFillStartText, "5"), TypeInto(kDLGFillStepText, ""), Confirm(),
                       TypeInto(kDLGFillStepText, "-1"), Confirm()});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(Column(4, 3), (std::vector<double>{5, 4, 3}));
}

// What OK and Cancel do in the sort and fill dialogs: each row opens its dialog from the Data
// menu, the sort over A1:B3 (A 3, 1, 2; B 30, 10, 20), the fill over the empty C1:C3, and
// drives it; the cells of column A (sort) or C (fill) after it.
constexpr uint32_t kDateFormat = 0x806F0000;  // the catalogue's date format
struct DialogCase {
    const char* name;
    char item;
    std::vector<Step> steps;
    std::vector<double> columnA;  // or C for a fill
    double dateInC = 0;  // a date serial put in C1 with the date format, before a fill
};

double DateSerial(int year, int month, int day)
{
    CEDateRecord date{int16_t(year - 1900), int16_t(month), int16_t(day)};
    CECellValue v{};
    TKDateToSerial(&date, &v);
    return v.payload.number;
}

// This year, and a year's last two digits.
int ThisYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}
std::string TwoDigits(int year)
{
    const int two = year % 100;
    return {char('0' + two / 10), char('0' + two % 10)};
}

TEST_F(RoadDialogs, OkAndCancelOfTheSortAndFillDialogs)
{
    // Last year's date is shown with two digits and read back in its own century.
    const int year = ThisYear();
    const std::string nextYearsStop = "03/01/" + TwoDigits(year + 1);
    const std::vector<DialogCase> cases = {
        {"sort by A ascending",
         'S',
         {Choose(kDLGSortAvailable, 0), Press(kDLGSortAdd), Confirm()},
         {1, 2, 3}},
        {"sort cancelled", 'S', {Choose(kDLGSortAvailable, 0), Press(kDLGSortAdd), Press(2)}, {3, 1, 2}},
        {"sort without keys", 'S', {Confirm()}, {3, 1, 2}},
        {"sort by A dragged into the keys",
         'S',
         {Drag(kDLGSortAvailable, 0, kDLGSortKeys, kNoEntry), Confirm()},
         {1, 2, 3}},
        {"sort by A dragged into the keys and back",
         'S',
         {Drag(kDLGSortAvailable, 0, kDLGSortKeys, kNoEntry), Drag(kDLGSortKeys, 0, kDLGSortAvailable, 1),
          Confirm()},
         {3, 1, 2}},
        {"sort by B, the key removed again",
         'S',
         {Choose(kDLGSortAvailable, 1), Press(kDLGSortAdd), Choose(kDLGSortKeys, 1), Press(kDLGSortRemove),
          Confirm()},
         {3, 1, 2}},
        {"fill 10 by 5 to 20",
         'F',
         {TypeInto(kDLGFillStartText, "10"), TypeInto(kDLGFillStepText, "5"),
          TypeInto(kDLGFillStopText, "20"), Confirm()},
         {10, 15, 20}},
        {"fill without a start, then cancelled",
         'F',
         {TypeInto(kDLGFillStartText, ""), TypeInto(kDLGFillStepText, "1"), Confirm(), Press(2)},
         {-1, -1, -1}},
        {"fill of a text start refused, then cancelled",
         'F',
         {TypeInto(kDLGFillStartText, "ten"), Confirm(), Press(2)},
         {-1, -1, -1}},
        // The proposed stop is the stop not yet set (0): the fill ends at its start.
        {"fill with the proposed texts", 'F', {Confirm()}, {0, -1, -1}},
        // Times propose 0:00 to 23:59 by hours.
        {"fill by the proposed times",
         'F',
         {Choose(kDLGFillKind, kDLGFillTimes), Confirm()},
         {0, 1.0 / 24, 2.0 / 24}},
        // A date cell proposes a date fill from that date, a year a step.
        {"fill from a date by years",
         'F',
         {TypeInto(kDLGFillStopText, "03/01/98"), Confirm()},
         {DateSerial(1996, 3, 1), DateSerial(1997, 3, 1), DateSerial(1998, 3, 1)},
         DateSerial(1996, 3, 1)},
        {"fill from last year's date shown with two digits",
         'F',
         {TypeInto(kDLGFillStopText, nextYearsStop.c_str()), Confirm()},
         {DateSerial(year - 1, 3, 1), DateSerial(year, 3, 1), DateSerial(year + 1, 3, 1)},
         DateSerial(year - 1, 3, 1)},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        const double a[] = {3, 1, 2};
        for (uint16_t r = 0; r < 3; ++r) {
            SetCell(0, r, a[r]);
            SetCell(1, r, a[r] * 10);
        }
        if (c.dateInC) {
            SetCell(2, 0, c.dateInC);
            CEGetSheetServices()->setCellFormatCode(Workbook()->folder->record, CMAddrMake(2, 0, 0),
                                                    kDateFormat);
        }
        Turn();
        const uint16_t column = c.item == 'F' ? 2 : 0;
        DragOver(column, 0, c.item == 'F' ? 2 : 1, 2);
        FromDataMenu(c.item, c.steps);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        EXPECT_EQ(Column(column, 3), c.columnA);
        if (c.item == 'S') {
            const std::vector<double> b = Column(1, 3);
            for (size_t r = 0; r < 3; ++r) EXPECT_EQ(b[r], Column(0, 3)[r] * 10) << "rows move whole";
        }
        Stop();
    }
}

TEST_F(RoadDialogs, AColumnDraggedIntoTheKeysLandsBeforeOrAfterTheKeyItIsDroppedOn)
{
    ASSERT_TRUE(Start());
    for (uint16_t r = 0; r < 3; ++r)
        for (uint16_t c = 0; c < 3; ++c) SetCell(c, r, r * 10 + c);
    Turn();
    DragOver(0, 0, 2, 2);
    std::vector<LPARAM> keys, available;
    FromDataMenu('S', {Drag(kDLGSortAvailable, 1, kDLGSortKeys, kNoEntry),
                       Drag(kDLGSortAvailable, 2, kDLGSortKeys, 1, true),  // C before B
                       Drag(kDLGSortAvailable, 0, kDLGSortKeys, 2),  // A after C
                       ReadList(kDLGSortKeys, &keys), Drag(kDLGSortKeys, 2, kDLGSortAvailable, kNoEntry),
                       ReadList(kDLGSortAvailable, &available), Press(2)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(keys, (std::vector<LPARAM>{2, 0, 1}));
    EXPECT_EQ(available, (std::vector<LPARAM>{2})) << "the key dragged back is a column again";
}

// The names of a document list, and whether each entry's extra value is the active document.
std::vector<std::string> Names(const DLGNameListRecord& record, TKcObject* active, bool* entriesActive)
{
    std::vector<std::string> names;
    *entriesActive = true;
    for (int32_t i = 0; i < int32_t(record.list->Count()); ++i) {
        names.push_back(TKCollectionGetName(record.list, i));
        const TKValue* extra = TKCollectionGetExtra(record.list, i);
        *entriesActive = *entriesActive && extra->type == kTKValObject &&
                         reinterpret_cast<TKcObject*>(extra->payload) == active;
    }
    return names;
}

TEST_F(RoadDialogs, TheOpenDocumentsWithAFileAreListedByTheirNames)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SaveAs("alpha.vyn"));
    TKcObject* active = TKAppGetActiveDocument(app);
    ASSERT_NE(active, nullptr);
    const std::string full = "D:\\ALPHA.VYN";
    const struct {
        uint32_t flags;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"ALPHA.VYN"}},
        {kDLGNamesAllWindows, {"ALPHA.VYN"}},
        {kDLGNamesWithoutActive, {}},
        {kDLGNamesVersioned, {full}},
        {kDLGNamesVersioned | kDLGNamesWithoutActive, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        DLGNameListRecord record;
        DLGFillNameList(&record, c.flags);
        ASSERT_NE(record.list, nullptr);
        TKCollection* list = record.list;
        bool entriesActive = false;
        std::vector<std::string> names = Names(record, active, &entriesActive);
        for (std::string& n : names)
            for (char& ch : n) ch = char(std::toupper(uint8_t(ch)));
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(entriesActive);
        EXPECT_EQ(record.active, active) << "the active document is kept, listed or not";
        ASSERT_NE(record.activeName, nullptr);
        const std::string name = c.flags & kDLGNamesVersioned ? full : "ALPHA.VYN";
        EXPECT_EQ(strcasecmp(record.activeName, name.c_str()), 0) << record.activeName;
        DLGFillNameList(&record, c.flags);
        EXPECT_EQ(record.list, list) << "a list is built once";
        DLGFreeHolder(&record);
        EXPECT_EQ(record.list, nullptr);
        EXPECT_EQ(record.activeName, nullptr);
    }
}

TEST_F(RoadDialogs, ARangeArgumentIsTakenOrRefusedOnItsOwnFieldWithoutLeaking)
{
    ASSERT_TRUE(Start());
    TKcObject* context = Workbook()->folder;
    const struct {
        const char* name;
        std::vector<DLGItemArg> args;
        uint32_t n;
        uint32_t code;
    } cases[] = {
        {"an address", {DLGNumberArg(2), DLGTextArg("A1..B2")}, 1, 0},
        {"no range", {DLGNumberArg(2), DLGTextArg("nowhere")}, 1, kTKErrCoreUnusable},
        {"an empty text", {DLGNumberArg(2), DLGTextArg("")}, 1, kTKErrCoreUnusable},
        {"an omitted argument", {DLGNumberArg(2), DLGTextArg(nullptr)}, 1, kTKErrCoreUnusable},
        {"an index past the arguments", {DLGNumberArg(2), DLGTextArg("A1..B2")}, 2, kTKErrCoreUnusable},
        {"an index far past them", {DLGNumberArg(2)}, 4000000000u, kTKErrCoreUnusable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round allocates nothing it keeps (the first may load the message's text).
        for (int round = 0; round < 2; ++round) {
            if (c.code) W32QueueMessageBoxAnswer(IDOK);
            const size_t before = TKPoolBytesInUse(kTKGeneralPool);
            DLGItemEvent event;
            event.args = c.args;
            {
                DLGRangeRef range;
                EXPECT_EQ(DLGGetItemRange(&event, c.n, context, 1, &range), c.code);
                EXPECT_EQ(bool(range), c.code == 0);
                EXPECT_EQ(event.status, c.code ? kDLGStatusRefused : 0u);
                EXPECT_EQ(event.failedIndex, c.code ? c.n : 0u);
            }
            EXPECT_EQ(W32TakeMessageBoxCalls().size(), c.code ? 1u : 0u) << "shown, not raised";
            if (round == 1) {
                EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), before);
            }
        }
    }
}

// How the factory makes each kind of row.
struct Made {
    uint32_t hasClass;
    uint16_t styleBit;
    uint8_t frameMode;
};
Made Expected(DLGMaker maker, uint32_t id)
{
    switch (maker) {
    case DLGMaker::RangeSelector:
        return {1, kTKDlgDeleteAtOnce,
                uint8_t(id == kTKCollapsedRangeDialog ? kTKModePointing : kTKModeNone)};
    case DLGMaker::GoToDocument:
        return {1, kTKDlgDeleteAtOnce, 3};
    case DLGMaker::ZintStart:
    case DLGMaker::SortKeys:
    case DLGMaker::RangeFill:
    case DLGMaker::FileChoice:
    case DLGMaker::FileRange:
    case DLGMaker::Find:
    case DLGMaker::SpellCheck:
    case DLGMaker::RangeName:
    case DLGMaker::GoToObject:
    case DLGMaker::PasteOptions:
    case DLGMaker::ClearOptions:
    case DLGMaker::FunctionList:
    case DLGMaker::PasteFunction:
    case DLGMaker::PositiveNumber:
    case DLGMaker::ShortcutKey:
    case DLGMaker::FollowUp:
    case DLGMaker::AnalysisRanges:
    case DLGMaker::TwoRanges:
    case DLGMaker::MailSend:
    case DLGMaker::ListChoice:
    case DLGMaker::PrintFile:
    case DLGMaker::ShowSheets:
    case DLGMaker::SheetRange:
    case DLGMaker::TwoSheets:
    case DLGMaker::LabelRange:
        return {1, kTKDlgModal, 3};
    case DLGMaker::FrameModeNone:
        return {0, kTKDlgNoMinimizeBox, kTKFrameModeNone};
    default:
        return {0, kTKDlgModal, 3};
    }
}

TEST_F(RoadDialogs, EveryIdOfTheTableOpensOverItsTemplateAndEndsWithItsCancel)
{
    ASSERT_TRUE(Start());
    DragOver(0, 0, 1, 1);
    app->CastTo(kTKIfaceAppDialogs);  // the application makes its dialog manager on first use
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    for (const DLGTableRow& row : DLGFactoryTable())
        for (uint32_t id = row.first; id <= row.last; ++id) {
            SCOPED_TRACE(id);
            uint32_t hasClass = 7;
            UIMScDialog* dialog = DLGCreateDialog(nullptr, id, nullptr, 0, &hasClass);
            if (row.maker == DLGMaker::NoObject) {
                EXPECT_EQ(dialog, nullptr);
                EXPECT_EQ(manager->ShowDialog(id, nullptr, nullptr), kTKEndCodeNone);
                EXPECT_EQ(TKQandelVisible(TKAppGetQandel(app)), 1u) << "the frame shows its property panel";
                continue;
            }
            ASSERT_NE(dialog, nullptr);
            const Made made = Expected(row.maker, id);
            EXPECT_EQ(hasClass, made.hasClass);
            EXPECT_TRUE(dialog->dialogStyle & made.styleBit);
            EXPECT_EQ(dialog->frameMode, made.frameMode);
            EXPECT_NE(dialog->iface.client, nullptr) << "the component made its controls";
            delete dialog;
            W32QueueDialogPress(2);
            EXPECT_EQ(manager->ShowDialog(id, nullptr, nullptr), 2u);
            EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        }
}

// What holds a popup: told while the popup lives.
class PopupHolder final : public TKcNRoot {
public:
    PopupHolder() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        return id == kTKIfacePopupHost ? static_cast<TKPopupOwnerLink*>(&link) : TKcNRoot::QueryIface(id);
    }
    struct Link final : TKPopupOwnerLink {
        void PopupLives(uint32_t on) override { told.push_back(on); }
        std::vector<uint32_t> told;
    } link;
};

TEST_F(RoadDialogs, APopupPanelShowsBelowItsRectangleOverTheActiveViewAndAnIdWithoutATemplateIsRefused)
{
    ASSERT_TRUE(Start());
    app->CastTo(kTKIfaceAppDialogs);  // the application makes its dialog manager on first use
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    PopupHolder holder;
    int32_t rect[4] = {40, 50, 140, 70};
    const auto show = [&](uint32_t id) {
        TKArgList args(7);
        args.SetLong(0, int32_t(id));
        TKValueSet(&args[3], reinterpret_cast<uintptr_t>(rect), kTKValRecord);
        args.SetLong(4, kTKPopupBelow);
        args.SetObject(5, &holder);
        TKMemberCall call{kTKCallCommand, 0, kTKCmdShowPopupPanel, args.Records(), 7, nullptr, 0, 0, 0};
        const uint32_t raised = TKCatch([&] { manager->commands.Invoke(call); }).code;
        return std::pair<uint32_t, bool>{raised, args[6].type == kTKValBool && args[6].payload == 1};
    };
    EXPECT_EQ(show(kTKCollapsedRangeDialog), (std::pair<uint32_t, bool>{0, true}));
    UIMScPopup* popup = holder.link.popup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(holder.link.told, std::vector<uint32_t>{1});
    EXPECT_NE(popup->iface.client, nullptr) << "registered over its template";
    EXPECT_EQ(TKDlgComponentVisible(&popup->iface), 1u);
    EXPECT_EQ(popup->rect[3], 70);
    EXPECT_EQ(popup->placement, uint32_t(kTKPopupBelow));
    EXPECT_EQ(static_cast<TKcObject*>(popup->iface.target.object),
              static_cast<TKcObject*>(TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId)))
        << "without a context, over the active view";
    popup->ShowOrDelete(0);
    EXPECT_EQ(holder.link.told, (std::vector<uint32_t>{1, 0}));

    W32QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(show(5000).first, kTKErrNoDialogTemplate);
    EXPECT_EQ(holder.link.popup, nullptr);
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
}

TEST_F(RoadDialogs, AnIdWithoutATemplateIsReportedAndNothingIsMade)
{
    ASSERT_TRUE(Start());
    uint32_t hasClass = 7;
    // The second refusal allocates nothing (the first one may load the message's text).
    for (int round = 0; round < 2; ++round) {
        W32QueueMessageBoxAnswer(IDOK);
        const size_t before = TKPoolBytesInUse(kTKGeneralPool);
        const TKCaught caught = TKCatch([&] { DLGCreateDialog(nullptr, 5000, nullptr, 0, &hasClass); });
        EXPECT_EQ(caught.code, kTKErrNoDialogTemplate);
        if (round == 1) {
            EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), before);
        }
        const std::vector<W32MessageBoxCall> shown = W32TakeMessageBoxCalls();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("dialog box cannot be found"), std::string::npos);
    }
    // An id past the blocks that need a context, given none.
    EXPECT_EQ(TKCatch([&] { DLGCreateDialog(nullptr, 20800, nullptr, 0, &hasClass); }).code, kTKErrListIndex);
}

}  // namespace

TEST_F(RoadDialogs, TheDatabaseSelectionIsARangeOfItsOwnOverTheSelectedBlock)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Workbook(), nullptr);
    DragOver(1, 1, 2, 3);
    DLGRangeRef selection;
    DLGGetDatabaseSelection(Workbook()->folder, &selection);
    ASSERT_TRUE(selection);
    EXPECT_NE(selection.Get(), RGRangeOf(TKGetActiveView())) << "a copy, not the view's own range";
    uint16_t extent[6];
    selection.Get()->Extent(extent, kRGFlagNormalised);
    EXPECT_EQ(std::vector<uint16_t>(extent, extent + 6), (std::vector<uint16_t>{1, 1, 0, 2, 3, 0}));
}

TEST_F(RoadDialogs, ThePositiveNumberDialogTakesOneOrMoreAndShowsARefusedValue)
{
    ASSERT_TRUE(Start());
    W32QueueModalAction(TypeInto(kDLGPositiveNumberField, "4"));
    W32QueueModalAction(Press(1));
    EXPECT_EQ(app->CallAppCommand(kDLGPositiveNumberDialog, 0, 0), 1u);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    // The message of a refusal, with the workbook tool's text, shows the value.
    W32QueueMessageBoxAnswer(IDOK);
    DLGItemEvent event;
    event.args = {DLGNumberArg(-3)};
    EXPECT_EQ(TKCatch([&] { DLGcPositiveNumberDlg::OnItemEvent(&event); }).code, kDLGErrNotPositive);
    const std::vector<W32MessageBoxCall> shown = W32TakeMessageBoxCalls();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("not -3"), std::string::npos) << shown[0].text;
}

// 6018 and 12162 each lead to their next dialog over the text typed, while they are open.
TEST_F(RoadDialogs, AFollowUpDialogOpensTheNextOverTheTextTyped)
{
    ASSERT_TRUE(Start());
    for (const auto& [first, next] : {std::pair{6018u, 6019u}, std::pair{12162u, 12163u}}) {
        std::string shown;
        W32QueueModalAction(TypeInto(kDLGFollowUpField, "Report.vyn"));
        W32QueueModalAction(Press(1));
        W32QueueModalAction([&shown](HWND dialog) {
            char text[64] = {};
            GetWindowTextA(GetDlgItem(dialog, kDLGFollowUpText), text, sizeof text);
            shown = text;
        });
        W32QueueModalAction(Press(1));
        EXPECT_EQ(app->CallAppCommand(first, 0, 0), 1u) << first;
        EXPECT_EQ(shown, "Report.vyn") << next;
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{}) << first;
    }
}

TEST_F(RoadDialogs, TheAnalysisDialogsAreOneClassThatProposesTheSelectionAndRefusesANonRange)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(DLGAnalysisDialogs().size(), 20u);
    for (uint16_t id : DLGAnalysisDialogs()) {
        uint32_t hasClass = 0;
        UIMScDialog* dialog = DLGCreateDialog(nullptr, id, nullptr, 0, &hasClass);
        EXPECT_NE(dynamic_cast<DLGcAnalysisRangesDlg*>(dialog), nullptr) << id;
        EXPECT_EQ(hasClass, 1u) << id;
        delete dialog;
    }
    // The matrix box proposes the block selected; a text that names no range is refused.
    DragOver(1, 1, 2, 3);
    std::string proposed;
    W32QueueModalAction([&proposed](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(GetDlgItem(dialog, 101), text, sizeof text);
        proposed = text;
    });
    W32QueueModalAction(Press(2));
    app->CallAppCommand(10176, 0, 0);
    EXPECT_NE(proposed.find("B2"), std::string::npos) << proposed;
    EXPECT_NE(proposed.find("C4"), std::string::npos) << proposed;
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    auto* dialog = dynamic_cast<DLGcAnalysisRangesDlg*>(DLGCreateDialog(nullptr, 10176, nullptr, 0, nullptr));
    ASSERT_NE(dialog, nullptr);
    // A box without a check takes any text.
    for (const auto& [box, text, refused] : {std::tuple{uint32_t(kDOPresetInvertOutput), "no such", true},
                                             std::tuple{uint32_t(kDOPresetInvertOutput), "B2..C4", false},
                                             std::tuple{uint32_t(kCEReservedDataRange), "no such", false}}) {
        if (refused) W32QueueMessageBoxAnswer(IDOK);
        DLGItemEvent event;
        event.args = {DLGNumberArg(box), DLGTextArg(text)};
        dialog->OnItemEvent(&event);
        EXPECT_EQ(event.status, refused ? kDLGStatusRefused : 0u) << text;
        EXPECT_EQ(event.failedIndex, refused ? 1u : 0u) << text;
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), refused ? 1u : 0u) << text;
    }
    delete dialog;
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// The text a control of a dialog shows.
std::string ControlText(HWND dialog, int id)
{
    char text[128] = {};
    GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// While the range selector is open the user points at the worksheet with the mouse and the
// arrow keys and its box names the range; the collapsed one holds the view in range-pointing
// mode until it closes, and while a range field points only such a view takes the clicks.
TEST_F(RoadDialogs, TheRangeSelectorsBoxFollowsThePointingAndTheCollapsedOneHoldsTheViewUntilItCloses)
{
    ASSERT_TRUE(Start());
    app->CastTo(kTKIfaceAppDialogs);  // the application makes its dialog manager on first use
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    SHWorksheetViewBase* view = SHWorksheetViewOf(SHGetSheetTool()->activeSheetView);
    ASSERT_NE(view, nullptr);
    for (const uint32_t id : {kTKRangeDialog, kTKCollapsedRangeDialog}) {
        SCOPED_TRACE(id);
        const bool collapsed = id == kTKCollapsedRangeDialog;
        DragOver(0, 0, 0, 0);
        auto* selector = dynamic_cast<DLGcRangeSelectorDlg*>(
            manager->LaunchModeless(id, nullptr, nullptr, nullptr, kDLGPlaceDefault, kDLGPlaceDefault));
        ASSERT_NE(selector, nullptr);
        const HWND dialog = selector->nativeWindow;
        Turn();
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(ControlText(dialog, kDLGRangeSelectorBox), "A1");
        EXPECT_EQ(SHViewPointing(view), collapsed);
        EXPECT_EQ(selector->PointingView(), collapsed ? view : nullptr);
        DragOver(1, 1, 3, 3);
        EXPECT_EQ(ControlText(dialog, kDLGRangeSelectorBox), "B2..D4");
        DragOver(2, 2, 2, 2);
        Stroke(VK_DOWN);
        EXPECT_EQ(ControlText(dialog, kDLGRangeSelectorBox), "C4");
        EXPECT_EQ(SHViewPointing(view), collapsed) << "the arrow keys keep the pointing";
        Press(2)(dialog);
        Turn();
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_FALSE(SHViewPointing(view));
    }
    // A range field points: the application refuses clicks to windows that take no part, and
    // the view takes part while the collapsed selector holds it.
    DragOver(0, 0, 0, 0);
    TKAppBeginState(0x80000000);
    for (const uint32_t id : {kTKCollapsedRangeDialog, kTKRangeDialog}) {
        SCOPED_TRACE(id);
        const bool collapsed = id == kTKCollapsedRangeDialog;
        UIMScDialog* selector =
            manager->LaunchModeless(id, nullptr, nullptr, nullptr, kDLGPlaceDefault, kDLGPlaceDefault);
        ASSERT_NE(selector, nullptr);
        const HWND dialog = selector->nativeWindow;
        Turn();
        if (collapsed) {
            DragOver(4, 4, 5, 6);
            EXPECT_EQ(ControlText(dialog, kDLGRangeSelectorBox), "E5..F7");
        } else {
            DragOver(1, 1, 2, 2);
            EXPECT_NE(ControlText(dialog, kDLGRangeSelectorBox), "B2..C3");
        }
        Press(2)(dialog);
        Turn();
    }
    TKAppEndState(0x80000000);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// A range field points through the client the worksheet views give it: while it points, the
// application refuses clicks elsewhere, the view takes them and the field follows the block.
TEST_F(RoadDialogs, ARangeFieldPointsInTheWorksheetThroughTheViewsClient)
{
    ASSERT_TRUE(Start());
    app->CastTo(kTKIfaceAppDialogs);
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    SHWorksheetViewBase* view = SHWorksheetViewOf(SHGetSheetTool()->activeSheetView);
    ASSERT_NE(view, nullptr);
    DragOver(0, 0, 0, 0);
    UIMScDialog* host = manager->LaunchModeless(kTKRangeDialog, nullptr, nullptr, nullptr, kDLGPlaceDefault,
                                                kDLGPlaceDefault);
    ASSERT_NE(host, nullptr);
    Turn();
    const HWND box = GetDlgItem(host->nativeWindow, kDLGRangeSelectorBox);
    TKcRgEditProxy* field = TKRgEditCreate(&host->iface, box, kDLGRangeSelectorBox, kDLGRangeSelectorBox, 2);
    TKRgEditBeginPoint(field, 0, kDLGRangeSelectorBox, 0, nullptr, 0);
    EXPECT_TRUE(field->client->Pointing());
    EXPECT_TRUE(SHViewPointing(view));
    EXPECT_NE(TKAppActiveStates() & 0x80000000, 0u);
    DragOver(1, 1, 2, 4);
    EXPECT_EQ(ControlText(host->nativeWindow, kDLGRangeSelectorBox), "B2..C5");
    TKRgEditEndPoint(field, 1, kDLGRangeSelectorBox, 0);
    EXPECT_FALSE(SHViewPointing(view));
    EXPECT_EQ(TKAppActiveStates() & 0x80000000, 0u);
    TKRgEditRemove(&host->iface, field);
    delete field;
    Press(2)(host->nativeWindow);
    Turn();
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// A range selected by its command while a modeless dialog is open is selected whole, and the
// next click on the sheet moves the cell pointer there.
TEST_F(RoadDialogs, ARangeSelectedWhileAModelessDialogIsOpenIsSelectedWholeAndTheNextClickTakes)
{
    ASSERT_TRUE(Start());
    app->CastTo(kTKIfaceAppDialogs);
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    SHWorksheetViewBase* view = SHWorksheetViewOf(SHGetSheetTool()->activeSheetView);
    ASSERT_NE(view, nullptr);
    UIMScDialog* selector = manager->LaunchModeless(kTKRangeDialog, nullptr, nullptr, nullptr,
                                                    kDLGPlaceDefault, kDLGPlaceDefault);
    ASSERT_NE(selector, nullptr);
    const HWND dialog = selector->nativeWindow;
    Turn();
    const uint16_t extent[6] = {1, 1, 0, 3, 3, 0};
    SHcRange* range = SHRangeOver(CEGetActiveDoc(), extent, 0);
    ASSERT_NE(range, nullptr);
    range->AddRef(0);
    EXPECT_EQ(TKCatch([&] { TKExecuteCommand(range, nullptr, kTKCmdSelect, nullptr, 0, 0, 0); }).code, 0u);
    range->Release(0);
    Turn();
    EXPECT_EQ(ControlText(dialog, kDLGRangeSelectorBox), "B2..D4");
    const SHCellRange& pointer = view->worksheet->cellPointer;
    DragOver(4, 5, 4, 5);
    EXPECT_EQ((std::array<uint32_t, 2>{pointer.firstColumn, pointer.firstRow}),
              (std::array<uint32_t, 2>{4, 5}))
        << "the click after the selection takes";
    Press(2)(dialog);
    Turn();
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// A typed address that names a range is taken; one that names none is reported; near the
// screen's top-left corner the selector stands at 0, 0.
TEST_F(RoadDialogs, TheRangeSelectorTakesATypedAddressAndStaysOnTheScreen)
{
    ASSERT_TRUE(Start());
    app->CastTo(kTKIfaceAppDialogs);
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    for (const auto& [typed, reported] : {std::pair{"C3..D5", false}, std::pair{"no such place", true}}) {
        SCOPED_TRACE(typed);
        UIMScDialog* selector = manager->LaunchModeless(kTKRangeDialog, nullptr, nullptr, nullptr,
                                                        kDLGPlaceDefault, kDLGPlaceDefault);
        ASSERT_NE(selector, nullptr);
        const HWND dialog = selector->nativeWindow;
        Turn();
        if (reported) W32QueueMessageBoxAnswer(IDOK);
        TypeInto(kDLGRangeSelectorBox, typed)(dialog);
        Turn();
        Press(1)(dialog);
        Turn();
        EXPECT_FALSE(IsWindow(dialog));
        const std::vector<W32MessageBoxCall> shown = W32TakeMessageBoxCalls();
        ASSERT_EQ(shown.size(), reported ? 1u : 0u);
        if (reported) {
            EXPECT_NE(shown[0].text.find(typed), std::string::npos) << shown[0].text;
        }
    }
    int32_t left = 7, top = 7;
    for (const auto& [x, y, wantX, wantY] :
         {std::tuple{-40, -30, 0, 0}, std::tuple{-5, 60, 0, 60}, std::tuple{120, 80, 120, 80}}) {
        DLGRangeSelectorOrigin(x, y, &left, &top);
        EXPECT_EQ(std::pair(left, top), std::pair(wantX, wantY)) << x << "," << y;
    }
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// What the component tells a popup of its box: the text typed there.
class TypedRequest final : public TKDlgItemRequest {
public:
    explicit TypedRequest(const char* text) : text_(text) {}
    uint32_t ItemId() override { return kDLGRangeSelectorBox; }
    uint32_t WantsList() override { return 0; }
    uint32_t ControlKind() override { return 0; }
    void SetNeededSize(uint32_t) override {}
    uint32_t Capacity() override { return uint32_t(text_.size() + 1); }
    intptr_t Integer() override { return 0; }
    char* Buffer() override { return text_.data(); }
    void SetInteger(intptr_t) override {}
    void SetListHandle(uintptr_t) override {}
    intptr_t ObjectRef() override { return -1; }
    void SetState(uint32_t) override {}
    void DefaultHandling() override {}
    void BeginFill() override {}
    void NoData() override {}
    void NoBuffer() override {}
    void BufferTooSmall() override {}
    void NotBound() override {}
    void ApplyState(uint32_t) override {}
    void Reset() override {}

private:
    std::string text_;
};

// The range selector's popup hands what it is told to the selector it was opened from, as
// long as both live.
TEST_F(RoadDialogs, TheRangeSelectorsPopupHandsItsAddressToTheSelector)
{
    ASSERT_TRUE(Start());
    app->CastTo(kTKIfaceAppDialogs);
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    auto* selector = dynamic_cast<DLGcRangeSelectorDlg*>(manager->LaunchModeless(
        kTKRangeDialog, nullptr, nullptr, nullptr, kDLGPlaceDefault, kDLGPlaceDefault));
    ASSERT_NE(selector, nullptr);
    const HWND dialog = selector->nativeWindow;
    Turn();
    const int32_t rect[4] = {10, 10, 60, 30};
    auto* popup = dynamic_cast<DLGcRangeSelectorPopup*>(
        DLGCreatePopup(selector, kDLGRangeSelectorPopup, SHGetSheetTool(), rect, kTKPopupBelow, nullptr));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->dialog, selector);
    EXPECT_EQ(selector->popup, popup);
    // An address that names nothing: the selector reports it.
    W32QueueMessageBoxAnswer(IDOK, "no such place");
    TypedRequest bad("no such place");
    EXPECT_EQ(popup->iface.ItemCommand(&bad), 1u);
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    // A range: the selector's target.
    const TKcSafeObj* before = selector->iface.target.object;
    TypedRequest good("C3..D5");
    EXPECT_EQ(popup->iface.ItemCommand(&good), 1u);
    EXPECT_NE(selector->iface.target.object, before);
    EXPECT_NE(selector->iface.target.object, nullptr);
    popup->ShowOrDelete(0);
    EXPECT_EQ(selector->popup, nullptr);
    // The selector closed first: the popup forwards no more.
    popup = dynamic_cast<DLGcRangeSelectorPopup*>(
        DLGCreatePopup(selector, kDLGRangeSelectorPopup, SHGetSheetTool(), rect, kTKPopupBelow, nullptr));
    ASSERT_NE(popup, nullptr);
    Press(2)(dialog);
    Turn();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(popup->dialog, nullptr);
    popup->ShowOrDelete(0);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// The two-range dialog proposes the selection and, with both ranges good, asks for
// confirmation over the two texts; a second range that names none is refused on its field.
TEST_F(RoadDialogs, TheTwoRangeDialogChecksBothRangesAndConfirmsThemByTheirTexts)
{
    ASSERT_TRUE(Start());
    DragOver(1, 1, 2, 2);
    std::string proposed;
    std::vector<std::string> confirmed;
    W32QueueModalAction([&proposed](HWND dialog) { proposed = ControlText(dialog, kDLGTwoRangesFirst); });
    W32QueueModalAction(TypeInto(kDLGTwoRangesSecond, "D4..E6"));
    W32QueueModalAction(Press(1));
    W32QueueModalAction([&confirmed](HWND dialog) {
        confirmed = {ControlText(dialog, kDLGConfirmFirstText), ControlText(dialog, kDLGConfirmSecondText)};
    });
    W32QueueModalAction(Press(1));
    EXPECT_EQ(app->CallAppCommand(12180, 0, 0), 1u);
    EXPECT_EQ(proposed, "B2..C3");
    EXPECT_EQ(confirmed, (std::vector<std::string>{"B2..C3", "D4..E6"}));
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    auto* dialog =
        dynamic_cast<DLGcTwoRangeConfirmDlg*>(DLGCreateDialog(nullptr, 12180, nullptr, 0, nullptr));
    ASSERT_NE(dialog, nullptr);
    for (const auto& [one, two, failed] : {std::tuple{"B2..C3", "no such", 2u},
                                           std::tuple{"no such", "D4", 1u}, std::tuple{"B2..C3", "D4", 0u}}) {
        SCOPED_TRACE(std::string(one) + " " + two);
        if (failed) W32QueueMessageBoxAnswer(IDOK);
        DLGItemEvent event;
        event.args = {DLGNumberArg(kDLGTwoRangesCheck), DLGTextArg(one), DLGTextArg(two)};
        dialog->OnItemEvent(&event);
        EXPECT_EQ(event.status, failed ? kDLGStatusRefused : 0u);
        EXPECT_EQ(event.failedIndex, failed);
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), failed ? 1u : 0u);
        EXPECT_EQ(dialog->spansSheets, 0u);
    }
    // With a second sheet, a range over both spans sheets.
    PickFromMenu('E', 'I');
    DLGItemEvent event;
    event.args = {DLGNumberArg(kDLGTwoRangesCheck), DLGTextArg("A:B2..B:C3"), DLGTextArg("A:D4")};
    dialog->OnItemEvent(&event);
    EXPECT_EQ(event.status, 0u);
    EXPECT_EQ(dialog->spansSheets, 1u);
    delete dialog;
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}
