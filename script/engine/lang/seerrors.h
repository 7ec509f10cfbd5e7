// The numbers of the language's run-time and syntax errors and the ids of their texts in the
// scripting tool's language module SCRIPTEN.DLL (resources/en/script.strings). A number's text
// id is kSETextBase plus the number.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSETextBase = 0xF6800;

// X(name, number): run-time errors, the numbers a user of the dialect knows.
#define SE_RUN_ERRORS(X) \
    X(kSEErrInvalidCall, 5) /* invalid procedure call or argument */ \
    X(kSEErrOverflow, 6) \
    X(kSEErrOutOfMemory, 7) \
    X(kSEErrSubscript, 9) /* subscript out of range */ \
    X(kSEErrFixedArray, 10) /* the array is fixed or in use */ \
    X(kSEErrDivisionByZero, 11) \
    X(kSEErrTypeMismatch, 13) \
    X(kSEErrUserBreak, 18) /* the stop poll answered true */ \
    X(kSEErrResumeWithoutError, 20) \
    X(kSEErrOutOfStack, 28) /* calls nested too deep */ \
    X(kSEErrUndefinedProcedure, 35) \
    X(kSEErrFileNotFound, 53) /* a script file to import cannot be opened */ \
    X(kSEErrDeviceIO, 57) /* a script file to import cannot be read to its end */ \
    X(kSEErrObjectNotSet, 91) /* Nothing where an object is used */ \
    X(kSEErrForNotStarted, 92) \
    X(kSEErrInvalidNull, 94) \
    X(kSEErrObjectRequired, 424) \
    X(kSEErrNoMember, 438) /* the object has no such member */ \
    X(kSEErrArgumentNotOptional, 449) \
    X(kSEErrArgumentCount, 450) /* wrong number of arguments or invalid assignment */ \
    X(kSEErrOther, 1004) /* a number of no other row: Err.Raise and Error with numbers of their own */

// X(name, number): syntax errors, found before anything runs.
#define SE_SYNTAX_ERRORS(X) \
    X(kSESynSyntax, 1101) \
    X(kSESynEndOfStatement, 1102) /* expected the end of the statement */ \
    X(kSESynExpression, 1103) /* expected an expression */ \
    X(kSESynName, 1104) /* expected a name */ \
    X(kSESynParenthesis, 1105) /* expected ')' */ \
    X(kSESynUnclosedBlock, 1106) /* a block without its end */ \
    X(kSESynUnopenedBlock, 1107) /* an end without its block */ \
    X(kSESynUndefinedVariable, 1108) /* Option Explicit and a name not declared */ \
    X(kSESynDuplicate, 1109) /* a name declared twice in one scope */ \
    X(kSESynUndefinedLabel, 1110) \
    X(kSESynLiteral, 1111) /* an unterminated text, a bad number or date */ \
    X(kSESynTooDeep, 1112) /* statements or expressions nested too deep */ \
    X(kSESynInvalidHere, 1113) /* a statement that is not allowed where it stands */ \
    X(kSESynType, 1114) /* expected a type name */ \
    X(kSESynConstant, 1115) /* a constant needs a constant value */ \
    X(kSESynAssignConstant, 1116) /* an assignment to a constant or a procedure */ \
    X(kSESynCharacter, 1117) /* a character the language does not use */ \
    X(kSESynTooLarge, 1118) /* the module exceeds what a compiled stream can hold */

enum SEErrorNumber : uint32_t {
#define SE_ERROR_ENUM(name, number) name = number,
    SE_RUN_ERRORS(SE_ERROR_ENUM) SE_SYNTAX_ERRORS(SE_ERROR_ENUM)
#undef SE_ERROR_ENUM
};

// The id of a number's text; a number of no row has kSEErrOther's.
constexpr uint32_t SEErrorTextId(uint32_t number)
{
    switch (number) {
#define SE_ERROR_CASE(name, number) case number:
        SE_RUN_ERRORS(SE_ERROR_CASE) SE_SYNTAX_ERRORS(SE_ERROR_CASE) return kSETextBase + number;
#undef SE_ERROR_CASE
    default:
        return kSETextBase + kSEErrOther;
    }
}
