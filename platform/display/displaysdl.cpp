// The SDL2 backend: a native window for each visible top-level window showing its surface,
// and the native keyboard, mouse, focus, size, move and close events turned into the Win32
// layer's input and messages.
#include "platform/display/display_internal.h"
#include "platform/display/displaysdlkeys.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32paint.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// How often the thread looks for native input while it waits for messages.
constexpr DWORD kPollMilliseconds = 10;

struct Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    std::string title;
};

class Sdl : public DisplaySdlBackend {
public:
    Sdl()
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0) W32SetScreenSize(bounds.w, bounds.h);
        // The characters come as the layout and the input method commit them, not from the
        // keys' US meaning.
        SDL_StartTextInput();
        W32SetCommittedTextInput(true);
    }

    ~Sdl() override
    {
        W32SetCommittedTextInput(false);
        SDL_StopTextInput();
        for (auto& [hwnd, n] : windows_) Close(n);
        for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
        if (made_) SDL_FreeCursor(made_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    void WindowChanged(HWND top) override
    {
        bool shown = IsWindowVisible(top) && !IsIconic(top);
        auto it = windows_.find(top);
        if (!shown) {
            if (it != windows_.end()) {
                if (holdsFocus_) focusOwed_ = true;
                if (IsIconic(top)) {
                    SDL_MinimizeWindow(it->second.window);
                } else {
                    SDL_HideWindow(it->second.window);
                }
                SyncFocus();
            }
            return;
        }
        RECT r{};
        GetWindowRect(top, &r);
        char title[256] = {};
        GetWindowTextA(top, title, sizeof title);
        if (it == windows_.end()) {
            Native n;
            LONG style = GetWindowLongA(top, GWL_STYLE);
            Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
            if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
            if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
            n.window = SDL_CreateWindow(title, r.left, r.top, std::max<LONG>(1, r.right - r.left),
                                        std::max<LONG>(1, r.bottom - r.top), flags);
            if (!n.window) return;
            n.renderer = SDL_CreateRenderer(n.window, -1, 0);
            n.title = title;
            it = windows_.emplace(top, n).first;
            // Only the layer's active window takes the focus as it appears; an open menu's
            // popup, shown without activation, leaves it where it is (where the native
            // system lets it).
            SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, GetActiveWindow() == top ? "0" : "1");
            SDL_ShowWindow(n.window);
            if (std::abs(Scale(top) - W32WindowScale(top)) > 0.01) W32WindowRescale(top);
            Draw(top, it->second);
            return;
        }
        Native& n = it->second;
        if (n.title != title) {
            SDL_SetWindowTitle(n.window, title);
            n.title = title;
        }
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(n.window, &x, &y);
        SDL_GetWindowSize(n.window, &w, &h);
        if (x != r.left || y != r.top) SDL_SetWindowPosition(n.window, r.left, r.top);
        if (w != r.right - r.left || h != r.bottom - r.top)
            SDL_SetWindowSize(n.window, std::max<LONG>(1, r.right - r.left),
                              std::max<LONG>(1, r.bottom - r.top));
        if (SDL_GetWindowFlags(n.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
            SDL_ShowWindow(n.window);
            SDL_RestoreWindow(n.window);
        }
    }

    void WindowDestroyed(HWND top) override
    {
        auto it = windows_.find(top);
        if (it == windows_.end()) return;
        if (holdsFocus_) focusOwed_ = true;
        Close(it->second);
        windows_.erase(it);
        SyncFocus();
    }

    void Present(HWND top, const RECT& dirty) override
    {
        auto it = windows_.find(top);
        if (it == windows_.end()) return;
        Upload(top, it->second, &dirty);
        Draw(top, it->second);
    }

    double Scale(HWND top) override
    {
        auto it = windows_.find(top);
        if (it == windows_.end() || !it->second.renderer) return 1.0;
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(it->second.window, &w, &h);
        if (SDL_GetRendererOutputSize(it->second.renderer, &dw, &dh) != 0 || w <= 0) return 1.0;
        double scale = std::round(4.0 * dw / w) / 4.0;
        return scale > 0 ? scale : 1.0;
    }

    DWORD PollInput() override
    {
        std::vector<SDL_Event> events;
        SDL_Event e;
        SyncFocus();
        while (SDL_PollEvent(&e)) events.push_back(e);
        DropFocusChurn(&events);
        for (const SDL_Event& event : events) Handle(event);
        SyncFocus();
        return kPollMilliseconds;
    }

    void CursorChanged() override
    {
        HCURSOR current = GetCursor();
        WORD id = W32CursorId(current);
        if (!ShowMade(current)) {
            SDL_SystemCursor shape = ShapeOf(id);
            SDL_Cursor*& c = cursors_[shape];
            if (!c) c = SDL_CreateSystemCursor(shape);
            if (c) SDL_SetCursor(c);
        }
        SDL_ShowCursor(W32CursorShown() && current ? SDL_ENABLE : SDL_DISABLE);
        POINT p{};
        GetCursorPos(&p);
        if (p.x != pointer_.x || p.y != pointer_.y) {
            pointer_ = p;
            SDL_WarpMouseGlobal(p.x, p.y);
        }
    }

    uint64_t NativeWindow(HWND top) override
    {
        auto it = windows_.find(top);
        if (it == windows_.end()) return 0;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(it->second.window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11) return static_cast<uint64_t>(info.info.x11.window);
#endif
        return 0;
    }

private:
    // Raises the native window of a shown top-level window and gives it the keyboard focus;
    // false when it has none to give it to.
    bool Focus(HWND top)
    {
        auto it = windows_.find(top);
        if (it == windows_.end() ||
            (SDL_GetWindowFlags(it->second.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
            return false;
        SDL_RaiseWindow(it->second.window);
        SDL_SetWindowInputFocus(it->second.window);
        return true;
    }

    // While the application holds the native keyboard focus, the layer's active window takes
    // it when it changes or when a window of ours went away: without a window manager the
    // native system gives it to nobody when a dialog, box or menu closes.
    void SyncFocus()
    {
        HWND active = GetActiveWindow();
        bool changed = active != active_;
        active_ = active;
        if (holdsFocus_ && (changed || focusOwed_) && Focus(active)) focusOwed_ = false;
    }

    static void Close(Native& n)
    {
        if (n.texture) SDL_DestroyTexture(n.texture);
        if (n.renderer) SDL_DestroyRenderer(n.renderer);
        if (n.window) SDL_DestroyWindow(n.window);
        n = Native{};
    }

    // A cursor made from a resource, shown as a colour cursor of its picture; the one shown
    // before is freed. False for a system cursor.
    bool ShowMade(HCURSOR cursor)
    {
        if (cursor == madeHandle_ && made_) {
            SDL_SetCursor(made_);
            return true;
        }
        W32CursorImage image;
        if (!W32CursorImageOf(cursor, &image)) return false;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            image.pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Cursor* c = surface ? SDL_CreateColorCursor(surface, image.hotX, image.hotY) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        if (!c) return false;
        SDL_SetCursor(c);
        if (made_) SDL_FreeCursor(made_);
        made_ = c;
        madeHandle_ = cursor;
        return true;
    }

    static SDL_SystemCursor ShapeOf(WORD id)
    {
        switch (id) {
        case IDC_IBEAM:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case IDC_WAIT:
            return SDL_SYSTEM_CURSOR_WAIT;
        case IDC_APPSTARTING:
            return SDL_SYSTEM_CURSOR_WAITARROW;
        case IDC_CROSS:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case IDC_SIZENWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case IDC_SIZENESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case IDC_SIZEWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case IDC_SIZENS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case IDC_SIZE:
        case IDC_SIZEALL:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case IDC_NO:
            return SDL_SYSTEM_CURSOR_NO;
        case IDC_HAND:
            return SDL_SYSTEM_CURSOR_HAND;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
        }
    }

    // Copies changed pixels of the window's surface into its texture (all of it when the
    // texture is new).
    void Upload(HWND top, Native& n, const RECT* dirty)
    {
        cairo_surface_t* s = W32WindowSurface(top);
        if (!s || !n.renderer) return;
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        bool fresh = false;
        if (!n.texture || n.textureWidth != w || n.textureHeight != h) {
            if (n.texture) SDL_DestroyTexture(n.texture);
            n.texture =
                SDL_CreateTexture(n.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
            n.textureWidth = w;
            n.textureHeight = h;
            fresh = true;
        }
        if (!n.texture) return;
        SDL_Rect r{0, 0, w, h};
        if (dirty && !fresh) {
            r.x = std::max<int>(0, dirty->left);
            r.y = std::max<int>(0, dirty->top);
            r.w = std::min<int>(w, dirty->right) - r.x;
            r.h = std::min<int>(h, dirty->bottom) - r.y;
            if (r.w <= 0 || r.h <= 0) return;
        }
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s) + r.y * stride + r.x * 4;
        SDL_UpdateTexture(n.texture, &r, data, stride);
    }

    void Draw(HWND top, Native& n)
    {
        if (!n.texture) Upload(top, n, nullptr);
        if (!n.renderer || !n.texture) return;
        SDL_RenderClear(n.renderer);
        SDL_RenderCopy(n.renderer, n.texture, nullptr, nullptr);
        SDL_RenderPresent(n.renderer);
    }

    HWND WindowOf(Uint32 id) const
    {
        SDL_Window* w = SDL_GetWindowFromID(id);
        for (const auto& [hwnd, n] : windows_) {
            if (n.window == w) return hwnd;
        }
        return 0;
    }

    // A point of a native window in screen coordinates of the layer.
    POINT ScreenPoint(HWND top, int x, int y)
    {
        RECT r{};
        GetWindowRect(top, &r);
        return POINT{r.left + x, r.top + y};
    }

    bool IsWindowEvent(const SDL_Event& e, Uint8 kind) const
    {
        return e.type == SDL_WINDOWEVENT && e.window.event == kind && WindowOf(e.window.windowID);
    }

    // When the keyboard focus moves from one of our windows to another (a menu's popup shown
    // where the native system gives every new window the focus), SDL tells the keys held as
    // released at the loss and as pressed again at the gain. Such a pair is dropped, so that
    // the layer keeps the key down; a key released meanwhile keeps its release.
    void DropFocusChurn(std::vector<SDL_Event>* events) const
    {
        std::vector<SDL_Event>& ev = *events;
        for (size_t lost = 0; lost < ev.size(); ++lost) {
            if (!IsWindowEvent(ev[lost], SDL_WINDOWEVENT_FOCUS_LOST)) continue;
            size_t gained = lost + 1;
            while (gained < ev.size() && ev[gained].type == SDL_WINDOWEVENT &&
                   ev[gained].window.event != SDL_WINDOWEVENT_FOCUS_GAINED)
                ++gained;
            if (gained == ev.size() || !IsWindowEvent(ev[gained], SDL_WINDOWEVENT_FOCUS_GAINED)) continue;
            size_t firstRelease = lost;
            while (firstRelease > 0 && ev[firstRelease - 1].type == SDL_KEYUP) --firstRelease;
            for (size_t p = gained + 1; p < ev.size() && ev[p].type == SDL_KEYDOWN && !ev[p].key.repeat;
                 ++p) {
                for (size_t r = firstRelease; r < lost; ++r) {
                    if (ev[r].type != SDL_KEYUP || ev[r].key.keysym.scancode != ev[p].key.keysym.scancode)
                        continue;
                    ev[r].type = SDL_FIRSTEVENT;  // handled as nothing
                    ev[p].type = SDL_FIRSTEVENT;
                    break;
                }
            }
        }
    }

    // Under X the layout tells: its right Alt chooses the third level, and it has no Alt_R.
    static bool RightAltIsAltGr(const SDL_Event& e)
    {
        SDL_Window* window = SDL_GetWindowFromID(e.key.windowID);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        ::Display* x = info.info.x11.display;
        return XKeysymToKeycode(x, XK_Alt_R) == 0 && XKeysymToKeycode(x, XK_ISO_Level3_Shift) != 0;
    }

    void Handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // AltGr chooses the layout's third level; it is no Alt key that opens the menus.
            if (e.key.keysym.sym == SDLK_MODE ||
                (e.key.keysym.scancode == SDL_SCANCODE_RALT && RightAltIsAltGr(e)))
                break;
            int vk = DisplayVirtualKey(e.key.keysym.scancode, (SDL_GetModState() & KMOD_NUM) != 0);
            if (vk) W32InputKey(vk, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            W32InputCommittedText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (HWND top = WindowOf(e.motion.windowID)) {
                pointer_ = ScreenPoint(top, e.motion.x, e.motion.y);
                W32InputMouseMove(pointer_.x, pointer_.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (HWND top = WindowOf(e.button.windowID); top && e.button.button <= SDL_BUTTON_RIGHT) {
                UINT button = e.button.button == SDL_BUTTON_RIGHT    ? W32_BUTTON_RIGHT
                              : e.button.button == SDL_BUTTON_MIDDLE ? W32_BUTTON_MIDDLE
                                                                     : W32_BUTTON_LEFT;
                pointer_ = ScreenPoint(top, e.button.x, e.button.y);
                W32InputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, pointer_.x, pointer_.y);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (WindowOf(e.wheel.windowID)) {
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (notches) W32InputMouseWheel(notches * 120, pointer_.x, pointer_.y);
            }
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        default:
            break;
        }
    }

    // An open menu's popup or a combo box's dropped list: shown without activation.
    static bool ShownWithoutActivation(HWND top)
    {
        char name[16] = {};
        return GetClassNameA(top, name, sizeof name) &&
               (std::strcmp(name, W32_MENU_CLASS) == 0 || std::strcmp(name, W32_COMBO_LIST_CLASS) == 0);
    }

    void HandleWindow(const SDL_WindowEvent& e)
    {
        HWND top = WindowOf(e.windowID);
        if (!top) return;
        switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            holdsFocus_ = true;
            focusOwed_ = false;
            // An open menu's popup or a dropped list never becomes the active window, whatever
            // the native focus, nor does a window the layer hid before the gain was told.
            if (GetActiveWindow() != top && !ShownWithoutActivation(top) && IsWindowVisible(top))
                SetActiveWindow(top);
            if (GetActiveWindow() == top) {
                active_ = top;  // it has the native focus already
            } else if (!ShownWithoutActivation(top)) {
                focusOwed_ = true;
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A window the layer hid loses the focus to nobody, and the application owes it to
            // its active window; a shown one lost it to another application.
            if (IsWindowVisible(top) && !IsIconic(top)) {
                holdsFocus_ = false;
            } else {
                focusOwed_ = true;
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            RECT r{};
            GetWindowRect(top, &r);
            if (r.right - r.left != e.data1 || r.bottom - r.top != e.data2)
                SetWindowPos(top, 0, 0, 0, e.data1, e.data2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (std::abs(Scale(top) - W32WindowScale(top)) > 0.01) W32WindowRescale(top);
            break;
        }
        case SDL_WINDOWEVENT_MOVED: {
            RECT r{};
            GetWindowRect(top, &r);
            if (r.left != e.data1 || r.top != e.data2)
                SetWindowPos(top, 0, e.data1, e.data2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            if (auto it = windows_.find(top); it != windows_.end()) Draw(top, it->second);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!IsIconic(top)) ShowWindow(top, SW_MINIMIZE);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (IsIconic(top)) ShowWindow(top, SW_RESTORE);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Queued like the input it stands for, so that a wait for input ends with it.
            PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        default:
            break;
        }
    }

    std::map<HWND, Native> windows_;
    std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
    SDL_Cursor* made_ = nullptr;  // the colour cursor of the last resource cursor shown
    HCURSOR madeHandle_ = 0;
    POINT pointer_{-1, -1};
    HWND active_ = 0;  // the layer's active window when the focus was last looked at
    bool holdsFocus_ = false;  // the native keyboard focus is (or was last) in a window of ours
    bool focusOwed_ = false;  // a window of ours that may have had it went away
};

}  // namespace

std::unique_ptr<DisplaySdlBackend> DisplayMakeSdl()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The windows only show finished surfaces: software rendering is enough and needs no GL
    // driver (the environment can still choose another).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The application goes on without a window: whoever started it learns why.
        std::fprintf(stderr, "vyn: no display (%s): running without a window\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<Sdl>();
}
