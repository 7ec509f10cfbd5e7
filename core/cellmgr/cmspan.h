// Operand spans of compiled formulas, for taking criteria formulas apart: positions are element
// addresses inside one formula's code, which ends with opcode 3.
#pragma once

#include <cstdint>

uint32_t CMCodeArity(const uint8_t* element);  // values an operator pops; 0 for an operand
int32_t CMCodeEffect(const uint8_t* element);  // +1 an operand, 1 - arity an operator
// The earliest element from which the elements up to position leave at most n values.
const uint8_t* CMCodeOperandsStart(const uint8_t* start, const uint8_t* position, uint32_t n);
const uint8_t* CMCodeArgsStart(const uint8_t* start, const uint8_t* op);  // where op's operands begin
// *start receives where op's operands begin; the result is where its last operand begins.
const uint8_t* CMCodeSplitOperands(const uint8_t** start, const uint8_t* op);
// The element at which the subexpression after element has put one value, or the end element.
const uint8_t* CMCodeSubexprEnd(const uint8_t* element);
uint8_t CMCodeSubexprEndOpcode(const uint8_t* element);
