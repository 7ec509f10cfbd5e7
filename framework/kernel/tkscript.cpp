// The scripting tables and the lookups of classes, constants and script error numbers.
#include "framework/kernel/tkscript.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tkreport.h"

#include <algorithm>
#include <vector>

namespace {

struct ErrorTable {
    const TKScriptErrorRow* rows;
    uint32_t count;
};

struct ScriptState {
    const TKScriptTablesRecord* tables = nullptr;
    uint32_t depth = 0;
    std::vector<ErrorTable> errorTables;
};

ScriptState& State()
{
    static ScriptState state;
    return state;
}

const TKScriptClassIdRecord kNoClass{};

[[noreturn]] void Raise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

uint32_t ConstantCount()
{
    const TKScriptTablesRecord* t = State().tables;
    return t && t->constants ? t->constantCount : 0;
}

}  // namespace

void TKSetScriptTables(const TKScriptTablesRecord* tables) { State().tables = tables; }
const TKScriptTablesRecord* TKScriptTables() { return State().tables; }

const TKScriptClassIdRecord& TKScriptClassIdByCode(uint32_t code)
{
    const TKScriptTablesRecord* t = State().tables;
    if (!t || !t->classes || !t->classCount) return kNoClass;
    for (uint32_t i = 0; i < t->classCount; ++i)
        if (t->classes[i].words[0] == code) return t->classes[i];
    return t->classes[t->classCount - 1];
}

void TKScriptClassIdDefault(TKScriptClassIdRecord* out)
{
    const TKScriptTablesRecord* t = State().tables;
    *out = t && t->classes && t->classCount ? t->classes[t->classCount - 1] : kNoClass;
}

void TKScriptClassIdFirst(TKScriptClassIdRecord* out)
{
    const TKScriptTablesRecord* t = State().tables;
    *out = t && t->classes && t->classCount ? t->classes[0] : kNoClass;
}

uint32_t TKScriptEnumCode(uint32_t value)
{
    uint32_t count = ConstantCount();
    if (value >= kTKScriptEnumBase) {
        uint32_t position = value - kTKScriptEnumBase;
        if (position >= 1 && position <= count) return value;
        Raise(kTKErrListIndex);
    }
    const TKScriptConstant* constants = State().tables ? State().tables->constants : nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (uint32_t(constants[i].value) == value) return kTKScriptEnumBase | (i + 1);
    Raise(kTKErrListIndex);
}

uint32_t TKScriptEnumValue(uint32_t code)
{
    if (code < kTKScriptEnumBase) return code;
    uint32_t position = code - kTKScriptEnumBase;
    if (position < 1 || position > ConstantCount()) Raise(kTKErrListIndex);
    return uint32_t(State().tables->constants[position - 1].value);
}

const char* TKScriptConstantText(uint32_t index)
{
    uint32_t position = index >= kTKScriptEnumBase ? index - kTKScriptEnumBase : index;
    if (position < 1 || position > ConstantCount()) {
        TKReportError(kTKErrListIndex, nullptr, nullptr, nullptr, 0, 1);
        return nullptr;
    }
    return State().tables->constants[position - 1].name;
}

uint32_t TKScriptEnumByName(const char* text)
{
    const TKScriptTablesRecord* t = State().tables;
    if (!t || !text) return 0;
    for (uint32_t i = 0; i < ConstantCount(); ++i) {
        const TKScriptConstant& c = t->constants[i];
        if ((c.name && TKSameTextAscii(c.name, text)) || (c.alias && TKSameTextAscii(c.alias, text)))
            return kTKScriptEnumBase | (i + 1);
    }
    return t->furtherName ? t->furtherName(text) : 0;
}

const char* const* TKScriptPartNames(uint32_t* count)
{
    const TKScriptTablesRecord* t = State().tables;
    *count = t && t->partNames ? t->partCount : 0;
    return *count ? t->partNames : nullptr;
}

void TKScriptRegisterClassControl(TKScriptRegistrar* instance, const TKClassControlEntry* entry)
{
    const TKScriptTablesRecord* t = State().tables;
    if (!t || !instance) return;
    for (uint32_t i = 0; t->classes && i < t->classCount; ++i)
        instance->RegisterClass(i == kTKScriptAppClassRecord ? 1 : 5, entry->module, entry->entry,
                                t->typeLibrary, t->classes[i]);
    for (uint32_t i = 0; t->names && i < t->nameCount; ++i)
        instance->RegisterName(5, t->names[i].name, t->names[i].code, t->typeLibrary);
}

void TKScriptCallEnter()
{
    if (State().depth >= kTKScriptCallBound) Raise(kTKErrScriptTooDeep);
    ++State().depth;
}

void TKScriptCallLeave()
{
    if (State().depth) --State().depth;
}

uint32_t TKScriptCallDepth() { return State().depth; }

void TKRegisterScriptErrorNumbers(const TKScriptErrorRow* rows, uint32_t count)
{
    auto& tables = State().errorTables;
    if (std::none_of(tables.begin(), tables.end(), [rows](const ErrorTable& t) { return t.rows == rows; }))
        tables.push_back({rows, count});
}

uint16_t TKScriptErrorNumber(uint32_t code)
{
    for (const ErrorTable& table : State().errorTables)
        for (uint32_t i = 0; i < table.count; ++i)
            if (table.rows[i].code == code) return table.rows[i].number;
    return 0;
}

void TKResetScriptTables() { State() = ScriptState{}; }
