// TKcWindow: the base of every window. A window stands in a tree (parent, children,
// siblings), tells its owner what happens to it through notices, and draws through a
// context of the graphics library inside the native window of its host. The virtual
// operations keep the order of the window's slots (the object's twelve come first).
#pragma once

#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwevent.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcListenIface;

// Style bits (undo-logged when changed).
enum : uint32_t {
    kTKStyleVisible = 0x2,
    kTKStyleDisabled = 0x4,
    kTKStyleBorder = 0x8,
    kTKStyleLightweight = 0x10,  // no native window: drawn in the parent's host
    kTKStyleTransparent = 0x20,  // skipped by hit tests
    kTKStyleNoPrivateDc = 0x40,
    kTKStyleNoCover = 0x100,  // does not hide the windows under it
    kTKStyleParentPaints = 0x200,  // lightweight, painted by its parent within its own paint
    kTKStyleWindowColour = 0x400,  // background of the system window colour; device type 258
    kTKStyleInTable = 0x800,  // entered in the application's window table
    kTKStyleFocusChain = 0x10000,  // in the chain of the focus holder
};

// State bits.
enum : uint32_t {
    kTKStateDestroySeen = 0x1,  // the native window has received WM_DESTROY
    kTKStateOwnContext = 0x4,
    kTKStateNativeDc = 0x8,  // the context is made on the native window's device context
    kTKStatePaintsItself = 0x10,
    kTKStateFocusBackwards = 0x20,  // a parent moves the focus backwards among its children
    kTKStateClosing = 0x40,
    kTKStateDestroyed = 0x200,
    kTKStateUnlinked = 0x400,
};

// Refused kinds: 0x800 also refuses the notices of the children.
inline constexpr uint32_t kTKRefuseNotices = 0x800;
// The acceptance word every window starts with.
inline constexpr uint32_t kTKDefaultAcceptance = 0x70000000;

// Move and Resize flags.
enum : uint32_t {
    kTKMoveShiftOnly = 0x1,  // a parent moved: the context and bounds follow
    kTKMoveNoRedraw = 0x2,
    kTKMoveForce = 0x4,  // act even when the value is unchanged
    kTKMoveNotDocked = 0x8,  // not relative to the docking frame's client area
};

// DoShow and DoEnable flags.
enum : uint32_t { kTKShowOn = 0x1, kTKShowNoInvalidate = 0x2, kTKShowPassOnly = 0x8000 };

// Invalidation flags.
enum : uint32_t { kTKInvalidateErase = 0x1, kTKInvalidateRaw = 0x2 };

class TKcWindow : public TKcBasicObject {
public:
    // The constructor of every window class: links the window into its parent's child list
    // after `after` (null: at the head). Without an owner the parent owns it.
    TKcWindow(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id, int32_t x,
              int32_t y, int32_t width, int32_t height, uint16_t mode);

    // --- Object operations (0 to 11) ---
    void UndoableDelete() override;  // 0: leaves the tree under undo, to the undo log
    void* CastTo(TKClassId id) override;  // 3: itself for kTKcWindowId and 0
    ~TKcWindow() override;  // 5

    // --- Window operations (12 to 78) ---
    virtual void CreateContext();  // 12
    virtual void AttachTo(TKcWindow* parent);  // 13
    virtual TKcWindow* SetParent(TKcWindow* parent, TKcWindow* reference, uint32_t flags);  // 14
    virtual TKcWindow* SetOwnerObject(TKcWindow* owner, uint16_t zone);  // 15
    virtual void PlaceBehind(TKcWindow* sibling);  // 16
    virtual uint16_t SetId(uint16_t id);  // 17
    virtual TKcWindow* HitTest(int32_t x, int32_t y);  // 18, host coordinates
    virtual void Refresh();  // 19
    virtual TKcWindow* GetFocusDelegate();  // 20
    virtual uint32_t SetFocusDelegate(TKcWindow* child);  // 21
    virtual void Show(uint32_t on);  // 22
    virtual void Enable(uint32_t on);  // 23
    virtual void Move(int32_t x, int32_t y, uint32_t flags);  // 24
    virtual void Resize(int32_t width, int32_t height, uint32_t flags);  // 25
    virtual void GetSize(int32_t* width, int32_t* height);  // 26
    virtual void GetSizeInUnits(int32_t* width, int32_t* height);  // 27
    virtual uint32_t Hook28(uintptr_t a, uintptr_t b, uintptr_t* out);  // 28
    virtual void SetDockingFrame(TKcWindow* frame, uint16_t zone);  // 29
    virtual void ChildCreated(TKcWindow* child);  // 30
    virtual WGLHCTX BeginPaint(WGLHRGN* region);  // 31
    virtual void EndPaint(WGLHCTX context);  // 32
    virtual void InvalidateRect(const WGLRECT* rect, uint32_t flags);  // 33
    virtual void InvalidateRgn(WGLHRGN region, uint32_t erase);  // 34
    virtual void ValidateRect(const WGLRECT* rect);  // 35
    virtual void UpdateNow();  // 36
    virtual void Scroll(const WGLRECT* scroll, const WGLRECT* clip, int32_t dx, int32_t dy, uint16_t erase,
                        WGLHRGN update, WGLRECT* updateRect);  // 37
    virtual uint32_t Hook38();  // 38
    virtual void Hook39();  // 39
    virtual uintptr_t AskParent40(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e);  // 40
    virtual uintptr_t AskParent41(uintptr_t a, uintptr_t b);  // 41
    virtual void Hook42();  // 42
    virtual void PaintBackground(WGLHCTX context);  // 43
    virtual WGLHCTX GetRenderContext();  // 44
    virtual void ReleaseRenderContext(WGLHCTX context);  // 45
    virtual void GetScale(double* x, double* y);  // 46
    virtual void SetScale(uint32_t flags, double x, double y);  // 47
    // Handlers, one per kind (48 to 68); the answer is the dispatch's result.
    virtual uint32_t OnKeyDown(TKEventRecord* event);  // 48
    virtual uint32_t OnKeyUp(TKEventRecord* event);  // 49
    virtual uint32_t OnKey(TKEventRecord* event);  // 50, character events
    virtual uint32_t OnMouseDown(TKEventRecord* event);  // 51
    virtual uint32_t OnMouseUp(TKEventRecord* event);  // 52
    virtual uint32_t OnMouseMove(TKEventRecord* event);  // 53
    virtual uint32_t OnDoubleClick(TKEventRecord* event);  // 54
    virtual uint32_t OnActivate(TKEventRecord* event);  // 55
    virtual uint32_t OnFrameChange(TKEventRecord* event);  // 56
    virtual uint32_t OnFocus(TKEventRecord* event);  // 57
    virtual uint32_t OnEvent1024(TKEventRecord* event);  // 58
    virtual uint32_t OnNotice(TKEventRecord* event);  // 59
    virtual uint32_t OnPaint(TKEventRecord* event);  // 60
    virtual uint32_t GetEventRect(TKEventRecord* event);  // 61
    virtual uint32_t OnDragEnter(TKEventRecord* event);  // 62
    virtual uint32_t OnDragOver(TKEventRecord* event);  // 63
    virtual uint32_t OnDrop(TKEventRecord* event);  // 64
    virtual uint32_t OnDragLeave(TKEventRecord* event);  // 65
    virtual uint32_t OnHitTestPress(TKEventRecord* event);  // 66, called by the hit-test action only
    virtual uint32_t OnFocusCommand(TKEventRecord* event);  // 67
    virtual uint32_t OnFocusRequest(TKEventRecord* event);  // 68
    virtual uint32_t Hook69();  // 69: 0 keeps SC_NEXTWINDOW from the focus window
    virtual uint32_t StateAcceptance();  // 70
    virtual void StackChildren();  // 71
    virtual uint32_t AcceptsClass(TKClassId id);  // 72
    virtual uint32_t TableHook(uintptr_t argument);  // 73
    virtual uint32_t Hook74(uintptr_t argument);  // 74
    virtual void DoEnable(uint32_t flags);  // 75
    virtual void DoShow(uint32_t flags);  // 76
    virtual void LinkIntoParent(TKcWindow* after);  // 77
    virtual void UnlinkFromParent();  // 78
    // 86: the caption text (captionText) changed to string id; 0 here, the active-child
    // classes show it.
    virtual uint32_t CaptionChanged(uint32_t id);

    bool Closing() const { return state & kTKStateClosing; }
    bool Lightweight() const { return style & kTKStyleLightweight; }
    bool Visible() const { return style & kTKStyleVisible; }
    bool Disabled() const { return style & kTKStyleDisabled; }
    bool HasOwnContext() const { return state & kTKStateOwnContext; }

    TKcWindow* parent = nullptr;
    TKcWindow* owner = nullptr;  // receives the notices
    TKcWindow* host = nullptr;  // whose native window and surface this one draws on
    TKcWindow* prevSibling = nullptr;
    TKcWindow* nextSibling = nullptr;
    TKcWindow* firstChild = nullptr;
    TKcWindow* dockingFrame = nullptr;
    uint16_t id = 0;
    uint16_t depth = 0;
    uint16_t lightweightChildren = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    WGLHCTX context = 0;
    uint16_t renderCount = 0;
    HDC renderDc = 0;  // the device context GetRenderContext took, released with the last render
    bool renderBorrowed = false;  // drawing on the device context its host renders with
    WGLHRGN windowRegion = 0;
    WGLRECT bounds{0, 0, 0, 0};  // in the host's device coordinates
    WGLHRGN updateRegion = 0;
    uint32_t refusedKinds = 0;
    uint32_t noticeMask = 0;
    uint32_t style = 0;
    uint32_t state = kTKStateOwnContext;
    uint16_t classIndex = 0;
    HWND nativeWindow = 0;
    HCURSOR cursor = 0;
    uint32_t acceptance = kTKDefaultAcceptance;
    char* captionText = nullptr;  // TKSetCaptionById; null when empty
    uint8_t flagByte = 0;  // flag 0 and the busy mark (tkwmark)
    TKcListenIface* markListener = nullptr;  // while busy-marked: hears the application's notices
};

// The undo record of a window's undoable delete, and its restore.
struct TKWindowDeleteRecord {
    TKcWindow* window;
    TKcWindow* parent;
    TKcWindow* prevSibling;
    uint32_t wasVisible;
    uint32_t wasFocusChain;
};
void TKWindowRestoreDeleted(void* payload);

// The window's bounds from the host offset and its size, normalised.
void TKWindowSetBounds(TKcWindow* window, int32_t ox, int32_t oy);
// The host offset of a lightweight child: its position plus those of its lightweight
// parents up to the host.
void TKWindowHostOffset(const TKcWindow* window, int32_t* ox, int32_t* oy);
// The last window of the child list, or null.
TKcWindow* TKWindowLastChild(TKcWindow* window);
