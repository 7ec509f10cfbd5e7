// Between the files of the database engine's criteria: criteria trees and their normal form,
// record formulas and the screens compiled from them, and the planning of a query's cursor.
#pragma once

#include "core/atfunc/atcritmatch.h"
#include "core/dbase/dbase_internal.h"

#include <cstdint>

// Node kinds.
enum : uint32_t {
    kDBNodeEmpty = 0,
    kDBNodeAnd = 1,
    kDBNodeOr = 2,
    kDBNodeText = 5,
    kDBNodeFormula = 8,
    kDBNodeJoin = 24,
    kDBNodeNegated = 136,
};
inline bool DBIsLeaf(const DBCritNode* n);

// Comparison opcodes of criteria cells beside those of formulas.
inline constexpr uint8_t kDBOpMatch = 130;
// The constants that criteria write: the NA and ERR @functions and the blank one.
inline constexpr uint8_t kDBOpNA = 31;
inline constexpr uint8_t kDBOpErr = 32;
inline constexpr uint8_t kDBOpBlank = 138;
inline constexpr uint8_t kDBOpNotMatch = 219;

// The test of a leaf built from a criteria cell or text: the condition that its record formula
// writes as a field, an operand and a comparison, matched as the criteria of the matching
// @functions match.
struct DBCondition {
    enum : uint8_t { kCriterion, kError, kNA } kind;
    uint32_t operand;  // the field operand's handle
    ATCriterion criterion;
    // The outcomes of short texts matched last: a table's column repeats its texts, and a
    // pattern's match of a text never changes.
    struct Seen {
        char text[24];
        bool used, matched;
    } seen[8];
};

struct DBCritNode {
    DBRelation* first;  // the relation the subtree refers to, or the first of two; null: more
    DBRelation* second;
    void* database;
    DBCritNode* left;
    DBCritNode* right;
    FMCode* formula;  // a leaf's record formula, or a TEXTNODE's text
    uint32_t length;
    uint32_t mark;  // the planner's scratch word
    uint32_t type;
    bool simple;  // a leaf built from a criteria cell or text
    DBCondition* condition;  // its test, made when a screen is compiled
};
inline bool DBIsLeaf(const DBCritNode* n) { return n && (n->type & kDBNodeFormula); }

// --- Criteria (pool: the operation's) ---
uint32_t DBCheckCritRange(const CMRefRecord* range);  // its rows; raises
DBCritNode* DBCritFromRange(const CMRefRecord* range, TKChunkList* relations, TKPoolId pool);
DBCritNode* DBCritFromRow(const CMRefRecord* range, uint32_t row, TKChunkList* relations, TKPoolId pool);
FMCode* DBCritFromCell(CMCellAddr cell, uint32_t headerRow, uint32_t* length, TKChunkList* relations,
                       TKPoolId pool);
// A condition given as operator and value text on a field; kind 1 a number as text, 2 a string,
// 64 ERR, 128 NA.
FMCode* DBCritFromText(const char* text, const char* field, uint8_t kind, uint32_t* length,
                       TKChunkList* relations, TKPoolId pool);
bool DBCritParseOperator(uint8_t* op, const char** cursor);
DBCritNode* DBCritSplitFormula(const FMCode* formula, uint32_t length, TKChunkList* relations,
                               DBCritNode* tree, TKPoolId pool, uint32_t op);
DBCritNode* DBCritNewLeaf(DBCritNode* tree, FMCode* formula, uint32_t length, TKPoolId pool, uint32_t op,
                          bool simple);
DBCritNode* DBCritCombine(DBCritNode* a, DBCritNode* b, TKPoolId pool, uint32_t type);
DBCritNode* DBCritTextNode(const char* text, TKChunkList* relations, TKPoolId pool);
uint32_t DBCritClassifyLeaf(FMCode* formula);
void DBCritAnnotateLeaf(DBCritNode* leaf);
void DBCritAnnotate(DBCritNode* tree);
DBCritNode* DBCritNormalize(DBCritNode* tree, TKPoolId pool);
DBCritNode* DBCritCopy(const DBCritNode* tree, TKPoolId pool);
// The criteria argument of a database @function, or an expression criterion: code translated and
// split into a tree.
DBCritNode* DBCritFromCode(const FMCode* code, uint32_t length, TKChunkList* relations, TKPoolId pool);
DBCritNode* DBCritFromMatrices(const DBCriteriaMatrices* matrices, TKChunkList* relations, TKPoolId pool);
// A tree made a new criteria matrix through its normal form; raises.
uint32_t DBCritToMatrix(void* context, DBFieldCallback callback, DBCritNode* tree, uint32_t tag,
                        uint32_t* matrix, TKPoolId pool);
extern bool gDBParseOnly;  // criteria keep their own code, unclassified (criteria text)

// --- Record formulas and screens ---
// Walks of code that know the engine's opcodes.
uint32_t DBElemLength(const FMCode* p);
uint32_t DBCodeLength(const FMCode* code);  // bytes before the end opcode
// Translates code against the relations: fields become field operands, what does not depend on
// the record becomes constants. Computed-column mode when defining is given. The result ends
// with the end opcode; *length counts it.
FMCode* DBRecordFormula(const FMCode* code, TKChunkList* relations, DBRelation* defining, TKChunkList* used,
                        TKPoolId pool, uint32_t* length, uint8_t* flags, bool* needsExtra);
void DBCompileScreen(DBCursor* c);
uint32_t DBScreenTest(DBCursor* c);
struct DBScreenEntry {
    const DBCritNode* leaf;
    uint32_t onTrue, onFalse;  // entry index + 1; 0 ends the test
};

// --- Planning ---
DBCursor* DBPlanCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, bool unique,
                       TKChunkList* sortKeys, TKPoolId pool);
void DBBindCriteria(DBCritNode* tree, TKChunkList* xfer);
// Re-points the field operands of the leaves of a tree at the relations' fields of the same id.
void DBRepointRelation(DBCritNode* tree, TKChunkList* fields, DBRelation* from, DBRelation* to);
// Calls fn for every field operand of the tree's leaves.
void DBForEachOperand(DBCritNode* tree, void (*fn)(FMCode* operand, void* user), void* user);
