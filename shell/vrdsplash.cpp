// The splash window: when it is wanted, its window procedure and the picture painted once.
#include "shell/vrdsplash.h"

#include "shell/base/vrdlanguage.h"
#include "shell/vrdcmdline.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32text.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSplashClass = "VRDSplash";
constexpr WORD kPictureId = 69;
constexpr uint32_t kCaptionText = 0x003F0201;
constexpr uint32_t kVersionText = 0x003F0202;
constexpr uint32_t kVersionMore = 0x003F0203;
constexpr UINT kTextFlags = DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;

// A face of the system's code page, with its character set and pitch and family.
struct Face {
    UINT codePage;
    const char* name;
    BYTE charset;
    BYTE pitch;
    int captionPoints;  // as a character height
    int versionPoints;
};
const Face kFaces[] = {
    {949, "\xB1\xBC\xB8\xB2", 129, 2, 12, 9},
    {936, "\xCB\xCE\xCC\xE5", 134, 49, 12, 9},
    {950, "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", 136, 2, 13, 9},
};
const Face kDefaultFace = {0, "Helvetica", DEFAULT_CHARSET, 0, 10, 6};

int PointsToPixels(int points, HDC dc) { return points * GetDeviceCaps(dc, LOGPIXELSY) / 72; }

// The text of a string resource into buffer (cut to size), empty without one. The texts are
// in the application tool's module: the language module holds the cell engine's texts under
// their numbers.
void Text(uint32_t id, char* buffer, size_t size)
{
    buffer[0] = 0;
    uint16_t length = 0;
    if (const char* text = TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, &length)) {
        std::snprintf(buffer, size, "%s", text);
        TKResourceRelease(text);
    }
}

// Paints the picture with its texts into a memory context that the window keeps in its
// window long 0; -1 when a step fails (what was painted stays).
int PaintPicture(HWND window)
{
    const Face* face = &kDefaultFace;
    uint32_t codePage = TKQueryCodePage();
    for (const Face& f : kFaces)
        if (f.codePage == codePage) face = &f;
    HBITMAP picture = LoadBitmapA(HINSTANCE(TKGetMainModule()), MAKEINTRESOURCEA(kPictureId));
    if (!picture) return -1;
    BITMAP size{};
    GetObjectA(picture, sizeof size, &size);
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - size.bmWidth) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - size.bmHeight) / 2, size.bmWidth, size.bmHeight, FALSE);
    HDC screen = GetDC(window);
    if (!screen) return -1;
    HDC memory = CreateCompatibleDC(screen);
    if (!memory) {
        ReleaseDC(window, screen);
        return -1;
    }
    SetWindowLongA(window, 0, LONG(memory));
    SelectObject(memory, picture);
    SetBkMode(memory, TRANSPARENT);
    bool helvetica = face == &kDefaultFace;
    int captionHeight = PointsToPixels(face->captionPoints, screen);
    HFONT caption = CreateFontA(helvetica ? captionHeight : -captionHeight, 0, 0, 0, FW_BOLD, 0, 0, 0,
                                face->charset, 0, 0, 0, face->pitch, face->name);
    HFONT version = CreateFontA(-PointsToPixels(face->versionPoints, screen), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                face->charset, 0, 0, 0, face->pitch, face->name);
    int result = 0;
    if (!caption || !version) {
        result = -1;
    } else {
        HGDIOBJ old = SelectObject(memory, caption);
        char text[482];
        Text(kCaptionText, text, 82);
        RECT captionRect{15, 155, 255, 180};
        DrawTextA(memory, text, -1, &captionRect, kTextFlags);
        SelectObject(memory, version);
        SetTextColor(memory, RGB(0, 0, 0));
        char more[482];
        Text(kVersionText, text, sizeof text);
        Text(kVersionMore, more, sizeof more);
        std::strncat(text, more, sizeof text - std::strlen(text) - 1);
        RECT versionRect{15, 225, 255, 305};
        DrawTextA(memory, text, -1, &versionRect, kTextFlags);
        SelectObject(memory, old);
    }
    if (caption) DeleteObject(caption);
    if (version) DeleteObject(version);
    ReleaseDC(window, screen);
    return result;
}

LRESULT SplashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetWindowLongA(window, 0, 0);
        return 0;
    case WM_DESTROY:
        if (HDC memory = HDC(GetWindowLongA(window, 0))) {
            SetWindowLongA(window, 0, 0);
            HGDIOBJ picture = GetCurrentObject(memory, OBJ_BITMAP);
            DeleteDC(memory);
            DeleteObject(picture);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        if (HDC memory = HDC(GetWindowLongA(window, 0))) {
            RECT client;
            GetClientRect(window, &client);
            BitBlt(paint.hdc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        }
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int VRDSplashWanted(const char* commandLine)
{
    char token[kVRDTokenBytes];
    for (const char* p = commandLine; p;) {
        p = TKNextCommandToken(p, token, sizeof token);
        if (!token[0]) continue;
        if (!VRDIsSwitch(token)) return 0;
        char letter = VRDSwitchLetter(token);
        if (letter == 'L' && !token[2] && p) p = TKNextCommandToken(p, token, sizeof token);
        if (letter == 'P' || letter == 'Q' || letter == 'S' || letter == 'W') return 0;
        if (strcasecmp(token + 1, "EMBEDDING") == 0) return 0;
    }
    return 1;
}

HWND VRDCreateSplash(HINSTANCE instance)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = SplashProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.lpszClassName = kSplashClass;
    if (!RegisterClassA(&wc)) return 0;
    HWND window = CreateWindowExA(0, kSplashClass, "", WS_POPUP | WS_CLIPSIBLINGS, 0, 0, CW_USEDEFAULT, 0, 0,
                                  0, instance, nullptr);
    if (!window) return 0;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    {
        TKMarkScope frame;
        PaintPicture(window);
    }
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return window;
}

void VRDCloseSplash(HWND window, HINSTANCE instance)
{
    if (window) DestroyWindow(window);
    UnregisterClassA(kSplashClass, instance);
}
