// The application's drag service: the object of the drag under way, its allowed effects and
// the source window that keeps the pointer meanwhile.
#include "framework/windows/tkwdrag.h"

#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwfocus.h"

namespace {

struct Drag {
    TKcRefCountObj* object = nullptr;
    uint32_t effects = 0;
    TKcWindow* source = nullptr;
};
Drag current;

}  // namespace

void TKDragPerform(TKcRefCountObj* object, uint32_t effects, TKcWindow* source)
{
    TKDragEnd();
    if (!object) return;
    object->AddRef(0);
    current = {object, effects, source};
    if (source) TKSetCaptureWindow(source);
}

void TKDragEnd()
{
    Drag ended = current;
    current = {};
    if (ended.source && TKGetCaptureWindow() == ended.source) TKSetCaptureWindow(nullptr);
    if (ended.object) ended.object->Release(0);
}

bool TKDragBusy() { return current.object != nullptr; }

TKcRefCountObj* TKDragCurrentObject() { return current.object; }

uint32_t TKDragAllowedEffects() { return current.object ? current.effects : 0; }
