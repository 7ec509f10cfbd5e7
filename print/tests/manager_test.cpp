// The print manager and its printer device over the printer-list library, with the PDF file
// printer alone (no CUPS server answers): the factory's objects, device modes through
// DocumentProperties, the printer properties by id and the device-data notice.
#include "manager_fixture.h"

namespace {

// Drives the manager through its factory, the device functions and the property calls, with the
// PDF file printer as the one printer. SetUp must set the environment before StartManager, which
// reloads the registry and builds the manager on it. The printer device is made when first asked
// for, and the device functions then work on that same object. Settings are saved and read back
// through the registry.
class PrintManager : public PrintManagerFixture {
protected:
    void SetUp() override
    {
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        folder_.SetEnv("CUPS_SERVER", folder_.Path() + "/no-cups.sock");
        StartManager();
    }

    // As a member it is destroyed only after TearDown, whose last step reloads the registry once
    // more.
    ScratchFolder folder_{"vyn-printmgr"};
};

TEST_F(PrintManager, TheFactoryMakesTheManagerKnowingItsToolAndNothingForTheNamedOnlyClass)
{
    EXPECT_EQ(manager_->tool, tool_);
    // The interface is implemented by the manager's part, so the cast must give an address inside
    // the part, not that of the manager.
    EXPECT_EQ(manager_->CastTo(kCEPrintManagerIface), static_cast<CEPrintDevices*>(&manager_->part));
    EXPECT_EQ(tool_->CreateObject(kPRcDrawMViewDSetId, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(tool_->CreateObject(0x01220200, nullptr, nullptr, 0), nullptr) << "another group";
    // This has to stand before anything that asks for a printer, as that would make the device.
    EXPECT_EQ(manager_->device, nullptr) << "the device is made on first need";
    PRcSetObj* defaults = PRManagerDefaultSettings(manager_);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->kind, kPRKindDefault);
    EXPECT_EQ(PRManagerDefaultSettings(manager_), defaults) << "the same object twice";
    TKValue v;
    TKValueInitRecord(&v);
    TKMemberCall call{kTKCallGet, 0, kPRPropDefaultPrintSettings, nullptr, 0, &v, 0, 0, 0};
    manager_->part.Invoke(call);
    EXPECT_EQ(v.type, kTKValObject);
    // The payload holds a TKcObject pointer, so defaults is converted to that base before the two
    // addresses are compared.
    EXPECT_EQ(reinterpret_cast<TKcObject*>(v.payload), static_cast<TKcObject*>(defaults));
    TKValueClear(&v);
}

TEST_F(PrintManager, TheDeviceModeComesFromTheDriverAndKeepsTheOwnChoicesThroughReloads)
{
    PRcDevice* device = PRGetPrinterDevice(manager_, true);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->printerName, W32_PDF_PRINTER) << "the default printer without CUPS";
    EXPECT_TRUE(device->usable);
    const DEVMODEA* driver = device->DriverMode();
    ASSERT_NE(driver, nullptr);
    // Mode 0 gave the size, mode 2 the driver's mode, mode 10 the merge of the own copy.
    EXPECT_EQ(device->modeSize, uint32_t(driver->dmSize) + driver->dmDriverExtra);
    EXPECT_EQ(device->driverMode.size(), device->modeSize);
    EXPECT_STREQ(reinterpret_cast<const char*>(driver->dmDeviceName), W32_PDF_PRINTER);
    EXPECT_EQ(PRDeviceOrientation(device, kPRGet, 0), kPRPortrait);
    EXPECT_TRUE(device->modeValid) << "the first query reloads the mode the selection left stale";

    // Setting writes only the own copy and marks the driver's mode stale. The next query reloads
    // it, and there the driver merges the own copy in.
    EXPECT_EQ(PRDeviceOrientation(device, kPRSet, kPRLandscape), kPRLandscape);
    EXPECT_FALSE(device->modeValid) << "a choice makes the driver's mode stale";
    EXPECT_EQ(device->OwnMode()->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(PRDeviceOrientation(device, kPRGet, 0), kPRLandscape) << "merged by the driver on reload";
    EXPECT_TRUE(device->modeValid);
    EXPECT_EQ(device->DriverMode()->dmOrientation, DMORIENT_LANDSCAPE);
    // A null name loads the selected printer's mode again and answers 1; the unknown name at the
    // end of the test answers 0.
    ASSERT_EQ(PRDeviceLoadMode(device, nullptr), 1u);
    EXPECT_EQ(device->DriverMode()->dmOrientation, DMORIENT_LANDSCAPE) << "the own copy survives a reload";

    // The PDF file printer makes no copies: the application prints them itself.
    EXPECT_FALSE(device->DriverMode()->dmFields & DM_COPIES);
    PRDeviceCopies(device, 3, kPRSet);
    // The driver's mode has no copies field, so all 3 copies are left for the application to make.
    EXPECT_EQ(PRDeviceCopiesToMake(device), 3);
    EXPECT_EQ(PRDeviceDuplex(device, kPRSet, 257), 256) << "no duplex field";
    EXPECT_EQ(PRDeviceLoadMode(device, "No such printer"), 0u);
}

TEST_F(PrintManager, PrintersAreSelectedByNameAndEverySelectionIsAnnounced)
{
    Listener listener;
    // The link is added before the first property is read, because that read makes the device and
    // sends the first notice.
    manager_->part.AddLink(&listener, kSHNoticePrinterChanged, 0);
    EXPECT_EQ(Get(kVRDPropPrinterName), W32_PDF_PRINTER);
    EXPECT_EQ(listener.told, 1) << "the first device data is announced";
    EXPECT_NE(listener.last, 0u);
    EXPECT_EQ(manager_->part.PrinterDeviceData(false), WGLHDCDATA(listener.last));

    TKValue names;
    TKValueInitRecord(&names);
    TKMemberCall call{kTKCallGet, 0, kPRPropPrinterNames, nullptr, 0, &names, 0, 0, 0};
    manager_->part.Invoke(call);
    ASSERT_EQ(names.type, kTKValCollection);
    auto* list = reinterpret_cast<TKCollection*>(names.payload);
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_STREQ(TKCollectionGetName(list, 0), W32_PDF_PRINTER);
    TKValueClear(&names);
    // The comparison comes after the value was cleared: the device still has the same list, so
    // clearing released nothing of it.
    EXPECT_EQ(manager_->device->printers, list) << "the list is the device's, not the value's";

    const TKCaught refused = Set(kVRDPropPrinterName, "No such printer");
    EXPECT_EQ(refused.code, kPRErrPrinter);
    EXPECT_EQ(Get(kPRPropCurrentPrinter), W32_PDF_PRINTER) << "the selection is unchanged";
    // A refused name leaves the count at 1, so no notice was sent for it.
    EXPECT_EQ(listener.told, 1);
    // Choosing the printer that is already selected is announced like any other choice, which
    // takes the count to 2.
    EXPECT_FALSE(Set(kPRPropCurrentPrinter, W32_PDF_PRINTER));
    EXPECT_EQ(listener.told, 2) << "a selection by name is announced";
    // The listener lives on the stack while the manager lasts until TearDown, so its links must go
    // before the test returns.
    manager_->part.RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(PrintManager, TheSavedDefaultSettingsAreTheDefaultsOfNewSettings)
{
    PRcSetObj* defaults = PRManagerDefaultSettings(manager_);
    ASSERT_NE(defaults, nullptr);
    defaults->pages[kPRCopies] = 3;
    defaults->pages[kPRPagesTo] = 12;
    defaults->orientation = kPRLandscape;
    defaults->fitToPage = 258;
    defaults->measures[kPRLeftMargin] = 1000;
    defaults->headerHeight = 900;
    // One bit is set and two are cleared, so the comparison below covers options switched off as
    // well as on.
    defaults->options = (defaults->options | 0x8) & ~(kPROptionSeparatePages | 0x1);
    defaults->SetText(1, "Sales", 0);
    defaults->SetDescription("Quarterly");
    PRSettingsSaveDefaults(manager_);

    // The reload drops what the registry holds in memory, so the values read next must have been
    // written out by the save.
    W32RegReload();
    auto* fresh = TKCastTo<PRcSetObj>(tool_->CreateObject(kPRcSetObjId, nullptr, nullptr, 0), kPRcSetObjId);
    ASSERT_NE(fresh, nullptr);
    PRSettingsLoadDefaults(fresh, nullptr);
    EXPECT_EQ(fresh->pages[kPRCopies], 3);
    EXPECT_EQ(fresh->pages[kPRPagesTo], 12);
    EXPECT_EQ(fresh->orientation, kPRLandscape);
    EXPECT_EQ(fresh->fitToPage, 258);
    EXPECT_EQ(fresh->measures[kPRLeftMargin], 1000);
    EXPECT_EQ(fresh->headerHeight, 900);
    EXPECT_EQ(fresh->options, defaults->options);
    EXPECT_STREQ(fresh->Text(1), "Sales");
    EXPECT_EQ(fresh->Text(0), nullptr) << "an empty text is stored empty";
    EXPECT_STREQ(fresh->description, "Quarterly");
    EXPECT_EQ(fresh->columnTitles.object, nullptr) << "no title range was kept";
    // The test owns the object the factory gave it, whereas defaults stays with the manager, which
    // hands out that same object each time.
    delete fresh;
}

}  // namespace
