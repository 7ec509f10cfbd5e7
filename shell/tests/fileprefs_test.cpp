// A document's file preferences: flags and the zoom by property id with undo and notices, what
// the worksheet reads of them, and their load from a stream, older streams taking the table
// borders from the desktop.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"

#include "shell/vrdarchive.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfileprefs.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdprefstool.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tknamereg.h"

#include <vector>

namespace {

constexpr uint32_t kShowScrollBars = 0x1740601;
constexpr uint32_t kTableBorders = 0x1740608;
constexpr uint32_t kDesignMenu = 0x1740609;

class SettingListener : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code == kVRDNoticeDisplaySetting)
            heard.push_back(*reinterpret_cast<const VRDSettingChange*>(data));
        return 0;
    }
    std::vector<VRDSettingChange> heard;
};

class FilePrefsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        prefs = static_cast<PREFcFilePrefs*>(
            PREFSToolCreateObject(kPREFcFilePrefsId, nullptr, nullptr, kTKAllocUnmanaged));
        prefs->AddLink(&listener, kVRDNoticeDisplaySetting, 0);
    }
    void TearDown() override
    {
        prefs->RemoveLinksTo(&listener, kTKAnyCode, 0);
        delete prefs;
        AppTest::TearDown();
    }
    uint32_t Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(prefs, 0, id, &v);
        const auto answer = uint32_t(v.payload);
        TKValueClear(&v);
        return answer;
    }
    void Set(uint32_t id, uint32_t value, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, value, type);
        EXPECT_FALSE(TKCatch([&] { TKSetById(prefs, 0, id, &v, 0); }));
        TKValueClear(&v);
    }
    // Loads the preferences from a stream of the format holding flags, sheet bits, grid colour
    // and zoom.
    uint32_t LoadFrom(uint16_t format, uint32_t flags, uint32_t sheetBits, uint16_t grid, uint16_t zoom)
    {
        Owned<TKcMemoryStream> stream = Make<TKcMemoryStream>();
        Owned<VRDcStreamArchive> archive = Make<VRDcStreamArchive>();
        FillStream(stream.get(),
                   Record(kTKTagPersistHeader, Word(1)) +
                       Record(kPREFTagFilePrefs, Word(flags) + Word(sheetBits) + Half(grid) + Half(zoom)));
        archive->Open(stream.get(), kTKArchiveReading);
        archive->format = format;
        TKObjectNumbers numbers;
        TKArchiveRecord record{0, 2, archive.get(), nullptr, &numbers, nullptr};
        archive->record = &record;
        return Raised([&] { prefs->Load(&record); });
    }

    PREFcFilePrefs* prefs = nullptr;
    SettingListener listener;
};

TEST_F(FilePrefsTest, FlagsAndTheZoomAreSetWithUndoAndTold)
{
    EXPECT_EQ(Get(kShowScrollBars), 0u);
    Set(kShowScrollBars, 1, kTKValBool);
    Set(kDesignMenu, 1, kTKValBool);
    Set(kPREFPropZoom, 150, kTKValShort);
    EXPECT_EQ(Get(kShowScrollBars), 1u);
    EXPECT_EQ(prefs->flags, (1u << 1) | (1u << 8));
    EXPECT_EQ(Get(kPREFPropZoom), 150u);
    ASSERT_EQ(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard[0].property, kShowScrollBars);
    EXPECT_EQ(listener.heard[2].property, kPREFPropZoom);
    EXPECT_EQ(listener.heard[2].value, 150u);
    // Undone, the last change goes back; then a flag's.
    TKUndoPerform(nullptr);
    EXPECT_EQ(Get(kPREFPropZoom), 0u);
    EXPECT_EQ(prefs->flags, (1u << 1) | (1u << 8));
    Set(kDesignMenu, 0, kTKValBool);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Get(kDesignMenu), 1u);
    // The same value again: nothing told.
    listener.heard.clear();
    Set(kShowScrollBars, 1, kTKValBool);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(FilePrefsTest, TheWorksheetReadsTheSheetBitsTheFlagsAndTheGridColour)
{
    ASSERT_EQ(LoadFrom(kPREFFilePrefsFormat, 0x1A4, 0x5, 12, 100), 0u);
    auto* display = static_cast<VRDDisplaySettings*>(prefs->QueryIface(kVRDIfaceDisplaySettings));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->Option(kVRDIfaceDisplaySettings, 0));
    EXPECT_FALSE(display->Option(kVRDIfaceDisplaySettings, 1));
    EXPECT_TRUE(display->Option(kVRDIfaceDisplaySettings, 2));
    EXPECT_TRUE(display->Option(kPREFIfaceView, 2));
    EXPECT_FALSE(display->Option(kPREFIfaceView, 3));
    EXPECT_TRUE(display->Option(kPREFIfaceView, 7));
    EXPECT_EQ(display->GridColor(), 12u);
    EXPECT_EQ(display->SettingsLink(), static_cast<TKcLinkIface*>(prefs));
    EXPECT_EQ(Get(kPREFPropZoom), 100u);
}

TEST_F(FilePrefsTest, OlderStreamsTakeTheTableBordersFromTheDesktop)
{
    app->prefs->viewFlagsB &= ~(1u << 7);
    ASSERT_EQ(LoadFrom(0x1004, 0x80, 0, 0, 0), 0u);
    EXPECT_EQ(Get(kTableBorders), 0u);
    app->prefs->viewFlagsB |= 1u << 7;
    ASSERT_EQ(LoadFrom(0x1004, 0, 0, 0, 0), 0u);
    EXPECT_EQ(Get(kTableBorders), 1u);
    // The current format keeps what the stream holds.
    app->prefs->viewFlagsB &= ~(1u << 7);
    ASSERT_EQ(LoadFrom(kPREFFilePrefsFormat, 0x80, 0, 0, 0), 0u);
    EXPECT_EQ(Get(kTableBorders), 1u);
}

TEST_F(FilePrefsTest, AShortRecordIsRefused)
{
    Owned<TKcMemoryStream> stream = Make<TKcMemoryStream>();
    Owned<VRDcStreamArchive> archive = Make<VRDcStreamArchive>();
    FillStream(stream.get(), Record(kTKTagPersistHeader, Word(1)) + Record(kPREFTagFilePrefs, Word(3)));
    archive->Open(stream.get(), kTKArchiveReading);
    TKObjectNumbers numbers;
    TKArchiveRecord record{0, 2, archive.get(), nullptr, &numbers, nullptr};
    EXPECT_NE(Raised([&] { prefs->Load(&record); }), 0u);
}

// The registry's names of the preference objects resolve, so the tool registry knows which
// object a document aggregates for its display settings.
TEST_F(FilePrefsTest, TheRegistryNamesOfTheDisplaySettingsResolve)
{
    EXPECT_EQ(VRDTraitIdByName("%WksViewPrefs"), kVRDIfaceDisplaySettings);
    EXPECT_EQ(VRDTraitIdByName("%FileViewPrefs"), kPREFIfaceView);
    EXPECT_EQ(VRDTraitIdByName("HasGridColorObj"), 0x01A01E00u);
    EXPECT_EQ(VRDClassIdByName("VRDCCNVARDLE"), kVRDcCNVardleId);
    EXPECT_EQ(VRDClassIdByName("PREFcFilePrefs"), kPREFcFilePrefsId);
    EXPECT_EQ(app->AggregateClassFor(kVRDIfaceDisplaySettings, kVRDcCNVardleId), kPREFcFilePrefsId);
    EXPECT_EQ(app->AggregateClassFor(kVRDIfaceDisplaySettings, kVRDApplId), kPREFcDeskPrefsId);
}

// A document answers its display settings through its file preferences, made on the first
// question from the desktop's sheet bits, view bits, grid colour and zoom, and kept; none are
// made while its content is read.
TEST_F(FilePrefsTest, ADocumentMakesItsFilePreferencesFromTheDesktopOnTheFirstQuestion)
{
    app->prefs->viewFlagsA = 0x5;
    app->prefs->viewFlagsB = 0x1A3;
    app->prefs->gridLineColor = 7;
    app->prefs->zoom = 125;
    auto* doc = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    ASSERT_NE(doc, nullptr);
    doc->flags |= kVRDDocFlagContentLow;
    EXPECT_EQ(doc->QueryIface(kVRDIfaceDisplaySettings), nullptr);
    doc->flags &= ~kVRDDocFlagContentLow;
    auto* display = static_cast<VRDDisplaySettings*>(doc->QueryIface(kVRDIfaceDisplaySettings));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->Option(kVRDIfaceDisplaySettings, 0));
    EXPECT_FALSE(display->Option(kVRDIfaceDisplaySettings, 1));
    EXPECT_TRUE(display->Option(kVRDIfaceDisplaySettings, 2));
    EXPECT_TRUE(display->Option(kPREFIfaceView, 5));
    EXPECT_FALSE(display->Option(kPREFIfaceView, 2));
    EXPECT_EQ(display->GridColor(), 7u);
    auto* made = static_cast<PREFcFilePrefs*>(display->SettingsLink()->GetNamedObject());
    EXPECT_EQ(made->zoom, 125u);
    EXPECT_EQ(made->flags, 0x1A3u);
    // Asked again, for either of its interfaces: the same object.
    EXPECT_EQ(doc->QueryIface(kVRDIfaceDisplaySettings), static_cast<void*>(display));
    EXPECT_EQ(doc->QueryIface(kPREFIfaceView), made->CastTo(kPREFIfaceView));
    // The application aggregates its desktop preferences: asking it makes no second one.
    app->QueryIface(kVRDIfaceDisplaySettings);
    EXPECT_EQ(TKFindChildById(&app->collection, kPREFcDeskPrefsId), static_cast<TKcObject*>(app->prefs));
    EXPECT_EQ(TKListCount(app->collection.items), 1u);
    delete doc;
}

}  // namespace
