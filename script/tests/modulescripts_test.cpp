// A module's own scripts: what the runtime writes into the module's script owner (its source, its
// compiled script and the events it handles) is saved with the owner's holder records and loads
// into another document's module, where the runtime reads it back.
#include "script/tests/module_archive_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkundo.h"
#include "script/idecallback.h"
#include "script/idemodule.h"
#include "sheet/range/shrangestartup.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdscriptholder.h"

#include <string>
#include <vector>

namespace {

// An object of the document that carries scripts.
class Scripted final : public TKcNRoot {
public:
    explicit Scripted(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
    // Saving and loading go straight to the holder and skip the base class, so the record holds
    // nothing but the holder's data and one Scripted can read what another wrote.
    void Save(TKArchiveRecord* record) override { holder.Save(record); }
    void Load(TKArchiveRecord* record) override { holder.Load(record); }
    void* CastTo(TKClassId id) override
    {
        // The holder is handed out as a pointer to the member, so it lives only as long as this
        // object.
        return id == kCETraitScriptHolder ? &holder : TKcNRoot::CastTo(id);
    }
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcScriptHolder holder{this};
};

class ModuleScriptsTest : public ModuleArchiveTest {
protected:
    // Sends a message for a module the way the runtime does. The answer is 0 on success.
    uint32_t Ask(IDEcMViewDSet* of, uint32_t code, uintptr_t in, void* out)
    {
        return IDERuntimeCallback(runtime, IDEModuleWord(of), code, in, out);
    }
    // Opens a stream on the module's own handle, writes the text in one piece and closes it. A
    // failed ASSERT_EQ leaves only this helper, and the calling test goes on.
    void Write(IDEcMViewDSet* of, uint32_t part, const std::string& text)
    {
        // The 1 asks for writing, where Read passes 0. The callback fills in the stream's number,
        // which the later messages must carry.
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
        // A refused open gives a text of its own, so that it can't be mistaken for an empty part,
        // which reads as "".
        if (Ask(of, kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&open), &number)) return "<refused>";
        // Room for 8192 bytes in a single read. The longest source here is 10 + 5000 + 9 = 5019
        // bytes, and a text longer than the buffer would come back cut.
        std::string text(8192, '\0');
        IDEStreamData data{uint32_t(text.size()), 0, text.data()};
        Ask(of, kIDEMsgRead, number, &data);
        Ask(of, kIDEMsgCloseStream, number, nullptr);
        // After the read, count says how much arrived, and the unused rest of the buffer is
        // dropped.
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
        // The walk ends at a null link or at one without an object, and gives the ids in list
        // order.
        for (TKListLink* link = holder->events->First(); link && link->object; link = link->next)
            ids.push_back(static_cast<TKcScriptEvent*>(TKNodeOfLink(link))->id);
        return ids;
    }
    void Save(IDEcMViewDSet* of) { Save(VHGetTarget(of->moduleHandle)); }
    void Save(TKcObject* object)
    {
        TKObjectNumbers numbers;
        TKArchiveRecord saving{0, 1, nullptr, archive.get(), &numbers, nullptr};
        // The record is a local of this call, so each Save and Load points the archive at its own
        // before opening it.
        archive->record = &saving;
        archive->Open(stream.get(), kTKArchiveWriting);
        object->Save(&saving);
        archive->Close();
    }
    uint32_t Load(IDEcMViewDSet* into) { return Load(VHGetTarget(into->moduleHandle)); }
    uint32_t Load(TKcObject* into)
    {
        // Rewinding on each call lets one saved record be loaded into several objects, as the
        // tests with a document's read do.
        stream->Seek(0, kTKSeekStart);
        TKObjectNumbers numbers;
        TKArchiveRecord loading{
            kTKPersistDeep | kSCLoadIntoDocument, 1, archive.get(), nullptr, &numbers, nullptr};
        archive->record = &loading;
        archive->Open(stream.get(), kTKArchiveReading);
        // Gives back the error raised by the load, or 0 when there was none.
        return Raised([&] { into->Load(&loading); });
    }
};

TEST_F(ModuleScriptsTest, TheModulesScriptsRoundTripIntoAnotherModule)
{
    const std::string source = "Sub Main\r\n" + std::string(5000, 'x') + "\r\nEnd Sub";
    Write(module, 1, source);
    // The length is given because the bytes hold a zero. Without it the string would end after
    // three bytes and the test would not show that zeros survive.
    Write(module, 2, std::string("\x01\x02\x03\x00\x04", 5));
    // Switches the event on for the module's own handle, so it is recorded in the holder that Save
    // writes.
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
    // Loading a record without script or events succeeds and leaves the holder as empty as it was.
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
    // The last four bytes are cut off as well, so the record is both short and wrong about its
    // length.
    FillStream(stream.get(), bytes.substr(0, bytes.size() - 4));
    EXPECT_EQ(Load(OtherModule()), kTKErrReadFailed);
}

// Searches the list without making a handle, unlike IDEHandleFor, so a test can show that an
// object has none.
VHandle* HandleOf(IDEcMViewDSet* of, TKcObject* object)
{
    for (VHandle* handle : of->handles.Handles())
        if (VHGetTarget(handle) == object) return handle;
    return nullptr;
}

TEST_F(ModuleScriptsTest, EventsReadWhileTheDocumentIsReadAreLinkedOnceTheReadHasEnded)
{
    auto* saved = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
    Write(module, 1, "Sub Main\r\nEnd Sub");
    // Write reaches only the module's own script owner. The swap moves the source into the saved
    // object and leaves the module with the empty one, so only the saved object carries the
    // script.
    std::swap(saved->holder.source, Holder(module)->source);
    TKScriptHolderSetEvent(&saved->holder, kVRDCmdDocSave, 1);
    Save(saved);
    delete saved;

    auto* loaded = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
    auto* gone = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
    // While this state is set, a load queues the object in the module instead of linking its
    // events at once.
    doc->state |= kVRDStateLoading;
    ASSERT_EQ(Load(loaded), 0u);
    ASSERT_EQ(Load(gone), 0u);
    doc->state &= ~kVRDStateLoading;
    EXPECT_EQ(HandleOf(module, loaded), nullptr) << "nothing is linked before the read has ended";
    delete gone;  // an object that goes before the end of the read is forgotten
    auto* link = static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface));
    ASSERT_NE(link, nullptr);
    // Clearing the loading state links nothing by itself. This notice makes the module work
    // through its queue, and the handle for the loaded object appears only now.
    link->PostNotice(kVRDNoticeDocMergeLoaded, 0);
    VHandle* handle = HandleOf(module, loaded);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(TKScriptHolderHasEvent(&loaded->holder, kVRDCmdDocSave));
    EXPECT_TRUE(module->pending.empty());
    const size_t handles = module->handles.Handles().size();
    // The queue is empty by now, so hearing the notice again must add no handle.
    link->PostNotice(kVRDNoticeDocMergeLoaded, 0);
    EXPECT_EQ(module->handles.Handles().size(), handles) << "heard once";
    delete loaded;
}

TEST_F(ModuleScriptsTest, AHandleMadeAsTheReadEndsIsShownToTheEditorAndGoesWithTheReadsUndo)
{
    auto* saved = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
    TKScriptHolderSetEvent(&saved->holder, kVRDCmdDocSave, 1);
    Write(module, 1, "Sub Main\r\nEnd Sub");
    std::swap(saved->holder.source, Holder(module)->source);
    Save(saved);
    delete saved;
    auto* link = static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface));
    for (const uint32_t editorState : {1u, 0u}) {
        runtime->editorState = editorState;
        auto* loaded = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
        doc->state |= kVRDStateLoading;
        ASSERT_EQ(Load(loaded), 0u);
        doc->state &= ~kVRDStateLoading;
        runtime->calls.clear();
        // The notice is posted inside an open step, so the handle it makes is logged there and
        // undoing the step takes it away.
        TKUndoBeginStep(0, kTKStepUndoable, true);
        link->PostNotice(kVRDNoticeDocMergeLoaded, 0);
        TKUndoEndStep();
        VHandle* handle = HandleOf(module, loaded);
        ASSERT_NE(handle, nullptr) << editorState;
        const uint32_t serial = handle->serial;
        const std::string add = "add " + std::to_string(IDEModuleWord(module)) + " " + std::to_string(serial);
        // Its Save handler is bound either way.
        const std::string bind = "bind " + std::to_string(IDEModuleWord(module)) + " " +
                                 std::to_string(serial) + " " + std::to_string(kVRDCmdDocSave) + " Save";
        // With editorState 1 the list is "add" then "bind"; with 0 it is "bind" alone. The order
        // matters, since the handle is shown before a handler is bound to it.
        const std::vector<std::string> shown =
            editorState ? std::vector<std::string>{add, bind} : std::vector<std::string>{bind};
        EXPECT_EQ(runtime->calls, shown) << "shown only to an editor showing the module";
        // The undo removes the handle while the loaded object still exists, which shows that the
        // step and not the object's deletion took it away.
        TKUndoPerform(nullptr);
        EXPECT_EQ(module->handles.Find(serial), nullptr) << editorState;
        EXPECT_NE(HandleOf(module, doc), nullptr) << "the document's own handle stays";
        delete loaded;
    }
    runtime->editorState = 0;
}

TEST_F(ModuleScriptsTest, TheModulesOwnScriptsReadWithTheDocumentKeepTheModuleHandle)
{
    Write(module, 1, "Sub Main\r\nEnd Sub");
    IDEEventSwitch bind{module->moduleHandle->serial, kVRDCmdDocSave, 1};
    ASSERT_EQ(Ask(module, kIDEMsgSwitchEvent, reinterpret_cast<uintptr_t>(&bind), nullptr), 0u);
    Save(module);
    IDEcMViewDSet* loaded = OtherModule();
    // Counted before the load, so that a handle added for the script owner would show as one too
    // many.
    const size_t handles = loaded->handles.Handles().size();
    other->state |= kVRDStateLoading;
    ASSERT_EQ(Load(loaded), 0u);
    other->state &= ~kVRDStateLoading;
    // The module's own script owner is queued like any other object. When the queue is worked
    // through it has to be matched to the module handle it already has.
    ASSERT_EQ(loaded->pending.size(), 1u);
    static_cast<TKcLinkIface*>(other->CastTo(kTKTraitLinkIface))->PostNotice(kVRDNoticeDocMergeLoaded, 0);
    EXPECT_TRUE(loaded->pending.empty());
    EXPECT_EQ(loaded->handles.Handles().size(), handles) << "no second handle for the module's scripts";
}

TEST_F(ModuleScriptsTest, ScriptsReadOutsideADocumentsReadQueueNothing)
{
    // An object is queued when it has a script and is loaded during a document's read. Each row
    // leaves out one of the two conditions.
    struct Case {
        const char* what;
        bool script;
        bool reading;
    };
    for (const Case& c : {Case{"a script read outside a read", true, false},
                          Case{"events without a script, during a read", false, true}}) {
        // A new stream for each pass, so that loading from its start meets only the record saved
        // in that pass.
        stream = Make<TKcMemoryStream>();
        auto* saved = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
        if (c.script) {
            Write(module, 1, "Sub Main\r\nEnd Sub");
            std::swap(saved->holder.source, Holder(module)->source);
        }
        TKScriptHolderSetEvent(&saved->holder, kVRDCmdDocSave, 1);
        Save(saved);
        if (c.reading) doc->state |= kVRDStateLoading;
        EXPECT_EQ(Load(saved), 0u) << c.what;
        doc->state &= ~kVRDStateLoading;
        EXPECT_TRUE(module->pending.empty()) << c.what;
        delete saved;
    }
}

}  // namespace

namespace {

// A range's changes bind the module's Subs of the events' scripting names.
TEST_F(ModuleScriptsTest, ARangesChangesBindTheSubsOfTheirNames)
{
    // The expected Sub names come from the range's registered members, so they are registered
    // before any event is bound and taken out again at the end.
    SHRangeRegisterMembers();
    const struct {
        uint32_t event;
        const char* sub;
    } cases[] = {
        {kCEEventStoreCells, "CellValueChange"},
        {kCEEventContentsChanged, "CellContentsChange"},
    };
    for (const auto& c : cases) {
        auto* object = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKScriptHolderSetEvent(&object->holder, c.event, 1);
        TKUndoEndStep();
        runtime->calls.clear();
        // Registering finds or makes the object's handle and binds each event set in its holder.
        // One event is set here, so exactly one "bind" line is expected, ending in the Sub's name.
        module->RegisterScripts(object);
        VHandle* handle = HandleOf(module, object);
        ASSERT_NE(handle, nullptr) << c.sub;
        EXPECT_EQ(runtime->calls, std::vector<std::string>{"bind " + std::to_string(IDEModuleWord(module)) +
                                                           " " + std::to_string(handle->serial) + " " +
                                                           std::to_string(c.event) + " " + c.sub});
        // Called before the delete, while the object can still be named to the module.
        module->DropScripts(object, 0);
        delete object;
    }
    SHRangeUnregisterMembers();
}

}  // namespace
