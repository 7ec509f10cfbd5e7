// The main frame and the document windows: the main frame made through the application's
// view data, a document's window opened at its saved placement or by the cascade rule, its
// caption, the side parts of a frame, the arrangement of the document windows, and the
// application's default named styles.
#include "shell/vrdmainframe.h"

#include "framework/ids/ids.h"
#include "shell/vrdappl.h"
#include "shell/vrddoccontent.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdrecentfiles.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32mdi.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32window.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kMinWidth = 125;
constexpr int32_t kMinHeight = 175;
constexpr uint32_t kReadOnlyPrefix = 783;
constexpr uint32_t kRefTextBytes = 850;

// Copies a piece into the room that is left, cutting it when it does not fit.
void Append(char* buffer, uint32_t& used, uint32_t room, const char* piece)
{
    while (*piece && used < room) buffer[used++] = *piece++;
    buffer[used] = 0;
}

bool Placed(const int32_t rect[4])
{
    for (int i = 0; i < 4; ++i)
        if (rect[i] == kVRDDefaultPlace) return false;
    return true;
}

// The MDI client of the main frame, or 0.
HWND ClientOf(TKcWindow* frame)
{
    auto* view = dynamic_cast<TKcAppMDIView*>(frame);
    return view ? view->MdiClient() : 0;
}

bool ReadOnly(TKcObject* document)
{
    bool readOnly = false;
    TKValue value;
    TKValueInitRecord(&value);
    TKQuietSection quiet;
    TKCatch([&] {
        TKInvokeById(document, 0, kVRDDocReadOnly, &value, 0);
        readOnly = value.payload != 0;
    });
    TKValueClear(&value);
    return readOnly;
}

uint32_t ViewCount(TKcMViewDSet* model)
{
    uint32_t n = 0;
    for (TKListLink* l = model->views.First(); l != &model->views.sentinel; l = l->next) ++n;
    return n;
}

// The File menu's Close, Save, Save As, Send... and Print..., Edit > Find..., Insert Sheet and
// Properties, and Tools > Spelling..., which need a document.
constexpr uint32_t kDocumentItems[] = {kVRDItemClose,       kVRDItemSave,       kVRDItemSaveAs,
                                       kVRDItemFind,        kVRDItemSend,       kVRDItemPrint,
                                       kVRDItemInsertSheet, kVRDItemProperties, kDLGItemSpelling};

}  // namespace

TKcWindow* VRDCreateMainFrame(VRDcAppl* app, TKcMViewDSet* dataSet, TKcObject* owner, int32_t x, int32_t y,
                              int32_t width, int32_t height)
{
    TKcMViewDSet* shown = dataSet ? dataSet : app;
    TKMarkScope frame;
    TKcViewData* view = TKDSetNewView(app, shown, 0, true);
    TKcObject* made = view ? view->CreateView(owner) : nullptr;
    auto* window = TKCastTo<TKcWindow>(made, kTKcWindowId);
    if (!window) return nullptr;
    if (x != kVRDDefaultPlace && y != kVRDDefaultPlace) window->Move(x, y, 0);
    if (width != kVRDDefaultPlace && height != kVRDDefaultPlace) window->Resize(width, height, 0);
    TKViewDataRegisterView(view, window, 0);
    app->mainView = TKCastTo<TKcAppViewData>(view, kTKcAppViewDataId);
    app->mainFrame = window;
    // The File menu shows the files the last runs left in the list.
    if (app->prefs) VRDRefreshRecentMenu(PREFGetRecentFiles(app->prefs));
    return window;
}

void VRDEnableDocumentItems(VRDcAppl* app, bool on)
{
    if (!app || !app->mainView) return;
    TKcListenerPart* owner = &app->mainView->menuOwner;
    const VRDDocumentContent* content = VRDGetDocumentContent();
    // The last document gone, the frame shows the desk's own bar again, not the workbook's.
    if (!on && content && content->lastClosed) content->lastClosed(owner);
    for (uint32_t id : kDocumentItems) TKMenuGrayItem(owner, id, on ? 1 : 0);
    // The Window menu arranges the document windows: shown while there are some.
    TKMenuEnableItem(owner, kTKMenuTopItem, on ? 1 : 0);
    if (!on && app->mainFrame) TKFrameShowMenuOwner(owner, app->mainFrame);
}

TKcWindow* VRDViewFrame(TKcViewData*)
{
    VRDcAppl* app = VRDGetApp();
    if (!app) return nullptr;
    if (!app->mainFrame)
        VRDCreateMainFrame(app, nullptr, nullptr, kVRDDefaultPlace, kVRDDefaultPlace, kVRDDefaultPlace,
                           kVRDDefaultPlace);
    return app->mainFrame;
}

uint32_t VRDViewCaption(TKcViewData* view, char* buffer, uint32_t size)
{
    if (!size) return 0;
    uint32_t used = 0, room = size - 1;
    buffer[0] = 0;
    auto* document = TKCastTo<TKcMViewDSet>(view->owner, kTKcMViewDSetId);
    if (document && ReadOnly(document)) {
        uint16_t length = 0;
        if (const char* prefix = TKLoadString(kReadOnlyPrefix, &length)) {
            Append(buffer, used, room, prefix);
            TKResourceRelease(prefix);
        }
    }
    char text[kRefTextBytes + 1] = {};
    auto* container = TKCastTo<VRDcCNVardle>(document, kVRDcCNVardleId);
    if (container)
        VRDDocRefText(container, text, sizeof text, true);
    else if (document)
        document->GetName(text, sizeof text);
    Append(buffer, used, room, text);
    auto* own = TKCastTo<VRDcCNVDS>(view, kVRDcCNVDSId);
    if ((own && own->title) || (document && ViewCount(document) > 1)) {
        view->GetName(text, sizeof text);
        Append(buffer, used, room, ": ");
        Append(buffer, used, room, text);
    }
    return used;
}

void VRDRefreshViewCaptions(TKcMViewDSet* document)
{
    for (TKListLink* l = document->views.First(); l != &document->views.sentinel; l = l->next) {
        auto* view = TKCastTo<VRDcCNVDS>(l->object, kVRDcCNVDSId);
        auto* frame = view ? dynamic_cast<TKcFrame*>(view->frame) : nullptr;
        if (!frame) continue;
        char title[kVRDCaptionBytes] = {};
        VRDViewCaption(view, title, sizeof title);
        frame->SetTitle(title, 0);
    }
}

void VRDCascadePlacement(TKcWindow* frame, int32_t rect[4])
{
    static const int32_t step = GetSystemMetrics(SM_CYSIZE) + GetSystemMetrics(SM_CYFRAME);
    RECT client{};
    if (HWND area = ClientOf(frame)) GetClientRect(area, &client);
    int32_t x = 0, y = 0, moved = step;
    HWND active = ClientOf(frame) ? HWND(SendMessageA(ClientOf(frame), WM_MDIGETACTIVE, 0, 0)) : 0;
    if (active) {
        // The active child's position: its normal rectangle, also while it is maximised.
        if (IsZoomed(active)) moved = 0;
        WINDOWPLACEMENT p{};
        p.length = sizeof p;
        GetWindowPlacement(active, &p);
        POINT at{p.rcNormalPosition.left, p.rcNormalPosition.top};
        if (client.right - (at.x + moved) > kMinWidth && client.bottom - (at.y + moved) > kMinHeight) {
            x = at.x + moved;
            y = at.y + moved;
        }
    }
    int32_t width = client.right - x - moved;
    int32_t height = client.bottom - y - moved;
    if (width < kMinWidth || height < kMinHeight) width = height = kVRDDefaultPlace;
    rect[0] = x;
    rect[1] = y;
    rect[2] = width;
    rect[3] = height;
}

void VRDcAppl::OpenViewWindow(TKcViewData* view)
{
    int32_t rect[4] = {kVRDDefaultPlace, kVRDDefaultPlace, kVRDDefaultPlace, kVRDDefaultPlace};
    char title[kVRDCaptionBytes] = {};
    auto* own = TKCastTo<VRDcCNVDS>(view, kVRDcCNVDSId);
    if (own)
        VRDViewCaption(view, title, sizeof title);
    else
        view->GetName(title, sizeof title);
    TKcWindow* frame = VRDViewFrame(view);
    if (!frame) return;
    if (own && Placed(own->rect)) {
        std::memcpy(rect, own->rect, sizeof rect);
        if (auto* mdi = dynamic_cast<TKcAppMDIView*>(frame))
            TKAppViewCheckPosition(mdi, &rect[0], &rect[1], &rect[2], &rect[3]);
    }
    if (!Placed(rect)) VRDCascadePlacement(frame, rect);
    if (!own || !mainView) return;
    TKPtrAssign(&own->holder, mainView);
    std::memcpy(own->rect, rect, sizeof rect);
    TKcObject* made = own->CreateView(frame);
    auto* window = TKCastTo<TKcWindow>(made, kTKcWindowId);
    if (!window) return;
    const VRDDocumentContent* content = VRDGetDocumentContent();
    auto* doc = TKCastTo<VRDcCNVardle>(own->owner, kVRDcCNVardleId);
    if (doc && content && content->show) {
        content->show(doc, window);
        // A document on show can be closed, saved, sent and printed from the main frame's File
        // menu, and its windows arranged from the Window menu.
        VRDEnableDocumentItems(this, true);
    }
    window->Show(1);
    // With a second window onto the document, every window's caption names its view.
    if (auto* document = TKCastTo<TKcMViewDSet>(own->owner, kTKcMViewDSetId))
        VRDRefreshViewCaptions(document);
    // The window became the active child as it was made, still hidden, so the focus could not
    // move into it then; it does now, so the first keys reach its content.
    HWND client = ClientOf(frame);
    if (client && window->nativeWindow &&
        HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == window->nativeWindow &&
        GetActiveWindow() == frame->nativeWindow)
        TKFocusWindow(window);
}

void TKFrameShowPart(TKcWindow* frame, uint32_t part, bool show, bool redraw)
{
    TKcOrnamentArea* area = nullptr;
    for (TKcWindow* c = frame ? frame->firstChild : nullptr; c && !area; c = c->nextSibling)
        area = TKAsOrnamentArea(c);
    if (!area || part > 3 || !area->sides[part]) return;
    uint16_t wanted = show ? kTKSideShown : kTKSideHidden;
    if (area->sides[part]->sideState == wanted) return;
    TKOrnamentShowSide(area, part, wanted);
    if (redraw) {
        WGLRECT all{0, 0, area->width, area->height};
        area->InvalidateRect(&all, 1);
    }
}

void TKCascade(TKcWindow* frame)
{
    HWND client = ClientOf(frame);
    if (!client) return;
    SendMessageA(client, WM_MDICASCADE, 0, 0);
    int32_t width = 0, height = 0;
    bool first = true;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!TKAsFrame(TKWindowFromHandle(child)) || IsZoomed(child)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        if (first) {
            width = r.right - r.left;
            height = r.bottom - r.top;
            first = false;
        } else {
            SetWindowPos(child, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void TKTile(TKcWindow* frame, bool vertical)
{
    if (HWND client = ClientOf(frame))
        SendMessageA(client, WM_MDITILE, vertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0);
}

void TKArrangeIcons(TKcWindow* frame)
{
    if (HWND client = ClientOf(frame)) SendMessageA(client, WM_MDIICONARRANGE, 0, 0);
}

void VRDMakeDefaultStyles(WSMHANDLE styles, WSMID words[kVRDStyleWords])
{
    WSMID base = 0;
    for (auto [element, value] : {std::pair<uint16_t, intptr_t>{14, 239}, {0, 0}, {1, 10}, {12, 3}})
        WSMElemSet(styles, &base, element, value, 1);
    words[0] = base;
    WSMID first = 0x1000;
    WSMElemSet(styles, &first, 18, 239, 1);
    WSMElemSet(styles, &first, 16, 0, 1);
    WSMSubscribe(styles, first, 4);
    const intptr_t firstShades[4] = {159, 95, 0, 159};
    for (int i = 0; i < 4; ++i) {
        words[1 + i] = first;
        WSMElemSet(styles, &words[1 + i], 18, firstShades[i], 1);
    }
    WSMElemSet(styles, &words[4], 17, 1, 1);
    WSMID second = 0x4000;
    for (auto [element, value] : {std::pair<uint16_t, intptr_t>{18, 239}, {16, 0}, {21, 1}, {22, 95}})
        WSMElemSet(styles, &second, element, value, 1);
    WSMSubscribe(styles, second, 3);
    const intptr_t secondShades[3] = {159, 0, 239};
    for (int i = 0; i < 3; ++i) {
        words[5 + i] = second;
        WSMElemSet(styles, &words[5 + i], 22, secondShades[i], 1);
    }
    words[8] = first;
    words[9] = second;
}
