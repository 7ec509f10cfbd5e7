// The clipboard: its viewer chain and the global memory of its data.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each viewer keeps the next one, as viewers of the chain do.
struct Viewer {
    HWND hwnd = 0;
    HWND next = 0;
    int draws = 0;
};
Viewer viewers[2];
std::vector<HANDLE> released;

// Records the data the clipboard lets go instead of freeing them, for one test; the
// clipboard frees them as global memory again afterwards.
class RecordReleases {
public:
    RecordReleases()
    {
        released.clear();
        W32ClipboardSetReleaser([](HANDLE h) { released.push_back(h); });
    }
    ~RecordReleases()
    {
        W32ClipboardSetReleaser([](HANDLE h) { GlobalFree(h); });
    }
};

Viewer* ViewerOf(HWND hwnd)
{
    for (Viewer& v : viewers) {
        if (v.hwnd == hwnd) return &v;
    }
    return nullptr;
}

LRESULT ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Viewer* v = ViewerOf(hwnd);
    if (v && message == WM_DRAWCLIPBOARD) {
        ++v->draws;
        if (v->next) SendMessageA(v->next, message, wParam, lParam);
        return 0;
    }
    if (v && message == WM_CHANGECBCHAIN) {
        if (static_cast<HWND>(wParam) == v->next) {
            v->next = static_cast<HWND>(lParam);
        } else if (v->next) {
            SendMessageA(v->next, message, wParam, lParam);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(W32Clipboard, ChangesReachEveryViewerOfTheChain)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ViewerProc;
    wc.lpszClassName = "VynClipViewer";
    RegisterClassA(&wc);
    RecordReleases recording;
    for (Viewer& v : viewers) {
        v.hwnd = CreateWindowExA(0, "VynClipViewer", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
        v.draws = 0;
    }
    viewers[0].next = SetClipboardViewer(viewers[0].hwnd);
    viewers[1].next = SetClipboardViewer(viewers[1].hwnd);
    EXPECT_EQ(viewers[1].next, viewers[0].hwnd);
    EXPECT_EQ(viewers[0].draws, 1);  // each is told once as it joins
    EXPECT_EQ(viewers[1].draws, 1);

    ASSERT_TRUE(OpenClipboard(viewers[0].hwnd));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0x100), 0x100u);
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0x101), 0x101u);  // replaces and lets the old go
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0x101u);
    EXPECT_EQ(viewers[0].draws, 1);  // told when closed, not before
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(viewers[0].draws, 2);
    EXPECT_EQ(viewers[1].draws, 2);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0u);  // not open
    EXPECT_EQ(GetClipboardOwner(), viewers[0].hwnd);

    // The older viewer leaves: the head passes the news on and links past it.
    ChangeClipboardChain(viewers[0].hwnd, viewers[0].next);
    EXPECT_EQ(viewers[1].next, 0u);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(viewers[0].draws, 2);
    EXPECT_EQ(viewers[1].draws, 3);
    EXPECT_EQ(released, (std::vector<HANDLE>{0x100, 0x101}));
    ChangeClipboardChain(viewers[1].hwnd, viewers[1].next);
    EXPECT_EQ(GetClipboardViewer(), 0u);
    EXPECT_FALSE(EmptyClipboard());  // not open
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(RegisterClipboardFormatA("Vyn Cells"), RegisterClipboardFormatA("vyn cells"));
    for (Viewer& v : viewers) DestroyWindow(v.hwnd);
}

TEST(W32Clipboard, ReplacedAndEmptiedDataAreFreedAsGlobalMemory)
{
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, first);
    SetClipboardData(CF_TEXT, second);
    EXPECT_EQ(GlobalSize(first), 0u);  // replaced: freed
    EXPECT_EQ(GlobalSize(second), 16u);
    EmptyClipboard();
    EXPECT_EQ(GlobalSize(second), 0u);
    CloseClipboard();
}

}  // namespace
