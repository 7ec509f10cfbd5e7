// Attached-script holder: its records written and read back, the empty holder's records, a
// document load that replaces a held script, an add-in that keeps no source, damaged sizes.
#include "archive_fixture.h"
#include "shell_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkundo.h"
#include "shell/vrdarchive.h"
#include "shell/vrdfilename.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdscriptholder.h"

#include <string>
#include <vector>

namespace {

class ScriptHolderTest : public ShellLanguageTest {
protected:
    ScriptHolderTest() : ShellLanguageTest(false) {}
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        doc = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        stream = Make<TKcMemoryStream>();
        archive = Make<VRDcStreamArchive>();
    }
    void TearDown() override
    {
        archive.reset();
        stream.reset();
        delete doc;
        ShellLanguageTest::TearDown();
    }

    static TKcChunkStream* Stream(const std::vector<std::string>& chunks)
    {
        auto* stream = new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0);
        TKChunkStreamBegin(stream, 1, 0);
        for (const std::string& chunk : chunks)
            TKChunkStreamAppend(stream, chunk.data(), uint32_t(chunk.size()));
        TKChunkStreamEnd(stream);
        return stream;
    }
    static std::string Text(TKcChunkStream* stream)
    {
        if (!stream) return "<none>";
        std::string out(stream->total, '\0');
        uint32_t got = 0;
        TKChunkStreamBegin(stream, 0, 0);
        TKChunkStreamRead(stream, out.data(), stream->total, &got);
        return out;
    }
    static void AddEvent(TKcScriptHolder* holder, uint32_t id)
    {
        auto* event = new (kTKAllocTracked, kTKGeneralPool) TKcScriptEvent(id, 0);
        holder->events->Append(&event->link, 0);
    }
    static std::vector<uint32_t> Events(TKcScriptHolder* holder)
    {
        std::vector<uint32_t> ids;
        for (TKListLink* link = holder->events->First(); link->object; link = link->next)
            ids.push_back(static_cast<TKcScriptEvent*>(TKNodeOfLink(link))->id);
        return ids;
    }
    void Save(TKcScriptHolder* holder)
    {
        TKObjectNumbers numbers;
        TKArchiveRecord saving{0, 1, nullptr, archive.get(), &numbers, nullptr};
        archive->record = &saving;
        archive->Open(stream.get(), kTKArchiveWriting);
        holder->Save(&saving);
        archive->Close();
    }
    uint32_t Load(TKcScriptHolder* holder, uint32_t flags)
    {
        stream->Seek(0, kTKSeekStart);
        TKObjectNumbers numbers;
        TKArchiveRecord loading{flags, 1, archive.get(), nullptr, &numbers, nullptr};
        archive->record = &loading;
        archive->Open(stream.get(), kTKArchiveReading);
        return Raised([&] { holder->Load(&loading); });
    }

    VRDcCNVardle* doc = nullptr;
    Owned<TKcMemoryStream> stream;
    Owned<VRDcStreamArchive> archive;
};

TEST_F(ScriptHolderTest, ScriptAndEventsRoundTrip)
{
    TKcScriptHolder holder(doc);
    EXPECT_EQ(holder.CastTo(kTKTraitScriptHolder), &holder);
    EXPECT_EQ(holder.CastTo(0), nullptr);
    holder.source = Stream({"Sub Click\r\n", std::string(3000, 'x'), "End Sub"});
    holder.compiled = Stream({"\x01\x02\x03"});
    AddEvent(&holder, 7);
    AddEvent(&holder, 0x01006B00);  // a member id without a name here: its decimal text
    Save(&holder);
    EXPECT_EQ(StreamBytes(stream.get()).substr(0, 24),
              Record(kSCTagHolderSizes, Word(1) + Word(3018) + Word(3) + Word(3) + Word(1)));

    TKcScriptHolder loaded(doc);
    ASSERT_EQ(Load(&loaded, kTKPersistDeep | kSCLoadIntoDocument), 0u);
    EXPECT_EQ(loaded.resetFlag, 0u) << "an empty holder is not reset";
    EXPECT_EQ(Text(loaded.source), Text(holder.source));
    EXPECT_EQ(Text(loaded.compiled), "\x01\x02\x03");
    EXPECT_EQ(Events(&loaded), (std::vector<uint32_t>{7, 0x01006B00}));
}

TEST_F(ScriptHolderTest, EmptyHolderWritesZeroSizesOnly)
{
    TKcScriptHolder holder(doc);
    AddEvent(&holder, 9);  // no part: the events are not written
    Save(&holder);
    EXPECT_EQ(StreamBytes(stream.get()),
              Record(kSCTagHolderSizes, Word(1) + Word(0) + Word(0) + Word(0) + Word(0)));
    TKcScriptHolder loaded(doc);
    ASSERT_EQ(Load(&loaded, 0), 0u);
    EXPECT_FALSE(TKScriptHolderHasScript(&loaded));
    EXPECT_TRUE(Events(&loaded).empty());
}

TEST_F(ScriptHolderTest, DocumentLoadReplacesHeldScript)
{
    TKcScriptHolder saved(doc);
    saved.compiled = Stream({"new"});
    AddEvent(&saved, 1);
    Save(&saved);

    TKcScriptHolder holder(doc);
    holder.source = Stream({"old"});
    AddEvent(&holder, 2);
    ASSERT_EQ(Load(&holder, kSCLoadIntoDocument), 0u);
    EXPECT_EQ(holder.resetFlag, 1u);
    EXPECT_EQ(holder.source, nullptr) << "the old source went with the reset";
    EXPECT_EQ(Text(holder.compiled), "new");
    EXPECT_EQ(Events(&holder), std::vector<uint32_t>{1});
}

TEST_F(ScriptHolderTest, AddInKeepsNoSource)
{
    doc->fileName = new VRDFileName(0);
    doc->fileName->SetTypeCode(kSCTypeNoSource);
    TKcScriptHolder holder(doc);
    holder.source = Stream({"secret source"});
    holder.compiled = Stream({"code"});
    AddEvent(&holder, 5);
    Save(&holder);
    TKcScriptHolder loaded(doc);
    ASSERT_EQ(Load(&loaded, 0), 0u);
    EXPECT_EQ(loaded.source, nullptr);
    EXPECT_EQ(Text(loaded.compiled), "code");
    EXPECT_EQ(Events(&loaded), std::vector<uint32_t>{5});
    delete doc->fileName;
    doc->fileName = nullptr;
}

TEST_F(ScriptHolderTest, DamagedSizesAreRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a length whose chunks hold less",
         Record(kSCTagHolderSizes, Word(1) + Word(10) + Word(1) + Word(0) + Word(0)) + Record(775, Word(0)) +
             Record(773, Word(4)) + Record(269, "abcd")},
        {"a length without chunks",
         Record(kSCTagHolderSizes, Word(1) + Word(4) + Word(0) + Word(0) + Word(0)) + Record(775, Word(0))},
        {"more events than the record holds",
         Record(kSCTagHolderSizes, Word(1) + Word(0) + Word(0) + Word(1) + Word(1)) + Record(775, Word(50))},
        {"a short sizes record", Record(kSCTagHolderSizes, Word(1) + Word(4))},
    };
    for (const Case& c : cases) {
        FillStream(stream.get(), c.bytes);
        TKcScriptHolder holder(doc);
        EXPECT_EQ(Load(&holder, 0), kTKErrReadFailed) << c.what;
        EXPECT_FALSE(TKScriptHolderHasScript(&holder)) << c.what;
    }
}

TEST_F(ScriptHolderTest, UndoableEndOfEventsLeavesTheListToTheLog)
{
    TKUndoCreate();
    auto* holder = new TKcScriptHolder(doc);
    AddEvent(holder, 3);
    TKcObjList* list = holder->events;
    TKScriptHolderDestroyEvents(holder, kTKUndoMode);
    EXPECT_EQ(holder->events, nullptr);
    EXPECT_TRUE(list->Empty());
    delete holder;  // the list and its event are the log's now
    TKUndoTerminate();
}

}  // namespace
