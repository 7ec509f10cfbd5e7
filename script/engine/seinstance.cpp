// The script instance's operations.
#include "script/engine/seinstance.h"

#include "script/engine/seruntime.h"
#include "script/engine/setext.h"

namespace {

// Keeps the tables the engine works from and forwards messages to the two callbacks. Strings live
// in a map from handle to counted text, added by MakeWide and erased by the last Release. Classes,
// names and globals are filed by the register methods and classes and globals are looked up later.
// A raised error waits in one slot: the caller clears it, makes the call, then takes it, and a
// second error raised in between replaces the first.
constexpr double kCurrencyScale = 10000;
constexpr int16_t kNoControl = 18;  // no class control: the object is not there

}  // namespace

SEcEngineInstance::SEcEngineInstance(SEHostCallback host) : hostCallback_(host) {}

void SEcEngineInstance::RegisterClass(uint32_t, const char* module, const char* entry,
                                      const TKScriptTypeLibrary*, const TKScriptClassIdRecord& record)
{
    // Filed under the first word of the id alone; registering that word again replaces the entry.
    classes_[record.words[0]] = {module ? module : "", entry ? entry : ""};
}

void SEcEngineInstance::RegisterName(uint32_t, const char* name, uint16_t code, const TKScriptTypeLibrary*)
{
    if (name) names_[name] = code;
}

uint32_t SEcEngineInstance::MakeString(const char* text, int32_t length)
{
    return MakeWide(SEWideOf(text, length));
}

uint32_t SEcEngineInstance::MakeWide(std::u16string text)
{
    // Handle 0 stays unused: a value of no string.
    if (++lastString_ == 0) ++lastString_;
    // The caller owns this first reference and has to Release it.
    strings_[lastString_] = Text{std::move(text), 1};
    return lastString_;
}

std::string SEcEngineInstance::TextOfString(uint32_t handle) { return SENarrowOf(WideOfString(handle)); }

std::u16string SEcEngineInstance::WideOfString(uint32_t handle) const
{
    auto found = strings_.find(handle);
    return found == strings_.end() ? std::u16string() : found->second.text;
}

void SEcEngineInstance::AddReference(uint32_t handle)
{
    if (auto found = strings_.find(handle); found != strings_.end()) ++found->second.references;
}

void SEcEngineInstance::Release(uint32_t handle)
{
    auto found = strings_.find(handle);
    // An unknown handle, 0 included, is ignored; the count is lowered only once the handle is
    // found.
    if (found != strings_.end() && --found->second.references == 0) strings_.erase(found);
}

// The payload is a signed count of ten-thousandths: 125000 gives 12.5 and -5000 gives -0.5.
// Another type or a null real answers 1.
int SEcEngineInstance::CurrencyToReal(const SCValue& value, double* real)
{
    if ((value.type & kSCTypeMask) != kSCCurrency || !real) return 1;
    *real = double(int64_t(value.payload)) / kCurrencyScale;
    return 0;
}

void SEcEngineInstance::RegisterGlobal(uint32_t, const char* name, uint32_t typeWord, uint32_t number,
                                       const TKScriptTypeLibrary*, const char*, uint32_t)
{
    std::u16string wide = SEWideOf(name);
    if (wide.empty()) return;
    for (SEGlobalName& global : globals_)
        if (SESameName(global.name, wide)) {
            // A name registered again is updated in place, so FindGlobal does not meet an outdated
            // entry first.
            global.number = number;
            global.typeWord = typeWord;
            return;
        }
    globals_.push_back({std::move(wide), number, typeWord});
}

void SEcEngineInstance::RaiseError(uint32_t number, const char* text, uint32_t, const char*)
{
    pending_ = {true, number, SEWideOf(text)};
}

uintptr_t SEcEngineInstance::FindModule(const char* text)
{
    return runtime && text && *text ? runtime->FindModuleByName(SEWideOf(text)) : 0;
}

void SEcEngineInstance::SetYearWindow(uint32_t year, uint32_t pivot)
{
    windowYear = year;
    windowPivot = pivot;
}

int16_t SEcEngineInstance::Host(uint32_t message, const char* text, void* parameters)
{
    return hostCallback_ ? hostCallback_(this, message, text, parameters) : int16_t(0);
}

int16_t SEcEngineInstance::ClassControl(uint16_t message, SCClassRecord* record, void* parameters)
{
    return classControl_ ? classControl_(this, message, record, parameters) : kNoControl;
}

bool SEcEngineInstance::EntryOfClass(uint32_t classCode, std::string* module, std::string* entry) const
{
    auto found = classes_.find(classCode);
    if (found == classes_.end()) return false;
    *module = found->second.module;
    *entry = found->second.entry;
    return true;
}

// The pointer leads into globals_, so use it before RegisterGlobal adds another name, which may
// move the entries.
const SEGlobalName* SEcEngineInstance::FindGlobal(std::u16string_view name) const
{
    for (const SEGlobalName& global : globals_)
        if (SESameName(global.name, name)) return &global;
    return nullptr;
}

SEPendingError SEcEngineInstance::TakePendingError()
{
    SEPendingError taken = std::move(pending_);
    // The move leaves raised set in the source, so without this reset the same error could be
    // taken twice.
    pending_ = {};
    return taken;
}
