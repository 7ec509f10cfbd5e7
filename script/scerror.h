// Error codes of the scripting-interface tool (tool number 0xF); their texts are in the
// tool's language module SCRIPTEN.DLL.
#pragma once

#include <cstdint>

// X(name, code)
#define SC_ERROR_CODES(X) \
    X(kSCErrScriptText, 0x400FC100) /* a script's run-time error: its text */ \
    X(kSCErrScriptNumber, 0x400FC101) /* a script's run-time error: its number */ \
    X(kSCWarnRuntimeRefused, 0x400FC102) /* the runtime refused a change of the module's objects */ \
    X(kSCWarnNoScriptObject, 0x400FC103) /* the active view shows nothing that holds scripts */ \
    X(kSCErrNoRuntime, 0x800FC105) /* the script library refused to start */ \
    X(kSCErrDebuggerInterrupted, 0x800FC106) /* an error ended opening the debugger */ \
    X(kSCErrRuntimeInterrupted, 0x800FC107) /* an error ended opening the runtime */ \
    X(kSCErrStartFailed, 0x800FC108) /* the script engine did not start */ \
    X(kSCErrNoErrorText, 0x800FC109) /* an error without a captured text */ \
    X(kSCErrMessage258, 0x800FC10A) /* the engine sent a message the product refuses */ \
    X(kSCErrNoItem, 0x800FC10B) /* a collection has no such item */ \
    X(kSCErrNoScriptToMark, 0x800FC10C) /* a session has no named script to mark */ \
    X(kSCErrSessionClosed, 0x800FC10D) /* a session asked to work while it is not open */ \
    X(kSCErrNoScriptToDelete, 0x800FC10E) /* a session has no named script to delete */ \
    X(kSCErrNoScriptToRun, 0x800FC10F) /* a session has no script document or no named script to run */ \
    X(kSCErrNoWalk, 0x800FC110) /* a collection walk goes on that was never started */ \
    X(kAMErrScriptFile, 0x800FC111) /* a script file the engine's runtime cannot load */ \
    X(kSCErrNoHandle, 0x800FC112) /* a product object without a live handle */ \
    X(kSCErrNoLinks, 0x800FC113) /* events asked of an object that has none */ \
    X(kSCErrNoMessageBox, 0x800FC114) /* a message box asked for while a formula calls a script */ \
    X(kSCErrNoInputBox, 0x800FC115) /* an input box asked for while a formula calls a script */ \
    X(kAMErrExtension, 0x800FC116) /* an add-in named with another extension */ \
    X(kAMErrNotLoaded, 0x800FC117) /* an add-in to unload that is not loaded */ \
    X(kAMErrNameTooLong, 0x800FC118) /* an add-in name longer than the list holds */

// The @function texts the runtime refuses, reported with the text (the shell's message table).
inline constexpr uint32_t kIDEErrAtFunctionMissing = 0x8000C122;
inline constexpr uint32_t kIDEErrAtFunctionSecond = 0x8000C123;  // the runtime's 1036
inline constexpr uint32_t kIDEErrAtFunctionFirst = 0x8000C124;  // the runtime's 1035
inline constexpr uint32_t kIDEErrAtFunctionOther = 0x8000C125;
inline constexpr uint32_t kIDEErrScriptsLocked = 0x8000C13D;  // a sealed document's scripts

enum SCErrorCode : uint32_t {
#define SC_ERROR_ENUM(name, code) name = code,
    SC_ERROR_CODES(SC_ERROR_ENUM)
#undef SC_ERROR_ENUM
};

// Texts of the tool's language module beside the codes' messages.
inline constexpr uint32_t kSCUntitledText = 0xF6402;  // the title of a document without a file
inline constexpr uint32_t kSCRunStepText = 0xF6403;  // the step a run of the module opens
inline constexpr uint32_t kSCEventStepText = 0xF6404;  // the step a fired event opens
inline constexpr uint32_t kSCDebugStepText = 0xF6405;  // the step a debugger's run opens
inline constexpr uint32_t kSCModuleNameText = 0xF6407;  // a module handle's display name
inline constexpr uint32_t kSCRuntimeFileText = 0xF6408;  // the runtime's file
inline constexpr uint32_t kSCRuntimeTitleText = 0xF6409;  // the runtime's title
inline constexpr uint32_t kSCErrorCaption = 0xF6410;  // caption and message id of run-time errors
inline constexpr uint32_t kSCTemplateText = 0xF6418;  // the editor asked to insert a template
inline constexpr uint32_t kAMAddinFolderText = 0xF6411;  // the add-in folder under the program's
inline constexpr uint32_t kAMExtensionText = 312;  // the add-ins' file extension
