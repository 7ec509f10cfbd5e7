// A range printed onto the PDF file printer through the print job: its page views painted by
// worksheet views of their own, the cells' texts found on the pages in their order, and the
// first page as a picture.
#include "cellengine/cecellvalue.h"
#include "platform/win32/w32print.h"
#include "print/prmembers.h"
#include "print/prprintpages.h"
#include "print/prsetobj.h"
#include "print/prstartup.h"
#include "sheet/range/sheetrange.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/views/sheetview_fixture.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Prints worksheet ranges to a PDF through the print job, then reads the file back with command
// line tools. The fixture starts the modules the job needs and keeps its output in a scratch
// folder. A test fills cells first, calls Print for the page count, and only then asks Text for a
// page, since Text reads the file that Print has written. Shell runs the tools and returns their
// standard output, which is empty when the pipe can't be opened.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        // fread gives 0 at the end of the output and on a read error, and both end the loop. The
        // chunk has no terminator, so it is appended with its length.
        char chunk[4096];
        while (size_t n = fread(chunk, 1, sizeof chunk, p)) out.append(chunk, n);
        pclose(p);
    }
    return out;
}

class PagePrint : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        SHViewsStartup();
        PRStartup();
        PRRegisterMembers();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
        // A failure here leaves SetUp at once and skips the test body, but GoogleTest still runs
        // TearDown, so everything TearDown undoes is set up above this line.
        ASSERT_FALSE(files_.Path().empty());
        // Nothing in the fixture creates this socket, so a CUPS client that reads the variable
        // finds no server instead of the machine's own printers.
        files_.SetEnv("CUPS_SERVER", files_.Path() + "/no-cups.sock");
        files_.SetEnv("VYN_PRINT_DIR", files_.Path());
        files_.SetEnv("TMPDIR", files_.Path());
        output_ = files_.Path() + "/sheet.pdf";
    }
    void TearDown() override
    {
        // Goes back through SetUp in reverse: the settings, the registered members, the print
        // module, the views and then the base fixture.
        delete settings_;
        PRUnregisterMembers();
        PRShutdown();
        SHViewsShutdown();
        SheetView::TearDown();
    }
    void Number(uint16_t column, uint16_t row, double x)
    {
        CECellValue v = CENumberValue(x);
        CESetCellValue(ws_->doc, &v, column, row, 0);
    }
    void Label(uint16_t column, uint16_t row, const char* text)
    {
        CECellValue v{};
        v.kind = kCEValueString;
        v.payload.text = text;
        CESetCellValue(ws_->doc, &v, column, row, 0);
    }
    // The extent is first column, first row, sheet, last column, last row, sheet, with both ends
    // included: {0, 0, 0, 1, 79, 0} is two columns by eighty rows.
    int32_t Print(std::initializer_list<uint16_t> extent)
    {
        std::vector<uint16_t> e(extent);
        SHcRange* range = SHRangeOver(ws_->doc, e.data(), 0);
        HDC printer = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
        PRPrintSetup setup;
        setup.printer = printer;
        setup.title = "Sheet";
        setup.output = output_.c_str();
        setup.settings = settings_;
        setup.viewFactory = ws_;
        int32_t pages = PRPrintPages(static_cast<PRcPrintable*>(range->CastTo(kPRTraitPrintable)), setup);
        DeleteDC(printer);
        // The setup's source is a part of this range, so the range has to outlive PRPrintPages.
        delete range;
        return pages;
    }
    std::string Text(int page)
    {
        std::string n = std::to_string(page), text;
        // Dropping all white space frees the checks from the tool's spacing and line breaks:
        // neighbouring cells "Region" and "Sales" read as "RegionSales". The cast matters because
        // isspace is undefined for negative char values.
        for (char ch : Shell("pdftotext -f " + n + " -l " + n + " '" + output_ + "' -"))
            if (!std::isspace(static_cast<unsigned char>(ch))) text += ch;
        return text;
    }

    ScratchFolder files_{"vyn-pageprint"};
    PRcSetObj* settings_ = nullptr;
    std::string output_;
};

TEST_F(PagePrint, ARangeIsPrintedPageByPageWithItsCells)
{
    Label(0, 0, "Region");
    Label(1, 0, "Sales");
    for (uint16_t r = 1; r < 80; ++r) {
        Label(0, r, ("North " + std::to_string(r)).c_str());
        Number(1, r, r * 10);
    }
    settings_->options |= 1u << PROptionBit(kPRPropGridLinesPrint);
    int32_t pages = Print({0, 0, 0, 1, 79, 0});
    ASSERT_EQ(pages, 2) << "eighty rows run onto a second page";
    std::string first = Text(1), second = Text(2);
    EXPECT_NE(first.find("RegionSales"), std::string::npos) << first;
    EXPECT_NE(first.find("North"), std::string::npos);
    // Sales are ten times the row, so 550 is row 55 and 790 is row 79. Together the checks put the
    // page break somewhere after row 55 and no later than row 79.
    EXPECT_NE(first.find("550"), std::string::npos);
    EXPECT_EQ(first.find("790"), std::string::npos);
    // No title rows are set, so the heading in row 0 isn't repeated.
    EXPECT_EQ(second.find("Sales"), std::string::npos);
    EXPECT_NE(second.find("790"), std::string::npos) << second;
    // The first page as a picture, for a person to look at (VYN_KEEP_PRINTED_PAGE names a copy).
    Shell("pdftoppm -f 1 -l 1 -r 40 -png '" + output_ + "' '" + files_.Path() + "/page'");
    // pdftoppm pads the number to the digits of the page count, so this name holds only below ten
    // pages.
    EXPECT_TRUE(std::filesystem::exists(files_.Path() + "/page-1.png"));
    if (const char* keep = std::getenv("VYN_KEEP_PRINTED_PAGE"))
        std::filesystem::copy_file(files_.Path() + "/page-1.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

// Pages past the twenty kept about the first are divided again as the print reaches them: the
// last page of a long column shows its cells as the first does.
TEST_F(PagePrint, PagesFarFromTheFirstShowTheirCells)
{
    for (uint16_t r = 0; r < 1800; ++r) Label(0, r, ("Row" + std::to_string(r)).c_str());
    const int32_t pages = Print({0, 0, 0, 0, 1799, 0});
    // Strictly more than 31, so that page 31 and the last page checked below are different pages.
    ASSERT_GT(pages, 31);
    EXPECT_NE(Text(1).find("Row0Row1"), std::string::npos);
    for (int page : {31, pages})
        EXPECT_NE(Text(page).find("Row"), std::string::npos) << "page " << page << ": " << Text(page);
    EXPECT_NE(Text(pages).find("Row1799"), std::string::npos);
}

}  // namespace
