// Printing as a person reaches it: a workbook's print settings set by id on the document, saved
// with File > Save and opened again, come back equal, made by the PRINT tool's factory; typed
// cells printed with Ctrl+P onto the PDF file printer.
#include "road_fixture.h"

#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32commdlg.h"
#include "print/prcommands.h"
#include "print/prdialogrecord.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "shell/vrdappl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

void SetNumber(TKcObject* doc, uint32_t id, int32_t number)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(number), kTKValLong);
    EXPECT_FALSE(TKCatch([&] { TKSetById(doc, 0, id, &v, 0); })) << std::hex << id;
    TKValueClear(&v);
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> chunk;
        while (size_t n = fread(chunk.data(), 1, chunk.size(), p)) out.append(chunk.data(), n);
        pclose(p);
    }
    return out;
}

void SetText(TKcObject* doc, uint32_t id, const char* text)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, text, 0);
    EXPECT_FALSE(TKCatch([&] { TKSetById(doc, 0, id, &v, 0); })) << std::hex << id;
    TKValueClear(&v);
}

std::string GetText(TKcObject* doc, uint32_t id)
{
    TKValue v;
    TKValueInitRecord(&v);
    EXPECT_FALSE(TKCatch([&] { TKGetById(doc, 0, id, &v); })) << std::hex << id;
    std::string text = !(v.flags & kTKValEmpty) && v.type == kTKValText ? TKValueText(&v) : "";
    TKValueClear(&v);
    return text;
}

int32_t GetNumber(TKcObject* doc, uint32_t id)
{
    TKValue v;
    TKValueInitRecord(&v);
    EXPECT_FALSE(TKCatch([&] { TKGetById(doc, 0, id, &v); })) << std::hex << id;
    const int32_t number = TKValueLong(&v);
    TKValueClear(&v);
    return number;
}

std::vector<std::string> GetNames(TKcObject* doc, uint32_t id)
{
    TKValue v;
    TKValueInitRecord(&v);
    EXPECT_FALSE(TKCatch([&] { TKGetById(doc, 0, id, &v); })) << std::hex << id;
    std::vector<std::string> names;
    if (v.type == kTKValCollection)
        if (auto* list = reinterpret_cast<TKCollection*>(v.payload))
            for (int32_t i = 0; i < int32_t(list->Count()); ++i)
                names.push_back(TKCollectionGetName(list, i));
    TKValueClear(&v);
    return names;
}

// The page set-up's printer values of a document on the PDF file printer: its papers and bins,
// a paper chosen by name, and a header height that leaves the footer its room on the paper.
TEST_F(RoadTest, ThePageSetUpOfADocumentTakesThePrintersPapers)
{
    setenv("CUPS_SERVER", (root + "/no-cups.sock").c_str(), 1);
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    EXPECT_EQ(GetNames(doc, kPRPropPaperSizeNames),
              (std::vector<std::string>{"Letter", "Legal", "A4", "A3", "A5"}));
    EXPECT_EQ(GetNames(doc, kPRPropPaperBinNames), std::vector<std::string>{"Automatically Select"});
    EXPECT_EQ(GetText(doc, kPRPropPaperBinName), "Automatically Select");
    EXPECT_EQ(GetText(doc, kPRPropPaperSizeName), "Letter");
    EXPECT_EQ(GetNumber(doc, kPRPropPaperHeight), 15840);

    SetText(doc, kPRPropPaperSizeName, "A4");
    EXPECT_EQ(GetNumber(doc, kPRPropPaperSize), 9);
    EXPECT_EQ(GetNumber(doc, kPRPropPaperHeight), 2970 * 1440 / 254);
    SetText(doc, kPRPropPaperSizeName, "Tabloid");
    EXPECT_EQ(GetText(doc, kPRPropPaperSizeName), "A4") << "a paper the printer lacks leaves its own";
    SetNumber(doc, kPRPropPaperSize, 1);
    EXPECT_EQ(GetText(doc, kPRPropPaperSizeName), "Letter");

    SetText(doc, kPRPropFooterRight, "Page #");
    SetNumber(doc, kPRPropFooterHeight, 675);
    SetNumber(doc, kPRPropHeaderHeight, 2000);
    EXPECT_EQ(GetNumber(doc, kPRPropHeaderHeight), 2000);
    SetNumber(doc, kPRPropTopMargin, 7000);
    SetNumber(doc, kPRPropBottomMargin, 7000);
    SetNumber(doc, kPRPropHeaderHeight, 2000);
    EXPECT_EQ(GetNumber(doc, kPRPropHeaderHeight), 15840 - 14000 - 675);

    Click(MainWindow(), 300, 300);
    const std::string selection = GetText(doc, kPRPropSheetSelectionName);
    EXPECT_FALSE(selection.empty());
    EXPECT_EQ(GetText(doc, kPRPropPrintSelectionName), selection) << "the selection is printed";
    unsetenv("CUPS_SERVER");
}

// Margins are checked against the printer's page whenever a margin, the orientation or the
// paper changes: a change that leaves no room is refused, and the refused step is undone whole.
TEST_F(RoadTest, MarginsThatLeaveNoRoomOnThePageAreRefused)
{
    setenv("CUPS_SERVER", (root + "/no-cups.sock").c_str(), 1);
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    ASSERT_EQ(GetText(doc, kPRPropPaperSizeName), "Letter");
    ASSERT_EQ(GetNumber(doc, kPRPropPaperHeight), 15840) << "12240 by 15840 twips";
    struct Case {
        uint32_t id;
        int32_t value;
        bool refused;
        int32_t stored;
    };
    const Case cases[] = {
        {kPRPropTopMargin, 16000, true, 720},
        {kPRPropTopMargin, 7000, false, 7000},
        {kPRPropBottomMargin, 9000, true, 720},  // 16000 of 15840 twips
        {kPRPropBottomMargin, 7000, false, 7000},
        {kPRPropLeftMargin, 6000, false, 6000},
        {kPRPropRightMargin, 6240, true, 720},  // exactly the width leaves no room
        {kPRPropRightMargin, 6000, false, 6000},
        {kPRPropOrientation, 257, true, 256},  // 14000 twips down a landscape page of 12240
        {kPRPropPaperSize, 11, true, 1},  // A5 is 8391 twips wide
        {kPRPropHeaderHeight, 1000, false, 1000},
        {kPRPropTopMargin, -5, false, 0},
        {kPRPropRightMargin, 720, false, 720},
        {kPRPropOrientation, 257, false, 257},  // 7000 of 12240 twips down
    };
    for (const Case& c : cases) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, uint32_t(c.value), kTKValLong);
        const TKCaught caught = TKCatch([&] { TKSetById(doc, 0, c.id, &v, 0); });
        EXPECT_EQ(caught ? uint32_t(caught.code) : 0u, c.refused ? uint32_t(kPRErrMargins) : 0u)
            << std::hex << c.id << " " << c.value;
        EXPECT_EQ((v.flags & kTKValOutOfRange) != 0, c.refused) << std::hex << c.id << " " << c.value;
        TKValueClear(&v);
        EXPECT_EQ(GetNumber(doc, c.id), c.stored) << std::hex << c.id << " " << c.value;
    }
    EXPECT_EQ(GetText(doc, kPRPropPaperSizeName), "Letter") << "the printer keeps the paper too";
    unsetenv("CUPS_SERVER");
}

// A header or footer text that begins with a backslash names the range it shows: a lone
// backslash the selected cells, whose reference it takes; a text that names no range is refused.
TEST_F(RoadTest, AHeaderThatBeginsWithABackslashNamesARange)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    Click(MainWindow(), 300, 300);
    PRcSetObj* settings = PRSettingsOf(doc);
    ASSERT_NE(settings, nullptr);
    SetText(doc, kPRPropHeaderCenter, "\\");
    const std::string selected = GetText(doc, kPRPropSheetSelectionName);
    EXPECT_EQ(GetText(doc, kPRPropHeaderCenter), "\\" + selected);
    EXPECT_NE(settings->headerRefs[1].object, nullptr);
    // The backslash field appended to the empty right header does the same.
    TKValue field[2];
    for (TKValue& a : field) TKValueInitRecord(&a);
    TKValueSet(&field[0], 258, kTKValLong);
    TKValueSet(&field[1], 260, kTKValLong);
    EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(doc, nullptr, kPRCmdAppendHFChar, field, 2, 0, 0); }));
    EXPECT_EQ(GetText(doc, kPRPropHeaderLeft + 2), "\\" + selected);
    EXPECT_NE(settings->headerRefs[2].object, nullptr);
    SetText(doc, kPRPropHeaderLeft, "\\A:B2");
    EXPECT_EQ(GetText(doc, kPRPropHeaderLeft), "\\A:B2");
    EXPECT_NE(settings->headerRefs[0].object, nullptr);

    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, "\\no such cell", 0);
    EXPECT_EQ(TKCatch([&] { TKSetById(doc, 0, kPRPropHeaderLeft, &v, 0); }).code, kTKErrCoreUnusable);
    TKValueClear(&v);
    EXPECT_EQ(GetText(doc, kPRPropHeaderLeft), "\\A:B2") << "the refused step is undone whole";
    EXPECT_NE(settings->headerRefs[0].object, nullptr);
}

TEST_F(RoadTest, PrintSettingsSetByIdComeBackFromTheFile)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    TKcObject* doc = Documents()[0];
    SetNumber(doc, kPRPropCopies, 2);
    SetNumber(doc, kPRPropPrintPagesTo, 7);
    SetNumber(doc, kPRPropLeftMargin, 1080);
    SetNumber(doc, kPRPropOrientation, 257);
    SetNumber(doc, kPRPropFitToPage, 257);
    SetNumber(doc, kPRPropGridLinesPrint, 1);
    SetNumber(doc, kVRDPropPrintWhat, 258);
    SetText(doc, kPRPropHeaderCenter, "Quarterly figures");
    SetText(doc, kPRPropFooterRight, "Page #");
    PRcSetObj* settings = PRSettingsOf(doc);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->kind, kPRKindWorking);
    ASSERT_NE(settings->tool, nullptr) << "made by the PRINT tool's factory";
    uint16_t pages[kPRPageNumbers];
    int32_t measures[kPRMeasures];
    std::copy(std::begin(settings->pages), std::end(settings->pages), pages);
    std::copy(std::begin(settings->measures), std::end(settings->measures), measures);
    const uint32_t options = settings->options;
    const int32_t heights[2] = {settings->headerHeight, settings->footerHeight};
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("5");
    ASSERT_TRUE(SaveAs("printset.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/printset.vyn"));
    ASSERT_EQ(Documents().size(), 1u);
    PRcSetObj* back = PRSettingsOf(Documents()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, kPRKindWorking);
    for (int i = 0; i < kPRPageNumbers; ++i) EXPECT_EQ(back->pages[i], pages[i]) << "page number " << i;
    for (int i = 0; i <= kPRPaperWidth; ++i) EXPECT_EQ(back->measures[i], measures[i]) << "measure " << i;
    EXPECT_EQ(back->options, options);
    EXPECT_EQ(back->orientation, 257);
    EXPECT_EQ(back->fitToPage, 257);
    EXPECT_EQ(back->printWhat, 258);
    EXPECT_EQ(back->headerHeight, heights[0]);
    EXPECT_EQ(back->footerHeight, heights[1]);
    EXPECT_STREQ(back->Text(1), "Quarterly figures");
    EXPECT_STREQ(back->Text(5), "Page #");
    EXPECT_EQ(back->Text(0), nullptr);
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 5) << "the cells load with the settings";
}

// Cells typed into A1:C3 (columns of fruit names) and printed with Ctrl+P onto the PDF file
// printer.
class PrintedCells : public RoadTest {
protected:
    static constexpr const char* kTexts[3][3] = {
        {"Kiwi", "Fig", "Lime"}, {"Pear", "Plum", "Date"}, {"Sloe", "Yuzu", "Quince"}};

    void SetUp() override
    {
        RoadTest::SetUp();
        printed_ = root + "/printed";
        std::filesystem::create_directories(printed_);
        setenv("VYN_PRINT_DIR", printed_.c_str(), 1);
        setenv("TMPDIR", root.c_str(), 1);
        setenv("CUPS_SERVER", (root + "/no-cups.sock").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VYN_PRINT_DIR");
        unsetenv("TMPDIR");
        unsetenv("CUPS_SERVER");
        RoadTest::TearDown();
    }
    void TypeCells()
    {
        Click(MainWindow(), 300, 300);
        for (int column = 0; column < 3; ++column) {
            Stroke(VK_HOME, false, true);
            for (int step = 0; step < column; ++step) Stroke(VK_RIGHT);
            for (const char* text : kTexts[column]) {
                Enter(text);
                Stroke(VK_DOWN);
            }
        }
    }
    // The print dialog answered with OK: so many copies and the choice flags.
    static W32DialogAnswer Accept(WORD copies = 1, DWORD choices = 0)
    {
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Print;
        answer.accept = true;
        answer.copies = copies;
        answer.choiceFlags = choices;
        return answer;
    }
    // The PDFs on the PDF file printer.
    std::vector<std::string> Printed() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(printed_))
            files.push_back(entry.path().string());
        return files;
    }
    // Ctrl+P with the print dialog answered (by default OK as it is): the one PDF of the job,
    // or "" (with a failure) when there is not exactly one.
    std::string Print(W32DialogAnswer answer = Accept())
    {
        PrintDialogs();
        W32QueueDialogAnswer(answer);
        Stroke('P', false, true);
        EXPECT_EQ(PrintDialogs(), 1u) << "Ctrl+P asks the print dialog";
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(printed_))
            files.push_back(entry.path().string());
        EXPECT_EQ(files.size(), 1u) << "one job on the PDF file printer";
        if (files.size() != 1) return "";
        EXPECT_TRUE(files[0].ends_with(".pdf")) << files[0];
        return files[0];
    }
    // The print dialogs asked since the last call.
    static size_t PrintDialogs()
    {
        size_t asked = 0;
        for (const W32DialogCall& call : W32TakeDialogCalls()) asked += call.kind == W32DialogKind::Print;
        return asked;
    }
    // A print manager's command executed on the application, as a menu or a script does: its
    // result.
    static int32_t Run(uint32_t command, TKValue* args = nullptr, uint32_t count = 0)
    {
        TKValue result;
        TKValueInitRecord(&result);
        EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(VRDGetApp(), &result, command, args, count, 0, 0); }))
            << std::hex << command;
        const int32_t answer = TKValueLong(&result);
        TKValueClear(&result);
        return answer;
    }
    void ClearPrinted() const
    {
        for (const std::string& old : Printed()) std::filesystem::remove(old);
    }
    // The text of the one printed file, "" (with a failure) when there is not exactly one.
    std::string PrintedText() const
    {
        const std::vector<std::string> files = Printed();
        EXPECT_EQ(files.size(), 1u);
        return files.size() == 1 ? Output("pdftotext -layout '" + files[0] + "' -") : "";
    }
    // The pages of a printed file, as pdfinfo counts them; 0 (with a failure) when it cannot.
    static int PageCount(const std::string& file)
    {
        const std::string info = Output("pdfinfo '" + file + "'");
        const size_t pages = info.find("Pages:");
        EXPECT_NE(pages, std::string::npos) << info;
        return pages == std::string::npos ? 0 : std::stoi(info.substr(pages + 6));
    }
    // A sheet of three pages across and two down on letter paper: North in A1, East in U1,
    // South in U61 and West in A61.
    void TypeCorners()
    {
        constexpr int kAcross = 20, kDown = 60;
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        Enter("North");
        for (int step = 0; step < kAcross; ++step) Stroke(VK_RIGHT);
        Enter("East");
        for (int step = 0; step < kDown; ++step) Stroke(VK_DOWN);
        Enter("South");
        for (int step = 0; step < kAcross; ++step) Stroke(VK_LEFT);
        Enter("West");
    }

    std::string printed_;
};

TEST_F(PrintedCells, CtrlPPrintsTheTypedCellsOntoOnePdfPage)
{
    ASSERT_TRUE(Start());
    TypeCells();
    const std::string file = Print();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(PageCount(file), 1);
    const std::string text = Output("pdftotext -layout '" + file + "' -");
    for (const auto& column : kTexts)
        for (const char* cell : column)
            EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
    // The first row reads across: A1, B1, C1 on one line.
    const size_t kiwi = text.find("Kiwi"), eol = text.find('\n', kiwi);
    EXPECT_LT(text.find("Pear", kiwi), eol);
    EXPECT_LT(text.find("Sloe", kiwi), eol);
}

// The user selects B2:C3 and sets the print to the selection: the settings keep a copy of the
// selected cells, so that Ctrl+P after moving on prints those cells and nothing else.
TEST_F(PrintedCells, PrintingTheSelectionPrintsOnlyItsCells)
{
    ASSERT_TRUE(Start());
    TypeCells();
    TKcObject* doc = Documents()[0];
    Stroke(VK_HOME, false, true);
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    W32InputKey(VK_SHIFT, true);
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    W32InputKey(VK_SHIFT, false);
    Turn();
    SetNumber(doc, kVRDPropPrintWhat, 256);
    EXPECT_EQ(GetNumber(doc, kPRPropPrintWhatUIContext), 259) << "a range on one sheet";
    Stroke(VK_HOME, false, true);
    const std::string file = Print();
    ASSERT_FALSE(file.empty());
    const std::string text = Output("pdftotext -layout '" + file + "' -");
    for (const char* cell : {"Plum", "Date", "Yuzu", "Quince"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
    for (const char* cell : {"Kiwi", "Fig", "Lime", "Pear", "Sloe"})
        EXPECT_EQ(text.find(cell), std::string::npos) << cell << " in\n" << text;
}

}  // namespace

namespace {

// The user fills a sheet that needs three pages across and two down, sets the right footer to
// "Page # of %" by id and presses Ctrl+P: six pages, each numbered among the six.
TEST_F(PrintedCells, CtrlPPrintsEveryPageWithItsNumberedFooter)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    TypeCorners();
    SetText(doc, kPRPropFooterRight, "Page # of %");
    const std::string file = Print();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(PageCount(file), 6);
    for (int page = 1; page <= 6; ++page) {
        const std::string n = std::to_string(page);
        const std::string text = Output("pdftotext -layout -f " + n + " -l " + n + " '" + file + "' -");
        EXPECT_NE(text.find("Page " + n + " of 6"), std::string::npos) << "page " << n << ":\n" << text;
    }
    EXPECT_NE(Output("pdftotext -layout -f 1 -l 1 '" + file + "' -").find("North"), std::string::npos);
    EXPECT_NE(Output("pdftotext -layout -f 6 -l 6 '" + file + "' -").find("South"), std::string::npos);
}

}  // namespace

namespace {

// A sheet whose cells run down some forty pages, Ctrl+P: the pages far past the first print
// their cells as the first does, and the right footer numbers every one.
TEST_F(PrintedCells, CtrlPPrintsTheFarPagesOfALongSheet)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("First");
    for (int row = 1; row < 2000; ++row) Stroke(VK_DOWN);
    Enter("Last");
    SetText(doc, kPRPropFooterRight, "Page # of %");
    const std::string file = Print();
    ASSERT_FALSE(file.empty());
    const int pages = PageCount(file);
    ASSERT_GT(pages, 31);
    const std::string n = std::to_string(pages);
    const std::string last = Output("pdftotext -layout -f " + n + " -l " + n + " '" + file + "' -");
    EXPECT_NE(last.find("Last"), std::string::npos) << last;
    EXPECT_NE(last.find("Page " + n + " of " + n), std::string::npos) << last;
}

}  // namespace

namespace {

// The same sheet of three pages across and two down, set by id to fit on one page: Ctrl+P
// prints one page that carries the cells of every corner and the footer's "Page 1 of 1".
TEST_F(PrintedCells, ASheetSetToFitOnOnePagePrintsOnePage)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    TypeCorners();
    SetText(doc, kPRPropFooterRight, "Page # of %");
    SetNumber(doc, kPRPropFitToPage, 257);
    const std::string file = Print();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(PageCount(file), 1);
    const std::string text = Output("pdftotext -layout '" + file + "' -");
    for (const char* cell : {"North", "East", "South", "West", "Page 1 of 1"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
}

}  // namespace

namespace {

// A sheet of two pages down (North in A1, South in A61) printed with Ctrl+P: the print dialog's
// choices decide what comes out. Cancelled, nothing; two collated copies, the two pages twice
// over; two copies not collated, each page twice; pages 2 to 2, the second page alone, numbered
// as the first printed.
TEST_F(PrintedCells, ThePrintDialogsChoicesDecideThePages)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("North");
    for (int step = 0; step < 60; ++step) Stroke(VK_DOWN);
    Enter("South");
    SetText(doc, kPRPropFooterRight, "Page # of %");

    W32DialogAnswer cancel = Accept();
    cancel.accept = false;
    W32QueueDialogAnswer(cancel);
    Stroke('P', false, true);
    EXPECT_TRUE(Printed().empty()) << "a cancelled dialog prints nothing";

    W32DialogAnswer range = Accept(1, PD_PAGENUMS);
    range.fromPage = range.toPage = 2;
    const struct {
        W32DialogAnswer answer;
        std::vector<int> pages;
        int32_t first = 1;  // the number of the first page printed
    } cases[] = {
        {Accept(), {1, 2}},
        {Accept(2, PD_COLLATE), {1, 2, 1, 2}},
        {Accept(2), {1, 1, 2, 2}},
        {range, {2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages.size());
        for (const std::string& old : Printed()) std::filesystem::remove(old);
        const std::string file = Print(c.answer);
        ASSERT_FALSE(file.empty());
        ASSERT_EQ(PageCount(file), int(c.pages.size()));
        for (size_t k = 0; k < c.pages.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            const std::string text = Output("pdftotext -layout -f " + n + " -l " + n + " '" + file + "' -");
            const int number = c.pages[k] - c.first + 1;
            EXPECT_NE(text.find("Page " + std::to_string(number) + " of 2"), std::string::npos)
                << "sheet " << n << ":\n"
                << text;
            EXPECT_NE(text.find(c.pages[k] == 1 ? "North" : "South"), std::string::npos) << text;
        }
    }
    TKValue printedAt;
    TKValueInitRecord(&printedAt);
    ASSERT_FALSE(TKCatch([&] { TKGetById(doc, 0, kVRDDocLastPrintedVal, &printedAt); }));
    EXPECT_GT(TKValueReal(&printedAt), 40000) << "the document is stamped as printed today";
    TKValueClear(&printedAt);
}

}  // namespace

namespace {

// Print to file chosen in the print dialog: the PDF goes where the save dialog names, nothing
// reaches the printer's folder, and the settings' OutputToFile is set only while it prints.
TEST_F(PrintedCells, PrintingToAFileWritesTheFileTheUserNames)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    TypeCells();
    W32SetDrive('D', root);
    W32DialogAnswer where;
    where.kind = W32DialogKind::Save;
    where.files = {"D:\\fruit.pdf"};
    W32QueueDialogAnswer(Accept(1, PD_PRINTTOFILE));
    W32QueueDialogAnswer(where);
    Stroke('P', false, true);
    EXPECT_TRUE(Printed().empty()) << "nothing went to the printer";
    const std::string file = root + "/fruit.pdf";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(PageCount(file), 1);
    EXPECT_NE(Output("pdftotext '" + file + "' -").find("Quince"), std::string::npos);
    PRcSetObj* settings = PRSettingsOf(doc);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->options & kPROptionOutputToFile);

    // The next print goes to the printer again.
    EXPECT_FALSE(Print().empty());
    W32SetDrive('D', {});
}

}  // namespace

namespace {

// Print and QuickPrint print the typed cells at once, without a dialog, as a start with /P does;
// QuickPrintSelection prints the selected cells alone.
TEST_F(PrintedCells, PrintAndQuickPrintPrintWithoutAskingTheDialog)
{
    ASSERT_TRUE(Start());
    TypeCells();
    Stroke(VK_HOME, false, true);
    for (uint32_t command : {uint32_t(kVRDCmdPrint), uint32_t(kPRCmdQuickPrint)}) {
        SCOPED_TRACE(command);
        ClearPrinted();
        Run(command);
        EXPECT_EQ(PrintDialogs(), 0u);
        const std::string text = PrintedText();
        for (const auto& column : kTexts)
            for (const char* cell : column)
                EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
    }

    ClearPrinted();
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    W32InputKey(VK_SHIFT, true);
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    W32InputKey(VK_SHIFT, false);
    Turn();
    Run(kPRCmdQuickPrintSelection);
    EXPECT_EQ(PrintDialogs(), 0u);
    const std::string text = PrintedText();
    for (const char* cell : {"Plum", "Date", "Yuzu", "Quince"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
    for (const char* cell : {"Kiwi", "Fig", "Lime", "Pear", "Sloe"})
        EXPECT_EQ(text.find(cell), std::string::npos) << cell << " in\n" << text;
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// PrintToFile asks only where the file goes: the PDF is written there, nothing reaches the
// printer, and OutputToFile is set only while it prints.
TEST_F(PrintedCells, PrintToFileWritesWhereTheSaveDialogNames)
{
    ASSERT_TRUE(Start());
    TKcObject* doc = Documents()[0];
    TypeCells();
    W32SetDrive('D', root);
    W32DialogAnswer where;
    where.kind = W32DialogKind::Save;
    where.files = {"D:\\basket.pdf"};
    W32QueueDialogAnswer(where);
    Run(kPRCmdPrintToFile);
    EXPECT_EQ(PrintDialogs(), 0u);
    EXPECT_TRUE(Printed().empty()) << "nothing went to the printer";
    const std::string file = root + "/basket.pdf";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(Output("pdftotext '" + file + "' -").find("Kiwi"), std::string::npos);
    EXPECT_EQ(GetNumber(doc, kPRPropOutputToFile), 0);
    W32SetDrive('D', {});
}

// A script's print of a range prints that range alone and gives the settings their source back.
TEST_F(PrintedCells, AScriptsPrintPrintsItsObjectAndRestoresTheSource)
{
    ASSERT_TRUE(Start());
    TypeCells();
    Stroke(VK_HOME, false, true);
    PRcSetObj* settings = PRSettingsOf(Documents()[0]);
    ASSERT_NE(settings, nullptr);
    Run(kVRDCmdPrint);
    TKcSafeObj* const source = settings->source.object;
    ASSERT_NE(source, nullptr);
    ClearPrinted();
    TKPtrCell held;  // the script's hold on its range
    TKcSafeObj* range = TKPtrSet(&held, PRParseHeaderRef(settings, "A:B2..A:C3"))->object;
    ASSERT_NE(range, nullptr);
    TKValue object;
    TKValueInitRecord(&object);
    TKValueSet(&object, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
    Run(kPRCmdPrintScript, &object, 1);
    TKValueClear(&object);
    const std::string text = PrintedText();
    for (const char* cell : {"Plum", "Date", "Yuzu", "Quince"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << " in\n" << text;
    EXPECT_EQ(text.find("Kiwi"), std::string::npos) << text;
    EXPECT_EQ(settings->source.object, source);
    EXPECT_FALSE(settings->flags & kPRSetScriptRun);
    TKPtrClear(&held);
}

// The print dialog by its kind (none given: 30) and the user's answer: its result, and whether
// anything is printed. A printer dialog (34) and a script's print dialog (32) never print.
TEST_F(PrintedCells, ThePrintDialogsKindAndAnswerDecideWhatHappens)
{
    ASSERT_TRUE(Start());
    TypeCells();
    W32DialogAnswer accept = Accept(), cancel = Accept(), broken = Accept();
    cancel.accept = false;
    broken.error = PDERR_PRINTERNOTFOUND;
    const struct {
        int32_t kind;  // 0: no argument
        W32DialogAnswer answer;
        int32_t result;
        bool printed;
    } cases[] = {
        {0, accept, kPRDialogDone, true},
        {kPRDialogPrint, accept, kPRDialogDone, true},
        {kPRDialogPrint, cancel, kPRDialogCancel, false},
        {kPRDialogPrint, broken, kPRDialogFailed, false},
        {kPRDialogScriptPrint, accept, kPRDialogDone, false},
        {kPRDialogPrinter, accept, kPRDialogDone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearPrinted();
        W32QueueDialogAnswer(c.answer);
        TKValue kind;
        TKValueInitRecord(&kind);
        TKValueSet(&kind, uint32_t(c.kind), kTKValLong);
        EXPECT_EQ(Run(kPRCmdInvokePrintDialog, &kind, c.kind ? 1 : 0), c.result);
        TKValueClear(&kind);
        EXPECT_EQ(PrintDialogs(), 1u);
        EXPECT_EQ(Printed().size(), c.printed ? 1u : 0u);
    }
    // A range text that names no range of the document is reported.
    PRcMgmtDSet* manager = PRGetManager();
    ASSERT_NE(manager, nullptr);
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDOK, "");
    EXPECT_EQ(TKCatch([&] { PRActOnDialogResult(manager, kPRDialogPrint, kPRDialogBadRange); }).code,
              kTKErrCoreUnusable);
    EXPECT_FALSE(TKCatch([&] { PRActOnDialogResult(manager, kPRDialogScriptPrint, kPRDialogBadRange); }))
        << "a script's dialog acts on nothing";
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// Margins the settings hold but the page cannot take are checked as the pages are laid out: a
// margin larger than the page is given up, and the cells print.
TEST_F(PrintedCells, AMarginLargerThanThePageIsGivenUpAsThePagesAreLaidOut)
{
    ASSERT_TRUE(Start());
    TypeCells();
    PRcSetObj* settings = PRSettingsOf(Documents()[0]);
    ASSERT_NE(settings, nullptr);
    settings->measures[kPRTopMargin] = 20000;  // as a file from a larger paper leaves it
    Run(kVRDCmdPrint);
    EXPECT_EQ(settings->measures[kPRTopMargin], 0);
    EXPECT_EQ(settings->measures[kPRBottomMargin], 720) << "a margin the page can take stays";
    EXPECT_NE(PrintedText().find("Quince"), std::string::npos);
}

}  // namespace
