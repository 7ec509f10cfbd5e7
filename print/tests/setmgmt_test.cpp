// A document's settings manager: its working settings saved and loaded in the manager's lists,
// and stored settings that cannot be read reported while the defaults stay and what follows in
// the stream still loads.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"
#include "print/prerror.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"
#include "print/prsetrecord.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> gReported;

void Recorder(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }
bool AppExists() { return true; }

constexpr uint16_t kTagAfter = 999;  // a record of the document after the manager

class SettingsManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        W32RegReload();
        TKMMInit();
        previous_ = TKSetErrorReportHook(Recorder);
        // Reports are shown (to the recorder) once there is a main module and an application.
        module_ = W32RegisterModule("PRTEST.DLL", nullptr, 0);
        TKSetMainModule(module_);
        services_.appExists = AppExists;
        TKSetReportServices(&services_);
        gReported.clear();
    }
    void TearDown() override
    {
        TKSetReportServices(nullptr);
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(module_);
        TKSetErrorReportHook(previous_);
        W32RegReload();
    }
    static PRcSetMgmt* New()
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetMgmt(nullptr, nullptr, 0);
    }

    // The manager's save followed by one more record of the document.
    std::vector<uint8_t> Saved(PRcSetMgmt* manager)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveWriting);
        TKObjectNumbers numbers;
        TKArchiveRecord record{0, TKPersistNewPass(), nullptr, &archive, &numbers, nullptr};
        manager->Save(&record);
        archive.BeginRecord(kTagAfter);
        TKArchivePutWord(&archive, 42);
        archive.EndRecord();
        archive.Close();
        std::vector<uint8_t> bytes(stream.Size());
        stream.Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    // Loads the manager from the bytes; the word of the record after it, or 0 when the load failed.
    uint32_t Load(PRcSetMgmt* manager, const std::vector<uint8_t>& bytes)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, kTKSeekStart);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveReading);
        TKArchiveRecord record{0, TKPersistNewPass(), &archive, nullptr, nullptr, nullptr};
        uint32_t after = 0;
        TKCatch([&] {
            manager->Load(&record);
            archive.BeginRecord(kTagAfter);
            after = TKArchiveGetWord(&archive);
            archive.EndRecord();
        });
        return after;
    }

    ScratchFolder folder_{"printmgmt"};
    TKErrorReportHook previous_ = nullptr;
    TKReportServices services_;
    uint32_t module_ = 0;
};

TEST_F(SettingsManager, TheWorkingSettingsAreSavedWithTheManagerAndStayWorking)
{
    PRcSetMgmt* manager = New();
    EXPECT_EQ(manager->working->kind, kPRKindWorking);
    EXPECT_EQ(PRSettingsOf(manager), manager->working) << "the manager answers %PrintSet with them";
    manager->working->pages[kPRCopies] = 4;
    manager->working->SetText(3, "Draft", 0);
    PRcSetMgmt* back = New();
    EXPECT_EQ(Load(back, Saved(manager)), 42u);
    EXPECT_EQ(back->working->pages[kPRCopies], 4);
    EXPECT_STREQ(back->working->Text(3), "Draft");
    EXPECT_EQ(back->working->kind, kPRKindWorking);
    EXPECT_TRUE(gReported.empty());
    delete back;
    delete manager;
}

TEST_F(SettingsManager, StoredSettingsThatCannotBeReadAreReportedAndTheRestLoads)
{
    PRcSetMgmt* manager = New();
    manager->working->pages[kPRCopies] = 4;
    manager->working->SetText(0, "Left", 0);
    std::vector<uint8_t> bytes = Saved(manager);
    // The first text names a seventh text.
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t tag = uint16_t(bytes[at] | bytes[at + 1] << 8);
        const uint16_t length = uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
        if (tag == kPRTagText) {
            bytes[at + 4] = 7;
            break;
        }
        at += 4 + length;
    }
    PRcSetMgmt* back = New();
    EXPECT_EQ(Load(back, bytes), 42u) << "the document's next record is read";
    ASSERT_EQ(gReported.size(), 1u);
    EXPECT_EQ(gReported[0], uint32_t(kPRWarnSettingsRecord));
    EXPECT_EQ(back->working->pages[kPRCopies], 1) << "the defaults stay";
    EXPECT_EQ(back->working->Text(0), nullptr);
    delete back;
    delete manager;
}

}  // namespace
