// GetKey: the "Get Key Task" takes the next key press from the event task before it reaches a
// window and turns it into key text: "^" for Ctrl, "%" for Alt, "+" for Shift, then the key's
// name in braces ("^+{F2}"); the command waits for it when it runs in a task that may wait.
#include "shell/vrdappl.h"

#include "framework/kernel/tkresource.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkwait.h"
#include "platform/win32/w32input.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kCtrlText = 0x000C0105;  // the operator texts "^" and "+"
constexpr uint32_t kShiftText = 0x000C0101;
constexpr int kKeyNameBytes = 33;
constexpr uint8_t kGetKeyPriority = 127;
constexpr uint16_t kGetKeyFlags = 0x801;  // ready; deleted after an error

bool KeyMessage(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool Pressed(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The text of a string id appended to the key text.
void AppendText(char* text, uint32_t id)
{
    uint16_t length = 0;
    if (const char* part = TKLoadString(id, &length)) {
        std::strncat(text, part, kVRDKeyTextBytes - std::strlen(text) - 1);
        TKResourceRelease(part);
    }
}

class VRDcGetKeyTask final : public TKcTask, public TKcMessageFilter {
public:
    explicit VRDcGetKeyTask(VRDcAppl* application)
        : TKcTask("Get Key Task", nullptr, kGetKeyPriority, 0, kGetKeyFlags, kTKModeBase), app(application)
    {
        previous = app->messageFilter;
        app->messageFilter = this;
        app->getKeyTask = this;
        TKConstructed(this, kTKAllocUnmanaged);
    }
    ~VRDcGetKeyTask() override
    {
        if (app->messageFilter == this) app->messageFilter = previous;
        app->getKeyTask = nullptr;
    }

    // The key listener: key messages until a character arrived are the task's, not a window's.
    uint32_t Filter(MSG* m) override
    {
        if (charReceived) return 0;
        switch (m->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            keyMessage = m->message;
            keyData = uint32_t(m->lParam);
            keyDown = true;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            ReadModifiers();
            keyDown = false;
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            charMessage = m->message;
            charData = uint32_t(m->lParam);
            charReceived = true;
            keyDown = false;
            ReadModifiers();
            break;
        default:
            return 0;
        }
        TKTaskSetPriority(this, 0);
        TKTaskActivate(this);
        return 1;
    }

    // Once a key went up (or a character came): its text into the application's key buffer.
    void Run() override
    {
        if ((charMessage != WM_CHAR && !KeyMessage(keyMessage)) || keyDown) return;
        char* text = app->keyText;
        text[0] = 0;
        if (ctrl) AppendText(text, kCtrlText);
        if (alt) std::strncat(text, "%", kVRDKeyTextBytes - std::strlen(text) - 1);
        if (shift) AppendText(text, kShiftText);
        char name[kKeyNameBytes] = {};
        GetKeyNameTextA(LONG(charData ? charData : keyData), name, sizeof name);
        for (char* c = name; *c; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
        if (char* blank = std::strchr(name, ' ')) std::memmove(blank, blank + 1, std::strlen(blank));
        const size_t used = std::strlen(text);
        std::snprintf(text + used, kVRDKeyTextBytes - used, "{%s}", name);
        TKTaskDestroy(this);
    }

private:
    void ReadModifiers()
    {
        ctrl = Pressed(VK_CONTROL);
        alt = Pressed(VK_MENU);
        shift = Pressed(VK_SHIFT);
    }

    VRDcAppl* app;
    TKcMessageFilter* previous = nullptr;
    uint32_t charMessage = 0, charData = 0;
    uint32_t keyMessage = 0, keyData = 0;
    bool keyDown = false, charReceived = false;
    bool ctrl = false, alt = false, shift = false;
};

}  // namespace

void VRDAppGetKey(VRDcAppl* app, TKValue* value)
{
    if (app->getKeyTask) return;
    TKcTask* task = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcGetKeyTask(app);
    if (TKcTask* running = TKTaskRunningHere(app->scheduler)) TKTaskWaitFor(running, task, 0);
    if (!value) return;
    TKValueClear(value);
    TKValueSetString(value, app->keyText, 0);
    value->flags = 0;
}
