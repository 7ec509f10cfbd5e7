// Range fields: a typed range accepted and a text that names no range refused with its
// report, pointing begun when the focus arrives and the field following the selection to the
// owner, Backspace and Delete over the whole text, F3 swallowed with modifiers, and Enter
// reaching the field outside the collapsed range dialog.
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/windows/wintest.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// A range of the test services: its address text.
class TestRange : public TKcRefCountObj {
public:
    explicit TestRange(std::string text) : text(std::move(text)) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override { return id == kSHTraitRange ? this : TKcRefCountObj::CastTo(id); }
    // The object frees itself with its last reference, so nobody deletes a range directly. Whoever
    // holds one calls Release.
    void LastRelease(uint16_t) override { delete this; }
    std::string text;
};

std::string gSelection;  // the current selection's address, empty for none

// An address: letters then digits, optionally "..", letters and digits again.
bool IsAddress(const std::string& t)
{
    // Moves i over one cell and tells whether it had at least one letter and one digit. In
    // "B2..C5" the first call stops at 2, the dots take i to 4 and the second call ends at 6, the
    // length of the text. "hello" fails, as no digit follows the letters. The casts are needed
    // because isalpha and isdigit are undefined for negative characters.
    auto cell = [&](size_t& i) {
        size_t a = i;
        while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
        size_t b = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        return b > a && i > b;
    };
    size_t i = 0;
    if (!cell(i)) return false;
    if (i == t.size()) return true;
    if (t.compare(i, 2, "..") != 0) return false;
    i += 2;
    // The cell has to be read first, since it moves i to the place compared with the end. Anything
    // left over, as in "A1..B2C", refuses the text.
    return cell(i) && i == t.size();
}

// Hands out the range with one reference already taken, which the receiver must release.
TKcRefCountObj* Counted(std::string text)
{
    auto* r = new (kTKAllocUnmanaged, kTKGeneralPool) TestRange(std::move(text));
    r->AddRef(0);
    return r;
}

// These services decide what counts as a range in this file. An address gives a new counted range
// and other text gives null. The current selection is read from gSelection at the time of the
// call, so a test can change it between two steps. The text service cuts an address that does not
// fit into size.
const TKRangeFieldServices kServices = {
    .resolve = [](const char* text) -> TKcRefCountObj* { return IsAddress(text) ? Counted(text) : nullptr; },
    .text =
        [](TKcObject* range, char* out, uint32_t size, bool) {
            std::snprintf(out, size, "%s", static_cast<TestRange*>(range)->text.c_str());
            return true;
        },
    .current = []() -> TKcRefCountObj* { return gSelection.empty() ? nullptr : Counted(gSelection); },
};

// The owner of the fields: records what the fields tell it.
class Owner final : public TKcDialogIface {
public:
    explicit Owner(TKcWindow* host) : host(host) {}
    void PointingStarted(void*, uint32_t) override { said.push_back("start"); }
    void PointingEnded(void*, uint32_t) override { said.push_back("end"); }
    uint32_t TextChanged(TKcWindow* edit) override
    {
        char text[64] = {};
        GetWindowTextA(edit->nativeWindow, text, sizeof text);
        said.push_back(std::string("text ") + text);
        return 1;
    }
    TKcWindow* HostWindow() override { return host; }
    // Borrowed: the fixture deletes the host, after the owner.
    TKcWindow* host;
    std::vector<std::string> said;
};

std::vector<std::pair<uint32_t, std::string>> gReports;
// Stands in for the error report hook and keeps the reports for the tests to count. A null text is
// stored as an empty one, because a std::string must not be built from a null pointer.
void Record(uint8_t, uint32_t code, const char* text, uint16_t, uint8_t)
{
    gReports.push_back({code, text ? text : ""});
}

class RangeFields : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        language = new TestLanguage;
        reportServices.appExists = [] { return true; };
        TKSetReportServices(&reportServices);
        TKSetRangeFieldServices(&kServices);
        // The hook found here is put back in TearDown, so reports of later tests do not land in
        // gReports. That list and gSelection are globals and outlive the fixture, hence the
        // clearing below.
        previous = TKSetErrorReportHook(Record);
        gReports.clear();
        gSelection.clear();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 100);
        // A second edit control without a proxy, free for the test that lets the dialog code make
        // one. The fixture creates and destroys both controls itself.
        other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 50, 200, 20, host->nativeWindow, 0,
                                0, 0);
        field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, host->nativeWindow, 0,
                                0, 0);
        owner = new Owner(host);
        // The proxy is laid over an existing control. 101 is the control id and 7 the item id
        // under which the owner's lookups find it.
        proxy = TKRgEditCreate(owner, field, 101, 7, kTKRgPlatformText);
    }
    void TearDown() override
    {
        // The proxy goes first, while its owner and its control still exist: removing and deleting
        // it during pointing still tells the owner "end". Some tests count on this and leave the
        // pointing on.
        TKRgEditRemove(owner, proxy);
        delete proxy;
        delete owner;
        DestroyWindow(field);
        DestroyWindow(other);
        delete host;
        TKSetErrorReportHook(previous);
        TKSetRangeFieldServices(nullptr);
        // The report services are a member of this fixture, so the pointer to them must not stay
        // registered after the test.
        TKSetReportServices(nullptr);
        delete language;
        WindowTest::TearDown();
    }
    std::string FieldText()
    {
        char text[64] = {};
        GetWindowTextA(field, text, sizeof text);
        return text;
    }
    // Presses and releases a key through the input layer, then pumps, so the key has been handled
    // by the time the test looks at the field.
    void Type(int key)
    {
        W32InputKey(key, true);
        W32InputKey(key, false);
        W32TestPump();
    }

    TestLanguage* language = nullptr;
    TKReportServices reportServices;
    TKErrorReportHook previous = nullptr;
    TestHost* host = nullptr;
    HWND field = 0, other = 0;
    Owner* owner = nullptr;
    TKcRgEditProxy* proxy = nullptr;
};

TEST_F(RangeFields, ATypedRangeIsAcceptedAndATextThatNamesNoRangeIsRefused)
{
    SetWindowTextA(field, "B2..C5");
    // The resolved range comes with a reference that belongs to the caller, which is why the test
    // releases it after reading its text.
    TKcRefCountObj* range = TKRgEditResolve(proxy);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(static_cast<TestRange*>(range)->text, "B2..C5");
    range->Release(0);
    EXPECT_TRUE(gReports.empty());
    SetWindowTextA(field, "not a range");
    EXPECT_EQ(TKRgEditResolve(proxy), nullptr);
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0].first, 0x8000C11Bu);
}

TEST_F(RangeFields, TheFocusArrivingStartsPointingAndTheFieldFollowsTheSelection)
{
    // The selection must be set before the focus arrives, since pointing begins while that focus
    // is handled.
    gSelection = "A1";
    SetFocus(field);
    W32TestPump();
    EXPECT_TRUE(proxy->client->Pointing());
    EXPECT_EQ(owner->said, std::vector<std::string>{"start"});
    // The top bit of the active states is on for as long as a field is pointing, and the end of
    // pointing takes it off again.
    EXPECT_TRUE(TKAppActiveStates() & 0x80000000);
    gSelection = "C3..D9";
    // Changing gSelection alone tells the field nothing. This call makes it fetch the new address,
    // show it and report the text to the owner, so the owner hears "start", "text C3..D9" and
    // "end", in that order.
    TKRgEditSelectionChanged(proxy);
    EXPECT_EQ(FieldText(), "C3..D9");
    TKRgEditEndPoint(proxy, 1, 7, 0);
    EXPECT_FALSE(proxy->client->Pointing());
    EXPECT_FALSE(TKAppActiveStates() & 0x80000000);
    EXPECT_EQ(owner->said.back(), "end");
    EXPECT_EQ(owner->said[1], "text C3..D9");
}

TEST_F(RangeFields, AnUnresolvedTextOnFocusDoesNotStartPointing)
{
    // Letters without digits are no address to IsAddress. The same refusal through TKRgEditResolve
    // would leave a report.
    SetWindowTextA(field, "hello");
    SetFocus(field);
    W32TestPump();
    EXPECT_FALSE(proxy->client->Pointing());
    EXPECT_TRUE(gReports.empty());  // resolving on focus is quiet
}

TEST_F(RangeFields, BackspaceInAnEmptyFieldPointsWithTheSelectionAndNeverReachesTheField)
{
    // The pass without a selection comes first because the other one ends with pointing on.
    // Nothing in the test stops it; that happens when TearDown removes the proxy.
    for (bool selection : {false, true}) {
        gSelection = selection ? "E5" : "";
        // The flag holds back the pointing that the focus would start, so any pointing seen later
        // comes from the key. The pump runs before the flag is taken off, so the focus has been
        // dealt with by then.
        proxy->mode |= kTKRgNoAutoPoint;  // the focus arrives without pointing
        SetFocus(field);
        W32TestPump();
        proxy->mode &= ~kTKRgNoAutoPoint;
        Type(VK_BACK);
        EXPECT_EQ(proxy->client->Pointing(), selection) << selection;
        EXPECT_EQ(FieldText(), "") << selection;
    }
}

TEST_F(RangeFields, DeleteOverOneCharacterAtItsStartEmptiesTheFieldOnlyWithASelection)
{
    for (bool selection : {false, true}) {
        gSelection = selection ? "F6" : "";
        proxy->mode |= kTKRgNoAutoPoint;
        SetWindowTextA(field, "x");
        SetFocus(field);
        W32TestPump();
        // Puts the caret before the x with nothing marked. Delete would then remove the whole
        // text, which is the case the proxy takes over.
        SendMessageA(field, EM_SETSEL, 0, 0);
        proxy->mode &= ~kTKRgNoAutoPoint;
        Type(VK_DELETE);
        // Without a current selection the x stays, so the edit control's own Delete does not run
        // either.
        EXPECT_EQ(FieldText(), selection ? "" : "x") << selection;
        EXPECT_EQ(proxy->client->Pointing(), selection) << selection;
    }
}

TEST_F(RangeFields, EnterReachesAFieldOutsideTheCollapsedRangeDialogAndF3WithCtrlIsSwallowed)
{
    TKcRgEditProxy* seen = TKRgEditFindByItemId(owner, 7);
    EXPECT_EQ(seen, proxy);
    EXPECT_EQ(TKRgEditFindByControlId(owner, 101), proxy);
    EXPECT_EQ(TKRgEditFindByControlId(owner, 102), nullptr);
    EXPECT_EQ(TKRgEditGetDialog(owner), nullptr);
    // Character 13 is Enter. An answer of 0 with handled at 0 lets the message go on to the
    // control, while the F3 below gets 1 in both places and stops at the proxy.
    TKMessageRecord enter{field, WM_CHAR, 13, 0};
    EXPECT_EQ(proxy->NativeMessage(&enter), 0u);
    EXPECT_EQ(enter.handled, 0u);
    // The message record has no room for modifiers, so Ctrl is pressed through the input layer
    // before F3 is handed over. It is released at the end so that it does not stay down for later
    // tests.
    W32InputKey(VK_CONTROL, true);
    TKMessageRecord f3{field, WM_KEYDOWN, VK_F3, 0};
    EXPECT_EQ(proxy->NativeMessage(&f3), 1u);
    EXPECT_EQ(f3.handled, 1u);
    W32InputKey(VK_CONTROL, false);
    W32TestPump();
}

TEST_F(RangeFields, DestroyingAProxyWhilePointingEndsThePointingAndLeavesTheField)
{
    gSelection = "A1";
    // Pointing can also be begun directly, without the focus being in the field.
    TKRgEditBeginPoint(proxy, 0, 7, 0, nullptr, 0);
    ASSERT_TRUE(proxy->client->Pointing());
    TKRgEditRemove(owner, proxy);
    delete proxy;
    // TearDown removes and deletes a proxy, so the test has to leave a new one in place of the one
    // it deleted.
    proxy = TKRgEditCreate(owner, field, 101, 7, kTKRgPlatformText);
    EXPECT_EQ(owner->said.back(), "end");
    EXPECT_FALSE(TKAppActiveStates() & 0x80000000);
    EXPECT_TRUE(IsWindow(field));
}

TEST_F(RangeFields, TheComponentsControlGetsAProxyByItsKindAndLetsItGoWithTheClassProcedure)
{
    const uint32_t modes[][2] = {{0, 6}, {1, 2}, {2, 10}, {3, 6}, {101, 2}, {201, 2}, {102, 6}};
    for (const auto& m : modes) EXPECT_EQ(TKDlgControlMode(m[0]), m[1]) << m[0];
    // The window procedure registered for the EDIT class is kept for comparison: after the release
    // the control must be back on exactly this one.
    WNDCLASSA edit{};
    ASSERT_TRUE(GetClassInfoA(0, "EDIT", &edit));
    // Asks for a proxy of kind 2 with item id 8 on the spare control. Kind 2 stands for mode 10 in
    // the pairs above, and the proxy made here has that mode.
    TKDlgControlRecord made{0, nullptr, other, nullptr, 2, 102, 8};
    TKDlgCreateControl(owner, &made);
    ASSERT_EQ(made.done, 1u);
    ASSERT_NE(made.proxy, nullptr);
    EXPECT_EQ(made.proxy->mode, 10u);
    EXPECT_EQ(TKRgEditFindByItemId(owner, 8), made.proxy);
    gSelection = "A1";
    TKMessageRecord focus{other, WM_SETFOCUS, 0, 0};
    // The test plays the component and passes the message through the relay from the record.
    EXPECT_EQ(made.relay(made.proxy, &focus), 1u);  // the component's message reaches the pre-filter
    EXPECT_TRUE(made.proxy->client->Pointing());
    // The release comes while the proxy is still pointing. The checks after it go through the
    // owner, the control and the active states, and no longer through made.proxy.
    TKDlgReleaseRecord release{0, made.proxy};
    TKDlgReleaseControl(owner, &release);
    EXPECT_EQ(release.done, 1u);
    EXPECT_EQ(TKRgEditFindByItemId(owner, 8), nullptr);
    EXPECT_EQ(GetWindowLongA(other, GWL_WNDPROC), W32ProcToLong(edit.lpfnWndProc));
    EXPECT_FALSE(TKAppActiveStates() & 0x80000000);  // pointing ended with the proxy
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(RangeFields, PointingWithTheDialogOptionOpensTheRangeDialogThatTheEndOfPointingEnds)
{
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    app->Init(0);
    std::vector<uint32_t> opened;
    // Plays the part of the command that launches a dialog. The lambda refers to opened, so the
    // application must be deleted before that list goes out of scope, as it is at the end of the
    // test.
    app->onCommand = [&](uint32_t id, TKValue* args, uint32_t count) {
        if (id != kTKCmdLaunchModeless || count != 7) return;
        const uint32_t dialogId = uint32_t(TKValueLong(&args[0]));
        opened.push_back(dialogId);
        // With kTKDlgDeleteAtOnce the dialog is deleted when it ends, so the test never deletes
        // it.
        auto* made = new (kTKAllocUnmanaged, kTKGeneralPool)
            UIMScDialog(nullptr, nullptr, 0, dialogId, kTKDlgDeleteAtOnce, kTKFrameModeDefault, 0);
        // The seventh argument carries the new dialog back to the caller. The cast to TKcObject
        // comes before the conversion to a number, so that the stored address is that of the base
        // object.
        TKValueSet(&args[6], uintptr_t(static_cast<TKcObject*>(made)), kTKValObject);
    };
    gSelection = "A1";
    TKRgEditBeginPoint(proxy, 0, 7, 0, nullptr, kTKRgOpenDialog);
    EXPECT_EQ(opened, std::vector<uint32_t>{kTKRangeDialog});
    ASSERT_NE(proxy->link.dialog, nullptr);
    // The dialog knows the address of the pointer that refers to it. That pointer is null again
    // once the dialog has ended, so no stale address is left in the link.
    EXPECT_EQ(proxy->link.dialog->holder, &proxy->link.dialog);
    TKRgEditBeginPoint(proxy, 0, 7, 0, nullptr, kTKRgOpenDialog);  // pointing: opened again
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_NE(proxy->link.dialog, nullptr);
    TKRgEditEndPoint(proxy, 1, 7, 0);
    EXPECT_EQ(proxy->link.dialog, nullptr);  // ended, and deleted at once
    EXPECT_FALSE(proxy->client->Pointing());
    TKPanelManagerEnd();
    app->scheduler->idle = nullptr;
    delete app;
}

TEST_F(RangeFields, TheFilterWhilePointingEndsKeepsOrSwallowsByTheKey)
{
    // Each row is one event given to the filter during pointing. An answer of 1 stops the event at
    // the filter and 0 lets it go on to the field. Compare the rows in pairs: F5 alone ends
    // pointing, but with Shift it is swallowed and pointing goes on; Escape goes on with 0 unless
    // escapeOwned is set, which turns the answer into 1.
    const struct {
        const char* what;
        uint32_t kind;
        uint16_t flags, code, character, modifiers;
        bool escapeOwned, pointingAfter;
        uint32_t answer;
    } cases[] = {
        {"F2 ends pointing", kTKEventChar, kTKKeyHasCode, VK_F2, 0, 0, false, false, 1},
        {"F1 ends pointing", kTKEventChar, kTKKeyHasCode, VK_F1, 0, 0, false, false, 1},
        {"another key code ends pointing", kTKEventChar, kTKKeyHasCode, VK_F5, 0, 0, false, false, 1},
        {"a key code with Shift is swallowed", kTKEventChar, kTKKeyHasCode, VK_F5, 0, kTKModShift, false,
         true, 1},
        {"a character goes on to the field", kTKEventChar, kTKKeyHasChar, 0, 'a', 0, false, true, 0},
        {"Escape goes on", kTKEventChar, kTKKeyHasCode, VK_ESCAPE, 27, 0, false, true, 0},
        {"Escape owned by the pointing is swallowed", kTKEventChar, kTKKeyHasCode, VK_ESCAPE, 27, 0, true,
         true, 1},
        {"a press on the field ends pointing", kTKEventMouseDown, 0, 0, 0, 0, false, false, 1},
    };
    for (const auto& c : cases) {
        gSelection = "A1";
        // The focus must not start pointing here, because every case begins it explicitly a few
        // lines below.
        proxy->mode |= kTKRgNoAutoPoint;
        SetFocus(field);
        W32TestPump();
        TKRgEditBeginPoint(proxy, 0, 7, 0, nullptr, 0);
        ASSERT_TRUE(proxy->client->Pointing()) << c.what;
        if (c.escapeOwned) proxy->stateWord |= kTKRgEscapeOwned;
        TKEventRecord event(c.kind);
        event.target = proxy;
        event.modifiers = c.modifiers;
        // A mouse press has no key, so the key part is filled for character events alone.
        if (c.kind == kTKEventChar) {
            event.key.flags = c.flags;
            event.key.keyCode = c.code;
            event.key.character = c.character;
        }
        EXPECT_EQ(TKRgEditFilterEvent(proxy, &event), c.answer) << c.what;
        EXPECT_EQ(proxy->client->Pointing(), c.pointingAfter) << c.what;
        // Four of the cases leave pointing on. It is ended here so that the next case begins from
        // rest.
        if (proxy->client->Pointing()) TKRgEditEndPoint(proxy, 0, 7, 0);
        proxy->mode &= ~kTKRgNoAutoPoint;
    }
}

TEST_F(RangeFields, WhilePointingTheFieldsKeysReachTheFilterThroughTheInputStateMachine)
{
    gSelection = "A1";
    SetFocus(field);
    W32TestPump();
    ASSERT_TRUE(proxy->client->Pointing());
    // The table above calls the filter directly. Here F2 is injected as input, and the pointing
    // ends only if the key finds its way from the queue to the filter.
    Type(VK_F2);
    EXPECT_FALSE(proxy->client->Pointing());
    EXPECT_EQ(owner->said.back(), "end");
}

}  // namespace
