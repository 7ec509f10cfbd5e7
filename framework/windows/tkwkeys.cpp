// Key events: modifier state, key and accelerator codes, the key payload of a message (with
// the Ctrl+C and Enter rules and the double-byte lead byte), and the character steps
// (accelerators, the reserved menu key, delivery and the menu bar).
#include "framework/kernel/tkcodepage.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwtop.h"
#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32shim.h"

namespace {

// Turns a native key message into an event and decides who consumes it. The constructor fills in
// target, modifiers and either a key code, a character or both; the code functions then read only
// that event, and its flags tell which fields are valid. A double-byte character spans two
// messages, with its first byte kept in the input state machine between them. The character steps
// then offer the event to accelerators, a reserved menu key, the window and the menu bar, stopping
// at the first taker.
constexpr LPARAM kContextBit = 0x20000000;

// GetKeyState reports the high bit for a key held down and the low bit for a lock that is switched
// on, so the two tests are not interchangeable.
bool KeyDown(int vk) { return GetKeyState(vk) & 0x8000; }
bool Toggled(int vk) { return GetKeyState(vk) & 0x1; }

bool IsCharMessage(UINT m) { return m == WM_CHAR || m == WM_SYSCHAR; }

// Bits 16 to 23 of a key message's lParam are the scan code, which tells the physical key even
// when two keys yield the same character.
UINT ScanKey(LPARAM lParam) { return MapVirtualKeyA(UINT((lParam >> 16) & 0xFF), MAPVK_VSC_TO_VK); }

// True when the key ends at the menu bar of the window's top-level window: swallowed while
// that window is blocked, else when asked to run and its item ran.
bool MenuKey(TKcWindow* window, uint32_t code, bool run)
{
    TKcWindow* top = TKGetTopLevelOf(window);
    if (top && TKTopLevelBlocked(top)) return true;
    if (!run) return false;
    TKFrameLink* frame = TKFrameLinkOf(top);
    return frame && frame->RunMenuKey(code, TKAppActiveStates());
}

}  // namespace

uint16_t TKGetModifierState()
{
    uint16_t m = 0;
    if (KeyDown(VK_SHIFT)) m |= kTKModShift;
    if (KeyDown(VK_MENU)) m |= kTKModAlt;
    if (KeyDown(VK_CONTROL)) m |= kTKModCtrl;
    if (Toggled(VK_SCROLL)) m |= kTKModScrollLock;
    if (Toggled(VK_CAPITAL)) m |= kTKModCapsLock;
    if (Toggled(VK_NUMLOCK)) m |= kTKModNumLock;
    if (KeyDown(VK_ESCAPE)) m |= kTKModEscape;
    return m;
}

uint32_t TKKeyEventCode(const TKEventRecord* e)
{
    if (e->kind == kTKEventChar || !(e->key.flags & kTKKeyHasCode)) return 0;
    uint32_t key = e->key.keyCode;
    // Modifier and lock keys pressed by themselves have no code.
    if (key == 16 || key == 17 || key == 18 || key == 20 || key == 144 || key == 145) return 0;
    // Each supported combination has its own base: key 0x74 gives 0x1874 alone and 0x1C74 with
    // Shift. Alt together with Ctrl or Shift gives 0.
    switch (e->modifiers & (kTKModShift | kTKModAlt | kTKModCtrl)) {
    case 0:
        return 0x1800 + key;
    case kTKModAlt:
        return 0x1B00 + key;
    case kTKModShift:
        return 0x1C00 + key;
    case kTKModCtrl:
        return 0x1D00 + key;
    case kTKModCtrl | kTKModShift:
        return 0x1E00 + key;
    default:
        return 0;
    }
}

uint32_t TKKeyEventCtrlLetter(const TKEventRecord* e)
{
    if (e->kind != kTKEventChar || !(e->key.flags & kTKKeyHasChar)) return 0;
    uint16_t c = e->key.character;
    return c >= 1 && c <= 26 ? 'A' + c - 1 : 0;
}

uint32_t TKKeyAcceleratorCode(const TKEventRecord* e)
{
    uint16_t mods = e->modifiers;
    bool ctrlOnly = (mods & kTKModCtrl) && !(mods & (kTKModShift | kTKModAlt | kTKModEscape | 0x40 | 0x80));
    // Ctrl with a letter arrives as a control character, so it is mapped back: character 3 becomes
    // 'C' and the code 0x1000043.
    if (ctrlOnly && TKKeyEventCtrlLetter(e)) return TKKeyEventCtrlLetter(e) | 0x1000000;
    uint32_t code;
    // The key code wins when both are present: Enter gives 0x800000D, not the character 13.
    if (e->key.flags & kTKKeyHasCode)
        code = e->key.keyCode + 0x8000000u;
    else if (e->key.flags & kTKKeyHasChar)
        code = e->key.character;
    else
        return 0;
    if (mods & kTKModCtrl) code |= 0x1000000;
    if (mods & kTKModAlt) code |= 0x2000000;
    if (mods & kTKModShift) code |= 0x4000000;
    return code;
}

uint32_t TKKeyIsCommand(const TKEventRecord* e)
{
    if (!(e->key.flags & kTKKeyHasCode)) return 0;
    uint32_t k = e->key.keyCode;
    uint16_t mods = e->modifiers;
    if ((mods & (kTKModCtrl | kTKModAlt)) == (kTKModCtrl | kTKModAlt)) return 1;
    if (k == 3 || k == 12 || k == 144 || k == 145 || k == 107 || k == 109) return 1;
    if (k == 13 && (mods & kTKModAlt)) return 1;
    if ((k >= 16 && k <= 20) || (k >= 33 && k <= 47) || (k >= 112 && k <= 127)) return 1;
    return 0;
}

void TKKeyEventCtor(TKEventRecord* e, TKcWindow* window, TKMessageRecord* m)
{
    e->message = m;
    e->target = window;
    TKcWindow* focus = TKGetFocus();
    if (focus && focus != window) {
        // The keyboard focus decides the target, and the record's native handle is changed to
        // match; the record's window field stays as it was.
        e->target = focus;
        m->hwnd = focus->nativeWindow;
    }
    e->modifiers = TKGetModifierState();
    if (m->lParam & kContextBit) {
        // A character typed with AltGr comes with Ctrl and Alt down. Without clearing them, '@'
        // would get the accelerator code 0x3000040 instead of plain 0x40.
        if (m->message == WM_CHAR)
            e->modifiers &= ~(kTKModAlt | kTKModCtrl);
        else
            e->modifiers |= kTKModAlt;
    }
    e->key.keyData = LOWORD(uintptr_t(m->lParam));
    if (!IsCharMessage(m->message)) {  // also the character event of a command key
        e->key.flags = kTKKeyHasCode;
        e->key.keyCode = uint16_t(m->wParam);
        return;
    }
    uint16_t c = uint16_t(m->wParam & 0xFFFF);
    if (auto* input =
            TKGetWindowApp() ? static_cast<TKcInputStateMachine*>(TKGetWindowApp()->input) : nullptr) {
        // A composed character is used once and replaces the one in the message, ahead of any lead
        // byte handling.
        if (input->composedChar) {
            c = input->composedChar;
            input->composedChar = 0;
        } else if (VRDIsAsianCountry(kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan)) {
            if (input->leadByte) {
                // The lead byte goes in the low half: 0x81 followed by 0x40 gives 0x4081.
                // TKKeyEventCtorConverted relies on this when it splits the bytes again.
                c = uint16_t(input->leadByte | (c << 8));
                input->leadByte = 0;
            } else if (c < 0x100 && CPLIsLeadByte(uint8_t(c))) {
                // Half a character must not be delivered as text, so the byte waits for the next
                // message and this event carries key code 0 and no character.
                input->leadByte = c;
                m->wParam = 0;
                m->lParam = 0;
                e->key.flags = kTKKeyHasCode;
                e->key.keyCode = 0;
                return;
            }
        }
    }
    UINT scanKey = ScanKey(m->lParam);
    if (c == 3) {
        // Ctrl+C and Ctrl+Break both produce character 3; only the scan code separates the letter
        // from the break key.
        if (scanKey == 'C') {
            e->key.flags = kTKKeyHasChar;
            e->key.character = 3;
        } else {
            e->key.flags = kTKKeyHasCode;
            e->key.keyCode = 3;
        }
        return;
    }
    // Ctrl+Enter produces character 10 and is turned into Enter. Ctrl+J produces 10 as well, but
    // its scan code differs and it stays a character.
    if (c == 10 && scanKey == VK_RETURN) {
        e->key.flags = kTKKeyHasChar | kTKKeyHasCode;
        e->key.keyCode = 13;
        e->key.character = 13;
        return;
    }
    e->key.flags = kTKKeyHasChar;
    e->key.character = c;
    // With Ctrl down these are letters: character 8 is then Ctrl+H, not Backspace, and gets no key
    // code.
    if ((c == 8 || c == 9 || c == 13 || c == 27) && !(e->modifiers & kTKModCtrl)) {
        e->key.flags |= kTKKeyHasCode;
        e->key.keyCode = c;
    }
}

void TKKeyEventCtorConverted(TKEventRecord* e, TKcWindow* window, TKMessageRecord* m, uint16_t sourceCp,
                             uint16_t targetCp)
{
    TKKeyEventCtor(e, window, m);
    if (!(e->key.flags & kTKKeyHasChar)) return;
    char source[3] = {char(e->key.character & 0xFF), char(e->key.character >> 8), 0};
    int32_t length = source[1] ? 2 : 1;
    uint32_t size = sizeof e->key.converted;
    char converted[sizeof e->key.converted + 1] = {};
    // The local buffer starts as zeros and is copied whole, so a short result is zero-filled; if
    // the conversion fails, the event's converted bytes are left untouched.
    if (TKCharConvert(source, length, sourceCp, converted, &size, 0, targetCp, nullptr) == kTKTextDone)
        for (size_t i = 0; i < sizeof e->key.converted; i++) e->key.converted[i] = converted[i];
}

uint16_t TKInputCharSteps(TKcInputStateMachine* machine, TKMessageRecord* m, TKEventRecord* e,
                          uintptr_t* result)
{
    TKWindowApp* app = machine->app;
    bool menus = app->flags & kTKAppNoEditFocus;
    uint32_t code = TKKeyAcceleratorCode(e);
    *result = 0;
    if (menus && code) {
        if (const TKAccelerator* a = TKAppFindAccelerator(code); a && a->function(a->argument)) return 1;
    }
    uint32_t index = 1;
    bool reserved = code && TKReservedKeyIndex(code, &index);
    bool reservedOn = reserved && app->keyTable[0].on;
    // A reserved key goes to the menu before the window sees it. When it is switched off, this
    // call can still swallow it for a blocked top-level window.
    if (menus && reserved && MenuKey(m->window, code, reservedOn)) return 1;
    bool scrollLock = (e->key.flags & kTKKeyHasCode) && e->key.keyCode == VK_SCROLL;
    if (!scrollLock && TKDeliverEvent(m, e, result)) return 1;
    // Reached when the window did not take the key; a reserved key that is switched off never runs
    // a menu item.
    if (menus && code && (!reserved || reservedOn) && MenuKey(m->window, code, true)) return 1;
    return 0;
}
