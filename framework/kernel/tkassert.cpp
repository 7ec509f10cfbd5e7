// The framework's assertion handler.
#include "framework/kernel/tkassert.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const TKAssertServices* gServices = nullptr;

bool DebuggerAttached() { return gServices && gServices->debuggerAttached && gServices->debuggerAttached(); }

// Ending the process would lose unsaved work unless the application says there is none.
bool MayEndProcess() { return gServices && gServices->workUnsaved && !gServices->workUnsaved(); }

}  // namespace

void TKSetAssertServices(const TKAssertServices* services) { gServices = services; }

int TKAssertFailed(int flag, const char* condition, const char* file, int line, uint32_t)
{
    std::string text(condition ? condition : "");
    char where[64];
    text += "\r\nFile(line): ";
    text += file ? file : "";
    std::snprintf(where, sizeof where, "(%d)\r\n", line);
    text += where;
    text += "\nAbort=Exit Process\nRetry=Invoke debugger\nIgnore=Skip current action and resume";

    int answer;
    if (std::getenv("KVASSERT")) {
        if (flag == 0) TKReportError(kTKErrAssertion, text.c_str(), nullptr, nullptr, 0, 0);
        answer = IDIGNORE;
    } else {
        UINT style = MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | (flag ? 0 : MB_ICONSTOP);
        answer = MessageBoxA(0, text.c_str(), flag ? "ALERT *** ALERT *** ALERT" : "ASSERT", style);
    }
    if (answer == IDABORT) {
        if (MayEndProcess()) ExitProcess(0xFFFF);
        answer = IDIGNORE;
    }
    if (answer == IDRETRY) {
        if (!DebuggerAttached()) {
            answer = IDIGNORE;
        } else {
            std::raise(SIGTRAP);
            return IDRETRY;
        }
    }
    if (answer == IDIGNORE && flag == 0) TKThrow(kTKErrAbandon);
    return answer;
}

int TKAssertFailedV(const char* condition, const char* file, int line, ...)
{
    return TKAssertFailed(0, condition, file, line, 0);
}

int TKAlertFailed(const char* text, const char* file, int line)
{
    return TKAssertFailed(1, text, file, line, 0);
}
