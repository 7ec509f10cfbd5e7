// Frame windows (TKcFrame, class tag "Fram"): the native frame that holds a document or tool
// view, either an MDI child of the application window's MDI client ("TeskMdiFrame") or a
// top-level frame of its own ("TeskSdiFrame"). It keeps its size state across hiding and
// showing, answers the focus delegation with the child that should get the focus, and names
// itself "Untitled Tool - %ld" without a title. A top-level frame is also a frame link (its
// current child, view-state record, menus and frames); an MDI child is one of the frames of
// its top-level window. The tool frame binds a frame to view data.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"

#include <cstdint>

class TKcFrame;
class TKcFrameState;

// Option bits of a frame, with the native styles they give.
enum : uint32_t {
    kTKFrameHScroll = 0x1,  // WS_HSCROLL
    kTKFrameVScroll = 0x2,  // WS_VSCROLL
    kTKFrameSizing = 0x4,  // WS_THICKFRAME (0x8 too)
    kTKFrameSizing2 = 0x8,
    kTKFrameCaption = 0x10,  // WS_CAPTION; set when a title is given
    kTKFrameMinMax = 0x20,  // WS_MINIMIZEBOX and WS_MAXIMIZEBOX
};
// The kind word: what the frame is and its size state.
enum : uint32_t {
    kTKFrameIsMinimised = 0x1,
    kTKFrameIsMaximised = 0x2,
    kTKFrameKeptMaximised = 0x4,  // remembered while hidden
    kTKFrameKeptMinimised = 0x10,
    kTKFrameMdiChild = 0x20,
    kTKFrameTopLevel = 0x40,
};

// The activation word: the marks of the frame's activation part (a word of their own: the kind
// word keeps the size state in the same bits).
enum : uint32_t {
    kTKFrameInactive = 0x1,
    kTKFrameActive = 0x2,
    kTKFrameActivationPending = 0x4,  // activated when next shown
    kTKFrameDeactivationPending = 0x10,
};

// The options part of view data (interface 0x01121600): bit 0 asks the close of its frame to
// be run as flags 12.
class TKViewDataOptions {
public:
    virtual uint32_t OptionWord() = 0;

protected:
    ~TKViewDataOptions() = default;
};

// The size state of a frame (trait 0x01FC6200): it acts on the native window of its target.
class TKcSizeStatePart {
public:
    explicit TKcSizeStatePart(TKcFrame* frame) : frame(frame) {}
    virtual ~TKcSizeStatePart() = default;
    TKcSizeStatePart(const TKcSizeStatePart&) = delete;
    TKcSizeStatePart& operator=(const TKcSizeStatePart&) = delete;

    virtual bool IsMinimised();  // 5: IsIconic
    virtual bool IsMaximised();  // 6: IsZoomed
    // 7: a visible frame is maximised (notice 0x1005C85); a hidden one only remembers it.
    virtual void Maximise();
    virtual void Minimise();  // 8: the same for minimised (0x1005C84)
    virtual void Restore();  // 9: shown and restored (0x1005C86)
    // 10: the normal rectangle of the window's placement; all 0x80000000 when it cannot be read.
    virtual void RestoredRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
    virtual TKcLinkIface* Listeners();  // 11: the frame's link part

    TKcFrame* frame;
};

class TKcFrame : public TKcSysWindow, public TKcLinkIface, public TKFrameLink {
public:
    // A frame with a parent is an MDI child (kind 0x20, "TeskMdiFrame", WS_CHILD) whatever the
    // options say; without one a top-level frame (0x40, "TeskSdiFrame"). Without a title it is
    // named "Untitled Tool - n" from a shared counter. Unless keepClosed the native window is
    // made at once.
    TKcFrame(uint32_t style, uint32_t options, TKcWindow* parent, TKcWindow* after, uint16_t id, int32_t x,
             int32_t y, int32_t width, int32_t height, const char* title, TKcObject* value, uint16_t mode,
             bool keepClosed);
    ~TKcFrame() override;  // released, its link part and its native window go

    void UndoableDelete() override;  // 0: released, then the system window's
    void* CastTo(TKClassId id) override;  // 3: the size state, the link part, the frame link (top level)
    TKcObject* GetNamedObject() override { return this; }
    void* QueryIface(TKClassId id) override;  // 6: its cast, else its content object's query
    void Refresh() override;  // 19: a visible MDI child is activated in its client
    TKcWindow* GetFocusDelegate() override;  // 20
    uint32_t SetFocusDelegate(TKcWindow* child) override;  // 21
    // 22: the size state kept across hiding; an MDI child hidden while active is activated again
    // when it is shown.
    void Show(uint32_t on) override;
    void Move(int32_t x, int32_t y, uint32_t flags) override;  // 24: the popup it owns moves with it
    uint32_t OnActivate(TKEventRecord* event) override;  // 55
    uint32_t OnFrameChange(TKEventRecord* event) override;  // 56
    uint32_t OnFocus(TKEventRecord* event) override;  // 57
    uint32_t RegisterWindowClass() override;  // 79
    uint32_t CreateHandle() override;  // 81
    LRESULT WindowProc(TKMessageRecord* record) override;  // 82

    // The frame link of a top-level frame.
    TKcObject* ContentObject() override { return currentChild; }
    void SetContentObject(TKcWindow* child) override { currentChild = child; }
    TKViewState* ViewState() override;
    TKcMenuPart* MenuPart() override { return &menuPart; }
    TKcList* FrameList() override { return &frames; }
    bool RunMenuKey(uint32_t code, uint32_t states) override;
    bool RunMenuCommand(uint32_t id) override;

    // Sets the title (from code page 1 to 2, at most 778 bytes), with undo in zone 0x2000;
    // an MDI child has its client refresh the window menu.
    void SetTitle(const char* text, uint16_t zone);
    bool MdiChild() const { return kind & kTKFrameMdiChild; }

    TKcList frames;  // of a top-level frame: the frames in it, the last activated first
    TKListLink frameEntry;  // in the frame list of its top-level window; object: the frame
    TKcSizeStatePart sizeState{this};
    uint32_t options;
    TKcWindow* currentChild = nullptr;  // the child to reactivate
    TKcObject* value;  // made the application's current document object on activation
    TKcWindow* focusChild = nullptr;  // the focus delegate
    uint32_t kind;
    uint32_t activation = 0;
    const char* title;  // the given text, or the shared untitled name
    TKcMenuPart menuPart{this};
};

// The tool frame: a frame (style 0x200 added, its native window made at once) with a view
// part bound to view data, whose document hears of activation, moves and focus.
class TKcToolFrame : public TKcFrame {
public:
    TKcToolFrame(TKcViewData* viewData, uint32_t style, uint32_t options, TKcWindow* parent, TKcWindow* after,
                 uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* title,
                 TKcObject* value, uint16_t mode);  // TKcToolFrameCtor
    ~TKcToolFrame() override;  // the view part goes first

    void UndoableDelete() override;  // 0: the view data's slot cleared with undo first
    void* CastTo(TKClassId id) override;  // 3: and the view part for 0x01FC0200
    uint32_t OnActivate(TKEventRecord* event) override;  // 55
    uint32_t OnFrameChange(TKEventRecord* event) override;  // 56
    uint32_t OnFocus(TKEventRecord* event) override;  // 57
    uint32_t OnNotice(TKEventRecord* event) override;  // 59: the frame's system commands
    LRESULT WindowProc(TKMessageRecord* record) override;  // 82

    TKcObject* Document();  // the owner of the view data as a document (0x01120400), or null

    TKcViewData* viewData;
    TKcViewPart* viewPart = nullptr;
};

// The frame of an object (its "Fram" window), or null.
TKcFrame* TKAsFrame(TKcObject* object);
// The frame state registered for a top-level window, or null.
TKcFrameState* TKFrameStateFor(TKcWindow* frame);
// The MDI client native window among the native children of a window, or 0.
HWND TKFindMdiClient(TKcWindow* window);
// Initialises a frame's view-state record once: its native window (given, or its frame's),
// and the rectangle when given. Out of memory cancels the application's pending update.
void TKStateRecInit(TKcFrameState* state, const int32_t* rect, HWND native);
// The shared counter of untitled frames (1 at first).
uint32_t TKUntitledCounter();
