// Key state and the translation of key presses into characters (US keyboard layout).
#include "platform/win32/w32input.h"
#include "platform/win32/w32message.h"

#include "platform/win32/w32queue.h"
#include "platform/win32/w32window_internal.h"

#include <array>
#include <atomic>

namespace {

// Bit 7 down, bit 0 toggled: as GetKeyState reports it, narrowed to a byte.
thread_local std::array<BYTE, 256> takenKeys{};
// The key of the newest key-down message this thread took; a release leaves it unchanged.
thread_local WPARAM lastKeyDown = 0;
// Shared by all threads, unlike takenKeys, and changed when a message is posted rather than taken.
std::array<std::atomic<BYTE>, 256> postedKeys{};

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone:
// 0x00 becomes 0x81 on a press, stays 0x81 on repeats, becomes 0x01 on release and 0x80 on the
// next press.
BYTE NextState(BYTE state, UINT message)
{
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (down) return static_cast<BYTE>(0x80 | ((state & 0x80) ? (state & 1) : ((state & 1) ^ 1)));
    return static_cast<BYTE>(state & 1);
}

bool IsKeyChange(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// The virtual key of a mouse button message (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON), or 0;
// *down tells a press (double clicks are presses) from a release.
int ButtonKey(UINT message, bool* down)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        *down = true;
        return 0x01;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        *down = false;
        return 0x01;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        *down = true;
        return 0x02;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        *down = false;
        return 0x02;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        *down = true;
        return 0x04;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        *down = false;
        return 0x04;
    default:
        return 0;
    }
}

// Feeds buttons through the key rules by standing in a key message, so they get a toggle bit too.
BYTE ButtonState(BYTE state, bool down) { return NextState(state, down ? WM_KEYDOWN : WM_KEYUP); }

// Moves the down bit from bit 7 to bit 15: 0x81 becomes 0x8001, which is negative as a short.
short Report(BYTE state) { return static_cast<short>(((state & 0x80) ? 0x8000 : 0) | (state & 1)); }

// One row per key that gives a character: plain and shifted.
struct CharKey {
    BYTE key;
    char plain;
    char shifted;
};
// Letters have no row because CharOf computes them. The rows from 0x60 to 0x6F are the keypad,
// which W32KeyForChar passes over.
constexpr CharKey kCharKeys[] = {
    {VK_BACK, '\b', '\b'}, {VK_TAB, '\t', '\t'}, {VK_RETURN, '\r', '\r'}, {VK_ESCAPE, 0x1B, 0x1B},
    {VK_SPACE, ' ', ' '},  {'0', '0', ')'},      {'1', '1', '!'},         {'2', '2', '@'},
    {'3', '3', '#'},       {'4', '4', '$'},      {'5', '5', '%'},         {'6', '6', '^'},
    {'7', '7', '&'},       {'8', '8', '*'},      {'9', '9', '('},         {0x60, '0', '0'},
    {0x61, '1', '1'},      {0x62, '2', '2'},     {0x63, '3', '3'},        {0x64, '4', '4'},
    {0x65, '5', '5'},      {0x66, '6', '6'},     {0x67, '7', '7'},        {0x68, '8', '8'},
    {0x69, '9', '9'},      {0x6A, '*', '*'},     {0x6B, '+', '+'},        {0x6D, '-', '-'},
    {0x6E, '.', '.'},      {0x6F, '/', '/'},     {0xBA, ';', ':'},        {0xBB, '=', '+'},
    {0xBC, ',', '<'},      {0xBD, '-', '_'},     {0xBE, '.', '>'},        {0xBF, '/', '?'},
    {0xC0, '`', '~'},      {0xDB, '[', '{'},     {0xDC, '\\', '|'},       {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
};

// The character of a key press, or 0.
int CharOf(WPARAM key)
{
    // Uses the state left by taken messages, so a Shift release still waiting in the queue does
    // not change this character.
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (key >= 'A' && key <= 'Z') {
        // Control wins over Shift and Caps Lock: 'C' gives 3 in either case.
        if (control) return static_cast<int>(key - 'A' + 1);
        // Shift and Caps Lock cancel each other, so both together give a lower-case letter.
        bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return upper ? static_cast<int>(key) : static_cast<int>(key - 'A' + 'a');
    }
    for (const CharKey& k : kCharKeys) {
        // Only Shift picks the column here; Control and Caps Lock have no effect on these keys.
        if (k.key == key) return static_cast<unsigned char>(shift ? k.shifted : k.plain);
    }
    return 0;
}

thread_local DWORD lastMessagePos = 0;
thread_local bool committedTextInput = false;

}  // namespace

// The reverse of CharOf: finds the key and whether Shift must be held, taking Caps Lock as off.
// When it answers false, both outputs are left unwritten.
bool W32KeyForChar(char c, int* virtualKey, bool* shift)
{
    if (c >= 'a' && c <= 'z') {
        *virtualKey = c - 'a' + 'A';
        *shift = false;
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        *virtualKey = c;
        *shift = true;
        return true;
    }
    // The main keyboard's keys, before the keypad's that give the same characters.
    for (const CharKey& k : kCharKeys) {
        if (k.key >= 0x60 && k.key <= 0x6F) continue;
        // Plain is tested first for the Shift answer, so Tab, the same in both columns, needs no
        // Shift.
        if (k.plain == c || k.shifted == c) {
            *virtualKey = k.key;
            *shift = k.plain != c;
            return true;
        }
    }
    return false;
}

DWORD GetMessagePos() { return lastMessagePos; }

void W32SetCommittedTextInput(bool on) { committedTextInput = on; }

bool W32CommittedTextInput() { return committedTextInput; }

// Must see messages in the order they are taken, and a key press before TranslateMessage does,
// since CharOf reads the state kept here.
void W32KeysTaken(const MSG& msg)
{
    // Set for any message, not just input. x is in the low word and y in the high word, each cut
    // to 16 bits, so -1 is kept as 0xFFFF.
    lastMessagePos = MAKELONG(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y));
    bool down = false;
    if (int vk = ButtonKey(msg.message, &down)) {
        takenKeys[static_cast<size_t>(vk)] = ButtonState(takenKeys[static_cast<size_t>(vk)], down);
        return;
    }
    // wParam becomes an index into 256 entries, so larger values must be dropped first.
    if (!IsKeyChange(msg.message) || msg.wParam > 0xFF) return;
    takenKeys[msg.wParam] = NextState(takenKeys[msg.wParam], msg.message);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) lastKeyDown = msg.wParam;
}

WPARAM W32LastKeyDown() { return lastKeyDown; }

void W32KeysPosted(UINT message, WPARAM wParam)
{
    bool down = false;
    if (int vk = ButtonKey(message, &down)) {
        auto& key = postedKeys[static_cast<size_t>(vk)];
        key.store(ButtonState(key.load(), down));
        return;
    }
    if (!IsKeyChange(message) || wParam > 0xFF) return;
    postedKeys[wParam].store(NextState(postedKeys[wParam].load(), message));
}

short GetKeyState(int virtualKey)
{
    return virtualKey < 0 || virtualKey > 0xFF ? 0 : Report(takenKeys[static_cast<size_t>(virtualKey)]);
}

short GetAsyncKeyState(int virtualKey)
{
    return virtualKey < 0 || virtualKey > 0xFF ? 0
                                               : Report(postedKeys[static_cast<size_t>(virtualKey)].load());
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    int ch = CharOf(msg->wParam);
    if (ch == 0) return FALSE;
    // Bit 15 survives the OR when either Control or Alt is down.
    const bool held = (GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000;
    // With committed text input on, a plain printable key posts no character. Control characters
    // such as Return, keys held with Control or Alt, and system key presses still do.
    if (committedTextInput && ch >= 0x20 && !held && msg->message == WM_KEYDOWN) return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Posting in front makes the character the next posted message after its key press: 'A'
    // without Shift or Caps Lock brings WM_CHAR with 0x61.
    W32PostFront(msg->hwnd, charMessage, static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}
