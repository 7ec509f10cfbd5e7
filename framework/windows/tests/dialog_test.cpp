// Dialogs opened from their template through the dialog component, driven by injected keys
// and mouse inside their modal loop: items exchanged with the item value array and with a
// property of the target, OK and Cancel, the system close and deferred deletion, dialog
// units, and the item exchange's states and lists.
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resource.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstring>

#include <functional>
#include <string>
#include <vector>

namespace {

// The property id is built from this group number, so the tool table has to be registered under
// the same one.
constexpr uint32_t kGroup = 7;
constexpr uint32_t kIface = TKMakeTraitId(kGroup, 1);
constexpr uint32_t kFlag = kIface | 0;  // a long property the check box is bound to
constexpr uint16_t kDialog = 900;
constexpr uint16_t kWideDialog = 901;  // wider than the screen
// Item ids count from 1 in the value table that Open passes: the edit field's value is the third
// entry. The check box has no entry there and takes its value from the target.
constexpr uint16_t kEdit = 3;
constexpr uint16_t kCheck = 4;

// The three tables are nested: the tool lists one class, and the class one property. Flag stands
// at index 0, the member part of kFlag.
const TKPropertyEntry kProperties[] = {{"Flag", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0}};
const TKClassTable kClasses[] = {{nullptr, 0, kProperties, 1, nullptr, 0}};
const TKToolTable kTool = {1, kClasses};

// The object the dialog edits: one long property.
class Target : public TKcNRoot {
public:
    // This is how the dialog reaches flag: a set call stores the value as a long, and a get call
    // clears the caller's value before putting the flag into it.
    struct Part final : TKcMemberIface {
        explicit Part(Target* owner) : target(owner) {}
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason == kTKCallSet) target->flag = uint32_t(TKValueLong(call.value));
            if (call.reason == kTKCallGet) {
                TKValueClear(call.value);
                TKValueSet(call.value, target->flag, kTKValLong);
            }
        }
        Target* target;
    };
    Target() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    // Hands out the part for the interface id that kFlag is built on; other ids go to the base
    // class.
    void* QueryIface(TKClassId id) override { return id == kIface ? &part : TKcNRoot::QueryIface(id); }
    Part part{this};
    uint32_t flag = 1;
};

// A dialog template in its binary form: a text field, a check box bound to Flag, OK, Cancel.
void Word(std::vector<uint8_t>& b, uint32_t w)
{
    b.push_back(uint8_t(w));
    b.push_back(uint8_t(w >> 8));
}
// The low half comes first, as the low byte does in Word: 0x80C80080 is stored as 80 00 C8 80.
void Long(std::vector<uint8_t>& b, uint32_t w)
{
    Word(b, w & 0xFFFF);
    Word(b, w >> 16);
}
// Items start on a multiple of four bytes, so the padding is written before the item and not after
// it; without it a reader would look for the style at the wrong place.
void Item(std::vector<uint8_t>& b, uint32_t style, int x, int y, int cx, int cy, uint16_t id, uint16_t cls,
          const char* text, uint32_t bound)
{
    while (b.size() % 4) b.push_back(0);
    Long(b, style);
    Long(b, 0);
    for (int v : {x, y, cx, cy}) Word(b, uint32_t(v));
    Word(b, id);
    // The marker 0xFFFF says that a class number follows in place of a class name.
    Word(b, 0xFFFF);
    Word(b, cls);
    for (const char* c = text; *c; ++c) Word(b, uint8_t(*c));
    Word(b, 0);
    // The creation data is either empty or the four bytes of the bound property id. For an item
    // without data the reader falls back on the item's own id.
    Word(b, bound ? 4 : 0);
    if (bound) Long(b, bound);
}
std::vector<uint8_t> Template(int width = 160)
{
    std::vector<uint8_t> b;
    Long(b, 0x80C80080);
    Long(b, 0);
    // This count has to match the number of Item calls below.
    Word(b, 4);
    for (int v : {0, 0, width, 60}) Word(b, uint32_t(v));
    Word(b, 0);  // menu
    Word(b, 0);  // class
    for (const char* c = "Options"; *c; ++c) Word(b, uint8_t(*c));
    Word(b, 0);
    Item(b, 0x50810080, 4, 4, 100, 12, kEdit, 0x81, "", 0);
    Item(b, 0x50010003, 4, 20, 100, 12, kCheck, 0x80, "Flag", kFlag);
    Item(b, 0x50010001, 4, 40, 40, 14, 1, 0x80, "OK", 0);
    Item(b, 0x50010000, 50, 40, 40, 14, 2, 0x80, "Cancel", 0);
    return b;
}

// The blobs of the build's English language module with the test dialog added, so that the
// framework's texts (the dialog font, the component's languages) are there too.
std::vector<W32ResourceBlob> LanguageWithTemplate()
{
    char exe[PATH_MAX] = {};
    // readlink writes no closing zero; the cleared buffer and the size reduced by one provide it.
    EXPECT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string path = exe;
    // The module is looked for relative to the test program, so the program has to stay in its
    // place in the build tree.
    path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    // Reads four bytes, low byte first. Beyond the end it answers 0, so a missing or short file
    // yields a count of 0 and no reading outside the vector. The top byte is widened before its
    // shift, as it would not fit a signed int.
    auto u32 = [&](size_t at) {
        return at + 4 <= bytes.size() ? uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
                                            uint32_t(bytes[at + 3]) << 24
                                      : 0u;
    };
    std::vector<W32ResourceBlob> blobs;
    uint32_t count = u32(8);
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = W32_RESOURCE_HEADER_SIZE + i * W32_RESOURCE_ENTRY_SIZE;
        uint32_t offset = u32(entry + 8), size = u32(entry + 12);
        // The sum is made in 64 bits, so a large offset and size cannot wrap round and pass the
        // check.
        if (offset + uint64_t(size) > bytes.size()) break;
        blobs.push_back(
            {u32(entry), u32(entry + 4), {bytes.begin() + offset, bytes.begin() + offset + size}});
    }
    // Checked before the test's own dialogs are added; afterwards the list could not be empty and
    // a missing module would go unnoticed.
    EXPECT_GT(blobs.size(), 0u);
    blobs.push_back({RT_DIALOG, kDialog, Template()});
    blobs.push_back({RT_DIALOG, kWideDialog, Template(2000)});
    return blobs;
}

// The injected input of one run, given once the dialog's loop waits.
class Driver final : public TKcTask {
public:
    explicit Driver(std::function<void()> act) : TKcTask("Driver", nullptr, 200, 0, 1, kTKModeBase), act(act)
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        act();
        // The task destroys itself after one run, so nothing keeps a pointer to it and nothing may
        // use its members after this line.
        TKTaskDestroy(this);
    }
    std::function<void()> act;
};

// Aims at the middle of the window in screen coordinates. The input is injected and not sent, so
// it takes effect only when a message loop picks it up.
void Click(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    INT x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    W32InputMouseButton(W32_BUTTON_LEFT, true, x, y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, x, y);
}

class Dialogs : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        TKUndoCreate();
        // Cleared first, so that no table from an earlier test is registered when this one is
        // added.
        TKResetMemberRegistry();
        TKRegisterToolTable(kGroup, &kTool);
        path = ScratchRoot() + "/dialog.res";
        // The dialog pack goes through a real file and a module made up for the test. The module
        // becomes the main one before the application starts, so that the framework finds its
        // texts and the dialogs there.
        ASSERT_TRUE(W32WriteResourceFile(LanguageWithTemplate(), path));
        module = W32RegisterModule("DLGTEST.DLL", nullptr, 0);
        ASSERT_TRUE(W32AttachModuleResources(module, path));
        TKSetMainModule(module);
        app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
        app->Init(0);
        target = new (kTKAllocUnmanaged, kTKGeneralPool) Target;
    }
    void TearDown() override
    {
        // Roughly the reverse of SetUp: the objects and the application go first, then the
        // resources they use, and the file after the module attached to it.
        delete target;
        W32TestPump();
        TKPanelManagerEnd();
        app->scheduler->idle = nullptr;
        delete app;
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(module);
        unlink(path.c_str());
        TKResetMemberRegistry();
        TKUndoTerminate();
        WindowTest::TearDown();
    }
    // The table gives items 1 and 2 the numbers 7 and 0, and item 3 the text "old". The arrays are
    // static because they are passed by pointer and the dialog outlives this call.
    UIMScDialog* Open(uint16_t style = kTKDlgModal, uint16_t id = kDialog)
    {
        static const TKDlgValueEntry entries[] = {{2, 7}, {2, 0}, {1, 0}};
        static const char* const texts[] = {nullptr, nullptr, "old"};
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            UIMScDialog(nullptr, target, 0, id, TKDlgValueTable{3, entries, texts}, style, 0);
    }
    // Runs the dialog with the input that act injects; answers its end code.
    uint16_t Run(UIMScDialog* dialog, std::function<void()> act, uint32_t* selfEnded = nullptr)
    {
        // The driver has to be queued before the loop starts, since the next call returns only
        // when the dialog has ended. Lambdas may therefore capture the test's locals by reference.
        new (kTKAllocUnmanaged, kTKGeneralPool) Driver(act);
        return UIMScDialogRunModal(dialog, kTKEndCodeNone, selfEnded);
    }
    static std::string Text(const TKValue* v) { return TKValueText(v) ? TKValueText(v) : ""; }

    TestAppl* app = nullptr;
    Target* target = nullptr;
    uint32_t module = 0;
    std::string path;
};

TEST_F(Dialogs, TheTemplatesControlsShowTheItemValueAndTheBoundProperty)
{
    UIMScDialog* dialog = Open();
    ASSERT_NE(dialog->iface.client, nullptr);
    HWND edit = GetDlgItem(dialog->nativeWindow, kEdit);
    HWND check = GetDlgItem(dialog->nativeWindow, kCheck);
    ASSERT_TRUE(edit && check);
    std::string shown;
    bool checked = false;
    // The controls are read from inside the loop, while the dialog is running. Escape then ends
    // it; without that key Run would not return.
    Run(dialog, [&] {
        char text[16] = {};
        GetWindowTextA(edit, text, sizeof text);
        shown = text;
        checked = SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
        W32InputKey(VK_ESCAPE, true);
        W32InputKey(VK_ESCAPE, false);
    });
    EXPECT_EQ(shown, "old");
    EXPECT_TRUE(checked);
    delete dialog;
}

TEST_F(Dialogs, TypedTextAndEnterStoreTheItemsAndEndWithOk)
{
    UIMScDialog* dialog = Open();
    // The 9 is a marker: the expected 0 has to be written by the run.
    uint32_t self = 9;
    // The carriage return at the end acts as Enter and presses OK, whose id 1 is the end code. The
    // result is "new" alone, so the typing replaced the old text.
    uint16_t code = Run(
        dialog, [] { W32InputText("new\r"); }, &self);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(self, 0u);
    EXPECT_EQ(Text(dialog->ItemValue(kEdit)), "new");
    EXPECT_EQ(target->flag, 1u);  // the check box stayed checked
    EXPECT_FALSE(dialog->Visible());
    delete dialog;
}

TEST_F(Dialogs, ClicksChangeTheBoundPropertyAndPressOk)
{
    UIMScDialog* dialog = Open();
    HWND check = GetDlgItem(dialog->nativeWindow, kCheck);
    HWND ok = GetDlgItem(dialog->nativeWindow, 1);
    uint16_t code = Run(dialog, [&] {
        Click(check);
        Click(ok);
    });
    EXPECT_EQ(code, 1);
    // The flag starts at 1, so one click on the check box and OK bring it to 0, while the
    // untouched text stays as it was.
    EXPECT_EQ(target->flag, 0u);
    EXPECT_EQ(Text(dialog->ItemValue(kEdit)), "old");
    delete dialog;
}

TEST_F(Dialogs, CancelAndEscapeLeaveEveryValueAlone)
{
    // One round ends by Escape and one by a click on Cancel. Both type text first, and the mouse
    // round also toggles the check box, so there are pending changes to throw away.
    for (bool mouse : {false, true}) {
        UIMScDialog* dialog = Open();
        HWND cancel = GetDlgItem(dialog->nativeWindow, 2);
        HWND check = GetDlgItem(dialog->nativeWindow, kCheck);
        uint16_t code = Run(dialog, [&] {
            W32InputText("changed");
            if (mouse) {
                Click(check);
                Click(cancel);
            } else {
                W32InputKey(VK_ESCAPE, true);
                W32InputKey(VK_ESCAPE, false);
            }
        });
        EXPECT_EQ(code, 2) << mouse;
        EXPECT_EQ(Text(dialog->ItemValue(kEdit)), "old") << mouse;
        EXPECT_EQ(target->flag, 1u) << mouse;
        delete dialog;
    }
}

TEST_F(Dialogs, TheSystemCloseMakesTheDialogSelfEndingAndDlgDeleteClosesIt)
{
    UIMScDialog* dialog = Open();
    UIMScDialog* cell = dialog;
    // holder points at a variable outside the dialog that is set to null when the dialog is
    // deleted. That is how the test can see the deletion without touching the dialog.
    dialog->holder = &cell;
    uint32_t self = 0;
    HWND window = dialog->nativeWindow;
    Run(
        dialog, [&] { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }, &self);
    EXPECT_EQ(self, 1u);
    ASSERT_NE(dialog->deleteTask, nullptr);
    TKcTask* task = dialog->deleteTask;
    dialog->EndDialog(0);  // a second end while "DlgDelete" is pending makes no second task
    EXPECT_EQ(dialog->deleteTask, task);
    // This pass runs the pending delete task, so dialog must not be used after it.
    TKSchedulerDispatch(app->scheduler, 0, 0);
    EXPECT_EQ(cell, nullptr);  // deleted by the task, which cleared the outside cell
}

TEST_F(Dialogs, DeleteAtOnceEndsWithoutATask)
{
    UIMScDialog* dialog = Open(kTKDlgModal | kTKDlgDeleteAtOnce);
    UIMScDialog* cell = dialog;
    dialog->holder = &cell;
    HWND window = dialog->nativeWindow;
    // The dialog is already gone when Run returns, so the test reads cell and neither uses nor
    // deletes the dialog.
    Run(dialog, [&] { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(cell, nullptr);
}

void PressEnter()
{
    W32InputKey(VK_RETURN, true);
    W32InputKey(VK_RETURN, false);
}

// CanEnd refuses the first OK and queues the next press, so the dialog runs again until a
// second OK.
class Picky : public UIMScDialog {
public:
    using UIMScDialog::UIMScDialog;
    uint32_t CanEnd(TKValue*, uint16_t code) override
    {
        // The first OK raises gAsked to 1 and is refused, after the next Enter has been queued;
        // the second raises it to 2 and is accepted. Other codes are refused without being
        // counted.
        if (code == 1 && ++gAsked > 1) return 1;
        new (kTKAllocUnmanaged, kTKGeneralPool) Driver(PressEnter);
        return 0;
    }
    // Static, so that the count can be read after the run without the dialog. The test has to
    // reset it first.
    static inline int gAsked = 0;
};

TEST_F(Dialogs, RunUntilAcceptedKeepsTheDialogWhileCanEndRefuses)
{
    static const TKDlgValueEntry entries[] = {{2, 0}, {2, 0}, {1, 0}};
    auto* dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
        Picky(nullptr, target, 0, kDialog, TKDlgValueTable{3, entries, nullptr}, kTKDlgModal, 0);
    Picky::gAsked = 0;
    new (kTKAllocUnmanaged, kTKGeneralPool) Driver(PressEnter);
    EXPECT_EQ(UIMScDialogRunUntilAccepted(dialog), 1);
    EXPECT_EQ(Picky::gAsked, 2);
}

TEST_F(Dialogs, DialogUnitsAreTwelfthsAndTwentyFourthsOfTheCell)
{
    auto* dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcNewDialog(nullptr, nullptr, "Units", 0, 0, 120, 96, 10, "Sans", kTKDlgDialogUnits, 0);
    RECT client{};
    GetClientRect(dialog->nativeWindow, &client);
    // Without this check a cell size of 0 would let the next two comparisons pass on an empty
    // window.
    EXPECT_GT(dialog->cellWidth, 0);
    // 120 units across are 120 / 12 = 10 cells, and 96 units down are 96 / 24 = 4 cells.
    EXPECT_EQ(client.right, 10 * dialog->cellWidth);
    EXPECT_EQ(client.bottom, 4 * dialog->cellHeight);
    delete dialog;
}

TEST_F(Dialogs, ValueTableTypesGiveTheirValuesAndOthersAnEmptyValue)
{
    // Type 3 keeps the low 16 bits, so 0x12345 reads as 0x2345. The unknown type 7 still gives a
    // value, but an empty one; an id past the table, such as 5, gives null.
    static const TKDlgValueEntry entries[] = {{2, 5}, {3, 0x12345}, {5, 1}, {7, 9}};
    auto* dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
        UIMScDialog(nullptr, target, 0, kDialog, TKDlgValueTable{4, entries, nullptr}, kTKDlgModal, 0);
    EXPECT_EQ(dialog->ItemValue(1)->type, 2);
    EXPECT_EQ(TKValueLong(dialog->ItemValue(1)), 5);
    EXPECT_EQ(TKValueLong(dialog->ItemValue(2)), 0x2345);
    EXPECT_EQ(dialog->ItemValue(3)->type, 5);
    EXPECT_EQ(dialog->ItemValue(4)->type, 0);
    EXPECT_TRUE(dialog->ItemValue(4)->flags & kTKValEmpty);
    EXPECT_EQ(dialog->ItemValue(5), nullptr);
    EXPECT_EQ(dialog->ItemValue(0x80 | 1), nullptr);  // the full id: 129 is not item 1
    delete dialog;
}

TEST_F(Dialogs, ItemValuesOfATableWithIdsAreKeptByTheFullId)
{
    // 101 and 229 share their low seven bits; each keeps its own value.
    static const TKDlgValueEntry entries[] = {{2, 7}, {2, 8}};
    static const uint16_t ids[] = {101, 229};
    auto* dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
        UIMScDialog(nullptr, target, 0, kDialog, TKDlgValueTable{2, entries, nullptr, ids}, kTKDlgModal, 0);
    ASSERT_NE(dialog->ItemValue(101), nullptr);
    ASSERT_NE(dialog->ItemValue(229), nullptr);
    EXPECT_EQ(TKValueLong(dialog->ItemValue(101)), 7);
    EXPECT_EQ(TKValueLong(dialog->ItemValue(229)), 8);
    // With ids in the table the position no longer counts: the first entry answers to 101 and not
    // to 1.
    EXPECT_EQ(dialog->ItemValue(1), nullptr);
    EXPECT_NE(dialog->ItemValue(229 & 0x7F), dialog->ItemValue(229));
    delete dialog;
}

TEST_F(Dialogs, AModelessDialogsRegistrationEnablesThenDisablesTheHostsAndAModalOneSaysNothing)
{
    using Heard = std::vector<std::pair<uint32_t, uintptr_t>>;
    for (uint16_t style : {uint16_t(0), uint16_t(kTKDlgModal)}) {
        // The listener has to exist before Open, as the notices come while the dialog is being
        // made. They are compared before the deletion, so anything said then is not counted.
        TestHubListener hub;
        UIMScDialog* dialog = Open(style);
        // The notices carry the address of the TKcDialogIface base as a number, so the cast to
        // that base has to come before the conversion.
        const uintptr_t part = uintptr_t(static_cast<TKcDialogIface*>(&dialog->iface));
        EXPECT_EQ(hub.heard,
                  style ? Heard{} : (Heard{{kTKNoticeHostsEnable, part}, {kTKNoticeHostsDisable, part}}))
            << style;
        delete dialog;
    }
}

TEST_F(Dialogs, TheRequestPartRefusesUnknownCodesAndDefersCommands)
{
    UIMScDialog* dialog = Open();
    TKcDlgRequestPart& part = dialog->iface.requests;
    // Code 24 is refused outright: both the return value and handled stay 0. Code 2 is taken even
    // with no argument block.
    TKDlgRequest outside{24, nullptr, 0};
    EXPECT_EQ(part.Dispatch(&outside), 0u);
    EXPECT_EQ(outside.handled, 0u);
    TKDlgRequest none{2, nullptr, 0};
    EXPECT_EQ(part.Dispatch(&none), 1u);
    EXPECT_EQ(none.handled, 1u);
    std::vector<int32_t> seen;
    app->onCommand = [&](uint32_t, TKValue* args, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) seen.push_back(TKValueLong(&args[i]));
    };
    // The first argument is the command number and the rest are passed on to it, so the command
    // 0x0301 arrives with the single value 42.
    TKDlgArgument args[] = {{1, 0x0301, nullptr}, {1, 42, nullptr}};
    TKDlgArgBlock block{0, 2, args, 0};
    TKDlgRequest defer{14, &block, 0};
    EXPECT_EQ(part.Dispatch(&defer), 1u);
    EXPECT_TRUE(app->commands.empty());  // queued, not run
    // The command may need more than one pass of the scheduler. The limit of five makes a lost
    // command fail the test instead of hanging it.
    for (int pass = 0; pass < 5 && app->commands.empty(); ++pass) TKSchedulerDispatch(app->scheduler, 0, 0);
    EXPECT_EQ(app->commands, std::vector<uint32_t>{0x0301});
    EXPECT_EQ(seen, std::vector<int32_t>{42});
    delete dialog;
}

// A calculation document of the tests: found by its name.
class CalcDoc : public TKcNRoot {
public:
    CalcDoc() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    // Answering this trait lets the object pass as a calculation document when the dialog looks
    // one up by name.
    void* CastTo(TKClassId id) override { return id == kCETraitRangeNamesOf ? this : TKcNRoot::CastTo(id); }
};
// Global because the lookup below is a lambda without captures, given as a plain function, and so
// cannot reach the test's locals.
CalcDoc* gCalc = nullptr;

TEST_F(Dialogs, TheRequestPartFindsObjectsAndDocumentsForTheComponent)
{
    CalcDoc calc;
    gCalc = &calc;
    TKConvertServices services{};
    services.findDocument = [](TKcObject*, const char* name) -> TKcObject* {
        return std::string(name) == "BUDGET.VY4" ? gCalc : nullptr;
    };
    // The table is a local variable, so it has to be withdrawn before the test returns.
    TKSetConvertServices(&services);
    UIMScDialog* dialog = Open();
    TKcDlgRequestPart& part = dialog->iface.requests;
    auto run = [&](uint32_t code, std::vector<TKDlgArgument> args) {
        // The result starts at -1, so an expected 0 shows that the part really answered.
        TKDlgArgBlock block{-1, uint8_t(args.size()), args.data(), 0};
        TKDlgRequest request{code, &block, 0};
        EXPECT_EQ(part.Dispatch(&request), 1u) << code;
        EXPECT_EQ(request.handled, 1u) << code;
        return block.result;
    };
    EXPECT_EQ(run(1, {{1, 4, nullptr}, {1, 1234, nullptr}}), 1234);  // argument 2 itself
    EXPECT_EQ(run(1, {{1, 1, nullptr}, {2, 0, "Flag"}}), 0);  // a long, not an object
    EXPECT_EQ(run(21, {{2, 0, "BUDGET.VY4"}}), intptr_t(static_cast<TKcObject*>(&calc)));
    EXPECT_EQ(run(21, {{2, 0, "OTHER.VY4"}}), 0);
    // Counted just before the call with code 8, so that the growth by one belongs to that call and
    // not to the lookups above.
    const size_t held = dialog->iface.held.size();
    EXPECT_EQ(run(8, {{2, 0, "BUDGET.VY4"}}), intptr_t(static_cast<TKcObject*>(&calc)));
    EXPECT_EQ(dialog->iface.held.size(), held + 1);  // kept while the dialog lives
    EXPECT_EQ(run(20, {}), 0);  // no active worksheet
    // The dialog goes while calc still exists, because it has been holding it since code 8.
    delete dialog;
    TKSetConvertServices(nullptr);
    gCalc = nullptr;
}

// A named object of the tests, listed by its name.
class Named : public TKcNRoot {
public:
    explicit Named(const char* name) : TKcNRoot(nullptr), name(name) { TKConstructed(this, 0); }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", name); }
    const char* name;
};

// Copies the bytes because offsets need not be aligned: the child count of the first grid row lies
// at 36 + 2 + 20 = 58.
uint32_t Word32(const std::vector<char>& b, size_t at)
{
    uint32_t w = 0;
    std::memcpy(&w, b.data() + at, 4);
    return w;
}

TEST_F(Dialogs, ListItemsGetComponentListsOfCollectionsAndOfAnObjectAndGiveThemBack)
{
    UIMScDialog* dialog = Open();
    // The same kind of control serves for both halves: a collection becomes one entry per item, an
    // object without children a single entry of its own.
    const TKQControl control{0, 600, kTKCtlList, false, false, nullptr};
    TKCollection c(0, 0);
    TKCollectionAdd(&c, "North", 7, kTKItemSelected, 0);
    TKCollectionAdd(&c, "South", 0, 0, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uintptr_t(&c), kTKValCollection);
    TKQItem item(control, 0);
    TKDlgPutItemValue(&dialog->iface, &item, &value);
    ASSERT_NE(item.list, nullptr);
    ASSERT_EQ(item.list->entries.size(), 2u);
    EXPECT_EQ(item.list->entries[0].text, "North");
    EXPECT_EQ(item.list->entries[0].value, 7);
    EXPECT_EQ(item.list->entries[0].flags, uint32_t(kTKItemSelected | 1));
    // Takes the local collection out of the value, so that setting or clearing the value later
    // cannot reach c.
    value.payload = 0;

    // Read back: selected gives 257, selected and expanded 2049, marked adds 4.
    item.list->entries[1].flags = kTKItemSelected | kTKItemExpanded | kTKItemMarked;
    TKValue back;
    TKDlgReadItemValue(&item, &back, 0);
    ASSERT_EQ(back.type, kTKValCollection);
    auto* read = reinterpret_cast<TKCollection*>(back.payload);
    ASSERT_EQ(read->Count(), 2u);
    EXPECT_STREQ(read->Item(1)->name, "South");
    EXPECT_EQ(read->Item(0)->itemFlags, 257);
    EXPECT_EQ(read->Item(1)->itemFlags, 2049 + 4);
    TKValueClear(&back);  // owned: the collection goes with it

    Named budget("Budget");
    TKValueSet(&value, uintptr_t(static_cast<TKcObject*>(&budget)), kTKValObject);
    const size_t held = dialog->iface.held.size();
    TKQItem objects(control, 0);
    TKDlgPutItemValue(&dialog->iface, &objects, &value);
    ASSERT_NE(objects.list, nullptr);
    ASSERT_EQ(objects.list->entries.size(), 1u);  // without children: the object itself
    EXPECT_EQ(objects.list->entries[0].text, "Budget");
    EXPECT_EQ(objects.list->entries[0].value, intptr_t(static_cast<TKcObject*>(&budget)));
    EXPECT_EQ(dialog->iface.held.size(), held + 1);
    TKValueClear(&value);
    delete dialog;
}

TEST_F(Dialogs, CollectionRangesAndColumnsFillListBuffersAfterTellingTheirSize)
{
    TKCollection a(0, 0), b(0, 0);
    for (const char* n : {"A", "B", "C"}) TKCollectionAdd(&a, n, 1, 0, 0);
    for (const char* n : {"x", "y"}) TKCollectionAdd(&b, n, 2, 0, 0);
    const TKQControl control{0, 600, kTKCtlList, false, false, nullptr};
    // With a size of 0 the fill writes no list but reports what it needs: 36 bytes of header and,
    // for each of two rows, one letter, its zero and 28 bytes, 96 in all. The second item is then
    // made with exactly that size.
    TKQItem sized(control, 0);
    TKDlgFillCollectionRange(&sized, &a, 1, 2);
    EXPECT_EQ(sized.needed, 36u + 2 * (1 + 1 + 28));
    TKQItem range(control, sized.needed);
    TKDlgFillCollectionRange(&range, &a, 1, 2);
    EXPECT_EQ(Word32(range.buffer, 0), kTKDlgListPlain);
    EXPECT_EQ(Word32(range.buffer, 8), 2u);
    EXPECT_STREQ(range.buffer.data() + 36, "B");
    // A missing collection is reported through noData even though there is room in the buffer.
    TKQItem none(control, 64);
    TKDlgFillCollectionRange(&none, nullptr, 0, 0);
    EXPECT_TRUE(none.noData);

    // Rows pair the collections item by item and stop with the shorter one: A with x and B with y,
    // while C is left out. The cells of a row follow each other, so x lies 30 bytes after A.
    const TKCollection* columns[] = {&a, &b};
    TKQItem grid(control, 36 + 4 * 30);
    TKDlgFillColumns(&grid, columns, 2);
    EXPECT_EQ(Word32(grid.buffer, 0), kTKDlgListColumns);
    EXPECT_EQ(Word32(grid.buffer, 8), 4u);  // two rows of two columns
    EXPECT_EQ(Word32(grid.buffer, 32), 2u);
    // The first row: "A" with children 1 (a column follows), then "x" with 0.
    EXPECT_STREQ(grid.buffer.data() + 36, "A");
    EXPECT_EQ(Word32(grid.buffer, 36 + 2 + 20), 1u);
    EXPECT_STREQ(grid.buffer.data() + 36 + 30, "x");
    EXPECT_EQ(Word32(grid.buffer, 36 + 30 + 2 + 20), 0u);
}

// A counted object that tells when its last reference goes.
class Held : public TKcRefCountObj {
public:
    explicit Held(bool* gone) : gone(gone) { TKConstructed(this, 0); }
    // The flag has to be set before the object deletes itself, since the pointer to it is a
    // member.
    void LastRelease(uint16_t) override
    {
        *gone = true;
        delete this;
    }
    bool* gone;
};

TEST_F(Dialogs, DestroyingAHostReleasesEveryObjectItHeld)
{
    UIMScDialog* dialog = Open();
    bool gone = false;
    auto* held = new (kTKAllocUnmanaged, kTKGeneralPool) Held(&gone);
    // The test takes a reference of its own and gives it up after the dialog has taken one. The
    // object surviving that release proves that the dialog counts its own reference.
    held->AddRef(0);
    TKDlgHoldObject(&dialog->iface, held);
    held->Release(0);
    EXPECT_FALSE(gone);
    delete dialog;
    EXPECT_TRUE(gone);
}

TEST_F(Dialogs, ValueStatesFollowTheFlagsInTheirOrder)
{
    // The pairs show which flag wins: 0x10 goes before 0x40, 0x40 before 0x20, and 0x08 before
    // 0x04. With no flag set the state is 2.
    const struct {
        uint8_t flags;
        uint32_t state;
    } cases[] = {{0x10 | 0x40, 5}, {0x40 | 0x20, 1}, {0x20, 5}, {0x08 | 0x04, 4}, {0x04, 3}, {0, 2}};
    for (const auto& c : cases) EXPECT_EQ(TKDlgValueState(c.flags), c.state) << int(c.flags);
}

// Needs no fixture, because reading a template works on the bytes alone.
TEST(DialogTemplates, ItemsCarryTheirBoundIdsAndEveryCutTemplateIsRefused)
{
    const std::vector<uint8_t> bytes = Template();
    TKQTemplate dialog;
    ASSERT_TRUE(TKQReadTemplate(bytes.data(), bytes.size(), &dialog));
    ASSERT_EQ(dialog.items.size(), 4u);
    EXPECT_EQ(dialog.items[0].bound, kEdit);  // unbound: its own id
    EXPECT_EQ(dialog.items[1].bound, kFlag);
    EXPECT_EQ(dialog.items[1].title, "Flag");
    EXPECT_STREQ(TKQClassOfOrdinal(dialog.items[3].classOrdinal), "BUTTON");
    // Tries each length from 0 to one byte short of the whole. The same dialog object is reused,
    // so the item count also shows that the four items of the good read do not survive a refused
    // one.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(size));
        EXPECT_FALSE(TKQReadTemplate(cut.data(), cut.size(), &dialog)) << size;
        EXPECT_LT(dialog.items.size(), 4u) << size;
    }
}

}  // namespace

namespace {

// The screen of the headless display is 1024 by 768.
TEST_F(Dialogs, TheFirstShowTakesTheTitleAndCentresTheDialogAThirdDownTheScreen)
{
    UIMScDialog* dialog = Open(0);
    dialog->Show(1);
    EXPECT_STREQ(dialog->title, "Options");
    char shown[32] = {};
    GetWindowTextA(dialog->nativeWindow, shown, sizeof shown);
    EXPECT_STREQ(shown, "Options");
    ASSERT_GT(dialog->width, 0);
    // The position depends on the size the dialog really got. One 300 high, for example, would
    // start at (768 - 300) / 3 = 156.
    EXPECT_EQ(dialog->x, (1024 - dialog->width) / 2);
    EXPECT_EQ(dialog->y, (768 - dialog->height) / 3);
    // The native window is asked as well, since the fields alone would not show that it was moved.
    RECT r{};
    GetWindowRect(dialog->nativeWindow, &r);
    EXPECT_EQ(r.left, dialog->x);
    EXPECT_EQ(r.top, dialog->y);
    delete dialog;
}

TEST_F(Dialogs, AGivenPositionIsKeptAndAGivenXAloneKeepsOnlyX)
{
    struct Case {
        uint8_t given;
        int32_t x, y;
        bool centredAcross, centredDown;
    } cases[] = {
        {kTKDlgXGiven | kTKDlgYGiven, 10, 20, false, false},
        {kTKDlgXGiven, 10, 20, false, true},
        {kTKDlgYGiven, 10, 20, true, false},
    };
    for (const Case& c : cases) {
        UIMScDialog* dialog = Open(0);
        dialog->placement |= c.given;
        dialog->x = c.x;
        dialog->y = c.y;
        dialog->Show(1);
        EXPECT_EQ(dialog->x, c.centredAcross ? (1024 - dialog->width) / 2 : c.x);
        EXPECT_EQ(dialog->y, c.centredDown ? (768 - dialog->height) / 3 : c.y);
        delete dialog;
    }
}

TEST_F(Dialogs, ADialogWiderThanTheScreenStartsAtItsLeftEdge)
{
    UIMScDialog* dialog = Open(0, kWideDialog);
    dialog->Show(1);
    // At this width (1024 - width) / 2 is zero or negative, which would hide the left edge; x is
    // held at 0 while y follows the usual rule.
    EXPECT_GE(dialog->width, 1024);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, (768 - dialog->height) / 3);
    delete dialog;
}

}  // namespace
