// Small system services of the window layer: the error mode, the open-file limit, the
// breakpoint, the quit test, the system version, the brushes of colour messages, string
// resources cut to a buffer, text cells and the extra values of string blocks.
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"
#include "platform/os2/os2.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32message.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Holds free-standing helpers that share no state; the error mode remembered here serves
// TKSetErrorMode alone, which answers the previous one so that a caller can put it back.
// TKLoadStringTrunc and TKGetStringExtra release the text they load before returning. TKStrCellSet
// instead keeps its own copy in a caller's cell and replaces it under the undo log.
uint32_t gErrorMode = 0;

}  // namespace

// Without a debugger the breakpoint would end the process.
bool TKDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label is 10 characters long, so substr(10) leaves the number, and stoi skips the tab
    // before it: a tracer with pid 4321 gives true, 0 gives false. If the file cannot be opened,
    // the loop does not run and the answer is false.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    return false;
}

uint32_t TKSetErrorMode(uint32_t mode)
{
    uint32_t previous = gErrorMode;
    gErrorMode = mode;
    // Mode 0 passes 1, which turns hard-error pop-ups on, and mode 1 passes 0, which turns them
    // off; the unsigned subtraction wraps, so mode 2 passes 3.
    DosError((1 - mode) & 3);
    return previous;
}

void TKRaiseFileHandleLimit()
{
    LONG change = 15;
    ULONG current = 0;
    DosSetRelMaxFH(&change, &current);
}

void TKDebugBreak()
{
    if (TKDebuggerAttached()) std::raise(SIGTRAP);
}

uint32_t TKQuitPending()
{
    MSG m;
    // PM_NOREMOVE leaves WM_QUIT in the queue for the message loop that must end on it.
    return PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) ? 1 : 0;
}

uint32_t TKFlushInputMessages(uint32_t keyboard, uint32_t mouse)
{
    MSG m;
    if (keyboard)
        while (PeekMessageA(&m, 0, WM_KEYDOWN, 0x108, PM_REMOVE)) {}
    if (mouse)
        while (PeekMessageA(&m, 0, WM_MOUSEMOVE, 0x209, PM_REMOVE)) {}
    return 0;
}

uint32_t TKGetOsVersion(uint32_t* major, uint32_t* minor)
{
    ULONG version[2] = {};
    bool ok = DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof version) == NO_ERROR &&
              version[0] == 20;
    if (major) *major = ok ? version[1] / 10 : 0;
    // A reported pair of 20 and 45 gives major 4 and minor 50.
    if (minor) *minor = ok ? (version[1] % 10) * 10 : 0;
    return ok ? 1 : 0;
}

HBRUSH TKCtlColorBrush(UINT message, HDC dc)
{
    if (message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
        return HBRUSH(GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    return HBRUSH(GetStockObject(LTGRAY_BRUSH));
}

char* TKLoadStringTrunc(uint32_t id, char* buffer, uint32_t size)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    uint32_t n = text ? uint32_t(std::strlen(text)) : 0;
    if (n >= size && size > 0) n = TKStrCharStart(text + size - 1, text, 1);
    if (text && n) std::memcpy(buffer, text, n);
    if (size) buffer[n] = 0;
    if (text) TKResourceRelease(text);
    return buffer + n;
}

uint32_t TKStrCellSet(char** cell, const char* text, int32_t length, uint32_t compare, uint16_t mode)
{
    size_t n = length < 0 ? (text ? std::strlen(text) : 0) : size_t(length);
    if (text && n > 0 && text[n - 1] == 0) n--;
    if (compare && *cell && text && std::strlen(*cell) == n && std::memcmp(*cell, text, n) == 0) return 0;
    char* copy = nullptr;
    if (text && n) {
        copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n + 1), 0, 0));
        std::memcpy(copy, text, n);
        copy[n] = 0;
    }
    // The old pointer is saved for undo before the cell changes, and it is freed after the copy is
    // made, so text may point into the old value.
    char* old = *cell;
    TKUndoSaveWord(cell, mode);
    *cell = copy;
    TKUndoFree(old, mode == kTKUndoMode ? kTKUndoMode : 0);
    return copy ? 1 : 0;
}

uint16_t TKGetStringExtra(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return 0;
    // Id 0x00050203 gives tool id 0x01140000, block 2 and entry 3, whose two bytes, low byte
    // first, lie at 14 + 4 * 3 = 26; a block shorter than 28 bytes leaves the answer 0.
    uint32_t toolId = (((id >> 16) & 0x3FFF) << 18) | 0x01000000;
    uint16_t extra = 0;
    TKResourceRecord* block = TKResourceFind(TKGetToolResModule(toolId), uint16_t((id >> 8) & 0x7F));
    uint32_t at = 14 + 4 * (id & 0xFF);
    if (block && block->layout && block->data && at + 2 <= block->size)
        extra = uint16_t(block->data[at] | block->data[at + 1] << 8);
    TKResourceRelease(text);
    return extra;
}
