// Message boxes of the Win32 layer. Where a user can give input (W32SetInteractiveInput) a
// box is a modal dialog: its caption, its text, the buttons of its type with the default one
// focused, Escape and closing as its cancel (OK for a box with OK alone, nothing without
// one). Headless, a box is not shown: it takes the next queued answer that tests supply, as
// it does too where one waits with a user there. A headless box without a queued answer (or
// whose text does not contain what the answer expects) is unexpected: it is recorded and
// written on the standard error as "caption: text", answers 0 and fails the test that checks
// W32TakeUnexpectedPrompts.
#pragma once

#include "platform/win32/w32types.h"

#include <string>
#include <vector>

// Buttons (low 4 bits of the style).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
// Default button, modality and placement.
inline constexpr UINT MB_DEFBUTTON1 = 0x0;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_APPLMODAL = 0x0;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_HELP = 0x4000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;
inline constexpr UINT MB_TOPMOST = 0x40000;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONMASK = 0xF0;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a box with text, caption (null: "Error") and style; returns the pressed
// button's id, or 0 when the box could not be shown (headless: no answer was queued).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// One box as it was asked for.
struct W32MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};

// Test API. Queues the answer of the next box; a non-empty expectText must occur in
// its text. An answer that the box's buttons cannot give makes the box unexpected.
void W32QueueMessageBoxAnswer(int answer, std::string expectText = {});

// Every box shown since the last call, oldest first (and forgets them).
std::vector<W32MessageBoxCall> W32TakeMessageBoxCalls();

// Boxes and common dialogs that found no fitting queued answer since the last call,
// one line each, oldest first; the queued answers left over are dropped and reported too.
std::vector<std::string> W32TakeUnexpectedPrompts();

// Records a prompt that found no answer (the common dialogs report theirs here).
void W32ReportUnexpectedPrompt(std::string what);
