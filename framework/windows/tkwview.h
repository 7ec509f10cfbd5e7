// View windows: the lightweight windows in which documents are drawn, the pane (TKcViewBase,
// class tag "Pane") and the view bound to view data (TKcView, class tag "View", class id
// 0x01FE5000) with its view part and command part; and the helpers around views, frames and
// events: creating and registering a view in its view data, the active part of a docking
// frame, an event's point in window units, a data set's child deletion and change stamps.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwindow.h"

#include <cstdint>

class TKcOrnamentArea;

inline constexpr uint32_t kTKNoActiveViewState = 8197;

// A view part that stands for a window: the view data closes the window through it.
class TKcWindowViewPart : public TKcViewPart {
public:
    TKcWindowViewPart(TKcViewData* viewData, TKcWindow* window, uint16_t mode);
    void* CastTo(TKClassId id) override;  // the view part, and the window for kTKcWindowId
};

// The command part of a view (interface 0x01FC0400): every view answers the command state of
// the active view.
class TKcViewCommandPart {
public:
    explicit TKcViewCommandPart(TKcWindow* view) : view(view) {}
    virtual ~TKcViewCommandPart() = default;
    TKcViewCommandPart(const TKcViewCommandPart&) = delete;
    TKcViewCommandPart& operator=(const TKcViewCommandPart&) = delete;
    virtual void* CastTo(TKClassId id);  // 3: itself for 0x01FC0400
    virtual uint32_t CommandState();  // 5: TKActiveViewCommandState

    TKcWindow* view;
};

class TKcViewBase : public TKcWindow {
public:
    // Always lightweight (style | 0x10), window class 11, its context made at once.
    TKcViewBase(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id, int32_t x,
                int32_t y, int32_t width, int32_t height, uint16_t mode);
    ~TKcViewBase() override;  // never stays its frame's current child

    void UndoableDelete() override;  // TKPaneCloseUndoable
    void* CastTo(TKClassId id) override;  // the window for 0x01FE3C00 and 0
    void Refresh() override;  // asks for the focus, visible or not
    uint32_t OnActivate(TKEventRecord* event) override;  // TKPaneActivated
};

class TKcView : public TKcViewBase {
public:
    TKcView(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id, int32_t x,
            int32_t y, int32_t width, int32_t height, TKcViewData* viewData, uint16_t mode);
    ~TKcView() override;  // its view part goes, which frees its slot in the view data

    void UndoableDelete() override;  // TKWindowCloseUndoable
    void* CastTo(TKClassId id) override;  // 0x01FE5000, the window, the view and command parts
    uint32_t OnActivate(TKEventRecord* event) override;  // TKViewActivated

    TKcWindowViewPart* viewPart;
    TKcViewCommandPart commandPart{this};
};

// A pane was activated or deactivated: its frame's current child follows.
uint32_t TKPaneActivated(TKcWindow* view, TKEventRecord* event);
// The view of the active view's document became active: the main frame's current view data.
uint32_t TKViewActivated(TKcView* view, TKEventRecord* event);
void TKPaneCloseUndoable(TKcWindow* view);
// The view's slot in its view data is cleared with undo, then the pane's undoable close.
void TKWindowCloseUndoable(TKcView* view);
// The command state of the application's active view; 8197 without one.
uint32_t TKActiveViewCommandState();

// The application's active view (the active-view word), and the main frame's current view
// data (a counted cell).
TKcObject* TKGetActiveView();
void TKSetActiveView(TKcObject* view);
TKcSafeObj* TKMainFrameViewData();

// Has the view data make its view in the frame at (x, y) with the size and registers it
// there (without undo); the view.
TKcObject* TKCreateView(uintptr_t ignored, TKcViewData* viewData, TKcWindow* frame, int32_t x, int32_t y,
                        int32_t width, int32_t height);
// Registers the view's part in the first free window-part slot of the view data (1, then 2),
// logged in zone 0x2000; kTKErrNotSupported when both are taken.
TKcViewPart* TKViewDataRegisterView(TKcViewData* viewData, TKcObject* view, uint16_t zone);
// Sets the docking frame's active part with undo; answers the frame.
TKcOrnamentArea* TKFrameSetActivePart(TKcOrnamentArea* frame, TKcWindow* part, uint16_t zone);
// The event's point (in window units for a mapped window); answers y.
int32_t TKEventGetPoint(TKEventRecord* event, int32_t* x, int32_t* y);
// The data set's child deletion (undoable in zone 0x2000).
void TKDSetDeleteChild(TKcObject* dataSet, TKcObject* child, uint16_t zone);

// A change stamp: objects that hand one out keep a changed bit (0x4 of their state word)
// and the stamp; the counter is the process's one.
struct TKChangeStamped {
    uint32_t stampState = 0;
    uint32_t stamp = 0;
};
inline constexpr uint32_t kTKStampChanged = 0x4;
// A new stamp when the changed bit is set (the bit then cleared); the stamp either way.
uint32_t TKChangeStamp(TKChangeStamped* object);
