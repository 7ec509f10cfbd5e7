// Printer queues, the device query, hard-copy forms and the printer-list library, with
// no CUPS server: the PDF file printer is the one queue.
#include "platform/os2/os2.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the printing calls against the Win32 layer with CUPS_SERVER pointing at a socket in the
// scratch folder, so that the PDF printer is the only queue and names, counts and sizes can be
// fixed values. SetUp repeats this for each test and also asks for the built-in modules, which are
// registered on the first call only; two of the tests then load them by name.
class Os2PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.SetEnv("CUPS_SERVER", folder_.Path() + "/no-cups.sock");
        Os2RegisterPrintingModules();
    }
    ScratchFolder folder_{"vyn-os2print"};
};

TEST_F(Os2PrintTest, QueueAtLevelThree)
{
    ULONG needed = 0;
    // Asks for the size only: needed is set although the call reports a buffer that is too small.
    EXPECT_EQ(SplQueryQueue(nullptr, W32_PDF_PRINTER, 3, nullptr, 0, &needed), NERR_BufTooSmall);
    ASSERT_GT(needed, sizeof(PRQINFO3));
    std::vector<BYTE> buffer(needed);
    ASSERT_EQ(SplQueryQueue(nullptr, W32_PDF_PRINTER, 3, buffer.data(), needed, &needed), NO_ERROR);
    auto* q = reinterpret_cast<const PRQINFO3*>(buffer.data());
    EXPECT_STREQ(q->pszName, W32_PDF_PRINTER);
    EXPECT_STREQ(q->pszPrinters, W32_PDF_PRINTER);
    // Driver name, a dot, then the queue's own name.
    EXPECT_STREQ(q->pszDriverName, "PDF.PDF File");
    // The device name follows two 4-byte fields, cb and lVersion, which puts it 8 bytes in.
    EXPECT_STREQ(reinterpret_cast<const char*>(q->pDriverData) + 8, W32_PDF_PRINTER);
    EXPECT_EQ(SplQueryQueue(nullptr, "LPT1", 3, buffer.data(), needed, &needed), NERR_QNotFound);
    // The level is tested before the queue is looked up, so a known queue does not help here.
    EXPECT_EQ(SplQueryQueue(nullptr, W32_PDF_PRINTER, 1, buffer.data(), needed, &needed),
              ERROR_INVALID_LEVEL);
}

TEST_F(Os2PrintTest, DeviceQueryOfPmgpiAnswersForItsQueues)
{
    HMODULE pmgpi = 0;
    // Registered as PMGPI.DLL but loaded without the extension.
    ASSERT_EQ(DosLoadModule(nullptr, 0, "PMGPI", &pmgpi), NO_ERROR);
    FARPROC entry = nullptr;
    ASSERT_EQ(DosQueryProcAddr(pmgpi, OS2_PMGPI_DEVICE_QUERY, nullptr, &entry), NO_ERROR);
    auto query = reinterpret_cast<Os2DeviceQueryFn>(entry);
    for (LONG value : {2, 3, 4})
        EXPECT_EQ(query("PDF", W32_PDF_PRINTER, W32_PDF_PRINTER, W32_PDF_PRINTER, 1, 4, &value, 0, 0), 1);
    LONG value = 2;
    // The query value is a valid one, so the 0 comes from the unknown queue name.
    EXPECT_EQ(query("PDF", "X", "NOQUEUE", "X", 1, 4, &value, 0, 0), 0);
    DosFreeModule(pmgpi);
}

TEST_F(Os2PrintTest, PrinterListLibraryEnumeratesAndGivesDeviceModes)
{
    HMODULE library = LoadLibraryA(OS2_PRINTER_LIST_LIBRARY);
    ASSERT_NE(library, 0u);
    // The cast must match the entry's real signature, which takes the same arguments as
    // EnumPrintersA.
    auto enumerate = reinterpret_cast<decltype(&EnumPrintersA)>(GetProcAddress(library, "Prt2EnumPrinters"));
    auto properties =
        reinterpret_cast<decltype(&DocumentPropertiesA)>(GetProcAddress(library, "DocumentProperties"));
    ASSERT_TRUE(enumerate && properties);
    DWORD needed = 0, count = 0;
    // Level 4 here, while the queue lookup uses level 2: the entry passes the level through to the
    // layer.
    enumerate(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(enumerate(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data())->pPrinterName, W32_PDF_PRINTER);
    // Mode 0 without an output asks for the size of the device mode. That may include driver data
    // behind the DEVMODEA, hence "at least".
    LONG size = properties(0, 0, W32_PDF_PRINTER, nullptr, nullptr, 0);
    EXPECT_GE(size, static_cast<LONG>(sizeof(DEVMODEA)));
    FreeLibrary(library);
}

TEST_F(Os2PrintTest, HardcopyFormsOfAPrinterDc)
{
    HDC dc = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
    ASSERT_NE(dc, 0u);
    // A count of 0 needs no array and answers the number of forms.
    LONG count = DevQueryHardcopyCaps(dc, 0, 0, nullptr);
    ASSERT_EQ(count, 5);
    std::vector<HCINFO> forms(count);
    ASSERT_EQ(DevQueryHardcopyCaps(dc, 0, count, forms.data()), count);
    EXPECT_STREQ(forms[0].szFormname, "Letter");
    EXPECT_EQ(forms[0].flAttributes, HCAPS_CURRENT | HCAPS_SELECTABLE);
    // Letter is 215.9 by 279.4 mm, rounded to whole millimetres.
    EXPECT_EQ(forms[0].cx, 216);
    EXPECT_EQ(forms[0].cy, 279);
    // This printer's printable area starts at the left and top edges, so the limits of the current
    // form match the sheet there.
    EXPECT_EQ(forms[0].xLeftClip, 0);
    EXPECT_EQ(forms[0].yTopClip, 279);
    // A form other than the current one can be selected but is not marked as in use.
    EXPECT_EQ(forms[2].flAttributes, HCAPS_SELECTABLE);
    // Only the fifth form is left from index 4. It lands in forms[0], because output starts at the
    // front of the array whatever start is.
    EXPECT_EQ(DevQueryHardcopyCaps(dc, 4, 3, forms.data()), 1);
    EXPECT_STREQ(forms[0].szFormname, "A5");
    LONG resolution[2] = {};
    // Indexes 8 and 9 in one call, horizontal first.
    ASSERT_TRUE(DevQueryCaps(dc, CAPS_HORIZONTAL_RESOLUTION, 2, resolution));
    EXPECT_EQ(resolution[0], 23622);  // 600 dots an inch
    EXPECT_EQ(resolution[1], 23622);
    DeleteDC(dc);
    // No DC at all: the error must win over the shortcut for a count of 0.
    EXPECT_EQ(DevQueryHardcopyCaps(0, 0, 0, nullptr), GPI_ALTERROR);
}

}  // namespace
