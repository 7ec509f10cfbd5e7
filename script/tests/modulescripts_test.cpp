// A module's own scripts: what the runtime writes into the module's script owner (its source, its
// compiled script and the events it handles) is saved with the owner's holder records and loads
// into another document's module, where the runtime reads it back.
#include "script/tests/module_fixture.h"

#include "testsupport/shell/archive_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkpersist.h"
#include "script/idecallback.h"
#include "script/idemodule.h"
#include "shell/vrdarchive.h"
#include "shell/vrdscriptholder.h"

#include <string>
#include <vector>

namespace {

class ModuleScriptsTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        stream = Make<TKcMemoryStream>();
        archive = Make<VRDcStreamArchive>();
    }
    void TearDown() override
    {
        archive.reset();
        stream.reset();
        delete other;
        ModuleTest::TearDown();
    }
    uint32_t Ask(IDEcMViewDSet* of, uint32_t code, uintptr_t in, void* out)
    {
        return IDERuntimeCallback(runtime, IDEModuleWord(of), code, in, out);
    }
    void Write(IDEcMViewDSet* of, uint32_t part, const std::string& text)
    {
        IDEStreamOpen open{part, 1, of->moduleHandle->serial};
        uintptr_t number = 0;
        ASSERT_EQ(Ask(of, kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&open), &number), 0u);
        IDEStreamData data{0, uint32_t(text.size()), const_cast<char*>(text.data())};
        EXPECT_EQ(Ask(of, kIDEMsgWrite, number, &data), 0u);
        Ask(of, kIDEMsgCloseStream, number, nullptr);
    }
    std::string Read(IDEcMViewDSet* of, uint32_t part)
    {
        IDEStreamOpen open{part, 0, of->moduleHandle->serial};
        uintptr_t number = 0;
        if (Ask(of, kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&open), &number)) return "<refused>";
        std::string text(8192, '\0');
        IDEStreamData data{uint32_t(text.size()), 0, text.data()};
        Ask(of, kIDEMsgRead, number, &data);
        Ask(of, kIDEMsgCloseStream, number, nullptr);
        text.resize(data.count);
        return text;
    }
    static TKcScriptHolder* Holder(IDEcMViewDSet* of)
    {
        return static_cast<TKcScriptHolder*>(VHGetTarget(of->moduleHandle)->CastTo(kCETraitScriptHolder));
    }
    static std::vector<uint32_t> Events(IDEcMViewDSet* of)
    {
        std::vector<uint32_t> ids;
        TKcScriptHolder* holder = Holder(of);
        for (TKListLink* link = holder->events->First(); link && link->object; link = link->next)
            ids.push_back(static_cast<TKcScriptEvent*>(TKNodeOfLink(link))->id);
        return ids;
    }
    void Save(IDEcMViewDSet* of)
    {
        TKObjectNumbers numbers;
        TKArchiveRecord saving{0, 1, nullptr, archive.get(), &numbers, nullptr};
        archive->record = &saving;
        archive->Open(stream.get(), kTKArchiveWriting);
        VHGetTarget(of->moduleHandle)->Save(&saving);
        archive->Close();
    }
    uint32_t Load(IDEcMViewDSet* into)
    {
        stream->Seek(0, kTKSeekStart);
        TKObjectNumbers numbers;
        TKArchiveRecord loading{
            kTKPersistDeep | kSCLoadIntoDocument, 1, archive.get(), nullptr, &numbers, nullptr};
        archive->record = &loading;
        archive->Open(stream.get(), kTKArchiveReading);
        return Raised([&] { VHGetTarget(into->moduleHandle)->Load(&loading); });
    }
    IDEcMViewDSet* OtherModule()
    {
        other = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        return static_cast<IDEcMViewDSet*>(
            static_cast<TKcDocScripts*>(other->QueryIface(kTKIfaceDocScripts)));
    }

    Owned<TKcMemoryStream> stream;
    Owned<VRDcStreamArchive> archive;
    VRDcCNVardle* other = nullptr;
};

TEST_F(ModuleScriptsTest, TheModulesScriptsRoundTripIntoAnotherModule)
{
    const std::string source = "Sub Main\r\n" + std::string(5000, 'x') + "\r\nEnd Sub";
    Write(module, 1, source);
    Write(module, 2, std::string("\x01\x02\x03\x00\x04", 5));
    IDEEventSwitch bind{module->moduleHandle->serial, kVRDCmdDocSave, 1};
    ASSERT_EQ(Ask(module, kIDEMsgSwitchEvent, reinterpret_cast<uintptr_t>(&bind), nullptr), 0u);
    Save(module);

    IDEcMViewDSet* loaded = OtherModule();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, module);
    EXPECT_EQ(Read(loaded, 1), "") << "a new module holds no script";
    ASSERT_EQ(Load(loaded), 0u);
    EXPECT_EQ(Read(loaded, 1), source);
    EXPECT_EQ(Read(loaded, 2), std::string("\x01\x02\x03\x00\x04", 5));
    EXPECT_EQ(Events(loaded), std::vector<uint32_t>{kVRDCmdDocSave});
}

TEST_F(ModuleScriptsTest, AnEmptyModuleRoundTripsEmpty)
{
    Save(module);
    IDEcMViewDSet* loaded = OtherModule();
    EXPECT_EQ(TKConstructionsInProgress(), 0u) << "the module and its script owner are whole";
    ASSERT_EQ(Load(loaded), 0u);
    EXPECT_FALSE(TKScriptHolderHasScript(Holder(loaded)));
    EXPECT_TRUE(Events(loaded).empty());
}

TEST_F(ModuleScriptsTest, ADamagedRecordIsRefused)
{
    Write(module, 1, "Sub Main\r\nEnd Sub");
    Save(module);
    std::string bytes = StreamBytes(stream.get());
    ASSERT_GT(bytes.size(), 24u);
    // The source's length says more than the record holds.
    bytes[8] = char(0x7F);
    FillStream(stream.get(), bytes.substr(0, bytes.size() - 4));
    EXPECT_EQ(Load(OtherModule()), kTKErrReadFailed);
}

}  // namespace
