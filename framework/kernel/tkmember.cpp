// The member registry's tool tables and the lookups that validate ids against them.
#include "framework/kernel/tkmember_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkreport.h"

#include <cstring>
#include <string>

namespace {

[[noreturn]] void Raise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void InitDefaults(TKMemberRegistry& r)
{
    std::memset(r.listTypeIndex, 1, sizeof r.listTypeIndex);
    r.quoting[1] = 3;
    r.quoting[3] = 1;
}

const TKToolTable* ToolOf(uint32_t id) { return TKRegistry().tools[TKClassGroup(id)]; }

// The class of an id, or null when its index is 0 or beyond the tool's classes.
const TKClassTable* ClassOf(const TKToolTable* tool, uint32_t id)
{
    uint32_t index = TKClassIndex(id);
    if (!tool || index == 0 || index > tool->classCount) return nullptr;
    return &tool->classes[index - 1];
}

// Commands number 0..255 in bits 0-7; properties 0..127 in bits 0-6.
uint32_t CommandNumber(uint32_t id) { return id & 0xFF; }
uint32_t PropertyNumber(uint32_t id) { return id & 0x1FF; }
bool IsEventNumber(uint32_t id) { return (id & 0x180) == 0x80; }

const TKCommandEntry* FindCommand(uint32_t id, uint32_t badClass)
{
    const TKToolTable* tool = ToolOf(id);
    if (!tool) Raise(kTKErrBadCommand);
    const TKClassTable* cls = ClassOf(tool, id);
    if (!cls || CommandNumber(id) >= cls->commandCount) Raise(badClass);
    return &cls->commands[CommandNumber(id)];
}

}  // namespace

TKMemberRegistry& TKRegistry()
{
    static TKMemberRegistry* registry = [] {
        auto* r = new TKMemberRegistry;
        InitDefaults(*r);
        return r;
    }();
    return *registry;
}

bool TKSameTextAscii(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = uint8_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = uint8_t(y + 32);
        if (x != y) return false;
        if (!x) return true;
    }
}

void TKRegisterToolTable(uint32_t group, const TKToolTable* table)
{
    TKRegistry().tools[group & 0x3F] = table;
}

void TKResetMemberRegistry()
{
    TKMemberRegistry& r = TKRegistry();
    r = TKMemberRegistry{};
    InitDefaults(r);
}

const TKCommandEntry* TKCommandEntryOf(uint32_t id) { return FindCommand(id, kTKErrBadClass); }

const TKPropertyEntry* TKPropertyEntryOf(uint32_t id)
{
    const TKClassTable* cls = ClassOf(ToolOf(id), id);
    // A trait's events stand among its members by number, but are no properties.
    if (!cls || PropertyNumber(id) >= cls->memberCount || IsEventNumber(id)) Raise(kTKErrBadProperty);
    return &cls->members[PropertyNumber(id)];
}

const TKMemberDesc* TKGetMemberDesc(uint32_t id)
{
    const TKClassTable* cls = ClassOf(ToolOf(id), id);
    if (!cls || PropertyNumber(id) >= cls->memberCount) Raise(kTKErrNoMember);
    return &cls->members[PropertyNumber(id)].desc;
}

const TKCommandRecord* TKLookupCommand(uint32_t id, uint32_t argCount)
{
    const TKClassTable* cls = ClassOf(ToolOf(id), id);
    if (!cls || CommandNumber(id) >= cls->commandCount) Raise(kTKErrNoMember);
    const TKCommandEntry& entry = cls->commands[CommandNumber(id)];
    if (entry.variantCount == 0) Raise(kTKErrNoMember);
    if (argCount == 255) return &entry.variants[0];
    for (uint32_t i = 0; i < entry.variantCount; ++i) {
        const TKCommandRecord& v = entry.variants[i];
        uint32_t visible = v.argCount - ((v.flags & (kTKMemberResultLast | kTKMemberResultLast2)) ? 1 : 0);
        if (v.argCount == argCount || visible == argCount) return &v;
    }
    Raise(kTKErrNoMember);
}

const TKCommandRecord* TKMemberDescriptorLookup(uint32_t id, uint32_t selector)
{
    const TKClassTable* cls = ClassOf(ToolOf(id), id);
    const uint32_t number = id & 0x7F;
    if (!cls || number >= cls->commandCount) Raise(kTKErrNoMemberTable);
    const TKCommandEntry& entry = cls->commands[number];
    for (uint32_t i = 0; i < entry.variantCount; ++i)
        if (selector == 255 || entry.variants[i].argCount == selector) return &entry.variants[i];
    Raise(kTKErrNoMember);
}

const TKClassTable* TKClassRecord(uint32_t classId)
{
    const TKClassTable* cls = ClassOf(ToolOf(classId), classId);
    if (!cls) Raise(kTKErrBadClass);
    return cls;
}

const char* TKMemberName(uint32_t id)
{
    const TKToolTable* tool = ToolOf(id);
    if (!tool) Raise(kTKErrNoMemberTable);
    const TKClassTable* cls = ClassOf(tool, id);
    if (!cls || PropertyNumber(id) >= cls->memberCount) return nullptr;
    return cls->members[PropertyNumber(id)].name;
}

uint32_t TKTypeWordToIndex(uint32_t typeWord)
{
    uint32_t kind = TKTypeKind(typeWord);
    if ((typeWord & kTKTypeByRef) && kind != 0) return 8;
    switch (kind) {
    case 0:
        return 9;
    case 1:
        return TKTypeDetail(typeWord);
    case 2:
        return 10;
    case 3:
        return TKRegistry().listTypeIndex[TKTypeDetail(typeWord) & 0xFF];
    case 4:
        return 11;
    case 6:
        return 14;
    case 7:
        return 12;
    case 8:
        return 16;
    default:
        Raise(kTKErrCannotConvert);
    }
}

uint8_t TKMemberValueType(uint32_t typeIndex)
{
    static const uint8_t kTypes[20] = {2, 1, 2, 2, 4, 5, 1, 2, 9, 7, 3, 8, 2, 13, 2, 12, 15, 14, 16, 17};
    if (typeIndex >= 20) Raise(kTKErrCannotConvert);
    return kTypes[typeIndex];
}

uint32_t TKCommandArgType(uint32_t id, uint32_t argument)
{
    const TKCommandRecord* record = TKLookupCommand(id, 255);
    if (argument >= record->argCount) Raise(kTKErrBadClass);
    return record->argTypes[argument];
}

uint32_t TKCommandArgCount(uint32_t id)
{
    const TKCommandEntry* entry = FindCommand(id, kTKErrBadClass);
    if (entry->variantCount == 0) Raise(kTKErrBadClass);
    const TKCommandRecord& v = entry->variants[0];
    return v.argCount - ((v.flags & (kTKMemberResultLast | kTKMemberResultLast2)) ? 1 : 0);
}

uint32_t TKMemberTypeWord(uint32_t id) { return TKPropertyEntryOf(id)->desc.typeWord; }
uint32_t TKMemberDescId(uint32_t id) { return TKPropertyEntryOf(id)->descId; }

uint32_t TKCommandDescId(uint32_t id)
{
    if (!ToolOf(id)) Raise(kTKErrBadCommand);
    return FindCommand(id, kTKErrBadClass)->descId;
}

const char* TKCommandName(uint32_t id)
{
    if (!ToolOf(id)) Raise(kTKErrBadCommand);
    return FindCommand(id, kTKErrBadClass)->name;
}

namespace {

uint32_t FindInTool(uint32_t group, const char* text, TKcObject* object, bool* isCommand)
{
    const TKToolTable* tool = TKRegistry().tools[group];
    if (!tool) return 0;
    for (uint32_t c = 1; c <= tool->classCount; ++c) {
        TKClassId classPart = TKMakeTraitId(group, c);
        if (object && !object->QueryIface(classPart) && !object->QueryIface(classPart | 0x20000)) continue;
        const TKClassTable& cls = tool->classes[c - 1];
        for (uint32_t m = 0; m < cls.commandCount; ++m) {
            if (cls.commands[m].name && TKSameTextAscii(cls.commands[m].name, text)) {
                if (isCommand) *isCommand = true;
                return classPart | m;
            }
        }
        for (uint32_t m = 0; m < cls.memberCount; ++m) {
            if (cls.members[m].name && TKSameTextAscii(cls.members[m].name, text)) {
                if (isCommand) *isCommand = false;
                return classPart | m;
            }
        }
    }
    return 0;
}

}  // namespace

uint32_t TKIdByName(const char* text, TKcObject* object, bool* isCommand)
{
    if (!text) return 0;
    uint32_t first = object ? TKClassGroup(object->GetClassId()) : 0;
    if (uint32_t id = FindInTool(first, text, object, isCommand)) return id;
    for (uint32_t group = 0; group < 64; ++group) {
        if (group == first) continue;
        if (uint32_t id = FindInTool(group, text, object, isCommand)) return id;
    }
    return 0;
}

char* TKClassMemberNames(uint32_t classId, int what)
{
    const TKClassTable* cls = TKClassRecord(classId);
    std::string joined;
    auto add = [&](const char* name) {
        if (!name) return;
        if (!joined.empty()) joined += "\r\n";
        joined += name;
    };
    if (what == 1)
        for (uint32_t i = 0; i < cls->commandCount; ++i) add(cls->commands[i].name);
    else if (what == 2)
        for (uint32_t i = 0; i < cls->memberCount; ++i) add(cls->members[i].name);
    else if (what == 3)
        for (uint32_t i = 0; i < cls->namedCount; ++i) add(cls->namedMembers[i]);
    else
        Raise(kTKErrNoRecorder);
    return TKStrDupIn(kTKGeneralPool, 0, 0, joined.c_str());
}
