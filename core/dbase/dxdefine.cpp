// Table definitions: six-column definition ranges (name, type name, width, three texts) read
// into field descriptors, definitions produced from a worksheet table or an external one (into a
// definition range or straight into descriptors), and the table made from either on the
// connection of the definition, then known under its range name.
#include "core/dbase/dxtree_internal.h"

#include "core/atfunc/atinfoservices.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmsyntax.h"
#include "core/string/cmstring.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Leftmost column in which a definition may start: six columns from 250 end at 250 + 5 = 255, the
// last column that WriteRow accepts.
constexpr uint32_t kMostDefinitionColumn = 250;

// State of the one table definition that can be under way: filled by DXBeginTableDefinition, read
// by DXDescribeTable and DXCreateTable, emptied by DXEndTableDefinition. The connection doubles as
// the mark that a definition has begun, since both readers refuse to work while it is null. The
// words in text point into text.copy, so they last as long as that one allocation.
struct Definition {
    DXNode* connection;
    char* rangeName;
    char* creationText;
    DXParsedText text;
};
Definition gDef;
// The other form of a definition, filled when DXDescribeTable gets no range. It lives apart from
// gDef, so ending a definition leaves it alone and DXFreeDescriptors has to release it.
TKChunkList* gDescriptors = nullptr;  // DXFieldDesc

// Runs a body that may throw and gives back a code: the thrown one if it threw, otherwise the
// body's own result. Entry points wrap their work in it so that a throw reaches the caller as a
// return value.
template <typename Body>
uint32_t Step(Body&& body)
{
    uint32_t result = 0;
    if (TKCaught caught = TKCatch([&] { result = body(); })) return caught.code;
    return result;
}

}  // namespace

TKChunkList* DXDescriptors() { return gDescriptors; }

// The list owns the four texts of each descriptor, so these go first, while the records can still
// be walked, and the list after them. Nulling the pointer makes a second call return at once and
// lets AddDescriptor start a new list.
void DXFreeDescriptors()
{
    if (!gDescriptors) return;
    TKChunkIter it;
    DBChunkIterBegin(gDescriptors, &it);
    while (auto* d = static_cast<DXFieldDesc*>(DBChunkIterNext(&it))) {
        TKMemFree(const_cast<char*>(d->name));
        TKMemFree(const_cast<char*>(d->text1));
        TKMemFree(const_cast<char*>(d->text2));
        TKMemFree(const_cast<char*>(d->text3));
    }
    TKChunkListFree(gDescriptors);
    gDescriptors = nullptr;
}

namespace {

// The list gets a copy of the record but not of its texts. It takes those over, so the caller
// passes texts it has allocated with Copy and must not free them afterwards.
void AddDescriptor(const DXFieldDesc& d)
{
    if (!gDescriptors) gDescriptors = DBNewList(sizeof(DXFieldDesc), 5, DXTreePool());
    TKChunkListAppendCopy(gDescriptors, &d);
}

// Null stays null, which keeps a missing text apart from an empty one: "" gives an allocated empty
// string.
char* Copy(const char* text) { return text ? DBStrDup(DXTreePool(), text) : nullptr; }

// The type codes the driver of a connection offers, and its name of one.
std::vector<uint8_t> Offered(DXNode* node)
{
    const uint8_t* codes = nullptr;
    DXCheck(node->connection->table->TypeCodes(node->connection, &codes), node);
    std::vector<uint8_t> out;
    // A 0 code ends the driver's list, which leaves 0 free to mean "no type" in Lowest and in
    // ReadDefinition.
    for (; codes && *codes; ++codes) out.push_back(*codes);
    return out;
}
const char* TypeName(DXNode* node, uint8_t type)
{
    const char* name = nullptr;
    DXCheck(node->connection->table->TypeName(node->connection, type, &name), node);
    return name;
}
// The lowest offered code from first to last, or 0.
uint8_t Lowest(const std::vector<uint8_t>& offered, uint8_t first, uint8_t last)
{
    // With codes 3, 7 and 5 offered and a range of 4 to 7, 3 is passed over, 7 is taken because
    // best is still 0, and 5 then replaces it.
    uint8_t best = 0;
    for (uint8_t c : offered)
        if (c >= first && c <= last && (!best || c < best)) best = c;
    return best;
}

// The display width of a sheet's column through the worksheet tool, -1 without one.
int32_t ColumnWidth(CMCellAddr cell)
{
    const ATInfoServices* s = ATGetInfoServices();
    ATcSheetRange* range = s->makeRange ? s->makeRange(cell, cell) : nullptr;
    if (!range) return -1;
    TKValue value{};
    int32_t width = -1;
    // A failed read is swallowed and leaves the width at -1, so the caller falls back to measuring
    // texts, and the release below runs either way.
    TKCatch([&] {
        if (range->GetDimProperty(kSHPropColumnWidth, &value) == 0) width = int32_t(value.payload);
    });
    range->Release();
    return width;
}

// Throws when the store reports a code, which abandons the description under way; nothing here
// takes back cells written before that.
void Store(CMCellAddr a, const CMCellView& v)
{
    if (uint32_t rc = CMStoreCellValue(a, &v, '\'', 0)) TKThrow(rc);
}
// A null text is stored as an empty label, not as NA. Where the difference matters the caller
// tests first, as WriteRow does.
void StoreLabel(CMCellAddr a, const char* text)
{
    CMCellView v{};
    v.kind = kCMViewLabel;
    v.text = text ? text : "";
    Store(a, v);
}
void StoreNumber(CMCellAddr a, double x)
{
    CMCellView v{};
    v.kind = kCMViewNumber;
    v.number = x;
    Store(a, v);
}
void StoreNA(CMCellAddr a)
{
    CMCellView v{};
    v.kind = kCMViewNA;
    Store(a, v);
}
void StoreBlank(CMCellAddr a)
{
    CMCellView v{};
    v.kind = kCMViewAbsent;
    Store(a, v);
}

// Write position within a definition range. It holds a pointer to the range, not a copy, so once
// DXDescribeTable has put the normalized range in place, At counts from its corner.
struct Output {
    CMRefRecord* range;
    uint32_t rows = 0;
    CMCellAddr At(uint32_t column) const
    {
        return CMAddrMake(CMAddrColumn(range->first) + column, CMAddrRow(range->first) + rows,
                          CMAddrSheet(range->first));
    }
};

// Writes one field as a row of six cells and moves the position down. Missing texts become NA,
// which DefinitionText later reads back as null. The third text has no source here, so its cell is
// NA each time.
void WriteRow(Output& out, const char* name, const char* typeName, const char* width, double number,
              const char* text1, const char* text2)
{
    // Checked before the first store, so a row that does not fit leaves no cells behind. A range
    // starting at column 251 fails, as 251 + 5 = 256.
    if (CMAddrColumn(out.range->first) + 5 > 255 || CMAddrRow(out.range->first) + out.rows > 65535)
        TKThrow(kDXErrDefinitionWidth);
    StoreLabel(out.At(0), name);
    typeName ? StoreLabel(out.At(1), typeName) : StoreNA(out.At(1));
    // A width label, used for decimals, wins over the number; a number of 0 means the width is
    // unknown and leaves the cell blank, which ReadDefinition takes as 0 again.
    if (width)
        StoreLabel(out.At(2), width);
    else if (number)
        StoreNumber(out.At(2), number);
    else
        StoreBlank(out.At(2));
    text1 ? StoreLabel(out.At(3), text1) : StoreNA(out.At(3));
    text2 ? StoreLabel(out.At(4), text2) : StoreNA(out.At(4));
    StoreNA(out.At(5));
    ++out.rows;
}

const char* LabelAt(CMCellAddr a, CMCellView* v)
{
    CMCellViewAt(a, v);
    return v->kind == kCMViewLabel || v->kind == kCMViewString ? v->text : nullptr;
}

// Takes the first row as field names and the rows below as records, giving one field per column.
// With an output the fields become rows of the definition range, without one they become
// descriptors. Type codes come from what the target's driver offers, because the table will be
// made there.
void DescribeSheet(const CMRefRecord* source, Output* out, DXNode* target)
{
    CMRefRecord r;
    if (CMRefIsNotRange(source) || CMRefResolve(source, &r, 2)) TKThrow(kDXErrSourceNotRange);
    CMRangeNormalize(&r);
    uint32_t header = CMAddrRow(r.first), last = CMAddrRow(r.last), sheet = CMAddrSheet(r.first);
    // One row alone would be headings without records, and the types are derived from the first
    // record.
    if (last == header) TKThrow(kDXErrSourceNotRange);
    std::vector<uint8_t> offered = Offered(target);
    for (uint32_t col = CMAddrColumn(r.first); col <= CMAddrColumn(r.last); ++col) {
        int32_t display = ColumnWidth(CMAddrMake(col, header, sheet));
        if (display == 0) continue;  // a hidden column stays out
        CMCellView v{};
        CMCellAddr first = CMAddrMake(col, header + 1, sheet);
        // The first record alone decides between text and the other types. If it is empty, the
        // column goes the number way even when texts follow further down.
        bool label = LabelAt(first, &v) != nullptr;
        uint8_t type;
        uint32_t width = 0;
        if (label) {
            type = Lowest(offered, kDXTypeText, kDXTypeLongText);
            width = display > 0 ? uint32_t(display) : 0;
            // The width grows to the longest text in bytes: a display width of 12 with a longest
            // entry of 20 gives 20. Cells that hold no text are passed over.
            for (uint32_t row = header + 1; row <= last; ++row) {
                CMCellView cell{};
                if (const char* text = LabelAt(CMAddrMake(col, row, sheet), &cell))
                    width = std::max(width, uint32_t(std::strlen(text)));
            }
        } else {
            uint32_t kind =
                v.kind == kCMViewNumber || v.kind == kCMViewPacked ? DBFormatClass(DBCellFormat(first)) : 0;
            if (kind == 4)
                type = Lowest(offered, kDXTypeDate, kDXTypeDateTime);
            else if (kind == 5)
                type = Lowest(offered, kDXTypeDate, kDXTypeDate) ? uint8_t(kDXTypeDate)
                                                                 : Lowest(offered, kDXTypeTime, kDXTypeTime);
            else
                type = Lowest(offered, kDXTypeNumberFirst, kDXTypeDecimal);
        }
        if (!type) TKThrow(kDXErrNoTypeCode);
        CMCellView head{};
        const char* name = LabelAt(CMAddrMake(col, header, sheet), &head);
        // A column whose heading is not a label yields no field.
        if (!name) continue;
        if (out) {
            WriteRow(*out, name, TypeName(target, type), nullptr, width, nullptr, nullptr);
        } else {
            DXFieldDesc d{};
            d.name = Copy(name);
            d.type = type;
            d.width = uint16_t(width > 0xFFFF ? 0xFFFF : width);
            AddDescriptor(d);
        }
    }
}

// Reads the columns of an existing external table from its driver's catalog and turns each into a
// definition row or a descriptor. The source table's connection is the one questioned, while type
// names come from the target.
void DescribeExternal(const CMRefRecord* source, Output* out, DXNode* target)
{
    DXNode* table = DXTableOfRef(source);
    if (!table) TKThrow(kDXErrNoSuchTable);
    DXNode* node = DXConnectionOf(table);
    // Types marked as specific to a driver mean nothing to another one, so between different
    // drivers they are replaced below by their general class.
    bool otherDriver = DXDriverOf(node) != DXDriverOf(target);
    DXConnection* c = node->connection;
    void* statement = nullptr;
    DXCheck(c->table->StatementOpen(c, &statement), node);
    // Errors are held back so that the statement gets closed on each path out of the loop.
    TKCaught caught = TKCatch([&] {
        DXCheck(c->table->Catalog(c, statement, &table->table), node);
        for (;;) {
            DXStatus status = c->table->Fetch(c, statement, 0);
            if (status == kDXEndOfList) break;
            DXCheck(status, node);
            auto column = [&](uint16_t n) {
                DXColumnValue v{};
                DXCheck(c->table->GetColumn(c, statement, n, &v), node);
                return v;
            };
            DXColumnValue name = column(kDXColName);
            if (name.missing || !name.text || !name.text[0]) continue;
            // The texts are copied into strings at once, so nothing below relies on the driver's
            // buffers lasting through further GetColumn calls.
            std::string nameText = name.text;
            uint8_t type = uint8_t(column(kDXColType).number), kind = type;
            DXCheck(c->table->TypeClass(c, type, &kind), node);
            if ((type & kDXTypeSpecific) && otherDriver) type = kind;
            uint16_t width = column(kDXColWidth).number;
            uint16_t decimals = kind == kDXTypeDecimal ? column(kDXColDecimals).number : 0;
            DXColumnValue t1 = column(kDXColText1), t2 = column(kDXColText2);
            std::string first = t1.missing || !t1.text ? "" : t1.text;
            std::string second = t2.missing || !t2.text ? "" : t2.text;
            if (!out) {
                DXFieldDesc d{};
                d.name = Copy(nameText.c_str());
                d.text1 = t1.missing ? nullptr : Copy(first.c_str());
                d.text2 = t2.missing ? nullptr : Copy(second.c_str());
                d.type = type;
                d.width = width;
                d.decimals = decimals;
                AddDescriptor(d);
                continue;
            }
            // Width and decimals share one cell, for instance "10,2" when the separator is a
            // comma. ParseWidthLabel splits the same form when the definition is read back.
            char label[32];
            std::snprintf(label, sizeof label, "%u%c%u", unsigned(width), FMArgSeparator(),
                          unsigned(decimals));
            WriteRow(*out, nameText.c_str(), TypeName(target, type), kind == kDXTypeDecimal ? label : nullptr,
                     width, t1.missing ? nullptr : first.c_str(), t2.missing ? nullptr : second.c_str());
        }
    });
    DXStatus closed = c->table->StatementClose(c, statement);
    // The error from the loop comes before one from closing, since it is the cause. End of list
    // and no such table are accepted as results of the close.
    if (caught) TKThrow(caught.code);
    if (closed != kDXEndOfList && closed != kDXNoSuchTable) DXCheck(closed, node);
}

// The text of a definition cell: a label, or null when blank or NA; other values are refused.
const char* DefinitionText(CMCellAddr a, CMCellView* v)
{
    CMCellViewAt(a, v);
    if (v->kind == kCMViewAbsent || v->kind == kCMViewBlank || v->kind == kCMViewNA) return nullptr;
    if (v->kind != kCMViewLabel && v->kind != kCMViewString) TKThrow(kDXErrDefinitionCell);
    return v->text;
}

// A width label: digits and blanks, the argument separator, digits and blanks, a digit at least.
bool ParseWidthLabel(const char* text, uint16_t* width, uint16_t* decimals)
{
    // "10,2" with a comma as separator gives 10 and 2, and ",2" gives a width of 0, as strtoul
    // yields 0 without digits. A second separator is neither digit nor blank, so it is refused.
    const char* sep = std::strchr(text, FMArgSeparator());
    if (!sep) return false;
    bool digit = false;
    for (const char* p = text; *p; ++p) {
        if (p == sep) continue;
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (*p != ' ')
            return false;
    }
    if (!digit) return false;
    *width = uint16_t(std::strtoul(text, nullptr, 10));
    *decimals = uint16_t(std::strtoul(sep + 1, nullptr, 10));
    return true;
}

// Turns each row of the range into a field whose texts are allocated here; the caller releases
// them with FreeFields. Columns after the sixth are ignored. A row without a type name is an
// error, so the blank closing row must lie outside the range, as DXDescribeTable arranges.
std::vector<DXFieldDesc> ReadDefinition(const CMRefRecord* definition, DXNode* node)
{
    CMRefRecord r;
    if (CMRefResolve(definition, &r, 2)) TKThrow(kDXErrDefinitionColumns);
    CMRangeNormalize(&r);
    if (CMAddrColumn(r.last) - CMAddrColumn(r.first) + 1 < 6) TKThrow(kDXErrDefinitionColumns);
    std::vector<uint8_t> offered = Offered(node);
    std::vector<DXFieldDesc> out;
    uint32_t col = CMAddrColumn(r.first), sheet = CMAddrSheet(r.first);
    for (uint32_t row = CMAddrRow(r.first); row <= CMAddrRow(r.last); ++row) {
        auto at = [&](uint32_t k) { return CMAddrMake(col + k, row, sheet); };
        DXFieldDesc d{};
        CMCellView v{};
        d.name = Copy(DefinitionText(at(0), &v));
        const char* typeName = DefinitionText(at(1), &v);
        if (!typeName) TKThrow(kDXErrDefinitionCell);
        // The type name is matched against the names of the codes this driver offers, and the
        // first match counts. No match leaves the type 0, which is refused.
        for (uint8_t code : offered) {
            const char* name = TypeName(node, code);
            if (name && CMStrCompare(name, typeName, 0) == 0) {
                d.type = code;
                break;
            }
        }
        if (!d.type) TKThrow(kDXErrDefinitionCell);
        CMCellViewAt(at(2), &v);
        if (v.kind == kCMViewNumber) {
            d.width = uint16_t(v.number);
        } else if (v.kind == kCMViewLabel || v.kind == kCMViewString) {
            // The label form is accepted for decimals alone; other types take a plain number or a
            // blank width.
            if (d.type != kDXTypeDecimal || !ParseWidthLabel(v.text, &d.width, &d.decimals))
                TKThrow(kDXErrDefinitionCell);
        } else if (v.kind != kCMViewAbsent && v.kind != kCMViewBlank) {
            TKThrow(kDXErrDefinitionCell);
        }
        d.text1 = Copy(DefinitionText(at(3), &v));
        d.text2 = Copy(DefinitionText(at(4), &v));
        d.text3 = Copy(DefinitionText(at(5), &v));
        out.push_back(d);
    }
    return out;
}

// For fields from ReadDefinition, which own their texts. Fields copied from the descriptor list
// share theirs with the list and must not come here.
void FreeFields(std::vector<DXFieldDesc>& fields)
{
    for (DXFieldDesc& d : fields) {
        TKMemFree(const_cast<char*>(d.name));
        TKMemFree(const_cast<char*>(d.text1));
        TKMemFree(const_cast<char*>(d.text2));
        TKMemFree(const_cast<char*>(d.text3));
    }
    fields.clear();
}

}  // namespace

// Drops a definition still under way, then ties a new one to the current connection and connect
// text, so later changes of the selection do not affect it.
uint32_t DXBeginTableDefinition(const char* rangeName, const char* creationText)
{
    DXEndTableDefinition();
    return Step([&] {
        if (!gDXCurrentConnection) TKThrow(kDXErrNoDriverLoaded);
        DXParsedText text;
        DXParseConnectText(&text, DXTreePool());
        gDef.text = text;
        gDef.rangeName = Copy(rangeName ? rangeName : "");
        gDef.creationText = Copy(creationText ? creationText : "");
        // Set last: if a copy above throws, the connection stays null and the other functions see
        // no definition.
        gDef.connection = gDXCurrentConnection;
        return 0u;
    });
}

void DXEndTableDefinition()
{
    TKMemFree(gDef.text.copy);
    TKMemFree(gDef.rangeName);
    TKMemFree(gDef.creationText);
    gDef = Definition{};
}

// Describes the source into the given range, or into the descriptor list when there is none. Calls
// without a range add to the list already there.
uint32_t DXDescribeTable(const CMRefRecord* source, CMRefRecord* definition)
{
    return Step([&] {
        if (!gDef.connection) TKThrow(kDXErrNoDefinition);
        if (!source) TKThrow(kDXErrSourceNotRange);
        Output out{definition};
        if (definition) {
            CMRefRecord r;
            if (CMRefResolve(definition, &r, 2)) TKThrow(kDXErrDefinitionColumns);
            CMRangeNormalize(&r);
            if (CMAddrColumn(r.first) > kMostDefinitionColumn) TKThrow(kDXErrDefinitionWidth);
            *definition = r;
        }
        // A name that stands for an external table is described from its catalog; other sources
        // are treated as worksheet ranges.
        const CMRefRecord* target = CMRefDeref(source);
        if (target && CMRefKind(target) == kCMRefAnalysisName)
            DescribeExternal(source, definition ? &out : nullptr, gDef.connection);
        else
            DescribeSheet(source, definition ? &out : nullptr, gDef.connection);
        if (definition) {
            // A blank row closes the definition, and the range holds one row per field.
            for (uint32_t k = 0; k < 6; ++k) StoreBlank(out.At(k));
            // After three fields the range covers three rows, leaving out the blank one. With no
            // fields it still covers one row, since a range cannot be empty.
            uint32_t rows = out.rows ? out.rows : 1;
            definition->last =
                CMAddrMake(CMAddrColumn(definition->first) + 5, CMAddrRow(definition->first) + rows - 1,
                           CMAddrSheet(definition->first));
        }
        return 0u;
    });
}

// Makes the table from the definition range or, without one, from the descriptors, then registers
// it under the range name. Once a definition has begun, success and failure alike end it and free
// the descriptors, so a retry starts again with DXBeginTableDefinition.
uint32_t DXCreateTable(const CMRefRecord* definition)
{
    if (!gDef.connection) return kDXErrNoDefinition;
    DXNode* node = gDef.connection;
    // Kept outside the step so that its texts can still be freed after a failure.
    std::vector<DXFieldDesc> fields;
    uint32_t result = Step([&] {
        if (!(node->caps[kDXCapCreate] & 0x80)) TKThrow(kDXErrCannotCreate);
        if (definition) {
            fields = ReadDefinition(definition, node);
        } else {
            if (!gDescriptors) TKThrow(kDXErrNoDescriptors);
            TKChunkIter it;
            DBChunkIterBegin(gDescriptors, &it);
            while (auto* d = static_cast<DXFieldDesc*>(DBChunkIterNext(&it))) fields.push_back(*d);
        }
        // From the making on, a failure takes back what the connection did.
        TKCaught failed = TKCatch([&] {
            DXTableRecord record{gDef.text.owner, gDef.text.table, nullptr, 0};
            DXConnection* c = node->connection;
            node->pending = true;
            DXCheck(
                c->table->CreateTable(c, &record, uint16_t(fields.size()), fields.data(), gDef.creationText),
                node);
            DBConnCommitOrDefer(node);
            // The selection may have moved since the definition began, so the definition's
            // connection is made current again before the table is put to use.
            gDXCurrentConnection = node;
            DXUseTableNode(gDef.rangeName, gDef.text);
        });
        if (failed) {
            // A failure of the rollback is swallowed so that the caller gets the code of the first
            // error.
            TKCatch([&] { DBConnRollback(node); });
            TKThrow(failed.code);
        }
        return 0u;
    });
    // Fields taken from the descriptors are shallow copies whose texts DXFreeDescriptors releases
    // below; freeing them here too would free them twice.
    if (definition) FreeFields(fields);
    DXEndTableDefinition();
    DXFreeDescriptors();
    return result;
}
