// The runtime's operations.
#include "script/engine/seruntime.h"

#include "framework/kernel/tkerror.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/seeditor.h"
#include "script/engine/seinstance.h"
#include "script/engine/serun.h"
#include "script/engine/setext.h"
#include "script/idecallback.h"
#include "script/vhandle.h"
#include "script/wkvitool.h"

#include "platform/win32/w32file.h"

#include <algorithm>
#include <utility>

namespace {

// Starts and steps answer states and error numbers in one range, so the values below kFirstError
// must stay free of error numbers.
constexpr uint16_t kEnded = 0, kRunning = 1, kHeld = 2, kFirstError = 4;
constexpr uint32_t kFileNameBytes = 300;
constexpr uint32_t kPlaceText = 0xF6E00;  // "%1, line %2, column %3: %4"
constexpr uint32_t kEditorShown = 0x2, kEditorActive = 0x1;  // the low byte: shown
constexpr size_t kImportBytes = 1 << 20;  // a script file larger than this is refused

// A state a task can tell from running: an error number below the first error state becomes
// the engine's error of no other row.
uint16_t StateOf(uint32_t number)
{
    if (number == 0) return kEnded;
    // The cast would cut 70000 to 4464, another error's number, so what does not fit becomes
    // kSEErrOther as well; 1201 passes unchanged.
    return number < kFirstError || number > UINT16_MAX ? uint16_t(kSEErrOther) : uint16_t(number);
}

std::u16string Fill(std::u16string format, const std::vector<std::u16string>& inserts)
{
    for (size_t i = 0; i < inserts.size(); ++i) {
        const std::u16string mark = u"%" + std::u16string(1, char16_t(u'1' + i));
        if (size_t at = format.find(mark); at != std::u16string::npos)
            format.replace(at, mark.size(), inserts[i]);
    }
    return format;
}

std::u16string Number(uint32_t n) { return SEWideOf(std::to_string(n).c_str()); }

std::u16string Resource(uint32_t id)
{
    // Without a tool the text is empty: PlaceText then gives an empty text too, and ErrorText
    // answers 1 unless it has a remembered text.
    WKVIcTool* tool = WKVITool();
    return tool ? SEWideOf(WKVIText(tool, id).c_str()) : std::u16string();
}

bool IsNameChar(char16_t c, bool first)
{
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return letter || (!first && ((c >= u'0' && c <= u'9') || c == u'_'));
}

// Sub1 and a_b are names; 1Sub, _a and the empty string are not. Define puts the name into source
// text, so a space or a line end in it must not get through.
bool IsName(std::u16string_view name)
{
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (!IsNameChar(name[i], i == 0)) return false;
    return true;
}

// The first Sub that takes no arguments, "" without one.
std::u16string FirstSub(const SEModule& compiled)
{
    // Functions and Subs with parameters are passed over, as the callers that run the chosen
    // procedure have no arguments to give it.
    for (const SEProcedureInfo& procedure : SEProcedures(compiled))
        if (!procedure.isFunction && procedure.parameters.empty()) return procedure.name;
    return {};
}

bool HasProcedure(const SEScripts* scripts, std::u16string_view name)
{
    // Nothing compiled means no procedure: CallByName then turns to the module's scripts, and
    // Define takes the name as unused.
    if (!scripts->compiled) return false;
    for (const SEProcedureInfo& procedure : SEProcedures(*scripts->compiled))
        if (SESameName(procedure.name, name)) return true;
    return false;
}

}  // namespace

SEcEngineRuntime::SEcEngineRuntime(SEcEngineInstance* instance, SERuntimeCallback callback, std::string title)
    : instance_(instance), streams_(this, callback), title_(std::move(title))
{
    instance_->runtime = this;
}

SEcEngineRuntime::~SEcEngineRuntime()
{
    // Another runtime may have set the instance's pointer since; it is cleared here only while it
    // is still this one's.
    if (instance_->runtime == this) instance_->runtime = nullptr;
    // The order matters. A run that gave way has a stack that still refers to its module's machine
    // and host, so the runs and their fibers go before the modules.
    runModules_.clear();
    runs_.clear();
    modules_.clear();
}

// Finds a module's entry or makes it on first use. It answers null for word 0 and for a forgotten
// module whose runs have not ended. Nothing is read from the streams here: callers that need the
// source or the compiled module call SELoadScripts or Ready first.
SEModuleScripts* SEcEngineRuntime::Scripts(uintptr_t module)
{
    auto found = modules_.find(module);
    if (found != modules_.end()) return found->second->forgotten ? nullptr : found->second.get();
    if (!module) return nullptr;
    auto made = std::make_unique<SEModuleScripts>(module, instance_);
    SEModuleScripts* scripts = made.get();
    // Called when a script of this module yields. Several runs may be waiting in runs_, but
    // OnItsFiber is true just for the one whose fiber executes now, so that one gives way.
    // Objects' own scripts use the same host and so the same hook.
    scripts->host->yieldHook = [this] {
        for (auto& run : runs_)
            if (run->OnItsFiber()) return run->GiveWay();
    };
    modules_[module] = std::move(made);
    return scripts;
}

// The gate before a run: answers the loaded scripts, or null with the reason in error. An unknown,
// forgotten or closed module gives kSEErrUndefinedProcedure; a load failure is also remembered, so
// that ErrorText can describe it.
SEModuleScripts* SEcEngineRuntime::Ready(uintptr_t module, uint16_t* error)
{
    *error = 0;
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts || scripts->closed) {
        *error = kSEErrUndefinedProcedure;
        return nullptr;
    }
    if (uint16_t failed = SELoadScripts(scripts, &streams_, nullptr)) {
        // The description comes from scripts->syntax, which keeps the source's syntax error while
        // loadError is one, so SELoadScripts needs no record from here.
        Remember(failed,
                 failed == kSEErrLoad ? Resource(kSELoadErrorText) : SyntaxText(module, scripts->syntax));
        *error = StateOf(failed);
        return nullptr;
    }
    return scripts;
}

void SEcEngineRuntime::Remember(uint32_t number, std::u16string text)
{
    // One error is kept for the whole runtime, not one per module: the next replaces it. ErrorText
    // uses the text only while the number asked for equals lastNumber_.
    lastNumber_ = number;
    lastText_ = std::move(text);
}

std::u16string SEcEngineRuntime::SyntaxText(uintptr_t module, const SESyntaxError& syntax)
{
    return PlaceText(streams_.Title(module), syntax);
}

std::u16string SEcEngineRuntime::PlaceText(const std::u16string& name, const SESyntaxError& syntax)
{
    std::u16string text = SEWideOf(syntax.text.c_str());
    if (text.empty()) text = Resource(SEErrorTextId(syntax.number));
    return Fill(Resource(kPlaceText), {name, Number(syntax.line), Number(syntax.column), text});
}

std::vector<SEValue> SEcEngineRuntime::Arguments(SEModuleScripts* scripts, uint32_t count,
                                                 const SCValue* values)
{
    std::vector<SEValue> arguments;
    // The first missing value ends the list: 5, missing, 7 with a count of 3 gives one argument. A
    // null array gives none, whatever the count.
    for (uint32_t i = 0; values && i < count && values[i].type != kSCMissing; ++i) {
        arguments.emplace_back();
        scripts->host->FromScript(values[i], &arguments.back());
    }
    return arguments;
}

// Chooses the scripts that serve a handle: its own if they compiled or have a load error, else the
// module's, so the answer is never null. With evenEmpty a holder that has nothing yet is kept and
// answered too, which gives Import a place for its text.
SEScripts* SEcEngineRuntime::ScriptsOf(SEModuleScripts* scripts, uintptr_t handle, bool evenEmpty)
{
    SELoadScripts(scripts, &streams_, nullptr);
    // Holder serials are 32 bits wide, so a larger handle cannot have scripts of its own and is
    // served by the module's.
    if (!handle || handle == scripts->holder || handle > UINT32_MAX) return scripts;
    auto found = scripts->own.find(handle);
    // A handle that went without the runtime forgetting it (the one shown) takes its scripts along.
    if (found != scripts->own.end() && !Lives(scripts->word, uint32_t(handle))) {
        // Runs still use these scripts, so they move to dropped, where Ended finds them by their
        // holder. Without runs the erase below destroys them.
        if (found->second->runs) scripts->dropped.push_back(std::move(found->second));
        scripts->own.erase(found);
        return scripts;
    }
    if (found == scripts->own.end()) {
        // Own scripts get a separate SEScripts but share the module's host, so a request to end
        // reaches them together with the module's scripts.
        auto made = std::make_unique<SEScripts>(scripts->word, uint32_t(handle), scripts->host);
        SELoadScripts(made.get(), &streams_, nullptr);
        // A holder without scripts of its own is not kept: what it holds later is read then.
        if (!evenEmpty && !made->compiled && !made->loadError) return scripts;
        found = scripts->own.emplace(handle, std::move(made)).first;
    }
    SEScripts* held = found->second.get();
    // An entry once kept for Import may still be empty; for a run it counts as not there, and the
    // module's scripts are answered.
    return evenEmpty || held->compiled || held->loadError ? held : scripts;
}

bool SEcEngineRuntime::Lives(uintptr_t module, uint32_t handle)
{
    VHObjectRecord record;
    // The record's handle is compared too, so a successful answer that describes another object
    // does not count as this handle.
    return streams_.Ask(module, kIDEMsgDescribe, handle, &record) == 0 && record.handle == handle;
}

// Unlike ScriptsOf this loads nothing and does not fall back: handle 0 means the module's scripts,
// and a handle whose own scripts have been removed gives null. A run uses it as it begins.
SEScripts* SEcEngineRuntime::Find(uintptr_t module, uintptr_t handle)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts || !handle) return scripts;
    auto found = scripts->own.find(handle);
    return found == scripts->own.end() ? nullptr : found->second.get();
}

// The common path of the module runs: load, choose the scripts, count the run, then execute the
// body, nested on the current fiber or on a new one. Answers kEnded, kRunning when the body gave
// way, or an error number. The body must use the scripts it is handed, not a pointer taken
// earlier.
uint16_t SEcEngineRuntime::Start(uintptr_t module, uintptr_t handle, std::function<uint32_t(SEScripts*)> body)
{
    // What the user typed in the editor is what runs.
    if (SEModuleScripts* shown = Scripts(module); shown && shown->editor && !shown->runs)
        shown->editor->Leave();
    uint16_t error = 0;
    SEModuleScripts* scripts = Ready(module, &error);
    if (!scripts) return error;
    SEScripts* runs = ScriptsOf(scripts, handle, false);
    // Ready has checked the module's scripts only; a handle's own scripts can have a load error of
    // their own.
    if (runs->loadError) {
        Remember(runs->loadError, runs->loadError == kSEErrLoad ? Resource(kSELoadErrorText)
                                                                : SyntaxText(module, runs->syntax));
        return StateOf(runs->loadError);
    }
    // The scripts run are looked up again as the run begins: the module may have gone meanwhile.
    const uintptr_t own = runs == scripts ? 0 : handle;
    auto job = [this, module, own, body = std::move(body)]() -> uint32_t {
        uint32_t number = 0;
        // An error thrown in the body stops here and becomes kSEErrOther, so control comes back to
        // Ended and the run counts stay right.
        TKCaught caught = TKCatch([&] {
            SEScripts* live = Find(module, own);
            number = live && live->machine ? body(live) : uint32_t(kSEErrUndefinedProcedure);
        });
        return caught ? uint32_t(kSEErrOther) : number;
    };
    // The module's count includes the runs of its objects' own scripts; such a run counts in both
    // places, and Ended takes both back. While the module's count is above 0 its entry, and with
    // it the shared host, must not be destroyed.
    ++scripts->runs;
    if (runs != scripts) ++runs->runs;
    // Inside a run a nested one goes on the same fiber: its yields are the outer run's.
    for (auto& run : runs_)
        if (run->OnItsFiber()) {
            // A nested run has no SEcRun, so Finish could not look it up and Ended is called
            // directly. It never answers kRunning: if it yields, the outer run gives way and this
            // call goes on once that run is stepped.
            const uint32_t number = job();
            Ended(module, own);
            return StateOf(number);
        }
    // The run has to be in runs_ before it starts, because the yield hook searches there for the
    // current fiber. The task is stored with it so that Step can find the run again.
    runs_.push_back(std::make_unique<SEcRun>(job, currentTask_));
    SEcRun* run = runs_.back().get();
    runModules_[run] = {module, own};
    if (run->Start()) return Finish(run);
    // The body gave way. The run is counted as held until the Step that sees it end, however many
    // steps that takes.
    ++scripts->held;
    return kRunning;
}

// A run of the module's scripts (or of its own scripts of the handle) ended: scripts changed
// meanwhile are compiled now, and a module forgotten meanwhile goes.
void SEcEngineRuntime::Ended(uintptr_t module, uintptr_t handle)
{
    // Looked up directly, since Scripts answers null for a forgotten module, and that module's
    // counts still have to come down.
    auto found = modules_.find(module);
    if (found == modules_.end()) return;
    SEModuleScripts* scripts = found->second.get();
    if (handle) {
        auto own = scripts->own.find(handle);
        SEScripts* held = own != scripts->own.end() ? own->second.get() : nullptr;
        // Scripts removed during the run are no longer in own; the holder's serial finds them
        // here.
        for (auto& gone : scripts->dropped)
            if (gone->holder == handle) held = gone.get();
        // With two runs nested in the same scripts, the first end takes the count from 2 to 1 and
        // compiles nothing; the machine is replaced after the second. The source is not written
        // again, as Replace wrote it when the change came.
        if (held && --held->runs == 0 && held->stale) {
            held->stale = false;
            SESetSource(held, &streams_, held->source, false, nullptr);
        }
    }
    // While another run of the module is going on, nothing is dropped or compiled: an outer run
    // may still stand in those scripts.
    if (--scripts->runs) return;
    scripts->dropped.clear();
    if (scripts->forgotten) {
        // This destroys what scripts points to, so nothing may use it afterwards.
        modules_.erase(found);
    } else if (scripts->stale) {
        scripts->stale = false;
        SESetSource(scripts, &streams_, scripts->source, false, nullptr);
    }
}

// Takes an ended run out of the lists. The number is read before the erase destroys the run, and
// Ended comes last, since it may replace the machine or erase the module that the run's fiber was
// using.
uint16_t SEcEngineRuntime::Finish(SEcRun* run)
{
    const uint32_t number = run->Result();
    // A copy of the pair, not a reference: the next line erases the entry, and Ended needs both
    // values after that.
    const auto [module, handle] = runModules_[run];
    runModules_.erase(run);
    runs_.erase(std::find_if(runs_.begin(), runs_.end(), [run](auto& held) { return held.get() == run; }));
    Ended(module, handle);
    return StateOf(number);
}

// A procedure of the handle's own scripts when they have it, else of the module's.
uint16_t SEcEngineRuntime::CallByName(uintptr_t module, uintptr_t handle, const char* name, uint32_t count,
                                      const SCValue* values, uint32_t)
{
    const std::u16string procedure = SEWideOf(name ? name : "");
    SEModuleScripts* scripts = Scripts(module);
    // The arguments are converted now and captured by value, because a run that gives way goes on
    // after this call has returned, when the caller's array may be gone.
    std::vector<SEValue> arguments = scripts ? Arguments(scripts, count, values) : std::vector<SEValue>();
    // Handle 0 sends the run to the module's scripts. A name that those lack as well is left for
    // the machine to refuse.
    if (scripts && !HasProcedure(ScriptsOf(scripts, handle, false), procedure)) handle = 0;
    return Start(module, handle, [this, module, procedure, arguments](SEScripts* live) mutable {
        SERunError error;
        SEValue result;
        const uint32_t number = live->machine->Call(procedure, arguments, &result, &error);
        // Kept for LastValue, together with the module whose host converts it back. A failed call
        // replaces the former value too.
        lastValue_ = std::move(result);
        lastModule_ = module;
        // The machine's text is preferred; when it has none, the host's last error text describes
        // the failure.
        if (number) Remember(number, error.text.empty() ? live->host->LastErrorText() : error.text);
        return number;
    });
}

uint16_t SEcEngineRuntime::RunSub(uintptr_t module, const std::u16string& name)
{
    const std::string narrow = SENarrowOf(name);
    return CallByName(module, 0, narrow.c_str(), 0, nullptr, 0);
}

uint16_t SEcEngineRuntime::RunSubOf(uintptr_t module, uintptr_t handle, const std::u16string& name)
{
    const std::string narrow = SENarrowOf(name);
    return CallByName(module, handle, narrow.c_str(), 0, nullptr, 0);
}

void SEcEngineRuntime::LastValue(SCValue* out)
{
    *out = SCValue{};
    // Null when lastModule_ is 0 or the module is forgotten; out then stays the blank value set
    // above.
    SEModuleScripts* scripts = Scripts(lastModule_);
    if (scripts) scripts->host->ToScript(lastValue_, out, nullptr);
}

void* SEcEngineRuntime::SetCurrentTask(void* task)
{
    // The former task is answered so that the caller can put it back when it is done. Start stores
    // the current task with each run it adds to runs_, and Step compares against it.
    void* previous = currentTask_;
    currentTask_ = task;
    return previous;
}

uint16_t SEcEngineRuntime::FireEvent(uintptr_t module, uintptr_t handle, uintptr_t, uint32_t eventId,
                                     uint32_t count, const SCValue* values, uint32_t, uint8_t)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return kEnded;
    // The key is handle and event together, so one event can call different procedures for two
    // objects. An event without a handler is no error and answers kEnded.
    auto bound = scripts->handlers.find({handle, eventId});
    if (bound == scripts->handlers.end()) return kEnded;
    const std::string name = SENarrowOf(bound->second);
    return CallByName(module, handle, name.c_str(), count, values, 0);
}

uint16_t SEcEngineRuntime::RunModule(uintptr_t module, uint32_t) { return RunMainOf(module, 0); }

// The main code of the handle's own scripts (the module's when it has none); scripts without
// main code run one of their Subs: the module's the one the editor's caret is in, else the only
// one, else the first.
uint16_t SEcEngineRuntime::RunMainOf(uintptr_t module, uintptr_t handle)
{
    // Start does this as well, but the procedure is chosen below, before Start, and the choice has
    // to be made from the text the user has just typed.
    if (SEModuleScripts* shown = Scripts(module); shown && shown->editor && !shown->runs)
        shown->editor->Leave();
    uint16_t error = 0;
    SEModuleScripts* scripts = Ready(module, &error);
    if (!scripts) return error;
    SEScripts* runs = ScriptsOf(scripts, handle, false);
    // Scripts that are not compiled skip this choice and go on to Start, which answers their load
    // error, or kSEErrUndefinedProcedure when they have no machine.
    if (runs->compiled && !SEHasMainCode(*runs->compiled)) {
        std::u16string chosen =
            runs == scripts && scripts->editor ? scripts->editor->CaretProcedure() : std::u16string();
        if (chosen.empty()) chosen = FirstSub(*runs->compiled);
        if (chosen.empty()) return kSEErrUndefinedProcedure;
        return RunSubOf(module, runs == scripts ? 0 : handle, chosen);
    }
    // Main code gives no value, so lastValue_ keeps the result of the last procedure called.
    return Start(module, runs == scripts ? 0 : handle, [this](SEScripts* live) {
        SERunError error;
        const uint32_t number = live->machine->RunMain(&error);
        if (number) Remember(number, error.text.empty() ? live->host->LastErrorText() : error.text);
        return number;
    });
}

// A handle's default procedure here is the main code of its scripts; the prepare mode only loads
// the module's scripts, so that asking for a procedure runs nothing.
uint16_t SEcEngineRuntime::RunDefault(uintptr_t module, uintptr_t handle, uint32_t mode)
{
    if (mode != kSERunDefaultPrepare) return RunMainOf(module, handle);
    uint16_t error = 0;
    // Called for the loading and the error alone: 0 tells that the module is not closed and its
    // scripts are loaded.
    Ready(module, &error);
    return error;
}

uint16_t SEcEngineRuntime::Step()
{
    if (runs_.empty()) return kEnded;
    // The run of the task that drives the runtime now, else the innermost.
    SEcRun* run = runs_.back().get();
    // There is no break, so among several runs of the current task the last one, started latest,
    // is taken: with tasks A, B, A and A current it is the third. If none matches, the run at the
    // back stays chosen.
    for (auto& held : runs_)
        if (held->Task() == currentTask_) run = held.get();
    // False means that the run gave way again; it stays in runs_ and stays counted as held.
    if (!run->Continue()) return kRunning;
    // This has to come before Finish, which erases the run's entry in runModules_ and may erase
    // the module. For a forgotten module Scripts is null, and its count no longer matters.
    if (SEModuleScripts* scripts = Scripts(runModules_[run].first); scripts && scripts->held) --scripts->held;
    return Finish(run);
}

// The module and the flag are not looked at: as in Step, the current task decides which run goes
// on.
uint16_t SEcEngineRuntime::Resume(uintptr_t, uint8_t) { return Step(); }

uint16_t SEcEngineRuntime::AddObject(uintptr_t module, uintptr_t handle)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return 1;
    scripts->objects.insert(handle);
    return 0;
}

uint16_t SEcEngineRuntime::RemoveObject(uintptr_t module, uintptr_t handle)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return 1;
    scripts->objects.erase(handle);
    // The handle's own scripts go with it; a run of them goes on to its end.
    if (auto own = scripts->own.find(handle); own != scripts->own.end()) {
        if (own->second->runs) scripts->dropped.push_back(std::move(own->second));
        scripts->own.erase(own);
    }
    // One handle can have handlers for several events, so the whole map is searched. erase answers
    // the entry after the removed one; the iterator is advanced by hand only where an entry is
    // kept.
    for (auto it = scripts->handlers.begin(); it != scripts->handlers.end();)
        it = it->first.first == handle ? scripts->handlers.erase(it) : std::next(it);
    // Import puts its text into the current object's scripts, so a removed handle must not stay
    // current.
    if (scripts->currentObject == handle) scripts->currentObject = 0;
    return 0;
}

uint16_t SEcEngineRuntime::SetCurrentObject(uintptr_t module, uintptr_t handle)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return 1;
    scripts->currentObject = handle;
    return 0;
}

uintptr_t SEcEngineRuntime::CurrentObject(uintptr_t module)
{
    SEModuleScripts* scripts = Scripts(module);
    return scripts ? scripts->currentObject : 0;
}

// The runtime asks to be called back only to show a module anew.
void SEcEngineRuntime::ReenterOne(uintptr_t module, uint32_t) { Update(module); }
void SEcEngineRuntime::ReenterTwo(uintptr_t module, uint32_t) { Update(module); }

// The title passed in is not stored; error texts ask for the document's title each time they are
// made.
void SEcEngineRuntime::SetTitle(uintptr_t module, const char*)
{
    if (SEModuleScripts* scripts = Scripts(module); scripts && scripts->editor) scripts->editor->Retitle();
}

uint16_t SEcEngineRuntime::RefreshObject(uintptr_t module, uintptr_t handle, uint32_t)
{
    SEModuleScripts* scripts = Scripts(module);
    // This only tells whether the handle is known, with 0 for yes: the module itself, an object
    // added before, or the module's own holder.
    return scripts && (handle == 0 || scripts->objects.count(handle) || handle == scripts->holder) ? 0 : 1;
}

void SEcEngineRuntime::Modal(uint32_t on)
{
    modal_ = on;
    for (auto& [word, scripts] : modules_)
        if (scripts->editor) scripts->editor->Enable(on != 0);
}

uint16_t SEcEngineRuntime::BindHandler(uintptr_t module, uintptr_t handle, uint32_t eventId, const char* name)
{
    SEModuleScripts* scripts = Scripts(module);
    const std::u16string procedure = SEWideOf(name);
    if (!scripts || !IsName(procedure)) return 1;
    // A later binding of the same event replaces the earlier one. Whether the procedure exists is
    // not checked here; a missing one shows as an error when the event fires.
    scripts->handlers[{handle, eventId}] = procedure;
    return 0;
}

uint16_t SEcEngineRuntime::AddText(uintptr_t module, SEScripts* scripts, const std::u16string& text)
{
    std::u16string source = scripts->source;
    // The added text has to begin on a line of its own: after a source that ends in "End Sub", a
    // text "Sub Two" would otherwise join it as "End SubSub Two". An empty source needs no line
    // end.
    if (!source.empty() && source.back() != u'\n' && source.back() != u'\r') source += u"\r\n";
    source += text;
    // Replace reads this record when the source does not compile, so it must be there although
    // nothing here looks at it afterwards.
    SESyntaxError syntax;
    return Replace(module, scripts, std::move(source), &syntax);
}

// A global sub: the recorded text (the value's string) becomes the body of Sub name. Refused
// with 1035 when the module already has a procedure of the name, with 1036 when the name or
// the text does not make a procedure.
uint16_t SEcEngineRuntime::Define(uintptr_t module, uintptr_t, uint32_t kind, uint32_t, const char* text,
                                  uint32_t, uint32_t value, uint32_t)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return kSEErrUndefinedProcedure;
    // Loading comes before the checks and before AddText, since both work on what the scripts
    // hold: the compiled procedures and the source that the definition is added to.
    SELoadScripts(scripts, &streams_, nullptr);
    std::u16string definition;
    if (kind == kSEDefineGlobalSub) {
        const std::u16string name = SEWideOf(text);
        if (!IsName(name)) return kSERefusedSecond;
        if (HasProcedure(scripts, name)) return kSERefusedFirst;
        std::u16string body = value ? instance_->WideOfString(value) : std::u16string();
        if (!body.empty() && body.back() != u'\n' && body.back() != u'\r') body += u"\r\n";
        // The name Total with the text "x = 1" makes three lines: Sub Total, x = 1, End Sub.
        // Without a value the Sub is empty.
        definition = u"Sub " + name + u"\r\n" + body + u"End Sub\r\n";
    } else if (kind == kSEDefineAtFunction) {
        // Check has the rules for the single Function and the unused name; its refusal is answered
        // as it is.
        if (uint16_t refused = Check(module, 0, kSECheckAtFunction, 0, text, 0)) return refused;
        definition = SEWideOf(text);
    } else {
        return kSEErrInvalidCall;
    }
    SESyntaxError syntax;
    // The definition is compiled alone first, so a text that does not compile is refused before
    // the module's source is touched.
    if (!SECompile(definition, &syntax)) return kSERefusedSecond;
    // A definition that is right alone can still fail together with the module's source, for
    // example when that had a syntax error already; this answers kSERefusedSecond too.
    return AddText(module, scripts, definition) ? uint16_t(kSERefusedSecond) : uint16_t(0);
}

// An @function's text: one Function that compiles (1036 otherwise), of a name the module does
// not use yet (1035 otherwise).
uint16_t SEcEngineRuntime::Check(uintptr_t module, uintptr_t, uint32_t kind, uint32_t, const char* text,
                                 uint32_t)
{
    if (kind != kSECheckAtFunction) return kSEErrInvalidCall;
    SESyntaxError syntax;
    std::shared_ptr<const SEModule> compiled = SECompile(SEWideOf(text), &syntax);
    if (!compiled) return kSERefusedSecond;
    const std::vector<SEProcedureInfo> procedures = SEProcedures(*compiled);
    // Two Functions, a single Sub, or text without a procedure are all refused here.
    if (procedures.size() != 1 || !procedures[0].isFunction) return kSERefusedSecond;
    SEModuleScripts* scripts = Scripts(module);
    if (scripts) SELoadScripts(scripts, &streams_, nullptr);
    // Without a module there are no names to clash with, so a text that passed the checks above is
    // accepted.
    return scripts && HasProcedure(scripts, procedures[0].name) ? kSERefusedFirst : 0;
}

uint16_t SEcEngineRuntime::FreeName(uintptr_t module, uintptr_t, uintptr_t, uint32_t kind, std::string* name)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts || kind != kSEFreeSubName) return 1;
    SELoadScripts(scripts, &streams_, nullptr);
    // The lowest unused number wins: beside Sub1 and Sub3 the answer is Sub2. The name is not
    // reserved, so asking twice without defining it gives the same one. After Sub65534 the search
    // gives up with 1.
    for (uint32_t n = 1; n < UINT16_MAX; ++n) {
        const std::u16string candidate = u"Sub" + Number(n);
        if (!HasProcedure(scripts, candidate)) {
            *name = SENarrowOf(candidate);
            return 0;
        }
    }
    return 1;
}

// A script file comes into the scripts of the object the runtime shows: a named script's own, or
// the module's.
uint16_t SEcEngineRuntime::Import(uintptr_t module, uint32_t kind, const char* path, uint32_t)
{
    if (kind != kSEImportScriptFile || !path) return kSEErrInvalidCall;
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return kSEErrUndefinedProcedure;
    std::u16string text;
    // The file is read and compiled alone before ScriptsOf is called, so a refused file neither
    // changes a source nor leaves an empty entry for the object.
    if (uint16_t refused = ReadScriptFile(module, path, &text)) return refused;
    // The object shown may have no scripts yet. evenEmpty makes a place for them, where the
    // module's scripts would otherwise take the text.
    SEScripts* into = ScriptsOf(scripts, scripts->currentObject, true);
    const uint16_t refused = AddText(module, into, text);
    // An editor open on the module shows what came in, so that leaving it keeps the import.
    if (!refused && into == scripts) Update(module);
    return refused;
}

// A file that cannot be opened or read to its end is refused whole, named in the error; one
// that does not compile with the place of its syntax error.
uint16_t SEcEngineRuntime::ReadScriptFile(uintptr_t module, const char* path, std::u16string* text,
                                          std::shared_ptr<const SEModule>* compiled)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE) return FileError(kSEErrFileNotFound, path);
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    bool read = true;
    // Three things end the loop: a failed read, a read of 0 bytes at the file's end, and a size
    // over the limit. The size is tested before each read, so at most one buffer of 4096 bytes
    // goes past the limit.
    while (bytes.size() <= kImportBytes && (read = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) &&
           got)
        bytes.append(buffer, got);
    CloseHandle(file);
    if (!read) return FileError(kSEErrDeviceIO, path);
    // A file of exactly 1048576 bytes is accepted, one byte more is refused. The limit also keeps
    // the size within the int32_t used below.
    if (bytes.size() > kImportBytes) return kSEErrOutOfMemory;
    *text = SEWideOf(bytes.data(), int32_t(bytes.size()));
    SESyntaxError syntax;
    std::shared_ptr<const SEModule> made = SECompile(*text, &syntax);
    if (!made) {
        // A script file is read with module 0 and has no document title, so its path names the
        // place of the error.
        Remember(syntax.number, module ? SyntaxText(module, syntax) : PlaceText(SEWideOf(path), syntax));
        return uint16_t(syntax.number);
    }
    // LoadScriptFile takes the compiled module from here and need not compile again. Import leaves
    // it out, because its text is compiled anew as part of a larger source.
    if (compiled) *compiled = std::move(made);
    return 0;
}

uint16_t SEcEngineRuntime::ListText(uintptr_t module, uintptr_t, const char* text, std::string* out)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts || !text || !out) return kSEErrInvalidCall;
    SELoadScripts(scripts, &streams_, nullptr);
    const std::u16string wanted = SEWideOf(text);
    // Only a Sub without parameters is matched, and the answer is its name as the compiled module
    // has it, not as the caller wrote it.
    for (const SEProcedureInfo& procedure :
         scripts->compiled ? SEProcedures(*scripts->compiled) : std::vector<SEProcedureInfo>())
        if (!procedure.isFunction && procedure.parameters.empty() && SESameName(procedure.name, wanted)) {
            *out = SENarrowOf(procedure.name);
            return 0;
        }
    return kSEErrUndefinedProcedure;
}

uint16_t SEcEngineRuntime::Enumerate(uintptr_t module, uintptr_t, uint32_t kind, void* data,
                                     void (*callback)(void* data, const char* name, uint32_t kind,
                                                      uint32_t flags))
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts || !callback || kind != kSEEnumerateProcedures) return kSEErrInvalidCall;
    SELoadScripts(scripts, &streams_, nullptr);
    // Scripts without a compiled module list nothing, and that is not an error.
    if (!scripts->compiled) return 0;
    for (const SEProcedureInfo& procedure : SEProcedures(*scripts->compiled)) {
        // The flags combine: a Function with parameters has both, a plain Sub has 0.
        const uint32_t flags = (procedure.isFunction ? kSEEntryFunction : 0) |
                               (procedure.parameters.empty() ? 0 : kSEEntryParameters);
        // The name is a temporary that ends with this statement, so a callback that needs it later
        // has to copy it.
        callback(data, SENarrowOf(procedure.name).c_str(), kSEEntryProcedure, flags);
    }
    return 0;
}

uint16_t SEcEngineRuntime::LoadScriptFile(const char* path, uint32_t, uint32_t mode)
{
    if (mode != kSELoadScriptFile || !path || !*path) return kSEErrInvalidCall;
    // The path is the key just as it was given, so RunScriptFile has to be called with the same
    // spelling.
    auto found = files_.find(path);
    // A file that runs loads itself again only once its run has ended.
    if (found != files_.end() && found->second->runs) return kSEErrOutOfStack;
    // The old scripts go before the new ones are read. If the reading fails, the path stays
    // unloaded and RunScriptFile answers kSEErrFileNotFound.
    if (found != files_.end()) files_.erase(found);
    // Word 0 and holder 0: a script file has no module and no streams. It gets a host of its own,
    // on which no yield hook is set.
    auto file = std::make_unique<SEScripts>(0, 0, std::make_shared<SEcProductHost>(instance_));
    if (uint16_t refused = ReadScriptFile(0, path, &file->source, &file->compiled)) return refused;
    file->loaded = true;
    // The machine gets a plain pointer to the host. SEScripts declares the host before the
    // machine, so the machine is destroyed first.
    file->machine = std::make_unique<SEMachine>(file->compiled, file->host.get());
    files_.emplace(path, std::move(file));
    return 0;
}

// The run goes on to its end here: a script file's yields only poll.
uint16_t SEcEngineRuntime::RunScriptFile(const char* path, const char* entry, uint32_t, uint32_t,
                                         uint32_t mode)
{
    if (mode != kSERunScriptFile || !path) return kSEErrInvalidCall;
    auto found = files_.find(path);
    if (found == files_.end()) return FileError(kSEErrFileNotFound, path);
    SEScripts* file = found->second.get();
    // A script file that is running cannot be started again from within its own run.
    if (file->runs) return kSEErrOutOfStack;
    std::u16string procedure = SEWideOf(entry ? entry : "");
    // Without an entry name the main code runs; a file that has none runs its first Sub without
    // parameters. From here on an empty procedure means the main code.
    if (procedure.empty() && !SEHasMainCode(*file->compiled)) {
        procedure = FirstSub(*file->compiled);
        if (procedure.empty()) return kSEErrUndefinedProcedure;
    }
    uint32_t number = 0;
    SERunError error;
    ++file->runs;
    // The run is on the caller's stack and not in runs_. TKCatch also returns when the script
    // throws, so the count is taken back either way.
    const TKCaught caught = TKCatch([&] {
        if (procedure.empty()) {
            number = file->machine->RunMain(&error);
        } else {
            std::vector<SEValue> arguments;
            SEValue result;
            number = file->machine->Call(procedure, arguments, &result, &error);
        }
    });
    --file->runs;
    if (caught) number = kSEErrOther;
    if (number) Remember(number, error.text.empty() ? file->host->LastErrorText() : error.text);
    return StateOf(number);
}

uint16_t SEcEngineRuntime::FileError(uint32_t number, const char* path)
{
    // The remembered text is the general text of the number with the path after it; the number is
    // answered so that callers can return it directly.
    Remember(number, Resource(SEErrorTextId(number)) + u": " + SEWideOf(path));
    return uint16_t(number);
}

uint16_t SEcEngineRuntime::ErrorText(uint32_t number, std::string* text)
{
    std::u16string wide;
    // The remembered text names the place or the file, so it is preferred for the last error.
    // Other numbers get their general text.
    if (number == lastNumber_ && !lastText_.empty())
        wide = lastText_;
    else
        wide = Resource(number == kSEErrLoad ? kSELoadErrorText : SEErrorTextId(number));
    if (wide.empty()) return 1;
    *text = SENarrowOf(wide);
    return 0;
}

uint16_t SEcEngineRuntime::TakeSource(uintptr_t module, std::u16string source, SESyntaxError* syntax)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return kSEErrUndefinedProcedure;
    // Loading first gives Replace the former compiled module, against which it tells which
    // procedures were renamed or removed.
    SELoadScripts(scripts, &streams_, nullptr);
    return Replace(module, scripts, std::move(source), syntax);
}

uint16_t SEcEngineRuntime::Replace(uintptr_t module, SEScripts* scripts, std::u16string source,
                                   SESyntaxError* syntax)
{
    // Told before the source is replaced, while scripts->compiled is still the old module. Changes
    // in an object's own scripts are not told.
    if (scripts == Scripts(module)) TellChanges(module, scripts, source);
    if (scripts->runs) {
        // A running machine stays as it is until its runs end.
        scripts->source = std::move(source);
        const std::string bytes = SENarrowOf(scripts->source);
        // The stream gets the new source at once although compiling waits for the runs to end. The
        // answer 0 then means only that the source was taken: a syntax error in it is not known
        // yet.
        streams_.Write(module, scripts->holder, kSESourcePart, bytes.data(), bytes.size());
        scripts->stale = true;
        return 0;
    }
    const uint16_t failed = SESetSource(scripts, &streams_, std::move(source), true, syntax);
    // The record is read here without a test, so callers must pass one.
    if (failed) Remember(failed, SyntaxText(module, *syntax));
    return failed;
}

// The module's procedures that a new source renames or removes, each told through the callback
// (message 28): one procedure whose name alone changed in place is renamed, else every name gone
// is removed. A source that does not compile tells nothing.
void SEcEngineRuntime::TellChanges(uintptr_t module, const SEScripts* scripts, const std::u16string& source)
{
    if (!scripts->compiled) return;
    SESyntaxError syntax;
    std::shared_ptr<const SEModule> compiled = SECompile(source, &syntax);
    if (!compiled) return;
    const std::vector<SEProcedureInfo> before = SEProcedures(*scripts->compiled);
    const std::vector<SEProcedureInfo> after = SEProcedures(*compiled);
    auto tell = [&](uint32_t kind, const std::u16string& name, const std::u16string& newName) {
        IDEProcedureRecord procedure;
        IDEProcedureChange change;
        change.kind = kind;
        change.procedure = &procedure;
        const std::string old = SENarrowOf(name), renamed = SENarrowOf(newName);
        // copy writes no terminating zero, so the length leaves the field's last byte alone; a
        // longer name is cut. Both records are locals and end with this call, so the callback must
        // not keep pointers to them.
        old.copy(procedure.name, sizeof procedure.name - 1);
        renamed.copy(change.newName, sizeof change.newName - 1);
        streams_.Ask(module, kIDEMsgProcedureChanged, reinterpret_cast<uintptr_t>(&change), nullptr);
    };
    std::vector<size_t> differ;
    // Compared by position: A, B, C against A, X, C differs at index 1 alone, and with equal
    // counts that is B renamed to X.
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!SESameName(before[i].name, after[i].name)) differ.push_back(i);
    if (before.size() == after.size() && differ.size() == 1) {
        tell(kIDEProcedureRenamed, before[differ[0]].name, after[differ[0]].name);
        return;
    }
    // A, B, C against A, C tells that B is removed. A mere change of order tells nothing, as each
    // name is still found; added procedures are not told either.
    for (const SEProcedureInfo& procedure : before) {
        const bool kept = std::any_of(after.begin(), after.end(), [&](const SEProcedureInfo& now) {
            return SESameName(now.name, procedure.name);
        });
        if (!kept) tell(kIDEProcedureRemoved, procedure.name, u"");
    }
}

void SEcEngineRuntime::Show(uintptr_t module) { ShowEditor(module, 0); }

void SEcEngineRuntime::Hide(uintptr_t module)
{
    // The editor is hidden but kept, so State answers 0 and a later Show brings the same one back.
    if (SEModuleScripts* scripts = Scripts(module); scripts && scripts->editor) scripts->editor->Hide();
}

// A recorded text for the script the editor shows: added at the end of the module's source.
void SEcEngineRuntime::Set(uintptr_t module, const char* text)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!text || !*text || !scripts) return;
    // AddText builds on scripts->source, so the stored source has to be loaded before it;
    // otherwise the recorded text would be added to an empty one.
    SELoadScripts(scripts, &streams_, nullptr);
    AddText(module, scripts, SEWideOf(text));
    Update(module);
}

uint32_t SEcEngineRuntime::State(uintptr_t module)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts || !scripts->editor || !scripts->editor->Shown()) return 0;
    // 0 is hidden, 2 is shown, 3 is shown and active.
    return kEditorShown | (scripts->editor->Active() ? kEditorActive : 0);
}

uint16_t SEcEngineRuntime::ShowEditor(uintptr_t module, uintptr_t handle)
{
    SEModuleScripts* scripts = Scripts(module);
    if (!scripts) return kSEErrUndefinedProcedure;
    // A module that cannot load still opens: its source is what the user mends.
    SELoadScripts(scripts, &streams_, nullptr);
    // Handle 0, which Show passes, leaves the current object as it was.
    if (handle) scripts->currentObject = handle;
    if (!scripts->editor) scripts->editor = std::make_unique<SEcEditor>(this, module);
    scripts->editor->Show();
    return 0;
}

void SEcEngineRuntime::ModuleDeleted(uintptr_t module)
{
    // Only the editor goes here. The scripts and their runs stay until ForgetModule.
    if (SEModuleScripts* scripts = Scripts(module)) scripts->editor.reset();
}

void SEcEngineRuntime::SetClosed(uintptr_t module, uint32_t closed)
{
    // A closed module is refused by Ready, so no new run starts. A run that gave way can still be
    // stepped to its end, since Step does not ask Ready.
    if (SEModuleScripts* scripts = Scripts(module)) scripts->closed = closed != 0;
}

void SEcEngineRuntime::ForgetModule(uintptr_t module)
{
    // Looked up directly, because Scripts would make an entry for a module that has none.
    auto found = modules_.find(module);
    if (found == modules_.end()) return;
    found->second->editor.reset();
    if (found->second->runs) {
        // A run's stack still refers to these scripts, so the entry stays. From now on Scripts
        // hides it, the host is asked to end the run, and Ended erases the entry after the last
        // one.
        found->second->forgotten = true;
        found->second->host->endRequested = true;
    } else {
        modules_.erase(found);
    }
}

void SEcEngineRuntime::Update(uintptr_t module)
{
    if (SEModuleScripts* scripts = Scripts(module); scripts && scripts->editor) scripts->editor->Reload();
}

uint32_t SEcEngineRuntime::RunningTest(uintptr_t module)
{
    SEModuleScripts* scripts = Scripts(module);
    // runs counts the runs that execute now as well as those that wait, held only those that wait
    // for a step. Asked from inside a module's first run, this answers 1 and RunState 0.
    return scripts && scripts->runs ? 1 : 0;
}

uint32_t SEcEngineRuntime::RunState(uintptr_t module)
{
    SEModuleScripts* scripts = Scripts(module);
    return scripts && scripts->held ? kHeld : 0;
}

void SEcEngineRuntime::EndRun(uintptr_t module)
{
    // Set only while a run is going on, so that the request does not stay behind when there is
    // nothing to end.
    if (SEModuleScripts* scripts = Scripts(module); scripts && scripts->runs)
        scripts->host->endRequested = true;
}

uintptr_t SEcEngineRuntime::FindModuleByName(const std::u16string& name)
{
    for (auto& [word, scripts] : modules_) {
        if (scripts->forgotten) continue;
        // The title is tried first, then the file name with and without its extension. The first
        // module in the map that matches wins, and a module this runtime has no entry for is not
        // found.
        if (SESameName(streams_.Title(word), name)) return word;
        char path[kFileNameBytes] = {};
        IDEText text{path, sizeof path};
        // A module without a file name answer can match by title only, so the search goes on with
        // the next.
        if (streams_.Ask(word, kIDEMsgFileName, 0, &text) != 0) continue;
        std::u16string file = SEWideOf(path);
        const size_t slash = file.find_last_of(u"\\/");
        if (slash != std::u16string::npos) file.erase(0, slash + 1);
        if (SESameName(file, name)) return word;
        // The last dot counts: for "C:\Docs\Plan.old.txt" the names tried are "Plan.old.txt" and
        // "Plan.old".
        const size_t dot = file.rfind(u'.');
        if (dot != std::u16string::npos && SESameName(file.substr(0, dot), name)) return word;
    }
    return 0;
}
