// Global subs: a record per procedure with its menu text, prompt and quick key; a key bound once,
// unbound by a key of 0 (a record left with nothing goes), texts bound by their fields, and the
// editor's statements that make them and show the current one.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"
#include "script/idecallback.h"
#include "script/ideglobalsubs.h"
#include "shell/vrddocprops.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A quick key is the upper-case letter plus a base, the same form that the editor's statement
// builds from the text "t".
constexpr uint32_t kKeyR = 'R' + kIDEQuickKeyBase;
constexpr uint32_t kKeyQ = 'Q' + kIDEQuickKeyBase;

class GlobalSubsTest : public ModuleTest {
protected:
    // A null name means every sub of the module, and mode 0 frees the records. This comes before
    // the base teardown so that the keys and menu entries held by the application are let go while
    // the module still exists.
    void TearDown() override
    {
        IDEGlobalSubsRemove(module, nullptr, 0);
        ModuleTest::TearDown();
    }
    // Looks in the application's table and not in the record, so a test can compare what a record
    // says of its key with what is really bound.
    static const TKAccelerator* Bound(uint32_t key) { return TKAppFindAccelerator(key); }
    std::string Call(const char* name) const
    {
        return "call " + std::to_string(IDEModuleWord(module)) + " " + name + " 0 0";
    }
    // Reads a property of the document as text: the empty flag gives "<empty>", and a number is
    // written in decimal, so a flag that is on reads "1". The text is copied before the value is
    // cleared.
    std::string Preset(uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(doc, 0, id, &value);
        std::string text = (value.flags & kTKValEmpty) ? "<empty>"
                           : value.type == kTKValText  ? TKValueText(&value)
                                                       : std::to_string(value.payload);
        TKValueClear(&value);
        return text;
    }
    // The main frame's Macro menu: its entries' ids, -1 for a separator.
    static TKcMenuBar* Bar()
    {
        TKFrameLink* link = TKFrameLinkOf(TKGetWindowApp()->mainFrame);
        return link && link->MenuPart() ? link->MenuPart()->bar : nullptr;
    }
    // Entries come in menu order, which the menu test relies on. Without a bar, menu or entry list
    // the result is simply empty.
    static std::vector<int32_t> MacroEntries()
    {
        std::vector<int32_t> ids;
        TKcItem* menu = Bar() ? TKMenuFindItem(Bar(), kIDEMenuMacro) : nullptr;
        for (uint32_t i = 0; menu && menu->entries && i < menu->entries->count; ++i) {
            const TKMenuEntry& e = menu->entries->entries[i];
            ids.push_back((e.flags & kTKEntrySeparator) ? -1 : int32_t(e.id));
        }
        return ids;
    }
    static std::string Texts(uint32_t id)
    {
        TKcItem* item = TKMenuGetItem(Bar(), id);
        if (!item) return "<none>";
        char text[300] = {}, help[800] = {};
        TKItemGetText(item, text, sizeof text);
        TKItemGetHelpText(item, help, sizeof help);
        return std::string(text) + " | " + help;
    }
    void Command(uint32_t id, TKArgList& args)
    {
        TKExecuteCommand(doc, nullptr, id, args.Records(), args.Count(), 0, 0);
    }
};

TEST_F(GlobalSubsTest, AKeyRunsItsProcedureAndTheSameKeyAgainDoesNotRebind)
{
    IDEGlobalSub* sub = IDESetGlobalSub(module, "Report", "", "", kKeyR);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->keyBound);
    const TKAccelerator* bound = Bound(kKeyR);
    ASSERT_NE(bound, nullptr);
    runtime->calls.clear();
    // Calls the binding with its own argument, as a key press would. The procedure runs within the
    // call, with no task in between, unlike a pick from the menu.
    EXPECT_EQ(bound->function(bound->argument), 1u);
    EXPECT_EQ(Fired(), std::vector<std::string>{Call("Report")});

    // Another binding of the application keeps its key; the record's key is then not bound.
    TKAccelerator theirs{[](uintptr_t) -> uint32_t { return 1; }, 7};
    // Put straight into the application's table, with 7 as the argument that tells this binding
    // from one made for a sub.
    TKGetWindowApp()->accelerators[kKeyQ] = theirs;
    // The record survives because its key is not 0, even though that key could not be bound. The
    // old key is released all the same, so the sub is reachable by neither.
    EXPECT_EQ(IDESetGlobalSub(module, "Report", "", "", kKeyQ), sub);
    EXPECT_FALSE(sub->keyBound);
    EXPECT_EQ(Bound(kKeyR), nullptr) << "the old key was let go";
    EXPECT_EQ(Bound(kKeyQ)->argument, 7u);
    // Erased by hand: the record never owned this binding, so removing the sub would not take it
    // out.
    TKGetWindowApp()->accelerators.erase(kKeyQ);

    EXPECT_EQ(IDESetGlobalSub(module, "Report", "", "", kKeyR), sub);
    bound = Bound(kKeyR);
    EXPECT_EQ(IDESetGlobalSub(module, "Report", "", "", kKeyR), sub);
    EXPECT_EQ(Bound(kKeyR), bound);
    // All these calls named the same procedure, so they changed one record and made no second.
    EXPECT_EQ(module->globalSubs.size(), 1u);
}

// Of the two records, "Menu" has a menu text and outlives its key, while "Plain" has only its key
// and goes with it.
TEST_F(GlobalSubsTest, AKeyOfZeroUnbindsAndARecordLeftWithNothingGoes)
{
    IDEGlobalSub* menu = IDESetGlobalSub(module, "Menu", "&Totals", "", kKeyR);
    ASSERT_NE(IDESetGlobalSub(module, "Plain", "", "", kKeyQ), nullptr);
    // The flag is cleared so that the two kinds of change can be told apart: unbinding a key on a
    // record that stays leaves it clear, removing a record sets it.
    doc->flags &= ~kVRDDocFlagChanged;
    EXPECT_EQ(IDESetGlobalSub(module, "Menu", "&Totals", "", 0), menu);
    EXPECT_FALSE(menu->keyBound);
    EXPECT_EQ(menu->key, 0u);
    EXPECT_EQ(Bound(kKeyR), nullptr);
    EXPECT_FALSE(doc->flags & kVRDDocFlagChanged);

    // Null is the answer both when an existing record goes and when a new one would have nothing
    // to hold.
    EXPECT_EQ(IDESetGlobalSub(module, "Plain", "", "", 0), nullptr);
    EXPECT_EQ(IDEGlobalSubFind(module, "Plain"), nullptr);
    EXPECT_EQ(Bound(kKeyQ), nullptr);
    EXPECT_TRUE(doc->flags & kVRDDocFlagChanged);
    EXPECT_EQ(IDESetGlobalSub(module, "Never", "", "", 0), nullptr)
        << "a new record with nothing is not kept";
    EXPECT_EQ(module->globalSubs.size(), 1u);
}

// The sizes count the terminating zero, so a text of size minus one characters is the longest that
// fits and one of the full size is refused.
TEST_F(GlobalSubsTest, TextsLongerThanTheirFieldsAreRefusedAndNothingChanges)
{
    IDEGlobalSub* sub = IDESetGlobalSub(module, "Report", "Menu", "Prompt", kKeyR);
    struct Case {
        const char* id;
        std::string procedure, menu, prompt;
        uint32_t code;
    };
    const std::string report = "Report";
    const Case cases[] = {
        {"name fits", std::string(kIDEProcedureBytes - 1, 'n'), "", "", 0},
        {"name too long", std::string(kIDEProcedureBytes, 'n'), "m", "", kTKErrTextTooLong},
        {"menu fits", report, std::string(kIDEMenuTextBytes - 1, 'm'), "", 0},
        {"menu too long", report, std::string(kIDEMenuTextBytes, 'm'), "", kTKErrTextTooLong},
        {"prompt too long", report, "m", std::string(kIDEPromptBytes, 'p'), kTKErrTextTooLong},
    };
    for (const Case& c : cases) {
        // Read anew for each row, because the "menu fits" row itself changes the stored text.
        const std::string menuBefore = sub->menuText;
        const size_t countBefore = module->globalSubs.size();
        const TKCaught caught = TKCatch(
            [&] { IDESetGlobalSub(module, c.procedure.c_str(), c.menu.c_str(), c.prompt.c_str(), kKeyR); });
        EXPECT_EQ(caught.code, c.code) << c.id;
        // A row that fits may add a record or change the text, so only refused rows are held to
        // the state before.
        if (!c.code) continue;
        // In the last row the menu text "m" would fit, yet it must not be stored: the texts are
        // checked together before any is written. A refused name would show in the count instead.
        EXPECT_EQ(sub->menuText, menuBefore) << c.id;
        EXPECT_EQ(module->globalSubs.size(), countBefore) << c.id;
    }
}

TEST_F(GlobalSubsTest, RemovingKeepsOrFreesTheRecordsAndInstallingBindsThemAgain)
{
    ASSERT_NE(IDESetGlobalSub(module, "One", "", "", kKeyR), nullptr);
    ASSERT_NE(IDESetGlobalSub(module, "Two", "", "", kKeyQ), nullptr);
    // Undo mode unbinds the keys but keeps the records, which is what lets the install below bind
    // them again. Mode 0, used further down, frees them.
    IDEGlobalSubsRemove(module, nullptr, kTKUndoMode);
    EXPECT_EQ(module->globalSubs.size(), 2u);
    EXPECT_EQ(Bound(kKeyR), nullptr);
    EXPECT_EQ(Bound(kKeyQ), nullptr);
    IDEGlobalSubsInstall(module);
    EXPECT_NE(Bound(kKeyR), nullptr);
    EXPECT_NE(Bound(kKeyQ), nullptr);
    IDEGlobalSubsRemove(module, "One", 0);
    EXPECT_EQ(IDEGlobalSubFind(module, "One"), nullptr);
    EXPECT_EQ(Bound(kKeyR), nullptr);
    EXPECT_NE(Bound(kKeyQ), nullptr) << "only the named sub goes";
    // A name without a record is passed over, and "Two" stays.
    IDEGlobalSubsRemove(module, "Missing", 0);
    EXPECT_EQ(module->globalSubs.size(), 1u);
}

// The add statement takes the menu text, the prompt, the key's letter and two flags; the
// procedure's name is not among them and comes from the statement that sets the current one.
TEST_F(GlobalSubsTest, TheEditorsStatementsMakeTheCurrentProcedureAGlobalSubAndShowIt)
{
    TKArgList add(5);
    add.SetText(0, "&Totals");
    add.SetText(1, "Adds the totals");
    add.SetText(2, "t");
    add.SetBool(3, true);
    add.SetBool(4, true);
    Command(kIDECmdAddGlobalSubName, add);
    EXPECT_TRUE(module->globalSubs.empty()) << "without a current procedure nothing is made";

    TKArgList name(1);
    name.SetText(0, "Totals");
    Command(kIDECmdSetGlobalSubName, name);
    // Naming a procedure makes no record, so there is nothing to show until the add statement has
    // run.
    EXPECT_EQ(Preset(kIDEPropGlobalSubMenuPreset), "<empty>");
    Command(kIDECmdAddGlobalSubName, add);
    IDEGlobalSub* sub = IDEGlobalSubFind(module, "Totals");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->key, 'T' + kIDEQuickKeyBase) << "the key's letter in upper case";
    EXPECT_EQ(module->currentGlobalSub, sub);
    EXPECT_EQ(Preset(kIDEPropGlobalSubMenuPreset), "&Totals");
    EXPECT_EQ(Preset(kIDEPropGlobalSubPromptPreset), "Adds the totals");
    // The preset shows the letter alone, without the base that is added for the stored key.
    EXPECT_EQ(Preset(kIDEPropGlobalSubQKPreset), "T");
    EXPECT_EQ(Preset(kIDEPropGlobalSubMenuCBPreset), "1");
    EXPECT_EQ(Preset(kIDEPropGlobalSubQKeyCBPreset), "1");

    // The quick-key flag with an empty key text: no key; without the menu flag no menu text.
    TKArgList keyless(5);
    keyless.SetText(0, "&Totals");
    keyless.SetText(1, "");
    keyless.SetText(2, "");
    keyless.SetBool(3, true);
    keyless.SetBool(4, true);
    Command(kIDECmdAddGlobalSubName, keyless);
    // The record changes in place, and its menu text keeps it from being removed now that its key
    // is 0.
    EXPECT_EQ(sub->key, 0u);
    EXPECT_EQ(Preset(kIDEPropGlobalSubQKPreset), "<empty>");
    // The flag was passed as true but reads back as 0: the preset follows the stored key, not the
    // argument.
    EXPECT_EQ(Preset(kIDEPropGlobalSubQKeyCBPreset), "0");

    // Clearing only ends the selection. The record stays in the module, as the same pointer found
    // again below proves.
    TKExecuteCommand(doc, nullptr, kIDECmdClearGlobalSubName, nullptr, 0, 0, 0);
    EXPECT_EQ(Preset(kIDEPropGlobalSubMenuPreset), "<empty>");
    Command(kIDECmdSetGlobalSubName, name);
    EXPECT_EQ(module->currentGlobalSub, sub) << "naming the procedure again selects its record";
}

TEST_F(GlobalSubsTest, EntriesComeFirstInTheMacroMenuAndTheLastOneTakesTheSeparatorWithIt)
{
    ASSERT_NE(Bar(), nullptr);
    // The menu's own entries are taken before any sub is added, as the baseline for each later
    // comparison.
    const std::vector<int32_t> own = MacroEntries();
    ASSERT_FALSE(own.empty()) << "the menu has entries of its own";
    IDEGlobalSub* totals = IDESetGlobalSub(module, "Totals", "&Totals", "", 'T' + kIDEQuickKeyBase);
    IDEGlobalSub* report = IDESetGlobalSub(module, "Report", "&Report", "Prints the report", 0);
    ASSERT_TRUE(totals && report && totals->menuPresent && report->menuPresent);
    // Subs stand in the order they were made, then one separator for them all, then the menu's own
    // entries.
    std::vector<int32_t> expected = {int32_t(totals->commandId), int32_t(report->commandId), -1};
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(MacroEntries(), expected);
    EXPECT_EQ(Texts(totals->commandId), "&Totals\tCtrl+T | Runs the global sub Totals")
        << "the key hint shown, the default prompt naming the procedure";
    EXPECT_STREQ(totals->menuText, "&Totals") << "the stored text has no hint";
    EXPECT_EQ(Texts(report->commandId), "&Report | Prints the report");

    // Picking the entry runs the sub once the menu has gone, as a task.
    runtime->calls.clear();
    TKMenuGetItem(Bar(), report->commandId)->Run(Bar(), 0);
    EXPECT_TRUE(Fired().empty());
    Pump();
    EXPECT_EQ(Fired(), std::vector<std::string>{Call("Report")});

    // A new text changes the entry in its place; no text takes it out.
    const uint32_t reportId = report->commandId;
    // The command id must survive a change of text, or the entry would lose its place and its link
    // to the record.
    EXPECT_EQ(IDESetGlobalSub(module, "Report", "Re&port", "", 0), report);
    EXPECT_EQ(report->commandId, reportId);
    EXPECT_EQ(Texts(reportId), "Re&port | Runs the global sub Report");
    EXPECT_EQ(IDESetGlobalSub(module, "Totals", "", "", 'T' + kIDEQuickKeyBase), totals)
        << "kept for its key";
    EXPECT_FALSE(totals->menuPresent);
    expected = {int32_t(reportId), -1};
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(MacroEntries(), expected);
    IDEGlobalSubsRemove(module, "Report", 0);
    // The "Totals" record still exists for its key, so the separator depends on the entries
    // present and not on the records.
    EXPECT_EQ(MacroEntries(), own) << "the last entry took the separator with it";
}

}  // namespace

namespace {

// A procedure renamed or removed, as the runtime tells it (message 28): a removed one's global
// sub goes (kind 1 unless its words say it stays), a renamed one's takes the new name and, with
// the default prompt, an entry that names it.
TEST_F(GlobalSubsTest, ARenamedProcedureKeepsItsSubUnderTheNewNameAndARemovedOneLosesIt)
{
    // A dropped procedure's sub stays only when word is 1 and other is 0; with both at 1 it goes,
    // as it does with both at 0. The last two columns say whether a record is found under the old
    // name and under the new one.
    const struct {
        const char* name;
        uint32_t kind, word, other;
        const char* newName;
        bool oldKept, newMade;
    } cases[] = {
        {"renamed", kIDEProcedureRenamed, 0, 0, "Summary", false, true},
        {"removed", kIDEProcedureRemoved, 0, 0, "", false, false},
        {"dropped", kIDEProcedureDropped, 0, 0, "", false, false},
        {"dropped but kept", kIDEProcedureDropped, 1, 0, "", true, false},
        {"dropped, other word", kIDEProcedureDropped, 1, 1, "", false, false},
        {"renamed beyond its field", kIDEProcedureRenamed, 0, 0, "", true, false},
    };
    for (const auto& c : cases) {
        IDEGlobalSub* sub = IDESetGlobalSub(module, "Report", "&Totals", "", 0);
        ASSERT_NE(sub, nullptr) << c.name;
        IDEProcedureRecord procedure;
        std::strcpy(procedure.name, "Report");
        IDEProcedureChange change;
        change.kind = c.kind;
        change.word = c.word;
        change.other = c.other;
        change.procedure = &procedure;
        std::strcpy(change.newName, c.newName);
        // The whole field is filled, leaving no terminating zero, so there is no new name that
        // could be taken over and the old record has to stay as it is.
        if (std::string(c.name) == "renamed beyond its field")
            std::fill(change.newName, change.newName + sizeof change.newName, 'x');
        // The change goes in through the runtime, addressed by the module's word. The answer is 0
        // in each row, also when the new name is not taken.
        EXPECT_EQ(runtime->Ask(IDEModuleWord(module), kIDEMsgProcedureChanged,
                               reinterpret_cast<uintptr_t>(&change), nullptr),
                  0u);
        EXPECT_EQ(IDEGlobalSubFind(module, "Report") != nullptr, c.oldKept) << c.name;
        IDEGlobalSub* renamed = IDEGlobalSubFind(module, "Summary");
        EXPECT_EQ(renamed != nullptr, c.newMade) << c.name;
        if (renamed) {
            // The menu text is kept, while the default prompt is made again from the new name.
            EXPECT_EQ(Texts(renamed->commandId), "&Totals | Runs the global sub Summary") << c.name;
        }
        // The subs are cleared after each row; a "Summary" left over from the first would make the
        // second appear to have made one.
        IDEGlobalSubsRemove(module, nullptr, 0);
    }
}

}  // namespace
