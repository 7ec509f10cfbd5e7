// Shared by the headless prompts (message boxes and common dialogs).
#pragma once

#include <string>
#include <vector>

// A queue of answers registers how to drop its left-over answers, one line each, so
// that W32TakeUnexpectedPrompts can report them.
using W32PromptDrain = std::vector<std::string> (*)();
void W32RegisterPromptDrain(W32PromptDrain drain);
