// The main frame and the document windows: the main frame made through the application's
// view data, where a new document window opens (its saved placement, or the cascade rule with
// its minimum sizes), the caption of a document's view, the side parts of a frame, the
// arrangement of the document windows, and the default named styles of the application.
#pragma once

#include "framework/kernel/tkmvdset.h"
#include "platform/gfx/wsm.h"

#include <cstdint>

class TKcViewData;
class TKcWindow;
class VRDcAppl;

inline constexpr int32_t kVRDDefaultPlace = int32_t(0x80000000);
inline constexpr uint32_t kVRDCaptionBytes = 778;
inline constexpr uint32_t kVRDStyleWords = 10;

// Makes the application's view of the data set (the owner chain's first data set that shows
// frames when none is given) and lets it make its frame window with the position and size
// (kVRDDefaultPlace: the system's); the window joins the view. Answers the frame window.
TKcWindow* VRDCreateMainFrame(VRDcAppl* app, TKcMViewDSet* dataSet, TKcObject* owner, int32_t x, int32_t y,
                              int32_t width, int32_t height);
// The main frame's items that need a document (File's Close, Save, Save As, Send... and
// Print..., Edit's Find..., Tools' Spelling...) made available, or grayed once no document is
// left, when the frame shows the desk's own menu bar again.
void VRDEnableDocumentItems(VRDcAppl* app, bool on);
// The main frame that holds the view's windows; made with the default placement when the
// application has none yet.
TKcWindow* VRDViewFrame(TKcViewData* view);
// The caption of a container's view: the read-only prefix, the document's reference text and,
// when the view has a title or the document several views, ": " and the view's name; cut to
// size - 1 characters and ended.
uint32_t VRDViewCaption(TKcViewData* view, char* buffer, uint32_t size);
// The document windows of a document show their captions again (after its file name changed
// or a window onto it opened).
void VRDRefreshViewCaptions(TKcMViewDSet* document);
// Where a new document window opens in the main frame's client: from its top-left corner, or
// one caption button and sizing frame on from the active child; width or height too small
// leave both to the system (kVRDDefaultPlace). rect: x, y, width, height.
void VRDCascadePlacement(TKcWindow* frame, int32_t rect[4]);
// Shows or hides a side part (0 to 3) of a frame; nothing when it is already so.
void TKFrameShowPart(TKcWindow* frame, uint32_t part, bool show, bool redraw);
// The arrangement of the document windows in the main frame's client: cascaded (each that is
// not maximised then sized as the first), tiled, and the icons lined up.
void TKCascade(TKcWindow* frame);
void TKTile(TKcWindow* frame, bool vertical);
void TKArrangeIcons(TKcWindow* frame);
// The default named styles of the application's style manager, in its ten style words.
void VRDMakeDefaultStyles(WSMHANDLE styles, WSMID words[kVRDStyleWords]);
