// Test support of the window framework: a started window layer with the fixed-metric text
// backend, probe windows that record every event they handle, and a native host window.
#pragma once

#include "framework/kernel/kernel.h"
#include "framework/windows/windows.h"
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// One handled event: the window's name, the kind, and a detail (key code, character, focus
// code, notice class bit, frame-change word, activation flag).
struct TestSeen {
    std::string window;
    uint32_t kind;
    uint32_t detail;
    bool operator==(const TestSeen&) const = default;
};
std::vector<TestSeen>& TestLog();
void PrintTo(const TestSeen& seen, std::ostream* out);
// The detail the log keeps of an event.
uint32_t TestDetail(const TKEventRecord* event);

// A test name from a case's words: letters and digits, the rest as underscores.
std::string TestCaseName(const char* words);

// A window class that records its events; answers come from a table by kind (0 by default).
template <typename Base>
class TestProbe : public Base {
public:
    template <typename... Args>
    explicit TestProbe(const char* name, Args... args) : Base(args..., kTKAllocUnmanaged), name_(name)
    {
    }
    uint32_t answer[24] = {};  // by the kind's bit number (1, 2 and 3 at 0, 1 and 2)
    const std::string& Name() const { return name_; }

    uint32_t OnKeyDown(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnKeyUp(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnKey(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnMouseDown(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnMouseUp(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnMouseMove(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnDoubleClick(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnActivate(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnFrameChange(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnFocus(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnFocusCommand(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnFocusRequest(TKEventRecord* e) override { return Seen(e); }
    uint32_t OnNotice(TKEventRecord* e) override
    {
        TestLog().push_back({name_, e->kind, TestDetail(e)});
        uint32_t a = answer[Slot(e->kind)];
        return a ? a : Base::OnNotice(e);
    }

protected:
    static int Slot(uint32_t kind) { return kind <= 3 ? int(kind) - 1 : __builtin_ctz(kind); }
    uint32_t Seen(TKEventRecord* e)
    {
        TestLog().push_back({name_, e->kind, TestDetail(e)});
        return answer[Slot(e->kind)];
    }

private:
    std::string name_;
};

// A window that records every notice it is sent: value, class bit, data.
class NoticeOwner : public TestProbe<TKcWindow> {
public:
    using Notice = std::tuple<uint16_t, uint32_t, uintptr_t>;
    using TestProbe<TKcWindow>::TestProbe;
    uint32_t OnNotice(TKEventRecord* e) override
    {
        notices.emplace_back(e->notice.value, e->notice.classBit, e->notice.data);
        return 1;
    }
    // Only the notices of one class bit.
    std::vector<Notice> Of(uint32_t classBit) const
    {
        std::vector<Notice> out;
        for (const auto& n : notices)
            if (std::get<1>(n) == classBit) out.push_back(n);
        return out;
    }
    // The class bits, in order.
    std::vector<uint32_t> Bits() const
    {
        std::vector<uint32_t> bits;
        for (const auto& n : notices) bits.push_back(std::get<1>(n));
        return bits;
    }
    std::vector<Notice> notices;
};

// A lightweight window (style visible | lightweight) with its context made; it fills its
// area with its colour when it paints.
class TestLight : public TestProbe<TKcWindow> {
public:
    using TestProbe<TKcWindow>::TestProbe;
    uint32_t OnPaint(TKEventRecord* e) override;
    uint32_t fill = 0xFFFFFF;  // COLORREF
};
TestLight* MakeLight(const char* name, TKcWindow* parent, int32_t x, int32_t y, int32_t w, int32_t h,
                     TKcWindow* owner = nullptr, TKcWindow* after = nullptr);

// A visible popup system window with a context of its own, at (100, 100) on the screen.
class TestHost : public TestProbe<TKcSysWindow> {
public:
    TestHost(const char* name, int32_t width, int32_t height);
    uint32_t OnPaint(TKEventRecord* e) override;
    void PaintBackground(WGLHCTX context) override;
    uint32_t background = 0xFFFFFF;  // COLORREF painted by PaintBackground
};

// The English language module of the build as the main resource module while it lives:
// the framework's texts and dialog 1001.
class TestLanguage {
public:
    TestLanguage();
    ~TestLanguage();
    TestLanguage(const TestLanguage&) = delete;
    TestLanguage& operator=(const TestLanguage&) = delete;
    uint32_t module = 0;
};

// View data that serves the commands of the application's classes (group 0) that the window
// layer runs on frames' and views' view data, and records the ids it is asked to run. The tool
// table of group 0 stays registered while it lives.
class TestCommandViewData : public TKcViewData {
public:
    TestCommandViewData();
    ~TestCommandViewData() override;
    void* QueryIface(TKClassId id) override;
    std::vector<uint32_t> ran;

private:
    struct Part final : TKcMemberIface {
        explicit Part(TestCommandViewData* owner) : view(owner) {}
        void Invoke(TKMemberCall& call) override;
        TestCommandViewData* view;
    };
    Part part_{this};
};

// Hears every notice of the application's hub while it lives: code and data, in order.
class TestHubListener final : public TKcListenIface {
public:
    TestHubListener() { TKAppListen(this, 0); }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        heard.push_back({code, data});
        return 0;
    }
    TKcObject* GetNamedObject() override { return nullptr; }
    std::vector<std::pair<uint32_t, uintptr_t>> heard;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
