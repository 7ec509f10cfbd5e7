// Shared by the headless prompts (message boxes and common dialogs).
#pragma once

#include "platform/win32/w32types.h"

#include <string>
#include <vector>

// A queue of answers registers how to drop its left-over answers, one line each, so
// that W32TakeUnexpectedPrompts can report them.
using W32PromptDrain = std::vector<std::string> (*)();
void W32RegisterPromptDrain(W32PromptDrain drain);
// A dialog that stands for a message box takes the next queued answer: the control that the
// answer presses, recorded as a call of the box; 0 (recorded as unexpected) when none fits.
INT W32TakeBoxDialogAnswer(HWND dialog, const std::string& text, const std::string& caption,
                           const INT controls[8]);
