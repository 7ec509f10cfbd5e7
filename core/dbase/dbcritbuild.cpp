// Criteria from a worksheet criteria range: field names over rows of conditions, the conditions
// of a row together, any row; a criteria cell (a number, a label with an operator, ERR or NA)
// or a condition given as text becomes a leaf formula on its field, a criteria formula is
// translated and split at its top-level ANDs and ORs.
#include "core/dbase/dbcrit_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmvalueconv.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

struct Operand {
    uint8_t op = 0;  // 0 number, 218 date, 6 string, 31 NA, 32 ERR
    double number = 0;
    const char* text = nullptr;
};

bool DateLike(uint32_t format)
{
    uint32_t kind = DBFormatClass(format);
    return kind == 4 || kind == 5;
}

// The whole text read as a number; false when it is no value or more than one.
bool WholeNumber(const char* text, double* out)
{
    uint32_t length = uint32_t(std::strlen(text));
    if (!length) return false;
    CECellValue value{};
    if (FMParseValue(text, length, &value) != length) return false;
    uint8_t kind = value.kind & uint8_t(~kCEValueFromFormula);
    if (kind == kCEValueNumber)
        *out = value.payload.number;
    else if (kind == kCEValuePacked)
        *out = FMUnpack32(value.payload.packed);
    else
        return false;
    return true;
}

// The leaf formula: the field operand, the operand, the comparison (a not-equal of a string as
// a match and NOT) and the end.
FMCode* BuildLeaf(DBFieldRef* field, const Operand& operand, uint8_t compare, uint32_t* length, TKPoolId pool)
{
    uint32_t data = operand.op == kFMOpString ? uint32_t(std::strlen(operand.text)) + 1
                    : operand.op == kFMOpNumber || operand.op == kFMOpDbDate ? 8
                                                                             : 0;
    auto* code = static_cast<FMCode*>(DBAlloc(pool, data + 10));
    FMCode* p = code;
    *p++ = kFMOpDbField;
    FMPut32(p, DBOperandHandle(kDBOperandField, field));
    p += 4;
    *p++ = operand.op;
    if (operand.op == kFMOpString)
        std::memcpy(p, operand.text, data);
    else if (data == 8)
        std::memcpy(p, &operand.number, 8);
    p += data;
    if (compare == kFMOpNotEqual && operand.op == kFMOpString) {
        *p++ = kDBOpMatch;
        *p++ = kFMOpNot;
    } else {
        *p++ = compare;
    }
    *p++ = kFMOpEnd;
    *length = uint32_t(p - code);
    return code;
}

// The field that a criteria column's name stands for; null when the name is no field, unless
// strict, which raises then. Without relations the name stands for itself.
DBFieldRef* FieldOfName(const char* name, TKChunkList* relations, bool strict, TKPoolId pool)
{
    if (!relations || gDBParseOnly) {
        auto* f = static_cast<DBFieldRef*>(DBAlloc(pool, sizeof(DBFieldRef)));
        f->name = DBStrDup(pool, name);
        return f;
    }
    DBFieldRef* f = nullptr;
    if (TKCaught caught = TKCatch([&] { f = DBLookupField(name, relations, nullptr); })) {
        if (caught.code != kDBErrNoField || strict) TKThrow(caught.code);
        return nullptr;
    }
    f->flags |= kDBFieldCriteria;
    return f;
}

// The operand and comparison of a label (or a text condition): an operator prefix, then a value
// that reads as a number after any operator but "~" when numbers may, else a string.
uint8_t TextOperand(const char* text, bool numbers, bool dateLike, Operand* out)
{
    const char* cursor = text;
    uint8_t op = 0;
    if (!DBCritParseOperator(&op, &cursor)) {
        out->op = kFMOpString;
        out->text = text;
        return kDBOpMatch;
    }
    double x;
    if (op != kDBOpNotMatch && numbers && WholeNumber(cursor, &x)) {
        out->op = dateLike ? kFMOpDbDate : kFMOpNumber;
        out->number = x;
    } else {
        out->op = kFMOpString;
        out->text = cursor;
    }
    return op;
}

}  // namespace

bool DBCritParseOperator(uint8_t* op, const char** cursor)
{
    struct Prefix {
        const char* text;
        uint8_t op;
    };
    static constexpr Prefix kPrefixes[] = {
        {"<=", kFMOpLessEqual},    {"<>", kFMOpNotEqual}, {"<", kFMOpLess},     {"=", kDBOpMatch},
        {">=", kFMOpGreaterEqual}, {">", kFMOpGreater},   {"~", kDBOpNotMatch},
    };
    for (const Prefix& p : kPrefixes) {
        size_t n = std::strlen(p.text);
        if (std::strncmp(*cursor, p.text, n) != 0) continue;
        // An operator with nothing after it is the text itself; "~" alone does not match "".
        if (!(*cursor)[n] && p.op != kDBOpNotMatch) return false;
        *op = p.op;
        *cursor += n;
        return true;
    }
    return false;
}

uint32_t DBCheckCritRange(const CMRefRecord* range)
{
    if (!range) TKThrow(kDBErrCriteriaKind);
    uint8_t kind = CMRefKind(range);
    if (kind == kCMRefFreeSlot) TKThrow(kDBErrCriteriaKind);
    const CMRefRecord* target = CMRefDeref(range);
    if (CMRefIsUnresolved(range) || (target && CMRefKind(target) == kCMRefAnalysisName))
        TKThrow(kDBErrCriteriaTable);
    CMRefRecord r;
    if (CMRefResolve(range, &r, 2)) TKThrow(kDBErrCriteriaTable);
    CMRangeOrder(&r);
    if (CMAddrSheet(r.first) != CMAddrSheet(r.last)) TKThrow(kDBErrSheets);
    uint32_t rows = CMAddrRow(r.last) - CMAddrRow(r.first) + 1;
    if (rows < 2) TKThrow(kDBErrCriteriaRows);
    return rows;
}

FMCode* DBCritFromCell(CMCellAddr cell, uint32_t headerRow, uint32_t* length, TKChunkList* relations,
                       TKPoolId pool)
{
    bool dateLike = DateLike(DBCellFormat(cell));
    CMCellView v;
    CMCellViewAt(cell, &v);
    Operand operand;
    uint8_t compare = kDBOpMatch;
    switch (v.kind) {
    case kCMViewNA:
        operand.op = kDBOpNA;
        break;
    case kCMViewErr:
        operand.op = kDBOpErr;
        break;
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
        FMCellViewNumber(v, &operand.number);
        operand.op = dateLike ? kFMOpDbDate : kFMOpNumber;
        if (dateLike && operand.number == 60) TKThrow(kDBErrDate60);
        break;
    case kCMViewLabel:
    case kCMViewString:
        compare = TextOperand(v.text, true, dateLike, &operand);
        break;
    default:
        return nullptr;
    }
    CMCellView name;
    CMCellViewAt(CMAddrMake(CMAddrColumn(cell), headerRow, CMAddrSheet(cell)), &name);
    if (name.kind != kCMViewLabel && name.kind != kCMViewString) return nullptr;
    // The label is the store's: copy it before the lookup reads other cells.
    char* text = DBStrDup(pool, name.text);
    DBFieldRef* field = FieldOfName(text, relations, false, pool);
    if (!field) return nullptr;
    return BuildLeaf(field, operand, compare, length, pool);
}

FMCode* DBCritFromText(const char* text, const char* field, uint8_t kind, uint32_t* length,
                       TKChunkList* relations, TKPoolId pool)
{
    Operand operand;
    uint8_t compare = kDBOpMatch;
    if (kind == kDBValueErr || kind == kDBValueNA)
        operand.op = kind == kDBValueErr ? kDBOpErr : kDBOpNA;
    else
        compare = TextOperand(text, kind == kDBValueNumber, false, &operand);
    return BuildLeaf(FieldOfName(field, relations, true, pool), operand, compare, length, pool);
}

DBCritNode* DBCritFromRow(const CMRefRecord* range, uint32_t row, TKChunkList* relations, TKPoolId pool)
{
    DBCritNode* tree = nullptr;
    uint32_t sheet = CMAddrSheet(range->first), header = CMAddrRow(range->first);
    uint32_t last = CMAddrColumn(range->last) < 255 ? CMAddrColumn(range->last) : 255;
    for (uint32_t col = CMAddrColumn(range->first); col <= last; ++col) {
        CMCellAddr a = CMAddrMake(col, row, sheet);
        if (const uint8_t* code = CMCellFormulaCode(a)) {
            uint32_t length = 0;
            const FMCode* formula;
            if (gDBParseOnly) {
                length = DBCodeLength(code) + 1;
                formula = code;
            } else {
                uint8_t flags;
                bool extra;
                formula = DBRecordFormula(code, relations, nullptr, nullptr, pool, &length, &flags, &extra);
            }
            tree = DBCritSplitFormula(formula, length, relations, tree, pool, kDBNodeAnd);
            continue;
        }
        uint32_t length = 0;
        FMCode* leaf = DBCritFromCell(a, header, &length, relations, pool);
        tree = DBCritNewLeaf(tree, leaf, length, pool, kDBNodeAnd, true);
    }
    return tree;
}

DBCritNode* DBCritFromRange(const CMRefRecord* range, TKChunkList* relations, TKPoolId pool)
{
    CMRefRecord r;
    if (CMRefResolve(range, &r, 2)) TKThrow(kDBErrCriteriaTable);
    CMRangeOrder(&r);
    DBCritNode* tree = nullptr;
    for (uint32_t row = CMAddrRow(r.first) + 1; row <= CMAddrRow(r.last); ++row)
        tree = DBCritCombine(tree, DBCritFromRow(&r, row, relations, pool), pool, kDBNodeOr);
    if (tree && !gDBParseOnly) DBCritAnnotate(tree);
    return tree;
}
