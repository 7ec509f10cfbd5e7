// The control window base: a system window with a link part for its listeners, a listener
// part that hears the application's style change, a status part, its label with the
// measured size, the face, text and pixmap-background styles, and the handlers that turn
// Tab, Enter, Escape and the navigation keys into notices. The item window, the scroll bar,
// the aligned control and the edit control build on it; also the listener object.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32text.h"

#include <cstdint>

class TKcControlWindow;

// Notice classes of the control key handler: Enter and Escape, Tab and navigation keys.
inline constexpr uint32_t kTKNoticeEnd = 16;
inline constexpr uint32_t kTKNoticeMove = 32;
inline constexpr uint16_t kTKNoticeControlKey = 2;

// Option word bits.
enum : uint32_t {
    kTKControlPassesFocus = 0x04,  // gives the focus on to a sibling when it gets it
    kTKControlPassingFocus = 0x08,  // the focus is being passed on
    kTKControlHasFocus = 0x10,
    kTKControlFocusMark = 0x20,  // draws a focus mark
};
// Control state bits.
enum : uint8_t { kTKControlPressed = 0x02 };

class TKControlLink : public TKcLinkIface {
public:
    explicit TKControlLink(TKcControlWindow* window) : window_(window) {}
    TKcObject* GetNamedObject() override;

private:
    TKcControlWindow* window_;
};

class TKControlListener : public TKcListenIface {
public:
    explicit TKControlListener(TKcControlWindow* window) : window_(window) {}
    void* CastTo(TKClassId id) override;  // also kTKTraitListenIface
    TKcObject* GetNamedObject() override;
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;  // restyles

private:
    TKcControlWindow* window_;
};

class TKControlStatus {
public:
    explicit TKControlStatus(TKcControlWindow* window) : window_(window) {}
    virtual ~TKControlStatus() = default;
    // The answer of the parent's status part, or 0 without one.
    virtual uintptr_t Status();

private:
    TKcControlWindow* window_;
};

class TKcControlWindow : public TKcSysWindow {
public:
    TKcControlWindow(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id,
                     int32_t x, int32_t y, int32_t width, int32_t height, uint32_t options, const char* text,
                     uint16_t mode);
    ~TKcControlWindow() override;

    void* CastTo(TKClassId id) override;  // TKControlCastTo
    uint32_t OnKey(TKEventRecord* event) override;  // TKControlOnKey
    uint32_t OnFocus(TKEventRecord* event) override;  // TKControlOnFocus
    uint32_t GetEventRect(TKEventRecord* event) override;  // (0, 0) and the client size

    // --- Operations of the control windows ---
    virtual void SetFont(HFONT font);  // 84: WM_SETFONT, not for lightweight controls
    virtual void PaintText(WGLHCTX context, uint32_t focus);  // 88: nothing here
    virtual void TextMargins(int32_t* x, int32_t* y);  // 89: 0, 0 here
    virtual void PaintFocusFrame(WGLHCTX context, const WGLRECT* box);  // 90: a dotted frame

    HFONT GetFont();  // WM_GETFONT, 0 for lightweight controls
    void SetText(const char* text);  // the label, copied
    // Reads the native text with a message (length + 1 two-byte characters), converted into
    // the user-interface code page and cut to size; answers the bytes copied.
    int32_t ReadText(int32_t length, UINT message, char* buffer, int32_t size);

    TKControlLink link{this};
    TKControlListener listener{this};
    TKControlStatus status{this};
    char* text = nullptr;  // the label
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    uint16_t faceStyle = 0x2001;
    uint16_t textStyle = 0xFFFC;
    uint16_t pixmapStyle = 0x2000;
    uint8_t controlState = 0;
    uint32_t options = 0;
    uint32_t styleElement = 8195;
    uint16_t* readBuffer = nullptr;  // the text reader's buffer, kept with the window
    int32_t readCapacity = 0;  // in two-byte characters
};

// The code page of the two-byte characters that native controls keep (UTF-16).
uintptr_t TKTwoByteCodePage();
// The six default style values handed to the style manager for window parts (240 to 245).
uint32_t* TKDefaultStyleValues(uint32_t record[6]);
// Measures the label in the control's styles (0 without a context or a label).
void TKControlMeasureText(TKcControlWindow* control, WGLHCTX context);
// The control key handler: 1 when a key became a notice that ends there.
uint32_t TKControlOnKey(TKcControlWindow* control, TKEventRecord* event);
// The control window base's part of a cast.
void* TKControlCastTo(TKcControlWindow* control, TKClassId id);

// The listener object through which a window part follows a target's command items
// (kTKTraitListener, the kernel's listener trait).
class TKcListener : public TKcBasicObject {
public:
    // Follows the target through a watched cell (so the target's list of cells holds it); -1
    // masks give 0x8002 and 0x8010. Without a target the cell stays empty.
    TKcListener(TKcSafeObj* target, uint32_t mask1, uint32_t mask2, uint16_t mode);
    // Two targets: a pair object that holds both is the cell's object.
    TKcListener(TKcSafeObj* target1, TKcSafeObj* target2, uint32_t mask1, uint32_t mask2, uint16_t mode);
    ~TKcListener() override;
    void* CastTo(TKClassId id) override;  // itself for kTKTraitListener
    virtual uint32_t PopupMenu();  // 0x7FFFFFFF: none

    uint32_t mask1;
    uint32_t mask2;
    TKPtrCell target;
};
// The pair object of a listener with two targets.
class TKcListenerPair : public TKcSafeObj {
public:
    TKcListenerPair(TKcSafeObj* first, TKcSafeObj* second);
    ~TKcListenerPair() override;
    void LastRelease(uint16_t mode) override;  // the listener's cell held the last use
    TKPtrCell first;
    TKPtrCell second;
};
// The target of the first listener up the owner chain of a window, or null.
TKcSafeObj* TKListenerTarget(TKcWindow* window);
