// Criteria of the selections: the conditions of a criteria range's cells, and criteria formulas
// with the cells of the tables' first records turned into field operands, so that they read each
// record in turn.
#include "core/dbase/dbase.h"
#include "core/dbase/dbase_internal.h"

#include "core/atfunc/atcell.h"
#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmformula.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmvalueconv.h"

#include <cstring>
#include <vector>

namespace {

// The field operands of the criteria formulas of the open selections.
struct FieldOperand {
    const DBSelection* selection;
    uint32_t relation, column;
};
std::vector<FieldOperand> gFields;

bool IsDatabaseCall(uint8_t op) { return (op >= 91 && op <= 97) || op == 127 || op == 133 || op == 134; }

// What an element takes from the values before it and leaves.
void Shape(const FMCode* p, uint32_t* taken, uint32_t* left)
{
    const CMOpShape& s = kCMOpShapes[*p];
    *left = s.left;
    if (s.taken >= 0)
        *taken = uint32_t(s.taken);
    else if (s.taken == kCMTakesCountByte)
        *taken = p[1] & 7u;  // an add-in call: the low three bits
    else
        *taken = FMOpInfo[*p] & kFMOpVariable ? p[1] : FMOpInfo[*p] & kFMOpCountMask;
}

uint32_t CodeLength(const FMCode* code)
{
    const FMCode* p = code;
    while (*p != kFMOpEnd && uint32_t(p - code) < kFMWalkLimit) p += CMCodeElemLength(p);
    return uint32_t(p - code);
}

// The handle of a field operand.
uint32_t FieldHandle(const DBSelection* s, uint32_t relation, uint32_t column)
{
    gFields.push_back({s, relation, column});
    return uint32_t(gFields.size());
}

// A copy of length bytes of code ended by the end opcode, a cell of a table's first record
// turned into the field operand of that column.
const FMCode* Translate(const DBSelection* s, const FMCode* code, uint32_t length)
{
    auto* out = static_cast<FMCode*>(DBAlloc(length + 1));
    if (!out) return nullptr;
    FMCode* o = out;
    for (const FMCode* p = code; p < code + length;) {
        uint32_t n = CMCodeElemLength(p);
        bool field = false;
        if (*p == kFMOpCell) {
            CMCellAddr a = FMGet32(p + 2);
            for (uint32_t i = 0; i < s->relationCount && !field; ++i) {
                const DBRelation& r = s->relations[i];
                uint32_t column = CMAddrColumn(a) - CMAddrColumn(r.header);
                if (CMAddrSheet(a) != CMAddrSheet(r.header) || CMAddrRow(a) != CMAddrRow(r.header) + 1 ||
                    CMAddrColumn(a) < CMAddrColumn(r.header) || column >= r.columns)
                    continue;
                field = true;
                *o = kFMOpDbField;
                FMPut32(o + 1, FieldHandle(s, i, column));
                o += 5;
            }
        }
        if (!field) {
            std::memcpy(o, p, n);
            o += n;
        }
        p += n;
    }
    *o = kFMOpEnd;
    return out;
}

DBCondition* NewCondition(DBConditionKind kind, uint32_t relation, uint32_t column)
{
    auto* c = static_cast<DBCondition*>(DBAlloc(sizeof(DBCondition)));
    if (c) *c = {kind, 0, relation, column, nullptr, nullptr, nullptr};
    return c;
}

// The operator that a condition's label begins with, as a criterion kind, and the operand after
// it: "=" and no operator match (with wildcards), "~" does not match; an operator with nothing
// after it is none, but "~" alone stands for not matching the empty text.
uint32_t ReadOperator(const char* text, const char** operand, bool* ordered)
{
    struct Prefix {
        const char* text;
        uint32_t kind;
        bool ordered;
    };
    static constexpr Prefix kPrefixes[] = {
        {"<=", kATCritLessEqual, true}, {"<>", kATCritNotEqual, true},     {"<", kATCritLess, true},
        {"=", kATCritEqual, true},      {">=", kATCritGreaterEqual, true}, {">", kATCritGreater, true},
        {"~", kATCritNotEqual, false},
    };
    for (const Prefix& p : kPrefixes) {
        size_t n = std::strlen(p.text);
        if (std::strncmp(text, p.text, n) != 0 || (!text[n] && p.ordered)) continue;
        *operand = text + n;
        *ordered = p.ordered;
        return p.kind;
    }
    *operand = text;
    *ordered = false;
    return kATCritEqual;
}

// The condition of a criteria cell (a number, label, ERR or NA) on a field; null for no memory.
DBCondition* CellCondition(const ATCell& cell, uint32_t relation, uint32_t column)
{
    if (cell.kind == kFMTagErr || cell.kind == kFMTagNA) {
        DBCondition* c = NewCondition(kDBCondError, relation, column);
        if (c) c->errorTag = cell.kind;
        return c;
    }
    DBCondition* c = NewCondition(kDBCondCriterion, relation, column);
    if (!c || !(c->criterion = static_cast<ATCriterion*>(DBAlloc(sizeof(ATCriterion))))) return nullptr;
    if (!ATIsText(cell)) {
        AtCritMakeNumber(c->criterion, kATCritEqual, cell.number);
        return c;
    }
    const char* operand;
    bool ordered;
    uint32_t kind = ReadOperator(cell.text, &operand, &ordered);
    // After an operator the whole operand may read as a value.
    CECellValue value;
    uint32_t length = uint32_t(std::strlen(operand));
    uint32_t used = ordered && length ? FMParseValue(operand, length, &value) : 0;
    uint8_t vk = value.kind & uint8_t(~kCEValueFromFormula);
    if (used == length && length && (vk == kCEValueNumber || vk == kCEValuePacked))
        AtCritMakeNumber(c->criterion, kind,
                         vk == kCEValuePacked ? FMUnpack32(value.payload.packed) : value.payload.number);
    else
        AtCritMakePattern(c->criterion, kind, operand);
    return c;
}

// Adds a row's conditions, joined; 0, or kDBErrNoMemory.
uint32_t AddRow(DBSelection* s, DBCondition* first)
{
    if (!first) return 0;  // a row without conditions is no alternative
    auto* row = static_cast<DBRow*>(DBAlloc(sizeof(DBRow)));
    if (!row) return kDBErrNoMemory;
    row->first = first;
    DBRow** at = &s->rows;
    while (*at) at = &(*at)->next;
    *at = row;
    return 0;
}

}  // namespace

uint32_t DBCriteriaFromRange(DBSelection* s, CMCellAddr first, CMCellAddr last)
{
    if (CMAddrSheet(first) != CMAddrSheet(last)) return kDBErrCriteriaSheets;
    if (CMAddrRow(last) == CMAddrRow(first)) return kDBErrCriteriaRows;
    uint32_t sheet = CMAddrSheet(first), top = CMAddrRow(first);
    for (uint32_t row = top + 1; row <= CMAddrRow(last); ++row) {
        DBCondition* conditions = nullptr;
        DBCondition** tail = &conditions;
        for (uint32_t col = CMAddrColumn(first); col <= CMAddrColumn(last); ++col) {
            CMCellAddr a = CMAddrMake(col, row, sheet);
            DBCondition* c = nullptr;
            if (const uint8_t* code = CMCellFormulaCode(a)) {
                c = NewCondition(kDBCondFormula, 0, 0);
                if (c && !(c->code = Translate(s, code, CodeLength(code)))) c = nullptr;
            } else {
                ATCell cell = ATCellAt(a), name = ATCellAt(CMAddrMake(col, top, sheet));
                uint32_t relation, column;
                // A column whose name is no field imposes nothing.
                if (cell.kind == kFMTagBlank || !ATIsText(name) ||
                    !DBLookupField(s, name.text, &relation, &column))
                    continue;
                c = CellCondition(cell, relation, column);
            }
            if (!c) return kDBErrNoMemory;
            *tail = c;
            tail = &c->next;
        }
        if (uint32_t rc = AddRow(s, conditions)) return rc;
    }
    return 0;
}

uint32_t DBCriteriaFromCode(DBSelection* s, const FMCode* code, uint32_t call)
{
    if (!code || !call) return kDBErrArgument;
    // The values each element finds before it: the call's last argument starts at the last
    // element that finds one value fewer than the call.
    struct Element {
        const FMCode* at;
        uint32_t before;
        bool operand;
    };
    std::vector<Element> elements;
    uint32_t depth = 0, seen = 0;
    for (const FMCode* p = code; *p != kFMOpEnd && uint32_t(p - code) < kFMWalkLimit;
         p += CMCodeElemLength(p)) {
        uint32_t taken, left;
        Shape(p, &taken, &left);
        if (taken > depth) return kDBErrArgument;
        if (IsDatabaseCall(*p) && ++seen == call) {
            for (size_t i = elements.size(); i-- > 0;) {
                if (elements[i].before + 1 != depth || !elements[i].operand) continue;
                auto* c = NewCondition(kDBCondFormula, 0, 0);
                if (!c || !(c->code = Translate(s, elements[i].at, uint32_t(p - elements[i].at))))
                    return kDBErrNoMemory;
                return AddRow(s, c);
            }
            return kDBErrArgument;
        }
        elements.push_back({p, depth, taken == 0 && left == 1});
        depth = depth - taken + left;
    }
    return kDBErrArgument;
}

bool DBFieldCell(uint32_t operand, CMCellAddr* out)
{
    if (operand == 0 || operand > gFields.size()) return false;
    const FieldOperand& f = gFields[operand - 1];
    *out = DBRecordCell(f.selection->relations[f.relation], f.column);
    return true;
}

void DBForgetFields() { gFields.clear(); }
