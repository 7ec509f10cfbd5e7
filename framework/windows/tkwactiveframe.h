// The active top-level window and its view-state record.
#pragma once

#include <cstdint>

class TKcWindow;
class TKViewState;

// The active top-level window: the active frame, else the main frame; null without either.
TKcWindow* TKGetActiveFrame();
TKViewState* TKActiveFrameState();  // the active frame's view-state record, or null
