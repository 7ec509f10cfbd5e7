// The host of a run: members by name resolved to member ids for the handle's object, then the
// class control's get, set and call with the values converted; names, constants and globals;
// the host messages; a raised error or a refusing status becomes the run-time error.
#include "script/engine/sehost.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkscript.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/seinstance.h"
#include "script/engine/setext.h"
#include "script/scbridge.h"
#include "script/vhandle.h"
#include "script/wkvitool.h"

#include <cstring>

namespace {

// Carries a script's requests to the product and brings the answers back as script values. Member
// access goes from a name to an id in MemberId, then by a property message or, for a command,
// through Invoke, with ToScript and FromScript converting at either end. Control turns a raised
// error or a failing status of the class control into an error number; bound names, globals and
// dialogs ask the instance's host callback instead. Serials and open walks are recorded in held_
// and walks_, which the destructor works through, so the instance must outlive the host.
constexpr int16_t kStopped = 12;
constexpr uint32_t kHostCommandLine = 5;
constexpr uint32_t kHostEvaluate = 38;
constexpr uint32_t kOwnedKinds = kVHModule | kVHNamed | kVHDocument | kVHPlaceholder;
constexpr uint16_t kBoolTrue = 0xFFFF;
// A trait's commands are numbered from 0x100 in their ids, its properties below; the lookup by
// name answers a command with its number in the trait's table.
constexpr uint32_t kCommandNumbers = 0x100;

// Widening to double first gives a Single and a Double the same 64-bit image in the payload;
// memcpy keeps the bit pattern where a cast would convert the value.
template <typename T>
uint64_t Bits(T real)
{
    uint64_t bits = 0;
    const double wide = double(real);
    std::memcpy(&bits, &wide, sizeof wide);
    return bits;
}

double RealOf(uint64_t bits)
{
    double real = 0;
    std::memcpy(&real, &bits, sizeof real);
    return real;
}

// Tells whether a command answers a value, which decides if Invoke reserves a slot for it. Stays
// false when the lookup finds no command.
bool Returns(uint32_t memberId)
{
    bool returns = false;
    TKCatch([&] {
        const TKCommandRecord* command = TKLookupCommand(memberId, 255);
        returns = command && (command->flags & (kTKMemberResultLast | kTKMemberResultLast2));
    });
    return returns;
}

}  // namespace

SEcProductHost::SEcProductHost(SEcEngineInstance* instance) : instance_(instance) {}

// Walks end before the references go, since ending one still sends a message to the walked
// collection. WalkEnd erases its entry before sending, so the loop finishes even when the message
// fails.
SEcProductHost::~SEcProductHost()
{
    while (!walks_.empty()) WalkEnd(walks_.begin()->first);
    for (uint32_t serial : held_) Control(kSCMsgRelease, serial, nullptr);
}

// Replaces the last error text even with an empty one, so an old text is not paired with a new
// number. Success leaves the text alone.
uint32_t SEcProductHost::Fail(uint32_t number, std::u16string text)
{
    lastErrorText_ = std::move(text);
    return number;
}

uint32_t SEcProductHost::Control(uint16_t message, uint32_t serial, void* parameters)
{
    VHandle* handle = serial ? VHFromSerial(serial) : nullptr;
    if (!handle) return Fail(kSEErrObjectRequired);
    SCClassRecord record{serial, handle->classId};
    // An error left by an earlier call must not be taken for this one's, so the slot is cleared
    // before the call and emptied after it.
    instance_->ClearPendingError();
    const int16_t status = instance_->ClassControl(message, &record, parameters);
    SEPendingError raised = instance_->TakePendingError();
    // A raised error wins over the status, even a status of done. A raised number of 0 becomes the
    // default, because 0 returned from here would read as success.
    if (raised.raised)
        return Fail(raised.number ? raised.number : kSCErrorNumberDefault, std::move(raised.text));
    return status == kSCDone ? 0 : Fail(uint32_t(status));
}

// Takes one reference per serial, however often the object comes back: a serial seen three times
// adds one reference, and the destructor releases it once.
void SEcProductHost::Hold(uint32_t serial)
{
    if (!serial || held_.count(serial)) return;
    VHandle* handle = VHFromSerial(serial);
    // The module's own handles live with the module, not with a run.
    if (!handle || (handle->kinds & kOwnedKinds)) return;
    SCClassRecord record{serial, handle->classId};
    instance_->ClassControl(kSCMsgAddRef, &record, nullptr);
    held_.insert(serial);
}

// Fills one script value. A string gets a fresh handle with one reference, listed in made so that
// the caller can release it after the call; an object passes as its serial with no added
// reference. An array has no script form here and fails with a type mismatch.
uint32_t SEcProductHost::ToScript(const SEValue& value, SCValue* out, std::vector<uint32_t>* made)
{
    *out = SCValue{};
    if (value.missing) {
        out->type = kSCMissing;
        return 0;
    }
    switch (value.type) {
    case SEType::Empty:
        out->type = kSCEmpty;
        return 0;
    case SEType::Null:
        out->type = kSCNull;
        return 0;
    case SEType::Integer:
        out->type = kSCShort;
        // The unsigned step stops sign extension into the wider payload: -2 is sent as 0xFFFE.
        out->payload = uint16_t(int16_t(value.integer));
        return 0;
    case SEType::Long:
        out->type = kSCLong;
        out->payload = uint32_t(int32_t(value.integer));
        return 0;
    case SEType::Single:
    case SEType::Double:
        out->type = kSCDouble;
        out->payload = Bits(value.real);
        return 0;
    case SEType::Date:
        out->type = kSCDate;
        out->payload = Bits(value.real);
        return 0;
    case SEType::Currency:
        out->type = kSCCurrency;
        out->payload = uint64_t(value.integer);
        return 0;
    case SEType::Boolean:
        out->type = kSCBool;
        out->payload = value.integer ? kBoolTrue : 0;
        return 0;
    case SEType::String:
        out->type = kSCString;
        out->payload = instance_->MakeWide(value.text);
        if (made) made->push_back(uint32_t(out->payload));
        return 0;
    case SEType::Object:
        out->type = value.object ? kSCProduct : kSCNothing;
        out->payload = value.object;
        out->second = value.classCode;
        return 0;
    case SEType::Array:
        break;
    }
    return Fail(kSEErrTypeMismatch);
}

// Copies one script value into a machine value, following a reference one step to its referent. A
// type without a case leaves the fresh default value and reports nothing.
void SEcProductHost::FromScript(const SCValue& script, SEValue* out)
{
    const SCValue& v = (script.type & kSCByRef) && script.referent ? *script.referent : script;
    *out = SEValue{};
    // Tested on the value itself, not on its referent, and ahead of the switch, so the payload of
    // a missing argument is not read.
    if (script.type & kSCMissing) {
        out->missing = true;
        return;
    }
    switch (v.type & kSCTypeMask) {
    case kSCShort:
        out->type = SEType::Integer;
        out->integer = int16_t(uint16_t(v.payload));
        break;
    case kSCLong:
        out->type = SEType::Long;
        out->integer = int32_t(uint32_t(v.payload));
        break;
    case kSCReal:
    case kSCDouble:
        out->type = SEType::Double;
        out->real = RealOf(v.payload);
        break;
    case kSCDate:
        out->type = SEType::Date;
        out->real = RealOf(v.payload);
        break;
    case kSCCurrency:
        out->type = SEType::Currency;
        out->integer = int64_t(v.payload);
        break;
    case kSCString:
        out->type = SEType::String;
        // The text is copied; the handle's reference is not touched, so a caller that owns one
        // still has to release it.
        out->text = instance_->WideOfString(uint32_t(v.payload));
        break;
    case kSCBool:
        out->type = SEType::Boolean;
        // Only the low 16 bits count, and a nonzero value becomes -1, so 1 and 0xFFFF give the
        // same result.
        out->integer = uint16_t(v.payload) ? -1 : 0;
        break;
    case kSCNull:
        out->type = SEType::Null;
        break;
    case kSCNothing:
        out->type = SEType::Object;
        break;
    case kSCProduct:
        out->type = SEType::Object;
        out->object = uint32_t(v.payload);
        out->classCode = v.second;
        // Held at once, so the object keeps a reference after the call that answered it is over.
        Hold(out->object);
        break;
    default:
        break;
    }
}

// Resolves a name against the handle's target and answers the id, or 0 with *error set. Three
// refusals come first: a value that is no object, an object value holding serial 0, and a serial
// that leads to no handle or target.
uint32_t SEcProductHost::MemberId(const SEValue& object, std::u16string_view name, bool* isCommand,
                                  uint32_t* error)
{
    *error = 0;
    if (object.type != SEType::Object) return *error = Fail(kSEErrObjectRequired), 0;
    if (!object.object) return *error = Fail(kSEErrObjectNotSet), 0;
    VHandle* handle = VHFromSerial(object.object);
    TKcObject* target = handle ? VHGetTarget(handle) : nullptr;
    if (!target) return *error = Fail(kSEErrObjectRequired), 0;
    const std::string text = SENarrowOf(name);
    uint32_t id = 0;
    // id stays 0 if the name is empty or the lookup does not finish, and both end as a missing
    // member.
    TKCatch([&] { id = text.empty() ? 0 : TKIdByName(text.c_str(), target, isCommand); });
    if (!id) *error = Fail(kSEErrNoMember, u"." + std::u16string(name));
    // Puts a command's number into the command range: number 5 becomes 0x105, while a property id
    // of 5 stays 5.
    return id && *isCommand ? id | kCommandNumbers : id;
}

// Lays the values out as one array: the result slot first when the command returns a value, then
// the arguments, then extra. With a result, two arguments and an extra that is four values, the
// arguments at 1 and 2 and the extra at 3. On failure neither the arguments nor out are changed.
uint32_t SEcProductHost::Invoke(const SEValue& object, uint32_t memberId, std::vector<SEValue>& arguments,
                                const SEValue* extra, SEValue* out)
{
    const size_t given = arguments.size() + (extra ? 1 : 0);
    // The limit applies to what the script passes; the result slot is not counted.
    if (given > kSCMaxArguments) return Fail(kSEErrArgumentCount);
    const bool returns = Returns(memberId);
    std::vector<SCValue> values(given + (returns ? 1 : 0));
    std::vector<uint32_t> made;
    const size_t first = returns ? 1 : 0;
    uint32_t error = 0;
    for (size_t i = 0; i < arguments.size() && !error; ++i)
        error = ToScript(arguments[i], &values[first + i], &made);
    if (extra && !error) error = ToScript(*extra, &values[first + arguments.size()], &made);
    // This copy shows afterwards which arguments the command changed. Converting all of them back
    // would alter untouched ones too: a Single would return as a Double.
    std::vector<SCValue> sent = values;
    if (!error) {
        SCCallParams call{values.data(), uint16_t(values.size()), memberId};
        error = Control(kSCMsgCall, object.object, &call);
    }
    if (!error) {
        // By reference: what the command wrote into an argument goes back to the script.
        for (size_t i = 0; i < arguments.size(); ++i) {
            const SCValue& now = values[first + i];
            if (now.type != sent[first + i].type || now.payload != sent[first + i].payload)
                FromScript(now, &arguments[i]);
        }
        if (out) {
            if (returns)
                FromScript(values[0], out);
            else
                *out = SEValue{};
        }
        // Any text wanted from the result has been copied by now, so its handle can be released
        // with the others.
        if (returns && (values[0].type & kSCTypeMask) == kSCString)
            made.push_back(uint32_t(values[0].payload));
    }
    // Reached after a failure too, so strings made before a later argument failed to convert are
    // released as well.
    for (uint32_t handle : made) instance_->Release(handle);
    return error;
}

uint32_t SEcProductHost::GetMember(const SEValue& object, std::u16string_view name,
                                   std::vector<SEValue>& arguments, SEValue* out)
{
    bool isCommand = false;
    uint32_t error = 0;
    const uint32_t id = MemberId(object, name, &isCommand, &error);
    if (error) return error;
    // Reading a command by name calls it, so arguments are allowed here; a property accepts none.
    if (isCommand) return Invoke(object, id, arguments, nullptr, out);
    if (!arguments.empty()) return Fail(kSEErrArgumentCount);
    SCValue value;
    SCGetParams get{&value, id};
    if (uint32_t failed = Control(kSCMsgGet, object.object, &get)) return failed;
    SEValue result;
    FromScript(value, &result);
    // The handle the control answered is this call's to release, and result already has its own
    // copy of the text.
    if ((value.type & kSCTypeMask) == kSCString) instance_->Release(uint32_t(value.payload));
    if (out) *out = std::move(result);
    return 0;
}

uint32_t SEcProductHost::SetMember(const SEValue& object, std::u16string_view name,
                                   std::vector<SEValue>& arguments, const SEValue& value, bool)
{
    bool isCommand = false;
    uint32_t error = 0;
    const uint32_t id = MemberId(object, name, &isCommand, &error);
    if (error) return error;
    // Assigning to a command calls it with the assigned value as the last argument; a result it
    // may return is dropped.
    if (isCommand) return Invoke(object, id, arguments, &value, nullptr);
    if (!arguments.empty()) return Fail(kSEErrArgumentCount);
    SCValue script;
    std::vector<uint32_t> made;
    if (uint32_t failed = ToScript(value, &script, &made)) return failed;
    SCSetParams set{&script, id};
    error = Control(kSCMsgSet, object.object, &set);
    // Released whether or not the set succeeded, since the handles were made for this call alone.
    for (uint32_t handle : made) instance_->Release(handle);
    return error;
}

uint32_t SEcProductHost::CallMember(const SEValue& object, std::u16string_view name,
                                    std::vector<SEValue>& arguments, SEValue* out)
{
    return GetMember(object, name, arguments, out);
}

uint32_t SEcProductHost::SameObject(const SEValue& a, const SEValue& b, bool* same)
{
    *same = false;
    if (a.type != SEType::Object || b.type != SEType::Object) return Fail(kSEErrObjectRequired);
    // Serial 0 stands for no object: two of them are the same, and one beside a real object is
    // not. Control would refuse serial 0, so these cases are settled before it.
    if (!a.object || !b.object) {
        *same = a.object == b.object;
        return 0;
    }
    SCSameParams params{b.object, 0};
    if (uint32_t error = Control(kSCMsgSameObject, a.object, &params)) return error;
    *same = params.result != 0;
    return 0;
}

uint32_t SEcProductHost::WalkFirst(const SEValue& collection, uint32_t* state, SEValue* item, bool* found)
{
    *state = 0;
    *found = false;
    if (collection.type != SEType::Object || !collection.object) return Fail(kSEErrObjectRequired);
    SCWalkParams walk{};
    if (uint32_t error = Control(kSCMsgFirst, collection.object, &walk)) return error;
    *state = walk.state;
    // Recorded even when no first item was found, because a nonzero state stays open until
    // WalkEnd.
    if (walk.state) walks_[walk.state] = collection.object;
    *found = walk.found != 0;
    if (*found) FromScript(walk.value, item);
    return 0;
}

uint32_t SEcProductHost::WalkNext(uint32_t state, SEValue* item, bool* found)
{
    *found = false;
    // The caller passes only the state, so the collection's serial comes from the map. A state
    // that is not open is an invalid call.
    auto open = walks_.find(state);
    if (open == walks_.end()) return Fail(kSEErrInvalidCall);
    SCWalkParams walk{};
    walk.state = state;
    if (uint32_t error = Control(kSCMsgNext, open->second, &walk)) return error;
    *found = walk.found != 0;
    if (*found) FromScript(walk.value, item);
    return 0;
}

void SEcProductHost::WalkEnd(uint32_t state)
{
    auto open = walks_.find(state);
    if (open == walks_.end()) return;
    SCWalkParams walk{};
    walk.state = state;
    // Read before the erase, which invalidates the iterator. Erasing before the message also makes
    // a second end of the same state do nothing.
    const uint32_t serial = open->second;
    walks_.erase(open);
    Control(kSCMsgEnd, serial, &walk);
}

// Asks the host for the object behind a name; an empty name fails without asking. A raised error
// is reported first, then a failing status or a record without a handle, with the name in brackets
// as the error text.
uint32_t SEcProductHost::BindName(std::u16string_view name, SEValue* out)
{
    const std::string text = SENarrowOf(name);
    WKVIBindParams bound{};
    instance_->ClearPendingError();
    const int16_t status = text.empty() ? kSCNoObject : instance_->Host(kWKVIHostBind, text.c_str(), &bound);
    SEPendingError raised = instance_->TakePendingError();
    if (raised.raised) return Fail(raised.number, std::move(raised.text));
    if (status != kSCDone || !bound.record || !bound.record->handle)
        return Fail(kSEErrObjectRequired, u"[" + std::u16string(name) + u"]");
    *out = SEValue{};
    out->type = SEType::Object;
    out->object = bound.record->handle;
    // The class code is the first word of the class id, the word RegisterClass files its entries
    // under.
    out->classCode = bound.record->classId.words[0];
    Hold(out->object);
    return 0;
}

uint32_t SEcProductHost::Constant(std::u16string_view name, SEValue* out)
{
    const std::string text = SENarrowOf(name);
    WKVIConstantParams constant{};
    instance_->Host(kWKVIHostConstant, text.c_str(), &constant);
    if (!constant.found) return Fail(kSEErrInvalidCall, u"$" + std::u16string(name));
    *out = SEValue{};
    out->type = SEType::Long;
    // Read as a signed 32-bit number: a payload of 0xFFFFFFFF gives -1.
    out->integer = int32_t(uint32_t(constant.value.payload));
    return 0;
}

// False means that the name is not registered or the host did not answer it. In both cases out is
// unchanged and no error is recorded.
bool SEcProductHost::Global(std::u16string_view name, SEValue* out)
{
    const SEGlobalName* global = instance_->FindGlobal(name);
    if (!global) return false;
    WKVIGlobalParams params{global->number, {}};
    if (instance_->Host(kWKVIHostGlobal, nullptr, &params) != kSCDone) return false;
    FromScript(params.value, out);
    return true;
}

bool SEcProductHost::StopRequested()
{
    // Both flags are cleared together, so they give one stop between them and the next poll asks
    // the host again.
    if (stopSeen_ || endRequested) {
        stopSeen_ = endRequested = false;
        return true;
    }
    return instance_->Host(kWKVIHostStopPoll, nullptr, nullptr) == kStopped;
}

void SEcProductHost::Yield()
{
    // The answer is kept for the next StopRequested, which would otherwise miss a stop reported to
    // this poll. It is stored before the hook gives control away.
    if (instance_->Host(kWKVIHostYield, nullptr, nullptr) == kStopped) stopSeen_ = true;
    if (yieldHook) yieldHook();
}

void SEcProductHost::Beep() { instance_->Host(kWKVIHostBeep, nullptr, nullptr); }

// The tool answers no text for the command line, the input box and formula evaluation yet: a
// command line is then empty, an input box cancelled and an evaluation an invalid call.
std::u16string SEcProductHost::CommandLine()
{
    instance_->Host(kHostCommandLine, nullptr, nullptr);
    return {};
}

uint32_t SEcProductHost::MessageBox(std::u16string_view prompt, int32_t buttons, std::u16string_view title,
                                    int32_t* answer)
{
    // Both need names of their own, since box holds bare pointers into them until the host
    // returns.
    const std::string text = SENarrowOf(prompt), caption = SENarrowOf(title);
    WKVIMessageBoxParams box{text.c_str(), caption.c_str(), uint16_t(buttons), 0};
    instance_->ClearPendingError();
    instance_->Host(kWKVIHostMessageBox, nullptr, &box);
    SEPendingError raised = instance_->TakePendingError();
    if (raised.raised) return Fail(raised.number, std::move(raised.text));
    if (answer) *answer = box.result;
    return 0;
}

uint32_t SEcProductHost::InputBox(std::u16string_view prompt, std::u16string_view, std::u16string_view,
                                  std::u16string* answer, bool* cancelled)
{
    const std::string text = SENarrowOf(prompt);
    instance_->ClearPendingError();
    instance_->Host(kWKVIHostInputBox, text.c_str(), nullptr);
    SEPendingError raised = instance_->TakePendingError();
    if (raised.raised) return Fail(raised.number, std::move(raised.text));
    answer->clear();
    *cancelled = true;
    return 0;
}

uint32_t SEcProductHost::Evaluate(std::u16string_view formula, SEValue*)
{
    const std::string text = SENarrowOf(formula);
    instance_->ClearPendingError();
    // An error the host raises here is passed on ahead of the invalid call below.
    instance_->Host(kHostEvaluate, text.c_str(), nullptr);
    SEPendingError raised = instance_->TakePendingError();
    if (raised.raised) return Fail(raised.number, std::move(raised.text));
    return Fail(kSEErrInvalidCall, std::u16string(formula));
}

void SEcProductHost::YearWindow(uint32_t* year, uint32_t* pivot)
{
    *year = instance_->windowYear;
    *pivot = instance_->windowPivot;
}
