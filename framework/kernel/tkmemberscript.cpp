// Values as script text and recorded statements. Texts that reach a script are always
// literals: quoted with their delimiter doubled inside, never cut, so no value can end a
// statement or start another one.
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tknroot.h"

#include <cstring>
#include <string>

namespace {

std::string Bracketed(const char* name)
{
    std::string out = "[";
    for (const char* c = name; *c; ++c) {
        if (*c == '[' || *c == ']') out += *c;
        out += *c;
    }
    return out + "]";
}

std::string Quoted(const std::string& text)
{
    char delimiter = text.find('\r') != std::string::npos ? '|' : '"';
    std::string out(1, delimiter);
    for (char c : text) {
        if (c == delimiter) out += c;
        out += c;
    }
    return out + delimiter;
}

// Texts left unquoted by their kind are numbers and plain words; anything else is quoted.
bool IsPlainWord(const std::string& text)
{
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              std::strchr("._-+", c)))
            return false;
    return true;
}

bool WantsQuotes(uint32_t typeWord, const TKValue* value)
{
    uint8_t mode = TKRegistry().quoting[TKTypeKind(typeWord)];
    uint32_t detail = TKTypeDetail(typeWord);
    if (mode == 1) return true;
    if (mode == 3) return detail == 1 || (detail == 7 && value->type == kTKValText);
    return false;
}

std::string ScriptText(const TKValue* value, uint32_t typeWord)
{
    if (value->type == kTKValObject || value->type == kTKValIdentity) {
        char name[kTKNameBytes] = "";
        TKObjectNameText(reinterpret_cast<TKcObject*>(value->payload), name, sizeof name);
        return name[0] ? Bracketed(name) : std::string("Nothing");
    }
    std::string text;
    if (value->type == kTKValText) {
        const char* t = TKValueText(value);
        text = t ? t : "";
    } else {
        TKValue copy;
        TKValueInitRecord(&copy);
        TKValueToArg(value, &copy, nullptr, nullptr);
        try {
            TKValueConvert(&copy, kTKValText, 0, nullptr, 0);
            const char* t = TKValueText(&copy);
            text = t ? t : "";
        } catch (...) {
            TKValueClear(&copy);
            throw;
        }
        TKValueClear(&copy);
        if (!WantsQuotes(typeWord, value) && IsPlainWord(text)) return text;
        return Quoted(text);
    }
    if (WantsQuotes(typeWord, value) || !IsPlainWord(text)) return Quoted(text);
    return text;
}

size_t Put(const std::string& text, char* buffer, size_t size)
{
    if (size == 0) return 0;
    if (text.size() >= size) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}

}  // namespace

size_t TKValueToScriptText(const TKValue* value, char* buffer, size_t size, uint32_t typeWord)
{
    return Put(ScriptText(value, typeWord), buffer, size);
}

size_t TKBuildScriptStatement(const char* objectName, const char* member, const char* callerPath,
                              char* buffer, size_t size, const uint32_t* argTypes, const TKValue* values,
                              uint32_t count, uint32_t flags)
{
    bool set = flags & kTKStatementSet;
    std::string statement;
    if (set && count) {
        uint8_t type = values[0].type;
        if (type == kTKValObject || type == kTKValIdentity || type == kTKValWord14 || type == kTKValReference)
            statement = "Set ";
    }
    statement += callerPath ? callerPath : "";
    if (objectName) statement += Bracketed(objectName);
    statement += ".";
    statement += member;
    statement += set ? " = " : " ";
    // A left-out argument keeps its place while a later one is given (3,,"x"), so a replay
    // passes every argument in its position; left-out ones at the end go with their commas.
    std::string commas;
    bool first = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t typeWord = argTypes ? argTypes[i] : 0;
        const TKValue& v = values[i];
        bool leftOut = (v.flags & kTKValMissing) || ((typeWord & kTKTypeOptional) && (v.flags & kTKValEmpty));
        if (!first) commas += ",";
        first = false;
        if (!leftOut) {
            statement += commas;
            commas.clear();
            statement += ScriptText(&v, typeWord);
        }
        if (typeWord & kTKTypeLast) break;
    }
    return Put(statement, buffer, size);
}
