// The action texts of icons: parsing the coded form, running a macro, a script or a command
// text, and editing the current icon's action through the application's dialog command.
#include "framework/windows/tkwiconbar.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwiconbar_internal.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmsgbox.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kEscape = 27;
constexpr size_t kCodedHeader = 7;  // escape, format, kind, four digits
constexpr uint32_t kActionDialog = 0x2B04;

// The block is one byte longer than the text and zero filled, which supplies the terminator.
// TKIconActionFree releases these copies.
char* Copy(const char* text, size_t n)
{
    auto* out = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n + 1), kTKMemZeroFill, 0));
    std::memcpy(out, text, n);
    return out;
}

// The script that an action's name part names: a named member of the application that
// answers the script object interface; null when there is none.
TKcObject* FindScript(const char* name)
{
    // A missing application, a null name and an empty name all end in null, so callers need not
    // test for them to avoid a crash, only to give a different warning.
    TKcAppl* app = TKGetApp();
    TKcObject* found = app && name && *name ? app->FindChildByName(name) : nullptr;
    return found && found->QueryIface(kTKIfaceDocScripts) ? found : nullptr;
}

// A warning about the script of an action; answers what the report gives back.
void Warn(uint32_t code, const char* name)
{
    TKReportError(code, name, nullptr, nullptr, 0, kTKReportReturn);
}

bool DocumentOpen(TKcSMIL* bar) { return bar->frame && TKFrameGetActiveChild(bar->frame) != nullptr; }

}  // namespace

// Splits an action into name and text. Escape, then "AS0004MainGo", gives format 'A', kind 'S',
// name "Main" and text "Go". The result owns three copies, to be released with TKIconActionFree.
void TKIconActionParse(const char* action, TKIconAction* out)
{
    *out = {};
    const char* text = action ? action : "";
    size_t length = std::strlen(text);
    out->whole = Copy(text, length);
    // At least one character has to follow the header. The casts keep characters above 127 from
    // reaching toupper and isdigit as negative values.
    bool coded = length >= kCodedHeader + 1 && text[0] == kEscape && std::toupper(uint8_t(text[1])) == 'A';
    for (size_t i = 3; coded && i < kCodedHeader; ++i) coded = std::isdigit(uint8_t(text[i]));
    if (!coded) {
        // Text without a valid header becomes kind 'M' with an empty name and the whole input as
        // its text, so name and text can be used without null tests.
        out->kind = 'M';
        out->name = Copy("", 0);
        out->text = Copy(text, length);
        return;
    }
    out->format = text[1];
    out->kind = char(std::toupper(uint8_t(text[2])));
    // The four digits are decimal, most significant first: "0012" gives 12, and the largest
    // possible length is 9999.
    size_t n =
        size_t((text[3] - '0') * 1000 + (text[4] - '0') * 100 + (text[5] - '0') * 10 + (text[6] - '0'));
    // A name part longer than the text is cut at its end.
    n = std::min(n, length - kCodedHeader);
    out->name = Copy(text + kCodedHeader, n);
    // Begins where the cut name ends. Since n is at most the length behind the header, the
    // remaining length cannot go below zero; it is 0 when the name takes everything.
    out->text = Copy(text + kCodedHeader + n, length - kCodedHeader - n);
}

void TKIconActionFree(TKIconAction* action)
{
    TKMemFree(action->name);
    TKMemFree(action->text);
    TKMemFree(action->whole);
    *action = {};
}

// The kind chooses the receiver: 'L' goes to the application as a macro, 'S' to the named script
// object, anything else to the bar's target as command text, and that only with an active child in
// the frame.
void TKIconBarRunAction(TKcSMIL* bar, const char* text)
{
    TKIconAction action;
    TKIconActionParse(text, &action);
    // Errors are held back until the parsed parts are freed, then raised again. A return inside
    // the block leaves only the block, so the parts are freed in that case too.
    TKCaught caught = TKCatch([&] {
        TKcAppl* app = TKGetApp();
        if (action.kind == 'L') {
            if (!app) return;
            TKArgList args(2);
            args.SetText(0, action.text);
            args.SetObject(1, TKIconTopObject(bar));
            app->ExecuteCommand(app, nullptr, kSBCmdRunMacro, args.Records(), 2, 0);
        } else if (action.kind == 'S') {
            if (!*action.name) {
                Warn(kTKErrScriptNameEmpty, nullptr);
                return;
            }
            TKcObject* script = FindScript(action.name);
            if (!script) {
                Warn(kTKErrScriptNotFound, action.name);
                return;
            }
            TKArgList args(3);
            // An action without a text part passes the script's name instead. Only the first of
            // the three arguments is set here.
            args.SetText(0, *action.text ? action.text : action.name);
            TKExecuteCommand(script, nullptr, kTKCmdRunScript, args.Records(), 3, 0, 0);
        } else if (DocumentOpen(bar)) {
            bar->target.RunText(action.text);
        }
    });
    TKIconActionFree(&action);
    if (caught) TKThrow(caught.code);
}

void TKIconBarEditAction(TKcSMIL* bar, TKIconActionEdit* edit)
{
    // Emptied first, so that every early end, by a return or by an error, leaves the caller an
    // empty text.
    if (edit) edit->text[0] = '\0';
    const char* current = reinterpret_cast<const char*>(TKIconSend(bar, kTKIconActionText));
    // Copied at once, so that parsing does not depend on the buffer behind the control's answer.
    std::string text(current ? current : "");
    TKIconAction action;
    TKIconActionParse(text.c_str(), &action);
    TKCaught caught = TKCatch([&] {
        if (action.kind == 'S') {
            if (!*action.name) {
                Warn(kTKErrScriptNameEmpty, nullptr);
                return;
            }
            // A script that cannot be found does not end the editing by itself: the user is asked,
            // and only answer 1 opens the dialog.
            if (!FindScript(action.name) &&
                TKMessageBox(kTKErrScriptNotFound, 0, 1, action.name, nullptr, nullptr, 0, 1, 1) != 1)
                return;
        }
        if (TKcAppl* app = TKGetApp()) {
            TKValue args[4];
            for (TKValue& a : args) TKValueInitRecord(&a);
            TKValueSet(&args[0], kActionDialog, kTKValLong);
            TKValueSet(&args[1], bar->frame ? bar->frame->nativeWindow : 0, kTKValLong);
            // The dialog gets the address of the local record, which is valid only until this
            // function frees it below.
            TKValueSet(&args[2], reinterpret_cast<uintptr_t>(&action), kTKValLong);
            // A catch of its own, so that the argument values are cleared before the error travels
            // on to the outer catch.
            TKCaught failed =
                TKCatch([&] { app->ExecuteCommand(app, nullptr, kTKCmdShowDialog, args, 4, 0); });
            for (TKValue& a : args) TKValueClear(&a);
            if (failed) TKThrow(failed.code);
        }
        if (edit && edit->window) SetForegroundWindow(edit->window);
        // The control is asked again because the dialog may have changed the action. The copy is
        // cut to the size of the caller's buffer and always terminated.
        const char* after = reinterpret_cast<const char*>(TKIconSend(bar, kTKIconActionText));
        if (edit) std::snprintf(edit->text, sizeof edit->text, "%s", after ? after : "");
    });
    TKIconActionFree(&action);
    if (caught) TKThrow(caught.code);
}
