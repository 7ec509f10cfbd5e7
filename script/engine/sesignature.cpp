// The signatures of a module's procedures, as formulas and other callers by signature see them,
// and the call of the procedure a signature was given for.
#include "script/engine/lang/seerrors.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"

#include <cstring>
#include <iterator>

namespace {

// A declared type that the signature codes of formulas do not name.
constexpr uint32_t kSigOther = 12;

uint32_t CodeOf(SEType type)
{
    switch (type) {
    case SEType::Empty:
        return kSESigAny;
    case SEType::Integer:
        return kSESigShort;
    case SEType::Long:
        return kSESigLong;
    case SEType::Single:
    case SEType::Double:
        return kSESigReal;
    case SEType::String:
        return kSESigText;
    default:
        return kSigOther;
    }
}

// The procedure's name folded as names compare (case ignored), hashed: the engine's second word,
// so that a signature does not call another procedure that took its place.
uint32_t NameWord(std::u16string_view name)
{
    uint32_t hash = 2166136261u;
    for (char16_t c : name) {
        const char16_t folded = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
        hash = (hash ^ folded) * 16777619u;
    }
    return hash;
}

// The signature of the procedure at index; false when its codes do not fit the record.
bool Sign(const SEProcedureInfo& procedure, uint32_t index, SESignature* out)
{
    if (procedure.parameters.size() >= std::size(out->parameters)) return false;
    *out = SESignature{};
    out->engine[0] = index;
    out->engine[1] = NameWord(procedure.name);
    out->count = uint32_t(procedure.parameters.size()) + 1;
    out->result = procedure.isFunction ? CodeOf(procedure.result) : kSESigNone;
    for (size_t i = 0; i < procedure.parameters.size(); ++i)
        out->parameters[i] = CodeOf(procedure.parameters[i].type);
    return true;
}

}  // namespace

uint16_t SEcEngineRuntime::Signature(uintptr_t module, uintptr_t, const char* name, SESignature* out)
{
    uint16_t error = 0;
    SEModuleScripts* scripts = Ready(module, &error);
    if (!scripts) return error;
    if (!name || !out || !scripts->compiled) return kSEErrUndefinedProcedure;
    const std::u16string wanted = SEWideOf(name);
    const std::vector<SEProcedureInfo> procedures = SEProcedures(*scripts->compiled);
    for (uint32_t i = 0; i < procedures.size(); ++i)
        if (SESameName(procedures[i].name, wanted))
            return Sign(procedures[i], i, out) ? uint16_t(0) : uint16_t(kSEErrOther);
    return kSEErrUndefinedProcedure;
}

uint16_t SEcEngineRuntime::CallSigned(uintptr_t module, uintptr_t handle, const SESignature* signature,
                                      uint32_t count, const SCValue* values, uint32_t option)
{
    uint16_t error = 0;
    SEModuleScripts* scripts = Ready(module, &error);
    if (!scripts) return error;
    if (!signature || !scripts->compiled) return kSEErrUndefinedProcedure;
    const std::vector<SEProcedureInfo> procedures = SEProcedures(*scripts->compiled);
    const uint32_t index = signature->engine[0];
    SESignature now;
    // The module was compiled again since: only the same procedure with the same types runs.
    if (index >= procedures.size() || !Sign(procedures[index], index, &now) ||
        std::memcmp(&now, signature, sizeof now) != 0)
        return kSEErrUndefinedProcedure;
    const std::string name = SENarrowOf(procedures[index].name);
    return CallByName(module, handle, name.c_str(), count, values, option);
}
