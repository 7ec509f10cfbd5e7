// Top-level windows: the view part a window finds up its parents, the top-level window
// that holds an object, the active child of a top-level frame, and whether another frame's
// modal state blocks a top-level window. Frames answer kTKcFrameId with their frame link.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKcWindow;
class TKcViewPart;
class TKcMenuPart;
class TKcList;

// The view-state record of a frame: its modes are counters.
class TKViewState {
public:
    virtual bool Ready() = 0;  // the shown mode is "Ready" and the busy mode is not set
    virtual bool ModeCounted(int mode) = 0;  // the mode's counter is positive

protected:
    ~TKViewState() = default;
};

// What the window layer asks of a top-level frame window (an application view, or a frame
// of its own): its current child, its view-state record, its menus and the frames in it.
class TKFrameLink {
public:
    virtual TKcObject* ContentObject() = 0;  // the current child (the active child), or null
    virtual void SetContentObject(TKcWindow* child) = 0;
    virtual TKViewState* ViewState() = 0;  // its view-state record, or null
    virtual TKcMenuPart* MenuPart() = 0;  // its menu part, or null
    virtual TKcList* FrameList() = 0;  // the frames in it, the last activated first; or null
    // Runs the menu item that an accelerator code names, when it is shown, enabled and
    // allowed in the states; true when the item was run.
    virtual bool RunMenuKey(uint32_t code, uint32_t states) = 0;
    // Runs the item of a menu command id (WM_COMMAND from a menu or accelerator); true when
    // the item took it.
    virtual bool RunMenuCommand(uint32_t id) = 0;

protected:
    ~TKFrameLink() = default;
};

TKFrameLink* TKFrameLinkOf(TKcObject* object);  // its frame link, or null

// What the window layer asks of an application view window (a window answering
// kTKcAppViewId): the pre-translation of key messages and the menu-selection handler.
class TKAppViewLink {
public:
    // Non-zero when it consumed the key message; other is a held key-down record or null.
    virtual uint32_t PreTranslateKey(struct TKMessageRecord* record, struct TKMessageRecord* other) = 0;
    virtual void MenuSelect(struct TKMessageRecord* record) = 0;

protected:
    ~TKAppViewLink() = default;
};

TKAppViewLink* TKAppViewLinkOf(TKcObject* object);  // its application view link, or null

// The view part (kTKTraitViewPart) of the object or of the first of its parents that has one.
TKcViewPart* TKFindViewPartUp(TKcObject* object);
// The top-level window that holds a window: the first frame up its parents, else the
// outermost window; null for an object that is no window.
TKcWindow* TKGetTopLevelWindow(TKcObject* object);
// The top-level window of the object's view part; kTKActiveFrame stands for the active frame.
TKcWindow* TKGetTopLevelOf(TKcObject* object);
inline TKcObject* const kTKActiveFrame = reinterpret_cast<TKcObject*>(~uintptr_t(0));
// The active child of a top-level window: its content object, or null.
TKcWindow* TKFrameGetActiveChild(TKcWindow* topLevel);
// Stores the top-level window's current child (null clears it), the one it reactivates.
void TKWindowSetCurrentChild(TKcWindow* topLevel, TKcWindow* child);
// The active child of the object's top-level window, or null.
TKcWindow* TKObjectActiveChild(TKcObject* object);
// The active child of the application's active frame, or null.
TKcWindow* TKGetActiveChild();
// 1 when another active frame is not ready or the application is modal, else the busy flag.
uint32_t TKTopLevelBlocked(TKcWindow* topLevel);
// Whether the frame is in a modal state: the application's frame manager runs one.
bool TKIsModalState(TKcWindow* frame);
// Whether a counter of the view-state record of the window's top-level frame is positive.
bool TKStateCountIsSet(TKcWindow* window, int counter);
