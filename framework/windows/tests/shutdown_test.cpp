// The shutdown of the window layer and of the library services: after a tab bar scrolled by
// its task and a timer thread, the window layer's shutdown and the shutdown sequence leave
// no window, no timer thread and none of the framework's pools behind; unpinning a string
// block lets its record go with its last lock; an application view lets go of its menu and
// deletes only a font of its own.
#include "platform/display/display.h"
#include "platform/services/svcmemory.h"
#include "testsupport/windows/wintest.h"

#include <set>
#include <string>

namespace {

// The names of the memory service's pools that exist now (handles are handed out upward
// from 0x10000; a probe pool marks the newest).
std::set<std::string> LivePools()
{
    std::set<std::string> names;
    SvcMemory& memory = SvcMemoryService();
    SvcPool newest = memory.CreatePool("probe", 0, 0, 0);
    for (SvcPool pool = 0x10000; pool < newest; pool++)
        if (memory.PoolExists(pool) && memory.PoolName(pool)) names.insert(memory.PoolName(pool));
    memory.DestroyPool(newest);
    return names;
}

TEST(Shutdown, LeavesNoWindowTimerOrPoolBehind)
{
    TKMMInit();
    if (TKGetCodePage(0)->handle == 0) {
        ASSERT_EQ(TKLoadFullPitchTables(0), 0);
    }
    ASSERT_EQ(TKWindowsStartup(), 0u);
    W32SetTextBackend(W32TextBackend::FixedMetric);
    ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
    auto* language = new TestLanguage;
    TKKeepStringBlock(language->module, 0x803FC154);
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(language->module, 0x803FC154, &length);
    if (text) TKResourceRelease(text);
    EXPECT_TRUE(LivePools().count("Resource"));

    auto* scheduler = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
    TKSetScheduler(scheduler);
    HWND hostWindow = 0;
    {
        TestHost host("host", 300, 40);
        hostWindow = host.nativeWindow;
        auto* bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcTabMgr(kTKStyleVisible, &host, &host, 0, 0, 300, 0, 0);
        TestLog().clear();
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"})
            TKTabMgrInsertTab(bar, 1, 0, name, &host, nullptr, 0);
        TKEventRecord press(kTKEventMouseDown);
        press.mouse = {kTKButtonLeft | kTKButtonPress, bar->arrowX + 15, 16};
        TKWindowDispatchEvent(bar, &press);
        ASSERT_NE(bar->scrollTask, nullptr) << "a running task that the bar's end must take";
        delete bar;
        W32PaintPending();
    }
    EXPECT_FALSE(IsWindow(hostWindow));
    EXPECT_EQ(scheduler->head, nullptr) << "no task left in the scheduler";

    TKSchedulerStopTimer(scheduler);
    TKSchedulerStopTimer(scheduler);  // a second stop returns at once
    EXPECT_TRUE(scheduler->timer.stop);
    EXPECT_EQ(WaitForSingleObject(scheduler->timer.thread, 0), WAIT_OBJECT_0) << "the timer thread ended";
    TKSetScheduler(nullptr);
    delete scheduler;

    delete language;
    TKWindowsShutdown();
    EXPECT_FALSE(TKWindowsUp());
    EXPECT_EQ(TKWindowTreeForEach([](TKcWindow*, uintptr_t) -> uint32_t { return 1; }, 0), 0u);
    TKShutdownServices();
    std::set<std::string> left = LivePools();
    for (const char* pool : {"Resource", "TKcString", "OSTREL General", "OSTREL Objects"})
        EXPECT_FALSE(left.count(pool)) << pool;
    DisplayStop();
    W32SetTextBackend(W32TextBackend::Pango);
}

class Ending : public WindowTest {};

TEST_F(Ending, AnUnpinnedBlockGoesWithItsLastLock)
{
    TestLanguage language;
    const uint32_t id = 0x803FC154;
    const uint16_t block = (id >> 8) & 0x7F;
    TKStringBlockUnpin(language.module, id);  // never used: nothing happens
    EXPECT_EQ(TKResourceFind(language.module, block), nullptr);
    TKKeepStringBlock(language.module, id);
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(language.module, id, &length);
    ASSERT_NE(text, nullptr);
    TKResourceRelease(text);
    ASSERT_NE(TKResourceFind(language.module, block), nullptr) << "pinned: kept unlocked";
    text = TKLoadStringFrom(language.module, id, &length);
    TKStringBlockUnpin(language.module, id);
    EXPECT_NE(TKResourceFind(language.module, block), nullptr) << "still locked by the text";
    TKResourceRelease(text);
    EXPECT_EQ(TKResourceFind(language.module, block), nullptr) << "gone with its last release";
}

TEST_F(Ending, AnApplicationViewLetsGoOfItsMenuAndOfItsOwnFontOnly)
{
    auto* own = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Own", kTKAllocUnmanaged);
    auto* shared =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Shared", kTKAllocUnmanaged);
    HFONT ownFont = CreateFontA(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT sharedFont = CreateFontA(14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    own->font = ownFont;
    own->layoutFlags |= kTKViewOwnFont;
    shared->font = sharedFont;
    shared->layoutFlags &= ~kTKViewOwnFont;
    HMENU menu = CreateMenu();
    SetMenu(own->nativeWindow, menu);
    TKWindowDestroy(own, 0);
    TKWindowDestroy(shared, 0);
    W32TestPump();
    EXPECT_TRUE(IsMenu(menu)) << "the menu stays its owner's";
    EXPECT_EQ(GetObjectType(ownFont), 0u);
    EXPECT_NE(GetObjectType(sharedFont), 0u);
    DeleteObject(sharedFont);
    DestroyMenu(menu);
}

}  // namespace
