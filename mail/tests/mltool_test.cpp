// The mail-routing tool over a scripted provider: binding, registration in the fallback
// languages, the codes of the provider's statuses, the background check and the tool's end.
#include "mail/mail.h"

#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "shell/base/vrdlanguage.h"

#include "platform/win32/w32module.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The provider's script: the statuses its entries answer in turn (0 once they run out) and
// what it was called with.
struct Script {
    // A status is taken from the front at each registration, so {32, 0} refuses the first language
    // and accepts the second.
    std::deque<uint16_t> registerStatus;
    std::vector<std::string> languages;
    std::vector<std::string> calls;
};
// Global because the entries are plain functions without a place for a context; the fixture clears
// it before each test.
Script gScript;

// Records the language asked for, a null one as empty text, and sets the handle to 7 only on
// success. A test that finds 7 thus knows that a registration went through.
uint32_t Register(uint32_t* handle, HWND, const char* language)
{
    gScript.calls.push_back("mailRegister");
    gScript.languages.push_back(language ? language : "");
    uint16_t status = 0;
    if (!gScript.registerStatus.empty()) {
        status = gScript.registerStatus.front();
        gScript.registerStatus.pop_front();
    }
    if (status == 0) *handle = 7;
    return status;
}
// The name is a template argument, so each entry logs itself with one line of code. Such an
// argument must have static storage, hence the arrays below instead of string literals.
template <const char* Name>
uint32_t Called()
{
    gScript.calls.push_back(Name);
    return 0;
}
constexpr char kUnregister[] = "mailUnregister", kCheck[] = "mailCheck", kLogout[] = "mailLogout",
               kOther[] = "other";
uint32_t Unregister(uint32_t*) { return Called<kUnregister>(); }
uint32_t Check(uint32_t) { return Called<kCheck>(); }
uint32_t Logout(uint32_t) { return Called<kLogout>(); }
uint32_t Other() { return Called<kOther>(); }

// Puts entries of different signatures into one table. A stub must be called with the signature it
// really has; Other serves to be found by name and stands in for entries these tests do not call.
template <typename F>
FARPROC Entry(F f)
{
    return reinterpret_cast<FARPROC>(f);
}

// The fifteen entries, the first row left out by the tests of a missing entry.
const W32ModuleEntry kEntries[] = {
    {"mailRegister", 0, Entry(&Register)},    {"mailUnregister", 0, Entry(&Unregister)},
    {"mailCheck", 0, Entry(&Check)},          {"mailRead", 0, Entry(&Other)},
    {"mailSend", 0, Entry(&Other)},           {"mailSendEx", 0, Entry(&Other)},
    {"mailSendExFree", 0, Entry(&Other)},     {"mailLogin", 0, Entry(&Other)},
    {"mailLogout", 0, Entry(&Logout)},        {"mailSendDlg", 0, Entry(&Other)},
    {"mailSendDlgFree", 0, Entry(&Other)},    {"mailSetDate", 0, Entry(&Other)},
    {"mailGetDefaultUser", 0, Entry(&Other)}, {"mailQueryConfiguration", 0, Entry(&Other)},
    {"mailErrorText", 0, Entry(&Other)},
};

// The English language module of the build as the main resource module while it lives.
class EnglishTexts {
public:
    EnglishTexts()
    {
        // readlink adds no closing zero, so the buffer starts as zeros and its last byte is held
        // back.
        char exe[PATH_MAX] = {};
        EXPECT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
        std::string path = exe;
        // Cuts off the program's name and goes one directory up: /b/bin/test leads to
        // /b/bin/../resources/en/tken.dll.
        path = path.substr(0, path.rfind('/')) + "/../resources/en/tken.dll";
        module = W32RegisterModule("TKEN.DLL", nullptr, 0);
        EXPECT_TRUE(W32AttachModuleResources(module, path)) << path;
        TKSetMainModule(module);
    }
    // The module stops being the main one before it is unregistered, so the kernel does not keep
    // pointing at a module that is gone.
    ~EnglishTexts()
    {
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(module);
    }
    uint32_t module = 0;
};

bool AppExists() { return true; }

// Gives each test a new tool, an empty script and an empty list of reports. No provider exists
// until the test calls Provide, which lets a test begin without the library or with an entry left
// out.
class MailToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previous = TKSetErrorReportHook(Recorder);
        TKUndoCreate();
        TKSetReportServices(&services);
        gScript = {};
        reported.clear();
        VRDSetLanguageCode("EN");
        tool = static_cast<MailTool*>(CORVEXToolCt(0));
        ASSERT_NE(tool, nullptr);
    }
    // The tool goes first, while the provider is still registered, because its end may call the
    // provider's entries. The services and the hook are taken back before the fixture that holds
    // them is destroyed.
    void TearDown() override
    {
        delete tool;
        if (provider) W32UnregisterModule(provider);
        TKUndoTerminate();
        TKSetReportServices(nullptr);
        TKSetErrorReportHook(previous);
    }
    // Registers the table under the library name the tool looks for, without its first skip rows.
    // Provide(1) leaves 14 entries and no mailRegister.
    void Provide(size_t skip = 0)
    {
        provider = W32RegisterModule(VKMGetComponentLibraryName(kMLProviderComponent), kEntries + skip,
                                     std::size(kEntries) - skip);
    }
    static void Recorder(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags)
    {
        reported.push_back(code);
        TKQuietReportHook(severity, code, text, length, flags);
    }
    // Runs the body and returns the code it raised, or 0, so that a test can compare errors as
    // plain numbers.
    uint32_t Raised(auto&& body)
    {
        TKCaught caught = TKCatch(body);
        return caught ? caught.code : 0;
    }

    // Static because the hook is a plain function with no fixture to reach; SetUp empties it for
    // each test.
    static inline std::vector<uint32_t> reported;
    EnglishTexts language;
    TKReportServices services{.appExists = AppExists};
    TKErrorReportHook previous = nullptr;
    MailTool* tool = nullptr;
    uint32_t provider = 0;
};

TEST(MailProviderCodes, EveryStatusHasItsCode)
{
    const struct {
        uint16_t status;
        uint32_t code;
    } cases[] = {{1, 0x8025C108},  {2, 0x8025C109},  {19, 0x8025C11A}, {21, 0x8025C11B},
                 {29, 0x8025C123}, {31, 0x8025C124}, {0, 0x8025C107},  {20, 0x8025C107},
                 {30, 0x8025C107}, {32, 0x8025C107}, {600, 0x8025C107}};
    // Worked through: status 19 gives 0x8025C107 + 19 = 0x8025C11A. Status 20 has no code of its
    // own, so 21 follows directly with 11B, and after the gap at 30 status 31 gets 124. The
    // statuses without a code share 0x8025C107.
    for (const auto& c : cases) EXPECT_EQ(MLProviderErrorCode(c.status), c.code) << "status " << c.status;
}

TEST_F(MailToolTest, BindsAllFifteenEntriesOrFreesTheModule)
{
    Provide();
    ASSERT_TRUE(tool->LoadProvider());
    EXPECT_TRUE(tool->BindProvider());
    EXPECT_NE(tool->entries.mailErrorText, nullptr);
    W32UnregisterModule(provider);
    // The test has unregistered the module behind the tool's back, so the handle is cleared for
    // LoadProvider to start afresh.
    tool->providerModule = 0;
    Provide(1);  // no mailRegister
    ASSERT_TRUE(tool->LoadProvider());
    EXPECT_FALSE(tool->BindProvider());
    // A failed bind leaves nothing half done: the module handle and the entries are both cleared.
    EXPECT_EQ(tool->providerModule, 0u);
    EXPECT_EQ(tool->entries.mailRegister, nullptr);
}

TEST_F(MailToolTest, RegistersInTheFallbackLanguagesThenReportsOnce)
{
    Provide();
    ASSERT_TRUE(tool->LoadProvider() && tool->BindProvider());
    HWND window = 5;
    // The English list "EN EN" gives two languages: two refusals use them up.
    gScript.registerStatus = {32, 32};
    // The status 32 itself is not what comes out; once the languages are used up, one error stands
    // for all the refusals.
    EXPECT_EQ(Raised([&] { tool->RegisterWithFallback(&tool->providerHandle, window); }), 0x803FC14Au);
    EXPECT_EQ(gScript.languages, (std::vector<std::string>{"EN", "EN"}));
    gScript = {};
    gScript.registerStatus = {32, 0};
    EXPECT_EQ(tool->RegisterWithFallback(&tool->providerHandle, window), 0);
    EXPECT_EQ(tool->providerHandle, 7u);
    // A language without a list gives none: the provider is not asked.
    gScript = {};
    VRDSetLanguageCode("XX");
    EXPECT_EQ(Raised([&] { tool->RegisterWithFallback(&tool->providerHandle, window); }), 0x803FC14Au);
    EXPECT_TRUE(gScript.calls.empty());
    // Without a window the call returns a status and raises nothing, unlike the failure above.
    EXPECT_EQ(tool->RegisterWithFallback(&tool->providerHandle, 0), 49411);
}

TEST_F(MailToolTest, FallbackLanguagesComeOneByOne)
{
    // The index is the caller's place in the list. It moves on with each language handed out and
    // stays at 2 when the list is at its end.
    uint32_t index = 0;
    const char* first = AppNextFallbackLanguage(nullptr, &index);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "EN");
    EXPECT_NE(AppNextFallbackLanguage(nullptr, &index), nullptr);
    EXPECT_EQ(AppNextFallbackLanguage(nullptr, &index), nullptr);
    EXPECT_EQ(index, 2u);
}

// A missing library or entry ends the command with its report, as an error and not as the end
// of the process; without an active window the tool is marked failed without one.
TEST_F(MailToolTest, OpeningWithoutProviderEndsTheCommandOnly)
{
    EXPECT_EQ(Raised([&] { tool->OpenProvider(); }), uint32_t(kTKErrNotSupported));
    Provide(1);
    EXPECT_EQ(Raised([&] { tool->OpenProvider(); }), uint32_t(kTKErrNotSupported));
    // The two failures raise the same error and differ in their report: 148 for the missing
    // library, then 149 for the missing entry.
    EXPECT_EQ(reported, (std::vector<uint32_t>{0xC03FC148u, 0xC03FC149u}));
    W32UnregisterModule(provider);
    Provide();
    reported.clear();
    EXPECT_EQ(Raised([&] { tool->OpenProvider(); }), 0u);
    // The provider is complete this time, so it is the missing window that stops the opening: no
    // error, no report and no call, just the mark on the tool.
    EXPECT_EQ(tool->failed, 1u);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(gScript.calls.empty());
}

TEST_F(MailToolTest, CheckWithoutWindowNeverCallsTheProvider)
{
    Provide();
    tool->Initialise();
    ASSERT_NE(tool->checkTask, nullptr);
    EXPECT_EQ(tool->checkTask->period, kMLCheckFirstPeriod);
    // The first run moves the task from its first period to the regular one and sets its priority;
    // the second shows that this lasts.
    tool->checkTask->Run();
    tool->checkTask->Run();
    EXPECT_EQ(tool->checkTask->period, kMLCheckPeriod);
    EXPECT_EQ(tool->checkTask->priority, kMLCheckPriority);
    EXPECT_TRUE(gScript.calls.empty());
    EXPECT_TRUE(reported.empty());
}

TEST_F(MailToolTest, EndOfToolUnregistersOnlyWhatItRegistered)
{
    Provide();
    ASSERT_TRUE(tool->LoadProvider() && tool->BindProvider());
    delete tool;  // loaded, never registered: nothing is called, the module is freed
    // Cleared so that TearDown does not delete the tool a second time.
    tool = nullptr;
    EXPECT_TRUE(gScript.calls.empty());
    tool = static_cast<MailTool*>(CORVEXToolCt(0));
    ASSERT_TRUE(tool->LoadProvider() && tool->BindProvider());
    // The marks of a registered and logged-in tool are set by hand, so the list of calls holds
    // only what the tool's end does.
    tool->registered = 1;
    tool->loggedIn = 1;
    tool->userRecord = TKMemAlloc(kTKGeneralPool, kMLUserRecordBytes, kTKMemZeroFill, 0);
    delete tool;
    tool = nullptr;
    // The order counts: the log-out comes while the registration still stands.
    EXPECT_EQ(gScript.calls, (std::vector<std::string>{"mailLogout", "mailUnregister"}));
}

}  // namespace
