// The printer device's papers, bins, quality and page geometry on the PDF file printer (no CUPS
// server answers), a device mode taken over from the print dialog, and a job that the user
// stops from its abort dialog.
#include "manager_fixture.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"
#include "print/prdevjob.h"

#include <cstring>
#include <filesystem>

namespace {

// The environment is set before StartManager, so the manager starts with the scratch folder
// already in place and no server at the socket path. The tests then share one usable device,
// fetched from the manager and not deleted here.
class PrinterDevice : public PrintManagerFixture {
protected:
    void SetUp() override
    {
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        folder_.SetEnv("CUPS_SERVER", folder_.Path() + "/no-cups.sock");
        folder_.SetEnv("VYN_PRINT_DIR", folder_.Path());
        folder_.SetEnv("TMPDIR", folder_.Path());
        StartManager();
        device_ = PRGetPrinterDevice(manager_, true);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->usable);
    }
    // Takes the list over: the names are copied into strings first, then the list is deleted, so a
    // caller must not use it again. A null list gives an empty vector.
    std::vector<std::string> Names(TKCollection* list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; list && i < int32_t(list->Count()); ++i)
            names.push_back(TKCollectionGetName(list, i));
        delete list;
        return names;
    }

    ScratchFolder folder_{"vyn-printdev"};
    PRcDevice* device_ = nullptr;
};

TEST_F(PrinterDevice, PapersAndBinsComeFromThePrinterAndTheChosenPaperSizesThePage)
{
    EXPECT_EQ(Names(PRDevicePaperNames(device_)),
              (std::vector<std::string>{"Letter", "Legal", "A4", "A3", "A5"}));
    EXPECT_EQ(Names(PRDeviceBinNames(device_)), (std::vector<std::string>{"Automatically Select"}));
    EXPECT_EQ(PRDeviceGetBinName(device_), "Automatically Select");
    EXPECT_EQ(PRDeviceGetPort(device_), "FILE:");
    EXPECT_EQ(PRDeviceDriverName(device_), W32_PDF_PRINTER);

    PRPaperInfo letter = PRDevicePaperInfo(device_);
    EXPECT_EQ(letter.id, DMPAPER_LETTER);
    EXPECT_EQ(letter.name, "Letter");
    // Tenths of a millimetre turned into twips: 2159 * 1440 / 254 = 12240, which is 8.5 inches.
    EXPECT_EQ(letter.width, 2159 * 1440 / 254);
    EXPECT_FALSE(letter.custom);

    // The result is 0 for a refused paper and 1 for one that was taken, as the next call shows.
    EXPECT_EQ(PRDeviceSetPaper(device_, 77), 0u) << "a paper the printer lacks";
    ASSERT_EQ(PRDeviceSetPaper(device_, DMPAPER_A4), 1u);
    // The choice leaves the loaded mode invalid until something reads it again. The page size
    // asked for next already has to be that of A4, 210.0 by 297.0 mm.
    EXPECT_FALSE(device_->modeValid);
    WGLRECT page{};
    PRDevicePageSize(device_, &page, kPRUnitTenthMM, false);
    EXPECT_EQ(page.x2, 2100);
    EXPECT_EQ(page.y2, 2970);
    EXPECT_EQ(device_->DriverMode()->dmPaperSize, DMPAPER_A4) << "the driver took the paper on reload";
    PRDeviceOrientation(device_, kPRSet, kPRLandscape);
    PRDevicePageSize(device_, &page, kPRUnitTenthMM, false);
    EXPECT_EQ(page.x2, 2970) << "landscape swaps width and height";
    EXPECT_EQ(page.y2, 2100);
    PRDevicePageSize(device_, &page, kPRUnitTwips, false);
    // The division drops the remainder: 4276800 / 254 gives 16837 twips.
    EXPECT_EQ(page.x2, 2970 * 1440 / 254);

    // A4 in twips, off by less than two tenths of a millimetre, finds A4; an odd size Letter.
    EXPECT_EQ(PRDeviceFindPaperBySize(device_, {0, 0, 2101 * 1440 / 254, 2971 * 1440 / 254}), DMPAPER_A4);
    EXPECT_EQ(PRDeviceFindPaperBySize(device_, {0, 0, 1000, 1000}), DMPAPER_LETTER);
    EXPECT_EQ(PRDeviceFindPaperByName(device_, "A5"), DMPAPER_A5);
    // An unknown name gives -1, unlike the search by size, which falls back to Letter.
    EXPECT_EQ(PRDeviceFindPaperByName(device_, "a5"), -1) << "names match exactly";

    WGLRECT area{};
    PRDevicePrintableArea(device_, &area, kPRUnitTwips);
    EXPECT_GT(area.x2, area.x1);
    EXPECT_GT(area.y2, area.y1);
}

TEST_F(PrinterDevice, APrinterThatIsNoneOfTheSystemsHasLetterAlone)
{
    // Name, driver and port travel in one string, separated by commas. Naming a printer that the
    // system lacks is not an error in itself; the device just stops being usable.
    PRDeviceSetName(device_, "Gone,driver,LPT1:");
    EXPECT_FALSE(device_->usable);
    PRDeviceBuildPapers(device_);
    ASSERT_EQ(device_->papers.size(), 1u);
    EXPECT_EQ(device_->papers[0].id, DMPAPER_LETTER);
    EXPECT_EQ(device_->papers[0].name, "Letter");
    // The paper list holds tenths of a millimetre, 215.9 by 279.4 mm here, whereas
    // PRDevicePaperInfo answers in twips.
    EXPECT_EQ(device_->papers[0].width, 2159);
    EXPECT_EQ(device_->papers[0].height, 2794);
}

TEST_F(PrinterDevice, QualityIsAWordOfThePrintToolOrDotsPerInch)
{
    // The DMRES words are negative numbers in the Windows API, so they cannot be mistaken for dots
    // per inch, which are positive. "HIGH quality" is stored as DMRES_HIGH and read back as
    // "High": neither the case nor the text after the word counts.
    const struct {
        const char* text;
        short stored;
        const char* shown;
    } cases[] = {
        {"300", 300, "300"},
        {"low", DMRES_LOW, "Low"},
        {"HIGH quality", DMRES_HIGH, "High"},
        {"Draft", DMRES_DRAFT, "Draft"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Set(kPRPropPrinterQuality, c.text)) << c.text;
        EXPECT_EQ(device_->OwnMode()->dmPrintQuality, c.stored) << c.text;
        // A device mode's field counts when its bit in dmFields is set, so storing the number
        // without the bit would leave the quality without effect.
        EXPECT_TRUE(device_->OwnMode()->dmFields & DM_PRINTQUALITY);
        EXPECT_EQ(Get(kPRPropPrinterQuality), c.shown) << c.text;
    }
}

TEST_F(PrinterDevice, AModeFromThePrintDialogIsTakenOverAndOneWithoutSpecVersionRefused)
{
    const DEVMODEA* driver = device_->DriverMode();
    ASSERT_NE(driver, nullptr);
    // The private bytes behind the public structure are copied too; sizeof(DEVMODEA) alone would
    // cut them off.
    const size_t size = size_t(driver->dmSize) + driver->dmDriverExtra;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    std::memcpy(mode, driver, size);
    mode->dmPaperSize = DMPAPER_LEGAL;
    // The paper is marked as set, so that the mode states it even if the driver's copy did not.
    mode->dmFields |= DM_PAPERSIZE;
    // The block is handed over unlocked, by its handle, as a print dialog returns it.
    GlobalUnlock(block);
    ASSERT_FALSE(TKCatch([&] { PRDeviceAdoptMode(device_, block, W32_PDF_PRINTER); }));
    EXPECT_EQ(device_->DriverMode()->dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(PRDevicePaperInfo(device_).name, "Legal");

    // The block is still the test's own after the first call. It is movable, so the old pointer
    // does not hold after the unlock and the block is locked again.
    mode = static_cast<DEVMODEA*>(GlobalLock(block));
    mode->dmSpecVersion = 0;
    // A3 differs from the Legal taken over before, so a refusal that came after part of the mode
    // was copied would show in the own mode below.
    mode->dmPaperSize = DMPAPER_A3;
    GlobalUnlock(block);
    EXPECT_EQ(TKCatch([&] { PRDeviceAdoptMode(device_, block, W32_PDF_PRINTER); }).code, kPRErrPrinter);
    EXPECT_EQ(device_->OwnMode()->dmPaperSize, DMPAPER_LEGAL) << "the refused mode left the own copy";
    GlobalFree(block);
}

TEST_F(PrinterDevice, TheUserStopsAJobFromItsAbortDialogAndNothingIsKept)
{
    HWND owner =
        CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ASSERT_NE(owner, HWND(0));
    // The job is given no owner window, so the active window is set first; it is the one found
    // disabled once the job has started.
    SetActiveWindow(owner);
    HDC dc = PRDeviceCreateDC(device_);
    ASSERT_NE(dc, HDC(0));
    ASSERT_EQ(PRDeviceStartDoc(dc, nullptr, "Stopped"), 1u);
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the window waits under the dialog";
    // The desktop's first child is the topmost window, which is the abort dialog just opened. If
    // no dialog had come up, this could be the owner, and the next check stops that.
    HWND dialog = GetWindow(GetDesktopWindow(), GW_CHILD);
    ASSERT_NE(dialog, owner);
    char text[64] = {};
    GetDlgItemTextA(dialog, kPRAbortDialogText, text, sizeof text);
    EXPECT_STREQ(text, "");  // no application names its printer here
    ASSERT_EQ(PRDeviceStartPage(dc), 1u);
    // Posting only queues the button press, so the job is not stopped at this line. The press has
    // been handled by the time the page has ended and PRDeviceAborted is asked.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    // Ending the page and the document still gives 1 for a stopped job, so a caller learns of the
    // stop from PRDeviceAborted and not from these results.
    EXPECT_EQ(PRDeviceEndPage(dc), 1u);
    EXPECT_TRUE(PRDeviceAborted()) << "the dialog's button was pressed while the page spooled";
    EXPECT_EQ(PRDeviceEndDoc(dc), 1u);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The job was given no file name, so the whole output folder is searched for a PDF file.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();

    // The next job starts unstopped and keeps its file.
    ASSERT_EQ(PRDeviceStartDoc(dc, nullptr, "Kept"), 1u);
    // The stop belongs to one job: starting another on the same device context clears it.
    EXPECT_FALSE(PRDeviceAborted());
    ASSERT_EQ(PRDeviceStartPage(dc), 1u);
    EXPECT_EQ(PRDeviceEndPage(dc), 1u);
    EXPECT_EQ(PRDeviceEndDoc(dc), 1u);
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        kept = kept || entry.path().extension() == ".pdf";
    EXPECT_TRUE(kept);
    DeleteDC(dc);
    DestroyWindow(owner);
}

}  // namespace
