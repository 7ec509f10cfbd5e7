// The application view (TKcAppView, class id 0x01FE2A00): the system window that is the
// top-level frame window of a document or of the application. It registers its window class
// and makes its native window, keeps the system metrics, handles the system-wide messages
// (enabling, colours, international settings, activation, cursor, help, context menus, menu
// initialisation, the clipboard chain, the registered messages of animation and of the
// object-linking dialogs), owns the keyboard hook that turns F1 in menus into help, and is
// the frame link of its frames. The MDI application window (TKcAppMDIView, class
// "TeskAppMDIView") holds the document frames as MDI children of its MDI client.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

#include <cstdint>

class TKcFrameState;

inline constexpr uint16_t kTKClassAppView = 15;
inline constexpr uint16_t kTKClassAppMDIView = 19;
inline constexpr uint16_t kTKClassAppSDIView = 20;
inline constexpr UINT kTKMsgMenuHelp = 0x040A;
// Layout flags of the view.
enum : uint32_t { kTKViewOwnFont = 0x2, kTKViewCursor = 0x4 };

class TKcAppView;

// The window-access part of an application view (trait 0x01FC6200): the size state and the
// placement of its native window, for its view data and scripts.
class TKcWindowAccessPart {
public:
    explicit TKcWindowAccessPart(TKcAppView* window) : window(window) {}
    virtual ~TKcWindowAccessPart() = default;
    TKcWindowAccessPart(const TKcWindowAccessPart&) = delete;
    TKcWindowAccessPart& operator=(const TKcWindowAccessPart&) = delete;
    virtual void* CastTo(TKClassId id);  // TKWindowAccessCastTo: itself for 0x01FC6200
    virtual TKcObject* GetNamedObject();  // the window
    TKcAppView* window;
};
bool TKWindowIsMinimized(TKcWindowAccessPart* part);  // IsIconic
bool TKWindowIsMaximized(TKcWindowAccessPart* part);  // IsZoomed
// Maximise, minimise and restore the native window, then notices 0x01005C85, 0x01005C84 and
// 0x01005C86 through the window's link interface.
void TKWindowMaximize(TKcWindowAccessPart* part);
void TKWindowMinimize(TKcWindowAccessPart* part);
void TKWindowRestore(TKcWindowAccessPart* part);
// The normal rectangle of the window's placement as x, y, width, height; all 0x80000000
// when it cannot be read.
void TKWindowGetPlacement(TKcWindowAccessPart* part, int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// The preferences that keep the placement of the last document window (the part 0x01760200
// of the application's preferences object, which the application answers): its maximised flag
// and the eight words of its placement (normal rectangle, minimised and maximised positions).
class TKcPlacementPrefs {
public:
    virtual void RememberPlacement(bool maximised, const int32_t words[8]) = 0;

protected:
    ~TKcPlacementPrefs() = default;
};
void TKPrefsRememberPlacement(TKcPlacementPrefs* prefs, bool maximised, const int32_t words[8]);

class TKcAppView : public TKcSysWindow, public TKcLinkIface, public TKFrameLink, public TKAppViewLink {
public:
    // A visible top-level window of the class index, bound to its view data (may be null).
    TKcAppView(TKcViewData* viewData, uint16_t classIndex, const char* title, uint16_t mode);
    ~TKcAppView() override;  // leaves the clipboard chain, the view part goes

    void* CastTo(TKClassId id) override;  // the view, window, view part, link part, frame link
    TKcObject* GetNamedObject() override { return this; }
    TKcWindow* GetFocusDelegate() override;  // 20: the current child, or a child that takes it
    uint32_t SetFocusDelegate(TKcWindow* child) override;  // 21: stores the current child
    void Show(uint32_t on) override;  // 22
    void Enable(uint32_t on) override;  // 23: nested; acts only between 0 and 1
    uint32_t OnActivate(TKEventRecord* event) override;  // 55
    uint32_t OnFocus(TKEventRecord* event) override;  // 57
    uint32_t RegisterWindowClass() override;  // 79: TKAppViewRegisterClass
    uint32_t CreateHandle() override;  // 81: TKAppViewCreateWindow
    LRESULT WindowProc(TKMessageRecord* record) override;  // 82: TKAppViewHandleMessage
    virtual HWND MdiClient();  // 83: none here
    virtual void SetMenuItem(TKcItem* item, TKcItem* second);  // 87: the native menu of the item

    // The application view link (the active child's key pre-translation and menu selection).
    uint32_t PreTranslateKey(TKMessageRecord* record, TKMessageRecord* other) override;  // 84: 0
    // 86 (TKcAppView::OnMenuSelect): the status line shows the help of the highlighted item.
    void MenuSelect(TKMessageRecord* record) override;

    // The frame link.
    TKcObject* ContentObject() override { return currentChild; }
    void SetContentObject(TKcWindow* child) override { currentChild = child; }
    TKViewState* ViewState() override;
    TKcMenuPart* MenuPart() override { return &menuPart; }
    TKcList* FrameList() override { return &frames; }
    bool RunMenuKey(uint32_t code, uint32_t states) override;
    bool RunMenuCommand(uint32_t id) override;

    // The menu part: installing its top menu is the view's operation 87.
    class MenuPart87 : public TKcMenuPart {
    public:
        explicit MenuPart87(TKcAppView* view) : TKcMenuPart(view), view(view) {}
        void InstallTop(TKcItem* item, TKcItem* second) override { view->SetMenuItem(item, second); }
        TKcAppView* view;
    };

    TKcWindowViewPart* viewPart;
    TKcWindowAccessPart access{this};
    TKcViewData* viewData;
    const char* title;
    int32_t metrics[5] = {};  // frame width and height, border width and height, caption button width
    int32_t captionHeight = 0;
    HGDIOBJ font = 0;
    uint32_t layoutFlags = 0;
    HWND nextViewer = 0;  // the next window of the clipboard-viewer chain
    uint32_t menuState = 0;  // bit 0: the menu loop must be closed
    bool statusSet = false;
    uint32_t statusId = 0;
    char* statusText = nullptr;
    uint32_t helpContext = 0;
    char* helpFile = nullptr;
    uint8_t menuHelpMode = kTKModeNone;  // the status mode shown before the menu opened
    UINT animMessage = 0;  // the registered messages, on first use
    UINT dialogEntryMessage = 0;
    UINT dialogExitMessage = 0;
    UINT helpMessage = 0;
    int16_t enableNesting = 0;
    TKcWindow* currentChild = nullptr;
    TKcList frames;
    MenuPart87 menuPart{this};
};

// The MDI application window: its native window is an MDI frame with an MDI client, whose
// children are the document frames.
class TKcAppMDIView : public TKcAppView {
public:
    TKcAppMDIView(TKcViewData* viewData, const char* title, uint16_t mode);
    // TKAppMDIViewDtor: the preferences remember its maximised state and placement; the
    // client gets its procedure back.
    ~TKcAppMDIView() override;

    void CreateContext() override;  // 12: then the frame's menu is read and kept
    uint32_t OnFrameChange(TKEventRecord* event) override;  // 56
    uint32_t OnNotice(TKEventRecord* event) override;  // 59: the view's system commands
    uint32_t RegisterWindowClass() override;  // 79
    uint32_t CreateHandle() override;  // 81: the frame with its saved placement, and its client
    LRESULT WindowProc(TKMessageRecord* record) override;  // 82
    HWND MdiClient() override { return client; }  // 83: TKAppViewMdiClient
    // 84: TKMdiTranslateAccel, the document windows' system-menu keys.
    uint32_t PreTranslateKey(TKMessageRecord* record, TKMessageRecord* other) override;
    void SetMenuItem(TKcItem* item, TKcItem* second) override;  // 87: TKAppViewSetMdiMenu
    TKcWindow* GetFocusDelegate() override;  // 20: the MDI variant

    HMENU frameMenu = 0;
    HWND client = 0;
    WNDPROC clientProc = nullptr;  // the client's previous procedure
};

void TKAppViewReadMetrics(TKcAppView* view);
// 1 when the active child of the view's MDI client is maximised.
uint32_t TKAppViewMdiMaximized(TKcAppView* view);
// A position more than 20 pixels across and 30 down inside the client area stands; otherwise
// all four values become the platform default (0x80000000).
void TKAppViewCheckPosition(TKcAppView* view, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// Lays the MDI client of an MDI application window out in the room its frame's bars leave.
void TKAppViewFitClient(TKcWindow* frame);
void TKAppViewSetStatusText(TKcAppView* view, uint32_t id, const char* text);
void TKAppViewClearStatusText(TKcAppView* view);
// Installs the thread's keyboard hook (F1 in a menu asks for help) on the first call; later
// calls only count. TKRemoveKeyboardHook undoes one call; an application view's destruction
// calls it, so whoever makes a view takes one use for it.
void TKInstallKeyboardHook();
void TKRemoveKeyboardHook();
// The application's item states brought up to date (TKcAppl::UpdateMenuStates) before the
// application view's menu opens or its shortcut keys are looked up; nothing without one.
void TKUpdateMenuStates();
// A child-window enumeration callback: a child of class "ZintIconBar" adds its window
// rectangle to the region (an HRGN in the parameter).
BOOL TKAddIconBarRegion(HWND child, LPARAM region);
// The rules of the MDI client's input: consumed (true) while the client's top-level window is
// blocked, as the framework's windows are.
bool TKMdiClientInput(TKcAppMDIView* view, TKMessageRecord* record, LRESULT* answer);
