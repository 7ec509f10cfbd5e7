// The dialect's tokens: names (with a type suffix), literals, operators, statement ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/engine/lang/selang.h"

enum class SETok : uint8_t {
    Name,  // text as written, lower its key (no suffix), suffix one of % & ! # @ $ or 0
    Bracket,  // [name] with the doubled brackets undone
    Dollar,  // $Name
    Number,  // value
    Text,  // "..." or |...|
    Date,  // #...#: text holds what is between the marks
    Op,  // text: one of + - * / \ ^ & = < > <= >= <> ( ) , . ; :=
    End,  // a line end or ':'; text "\n" or ":"
    Eof,
};

struct SEToken {
    SETok kind = SETok::Eof;
    std::u16string text, lower;
    char16_t suffix = 0;
    bool spaceBefore = false;  // the white space before a '.' tells `.Member` from `a.b`
    SEValue value;
    uint32_t line = 1, column = 1;
};

// False with the error at the bad character or literal.
bool SELex(std::u16string_view source, std::vector<SEToken>* out, SESyntaxError* error);
