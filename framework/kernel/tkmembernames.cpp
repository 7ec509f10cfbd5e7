// The member registry's names: static names by index, names added at run time, and the
// members that an object answers.
#include "framework/kernel/tkmember_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"

#include <vector>

namespace {

inline constexpr uint32_t kMaxClasses = 150;

[[noreturn]] void Raise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

bool IsDynamic(uint32_t id) { return id >= kTKDynamicNameBase; }

const TKDynamicName& Dynamic(uint32_t id)
{
    auto& names = TKRegistry().dynamicNames;
    uint32_t position = id & 0xC0FFFFFF;
    if (position == 0 || position > names.size()) Raise(kTKErrListIndex);
    return names[position - 1];
}

}  // namespace

void TKRegisterNames(const char* const* texts, uint32_t count)
{
    TKRegistry().names = texts;
    TKRegistry().nameCount = texts ? count : 0;
}

uint32_t TKAddDynamicName(const char* text, uint32_t staticIndex)
{
    auto& names = TKRegistry().dynamicNames;
    names.push_back({text ? text : "", staticIndex});
    return kTKDynamicNameBase + uint32_t(names.size());
}

const char* TKNameByIndex(uint32_t index)
{
    if (IsDynamic(index)) return Dynamic(index).text.c_str();
    TKMemberRegistry& r = TKRegistry();
    if (index >= r.nameCount) Raise(kTKErrListIndex);
    return r.names[index];
}

uint32_t TKIndexByName(const char* text)
{
    TKMemberRegistry& r = TKRegistry();
    for (uint32_t i = 0; text && i < r.nameCount; ++i)
        if (r.names[i] && TKSameTextAscii(r.names[i], text)) return i;
    for (size_t i = 0; text && i < r.dynamicNames.size(); ++i)
        if (TKSameTextAscii(r.dynamicNames[i].text.c_str(), text))
            return kTKDynamicNameBase + uint32_t(i + 1);
    Raise(kTKErrListIndex);
}

uint32_t TKDynamicIdOf(uint32_t staticIndex)
{
    const auto& names = TKRegistry().dynamicNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].index == staticIndex) return kTKDynamicNameBase + uint32_t(i + 1);
    Raise(kTKErrListIndex);
}

uint32_t TKStaticIndexOf(uint32_t dynamicId) { return Dynamic(dynamicId).index; }

TKMemberRecord* TKMembersOf(TKcObject* object, int what, uint32_t* count)
{
    if (what < 1 || what > 4) Raise(kTKErrNoRecorder);
    std::vector<TKMemberRecord> found;
    uint32_t classes = 0;
    TKMemberRegistry& r = TKRegistry();
    for (uint32_t group = 0; group < 64; ++group) {
        const TKToolTable* tool = r.tools[group];
        for (uint32_t c = 1; tool && c <= tool->classCount; ++c) {
            TKClassId part = TKMakeTraitId(group, c);
            if (!object->QueryIface(part) && !object->QueryIface(part | 0x20000)) continue;
            if (++classes > kMaxClasses) Raise(kTKErrNoRecorder);
            const TKClassTable& cls = tool->classes[c - 1];
            if (what == 1)
                for (uint32_t m = 0; m < cls.commandCount; ++m)
                    found.push_back({cls.commands[m].name, part | m});
            if (what == 2)
                for (uint32_t m = 0; m < cls.memberCount; ++m)
                    found.push_back({cls.members[m].name, part | m});
            if (what >= 3)
                for (uint32_t m = 0; m < cls.namedCount; ++m)
                    found.push_back({cls.namedMembers[m], what == 4 ? m : part | m});
        }
    }
    *count = uint32_t(found.size());
    auto* records = static_cast<TKMemberRecord*>(TKMemAlloc(
        TKValueStringPool(), uint32_t((found.size() + 1) * sizeof(TKMemberRecord)), kTKMemZeroFill, 0));
    for (size_t i = 0; i < found.size(); ++i) records[i] = found[i];
    return records;
}
