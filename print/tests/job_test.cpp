// A print job onto the PDF file printer: a listing's text page printed page after page, its
// lines found in the file, the settings' page range, and headers and footers on every page.
#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "draw/drtextobject.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstylepart.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32text.h"
#include "print/prprintjob.h"
#include "print/prprintpages.h"
#include "print/prsetobj.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char chunk[4096];
        while (size_t n = fread(chunk, 1, sizeof chunk, p)) out.append(chunk, n);
        pclose(p);
    }
    return out;
}

class PrintJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        ASSERT_FALSE(folder_.Path().empty());
        folder_.SetEnv("CUPS_SERVER", folder_.Path() + "/no-cups.sock");
        folder_.SetEnv("VYN_PRINT_DIR", folder_.Path());
        folder_.SetEnv("TMPDIR", folder_.Path());
        W32SetTextBackend(W32TextBackend::FixedMetric);
        page_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            DRcDrawMViewDSet(nullptr, nullptr, DRModelVariant::Listing, 0);
        printer_ = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
        ASSERT_NE(printer_, 0u);
        setup_.printer = printer_;
        setup_.title = "Listing";
        output_ = folder_.Path() + "/listing.pdf";
        setup_.output = output_.c_str();
    }
    void TearDown() override
    {
        DeleteDC(printer_);
        delete page_;
        W32SetTextBackend(W32TextBackend::Pango);
        TKSetErrorReportHook(previous_);
    }
    // A page's text without its blanks and line ends (words are placed one by one).
    std::string Text(int page)
    {
        std::string n = std::to_string(page), text;
        for (char ch : Shell("pdftotext -f " + n + " -l " + n + " '" + output_ + "' -"))
            if (!std::isspace(static_cast<unsigned char>(ch))) text += ch;
        return text;
    }

    ScratchFolder folder_{"vyn-printjob"};
    TKErrorReportHook previous_ = nullptr;
    DRcDrawMViewDSet* page_ = nullptr;  // a listing
    HDC printer_ = 0;
    PRPrintSetup setup_;
    std::string output_;
};

TEST_F(PrintJob, AListingPrintsItsLinesPageAfterPage)
{
    for (int i = 1; i <= 120; ++i)
        DRListingAppendLine(page_, ("A:B" + std::to_string(i) + ": +A1*2").c_str(), 6);
    int32_t pages = PRPrintPages(&page_->bands, setup_);
    ASSERT_EQ(pages, 3);  // a line of 240 units and the gap of 90 below it: about 40 lines on a letter page
    ASSERT_TRUE(std::filesystem::exists(output_));
    std::string first = Text(1), last = Text(3);
    EXPECT_NE(first.find("A:B1:+A1*2A:B2:"), std::string::npos) << first;
    EXPECT_EQ(first.find("A:B120:"), std::string::npos);
    EXPECT_NE(last.find("A:B120:+A1*2"), std::string::npos) << last;
}

// 100 lines in three pages below a header of two lines: the pages of the range are printed,
// numbered from the first number, the page count being the job's; the header's two lines and
// the footer are on each.
TEST_F(PrintJob, ThePageRangeIsPrintedWithItsHeadersAndFooters)
{
    for (int i = 1; i <= 100; ++i) DRListingAppendLine(page_, ("L" + std::to_string(i) + ".").c_str(), 6);
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    settings->SetText(0, "Top\r\n^", 0);
    settings->SetText(5, "Page # of %", 0);
    setup_.settings = settings;
    setup_.fileName = "Budget";
    const struct {
        bool all;
        uint16_t from, to, start;
        std::vector<std::string> footers;
    } cases[] = {
        {true, 2, 2, 1, {"Page1of3", "Page2of3", "Page3of3"}},
        {false, 2, 3, 1, {"Page1of3", "Page2of3"}},
        {false, 3, 0, 7, {"Page7of3"}},
        {false, 5, 9, 1, {"Page1of3"}},
    };
    const uint32_t all = 1u << PROptionBit(kPRPropAllPagesPrint);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        settings->options = c.all ? settings->options | all : settings->options & ~all;
        settings->pages[kPRPagesFrom] = c.from;
        settings->pages[kPRPagesTo] = c.to;
        settings->pages[kPRPagesStart] = c.start;
        std::filesystem::remove(output_);
        ASSERT_EQ(PRPrintPages(&page_->bands, setup_), int32_t(c.footers.size()));
        for (size_t k = 0; k < c.footers.size(); ++k) {
            const std::string text = Text(int(k + 1));
            EXPECT_NE(text.find(c.footers[k]), std::string::npos) << text;
            EXPECT_EQ(text.find("TopBudget"), 0u) << text;
        }
        if (c.all) {
            EXPECT_NE(Text(3).find("L100."), std::string::npos) << "every line printed";
        }
    }
    // A header that leaves the body no room prints nothing.
    settings->headerHeight = 15000;
    EXPECT_EQ(PRPrintPages(&page_->bands, setup_), 0);
    delete settings;
}

// The settings' margins bound the lines of a page: two inches above and below leave room for
// fewer lines, so 120 lines take a fourth page.
TEST_F(PrintJob, TheSettingsMarginsBoundThePage)
{
    for (int i = 1; i <= 120; ++i) DRListingAppendLine(page_, ("L" + std::to_string(i) + ".").c_str(), 6);
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    setup_.settings = settings;
    const struct {
        int32_t top, bottom;
        int32_t pages;
    } cases[] = {{720, 720, 3}, {2880, 2880, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        settings->measures[kPRTopMargin] = c.top;
        settings->measures[kPRBottomMargin] = c.bottom;
        std::filesystem::remove(output_);
        EXPECT_EQ(PRPrintPages(&page_->bands, setup_), c.pages);
    }
    delete settings;
}

// Copies of each page one after another, the whole range once per collated pass; after the
// passes the settings' copies are the passes and one pass is left.
TEST_F(PrintJob, CopiesFollowEachPageAndPassesRepeatTheRange)
{
    for (int i = 1; i <= 120; ++i) DRListingAppendLine(page_, ("L" + std::to_string(i) + ".").c_str(), 6);
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    settings->SetText(5, "Page #", 0);
    setup_.settings = settings;
    const struct {
        uint16_t copies;
        uint32_t passes;
        std::vector<int> order;
    } cases[] = {
        {1, 1, {1, 2, 3}},
        {2, 1, {1, 1, 2, 2, 3, 3}},
        {1, 2, {1, 2, 3, 1, 2, 3}},
        {2, 2, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.copies << "x" << c.passes);
        setup_.copies = c.copies;
        settings->collatedPasses = c.passes;
        settings->pages[kPRCopies] = 1;
        std::filesystem::remove(output_);
        ASSERT_EQ(PRPrintPages(&page_->bands, setup_), int32_t(c.order.size()));
        const std::string info = Shell("pdfinfo '" + output_ + "'");
        const size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info;
        EXPECT_EQ(std::stoi(info.substr(at + 6)), int(c.order.size()));
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_NE(Text(int(k + 1)).find("Page" + std::to_string(c.order[k])), std::string::npos) << k;
        EXPECT_EQ(settings->pages[kPRCopies], c.passes > 1 ? c.passes : 1u);
        EXPECT_EQ(settings->collatedPasses, 1u);
    }
    delete settings;
}

TEST_F(PrintJob, AnEmptySourcePrintsNoPage) { EXPECT_EQ(PRPrintPages(&page_->bands, setup_), 0); }

// A document whose named styles the settings' parts name.
class StyledDocument final : public TKcNRoot, public TKcStylePart {
public:
    StyledDocument() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    ~StyledDocument() override { WSMTerm(manager); }
    void* CastTo(TKClassId id) override
    {
        return id == kTKTraitStylePart ? static_cast<TKcStylePart*>(this) : TKcNRoot::CastTo(id);
    }
    TKcNRoot* GetContainer() override { return this; }
    uint32_t StyleManager() override { return manager; }
    uint32_t manager = WSMInit(1);
};

// The header's and footer's parts are laid out in their named styles, which are the document's:
// the page drawing gets styles like them, and a part's lines are as high as its font asks.
TEST_F(PrintJob, PartsAreLaidOutInTheirDocumentsStyles)
{
    for (int i = 1; i <= 10; ++i) DRListingAppendLine(page_, ("L" + std::to_string(i)).c_str(), 6);
    StyledDocument document;
    WSMID large = 0;
    ASSERT_EQ(WSMElemSet(document.manager, &large, kWsmPoints, 20, 1), 0u);
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, &document, 0);
    settings->SetText(3, "Large", 0);
    settings->SetText(5, "Plain", 0);
    settings->styles[3] = large;
    HDC printer = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
    {
        PRPrintJob job(printer);
        ASSERT_TRUE(job.Ready());
        ASSERT_EQ(job.Divide({&page_->bands, settings, nullptr, "Book"}), 1);
        const uint16_t mapped = job.composition.styles[3];
        ASSERT_NE(mapped, kDRStyleDefault);
        EXPECT_EQ(WSMElemQuery(job.drawing->StyleManager(), mapped, kWsmPoints), 20);
        EXPECT_EQ(job.composition.styles[5], kDRStyleDefault) << "a part without a style keeps the drawing's";
        ASSERT_EQ(job.Compose(1, kPRComposePlain), 1);
        std::map<std::string, std::pair<uint16_t, int32_t>> lines;  // style and height by text
        for (uint32_t i = 0; i < job.drawing->Count(); ++i)
            if (auto* text = dynamic_cast<DRcTextObject*>(job.drawing->At(i)); text && text->GetLabel()) {
                const DRRect r = text->UprightInnerRect();
                lines[text->GetLabel()] = {text->BearingStyle(), r.bottom - r.top};
            }
        ASSERT_EQ(lines.count("Large"), 1u);
        EXPECT_EQ(lines["Large"].first, mapped);
        EXPECT_EQ(lines["Large"].second, 20 * 30);
        const intptr_t plain = WSMElemQuery(job.drawing->StyleManager(), job.drawing->textStyle, kWsmPoints);
        EXPECT_EQ(lines["Plain"].second, PRHFLineHeight(int32_t(plain), 1.0));
    }
    DeleteDC(printer);
    delete settings;
}

}  // namespace
