// Printers, device contexts and print jobs with CUPS out of reach: the PDF file printer.
#include "platform/win32/w32print.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32profile.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Output of a command (poppler's tools read the PDFs back).
std::string Run(const std::string& command)
{
    // Error output is merged in, so a tool that is missing or fails leaves its message in the text
    // that a failed check prints. The command goes through the shell, which is why the callers put
    // paths in quotes.
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> chunk;
        while (size_t n = fread(chunk.data(), 1, chunk.size(), p)) out.append(chunk.data(), n);
        pclose(p);
    }
    return out;
}

std::string PdfLine(const std::string& pdf, const std::string& field, const std::string& range = "")
{
    // Takes the first line that starts with field and drops the padding after it, so "Pages:
    // 2" gives "2". The range carries pdfinfo's page options, and no match gives an empty string.
    std::istringstream lines(Run("pdfinfo " + range + " '" + pdf + "'"));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(field)) return line.substr(line.find_first_not_of(' ', field.size()));
    return {};
}

std::string PdfText(const std::string& pdf, int page)
{
    // Pages count from 1. The same number as first and last page limits the output to that page,
    // and the final dash sends the text to standard output.
    std::string n = std::to_string(page);
    return Run("pdftotext -f " + n + " -l " + n + " '" + pdf + "' -");
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // With an error code the iterator does not throw when it cannot open the folder, and a missing
    // folder gives an empty list. Names starting with a dot are listed too, so hidden spool files
    // count.
    std::error_code ignored;
    for (auto& e : fs::directory_iterator(folder, ignored)) names.push_back(e.path().filename().string());
    // A directory lists its entries in no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Slurp(const std::string& path)
{
    // Read in binary so that the bytes of a raw job come back exactly. A file that cannot be
    // opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its scratch folder.
        ASSERT_FALSE(folder_.Path().empty());
        out_ = folder_.Path() + "/out";
        tmp_ = folder_.Path() + "/tmp";
        fs::create_directories(out_);
        fs::create_directories(tmp_);
        fs::create_directories(folder_.Path() + "/config");
        // No CUPS server answers here: only the PDF file printer is there.
        folder_.SetEnv("CUPS_SERVER", folder_.Path() + "/no-cups.sock");
        // Output, temporary files and settings each get a folder of their own, so a test can list
        // what a job left behind in one of them.
        folder_.SetEnv("VYN_PRINT_DIR", out_);
        folder_.SetEnv("TMPDIR", tmp_);
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path() + "/config");
        W32SetTextBackend(W32TextBackend::FixedMetric);
    }
    // The text backend is set without naming a DC, so the usual one is put back for the tests that
    // come after.
    void TearDown() override { W32SetTextBackend(W32TextBackend::Pango); }

    // Without a mode the printer's defaults apply. The caller deletes the DC.
    HDC PdfDc(const DEVMODEA* mode = nullptr) { return CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, mode); }

    // One page a text, drawn in the page's top left inch.
    INT PrintPages(HDC dc, const char* title, const std::vector<std::string>& pages, LPCSTR output = nullptr)
    {
        // Without an output name the file lands in out_, named after the title.
        DOCINFOA doc{sizeof(DOCINFOA), title, output, nullptr, 0};
        INT job = StartDocA(dc, &doc);
        // A job that did not start returns StartDocA's own answer; otherwise the result is that of
        // EndDoc. Callers need only check for a value above 0.
        if (job <= 0) return job;
        for (const std::string& text : pages) {
            EXPECT_GT(StartPage(dc), 0);
            // At 600 dots an inch this is one inch from the left and one from the top.
            EXPECT_TRUE(TextOutA(dc, 600, 600, text.c_str(), static_cast<INT>(text.size())));
            EXPECT_GT(EndPage(dc), 0);
        }
        return EndDoc(dc);
    }

    ScratchFolder folder_{"vyn-print"};
    std::string out_;
    std::string tmp_;
};

TEST_F(PrintTest, OnlyThePdfFilePrinterWithoutServer)
{
    DWORD needed = 0, count = 0;
    // The first call has no buffer and fails, but reports the size needed; the second call fills a
    // buffer of that size.
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The strings lie in the same buffer behind the structures, so more than the bare structure is
    // needed and info4 is usable only while the buffer is unchanged.
    ASSERT_GT(needed, sizeof(PRINTER_INFO_4A));
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count));
    ASSERT_EQ(count, 1u);
    auto* info4 = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    EXPECT_STREQ(info4->pPrinterName, W32_PDF_PRINTER);
    EXPECT_TRUE(info4->Attributes & PRINTER_ATTRIBUTE_DEFAULT);

    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
    // May move the buffer, so info4 must not be used from here on.
    buffer.assign(needed, 0);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
    auto* info2 = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    EXPECT_STREQ(info2->pPortName, "FILE:");
    ASSERT_NE(info2->pDevMode, nullptr);
    EXPECT_EQ(info2->pDevMode->dmPaperSize, DMPAPER_LETTER);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, buffer.data(), needed, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);

    char device[256];
    // Nothing has been written yet, and still the answer is not the default passed in: it names
    // the PDF printer as device, driver and port.
    GetProfileStringA("windows", "device", ",,,", device, sizeof device);
    EXPECT_STREQ(device, "PDF File,PDF,FILE:");
    // What the user sets stands.
    ASSERT_TRUE(WriteProfileStringA("windows", "device", "HP,drv,LPT1:"));
    GetProfileStringA("windows", "device", ",,,", device, sizeof device);
    EXPECT_STREQ(device, "HP,drv,LPT1:");
}

TEST_F(PrintTest, PdfFilePrinterCapabilities)
{
    const char* pdf = W32_PDF_PRINTER;
    // Without an output buffer the answer is the number of entries, which the caller uses to size
    // its arrays.
    ASSERT_EQ(DeviceCapabilitiesA(pdf, "FILE:", DC_PAPERS, nullptr, nullptr), 5);
    std::vector<WORD> ids(5);
    DeviceCapabilitiesA(pdf, "FILE:", DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), nullptr);
    // The same index means the same paper in all three lists. A4 is at index 2 here, and sizes and
    // names are checked at that index below.
    EXPECT_EQ(ids, (std::vector<WORD>{1, 5, 9, 8, 11}));
    std::vector<POINT> sizes(5);
    DeviceCapabilitiesA(pdf, "FILE:", DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr);
    // Tenths of a millimetre: 8.5 inches * 254 = 2159, and 11 * 254 = 2794.
    EXPECT_EQ(sizes[0].x, 2159);
    EXPECT_EQ(sizes[0].y, 2794);
    EXPECT_EQ(sizes[2].x, 2100);
    // Names come in slots of fixed width, not one after another, so the third starts at twice the
    // slot size.
    std::vector<char> names(5 * W32_PAPERNAME_SIZE);
    DeviceCapabilitiesA(pdf, "FILE:", DC_PAPERNAMES, names.data(), nullptr);
    EXPECT_STREQ(names.data() + 2 * W32_PAPERNAME_SIZE, "A4");
    EXPECT_EQ(DeviceCapabilitiesA(pdf, "FILE:", DC_BINS, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilitiesA(pdf, "FILE:", DC_ENUMRESOLUTIONS, nullptr, nullptr), 3);
    EXPECT_EQ(DeviceCapabilitiesA(pdf, "FILE:", DC_COPIES, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilitiesA(pdf, "FILE:", DC_DUPLEX, nullptr, nullptr), 0);
    // The application makes copies itself: the device mode has no copies field.
    EXPECT_EQ(DeviceCapabilitiesA(pdf, "FILE:", DC_FIELDS, nullptr, nullptr) & DM_COPIES, 0);
    EXPECT_EQ(DeviceCapabilitiesA("No Such Printer", "", DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(DeviceCapabilitiesA(pdf, "FILE:", 99, nullptr, nullptr), -1);
}

TEST_F(PrintTest, DeviceModeMergesWhatThePrinterHas)
{
    // Called without buffers, this returns the size of the whole mode including the driver's own
    // bytes, so the block must be sized from it and not from DEVMODEA.
    LONG size = DocumentPropertiesA(0, 0, W32_PDF_PRINTER, nullptr, nullptr, 0);
    ASSERT_GT(size, static_cast<LONG>(sizeof(DEVMODEA)));
    std::vector<BYTE> block(size);
    auto* dm = reinterpret_cast<DEVMODEA*>(block.data());
    ASSERT_EQ(DocumentPropertiesA(0, 0, W32_PDF_PRINTER, dm, nullptr, DM_OUT_BUFFER), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(dm->dmDeviceName), W32_PDF_PRINTER);
    EXPECT_EQ(dm->dmSize + dm->dmDriverExtra, size);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm->dmPrintQuality, 600);

    // Marks fields the printer offers and fields it lacks. A request it cannot meet is no error:
    // the call succeeds, sets copies and duplex back to one and single-sided, and clears their
    // field bits, while 300 dots an inch is kept.
    dm->dmFields |= DM_COPIES | DM_PRINTQUALITY | DM_DUPLEX;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmCopies = 4;
    dm->dmPrintQuality = 300;
    dm->dmDuplex = DMDUP_VERTICAL;
    // The same block is input and output, so what was asked for is replaced by what the printer
    // will do.
    ASSERT_EQ(DocumentPropertiesA(0, 0, W32_PDF_PRINTER, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    // Never set by the test: the width follows from the paper chosen.
    EXPECT_EQ(dm->dmPaperWidth, 2100);
    EXPECT_EQ(dm->dmCopies, 1);  // no copies field
    EXPECT_EQ(dm->dmPrintQuality, 300);
    EXPECT_EQ(dm->dmDuplex, DMDUP_SIMPLEX);
    EXPECT_EQ(dm->dmFields & (DM_COPIES | DM_DUPLEX), 0u);

    // A custom size close to a paper's is that paper.
    dm->dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm->dmPaperSize = DMPAPER_USER;
    dm->dmPaperWidth = 2101;
    dm->dmPaperLength = 2969;
    ASSERT_EQ(DocumentPropertiesA(0, 0, W32_PDF_PRINTER, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(DocumentPropertiesA(0, 0, "No Such Printer", dm, nullptr, DM_OUT_BUFFER), -1);
}

TEST_F(PrintTest, DeviceCapsOfThePdfFilePrinter)
{
    HDC dc = PdfDc();
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    // 8.5 inches * 600 dots; the height below is 11 * 600.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 5100);  // Letter, no margins
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 6600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 6600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    // Millimetres, rounded up from 215.9.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 216);

    POINT p{-1, -1};
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 5100);
    EXPECT_EQ(p.y, 6600);
    EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &p), 1);
    EXPECT_EQ(p.x, 0);
    char technology[32] = {};
    EXPECT_EQ(Escape(dc, GETTECHNOLOGY, 0, nullptr, technology), 1);
    EXPECT_STREQ(technology, "PDF");
    for (auto [escape, supported] : {std::pair{GETPHYSPAGESIZE, 1},
                                     {GETPRINTINGOFFSET, 1},
                                     {GETTECHNOLOGY, 1},
                                     {PASSTHROUGH, 0},
                                     {99, 0}}) {
        // QUERYESCSUPPORT reads the number of the escape in question from its input block, so the
        // block must be an INT. PASSTHROUGH is answered 0 here, while the raw DC further down
        // supports it.
        INT asked = escape;
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr),
                  supported)
            << escape;
    }

    // A4 landscape through a reset: the page turns.
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // Only the marked fields are taken over, so the zeros in the rest of the mode change nothing.
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(ResetDCA(dc, &mode), dc);
    // 297 mm / 25.4 * 600 is 7015.7 and becomes 7016; 210 mm gives 4960.6 and becomes 4961.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 7016);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 4961);
    EXPECT_TRUE(DeleteDC(dc));

    EXPECT_EQ(CreateDCA(nullptr, "No Such Printer", nullptr, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(PrintTest, TwoPageJobBecomesAPdfWithItsText)
{
    HDC dc = PdfDc();
    ASSERT_NE(dc, 0u);
    ASSERT_GT(PrintPages(dc, "Budget 1999", {"First page", "Second page"}), 0);
    // The same DC takes a second job once the first has ended. The title is the same too, so the
    // number at the end of the file name keeps the first file from being overwritten.
    ASSERT_GT(PrintPages(dc, "Budget 1999", {"Again"}), 0);
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(out_), (std::vector<std::string>{"Budget 1999-1.pdf", "Budget 1999-2.pdf"}));
    EXPECT_TRUE(FilesIn(tmp_).empty());
    const std::string pdf = out_ + "/Budget 1999-1.pdf";
    EXPECT_EQ(PdfLine(pdf, "Pages:"), "2");
    // Points, 72 to the inch: 8.5 * 72 = 612 and 11 * 72 = 792. Cutting at nine characters drops
    // the unit and whatever follows it.
    EXPECT_EQ(PdfLine(pdf, "Page size:").substr(0, 9), "612 x 792");
    EXPECT_EQ(PdfLine(pdf, "Title:"), "Budget 1999");
    EXPECT_NE(PdfText(pdf, 1).find("First page"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("Second page"), std::string::npos);
    EXPECT_EQ(PdfText(pdf, 2).find("First page"), std::string::npos);
}

TEST_F(PrintTest, ResetBetweenPagesTurnsTheNextPage)
{
    HDC dc = PdfDc();
    DOCINFOA doc{sizeof(DOCINFOA), "Turned", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_ORIENTATION;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    // A page that has been started keeps its size, so the reset is refused until EndPage. Between
    // two pages of one job it is accepted.
    EXPECT_EQ(ResetDCA(dc, &mode), 0u);  // not inside a page
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(ResetDCA(dc, &mode), dc);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(TextOutA(dc, 600, 600, "Wide", 4));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const std::string pdf = out_ + "/Turned-1.pdf";
    // The spaces are pdfinfo's own padding and must match exactly. Sizes page by page are printed
    // only when a page range is given.
    EXPECT_EQ(PdfLine(pdf, "Page    1 size:", "-f 1 -l 2").substr(0, 9), "612 x 792");
    EXPECT_EQ(PdfLine(pdf, "Page    2 size:", "-f 1 -l 2").substr(0, 9), "792 x 612");
    EXPECT_NE(PdfText(pdf, 2).find("Wide"), std::string::npos);
}

// The abort procedure gets no user data, so its counter is a global. Starting from 2, the first
// call leaves 1 and lets the job go on, and the second leaves 0 and cancels it.
BOOL refuseAfter = 0;
BOOL AbortAfterPages(HDC, INT) { return --refuseAfter > 0; }

TEST_F(PrintTest, AnAbortedJobLeavesNoFile)
{
    HDC dc = PdfDc();
    // Used again for each of the three jobs below.
    DOCINFOA doc{sizeof(DOCINFOA), "Dropped", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    TextOutA(dc, 600, 600, "Gone", 4);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(FilesIn(out_).size(), 1u);  // the spool file, hidden beside its target
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_TRUE(FilesIn(out_).empty());
    // The abort has already ended the job, so there is none left to finish.
    EXPECT_EQ(EndDoc(dc), SP_ERROR);

    // The abort procedure cancels the job as a page is spooled.
    refuseAfter = 2;
    EXPECT_EQ(SetAbortProc(dc, AbortAfterPages), 1);
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // This is the second call of the abort procedure, which answers FALSE. The job is gone at
    // once: the next StartPage fails and the spool file has been removed.
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_TRUE(FilesIn(out_).empty());
    // The counter is at 0, so the procedure would cancel the next job as well if it stayed in
    // place.
    SetAbortProc(dc, nullptr);

    // A DC deleted in the middle of a job takes the job with it.
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(FilesIn(out_).empty());
    EXPECT_TRUE(FilesIn(tmp_).empty());
}

TEST_F(PrintTest, OutputToAFileTheCallerOrTheUserNames)
{
    HDC dc = PdfDc();
    // Beside out_ and not inside it, so the last check can show that a named output leaves nothing
    // in the default folder.
    const std::string named = folder_.Path() + "/Named.pdf";
    ASSERT_GT(PrintPages(dc, "Report", {"To a file"}, W32LinuxToDos(named).c_str()), 0);
    EXPECT_EQ(PdfLine(named, "Pages:"), "1");

    // "FILE:" asks where to.
    W32DialogAnswer save;
    save.kind = W32DialogKind::Save;
    save.files = {W32LinuxToDos(folder_.Path() + "/Chosen.pdf")};
    // The queued answer stands in for the user, so no dialog waits for input.
    W32QueueDialogAnswer(save);
    ASSERT_GT(PrintPages(dc, "Report", {"Chosen"}, "FILE:"), 0);
    EXPECT_NE(PdfText(folder_.Path() + "/Chosen.pdf", 1).find("Chosen"), std::string::npos);
    auto calls = W32TakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The suggested name is the document's title with the file type added.
    EXPECT_EQ(calls[0].initialFile, "Report.pdf");

    W32DialogAnswer cancel;
    cancel.kind = W32DialogKind::Save;
    // A Save answer without files counts as cancelled, so StartDocA fails and no job is opened.
    W32QueueDialogAnswer(cancel);
    DOCINFOA doc{sizeof(DOCINFOA), "Report", "FILE:", nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_CANCELLED);
    W32TakeDialogCalls();
    EXPECT_TRUE(FilesIn(out_).empty());
    DeleteDC(dc);
}

TEST_F(PrintTest, RawDcPassesBytesThroughUnchanged)
{
    // Asking for this driver and device gives a DC that passes printer data on and reports its
    // technology as Raw instead of PDF.
    HDC dc = CreateDCA("WINGEN", "Tarvo Vyn Generic Print Driver", "FILE:", nullptr);
    ASSERT_NE(dc, 0u);
    INT asked = PASSTHROUGH;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
    char technology[32] = {};
    Escape(dc, GETTECHNOLOGY, 0, nullptr, technology);
    EXPECT_STREQ(technology, "Raw");
    DOCINFOA doc{sizeof(DOCINFOA), "Vyn Classic Print", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    // The literal is split because a hex escape takes every hex digit that follows, and E is one.
    // The length is given as 2.
    const std::string bytes = std::string(
                                  "\x1b"
                                  "E",
                                  2) +
                              "Line one\r\n";
    // A PASSTHROUGH block starts with a 16-bit count, low byte first. The 12 bytes of data fit in
    // the low byte, so the second stays 0 and the block is 14 long. The answer counts the data
    // alone.
    std::string block(2, '\0');
    block[0] = static_cast<char>(bytes.size());
    block += bytes;
    EXPECT_EQ(Escape(dc, PASSTHROUGH, static_cast<INT>(block.size()), block.data(), nullptr),
              static_cast<INT>(bytes.size()));
    // The count says 16, but only one byte follows it. The call is refused and adds nothing to the
    // job, as the comparison of the whole file shows.
    EXPECT_EQ(Escape(dc, PASSTHROUGH, 3,
                     "\x10\x00"
                     "x",
                     nullptr),
              SP_ERROR);  // a count past the block
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    // Raw output gets its own file type, with the same numbering as the PDF files.
    ASSERT_EQ(FilesIn(out_), (std::vector<std::string>{"Vyn Classic Print-1.prn"}));
    EXPECT_EQ(Slurp(out_ + "/Vyn Classic Print-1.prn"), bytes);
}

TEST_F(PrintTest, PrintDialogListsThePrinters)
{
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    // Asks PrintDlgA to create a DC for the chosen printer, which the caller then has to delete.
    pd.Flags = PD_RETURNDC;
    W32DialogAnswer a;
    a.kind = W32DialogKind::Print;
    a.accept = true;
    a.copies = 2;
    W32QueueDialogAnswer(a);
    ASSERT_TRUE(PrintDlgA(&pd));
    auto calls = W32TakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].printers, (std::vector<std::string>{W32_PDF_PRINTER}));
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    // The offsets in DEVNAMES count from the start of the structure, so the strings are found by
    // adding them to its address while the handle is locked.
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, W32_PDF_PRINTER);
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wOutputOffset, "FILE:");
    GlobalUnlock(pd.hDevNames);
    auto* dm = static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    // The number from the dialog reaches the device mode although this printer has no copies of
    // its own, so the application can read it there and repeat the pages.
    EXPECT_EQ(dm->dmCopies, 2);
    GlobalUnlock(pd.hDevMode);
    ASSERT_NE(pd.hDC, 0u);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 600);
    DeleteDC(pd.hDC);

    // The answer is still an accepted one; only the printer is unknown. PrintDlgA then returns
    // FALSE, and the reason comes from CommDlgExtendedError.
    a.printer = "No Such Printer";
    W32QueueDialogAnswer(a);
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_PRINTERNOTFOUND);
    W32TakeDialogCalls();
    // The two memory handles belong to the caller, who frees them after the last use of the
    // structure, even though the second call failed.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST(OemText, SystemTextBecomesCodePage437)
{
    // The bytes expected below hold for this code page only, so the test stops if another one is
    // set.
    ASSERT_EQ(GetOEMCP(), 437u);
    // Split because the digit 5 would otherwise be read as part of the hex escape.
    char text[] =
        "Caf\xE9 \xA3"
        "5";
    // Converted in place: each character is one byte before and after, so the length does not
    // change. E9 becomes 82 and A3 becomes 9C, while the plain letters, the space and the digit
    // stay as they are.
    ASSERT_TRUE(CharToOemA(text, text));
    EXPECT_STREQ(text,
                 "Caf\x82 \x9C"
                 "5");
    EXPECT_FALSE(CharToOemA(nullptr, text));
}

}  // namespace
