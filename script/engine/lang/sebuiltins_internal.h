// The built-in functions: one row each (name, fewest and most arguments), one body each.
#pragma once

#include <cstdint>

#include "script/engine/lang/selang.h"

// X(id, name, fewest, most); most 255 takes any number. `$` forms share the row.
// clang-format off
#define SE_BUILTINS(X) \
    X(Abs, "abs", 1, 1) X(Atn, "atn", 1, 1) X(Cos, "cos", 1, 1) X(Exp, "exp", 1, 1) X(Fix, "fix", 1, 1) \
    X(Int, "int", 1, 1) X(Log, "log", 1, 1) X(Rnd, "rnd", 0, 1) X(Sgn, "sgn", 1, 1) X(Sin, "sin", 1, 1) \
    X(Sqr, "sqr", 1, 1) X(Tan, "tan", 1, 1) \
    X(Asc, "asc", 1, 1) X(Chr, "chr", 1, 1) X(Len, "len", 1, 1) X(Left, "left", 2, 2) \
    X(Right, "right", 2, 2) X(Mid, "mid", 2, 3) X(InStr, "instr", 2, 4) X(InStrRev, "instrrev", 2, 4) \
    X(LCase, "lcase", 1, 1) X(UCase, "ucase", 1, 1) X(Trim, "trim", 1, 1) X(LTrim, "ltrim", 1, 1) \
    X(RTrim, "rtrim", 1, 1) X(Space, "space", 1, 1) X(String, "string", 2, 2) X(StrComp, "strcomp", 2, 3) \
    X(Replace, "replace", 3, 6) X(Split, "split", 1, 4) X(Join, "join", 1, 2) X(Str, "str", 1, 1) \
    X(Val, "val", 1, 1) X(Hex, "hex", 1, 1) X(Oct, "oct", 1, 1) X(Format, "format", 1, 2) \
    X(CBool, "cbool", 1, 1) X(CByte, "cbyte", 1, 1) X(CCur, "ccur", 1, 1) X(CDate, "cdate", 1, 1) \
    X(CDbl, "cdbl", 1, 1) X(CInt, "cint", 1, 1) X(CLng, "clng", 1, 1) X(CSng, "csng", 1, 1) \
    X(CStr, "cstr", 1, 1) X(CVar, "cvar", 1, 1) \
    X(IsArray, "isarray", 1, 1) X(IsDate, "isdate", 1, 1) X(IsEmpty, "isempty", 1, 1) \
    X(IsNull, "isnull", 1, 1) X(IsNumeric, "isnumeric", 1, 1) X(IsObject, "isobject", 1, 1) \
    X(IsMissing, "ismissing", 1, 1) X(TypeName, "typename", 1, 1) X(VarType, "vartype", 1, 1) \
    X(Now, "now", 0, 0) X(Date, "date", 0, 0) X(Time, "time", 0, 0) X(Timer, "timer", 0, 0) \
    X(Year, "year", 1, 1) X(Month, "month", 1, 1) X(Day, "day", 1, 1) X(Weekday, "weekday", 1, 2) \
    X(Hour, "hour", 1, 1) X(Minute, "minute", 1, 1) X(Second, "second", 1, 1) \
    X(DateSerial, "dateserial", 3, 3) X(TimeSerial, "timeserial", 3, 3) X(DateValue, "datevalue", 1, 1) \
    X(TimeValue, "timevalue", 1, 1) X(DateAdd, "dateadd", 3, 3) X(DateDiff, "datediff", 3, 3) \
    X(LBound, "lbound", 1, 2) X(UBound, "ubound", 1, 2) X(Array, "array", 0, 255) \
    X(MsgBox, "msgbox", 1, 3) X(InputBox, "inputbox", 1, 3) X(Beep, "beep", 0, 0) \
    X(Command, "command", 0, 0) X(Evaluate, "evaluate", 1, 1) X(DoEvents, "doevents", 0, 0) \
    X(DateLiteral, " date", 1, 1) /* a #...# literal; no source name reaches it */
// clang-format on

enum class SEBuiltin : uint8_t {
#define SE_BUILTIN_ENUM(id, name, fewest, most) id,
    SE_BUILTINS(SE_BUILTIN_ENUM)
#undef SE_BUILTIN_ENUM
        Count
};

struct SEBuiltinRow {
    const char* name;
    uint8_t fewest, most;
};
const SEBuiltinRow& SEBuiltinInfo(SEBuiltin id);
int SEFindBuiltin(std::u16string_view lowerName);  // -1 when none

// What a built-in may reach while it runs.
struct SEBuiltinContext {
    SEHost* host = nullptr;
    uint32_t* random = nullptr;  // the machine's generator state
    float* lastRandom = nullptr;
};
// args are values (references undone); n within the row's counts.
uint32_t SERunBuiltin(SEBuiltin id, SEBuiltinContext& context, SEValue* args, uint32_t n, SEValue* out);

// Format's patterns (seformat.cpp).
uint32_t SEFormat(const SEValue& value, std::u16string_view pattern, std::u16string* out, SEHost* host);
