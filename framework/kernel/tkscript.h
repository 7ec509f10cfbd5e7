// The scripting tables: the script classes with their 16-byte identifiers (the last one is the
// default), the enumerated constants, the names and part names handed to the engine, the type
// library, the script call depth and the script error numbers of messages. The script layer
// sets them at start-up; one set, user-interface thread only.
#pragma once

#include <cstdint>

// A script class identifier; its first word is the class code (the class's OLE class tag).
struct TKScriptClassIdRecord {
    uint32_t words[4];
};
struct TKScriptConstant {
    const char* name;
    const char* alias;  // may be null
    int32_t value;
};
struct TKScriptName {
    const char* name;
    uint16_t code;
};
struct TKScriptTypeLibrary {
    uint32_t identity[4];
    uint16_t major;
    uint16_t minor;
};
struct TKScriptTablesRecord {
    const TKScriptTypeLibrary* typeLibrary;
    const TKScriptClassIdRecord* classes;  // at least one: the last is the default
    uint32_t classCount;
    const TKScriptConstant* constants;  // constant codes 0x3F000001 on, in this order
    uint32_t constantCount;
    const TKScriptName* names;
    uint32_t nameCount;
    const char* const* partNames;
    uint32_t partCount;
    uint32_t (*furtherName)(const char* text);  // the last resort of TKScriptEnumByName, or null
};
void TKSetScriptTables(const TKScriptTablesRecord* tables);  // the caller's; null: none
const TKScriptTablesRecord* TKScriptTables();

inline constexpr uint32_t kTKScriptEnumBase = 0x3F000000;

// The record whose class code is code, else the default; all-zero while no table is set.
const TKScriptClassIdRecord& TKScriptClassIdByCode(uint32_t code);
void TKScriptClassIdDefault(TKScriptClassIdRecord* out);
void TKScriptClassIdFirst(TKScriptClassIdRecord* out);

// The code of the constant of that value; a code is returned as it is when the table has
// it. Reports kTKErrListIndex otherwise.
uint32_t TKScriptEnumCode(uint32_t value);
// The value of a constant code; values below the base unchanged; kTKErrListIndex beyond the table.
uint32_t TKScriptEnumValue(uint32_t code);
// The name of a constant (by code or by its number); null after reporting kTKErrListIndex.
const char* TKScriptConstantText(uint32_t index);
// The code of the constant named text (or its alias, case ignored), else the further
// lookup's answer, else 0.
uint32_t TKScriptEnumByName(const char* text);
const char* const* TKScriptPartNames(uint32_t* count);

// The engine side of class registration: the script instance serves it.
class TKScriptRegistrar {
public:
    virtual void RegisterClass(uint32_t kind, const char* module, const char* entry,
                               const TKScriptTypeLibrary* library, const TKScriptClassIdRecord& record) = 0;
    virtual void RegisterName(uint32_t kind, const char* name, uint16_t code,
                              const TKScriptTypeLibrary* library) = 0;

protected:
    ~TKScriptRegistrar() = default;
};
struct TKClassControlEntry {
    const char* module;
    const char* entry;
};
inline constexpr uint32_t kTKScriptAppClassRecord = 122;  // registered with kind 1, the others with 5
// Registers every class of the table with the entry that serves its objects, and every name.
void TKScriptRegisterClassControl(TKScriptRegistrar* instance, const TKClassControlEntry* entry);

// The depth of scripts calling scripts. Enter reports kTKErrScriptTooDeep at the bound
// (without counting), so that recursion ends with an error instead of the stack's end.
inline constexpr uint32_t kTKScriptCallBound = 40;
void TKScriptCallEnter();
void TKScriptCallLeave();  // not below 0
uint32_t TKScriptCallDepth();
// The depth for as long as the scope lives.
class TKScriptCall {
public:
    TKScriptCall() { TKScriptCallEnter(); }
    ~TKScriptCall() { TKScriptCallLeave(); }
    TKScriptCall(const TKScriptCall&) = delete;
    TKScriptCall& operator=(const TKScriptCall&) = delete;
};

// The script error number a tool gives one of its messages.
struct TKScriptErrorRow {
    uint32_t code;
    uint16_t number;
};
// Adds a tool's rows (the caller's); a table given again is not added twice.
void TKRegisterScriptErrorNumbers(const TKScriptErrorRow* rows, uint32_t count);
uint16_t TKScriptErrorNumber(uint32_t code);  // 0 when no tool gives one
void TKResetScriptTables();  // tests: no tables, no error rows, depth 0
