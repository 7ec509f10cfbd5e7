// The print manager over a CUPS scheduler of the test's own: its queues in the printer list before
// the PDF file printer, its default queue selected, a queue's device mode through
// DocumentProperties with the user's copies kept, and a job that reaches the queue.
#include "../manager_fixture.h"
#include "testsupport/w32files/private_cupsd.h"

#include <cups/cups.h>

namespace {

// The folder is declared before the scheduler, because the scheduler is built from it; members are
// destroyed in reverse order, so the folder also outlives the scheduler.
class PrintManagerCups : public PrintManagerFixture {
protected:
    void SetUp() override
    {
        // Both a skip and a failed assertion end SetUp here, and the test body is then not run.
        // StartManager comes last, so the manager starts with the scheduler already up.
        if (!PrivateCupsd::Installed()) GTEST_SKIP() << "cupsd is not installed";
        ASSERT_TRUE(cupsd_.Start()) << "cupsd did not start";
        StartManager();
    }

    ScratchFolder folder_{"vyn-printcups"};
    PrivateCupsd cupsd_{folder_};
};

TEST_F(PrintManagerCups, TheQueuesAreThePrintersAndTheDefaultQueueIsSelected)
{
    PRcDevice* device = PRGetPrinterDevice(manager_, true);
    ASSERT_NE(device, nullptr);
    TKCollection* list = PREnumPrinters(device);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 3u);
    EXPECT_STREQ(TKCollectionGetName(list, 0), PrivateCupsd::kQueue);
    EXPECT_STREQ(TKCollectionGetName(list, 1), PrivateCupsd::kLongQueue);
    EXPECT_STREQ(TKCollectionGetName(list, 2), W32_PDF_PRINTER);
    EXPECT_EQ(Get(kVRDPropPrinterName), PrivateCupsd::kQueue);
    EXPECT_FALSE(Set(kVRDPropPrinterName, PrivateCupsd::kLongQueue));
    EXPECT_EQ(Get(kPRPropCurrentPrinter), PrivateCupsd::kLongQueue) << "selected by its whole name";
}

TEST_F(PrintManagerCups, AQueuesDeviceModeMergesTheUsersCopiesAndItsJobReachesTheQueue)
{
    PRcDevice* device = PRGetPrinterDevice(manager_, true);
    ASSERT_EQ(device->printerName, PrivateCupsd::kQueue);
    const DEVMODEA* driver = device->DriverMode();
    ASSERT_NE(driver, nullptr);
    // A device mode is a public part of dmSize bytes followed by dmDriverExtra private bytes, and
    // the device's size has to cover both.
    EXPECT_EQ(device->modeSize, uint32_t(driver->dmSize) + driver->dmDriverExtra);
    ASSERT_TRUE(driver->dmFields & DM_COPIES) << "the queue makes copies";
    // Setting the copies marks the mode as no longer valid; the next read loads it again with the
    // user's 2 merged in.
    PRDeviceCopies(device, 2, kPRSet);
    EXPECT_FALSE(device->modeValid);
    EXPECT_EQ(PRDeviceCopies(device, 0, kPRGet), 2) << "merged into the driver's mode on reload";
    // If the program repeated the pages as well, 2 copies would become 2 x 2 = 4 sheets.
    EXPECT_EQ(PRDeviceCopiesToMake(device), 1) << "the queue makes them";

    HDC dc = PRDeviceCreateDC(device);
    ASSERT_NE(dc, 0u);
    DOCINFOA doc{sizeof(DOCINFOA), "Copies", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, and CUPS_WHICHJOBS_ALL includes finished ones, so a
    // quick job is still listed. An error gives a negative count, which stops the test before
    // jobs[0] is read.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, PrivateCupsd::kQueue, 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(jobs[0].title, "Copies");
    cupsFreeJobs(n, jobs);
    EXPECT_EQ(cupsd_.Received().size(), 1u);
}

}  // namespace
