// Test support of the window framework: the started layer, the probes' log and painting,
// the native host window.
#include "testsupport/windows/wintest.h"

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"

#include <unistd.h>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <ostream>

namespace {

// Starts and stops the window layer around each test and supplies the probe windows, language
// module and command data that tests use. Probes append what they handle to the one list behind
// TestLog, which WindowTest clears in SetUp and TearDown. TestLight and TestHost paint themselves
// through this helper as one solid rectangle. TestLanguage and TestCommandViewData register global
// state in their constructors and take it back in their destructors, so their lifetime bounds its
// use.
void Fill(WGLHCTX ctx, int32_t width, int32_t height, uint32_t colour)
{
    WGLSetStyle(ctx, WGL_STYLE_BACKGROUND);
    WGLSetFillPattern(ctx, 1);
    WGLSetFillFGColor(ctx, WGL_COLOR_RGB | colour);
    WGLRECT all{0, 0, width, height};
    WGLRect(ctx, &all, WGL_FILL, WGL_STYLE_SELECTED);
}

}  // namespace

std::vector<TestSeen>& TestLog()
{
    static std::vector<TestSeen> log;
    return log;
}

std::string TestCaseName(const char* words)
{
    std::string name;
    // "Ctrl+A down" becomes "Ctrl_A_down". The cast is needed because isalnum is undefined for
    // negative char values.
    for (const char* p = words; *p; p++) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

void PrintTo(const TestSeen& seen, std::ostream* out)
{
    *out << "{" << seen.window << " kind " << seen.kind << " detail 0x" << std::hex << seen.detail << std::dec
         << "}";
}

uint32_t TestDetail(const TKEventRecord* e)
{
    switch (e->kind) {
    case kTKEventKeyDown:
    case kTKEventKeyUp:
        return e->key.keyCode;
    case kTKEventChar:
        // A character event without a character logs its key code with bit 16 set, so key code
        // 0x70 shows as 0x10070.
        return (e->key.flags & kTKKeyHasChar) ? e->key.character : 0x10000u | e->key.keyCode;
    case kTKEventMouseDown:
    case kTKEventMouseUp:
    case kTKEventMouseMove:
    case kTKEventDoubleClick:
        return e->mouse.buttons;
    case kTKEventActivate:
        return e->activate.active;
    case kTKEventFrameChange:
        return e->frame.change;
    case kTKEventFocus:
        return e->focus.code;
    case kTKEventNotice:
        return e->notice.classBit;
    default:
        return 0;
    }
}

uint32_t TestLight::OnPaint(TKEventRecord* e)
{
    // Seen is called for the log alone: its result is dropped, so an entry for painting in the
    // answer table has no effect.
    Seen(e);
    WGLHCTX ctx = BeginPaint(nullptr);
    Fill(ctx, width, height, fill);
    EndPaint(ctx);
    return 1;
}

TestLight* MakeLight(const char* name, TKcWindow* parent, int32_t x, int32_t y, int32_t w, int32_t h,
                     TKcWindow* owner, TKcWindow* after)
{
    auto* light = new (kTKAllocUnmanaged, kTKGeneralPool)
        TestLight(name, kTKStyleVisible | kTKStyleLightweight, parent, owner, after, uint16_t(0), x, y, w, h);
    light->CreateContext();
    return light;
}

TestHost::TestHost(const char* name, int32_t w, int32_t h)
    : TestProbe<TKcSysWindow>(name, kTKStyleVisible, nullptr, nullptr, nullptr, uint16_t(0), 100, 100, w, h)
{
    // The style and state bits go in before CreateContext so that they are in place when it runs;
    // the native window is activated after it.
    nativeStyle |= WS_POPUP;
    state |= kTKStateOwnContext;
    CreateContext();
    SetActiveWindow(nativeWindow);
}

uint32_t TestHost::OnPaint(TKEventRecord* e)
{
    Seen(e);
    WGLHCTX ctx = BeginPaint(nullptr);
    PaintBackground(ctx);
    EndPaint(ctx);
    return 1;
}

void TestHost::PaintBackground(WGLHCTX ctx) { Fill(ctx, width, height, background); }

TestLanguage::TestLanguage()
{
    char exe[PATH_MAX] = {};
    // readlink writes no terminator, so the buffer is zeroed and its last byte held back. EXPECT
    // is used because gtest's ASSERT macros cannot return from a constructor.
    EXPECT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string path = exe;
    // The executable must lie two folders below the one holding resources: /b/tests/unit/x leads
    // to /b/resources/en/tken.dll.
    path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
    module = W32RegisterModule("TKEN.DLL", nullptr, 0);
    EXPECT_TRUE(W32AttachModuleResources(module, path)) << path;
    TKSetMainModule(module);
}

TestLanguage::~TestLanguage()
{
    // The module stops being the main one and the resource layer is ended before the module itself
    // is unregistered.
    TKSetMainModule(0);
    TKResourceTerm();
    W32UnregisterModule(module);
}

namespace {

// Every class of group 0 up to the last one the window layer runs a command of, each with
// commands 0 to 4 that take no argument or one optional number.
constexpr uint32_t kCommandClasses = 0x55;
const uint32_t kOptionalNumber[] = {TKTypeWord(1, 2) | kTKTypeOptional};
const TKCommandRecord kVariants[] = {{0, 0, nullptr}, {0, 1, kOptionalNumber}};
const TKCommandEntry kCommands[] = {{"C0", 0, kVariants, 2, 0, 0},
                                    {"C1", 0, kVariants, 2, 0, 0},
                                    {"C2", 0, kVariants, 2, 0, 0},
                                    {"C3", 0, kVariants, 2, 0, 0},
                                    {"C4", 0, kVariants, 2, 0, 0}};

const TKToolTable* CommandTool()
{
    // Both tables are static because the tool table points into the vector and stays registered
    // after this call returns. The vector is const, so that pointer stays valid.
    static const std::vector<TKClassTable> classes(kCommandClasses,
                                                   TKClassTable{kCommands, 5, nullptr, 0, nullptr, 0});
    static const TKToolTable tool{uint16_t(classes.size()), classes.data()};
    return &tool;
}

}  // namespace

TestCommandViewData::TestCommandViewData() : TKcViewData(nullptr, kTKAllocUnmanaged)
{
    TKRegisterToolTable(0, CommandTool());
}

// Null removes the table for all of group 0, so a second object alive at this time would lose its
// commands.
TestCommandViewData::~TestCommandViewData() { TKRegisterToolTable(0, nullptr); }

void* TestCommandViewData::QueryIface(TKClassId id)
{
    // Accepts group 0 with index 1 to 0x55 and bit 0x20000 clear; other ids go to the base class.
    // The cast to TKcMemberIface* comes before the conversion to void*, so the pointer handed out
    // is that of the interface.
    if (TKClassGroup(id) == 0 && TKClassIndex(id) && TKClassIndex(id) <= kCommandClasses && !(id & 0x20000))
        return static_cast<TKcMemberIface*>(&part_);
    return TKcViewData::QueryIface(id);
}

void TestCommandViewData::Part::Invoke(TKMemberCall& call)
{
    // Calls made for other reasons leave no trace, so a test sees just the commands that were run.
    if (call.reason == kTKCallCommand) view->ran.push_back(call.id);
}

void WindowTest::SetUp()
{
    TKMMInit();
    if (TKGetCodePage(0)->handle == 0) {
        // A failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_EQ(TKLoadFullPitchTables(0), 0);
    }
    TKWindowsStartup();
    W32SetTextBackend(W32TextBackend::FixedMetric);
    // Cleared last, so that nothing logged during startup shows up in the test.
    TestLog().clear();
}

void WindowTest::TearDown()
{
    // Messages still queued are delivered while the window layer is up; after the shutdown their
    // handlers would run without it.
    W32TestPump();
    TKWindowsShutdown();
    // Sets Pango outright, whereas W32TestHost restores the backend it found.
    W32SetTextBackend(W32TextBackend::Pango);
    TestLog().clear();
}
