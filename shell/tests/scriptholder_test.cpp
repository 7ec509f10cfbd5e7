// Attached-script holder: its records written and read back, the empty holder's records, a
// document load that replaces a held script, an add-in that keeps no source, damaged sizes.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkundo.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdarchive.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdscriptholder.h"

#include <string>
#include <vector>

namespace {

// Gives each test a document, a memory stream and an archive. Save writes a holder into the stream
// and Load reads it into another, so a round trip needs both in that order.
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
    // The archive goes before the stream it was opened on, and the document after both.
    void TearDown() override
    {
        archive.reset();
        stream.reset();
        delete doc;
        ShellLanguageTest::TearDown();
    }

    // Builds a stream with the chunks exactly as given, so a test decides how many chunks the
    // saved sizes must count. The caller hands the result to a holder.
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
    // Appends straight to the list, without the check for duplicates and the marking of the
    // document that TKScriptHolderSetEvent does.
    static void AddEvent(TKcScriptHolder* holder, uint32_t id)
    {
        auto* event = new (kTKAllocTracked, kTKGeneralPool) TKcScriptEvent(id, 0);
        holder->events->Append(&event->link, 0);
    }
    static std::vector<uint32_t> Events(TKcScriptHolder* holder)
    {
        std::vector<uint32_t> ids;
        // The link that closes the list has no object, which ends the loop.
        for (TKListLink* link = holder->events->First(); link->object; link = link->next)
            ids.push_back(static_cast<TKcScriptEvent*>(TKNodeOfLink(link))->id);
        return ids;
    }
    void Save(TKcScriptHolder* holder)
    {
        // The object numbers start afresh for each save and each load, so that both sides count
        // alike.
        TKObjectNumbers numbers;
        TKArchiveRecord saving{0, 1, nullptr, archive.get(), &numbers, nullptr};
        // The record lives on this function's stack, so Save and Load each set the pointer anew
        // before they open the archive.
        archive->record = &saving;
        archive->Open(stream.get(), kTKArchiveWriting);
        holder->Save(&saving);
        archive->Close();
    }
    // Returns the code of the error raised while loading, or 0. The stream is rewound first, so a
    // load right after a save reads from the start.
    uint32_t Load(TKcScriptHolder* holder, uint32_t flags)
    {
        stream->Seek(0, kTKSeekStart);
        TKObjectNumbers numbers;
        // The archive stands in the third place for reading and in the fourth for writing; the
        // other of the two is null.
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
    EXPECT_EQ(holder.CastTo(kCETraitScriptHolder), &holder);
    EXPECT_EQ(holder.CastTo(0), nullptr);
    // The three chunks hold 11, 3000 and 7 bytes, 3018 together.
    holder.source = Stream({"Sub Click\r\n", std::string(3000, 'x'), "End Sub"});
    holder.compiled = Stream({"\x01\x02\x03"});
    AddEvent(&holder, 7);
    AddEvent(&holder, 0x01006B00);  // a member id without a name here: its decimal text
    Save(&holder);
    // After the leading 1 come the length and chunk count of the source, 3018 and 3, and then
    // those of the compiled code, 3 and 1.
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
    // The whole stream is compared, not its start, which proves that no event record follows.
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
    // The saved script has compiled code alone, so a source found after the load could only be the
    // old one.
    saved.compiled = Stream({"new"});
    AddEvent(&saved, 1);
    Save(&saved);

    TKcScriptHolder holder(doc);
    holder.source = Stream({"old"});
    AddEvent(&holder, 2);
    // Loading into the document empties the holder before it reads. Without that, event 2 would
    // remain beside event 1.
    ASSERT_EQ(Load(&holder, kSCLoadIntoDocument), 0u);
    EXPECT_EQ(holder.resetFlag, 0u) << "set by the reset, cleared once the reload is undoable";
    EXPECT_EQ(holder.source, nullptr) << "the old source went with the reset";
    EXPECT_EQ(Text(holder.compiled), "new");
    EXPECT_EQ(Events(&holder), std::vector<uint32_t>{1});
}

TEST_F(ScriptHolderTest, AddInKeepsNoSource)
{
    // The type code of the document's file name makes the difference here; the holder itself is
    // filled like any other.
    doc->fileName = new VRDFileName(0);
    doc->fileName->SetTypeCode(kSCTypeNoSource);
    TKcScriptHolder holder(doc);
    holder.source = Stream({"secret source"});
    holder.compiled = Stream({"code"});
    AddEvent(&holder, 5);
    Save(&holder);
    TKcScriptHolder loaded(doc);
    ASSERT_EQ(Load(&loaded, 0), 0u);
    // Both holders belong to the same document, so this shows the outcome of the round trip and
    // not which half of it leaves the source out.
    EXPECT_EQ(loaded.source, nullptr);
    EXPECT_EQ(Text(loaded.compiled), "code");
    EXPECT_EQ(Events(&loaded), std::vector<uint32_t>{5});
    delete doc->fileName;
    // Cleared so that the document does not hold a freed name when TearDown deletes it.
    doc->fileName = nullptr;
}

TEST_F(ScriptHolderTest, DamagedSizesAreRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In the first case the sizes promise 10 bytes in one chunk, and the chunk has 4. The third
    // announces 50 events with none behind the number, and the last has two of the five words.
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
        // A failed load must also leave no half-read script in the holder.
        EXPECT_FALSE(TKScriptHolderHasScript(&holder)) << c.what;
    }
}

TEST_F(ScriptHolderTest, UndoableEndOfEventsLeavesTheListToTheLog)
{
    TKUndoCreate();
    // On the heap, because the holder has to go before the undo log does.
    auto* holder = new TKcScriptHolder(doc);
    AddEvent(holder, 3);
    // Kept here because the holder's own pointer is cleared by the next call.
    TKcObjList* list = holder->events;
    TKScriptHolderDestroyEvents(holder, kTKUndoMode);
    EXPECT_EQ(holder->events, nullptr);
    // The list object is still alive, though its event has been taken out: in undo mode it is
    // handed over and not deleted.
    EXPECT_TRUE(list->Empty());
    delete holder;  // the list and its event are the log's now
    TKUndoTerminate();
}

// An object of the document with an OLE class tag of its own.
class Drawn final : public TKcNRoot {
public:
    Drawn(TKcNRoot* owner, uint32_t tag) : TKcNRoot(owner), tag(tag) {}
    // The tag is the test's choice, as it decides whether a cell event marks the document.
    uint32_t GetOleClassTag() override { return tag; }
    uint32_t tag;
};

// The document's script interface as the scripting layer gives it, recording what it is told.
class Scripts final : public TKcDocScripts {
public:
    // Written as "fire", the id in decimal and the argument; " none" is added when no object came
    // with the event.
    void FireEvent(TKcObject* object, uint32_t id, uintptr_t argument) override
    {
        heard.push_back("fire " + std::to_string(id) + " " + std::to_string(argument) +
                        (object ? "" : " none"));
    }
    void DropScripts(TKcObject*, uint16_t mode) override { heard.push_back("drop " + std::to_string(mode)); }
    void RegisterScripts(TKcObject*) override { heard.push_back("register"); }
    void Invoke(TKMemberCall&) override { heard.push_back("invoke"); }
    void QueueScripts(TKcObject*) override { heard.push_back("queue"); }
    std::vector<std::string> heard;
};

// A document with the script interface the scripting layer will give it.
class ScriptedDoc final : public VRDcCNVardle {
public:
    ScriptedDoc() : VRDcCNVardle(nullptr, 0) {}
    void* QueryIface(TKClassId id) override
    {
        // The pointer leaves as void*, so it is cast to the interface first: the caller takes it
        // for a TKcDocScripts and cannot adjust it.
        return id == kTKIfaceDocScripts ? static_cast<TKcDocScripts*>(&scripts)
                                        : VRDcCNVardle::QueryIface(id);
    }
    Scripts scripts;
};

// The steps of a test are undoable, each in a step of its own; the document has its scripts.
class ScriptEventsTest : public ScriptHolderTest {
protected:
    void SetUp() override
    {
        ScriptHolderTest::SetUp();
        // The plain document of the base fixture is replaced before any holder points to it. Both
        // pointers then name one object, which the base TearDown deletes through doc.
        delete doc;
        doc = scripted = new (kTKAllocUnmanaged, kTKGeneralPool) ScriptedDoc();
        TKUndoCreate();
    }
    void TearDown() override
    {
        // The undo log ends while the document its entries may refer to still exists.
        TKUndoTerminate();
        ScriptHolderTest::TearDown();
    }
    // Runs f as one undoable step of its own, so a single TKUndoPerform takes back what f did and
    // nothing before it.
    template <typename F>
    void Step(F f)
    {
        TKUndoBeginStep(uintptr_t("step"), kTKStepUndoable, true);
        f();
        TKUndoEndStep();
    }
    bool Marked() const { return (doc->flags & kVRDDocFlagScriptEvents) != 0; }
    std::vector<std::string>& Heard() { return scripted->scripts.heard; }
    ScriptedDoc* scripted = nullptr;
};

TEST_F(ScriptEventsTest, AnEventIsRegisteredOnceAndUnregisteredOnlyWhenItIsThere)
{
    TKcScriptHolder holder(doc);
    EXPECT_FALSE(TKScriptHolderHasEvent(&holder, 7));
    // The result tells whether the event was registered before the call: false when it is added,
    // true when it was there already. The last argument adds with 1 and removes with 0.
    EXPECT_FALSE(TKScriptHolderSetEvent(&holder, 7, 1));
    EXPECT_TRUE(TKScriptHolderSetEvent(&holder, 7, 1));
    EXPECT_FALSE(TKScriptHolderSetEvent(&holder, 9, 0));
    EXPECT_FALSE(TKScriptHolderSetEvent(&holder, 8, 1));
    // Registering 7 twice left one entry, and new events go to the end.
    EXPECT_EQ(Events(&holder), (std::vector<uint32_t>{7, 8}));
    EXPECT_TRUE(TKScriptHolderHasEvent(&holder, 8));
    EXPECT_TRUE(TKScriptHolderSetEvent(&holder, 7, 0));
    EXPECT_EQ(Events(&holder), std::vector<uint32_t>{8});
    EXPECT_FALSE(Marked()) << "events of no application or button handler";
    // A holder whose list went with an undoable end changes nothing.
    TKScriptHolderDestroyEvents(&holder, 0);
    // The end above left the holder without a list, so there is nothing to add to and the answer
    // is false.
    EXPECT_FALSE(TKScriptHolderSetEvent(&holder, 7, 1));
    EXPECT_FALSE(TKScriptHolderHasEvent(&holder, 7));
}

TEST_F(ScriptEventsTest, ARangeOrButtonHandlerMarksTheDocumentOnceAndUndoClearsTheMark)
{
    struct Case {
        uint32_t id;
        uint32_t tag;
        bool marks;
    };
    // The drop event is 0x01006081, so the range up to 0x01006084 marks the document whatever the
    // tag, and 0x01006080 and 0x01006085 lie just outside. A cell event marks it unless the object
    // has the tag kTKOleTagNoClickMark.
    const Case cases[] = {
        {kTKEventFirstDropRange, 0, true},  // PreDropRange
        {0x01006084, kTKOleTagNoClickMark, true},  // PostRangeDblClick, for any class
        {kCEEventFirstCell, 0x1234, true},
        {kCEEventFirstCell, kTKOleTagNoClickMark, false},
        {0x01006085, 0, false},
        {0x01006080, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKScriptEventMarksDocument(c.id, c.tag), c.marks) << std::hex << c.id;

    Drawn button(doc, kTKOleTagNoClickMark);
    TKcScriptHolder onButton(&button);
    Step([&] { TKScriptHolderSetEvent(&onButton, kCEEventFirstCell, 1); });
    EXPECT_FALSE(Marked());
    TKcScriptHolder holder(doc);
    Step([&] { TKScriptHolderSetEvent(&holder, 0x01006084, 1); });
    EXPECT_TRUE(Marked());
    // The mark is part of the step and goes with it.
    TKUndoPerform(nullptr);
    EXPECT_FALSE(Marked());
    Step([&] { TKScriptHolderSetEvent(&holder, 0x01006082, 1); });
    // The step before has set the mark, so this one finds it there and records no change. Undoing
    // it therefore leaves the mark, which belongs to the earlier step.
    Step([&] { TKScriptHolderSetEvent(&holder, kTKEventFirstDropRange, 1); });  // marked already
    TKUndoPerform(nullptr);
    EXPECT_TRUE(Marked()) << "the second registration wrote no mark";
    EXPECT_TRUE(TKScriptHolderHasEvent(&holder, 0x01006084)) << "the list itself is not undone";
}

TEST_F(ScriptEventsTest, ResetGivesThePartsToUndoAndDiscardingTheStepDeletesThem)
{
    TKcScriptHolder holder(doc);
    holder.source = Stream({"Sub Click"});
    holder.compiled = Stream({"code"});
    AddEvent(&holder, 4);
    AddEvent(&holder, 5);
    // Kept to show that undo returns the very same stream and not a copy.
    TKcChunkStream* source = holder.source;
    Step([&] { TKScriptHolderReset(&holder, 0); });
    EXPECT_FALSE(TKScriptHolderHasScript(&holder));
    EXPECT_TRUE(Events(&holder).empty());
    TKUndoPerform(nullptr);
    EXPECT_EQ(holder.source, source);
    EXPECT_EQ(Text(holder.compiled), "code");
    EXPECT_EQ(Events(&holder), (std::vector<uint32_t>{4, 5}));
    // The reset reports the drop and its undo the registration, so the scripting layer follows
    // both ways.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"drop 8192", "register"}));
    Heard().clear();
    // Reset again, then the history is discarded: the parts go with it (the leak check sees).
    Step([&] { TKScriptHolderReset(&holder, 1); });
    // Once the history is gone nothing can ask for the parts again, so the log has to delete what
    // the reset gave it.
    TKUndoResetAndFlush();
    TKUndoFlush();
    EXPECT_EQ(holder.source, nullptr);
    EXPECT_TRUE(Heard().empty()) << "a reset that keeps the scripts registered tells nothing";
    // A holder without parts only loses its events.
    AddEvent(&holder, 6);
    Step([&] { TKScriptHolderReset(&holder, 0); });
    EXPECT_TRUE(Events(&holder).empty());
}

TEST_F(ScriptEventsTest, UndoingADocumentLoadGivesTheOldScriptBack)
{
    TKcScriptHolder saved(doc);
    saved.compiled = Stream({"new"});
    AddEvent(&saved, 1);
    Save(&saved);

    TKcScriptHolder holder(doc);
    holder.source = Stream({"old"});
    AddEvent(&holder, 2);
    // Starts at a value other than 0, so the assertion fails if the load never ran.
    uint32_t raised = 1;
    Step([&] { raised = Load(&holder, kSCLoadIntoDocument); });
    ASSERT_EQ(raised, 0u);
    EXPECT_EQ(holder.resetFlag, 0u) << "the reload was handed to undo";
    EXPECT_EQ(holder.source, nullptr);
    EXPECT_EQ(Text(holder.compiled), "new");
    EXPECT_EQ(Events(&holder), std::vector<uint32_t>{1});
    // The reset inside a load keeps the scripts registered, so nothing is reported until the undo.
    EXPECT_TRUE(Heard().empty());
    TKUndoPerform(nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"drop 0"}) << "the script read is dropped";
    // Undo exchanges the whole content: the old source and event 2 return, and the compiled code
    // that was read is gone.
    EXPECT_EQ(Text(holder.source), "old");
    EXPECT_EQ(holder.compiled, nullptr);
    EXPECT_EQ(Events(&holder), std::vector<uint32_t>{2});
}

TEST_F(ScriptEventsTest, AnEventRunsNothingWhileDocumentsMayNotRunScripts)
{
    TKcScriptHolder holder(doc);
    AddEvent(&holder, kCEEventFirstCell);
    // No application, so no preference that lets the document's scripts run.
    EXPECT_EQ(TKScriptHolderFireEvent(&holder, kCEEventFirstCell, 3), 1u);
    // The event is registered and the call still answers 1, so its result does not tell whether a
    // handler ran.
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(TKScriptHolderDocument(&holder), doc);
    // The document is found through the owner: the owner may be the document itself or an object
    // inside it, and without an owner the answer is null.
    Drawn inside(doc, 0);
    TKcScriptHolder drawn(&inside);
    EXPECT_EQ(TKScriptHolderDocument(&drawn), doc);
    TKcScriptHolder alone(nullptr);
    EXPECT_EQ(TKScriptHolderDocument(&alone), nullptr);
}

// With the application: its preference decides whether documents run their handlers.
class ScriptFireTest : public AppTest {
protected:
    // The application is started before the document is made, and TearDown deletes the document
    // before the application goes.
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        doc = new (kTKAllocUnmanaged, kTKGeneralPool) ScriptedDoc();
    }
    void TearDown() override
    {
        delete doc;
        AppTest::TearDown();
    }
    // Sets the preference through the general call for setting a property by its id. TKCatch comes
    // out false when no error was raised.
    void AutoRun(bool on)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, on ? 1 : 0, kTKValBool);
        EXPECT_FALSE(TKCatch([&] { TKSetById(app, 0, 0x0174040B, &v, 0); }));
        TKValueClear(&v);
    }
    ScriptedDoc* doc = nullptr;
};

TEST_F(ScriptFireTest, AnEventReachesTheDocumentsScriptsOnlyWhenTheUserLetsThemRun)
{
    TKcScriptHolder holder(doc);
    // The same call is made before and after the preference changes and returns 1 both times; only
    // what the document heard differs. No event was added to this holder, so firing does not
    // depend on its list.
    EXPECT_EQ(TKScriptHolderFireEvent(&holder, kCEEventFirstCell, 3), 1u);
    EXPECT_TRUE(doc->scripts.heard.empty()) << "documents run no scripts at first";
    AutoRun(true);
    EXPECT_EQ(TKScriptHolderFireEvent(&holder, kCEEventFirstCell, 3), 1u);
    // 18875520 is kCEEventFirstCell in decimal, and 3 is the argument handed through.
    EXPECT_EQ(doc->scripts.heard, std::vector<std::string>{"fire 18875520 3"});
    // The application's own scripts belong to the active document, the only one here.
    doc->scripts.heard.clear();
    EXPECT_EQ(TKScriptHolderDocument(&app->scripts), doc);
    // 16801921 below is the first drop event, 0x01006081, in decimal. It arrives although the
    // application's holder belongs to no document of its own.
    TKScriptHolderFireEvent(&app->scripts, kTKEventFirstDropRange, 0);
    EXPECT_EQ(doc->scripts.heard, std::vector<std::string>{"fire 16801921 0"});
    AutoRun(false);
    doc->scripts.heard.clear();
    // The preference is read at each firing, so turning it off takes effect at once for a holder
    // that fired before.
    TKScriptHolderFireEvent(&holder, kCEEventFirstCell, 4);
    EXPECT_TRUE(doc->scripts.heard.empty());
}

}  // namespace
