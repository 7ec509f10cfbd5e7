// A document's active object: CopySelection and CutSelection run the clipboard commands on the
// document's active view, or, while another document's view is active, on the one it
// remembers; ExecuteAction tells the application's dependants of its value and word.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/windows/tkwview.h"

#include <utility>
#include <vector>

namespace {

constexpr TKClassId kClipboardTrait = 0x01000400;

// A selection of a document that records the clipboard commands it is given, with their
// argument (0 without one).
class Selection : public TKcNRoot {
public:
    explicit Selection(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        // The part, not the selection itself, is handed out for the clipboard trait, so whoever
        // asks for that trait ends up in Part::Invoke. All other ids keep the base class's answer.
        if (id == kClipboardTrait) return static_cast<TKcMemberIface*>(&part);
        return TKcNRoot::CastTo(id);
    }
    void* QueryIface(TKClassId id) override { return CastTo(id); }

    class Part final : public TKcMemberIface {
    public:
        explicit Part(Selection* s) : s_(s) {}
        void Invoke(TKMemberCall& call) override
        {
            // Calls for any other reason leave no trace in heard. The count is looked at before
            // args[0], so a command without arguments reads no value; a command given the argument
            // 0 is recorded just like one given none.
            if (call.reason == kTKCallCommand)
                s_->heard.emplace_back(call.id, call.count ? uint32_t(call.args[0].payload) : 0);
        }

    private:
        Selection* s_;
    };
    // The part only stores the pointer it gets here, so it may be built before heard exists. As a
    // member it lives exactly as long as its selection, and s_ owns nothing.
    Part part{this};
    std::vector<std::pair<uint32_t, uint32_t>> heard;
};

class ActionListener : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        // The data is the address of a VRDActionNotice under this code only, so the code is tested
        // before the cast. The notice is copied, which lets the tests read it after the command
        // has returned.
        if (code == kVRDNoticeExecuteAction) heard.push_back(*reinterpret_cast<const VRDActionNotice*>(data));
        return 0;
    }
    std::vector<VRDActionNotice> heard;
};

class ContainerActiveTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    void TearDown() override
    {
        // The order matters: the active view is let go before the selection it may point to is
        // deleted, and the selections go before the documents they were constructed with as owner.
        TKSetActiveView(nullptr);
        for (Selection* s : selections) delete s;
        for (VRDcCNVardle* d : documents) delete d;
        AppTest::TearDown();
    }
    VRDcCNVardle* Document()
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        documents.push_back(doc);
        return doc;
    }
    Selection* SelectionOf(VRDcCNVardle* doc)
    {
        auto* s = new (kTKAllocUnmanaged, kTKGeneralPool) Selection(doc);
        selections.push_back(s);
        return s;
    }
    // Runs a document command with each word as a long argument, so {7, 42} arrives as two values
    // and {} as none. An error thrown by the command is caught and returned as its code; 0 means
    // that nothing was thrown.
    static uint32_t Run(VRDcCNVardle* doc, uint32_t id, std::vector<uint32_t> words)
    {
        std::vector<TKValue> args(words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            TKValueInitRecord(&args[i]);
            TKValueSet(&args[i], words[i], kTKValLong);
        }
        const TKCaught caught =
            TKCatch([&] { TKExecuteCommand(doc, nullptr, id, args.data(), uint32_t(args.size()), 0, 0); });
        return caught ? caught.code : 0;
    }
    std::vector<VRDcCNVardle*> documents;
    std::vector<Selection*> selections;
};

using Heard = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(ContainerActiveTest, CopyAndCutSelectionGoToTheDocumentsActiveView)
{
    VRDcCNVardle* doc = Document();
    Selection* range = SelectionOf(doc);
    TKSetActiveView(range);
    ASSERT_EQ(Run(doc, kVRDCmdDocCopySelection, {}), 0u);
    ASSERT_EQ(Run(doc, kVRDCmdDocCutSelection, {7}), 0u);
    EXPECT_EQ(range->heard, (Heard{{kVRDCmdCopyToClipboard, 0}, {kVRDCmdCut, 7}}));
    TKPtrCell kept;
    doc->GetActiveObject(&kept);
    // The cell holds the object as a TKcSafeObj, so the range is cast to that base before the
    // addresses are compared.
    EXPECT_EQ(kept.object, static_cast<TKcSafeObj*>(range));
    // The cell is ended by hand while the range still exists; TearDown deletes the range only
    // afterwards.
    TKPtrHolderDtor(&kept, 0);
}

TEST_F(ContainerActiveTest, WhileAnotherDocumentIsActiveTheRememberedObjectIsUsed)
{
    VRDcCNVardle* first = Document();
    VRDcCNVardle* second = Document();
    VRDcCNVardle* fresh = Document();
    Selection* firstRange = SelectionOf(first);
    Selection* secondRange = SelectionOf(second);
    TKSetActiveView(firstRange);
    first->RememberActiveObject();
    // Another document's view is active: the first document keeps its own, the second is not
    // remembered by the first.
    TKSetActiveView(secondRange);
    first->RememberActiveObject();
    ASSERT_EQ(Run(first, kVRDCmdDocCopySelection, {}), 0u);
    EXPECT_EQ(firstRange->heard, (Heard{{kVRDCmdCopyToClipboard, 0}}));
    EXPECT_TRUE(secondRange->heard.empty());
    // A document that never had an active object copies nothing.
    EXPECT_EQ(Run(fresh, kVRDCmdDocCutSelection, {}), 0u);
    EXPECT_TRUE(secondRange->heard.empty());
    // The remembered object goes with its deletion.
    TKSetActiveView(nullptr);
    // This deletion is the step under test. The range was the first one made by SelectionOf, so it
    // stands at the front of selections and must be taken out there, or TearDown would delete it a
    // second time.
    delete firstRange;
    selections.erase(selections.begin());
    EXPECT_EQ(first->activeObject.object, nullptr);
    // With the remembered object gone and no view active, the command still ends without an error
    // instead of reaching for the deleted range.
    EXPECT_EQ(Run(first, kVRDCmdDocCopySelection, {}), 0u);
}

TEST_F(ContainerActiveTest, ExecuteActionTellsTheApplicationsDependantsItsValueAndWord)
{
    VRDcCNVardle* doc = Document();
    ActionListener listener;
    app->AddLink(&listener, kVRDNoticeExecuteAction, 0);
    ASSERT_EQ(Run(doc, kVRDCmdDocExecuteAction, {7, 42}), 0u);
    ASSERT_EQ(Run(doc, kVRDCmdDocExecuteAction, {3}), 0u);
    // The listener is a local while the application lasts until TearDown, so its links must be
    // removed before the test returns.
    app->RemoveLinksTo(&listener, kTKAnyCode, 0);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].value, 7u);
    EXPECT_EQ(listener.heard[0].word, 42u);
    EXPECT_EQ(listener.heard[1].value, 3u);
    // The second command gave only one word, so the notice's word is 0 and not the 42 left from
    // the first.
    EXPECT_EQ(listener.heard[1].word, 0u);
}

}  // namespace
