// TKcSysWindow: the window that owns a native window of the Win32 layer. It registers the
// framework's native window classes on first use, creates the native window, ties it to
// its object through the "TESK" property and subclasses it with the framework's window
// procedure. Also the adopting window (a native window made elsewhere) and the clip window.
#pragma once

#include "framework/windows/tkwindow.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32window.h"

#include <cstdint>

// The window class names, by window class index.
// clang-format off
#define TK_WINDOW_CLASSES(X)                                                              \
    X(0, "TeskNone") X(1, "Tesk.KVEDITD40") X(2, "Tesk.BUTTON") X(3, "Tesk.STATIC")       \
    X(4, "Tesk.LISTBOX") X(5, "Tesk.COMBOBOX") X(6, "Tesk.SCROLLBAR") X(7, "TeskMdiFrame") \
    X(8, "TeskSdiFrame") X(9, "TeskConsole") X(10, "#32770") X(11, "TeskPane")            \
    X(12, "TeskOutline") X(13, "TeskViewer") X(14, "NewIconBar") X(15, "ApplicationView") \
    X(16, "TeskInfo") X(17, "TeskPanel") X(18, "TeskPopup") X(19, "TeskAppMDIView")       \
    X(20, "TeskAppSDIView")
// clang-format on
inline constexpr uint16_t kTKWindowClassCount = 21;

// The name of a class index, or null past the table.
const char* TKWindowClassName(uint16_t index);
// The class a native window is made of: the part after the dot of a dotted name.
const char* TKWindowNativeClassName(uint16_t index);
// The registered-classes word: bit i once class i is registered.
uint32_t TKRegisteredClasses();
void TKSetClassRegistered(uint16_t index, bool registered);

class TKcSysWindow : public TKcWindow {
public:
    TKcSysWindow(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id,
                 int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode);
    ~TKcSysWindow() override;

    void UndoableDelete() override;
    void CreateContext() override;
    TKcWindow* SetParent(TKcWindow* parent, TKcWindow* reference, uint32_t flags) override;
    void PlaceBehind(TKcWindow* sibling) override;
    void Move(int32_t x, int32_t y, uint32_t flags) override;
    void Resize(int32_t width, int32_t height, uint32_t flags) override;
    void GetSize(int32_t* width, int32_t* height) override;
    WGLHCTX BeginPaint(WGLHRGN* region) override;
    void EndPaint(WGLHCTX context) override;
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override;
    void InvalidateRgn(WGLHRGN region, uint32_t erase) override;
    void ValidateRect(const WGLRECT* rect) override;
    void UpdateNow() override;
    void Scroll(const WGLRECT* scroll, const WGLRECT* clip, int32_t dx, int32_t dy, uint16_t erase,
                WGLHRGN update, WGLRECT* updateRect) override;
    void DoEnable(uint32_t flags) override;
    void DoShow(uint32_t flags) override;

    // --- Operations 79 to 82 ---
    virtual uint32_t RegisterWindowClass();  // 79: 0 or kTKErrNotSupported
    virtual uint32_t UnregisterWindowClass();  // 80: clears the class's bit only
    virtual uint32_t CreateHandle();  // 81: 0 or kTKErrNotSupported
    virtual LRESULT WindowProc(TKMessageRecord* record);  // 82: the default window procedure
    // 83, of the classes that take messages of their native window (controls, adopted
    // windows): what the command action hands them. 0 here.
    virtual uint32_t NativeMessage(TKMessageRecord* record);

    // The previous procedure with the record's message, or 0 without one.
    LRESULT CallPrevious(const TKMessageRecord* record);
    bool NativeDevice() const;  // its context draws on the native window's device

    WNDPROC previousProc = nullptr;
    DWORD nativeStyle = 0;
    PAINTSTRUCT paint{};
    HDC nativeDc = 0;  // the native window's device context its context draws on
    uint16_t nextChildId = 0;
    uint16_t nativeId = 0;
};

// The adopting window: a system window over a native window that the framework did not
// make; it registers and creates nothing, and leaves the native window alive at the end.
class TKcAdoptWindow : public TKcSysWindow {
public:
    TKcAdoptWindow(HWND native, uint16_t mode);
    ~TKcAdoptWindow() override;
    uint32_t RegisterWindowClass() override;
    uint32_t CreateHandle() override;
    uint32_t NativeMessage(TKMessageRecord* record) override;  // marks it handled, answers 0
};

// The clip window ("TeskPane"): a system window drawing on its native device context, made
// at once.
class TKcClipWindow : public TKcSysWindow {
public:
    TKcClipWindow(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id,
                  int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode);
};

// The object of a native window (its "TESK" property), or null.
TKcWindow* TKWindowFromHandle(HWND hwnd);
void TKWindowSetHandleObject(HWND hwnd, TKcWindow* window);
void TKWindowRemoveHandleObject(HWND hwnd);
// The global atom "TESK", added once.
ATOM TKWindowAtom();
void TKDeleteWindowAtom();
// The length of the native window's text.
int32_t TKGetWindowTextLength(TKcWindow* window);
// The window's native child id, taken from its nearest native ancestor's counter once.
uint16_t TKWindowNativeId(TKcWindow* window);
// The native window procedure of every framework native window.
LRESULT TKWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Removes the "TESK" property and destroys the native window when it still is one.
void TKDestroyNativeWindow(HWND* cell);
// The constant 3 (callers take the branch for a non-zero low byte).
uint32_t TKDefaultThree();
