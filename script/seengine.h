// The boundary with the script engine: the script value the engine passes, the script
// instance's operations, the host and class-control entry types, and the entries of the
// engine's libraries (the script-file library ZEPKUR6: 10 makes an instance, 11 frees it;
// the runtime, component 1002: 212 opens it, 211 closes it; the debugger, component 1001:
// 100 opens it). Engine values hold no pointers into the product: strings are engine string
// handles and objects are handle serials, looked up before use.
#pragma once

#include "framework/kernel/tkscript.h"
#include "platform/win32/w32message.h"

#include <cstdint>
#include <string>

// A script value. Type word: bits 0-6 the type code, and the flags below.
struct SCValue {
    uint64_t payload = 0;  // integer, string handle, handle serial, or the real's bits
    uint32_t second = 0;  // a product object: its class code
    uint16_t type = 0;
    const SCValue* referent = nullptr;  // by reference: the value referred to
};
inline constexpr uint16_t kSCTypeMask = 0x7F;
inline constexpr uint16_t kSCMissing = 0x80;  // a missing value; exactly 0x80 ends an argument list
inline constexpr uint16_t kSCEnumerated = 0x100;  // an enumerated constant (type 3)
inline constexpr uint16_t kSCByRef = 0x4000;  // by reference: the referent's type when this one's code is 0
// Type codes.
inline constexpr uint16_t kSCEmpty = 0;
inline constexpr uint16_t kSCNull = 1;
inline constexpr uint16_t kSCShort = 2;
inline constexpr uint16_t kSCLong = 3;
inline constexpr uint16_t kSCReal = 4;
inline constexpr uint16_t kSCDouble = 5;
inline constexpr uint16_t kSCCurrency = 6;
inline constexpr uint16_t kSCDate = 7;
inline constexpr uint16_t kSCString = 8;
inline constexpr uint16_t kSCNothing = 9;
inline constexpr uint16_t kSCBool = 11;
inline constexpr uint16_t kSCForeign = 13;
inline constexpr uint16_t kSCProduct = 32;

class SEcInstance;
struct VHObjectRecord;

// The engine's signature record of a procedure: the engine's own words, the number of type codes
// (the result's and one per parameter), the result's code, then the parameters' codes.
struct SESignature {
    uint32_t engine[2] = {};
    uint32_t count = 0;
    uint32_t result = 0;
    uint32_t parameters[30] = {};
};
static_assert(sizeof(SESignature) == 136);
// Type codes of a signature.
inline constexpr uint32_t kSESigAny = 0;
inline constexpr uint32_t kSESigShort = 1;
inline constexpr uint32_t kSESigLong = 2;
inline constexpr uint32_t kSESigReal = 4;
inline constexpr uint32_t kSESigText = 6;
inline constexpr uint32_t kSESigNone = 10;  // a sub's result

// The record the engine passes with every class-control message: the handle's serial (for
// message 259 the bound handle's serial is written there) and its class identifier.
struct SCClassRecord {
    uint32_t handle = 0;
    TKScriptClassIdRecord classId{};
};

// (instance, message, text, parameters) -> status
using SEHostCallback = int16_t (*)(SEcInstance* instance, uint32_t message, const char* text,
                                   void* parameters);
// (event data, event id, argument count, arguments, flag)
using SEEventCallback = void (*)(uintptr_t data, uint32_t eventId, uint32_t count, SCValue* arguments,
                                 uint32_t flag);
// The class control of product objects: (instance, message, record, parameters) -> status.
using SEClassControl = int16_t (*)(SEcInstance* instance, uint16_t message, SCClassRecord* record,
                                   void* parameters);

// The script instance (the engine's; the product only calls it).
class SEcInstance : public TKScriptRegistrar {
public:
    virtual uint32_t MakeString(const char* text, int32_t length) = 0;  // length -1: to the zero
    virtual std::string TextOfString(uint32_t handle) = 0;  // "" for an unknown handle
    virtual void AddReference(uint32_t handle) = 0;
    virtual int CurrencyToReal(const SCValue& value, double* real) = 0;  // 0: converted
    virtual void RegisterGlobal(uint32_t kind, const char* name, uint32_t typeWord, uint32_t number,
                                const TKScriptTypeLibrary* library, const char* help, uint32_t flags) = 0;
    virtual void RaiseError(uint32_t number, const char* text, uint32_t messageId, const char* caption) = 0;
    virtual void SetOptions(uint32_t options) = 0;
    virtual void SetHost(void* host) = 0;
    virtual void* GetHost() = 0;
    virtual void SetSearchPath(const char* path) = 0;
    virtual void SetEventCallback(SEEventCallback callback) = 0;
    virtual uintptr_t FindModule(const char* text) = 0;  // 0: none
    virtual void SetYearWindow(uint32_t year, uint32_t pivot) = 0;
    // The entry the engine sends every message on a product object to.
    virtual void SetClassControl(SEClassControl control) = 0;

protected:
    ~SEcInstance() = default;
};

// ZEPKUR6 entry 10: (application, kind, host callback, language, country, 256, 5, out
// instance, 0, 1) -> 0 when made. Entry 11 frees it.
using SEMakeInstanceFn = uint16_t (*)(const char* application, const char* kind, SEHostCallback host,
                                      const char* language, uint32_t country, uint32_t size,
                                      uint32_t codePage, SEcInstance** out, uint32_t reserved,
                                      uint32_t version);
using SEFreeInstanceFn = void (*)(SEcInstance* instance);
// The script runtime (component 1002), the engine's side that runs procedures. A run answers
// its state: 0 or 3 ended, 1 running (the task may yield), 2 waiting for a message, 4 and
// above the number of a script error.
class SERuntime {
public:
    virtual void SetOption(uint32_t option) = 0;
    // Runs the procedure name of the module with count values.
    virtual uint16_t CallByName(uintptr_t module, uintptr_t handle, const char* name, uint32_t count,
                                const SCValue* values, uint32_t option) = 0;
    virtual void LastValue(SCValue* out) = 0;  // the last run's result
    // The task that drives the runtime now; answers the one before.
    virtual void* SetCurrentTask(void* task) = 0;
    // Runs the handler of an object's event (handle and its script interface word, or 0, 0 for
    // a dialog event).
    virtual uint16_t FireEvent(uintptr_t module, uintptr_t handle, uintptr_t iface, uint32_t eventId,
                               uint32_t count, const SCValue* values, uint32_t zero, uint8_t flag) = 0;
    virtual uint16_t RunDefault(uintptr_t module, uintptr_t handle, uint32_t mode) = 0;
    // The signature of the module's procedure name; 0 when it has one, else a script error's
    // number.
    virtual uint16_t Signature(uintptr_t module, uintptr_t handle, const char* name, SESignature* out) = 0;
    // Runs the procedure the signature was given for with count values; answers as a run does
    // (a procedure the module no longer has as signed: its script error's number).
    virtual uint16_t CallSigned(uintptr_t module, uintptr_t handle, const SESignature* signature,
                                uint32_t count, const SCValue* values, uint32_t option) = 0;
    virtual uint16_t RunModule(uintptr_t module, uint32_t option) = 0;  // the module's main code
    virtual uint16_t EndOfDefault(uintptr_t module, uintptr_t handle) = 0;  // non-zero: an error number
    virtual uint16_t Step() = 0;  // the next state of a run still going
    virtual uint16_t Resume(uintptr_t value, uint8_t kind) = 0;
    virtual void* CurrentTask() = 0;  // the task that drives the runtime now, or null
    // A message of the application while the runtime holds the message hook; non-zero when
    // the runtime consumed it.
    virtual uint32_t TakeMessage(MSG* message) = 0;
    // The objects a module shows: each answers non-zero when the runtime refuses.
    virtual uint16_t AddObject(uintptr_t module, uintptr_t handle) = 0;
    virtual uint16_t RemoveObject(uintptr_t module, uintptr_t handle) = 0;
    virtual uint16_t SetCurrentObject(uintptr_t module, uintptr_t handle) = 0;
    virtual uintptr_t CurrentObject(uintptr_t module) = 0;  // the handle the editor shows, or 0
    // Called back as the runtime asks for it (the callback's messages 42 and 41): the runtime
    // re-enters itself for the module outside its own call.
    virtual void ReenterOne(uintptr_t module, uint32_t zero) = 0;
    virtual void ReenterTwo(uintptr_t module, uint32_t zero) = 0;
    // The document was renamed: the editor's title and the object it shows for a handle.
    virtual void SetTitle(uintptr_t module, const char* text) = 0;
    virtual uint16_t RefreshObject(uintptr_t module, uintptr_t handle,
                                   uint32_t zero) = 0;  // non-zero: refused
    // The spreadsheet's dialogs: 0 while one holds the application, 1 once none does.
    virtual void Modal(uint32_t on) = 0;
    // Binds the handler procedure name to an object's event; 0 when bound.
    virtual uint16_t BindHandler(uintptr_t module, uintptr_t handle, uint32_t eventId, const char* name) = 0;
    // Defines a global sub (kind 1) or an @function (kind 2) of the module from the text, with the
    // caller's value and word; 0 when defined, 1035 and 1036 its two refusals, else another.
    virtual uint16_t Define(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero,
                            const char* text, uint32_t zero2, uint32_t value, uint32_t word) = 0;
    // Checks the text of a definition of the kind (2: an @function) for the module; 0 when
    // accepted, 1035 and 1036 its two refusals, else another.
    virtual uint16_t Check(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero, const char* text,
                           uint32_t zero2) = 0;
    // A name of the kind (1: a sub) that the module's object does not use yet; 0 when given.
    virtual uint16_t FreeName(uintptr_t module, uintptr_t handle, uintptr_t object, uint32_t kind,
                              std::string* name) = 0;
    // Imports the script file at the path (kind 128) into the module; non-zero: the number of
    // the script error that refused it.
    virtual uint16_t Import(uintptr_t module, uint32_t kind, const char* path, uint32_t zero) = 0;
    // The text of a script error's number; 0 when given.
    virtual uint16_t ErrorText(uint32_t number, std::string* text) = 0;
    // The module's scripts shown to the user, or hidden again.
    virtual void Show(uintptr_t module) = 0;
    virtual void Hide(uintptr_t module) = 0;
    // Hands the module a recorded text.
    virtual void Set(uintptr_t module, const char* text) = 0;
    // The editor's state for the module: low byte non-zero while it shows the module, bit 0
    // while it is also active.
    virtual uint32_t State(uintptr_t module) = 0;
    // Opens the editor on the module, showing the handle's scripts (0: as it is); non-zero: the
    // number of the script error that refused it.
    virtual uint16_t ShowEditor(uintptr_t module, uintptr_t handle) = 0;
    // Opens a script file by name (mode 2) and describes its module's object into the record
    // (left as it is when the runtime cannot).
    virtual void OpenScriptFile(const char* name, uint32_t mode, VHObjectRecord* out) = 0;
    // The module was deleted undoably (its editor closes), and then closed (1) or back (0).
    virtual void ModuleDeleted(uintptr_t module) = 0;
    virtual void SetClosed(uintptr_t module, uint32_t closed) = 0;
    virtual void ForgetModule(uintptr_t module) = 0;  // the module is gone for good
    virtual void Update(uintptr_t module) = 0;  // the editor shows the module anew
    // Non-zero while the module runs; the state of a run held (2 or 3), which EndRun ends.
    virtual uint32_t RunningTest(uintptr_t module) = 0;
    virtual uint32_t RunState(uintptr_t module) = 0;
    virtual void EndRun(uintptr_t module) = 0;

protected:
    ~SERuntime() = default;
};
// The product's callback that the runtime calls when it needs something: (runtime, module word,
// message code, in value or record, out record) -> answer.
using SERuntimeCallback = uint32_t (*)(SERuntime* runtime, uintptr_t module, uint32_t code, uintptr_t in,
                                       void* out);
// Entry 212: (module handle, active window, runtime callback, instance, flags, file path, 0,
// title, out runtime) -> 0 when opened. Entry 211 closes it.
using SEOpenRuntimeFn = uint16_t (*)(uint32_t module, uintptr_t window, SERuntimeCallback callback,
                                     SEcInstance* instance, uint32_t flags, const char* path, uint32_t zero,
                                     const char* title, SERuntime** out);
using SECloseRuntimeFn = void (*)(SERuntime* runtime);

// Define's kind for a global sub, and the runtime's two refusals of a definition's text.
inline constexpr uint32_t kSEDefineGlobalSub = 1;
inline constexpr uint32_t kSECheckAtFunction = 2;  // Check's kind for an @function
inline constexpr uint32_t kSEFreeSubName = 1;  // FreeName's kind for a sub
inline constexpr uint32_t kSEImportScriptFile = 128;  // Import's kind for a script file
inline constexpr uint32_t kSERunDefaultPrepare = 0;  // RunDefault's mode that only readies the module
inline constexpr uint32_t kSEDefineAtFunction = 2;  // Define's kind for an @function
inline constexpr uint16_t kSERefusedFirst = 1035;
inline constexpr uint16_t kSERefusedSecond = 1036;
inline constexpr const char* kSEScriptLibrary = "ZEPKUR6.DLL";
inline constexpr uint16_t kSEMakeInstanceEntry = 10;
inline constexpr uint16_t kSEFreeInstanceEntry = 11;
inline constexpr uint16_t kSERuntimeComponent = 1002;
inline constexpr uint16_t kSERuntimeOpenEntry = 212;
inline constexpr uint16_t kSERuntimeCloseEntry = 211;
inline constexpr uint16_t kSEDebuggerComponent = 1001;
inline constexpr uint16_t kSEDebuggerOpenEntry = 100;

class TKcObject;
// The script debugger (component 1001; entry 100 opens it with the module handle, the runtime,
// the product's support object and the place of the debugger, and answers 0 when it opened).
// Only what passes and what the product relies on is fixed; a module is its runtime word.
class SEDebugger {
public:
    virtual void Release() = 0;
    virtual void Enable(uintptr_t module, uint32_t on) = 0;  // before a break or a run
    virtual uint32_t Message(MSG* message) = 0;  // non-zero when it consumed the message
    // The modules it knows: added as their link opens, removed as they go, closed (0) while
    // deleted undoably and open (1) again.
    virtual void AddModule(uintptr_t module) = 0;
    virtual void RemoveModule(uintptr_t module) = 0;
    virtual void SetOpen(uintptr_t module, uint32_t open) = 0;
    // What it is told of a module's document: its new name, a document notice, a refresh.
    virtual void ModuleNameChanged(uintptr_t module) = 0;
    virtual void DocumentNotice(uintptr_t module, uint32_t zero) = 0;
    virtual void Refresh(uintptr_t module) = 0;
    // A break or run of the id goes on.
    virtual void Resume(uintptr_t module, uint32_t id) = 0;
    // 0, 2 (it waits at a break) or another value while it shows the module.
    virtual uint32_t State(uintptr_t module) = 0;
    // The document of the link is protected.
    virtual void ProtectedDocument(TKcObject* link, uint32_t zero) = 0;

protected:
    ~SEDebugger() = default;
};
// The debugger's own object, which it asks the product to run.
class SEDebugRunnable {
public:
    virtual uint16_t BreakRun(uintptr_t module, uint32_t value, uint32_t one) = 0;
    virtual uint16_t DeferredRun(uintptr_t module, uint32_t value) = 0;

protected:
    ~SEDebugRunnable() = default;
};
class TKcChunkStream;
struct TKValue;
// What the debugger asks of the product: its support object.
class SEDebugSupport {
public:
    // The window the debugger opens over, and the title of the module's document's file into
    // the buffer (cut to it and zero-padded; left as it is for a document without a file).
    virtual void WindowAndTitle(uintptr_t module, HWND* window, char* buffer, size_t size) = 0;
    virtual void DebuggerTitle(char* buffer, size_t size) = 0;  // cut and zero-padded
    // The module handle's display name.
    virtual void ModuleName(uintptr_t module, char* buffer, size_t size) = 0;
    // The module's runtime taken (on 0) or given back (1): its modal lock and the frame child.
    virtual void Enable(uintptr_t module, uint32_t on) = 0;
    // The handle's default procedure of the code run to its end; the last state.
    virtual uint16_t RunDefault(uintptr_t module, uintptr_t handle, uint32_t code) = 0;
    virtual void DocumentCommand(uintptr_t module) = 0;  // the document's Save
    virtual void DocumentChanged(uintptr_t module) = 0;
    // The property panel brought up to date; out word 0.
    virtual void UpdatePanel(uint32_t* word) = 0;
    // A script event run as a dialog event task and waited for; event 2079's second argument
    // is handed back as the handler left it. 0.
    virtual uint32_t FireDialogEvent(uint32_t event, uintptr_t module, uintptr_t text, TKValue* record,
                                     uint32_t count, SCValue* arguments, uint32_t flags) = 0;
    // The module's link hears the document's name change (or no more).
    virtual void LinkDocument(uintptr_t module) = 0;
    virtual void UnlinkDocument(uintptr_t module) = 0;
    // Mode 0 keeps a break of the id (0); mode 1 runs the object's break run as a task waited
    // for (1, or 2 when it could not start); 2 when refused or for another mode.
    virtual uint32_t BreakOrRun(SEDebugRunnable* object, uintptr_t module, uint32_t id, uint32_t mode) = 0;
    // The object's deferred run as a task nobody waits for; 1.
    virtual uint32_t RunLater(SEDebugRunnable* object, uintptr_t module, uint32_t value) = 0;
    // A nested message loop of the id begins (on 1); it ends with mode 0 (a break) or 1 (a run).
    virtual void BeginWait(uintptr_t module, uint32_t id, uint32_t on) = 0;
    virtual void EndWait(uintptr_t module, uint32_t id, uint32_t mode) = 0;
    // The application's messages handed to the debugger first (on 1) or no more (0); another
    // component's hook stays.
    virtual void MessageHook(SEDebugger* debugger, uintptr_t module, uint32_t on) = 0;
    // The module's stream records, which the debugger keeps its own data in.
    virtual void StreamUseUp(uintptr_t module) = 0;
    virtual void StreamUseDown(uintptr_t module, uint32_t id) = 0;
    // The stream of the record of the id, made for a write; null without one for a read.
    virtual TKcChunkStream* OpenStream(uintptr_t module, uint32_t id, uint32_t write) = 0;
    virtual uint32_t WriteStream(TKcChunkStream* stream, const void* data, uint32_t length) = 0;
    virtual uint32_t ReadStream(TKcChunkStream* stream, void* buffer, uint32_t length) = 0;
    // 1 when the position is beyond the end (the stream left at its start), else 0.
    virtual uint32_t SeekStream(TKcChunkStream* stream, uint32_t position) = 0;
    virtual uint32_t StreamLength(TKcChunkStream* stream) = 0;
    virtual uint32_t CloseStream(TKcChunkStream* stream) = 0;

protected:
    ~SEDebugSupport() = default;
};
// Entry 100: (module handle, runtime, support object, out debugger) -> 0 when opened.
using SEOpenDebuggerFn = uint16_t (*)(uint32_t module, SERuntime* runtime, SEDebugSupport* support,
                                      SEDebugger** out);
