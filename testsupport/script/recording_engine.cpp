// The recording engine: its instance's operations, the script's side of the calls, and the
// library's two entries.
#include "testsupport/script/recording_engine.h"

#include "framework/kernel/tkcomponent.h"
#include "platform/win32/w32module.h"
#include "script/vhandle.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

using DefaultControl = int16_t (*)(uint16_t message, SCClassRecord* record, const char* name);

// Owns the engine made last. It outlives FreeInstance, so a test can still read its calls after
// the program has let go of it; the next successful MakeInstance destroys it, and pointers to it
// end there.
std::unique_ptr<RecordingEngine> gLast;
// Stays in force until it is set again; a refused make does not reset it to 0.
uint16_t gMakeStatus = 0;
// Owns the runtime opened last. Unlike gLast it is destroyed on close, so its calls must be read
// before that.
std::unique_ptr<RecordingRuntime> gRuntime;
uint16_t gOpenStatus = 0;

uint16_t MakeInstance(const char* application, const char* kind, SEHostCallback host, const char* language,
                      uint32_t country, uint32_t size, uint32_t codePage, SEcInstance** out, uint32_t,
                      uint32_t)
{
    *out = nullptr;
    // A refusal leaves gLast alone: the caller gets null and the status, while RecordingEngineLast
    // still answers the earlier engine, if there was one.
    if (gMakeStatus) return gMakeStatus;
    gLast = std::make_unique<RecordingEngine>();
    gLast->hostCallback = host;
    gLast->calls.push_back(std::string("make ") + application + " " + kind + " " + language + " " +
                           std::to_string(country) + " " + std::to_string(size) + " " +
                           std::to_string(codePage));
    *out = gLast.get();
    return 0;
}

// Only notes the release and deletes nothing, since gLast keeps ownership. An instance other than
// the last one made is ignored.
void FreeInstance(SEcInstance* instance)
{
    if (instance == gLast.get()) gLast->calls.push_back("free");
}

// Works as MakeInstance does, with gOpenStatus as the refusal. The callback is kept because
// RecordingRuntime::Ask calls back into the program through it; a successful open replaces and
// destroys a runtime still open.
uint16_t OpenRuntime(uint32_t, uintptr_t, SERuntimeCallback callback, SEcInstance*, uint32_t flags,
                     const char* path, uint32_t, const char* title, SERuntime** out)
{
    *out = nullptr;
    if (gOpenStatus) return gOpenStatus;
    gRuntime = std::make_unique<RecordingRuntime>();
    gRuntime->callback = callback;
    gRuntime->calls.push_back("open " + std::to_string(flags) + " " + path + " " + title);
    *out = gRuntime.get();
    return 0;
}

void CloseRuntime(SERuntime* runtime)
{
    // After this RecordingRuntimeLast answers null, and a pointer a test took earlier is dangling.
    if (runtime == gRuntime.get()) gRuntime.reset();
}

// The casts drop the functions' types, so nothing checks a parameter list against its callers: a
// changed signature here must be changed in step with the type the entry is called through.
const W32ModuleEntry kRuntimeEntries[] = {
    {nullptr, kSERuntimeOpenEntry, reinterpret_cast<FARPROC>(OpenRuntime)},
    {nullptr, kSERuntimeCloseEntry, reinterpret_cast<FARPROC>(CloseRuntime)},
};

const W32ModuleEntry kEntries[] = {
    {nullptr, kSEMakeInstanceEntry, reinterpret_cast<FARPROC>(MakeInstance)},
    {nullptr, kSEFreeInstanceEntry, reinterpret_cast<FARPROC>(FreeInstance)},
};

}  // namespace

void RecordingEngine::RegisterClass(uint32_t kind, const char* module, const char* entry,
                                    const TKScriptTypeLibrary*, const TKScriptClassIdRecord& record)
{
    // Only the first class registered sets the module and entry that BindName looks up; later
    // classes just add their line to calls.
    if (classControlModule.empty()) {
        classControlModule = module;
        classControlEntry = entry;
    }
    calls.push_back("class " + std::to_string(kind) + " " + std::to_string(record.words[0]));
}

void RecordingEngine::RegisterName(uint32_t kind, const char* name, uint16_t code, const TKScriptTypeLibrary*)
{
    calls.push_back("name " + std::to_string(kind) + " " + name + " " + std::to_string(code));
}

// Handles count up from 1, so 0 is never given out: the first string gets 1, the second 2, also
// when their texts are equal. A negative length means the text ends at its NUL; otherwise exactly
// length bytes are copied, NULs included.
uint32_t RecordingEngine::MakeString(const char* text, int32_t length)
{
    strings[++lastString_] = length < 0 ? std::string(text) : std::string(text, size_t(length));
    return lastString_;
}

std::string RecordingEngine::TextOfString(uint32_t handle)
{
    // Uses find rather than operator[], so asking for an unknown handle gives an empty text
    // without adding an entry to strings.
    auto found = strings.find(handle);
    return found == strings.end() ? std::string() : found->second;
}

void RecordingEngine::AddReference(uint32_t handle) { calls.push_back("addref " + std::to_string(handle)); }

// Currency is a whole number of ten-thousandths, read as signed: a payload of 12500 gives 1.25.
// The result is written even when currencyStatus makes the call answer a failure.
int RecordingEngine::CurrencyToReal(const SCValue& value, double* real)
{
    *real = double(int64_t(value.payload)) / 10000;
    return currencyStatus;
}

void RecordingEngine::RegisterGlobal(uint32_t kind, const char* name, uint32_t typeWord, uint32_t number,
                                     const TKScriptTypeLibrary*, const char*, uint32_t flags)
{
    calls.push_back("global " + std::to_string(kind) + " " + name + " " + std::to_string(typeWord) + " " +
                    std::to_string(number) + " " + std::to_string(flags));
}

void RecordingEngine::RaiseError(uint32_t number, const char* text, uint32_t messageId, const char*)
{
    raisedNumber = number;
    // A std::string cannot be built from null, so a null text is kept as an empty one. Each error
    // replaces the one before; the earlier ones remain only in calls.
    raisedText = text ? text : "";
    calls.push_back("raise " + std::to_string(number) + " " + raisedText + " " + std::to_string(messageId));
}

void RecordingEngine::SetOptions(uint32_t options) { calls.push_back("options " + std::to_string(options)); }
void RecordingEngine::SetHost(void* host)
{
    host_ = host;
    // The line leaves out the pointer, whose value differs from run to run; GetHost gives it back
    // for comparing.
    calls.push_back("host");
}
void RecordingEngine::SetSearchPath(const char* path) { calls.push_back(std::string("path ") + path); }
void RecordingEngine::SetEventCallback(SEEventCallback callback) { eventCallback = callback; }

uintptr_t RecordingEngine::FindModule(const char* text)
{
    // Null is looked up as an empty text, and a name that is not in modules answers 0 without
    // being added.
    auto found = modules.find(text ? text : "");
    return found == modules.end() ? 0 : found->second;
}

void RecordingEngine::SetYearWindow(uint32_t year, uint32_t pivot)
{
    calls.push_back("years " + std::to_string(year) + " " + std::to_string(pivot));
}

// Goes through the callback given to SetClassControl, not the entry of a registered class as
// BindName does. Answers -1 when none was set.
int16_t RecordingEngine::ClassControl(uint16_t message, SCClassRecord* record, void* parameters)
{
    return classControl ? classControl(this, message, record, parameters) : int16_t(-1);
}

int16_t RecordingEngine::BindName(SCClassRecord* record, const char* name)
{
    // Needs an earlier RegisterClass, which supplies both names. The entry is found by name in the
    // loaded module on each call and called with message 259; -1 means it was not found.
    HMODULE module = GetModuleHandleA(classControlModule.c_str());
    auto entry = reinterpret_cast<DefaultControl>(GetProcAddress(module, classControlEntry.c_str()));
    return entry ? entry(259, record, name) : int16_t(-1);
}

int16_t RecordingEngine::Host(uint32_t message, const char* text, void* parameters)
{
    return hostCallback ? hostCallback(this, message, text, parameters) : int16_t(-1);
}

// The value holds only the handle; the text lies in strings and lasts as long as the engine.
SCValue RecordingEngine::String(const char* text)
{
    SCValue value;
    value.type = kSCString;
    value.payload = MakeString(text, -1);
    return value;
}

void RecordingEngineInstall()
{
    // Function-local statics register each library on the first call only, so every test can call
    // this without registering twice.
    static const HMODULE module = W32RegisterModule(kSEScriptLibrary, kEntries, std::size(kEntries));
    static const HMODULE runtime = W32RegisterModule(VKMGetComponentLibraryName(kSERuntimeComponent),
                                                     kRuntimeEntries, std::size(kRuntimeEntries));
    (void)module;
    (void)runtime;
}

namespace {

// Takes the first state off the list, so one list serves runs, events and steps in the order they
// finish. With states {3, 5} the first answers 3, the second 5, and the ones after that 0.
uint16_t NextState(std::vector<uint16_t>& states)
{
    if (states.empty()) return 0;
    uint16_t state = states.front();
    states.erase(states.begin());
    return state;
}

}  // namespace

void RecordingRuntime::SetOption(uint32_t option) { calls.push_back("option " + std::to_string(option)); }

uint16_t RecordingRuntime::CallByName(uintptr_t module, uintptr_t, const char* name, uint32_t count,
                                      const SCValue* values, uint32_t option)
{
    calls.push_back("call " + std::to_string(module) + " " + name + " " + std::to_string(count) + " " +
                    std::to_string(option));
    // Runs before the state is taken, so onCall can still add the state this very call answers. A
    // run started inside onCall takes its state first: with {1, 2} the inner run gets 1 and this
    // one 2.
    if (onCall) onCall(name, count, values);
    return NextState(states);
}

// Hands back the task it replaces, so a caller can put it back afterwards.
void* RecordingRuntime::SetCurrentTask(void* task)
{
    void* previous = currentTask;
    currentTask = task;
    return previous;
}

uint16_t RecordingRuntime::FireEvent(uintptr_t module, uintptr_t handle, uintptr_t, uint32_t eventId,
                                     uint32_t count, const SCValue* values, uint32_t, uint8_t flag)
{
    calls.push_back("fire " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(eventId) + " " + std::to_string(count) + " " + std::to_string(flag));
    // The values belong to the caller, so the pointer is set only while onFire runs; a test must
    // copy what it wants to keep.
    fireValues = values;
    if (onFire) onFire();
    fireValues = nullptr;
    return NextState(states);
}

uint16_t RecordingRuntime::RunDefault(uintptr_t module, uintptr_t handle, uint32_t mode)
{
    calls.push_back("default " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(mode));
    return NextState(states);
}

uint16_t RecordingRuntime::Signature(uintptr_t module, uintptr_t handle, const char* name, SESignature* out)
{
    calls.push_back("signature " + std::to_string(module) + " " + std::to_string(handle) + " " + name);
    // On a refusal out is left as the caller had it.
    if (signatureAnswer == 0) *out = signature;
    return signatureAnswer;
}

uint16_t RecordingRuntime::CallSigned(uintptr_t module, uintptr_t handle, const SESignature*, uint32_t count,
                                      const SCValue* values, uint32_t option)
{
    calls.push_back("signed " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(count) + " " + std::to_string(option));
    // No procedure name comes with this call, so a test tells procedures apart by the module and
    // handle in the line recorded just above. As in CallByName, onCall runs before the state is
    // taken.
    if (onCall) onCall("", count, values);
    return NextState(states);
}

uint16_t RecordingRuntime::RunModule(uintptr_t module, uint32_t option)
{
    calls.push_back("module " + std::to_string(module) + " " + std::to_string(option));
    return NextState(states);
}

// Answers 0 without taking from states, so a test lists states for the runs and steps alone.
uint16_t RecordingRuntime::EndOfDefault(uintptr_t module, uintptr_t handle)
{
    calls.push_back("end default " + std::to_string(module) + " " + std::to_string(handle));
    return 0;
}

uint16_t RecordingRuntime::Step()
{
    calls.push_back("step");
    if (onStep) onStep();
    return NextState(states);
}

// Shares onStep with Step; a hook that must tell them apart can look at the last line of calls,
// which is added before it runs.
uint16_t RecordingRuntime::Resume(uintptr_t value, uint8_t kind)
{
    calls.push_back("resume " + std::to_string(value) + " " + std::to_string(kind));
    if (onStep) onStep();
    return NextState(states);
}

// Leaves the message unread and adds no line to calls, only counting it. The answer is 1 each
// time.
uint32_t RecordingRuntime::TakeMessage(MSG*)
{
    ++messages;
    return 1;
}

uint16_t RecordingRuntime::AddObject(uintptr_t module, uintptr_t handle)
{
    calls.push_back("add " + std::to_string(module) + " " + std::to_string(handle));
    return objectAnswer;
}

uint16_t RecordingRuntime::RemoveObject(uintptr_t module, uintptr_t handle)
{
    calls.push_back("remove " + std::to_string(module) + " " + std::to_string(handle));
    return objectAnswer;
}

uint16_t RecordingRuntime::SetCurrentObject(uintptr_t module, uintptr_t handle)
{
    calls.push_back("current " + std::to_string(module) + " " + std::to_string(handle));
    // A refused change keeps the earlier object, so CurrentObject goes on answering it.
    if (!objectAnswer) currentObject = handle;
    return objectAnswer;
}

uint16_t RecordingRuntime::BindHandler(uintptr_t module, uintptr_t handle, uint32_t eventId, const char* name)
{
    calls.push_back("bind " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(eventId) + " " + name);
    return objectAnswer;
}

void RecordingRuntime::OpenScriptFile(const char* name, uint32_t mode, VHObjectRecord* out)
{
    calls.push_back("open script " + std::string(name) + " " + std::to_string(mode));
    // Sets the handle and no other field of out; with scriptFileHandle 0 the record stays
    // untouched.
    if (scriptFileHandle) out->handle = scriptFileHandle;
}

// Records each argument, also the ones named zero, so a test comparing the whole line notices when
// one of them is not 0. The text must not be null, as it is appended to a string.
uint16_t RecordingRuntime::Define(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero,
                                  const char* text, uint32_t zero2, uint32_t value, uint32_t word)
{
    calls.push_back("define " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(kind) + " " + std::to_string(zero) + " " + text + " " +
                    std::to_string(zero2) + " " + std::to_string(value) + " " + std::to_string(word));
    return defineAnswer;
}

uint16_t RecordingRuntime::Check(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero,
                                 const char* text, uint32_t zero2)
{
    calls.push_back("check " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(kind) + " " + std::to_string(zero) + " " + text + " " +
                    std::to_string(zero2));
    return checkAnswer;
}

uint16_t RecordingRuntime::FreeName(uintptr_t module, uintptr_t handle, uintptr_t object, uint32_t kind,
                                    std::string* name)
{
    calls.push_back("free name " + std::to_string(module) + " " + std::to_string(handle) + " " +
                    std::to_string(object) + " " + std::to_string(kind));
    // The name is written only when the answer is 0; otherwise the caller's string keeps its
    // content.
    if (!freeNameAnswer) *name = freeName;
    return freeNameAnswer;
}

uint16_t RecordingRuntime::Import(uintptr_t module, uint32_t kind, const char* path, uint32_t zero)
{
    calls.push_back("import " + std::to_string(module) + " " + std::to_string(kind) + " " + path + " " +
                    std::to_string(zero));
    return importAnswer;
}

uint16_t RecordingRuntime::ErrorText(uint32_t number, std::string* text)
{
    calls.push_back("error text " + std::to_string(number));
    // Follows the same rule as FreeName. The text is the same for every number; the number asked
    // for shows only in calls.
    if (!errorTextAnswer) *text = errorText;
    return errorTextAnswer;
}

// The runtime stays owned here: a test must not delete it, nor use it after it is closed or
// another is opened.
RecordingRuntime* RecordingRuntimeLast() { return gRuntime.get(); }
void RecordingRuntimeSetOpenStatus(uint16_t status) { gOpenStatus = status; }

RecordingEngine* RecordingEngineLast() { return gLast.get(); }
// Affects later makes only; an engine already made is not touched. A test that sets a refusal must
// set 0 again before the next one can be made.
void RecordingEngineSetMakeStatus(uint16_t status) { gMakeStatus = status; }
