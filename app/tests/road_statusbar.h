// What the main frame's status bar shows, for the road tests.
#pragma once

#include "road_app.h"

#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwstatusbar.h"

#include <string>

// The status bar of the started application's main frame, or null.
inline TKcStatusBar* MainBar(RoadApp& road)
{
    TKcFrameState* state = road.app->mainFrame ? TKFrameStateOf(road.app->mainFrame) : nullptr;
    auto* line = state ? dynamic_cast<TKcStatusBarPart*>(state->statusLine) : nullptr;
    return line ? line->statusBar : nullptr;
}

// What a native section of the bar shows ("<none>" without one).
inline std::string NativeText(TKcStatusBar* bar, uintptr_t native)
{
    if (!native) return "<none>";
    char text[130] = "";
    TKStatusEntry<uint32_t (*)(uintptr_t, char*, uint32_t)>(bar, kTKStatusGetText)(native, text, sizeof text);
    return text;
}

// What the section of the command shows.
inline std::string Section(TKcStatusBar* bar, uint32_t id)
{
    TKcStatusSection* s = TKStatusBarFindSection(bar, id);
    return NativeText(bar, s ? s->native : 0);
}

// The message section's text.
inline std::string Message(TKcStatusBar* bar)
{
    return NativeText(bar, bar->message ? bar->message->inner : 0);
}
