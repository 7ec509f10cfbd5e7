// Criteria matrices as queries: the columns of a matrix are alternatives and its rows the
// conditions of each, every entry a comparison of a field with a value, another field or an
// expression; matrices become criteria trees, and criteria text becomes a matrix by way of its
// tree in normal form.
#include "core/dbase/dbcrit_internal.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "core/formula/fmcompile.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"
#include "framework/kernel/tkframe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns criteria matrices into condition trees, and criteria text into a matrix. Going in,
// FromMatrix reads the entries, EntryCondition makes leaves of them, and the leaves are joined by
// AND down a column and by OR across columns. Going out, DBEvalText compiles the text and splits
// it into a tree, and DBCritToMatrix walks that tree twice with Place, first to count rows and
// columns and then to write the leaves. Field names and handles are exchanged through the caller's
// callback. Failures inside are thrown; DBEvalText turns those of its tree and matrix work into a
// status after releasing what it took.
constexpr uint32_t kTextRoom = 1300;
constexpr uint32_t kConditionRoom = 511;
constexpr uint32_t kJoinTag = 82;

// Gives the compiler a position for a formula: the first cell of the first relation when that is a
// sheet range, else the cell being evaluated, or 0 when there is neither.
CMCellAddr CompileCell(TKChunkList* relations)
{
    if (DBRelation* r = DBRelationAt(relations, 0))
        if (r->kind == &kDBSheetKind) return r->range.first;
    const FMEvalHooks* h = FMGetEvalHooks();
    return h && h->currentCell ? h->currentCell() : 0;
}

// True when the parser consumes the entire text as a number. Fractions count, so 2.5 passes, while
// 12abc does not. The from-formula bit is masked off because it would spoil the comparison of
// kinds.
bool WholeNumber(const std::string& text)
{
    CECellValue value{};
    uint8_t kind;
    if (text.empty() || FMParseValue(text.c_str(), uint32_t(text.size()), &value) != text.size())
        return false;
    kind = value.kind & uint8_t(~kCEValueFromFormula);
    return kind == kCEValueNumber || kind == kCEValuePacked;
}

// Looks at the two ends alone; the length test keeps a lone quote mark from serving as both.
bool Quoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

// A formula condition: "+", the field, the operator and the value, compiled and translated.
DBCritNode* FormulaCondition(const std::string& text, TKChunkList* relations, TKPoolId pool)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset = 0, length = 0;
    FMFormulaFlags flags = 0;
    CMCellAddr cell = CompileCell(relations);
    uint32_t rc =
        FMCompileFormula(text.c_str(), FMCellPositionOf(cell), code, &offset, &length, &flags, false);
    if (rc) TKThrow(kDBErrCriteriaRows);
    DBCritNode* leaf = nullptr;
    // Caught so that the references of the compiled code are released on failure too, before the
    // error is thrown on.
    TKCaught caught = TKCatch([&] {
        uint32_t n = 0;
        uint8_t f;
        bool extra;
        FMCode* formula = DBRecordFormula(code, relations, nullptr, nullptr, pool, &n, &f, &extra);
        leaf = DBCritNewLeaf(nullptr, formula, n, pool, kDBNodeAnd, false);
    });
    FMFormulaReleaseRefs(FMCellPositionOf(cell), code);
    if (caught) TKThrow(caught.code);
    return leaf;
}

std::string FieldName(const DBCriteriaMatrices& m, uint32_t handle, bool* isText)
{
    char name[kTextRoom] = {};
    uint32_t text = 0;
    // Request 8 fills in the field's name and whether it holds text; a refusal ends the
    // conversion.
    if (!m.callback || m.callback(m.context, 8, handle, uintptr_t(name), uintptr_t(&text)))
        TKThrow(kDBErrCriteriaRows);
    *isText = text != 0;
    return name;
}

// The text of a value: a value read whole, or a formula evaluated; ERR and NA give that kind.
std::string ValueText(const std::string& text, uint8_t* kind, CMCellAddr cell)
{
    CECellValue value{};
    // A text the formula gives may be a literal of its code, read below.
    FMCode code[kFMCodeBuffer];
    uint32_t n = uint32_t(text.size());
    if (n && FMParseValue(text.c_str(), n, &value) == n) {
        FMNStackPushValue(&value);
    } else {
        uint32_t offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        if (FMCompileFormula(text.c_str(), FMCellPositionOf(cell), code, &offset, &length, &flags, false))
            TKThrow(kDBErrCriteriaRows);
        FMEvalFormula(code);
        FMFormulaReleaseRefs(FMCellPositionOf(cell), code);
    }
    uint8_t tag = NStackClassifyAt(0);
    std::string out;
    *kind = kDBValueText;
    // ERR and NA come back with an empty text, so callers must look at the kind first.
    if (tag == kFMTagErr || tag == kFMTagNA) {
        *kind = tag == kFMTagErr ? kDBValueErr : kDBValueNA;
    } else if (tag & kFMTagString) {
        out = FMNStackStringAt(0);
    } else {
        char buffer[64];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3.
        std::snprintf(buffer, sizeof buffer, "%.15g", FMNStackAt(0)->number);
        out = buffer;
        *kind = kDBValueNumber;
    }
    // Removes the one value that either branch above left on the stack; its string has been copied
    // out by now.
    FMNStackDrop();
    if (out.size() > kConditionRoom) out.resize(kConditionRoom);
    return out;
}

// The formula of a field, an operator and a number, a quoted text or another field, written as
// its record formula: field names are no range names, so such text would not compile. Null for
// any other value, which is compiled.
DBCritNode* DirectFormula(const std::string& field, const std::string& op, const std::string& value,
                          bool rightField, TKChunkList* relations, TKPoolId pool)
{
    static constexpr struct {
        const char* text;
        uint8_t op;
    } kOperators[] = {{"=", kFMOpEqual},         {"<>", kFMOpNotEqual}, {"<=", kFMOpLessEqual},
                      {">=", kFMOpGreaterEqual}, {"<", kFMOpLess},      {">", kFMOpGreater}};
    uint8_t compare = 0;
    for (const auto& o : kOperators)
        if (op == o.text) compare = o.op;
    // A quote mark inside the text rules out the direct way, because the bytes between the outer
    // quotes are copied as they stand.
    bool number = WholeNumber(value), text = Quoted(value) && value.find('"', 1) == value.size() - 1;
    if (!compare || !(number || text || rightField)) return nullptr;
    // Operands come before their operator: Price > 10 becomes a field operand of 5 bytes, a number
    // of 9, the comparison and the end opcode, 16 bytes together.
    std::vector<FMCode> code;
    auto operand = [&](const std::string& name) {
        DBFieldRef* f = DBLookupField(name.c_str(), relations, nullptr);
        f->flags |= kDBFieldCriteria;
        FMCode p[5] = {kFMOpDbField};
        FMPut32(p + 1, DBOperandHandle(kDBOperandField, f));
        code.insert(code.end(), p, p + 5);
    };
    operand(field);
    // Tested before number, so that a field whose name reads as a number is still taken as a
    // field.
    if (rightField) {
        operand(value);
    } else if (number) {
        CECellValue v{};
        FMParseValue(value.c_str(), uint32_t(value.size()), &v);
        double x = (v.kind & uint8_t(~kCEValueFromFormula)) == kCEValuePacked ? FMUnpack32(v.payload.packed)
                                                                              : v.payload.number;
        code.push_back(kFMOpNumber);
        const auto* b = reinterpret_cast<const FMCode*>(&x);
        code.insert(code.end(), b, b + 8);
    } else {
        code.push_back(kFMOpString);
        code.insert(code.end(), value.begin() + 1, value.end() - 1);
        code.push_back(0);
    }
    code.push_back(compare);
    code.push_back(kFMOpEnd);
    // The code moves from the local vector into pool memory, which outlives this call.
    auto* formula = static_cast<FMCode*>(DBAlloc(pool, uint32_t(code.size())));
    std::memcpy(formula, code.data(), code.size());
    return DBCritNewLeaf(nullptr, formula, uint32_t(code.size()), pool, kDBNodeAnd, false);
}

// Makes the leaf for one entry. Values that can be matched as condition text go to DBCritFromText
// with a kind. Other fields, literals for fields that do not hold text, and expressions that must
// stay unevaluated set formula and become code, through DirectFormula where it can and by
// compiling where it returns null.
DBCritNode* EntryCondition(const DBCriteriaMatrices& m, const DQACritEntry& e, TKChunkList* relations,
                           TKPoolId pool)
{
    if (e.leftKind != kDQAFieldHandleOperand) TKThrow(kDBErrNoFieldOperand);
    bool isText;
    std::string field = FieldName(m, uint32_t(e.leftValue), &isText);
    // The operator may fill its three characters without a terminator.
    std::string op(e.op, strnlen(e.op, 3));
    std::string value;
    bool formula = false, rightField = false;
    uint8_t kind = kDBValueNumber;
    // Reads a literal according to the field's type. For a text field, "12" in quotes becomes 12
    // with the label kind, while a bare 12 keeps the number kind, and an empty text becomes a
    // formula with an empty literal. For other fields 12 stays as it is and abc is put in quotes.
    auto quoting = [&](std::string v) {
        if (isText) {
            if (v.empty()) {
                value = "\"\"";
                formula = true;
            } else if (Quoted(v)) {
                value = v.substr(1, v.size() - 2);
                kind = kDBValueLabel;
                if (value.empty()) value = "\"\"", formula = true;
            } else {
                value = v;
            }
        } else {
            formula = true;
            value = WholeNumber(v) || Quoted(v) ? v : "\"" + v + "\"";
        }
    };
    if (e.rightKind == kDQATextOperand) {
        quoting(e.rightValue ? reinterpret_cast<const char*>(e.rightValue) : "");
    } else if (e.rightKind == kDQAFieldHandleOperand) {
        bool other;
        value = FieldName(m, uint32_t(e.rightValue), &other);
        rightField = true;
        formula = true;
    } else if (e.rightKind == kDQABinaryOperand) {
        const auto* code = reinterpret_cast<const FMCode*>(e.rightValue);
        CMCellAddr cell = 0;
        if (m.callback) m.callback(m.context, 2, uintptr_t(&cell), 0, 0);
        // Zeroing matters beyond the terminator: DBHandleCodeToText reads the first word to choose
        // its request, and 0 selects request 0.
        char text[kConditionRoom + 1] = {};
        uint32_t length = sizeof text;
        if (!code || DBHandleCodeToText(m.context, text, &length, code, cell, m.callback))
            TKThrow(kDBErrCriteriaRows);
        bool special = false;
        // An expression with a field operand (221) has no single value before records are read, so
        // it must stay a formula; the other opcodes listed are treated the same way.
        for (const FMCode* p = code; *p != kFMOpEnd; p = DBHandleElemNext(p))
            special = special || *p == 221 || (*p >= 91 && *p <= 97) || *p == 127 || *p == 128 || *p == 133 ||
                      *p == 134;
        if (special) {
            value = text;
            formula = true;
        } else if ((code[0] == kDBOpNA || code[0] == kDBOpErr) && code[1] == kFMOpEnd) {
            // A bare NA or ERR is carried by the kind alone, so the operator is cleared and the
            // condition text stays empty.
            kind = code[0] == kDBOpNA ? kDBValueNA : kDBValueErr;
            op.clear();
        } else {
            uint8_t valueKind;
            std::string v = ValueText(text, &valueKind, cell);
            if (valueKind == kDBValueErr || valueKind == kDBValueNA) {
                // An expression that merely evaluates to ERR or NA is kept as written, not
                // replaced by its result.
                value = text;
                formula = true;
            } else {
                // The quotes tell quoting that the result was text, so that a text 12 is not taken
                // for a number.
                quoting(valueKind == kDBValueText ? "\"" + v + "\"" : v);
            }
        }
    }
    if (formula) {
        if (DBCritNode* leaf = DirectFormula(field, op, value, rightField, relations, pool)) return leaf;
        return FormulaCondition("+" + field + op + value, relations, pool);
    }
    uint32_t length = 0;
    std::string condition = op + value;
    FMCode* leaf = DBCritFromText(condition.c_str(), field.c_str(), kind, &length, relations, pool);
    return DBCritNewLeaf(nullptr, leaf, length, pool, kDBNodeAnd, true);
}

// Reads one place of the matrix and returns false for an empty one. Pointers in e may lead into
// storage, so storage has to live as long as e is used, and the next entry read into it replaces
// them.
bool ReadEntry(uint32_t matrix, uint32_t row, uint32_t column, DQACritEntry* e, std::vector<char>* storage)
{
    uint32_t type = 0, length = 0;
    if (DQC_GetCellInfo(matrix, row, column, &type, &length)) TKThrow(kDBErrCriteriaRows);
    if (type != kDQCCellEntry || !length) return false;
    *e = {};
    if (DQC_GetDQACellInfo(matrix, row, column, e)) TKThrow(kDBErrCriteriaRows);
    // The info call gives the lengths, and the second call fills the buffers attached here. The
    // extra zero byte ends a text that comes without a terminator; field handles lie in the entry
    // itself and need no buffer.
    storage[0].assign(e->leftLength + 1, 0);
    storage[1].assign(e->rightLength + 1, 0);
    if (e->leftKind == kDQABinaryOperand || e->leftKind == kDQATextOperand)
        e->leftValue = uintptr_t(storage[0].data());
    if (e->rightKind == kDQABinaryOperand || e->rightKind == kDQATextOperand)
        e->rightValue = uintptr_t(storage[1].data());
    if (DQC_GetDQACell(matrix, row, column, e)) TKThrow(kDBErrCriteriaRows);
    return true;
}

DBCritNode* FromMatrix(const DBCriteriaMatrices& m, uint32_t matrix, TKChunkList* relations, TKPoolId pool)
{
    uint32_t rows = 0, columns = 0;
    if (!matrix) return nullptr;
    if (DQC_GetMatrixInfo(matrix, nullptr, &rows, &columns, nullptr, nullptr)) TKThrow(kDBErrCriteriaRows);
    DBCritNode* tree = nullptr;
    for (uint32_t c = 1; c <= columns; ++c) {
        DBCritNode* column = nullptr;
        uint32_t own = 0;
        for (uint32_t r = 1; r <= rows; ++r) {
            DQACritEntry e;
            std::vector<char> storage[2];
            bool found = ReadEntry(matrix, r, c, &e, storage);
            if (found) {
                // Entries shared by neighbouring columns are written once. With A and B in column
                // 1 and just C in row 2 of column 2, the empty place above C takes A, giving (A
                // and B) or (A and C). Once a column has an entry of its own, empty places below
                // it mean no condition. The last place of the matrix does not inherit.
                ++own;
            } else if (!own && !(r == rows && c == columns)) {
                // An empty place takes the nearest entry to its left.
                for (uint32_t left = c - 1; left >= 1 && !found; --left)
                    found = ReadEntry(matrix, r, left, &e, storage);
            }
            if (found)
                column = DBCritCombine(column, EntryCondition(m, e, relations, pool), pool, kDBNodeAnd);
        }
        tree = DBCritCombine(tree, column, pool, kDBNodeOr);
    }
    return tree;
}

// --- Trees into matrices ---

struct Placement {
    uint32_t matrix;  // 0 for the dry run
    void* context;
    DBFieldCallback callback;
    uint32_t tag;
    // row and column say where the next leaf goes. The in-use counts are the furthest reached and
    // stay when an OR takes row back up.
    uint32_t row = 1, column = 1, rowsInUse = 1, columnsInUse = 1;
};

// The text of a piece of code.
std::string Decompile(const FMCode* from, const FMCode* to)
{
    std::vector<FMCode> code(from, to);
    code.push_back(kFMOpEnd);
    char text[kTextRoom + 1] = {};
    int32_t n =
        FMDecompileFormulaFor(text, kTextRoom, code.data(), uint32_t(code.size()), 0, nullptr, nullptr);
    if (n <= 0) TKThrow(kDBErrCriteriaRows);
    const char* t = text;
    // Without the plus a lone field comes out as its bare name, which ResolveField needs.
    if (*t == '+') ++t;
    return t;
}

// The way back from FieldName: request 1 turns a name into the definition's handle.
uint32_t ResolveField(const Placement& p, const std::string& name)
{
    uint32_t handle = 0;
    if (!p.callback || p.callback(p.context, 1, uintptr_t(name.c_str()), uintptr_t(&handle), 0))
        TKThrow(kDBErrNoFieldOperand);
    return handle;
}

// Writes one condition at the current place. The code is cut at its outermost comparison into a
// left part, which must name a field, and a right part stored as a field handle, a literal text or
// handle-bearing code.
void WriteLeaf(Placement& p, const DBCritNode* leaf)
{
    struct Element {
        const FMCode* at;
        // Values on the stack when the element starts; this shows later where the right operand
        // begins.
        uint32_t before;
    };
    std::vector<Element> elements;
    uint32_t depth = 0;
    for (const FMCode* q = leaf->formula; *q != kFMOpEnd; q += DBElemLength(q)) {
        elements.push_back({q, depth});
        const CMOpShape& s = kCMOpShapes[*q];
        // A negative count in the shape table sends the lookup to FMOpInfo.
        uint32_t taken = s.taken >= 0 ? uint32_t(s.taken) : FMOpInfo[*q] & kFMOpCountMask;
        depth = (taken > depth ? 0 : depth - taken) + s.left;
    }
    size_t root = elements.size();
    bool negated = leaf->type == kDBNodeNegated;
    // The outermost operators stand last in the code, so NOT, plus and parentheses are peeled off
    // from the end. A NOT flips negated, so two of them cancel and A=1 inside them is still
    // written with =.
    while (root > 0 && (*elements[root - 1].at == kFMOpNot || *elements[root - 1].at == kFMOpPlus ||
                        *elements[root - 1].at == kFMOpParen))
        negated ^= *elements[--root].at == kFMOpNot;
    if (root == 0) TKThrow(kDBErrNoFieldOperand);
    const FMCode* compare = elements[root - 1].at;
    static constexpr struct {
        uint8_t op;
        const char *text, *negated;
    } kOperators[] = {{kFMOpEqual, "=", "<>"},        {kFMOpNotEqual, "<>", "="}, {kFMOpLessEqual, "<=", ">"},
                      {kFMOpGreaterEqual, ">=", "<"}, {kFMOpLess, "<", ">="},     {kFMOpGreater, ">", "<="},
                      {kDBOpMatch, "=", "<>"},        {kDBOpNotMatch, "<>", "="}};
    const char* op = nullptr;
    for (const auto& o : kOperators)
        if (o.op == *compare) op = negated ? o.negated : o.text;
    DQACritEntry e{};
    std::string left, right;
    const FMCode* end = compare;
    if (!op) {
        // A condition without comparison: the field equals 1.
        left = Decompile(leaf->formula, elements[root - 1].at + DBElemLength(elements[root - 1].at));
        right = "1";
        op = negated ? "<>" : "=";
    } else {
        // Walks back to the last element that starts with one value fewer than the comparison
        // does. In A, B, 2, *, = the depths are 0, 1, 2, 3, 2; the walk stops at B with depth 1,
        // so the left part is A and the right part B*2.
        size_t second = root - 1;
        while (second > 0 && elements[second - 1].before + 1 != elements[root - 1].before) --second;
        if (second == 0) TKThrow(kDBErrNoFieldOperand);
        const FMCode* split = elements[second - 1].at;
        left = Decompile(leaf->formula, split);
        right = Decompile(split, end);
    }
    e.leftKind = kDQAFieldHandleOperand;
    e.leftValue = ResolveField(p, left);
    std::snprintf(e.op, sizeof e.op, "%s", op);
    // Declared outside the branches, because e points into code or stored until DQC_SetDQACell has
    // run.
    std::vector<FMCode> code(kFMCodeBuffer);
    std::string stored;
    if (p.tag == kJoinTag) {
        e.rightKind = kDQAFieldHandleOperand;
        e.rightValue = ResolveField(p, right);
    } else if (Quoted(right) || WholeNumber(right)) {
        // Quotes are removed, as in "abc" to abc, except around digits: "12" keeps them, so that
        // EntryCondition reads it back as text and not as a number.
        stored = Quoted(right) && !WholeNumber(right.substr(1, right.size() - 2))
                     ? right.substr(1, right.size() - 2)
                     : right;
        e.rightKind = kDQATextOperand;
        e.rightValue = uintptr_t(stored.c_str());
    } else {
        // Goes in as the room available and comes back as the length of the code.
        uint32_t length = uint32_t(code.size());
        if (DBTextToHandleCode(p.context, code.data(), &length, right.c_str(), 0, 0, p.callback))
            TKThrow(kDBErrOperandCompile);
        e.rightKind = kDQABinaryOperand;
        e.rightLength = length;
        e.rightValue = uintptr_t(code.data());
    }
    if (uint32_t rc = DQC_SetDQACell(p.matrix, p.row, p.column, &e)) TKThrow(rc);
}

// Walks the tree with p as a cursor. An AND puts its right side one row down, an OR one column
// over. For A and (B or C), A goes to row 1 and B to row 2 of column 1, and C to row 2 of column
// 2; the empty place above C is what FromMatrix fills with A.
void Place(Placement& p, const DBCritNode* n)
{
    if (!n) return;
    if (DBIsLeaf(n)) {
        // The dry run skips this, so it counts places without calling the callback.
        if (p.matrix) WriteLeaf(p, n);
        return;
    }
    if (!n->left && !n->right) TKThrow(kDBErrCriteriaRows);
    uint32_t entry = p.row;
    Place(p, n->left);
    if (n->type == kDBNodeOr) {
        ++p.column;
        if (p.column > p.columnsInUse) {
            p.columnsInUse = p.column;
            if (p.matrix && DQC_AddColumn(p.matrix, 0)) TKThrow(kDBErrMatrixGrow);
        }
        // Back to the row where this OR began, as its alternatives share what stands above that
        // row.
        p.row = entry;
    } else {
        ++p.row;
        if (p.row > p.rowsInUse) {
            p.rowsInUse = p.row;
            if (p.matrix && DQC_AddRow(p.matrix, 0)) TKThrow(kDBErrMatrixGrow);
        }
    }
    Place(p, n->right);
}

}  // namespace

// Conditions of both matrices must hold, so their trees are joined by AND; a matrix handle of 0
// adds nothing. The result is null when neither gives a condition.
DBCritNode* DBCritFromMatrices(const DBCriteriaMatrices* matrices, TKChunkList* relations, TKPoolId pool)
{
    DBCritNode* a = FromMatrix(*matrices, matrices->first, relations, pool);
    DBCritNode* b = FromMatrix(*matrices, matrices->second, relations, pool);
    DBCritNode* tree = DBCritCombine(a, b, pool, kDBNodeAnd);
    if (tree) DBCritAnnotate(tree);
    return tree;
}

// Returns 0 or throws, so it has to run under a TKCatch, as in DBEvalText. *matrix is set on
// success alone.
uint32_t DBCritToMatrix(void* context, DBFieldCallback callback, DBCritNode* tree, uint32_t tag,
                        uint32_t* matrix, TKPoolId pool)
{
    // Place depends on this form. For (A or B) and C it would put C below B alone, and column 1
    // would lose the condition.
    tree = DBCritNormalize(tree, pool);
    Placement dry{0, context, callback, tag};
    Place(dry, tree);
    uint32_t handle = 0;
    if (DQC_CreateMatrix(tag, &handle, dry.rowsInUse, dry.columnsInUse)) TKThrow(kDBErrNoMemory);
    Placement p{handle, context, callback, tag};
    TKCaught caught = TKCatch([&] {
        // Placement starts with one row and one column in use, and these are added here; Place
        // adds the later ones as it first reaches them.
        if (DQC_AddRow(handle, 0) || DQC_AddColumn(handle, 0)) TKThrow(kDBErrMatrixGrow);
        Place(p, tree);
    });
    // A half-written matrix is deleted before the error goes on, since the caller does not get its
    // handle.
    if (caught) {
        DQC_DeleteMatrix(&handle);
        TKThrow(caught.code);
    }
    *matrix = handle;
    return 0;
}

uint32_t DBEvalText(void* context, DBFieldCallback callback, const char* text, uint32_t tag, uint32_t* matrix)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset = 0, length = 0;
    FMFormulaFlags flags = 0;
    CMCellAddr cell = CompileCell(nullptr);
    uint32_t rc = 0;
    {
        // Criteria text names its fields by name.
        CMUndefinedNamesScope fieldNames;
        rc = FMCompileFormula(text, FMCellPositionOf(cell), code, &offset, &length, &flags, false);
    }
    // A syntax error is reported as a criteria error; other compiler statuses pass through.
    // Nothing but the compile has happened yet, so there is no pool or operand to give back.
    if (rc) return rc == kFMCompileSyntax ? uint32_t(kDBErrCriteriaRows) : rc;
    TKPoolId pool = 0;
    // Operand handles made from here on are released back to this mark below.
    uint32_t mark = DBOperandMark();
    // Set while the tree is made without relations, and cleared below on failure too, because the
    // catch keeps errors from leaving early.
    gDBParseOnly = true;
    TKCaught caught = TKCatch([&] {
        pool = DBNewPool();
        DBCritNode* tree =
            DBCritSplitFormula(code, DBCodeLength(code) + 1, nullptr, nullptr, pool, kDBNodeAnd);
        DBCritToMatrix(context, callback, tree, tag, matrix, pool);
    });
    gDBParseOnly = false;
    DBOperandRelease(mark);
    // Still 0 if making the pool was what failed. The tree lies in this pool, so it goes after the
    // matrix has been written.
    if (pool) TKPoolDestroy(pool);
    FMFormulaReleaseRefs(FMCellPositionOf(cell), code);
    DBEngineRelease();
    return caught ? caught.code : 0;
}
