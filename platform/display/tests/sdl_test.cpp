// The SDL2 backend under an Xvfb server that the test starts: the window shows what the
// headless backend paints, a key injected through XTest reaches the window as WM_KEYDOWN, a key
// held while another window takes the focus stays down, the window manager's close request
// is queued as SC_CLOSE, a closing window leaves the keyboard focus with the active window,
// and a cursor made from a module's resource shows as its picture with its hot spot.
#include "testsupport/scene/displaytest.h"

#include "platform/display/display.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32module.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartMilliseconds = 10000;
constexpr int kWaitMilliseconds = 5000;

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// An Xvfb server on a free display, for the life of the fixture.
class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = "/usr/bin/Xvfb";
        if (access(path, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        savedDisplay_ = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        savedWanted_ = getenv("VYN_DISPLAY") ? getenv("VYN_DISPLAY") : "";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execl(path, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMilliseconds);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[16];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        number.pop_back();
        setenv("DISPLAY", (":" + number).c_str(), 1);
        unsetenv("VYN_DISPLAY");
        x_ = XOpenDisplay(nullptr);
        ASSERT_NE(x_, nullptr);
        XSetErrorHandler(IgnoreXErrors);
    }

    void TearDown() override
    {
        DisplayStop();
        W32SetTextBackend(W32TextBackend::Pango);
        if (x_) XCloseDisplay(x_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (savedDisplay_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
        }
        if (!savedWanted_.empty()) setenv("VYN_DISPLAY", savedWanted_.c_str(), 1);
    }

    // Runs the message loop until done() or the time is up.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG m;
            while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            W32PaintPending();
            if (done()) return true;
            usleep(5000);
        }
        return false;
    }

    // The pixels of a native window as the X server has them.
    bool Grab(Window w, int width, int height, std::vector<uint32_t>* pixels)
    {
        XSync(x_, False);
        XImage* image = XGetImage(x_, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (!image) return false;
        pixels->resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                (*pixels)[static_cast<size_t>(y) * width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        return true;
    }

    bool Viewable(Window w)
    {
        XWindowAttributes a{};
        return XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
    }

    Display* x_ = nullptr;
    pid_t server_ = -1;
    std::string savedDisplay_;
    std::string savedWanted_;
};

TEST_F(XvfbTest, SdlWindowShowsTheSceneAndTakesAKey)
{
    W32SetTextBackend(W32TextBackend::FixedMetric);
    ASSERT_EQ(DisplayStart(), DisplayKind::Sdl);
    RegisterSceneClass();
    HWND top = CreateWindowExA(0, "VynScene", "scene", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               320, 240, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    Window native = static_cast<Window>(DisplayNativeWindow(top));
    ASSERT_NE(native, 0u);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(native); }));
    std::vector<uint32_t> painted, shown;
    int width = 0, height = 0;
    ASSERT_TRUE(DisplayCapture(top, &painted, &width, &height));
    // What the X server shows is what the headless backend paints.
    ASSERT_TRUE(PumpUntil([&] { return Grab(native, width, height, &shown) && shown == painted; }));
    EXPECT_EQ(CompareWithReference(shown, width, height, "scene"), "");

    XSetInputFocus(x_, native, RevertToParent, CurrentTime);
    XSync(x_, False);
    KeyCode a = XKeysymToKeycode(x_, XK_a);
    ASSERT_NE(a, 0);
    XTestFakeKeyEvent(x_, a, True, 0);
    XTestFakeKeyEvent(x_, a, False, 0);
    XFlush(x_);
    auto marked = [&] {
        return Grab(native, width, height, &shown) &&
               shown[static_cast<size_t>(130) * width + 296] == 0xFF00FFu;
    };
    EXPECT_TRUE(PumpUntil(marked));
    ASSERT_TRUE(DisplayCapture(top, &painted, &width, &height));
    EXPECT_EQ(shown, painted);
    DestroyWindow(top);
}

// The window manager's close request comes as a queued WM_SYSCOMMAND, as a click on the close
// box would, so that a loop waiting for input sees it.
TEST_F(XvfbTest, CloseRequestIsQueuedAsSystemClose)
{
    W32SetTextBackend(W32TextBackend::FixedMetric);
    ASSERT_EQ(DisplayStart(), DisplayKind::Sdl);
    RegisterSceneClass();
    HWND top = CreateWindowExA(0, "VynScene", "closing", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 0,
                               nullptr);
    ASSERT_NE(top, 0u);
    Window native = static_cast<Window>(DisplayNativeWindow(top));
    ASSERT_NE(native, 0u);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(native); }));

    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = native;
    e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, native, False, NoEventMask, &e);
    XFlush(x_);

    bool queued = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (!queued && std::chrono::steady_clock::now() < deadline) {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.hwnd == top && m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE) queued = true;
            DispatchMessageA(&m);
        }
        if (!queued) usleep(5000);
    }
    EXPECT_TRUE(queued);
    EXPECT_FALSE(IsWindow(top));  // the default procedure closed it
}

// A server without a window manager gives each new window the focus; the Alt key held
// meanwhile reaches the layer as one press and one release, not a release and a press more.
TEST_F(XvfbTest, AKeyHeldWhileAnotherWindowTakesTheFocusStaysDown)
{
    W32SetTextBackend(W32TextBackend::FixedMetric);
    ASSERT_EQ(DisplayStart(), DisplayKind::Sdl);
    RegisterSceneClass();
    HWND top =
        CreateWindowExA(0, "VynScene", "held", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    Window native = static_cast<Window>(DisplayNativeWindow(top));
    ASSERT_TRUE(PumpUntil([&] { return Viewable(native); }));
    XSetInputFocus(x_, native, RevertToParent, CurrentTime);
    XSync(x_, False);

    std::vector<std::pair<UINT, WPARAM>> alt;  // the Alt key's messages in order
    auto pump = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG m;
            while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
                if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.wParam == VK_MENU)
                    alt.push_back({m.message, m.wParam});
                DispatchMessageA(&m);
            }
            if (done()) return true;
            usleep(5000);
        }
        return false;
    };
    KeyCode key = XKeysymToKeycode(x_, XK_Alt_L);
    XTestFakeKeyEvent(x_, key, True, 0);
    XFlush(x_);
    ASSERT_TRUE(pump([] { return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0; }));

    HWND popup = CreateWindowExA(0, "VynScene", "", WS_POPUP, 40, 40, 80, 60, top, 0, 0, nullptr);
    ShowWindow(popup, SW_SHOWNA);
    Window shown = static_cast<Window>(DisplayNativeWindow(popup));
    ASSERT_TRUE(pump([&] { return shown && Viewable(shown); }));
    auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    pump([&] { return std::chrono::steady_clock::now() > settled; });
    XTestFakeKeyEvent(x_, key, False, 0);
    XFlush(x_);
    ASSERT_TRUE(pump([] { return (GetAsyncKeyState(VK_MENU) & 0x8000) == 0; }));
    ASSERT_EQ(alt.size(), 2u);
    EXPECT_EQ(alt[0].first, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(alt[1].first, static_cast<UINT>(WM_SYSKEYUP));
    DestroyWindow(popup);
    DestroyWindow(top);
}

// Without a window manager the X server gives each new window the focus and reverts it to
// nowhere when that window goes; the window that becomes active takes it, so the next key
// reaches it without a click.
TEST_F(XvfbTest, AClosingWindowLeavesTheKeyboardFocusWithTheActiveWindow)
{
    W32SetTextBackend(W32TextBackend::FixedMetric);
    ASSERT_EQ(DisplayStart(), DisplayKind::Sdl);
    RegisterSceneClass();
    HWND top = CreateWindowExA(0, "VynScene", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, 0, 0,
                               0, nullptr);
    ASSERT_NE(top, 0u);
    Window native = static_cast<Window>(DisplayNativeWindow(top));
    ASSERT_TRUE(PumpUntil([&] { return Viewable(native); }));
    auto focus = [&] {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(x_, &w, &revert);
        return w;
    };
    ASSERT_TRUE(PumpUntil([&] { return focus() == native; }));

    enum class Close { Destroy, Hide, PopupDestroy, ListClosed };
    for (Close how : {Close::Destroy, Close::Hide, Close::PopupDestroy, Close::ListClosed}) {
        SCOPED_TRACE(static_cast<int>(how));
        bool popup = how == Close::PopupDestroy || how == Close::ListClosed;
        // A dialog's own window, an open menu's popup or a combo box's dropped list; the last
        // two never become active.
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 1, "Item");
        HWND combo = 0, box = 0;
        if (how == Close::ListClosed) {
            combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120,
                                    100, top, 0, 0, nullptr);
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Item"));
            SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
            RECT r{};
            SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
            box = WindowFromPoint(POINT{r.left + 5, r.bottom - 5});
        } else {
            box = popup
                      ? CreateWindowExA(WS_EX_TOPMOST, W32_MENU_CLASS, "", WS_POPUP | WS_BORDER, 40, 40, 100,
                                        80, top, 0, 0, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(menu)))
                      : CreateWindowExA(0, "VynScene", "box", WS_OVERLAPPED | WS_CAPTION, 40, 40, 100, 80,
                                        top, 0, 0, nullptr);
            ShowWindow(box, popup ? SW_SHOWNA : SW_SHOW);
        }
        Window shown = static_cast<Window>(DisplayNativeWindow(box));
        ASSERT_NE(shown, 0u);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(shown) && focus() == shown; }));
        EXPECT_EQ(GetActiveWindow(), popup ? top : box);
        if (how == Close::Hide) {
            ShowWindow(box, SW_HIDE);
        } else if (how == Close::ListClosed) {
            SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        } else {
            DestroyWindow(box);
        }
        EXPECT_EQ(GetActiveWindow(), top);
        EXPECT_TRUE(PumpUntil([&] { return focus() == native; }));
        if (how == Close::Hide) DestroyWindow(box);
        if (combo) DestroyWindow(combo);
        DestroyMenu(menu);
    }

    // The next key goes to the main window.
    std::vector<HWND> pressed;
    KeyCode a = XKeysymToKeycode(x_, XK_a);
    XTestFakeKeyEvent(x_, a, True, 0);
    XTestFakeKeyEvent(x_, a, False, 0);
    XFlush(x_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (pressed.empty() && std::chrono::steady_clock::now() < deadline) {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_KEYDOWN && m.wParam == 'A') pressed.push_back(m.hwnd);
            DispatchMessageA(&m);
        }
        usleep(5000);
    }
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], top);
    DestroyWindow(top);
}

// The query tool's cursor over a criteria node, from its compiled module: a 20 by 20 hand whose
// hot spot is (8, 1), clear in the corner and white at the hot spot.
TEST_F(XvfbTest, AResourceCursorShowsItsPictureAndHotSpot)
{
    char exe[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string path = exe;
    path = path.substr(0, path.rfind('/')) + "/../../resources/en/queryen.dll";
    HMODULE module = W32RegisterModule("QUERYEN.DLL", nullptr, 0);
    ASSERT_TRUE(W32AttachModuleResources(module, path)) << path;
    HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCEA(1020));
    ASSERT_NE(hand, 0u);
    W32SetTextBackend(W32TextBackend::FixedMetric);
    ASSERT_EQ(DisplayStart(), DisplayKind::Sdl);
    RegisterSceneClass();
    HWND top = CreateWindowExA(0, "VynScene", "cursor", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 0,
                               nullptr);
    ASSERT_NE(top, 0u);
    Window native = static_cast<Window>(DisplayNativeWindow(top));
    ASSERT_TRUE(PumpUntil([&] { return Viewable(native); }));
    XWarpPointer(x_, None, native, 0, 0, 0, 0, 60, 60);
    XSync(x_, False);
    SetCursor(hand);
    bool shown = false;
    auto isHand = [&] {
        XFixesCursorImage* image = XFixesGetCursorImage(x_);
        if (!image) return false;
        shown = image->width == 20 && image->height == 20 && image->xhot == 8 && image->yhot == 1 &&
                (image->pixels[0] >> 24) == 0 && (image->pixels[1 * 20 + 8] & 0xFFFFFFFFu) == 0xFFFFFFFFu;
        XFree(image);
        return shown;
    };
    EXPECT_TRUE(PumpUntil(isHand));
    // Destroyed while current, it gives way to the arrow.
    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_EQ(W32CursorId(GetCursor()), IDC_ARROW);
    EXPECT_TRUE(PumpUntil([&] { return !isHand(); }));
    DestroyWindow(top);
    DisplayStop();
    W32UnregisterModule(module);
}

}  // namespace
