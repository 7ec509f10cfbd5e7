// The script runtime's callback: the one function through which the runtime asks the
// spreadsheet for what it needs while it shows, runs and prints the scripts of a module:
// walking the module's objects and their names, reading and writing an object's script,
// switching event links, running the module, printing and the message hook. Modules,
// handles, cursors and streams cross as numbers that are looked up, never as pointers.
#pragma once

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkscript.h"
#include "script/seengine.h"

#include <cstddef>
#include <cstdint>

class IDEcMViewDSet;

// The answer that tells the runtime a message failed.
inline constexpr uint32_t kIDEFailed = 1024;
// The module's print state while nothing is printed.
inline constexpr uint16_t kIDENothingPrinted = 100;

// Message codes (the low byte of the code the runtime passes).
enum : uint32_t {
    kIDEMsgFirstObject = 0,
    kIDEMsgLastObject = 1,
    kIDEMsgNextObject = 2,
    kIDEMsgPreviousObject = 3,
    kIDEMsgNoObject = 4,
    kIDEMsgDescribe = 5,
    kIDEMsgReferenceText = 6,
    kIDEMsgSwitchEvent = 7,
    kIDEMsgOpenCursor = 8,
    kIDEMsgNextName = 9,
    kIDEMsgCloseCursor = 10,
    kIDEMsgFindModule = 11,
    kIDEMsgOpenStream = 12,
    kIDEMsgReferences = 13,
    kIDEMsgRead = 14,
    kIDEMsgWrite = 15,
    kIDEMsgCloseStream = 16,
    kIDEMsgMayClose = 17,
    kIDEMsgDiscardEvents = 19,
    kIDEMsgScriptMessage = 20,
    kIDEMsgPrintLines = 24,
    kIDEMsgRunStarts = 25,
    kIDEMsgTakesControl = 26,
    kIDEMsgRunEnded = 27,
    kIDEMsgControlReturns = 29,
    kIDEMsgMessageOnce = 31,
    kIDEMsgEditorCloses = 40,
    kIDEMsgReenterTwo = 41,
    kIDEMsgReenterOne = 42,
    kIDEMsgInsertTemplate = 43,
    kIDEMsgToggleRecording = 44,
    kIDEMsgRecordHere = 45,
    kIDEMsgRunModule = 46,
    kIDEMsgContinue = 47,
    kIDEMsgSaveDocument = 48,
    kIDEMsgCleanUp = 49,
    kIDEMsgModuleObject = 50,
    kIDEMsgFileName = 51,
    kIDEMsgTitle = 57,
    kIDEMsgHelpFile = 58,
    kIDEMsgMessageHook = 59,
    kIDEMsgEditorOpens = 60,
};

// In-records and out-records of the messages that pass more than one word.
struct IDEEventSwitch {
    uint32_t handle = 0;
    uint32_t eventId = 0;
    uint32_t on = 0;
};
struct IDEStreamOpen {
    uint32_t part = 0;  // 1 the source, any other the compiled script
    uint32_t mode = 0;  // 1 writing
    uint32_t handle = 0;
};
struct IDEStreamData {
    uint32_t size = 0;  // read: the buffer's size
    uint32_t count = 0;  // read: the bytes read; write: the bytes to write
    void* data = nullptr;
};
struct IDEText {
    char* buffer = nullptr;
    uint32_t size = 0;
};
struct IDEPrintText {
    uint32_t reserved = 0;
    uint32_t printed = 0;  // 0 when nothing is printed
    const char* text = nullptr;
};
struct IDEEditorWindow {
    HWND parent = 0;  // the window the editor opens over
    uint32_t flags = 0;
};
struct IDEScriptMessage {
    const char* text = nullptr;
    const char* caption = nullptr;
    uint32_t captionId = 0;
};
struct IDEHelpFile {
    char* buffer = nullptr;  // receives the scripting help file's name
    uint32_t context = 0;  // the help context the editor opens it with
    uint32_t size = 0;  // the buffer's size
};
struct IDEHookSwitch {
    uint32_t reserved = 0;
    uint16_t on = 0;
};

// IDERuntimeCallback: answers one message of the runtime for the module of the word (0 or an
// unknown word: no module); an error raised on the way answers kIDEFailed. in is the message's
// value or the address of its in-record, out its out-record (a uintptr_t out word unless said).
uint32_t IDERuntimeCallback(SERuntime* runtime, uintptr_t module, uint32_t code, uintptr_t in, void* out);
// IDEModuleCommand: the messages that need a module.
uint32_t IDEModuleCommand(IDEcMViewDSet* module, SERuntime* runtime, uint32_t code, uintptr_t in, void* out);
// IDEPrintLines: the text cut at every carriage return (a line feed right after one dropped),
// each line added to the layout through the printing hook.
void IDEPrintLines(IDEcMViewDSet* module, TKcObject* layout, const char* text);
// Where printed lines go: set by the layer that builds listings as it starts (null: nowhere).
using IDEPrintLineFn = void (*)(TKcObject* layout, const char* line);
void IDESetPrintLineHook(IDEPrintLineFn hook);
// The frame child the runtime disabled as it took control (message 26) is enabled again, once.
void IDEReleaseEditorFrame();
// Whether the runtime holds the frame child disabled.
bool IDEEditorFrameTaken();
// The document's states in which its scripts show protected (its editor, the debugger).
inline constexpr uint32_t kIDEProtectedStates = 0x08000000 | 0x04000000;
// IDEMessageHook: the application's message hook while the runtime takes the messages.
uint32_t IDEMessageHook(uintptr_t record, MSG* message);
