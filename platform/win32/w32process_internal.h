// The program start shared by CreateProcessA and ShellExecuteA.
#pragma once

#include "platform/win32/w32process.h"

// Starts (or, headless, records) one program from its argument list after checking that
// start.program is an executable file (headless, only when checkProgram is set); env
// null: this process's environment. 0 or the error (2, 3, 5, 11, 8). process (may be
// null) receives a handle the caller closes.
DWORD W32StartProgram(const W32ProgramStart& start, const std::vector<std::string>* env, bool newGroup,
                      bool checkProgram, HANDLE* process, DWORD* pid);
