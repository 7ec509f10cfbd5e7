// The window mark and the busy mark with its application-wide count.
#include "framework/windows/tkwmark.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwapp.h"

// The part through which a marked window hears the application's notices.
class TKcWindowMarkListener : public TKcListenIface {
public:
    explicit TKcWindowMarkListener(TKcWindow* window) : window(window) {}
    TKcObject* GetNamedObject() override { return window; }
    TKcWindow* window;
};

void TKWindowSetFlag0(TKcWindow* window, uint32_t on)
{
    if (on)
        window->flagByte |= kTKWindowFlag0;
    else
        window->flagByte &= uint8_t(~kTKWindowFlag0);
    TKWindowSetBusyMark(window, on);
}

void TKWindowSetBusyMark(TKcWindow* window, uint32_t on)
{
    TKWindowApp* app = TKGetWindowApp();
    if (on) {
        // The early return keeps the count at one per marked window: a second On must not raise
        // destroyNotify, since a single Off lowers it by 1.
        if (window->flagByte & kTKWindowBusyMark) return;
        window->flagByte |= kTKWindowBusyMark;
        // A listener can already be here, because TKWindowDropBusyMark returns early and keeps it
        // when there is no application or the count is 0; it is then reused rather than subscribed
        // twice.
        if (!window->markListener) {
            window->markListener = new TKcWindowMarkListener(window);
            TKAppListen(window->markListener, kTKNoticeWindowDestroyed);
        }
        if (app) ++app->destroyNotify;
        return;
    }
    if (!(window->flagByte & kTKWindowBusyMark)) return;
    window->flagByte &= uint8_t(~kTKWindowBusyMark);
    TKWindowDropBusyMark(app, window);
}

void TKWindowDropBusyMark(TKWindowApp* app, TKcWindow* window)
{
    if (!app || !app->destroyNotify) return;
    if (TKcListenIface* listener = window->markListener) {
        // The hub's links to the listener go before the delete, so that no later notice is sent
        // through a freed pointer.
        TKNoticeHub()->RemoveLinksTo(listener, kTKAnyCode, 0);
        window->markListener = nullptr;
        delete listener;
    }
    --app->destroyNotify;
}
