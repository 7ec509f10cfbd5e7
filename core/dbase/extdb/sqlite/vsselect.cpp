// Reading through the SQLite driver: a select built from the select descriptor (its tables
// joined, its expression array as the WHERE text with every constant a bound parameter and every
// name quoted), text queries run as one statement exactly as written, and the rows of either
// delivered as column values (dates and times as serial numbers).
#include "core/dbase/extdb/sqlite/vsdriver_internal.h"

#include <strings.h>
#include <memory>

namespace {

VSStatement* StatementOf(void* s) { return static_cast<VSStatement*>(s); }

// The same alias serves the column list, the FROM list and the WHERE text (the third table is t2),
// so two joined tables may have columns of the same name.
std::string Alias(uint16_t table) { return "t" + std::to_string(table); }

// The blanks belong to the word, as the operands are joined straight to it. Null means that the
// operation is not a comparison, and Text then refuses the expression.
const char* CompareWord(uint16_t operation)
{
    switch (operation) {
    case kDXOpEqual:
        return " = ";
    case kDXOpNotEqual:
        return " IS NOT ";  // a missing value is not equal to any constant, as in the engine
    case kDXOpLess:
        return " < ";
    case kDXOpGreater:
        return " > ";
    case kDXOpLessEqual:
        return " <= ";
    case kDXOpGreaterEqual:
        return " >= ";
    default:
        return nullptr;
    }
}

struct Where {
    const DXExprNode* nodes;
    const DXColumnEntry* columns;
    uint16_t columnCount;
    bool qualify;
    std::vector<VSParameter>& parameters;

    // Node n's text; its operands were made before it, so their numbers lie below its own (the
    // root's copy at 0 excepted).
    DXStatus Text(uint16_t n, uint32_t limit, std::string& out)
    {
        const DXExprNode& node = nodes[n];
        // Each operand is read with its own number as the next limit, so the numbers fall at every
        // step and the recursion ends whatever the array holds: below node 5 may stand node 3, and
        // below that only 1 or 2.
        auto operand = [&](uint32_t k, std::string& text) -> DXStatus {
            uint16_t m = node.operation[k];
            if (m == kDXNoOperand || m == 0 || m >= limit) return kDXUnsupported;
            return Text(m, m, text);
        };
        switch (node.kind) {
        case kDXNodeField: {
            if (node.field >= columnCount) return kDXNoColumn;
            const DXColumnEntry& c = columns[node.field];
            out = (qualify ? Alias(c.table) + "." : std::string()) + VSQuoteName(c.name);
            return kDXOk;
        }
        case kDXNodeConstant: {
            VSParameter p{node.constantType, 0, {}};
            if (node.constantType == kDXValueNumber) {
                p.number = node.number;
            } else if (node.constantType == kDXValueText) {
                // The text is taken by its length, not up to a zero byte.
                p.text.assign(node.string.text ? node.string.text : "", node.string.length);
            } else if (node.constantType == kDXValueDate) {
                // Columns of dates hold ISO text, so the constant is turned into the same form
                // before it is bound: serial 62 becomes 1900-03-01, and 62.5 becomes 1900-03-01
                // 12:00:00.
                p.type = kDXValueText;
                p.text = VSDateText(node.number, kDXTypeDate);
            } else {
                return kDXUnsupported;
            }
            // The operands are made from left to right and each constant is added as its "?" is
            // written, so the nth "?" of the finished text belongs to the nth parameter. Making
            // operand 2 before operand 1 would swap the values.
            parameters.push_back(std::move(p));
            out = "?";
            return kDXOk;
        }
        case kDXNodeOperation:
            break;
        default:
            return kDXUnsupported;
        }
        uint16_t op = node.operation[0];
        std::string a, b;
        if (DXStatus status = operand(1, a)) return status;
        if (op == kDXOpNot) {
            out = "(NOT " + a + ")";
            return kDXOk;
        }
        if (DXStatus status = operand(2, b)) return status;
        if (op == kDXOpAnd || op == kDXOpOr) {
            // The parentheses keep the grouping of the tree. An OR below an AND gives ((x) OR (y))
            // AND (z) in effect; without them SQL would bind the AND first.
            out = "(" + a + (op == kDXOpAnd ? " AND " : " OR ") + b + ")";
        } else if (op == kDXOpLike) {
            // SQL receives a single backslash as the escape character, which makes this a call of
            // like() with three arguments. The right operand is the pattern: 50\% matches the text
            // 50% alone.
            out = "(" + a + " LIKE " + b + " ESCAPE '\\')";
        } else if (const char* word = CompareWord(op)) {
            // COLLATE binds tighter than the comparison and so belongs to the right operand, and
            // an explicit collation on either side decides for both. Thus "ete" equals "Été",
            // while numbers compare as numbers.
            out = "(" + a + word + b + " COLLATE VYN)";
        } else {
            return kDXUnsupported;
        }
        return kDXOk;
    }
};

// Moves column i of the current row into v. What is stored decides the kind of value; the declared
// type only tells whether a number or a text is to be read as a date or time.
void FillValue(VSStatement* s, int i, DXDriverValue& v)
{
    // The block is used again for every row, so the status and text of the previous row must go
    // first.
    v = DXDriverValue{};
    uint8_t declared = s->declared[size_t(i)];
    switch (sqlite3_column_type(s->stmt, i)) {
    case SQLITE_NULL:
        v.status = -2;
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        v.number = sqlite3_column_double(s->stmt, i);
        v.type = VSIsDateType(declared) ? declared : uint8_t(kDXValueNumber);
        return;
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s->stmt, i));
        // A text in a date column that does not parse, such as "unknown", is delivered as plain
        // text instead of failing the row.
        if (VSIsDateType(declared) && VSParseDateText(text, &v.number)) {
            v.type = declared;
            return;
        }
        // The copy lives in the statement, and v.text points into it. The next fetch may overwrite
        // it and closing the statement frees it, so the caller must be done with the text by then.
        s->texts[size_t(i)].assign(text, size_t(sqlite3_column_bytes(s->stmt, i)));
        v.text = s->texts[size_t(i)].c_str();
        v.type = kDXValueText;
        return;
    }
    default:
        v.status = -1;  // a blob has no value the sheet can show
        return;
    }
}

}  // namespace

// Without criteria the text is empty, which selects every row. A failure leaves it empty as well,
// perhaps with some parameters already added, so the status must be checked before the text is
// used. Parameters are appended, not replaced.
DXStatus VSWhere(const DXExprNode* criteria, const DXColumnEntry* columns, uint16_t columnCount, bool qualify,
                 std::string& sql, std::vector<VSParameter>& parameters)
{
    sql.clear();
    if (!criteria) return kDXOk;
    Where where{criteria, columns, columnCount, qualify, parameters};
    std::string text;
    if (DXStatus status = where.Text(0, 0x10000, text)) return status;
    sql = " WHERE " + text;
    return kDXOk;
}

// The argument first is the number of the first "?" of the WHERE text, counted from 1: after two
// other parameters it is 3. SQLite copies the texts, so the vector may be gone before the
// statement runs.
void VSBindParameters(sqlite3_stmt* stmt, const std::vector<VSParameter>& parameters, int first)
{
    for (size_t i = 0; i < parameters.size(); ++i) {
        const VSParameter& p = parameters[i];
        int at = first + int(i);
        if (p.type == kDXValueNumber)
            sqlite3_bind_double(stmt, at, p.number);
        else
            sqlite3_bind_text(stmt, at, p.text.data(), int(p.text.size()), SQLITE_TRANSIENT);
    }
}

// For one table with a criterion the text becomes SELECT t0."Age", t0.rowid FROM "main"."People"
// AS t0 WHERE (t0."Age" > ? COLLATE VYN) ORDER BY t0.rowid. Nothing is read yet: the rows come
// with VSFetchRow.
DXStatus VSSelectOpen(DXConnection* connection, const DXSelect* select, uint32_t, uint32_t, const uint16_t*,
                      void** statement)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    *statement = nullptr;
    return VSGuard([&] {
        if (!select->tableCount || !select->columnCount) return (kDXUnsupported);
        std::vector<std::vector<VSColumnInfo>> declared(select->tableCount);
        std::string from;
        bool view = false;
        for (uint16_t t = 0; t < select->tableCount; ++t) {
            std::string name;
            bool isView = false;
            if (!VSTableName(c, &select->tables[t], name) ||
                !VSTableExists(c, select->tables[t].table, &isView))
                return (kDXNoSuchTable);
            // One view among the tables is enough to do without row ids.
            view |= isView;
            declared[t] = VSTableColumns(c, select->tables[t].table);
            from += (t ? ", " : "") + name + " AS " + Alias(t);
        }
        // The record is held here until release() hands it to the caller, who gives it back
        // through VSSelectClose.
        auto s = std::make_unique<VSStatement>();
        s->kind = VSStatement::kSelect;
        std::string sql = "SELECT ";
        for (uint16_t i = 0; i < select->columnCount; ++i) {
            const DXColumnEntry& col = select->columns[i];
            // This check comes before the table number is used as an index, and it also covers the
            // criteria, whose fields are numbers into the same column list.
            if (col.table >= select->tableCount) return (kDXNoColumn);
            sql += (i ? ", " : "") + Alias(col.table) + "." + VSQuoteName(col.name);
            s->declared.push_back(VSDeclaredType(declared[col.table], col.name));
        }
        // The count leaves out the row id, which therefore stands at index valueCount of the
        // result.
        s->valueCount = select->columnCount;
        // One table: its rows in the order of their ids, with the id, so that the current row can
        // be changed while the select goes on.
        s->withRowid = select->tableCount == 1 && !view;
        if (s->withRowid) sql += ", t0.rowid";
        sql += " FROM " + from;
        std::string where;
        std::vector<VSParameter> parameters;
        if (DXStatus status =
                VSWhere(select->criteria, select->columns, select->columnCount, true, where, parameters))
            return status;
        sql += where;
        if (s->withRowid) sql += " ORDER BY t0.rowid";
        if (DXStatus status = VSBegin(c)) return status;
        if (DXStatus status = VSPrepare(c, sql, &s->stmt)) return status;
        VSBindParameters(s->stmt, parameters, 1);
        // The size is fixed before the first row, so the strings stay in place while the block
        // points to their texts.
        s->texts.resize(s->valueCount);
        *statement = s.release();
        return kDXOk;
    });
}

DXStatus VSTextOpen(DXConnection* connection, const char* text, void** statement, uint32_t,
                    uint32_t* hasResult)
{
    VSConnection* c = VSConnectionOf(connection);
    VSClear(c->error);
    *statement = nullptr;
    *hasResult = 0;
    return VSGuard([&] {
        auto s = std::make_unique<VSStatement>();
        s->kind = VSStatement::kText;
        // The transaction is opened before the text runs, so that a change it makes falls into it.
        if (DXStatus status = VSBegin(c)) return status;
        if (DXStatus status = VSPrepare(c, text ? text : "", &s->stmt)) return status;
        // Only a statement with result columns waits for fetching. An INSERT without them runs
        // right here, while one with a RETURNING clause has columns and runs when its rows are
        // fetched.
        s->hasResult = sqlite3_column_count(s->stmt) > 0;
        if (!s->hasResult) {
            int rc = sqlite3_step(s->stmt);
            if (rc != SQLITE_DONE) return VSStatusOf(c->error, c->db, rc);
        }
        *hasResult = s->hasResult;
        *statement = s.release();
        return kDXOk;
    });
}

// The result borrows the SQLite statement of its text statement, so the two share one position.
// After VSTextFinish or VSTextClose the result must not be started, fetched from or ended.
DXStatus VSTextResult(DXConnection*, void* textStatement, void** statement)
{
    VSStatement* t = StatementOf(textStatement);
    *statement = nullptr;
    if (!t->hasResult) return kDXUnsupported;
    return VSGuard([&] {
        auto s = std::make_unique<VSStatement>();
        s->kind = VSStatement::kTextResult;
        s->stmt = t->stmt;
        s->text = t;
        s->valueCount = uint16_t(sqlite3_column_count(t->stmt));
        // SQLite knows no declared type for an expression such as count(*), and VSColumnOf makes
        // that the text type. Its numbers still arrive as numbers; its texts are just not read as
        // dates.
        for (uint16_t i = 0; i < s->valueCount; ++i)
            s->declared.push_back(VSColumnOf("", sqlite3_column_decltype(t->stmt, i)).type);
        s->texts.resize(s->valueCount);
        *statement = s.release();
        return kDXOk;
    });
}

DXStatus VSBindColumns(DXConnection*, void* statement, const DXColumnEntry*, const uint16_t*,
                       DXValueBlock* block, const DXTableRecord*, const uint8_t*)
{
    VSStatement* s = StatementOf(statement);
    return VSGuard([&] {
        // The array belongs to the block until VSUnbindColumns deletes it.
        block->values = new DXDriverValue[s->valueCount ? s->valueCount : 1]();
        block->count = s->valueCount;
        return kDXOk;
    });
}

DXStatus VSSelectStart(DXConnection*, void* statement)
{
    VSStatement* s = StatementOf(statement);
    // A reset goes back before the first row and keeps the bound parameters, so the same select
    // can run again. Its result only repeats a failure that VSFetchRow has already reported.
    sqlite3_reset(s->stmt);
    s->onRow = false;
    return kDXOk;
}

DXStatus VSFetchRow(DXConnection* connection, void* statement, DXValueBlock* block)
{
    VSConnection* c = VSConnectionOf(connection);
    VSStatement* s = StatementOf(statement);
    VSClear(c->error);
    return VSGuard([&] {
        int rc = sqlite3_step(s->stmt);
        s->onRow = rc == SQLITE_ROW;
        if (rc == SQLITE_DONE) return (kDXEndOfList);
        if (rc != SQLITE_ROW) return VSStatusOf(c->error, c->db, rc);
        // Both counts limit the loop, so a block bound with fewer columns is not overrun.
        for (uint16_t i = 0; i < s->valueCount && i < block->count; ++i) FillValue(s, i, block->values[i]);
        if (s->withRowid) s->rowid = sqlite3_column_int64(s->stmt, s->valueCount);
        return kDXOk;
    });
}

DXStatus VSSelectEnd(DXConnection*, void* statement)
{
    VSStatement* s = StatementOf(statement);
    sqlite3_reset(s->stmt);
    s->onRow = false;
    return kDXOk;
}

DXStatus VSUnbindColumns(DXConnection*, void*, DXValueBlock* block)
{
    delete[] block->values;
    block->values = nullptr;
    block->count = 0;
    return kDXOk;
}

DXStatus VSSelectClose(DXConnection*, void* statement)
{
    VSStatement* s = StatementOf(statement);
    // A text result does not own its statement; finalizing it here would leave the text statement
    // with a dead pointer.
    if (s->kind != VSStatement::kTextResult) sqlite3_finalize(s->stmt);
    delete s;
    return kDXOk;
}

DXStatus VSTextFinish(DXConnection*, void* textStatement)
{
    VSStatement* t = StatementOf(textStatement);
    sqlite3_finalize(t->stmt);
    // VSTextClose finalizes again, which SQLite ignores for a null pointer; without this line it
    // would finalize the same statement twice.
    t->stmt = nullptr;
    return kDXOk;
}

DXStatus VSTextClose(DXConnection*, void* textStatement)
{
    VSStatement* t = StatementOf(textStatement);
    sqlite3_finalize(t->stmt);
    delete t;
    return kDXOk;
}
