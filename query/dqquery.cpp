// A query table: bound to its definition, named by it, refreshed into its output block, and its
// "Query" trait's methods and properties by id.
#include "query/dqtool.h"

#include "query/dcl_internal.h"
#include "resources/querystringids.h"

#include "cellengine/cerange.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmref.h"
#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The room for one field name or table text, with its terminator; ListValue adds two characters
// for a sort key's mark.
constexpr uint32_t kTextRoom = 790;
constexpr size_t kCriteriaTextLimit = 65536;  // the largest criteria text read back
constexpr uint32_t kSqlRoom = 3072;

// Raises the error, and the code after a call relies on not being reached: FillTable, for example,
// has no result to report a failure with.
void Refuse(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// Accepts a value of any type, so number arguments can be tested with it too; TextArg adds the
// check for text.
bool Given(const TKValue* args, uint32_t count, uint32_t at)
{
    return at < count && !(args[at].flags & (kTKValMissing | kTKValEmpty));
}

// A missing, blank or non-text argument comes back as an empty text and never as null, so callers
// can look at the first character straight away.
const char* TextArg(const TKValue* args, uint32_t count, uint32_t at)
{
    return Given(args, count, at) && args[at].type == kTKValText ? TKValueText(&args[at]) : "";
}

// A table text as the definition keeps it: a name of the document by its range name, any
// other text (a range address) as its table text.
void FillTable(DCLTableEntry* t, const char* text)
{
    char parts[2 * kTextRoom];
    const char *file = nullptr, *table = nullptr;
    if (uint32_t rc = DQSplitTableName(text, parts, &file, &table, nullptr, sizeof parts)) Refuse(rc);
    if (file) std::snprintf(t->fileText, sizeof t->fileText, "%s", file);
    // The lengths are compared with "less than" so that the terminator fits, and length + 1 copies
    // it along. A text known as a name but too long for the range name falls through to the table
    // text, and one too long for that as well is refused.
    size_t length = std::strlen(table);
    if (length < kDCLRangeNameRoom && CMNameLookup(table, uint32_t(length), 0))
        std::memcpy(t->rangeName, table, length + 1);
    else if (length < kDCLTableTextRoom)
        std::memcpy(t->tableText, table, length + 1);
    else
        Refuse(kDCLErrTextRoom);
}

// The text of a table record: its range name, else its table text.
const char* TableText(const DCLTableEntry* t) { return t->rangeName[0] ? t->rangeName : t->tableText; }

// A text of the tool's language module.
std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

// Reads one option of the selected definition; a failure to read it is raised, not taken as off.
bool Flag(DCLContext* c, uint32_t bit)
{
    uint8_t on = 0;
    DQACheck(c, DCLGetOption(c, bit, &on));
    return on != 0;
}

// A name in the engine's own writing: compiled and turned back into text; the "+" that the
// text gains is dropped unless it marked a formula already. 0 or the DCL code.
uint32_t OwnWriting(DCLContext* c, const char* name, char* text, uint32_t room)
{
    // The block only has to last for this round trip from text to formula and back.
    std::vector<FMCode> block(kFMCodeBuffer);
    uint32_t length = 0;
    if (uint32_t rc = DCLCompile(c, block.data(), &length, name, 0)) return DQAStatusCode(c, rc);
    uint32_t size = room;
    uint32_t rc = DCLDecompile(c, text, &size, 0, block.data());
    DCLFreeCompiled(c, block.data());
    if (rc) return DQAStatusCode(c, rc);
    // Moving strlen(text) bytes from the second character takes the terminator along: "+Price" has
    // six, which are "Price" and its end.
    if (name[0] != '+' && text[0] == '+') std::memmove(text, text + 1, std::strlen(text));
    return 0;
}

// A field by name: its name in form 1, then form 0, compared case-blind; a computed field out
// of the output only when computed fields are accepted. kDQErrNoSuchField, or the DCL code.
uint32_t FindField(DCLContext* c, const char* name, DCLFieldEntry** out, bool acceptComputed, bool compile)
{
    // With a join filter set, the name is always brought into the engine's own writing first, even
    // when the caller did not ask for compiling.
    uint32_t join = 0;
    DCLGetJoinFilter(c, &join);
    char written[kTextRoom];
    if (compile || join) {
        if (uint32_t rc = OwnWriting(c, name, written, sizeof written)) return rc;
        name = written;
    }
    uint32_t count = 0;
    DCLFieldEntry** fields = nullptr;
    if (uint32_t rc = DCLGetFields(c, &count, &fields)) return DQAStatusCode(c, rc);
    // The form is the outer loop, so a match in form 1 on the last field wins over a match in form
    // 0 on the first. Within one form the earliest field wins.
    for (uint32_t form : {1u, 0u})
        for (uint32_t i = 0; i < count; ++i) {
            DCLFieldEntry* f = fields[i];
            const bool away = f->flags & (kDCLFieldHidden | kDCLFieldDeleted);
            if (!acceptComputed && (f->flags & kDCLFieldComputed) && away) continue;
            char text[kTextRoom];
            // A field whose name cannot be read is passed over, and its error cleared, rather than
            // ending the search.
            if (DQAStatusCode(c, DCLGetFieldName(c, f, text, sizeof text, form))) continue;
            if (strcasecmp(text, name) == 0) return *out = f, 0;
        }
    return kDQErrNoSuchField;
}

}  // namespace

// A missing output comes back as a code, which callers use to skip the query; only Select can
// raise here.
uint32_t DQOutputReference(DQcQuery* query, CMRefRecord* out)
{
    DCLContext* c = query->Select();
    return DQAStatusCode(c, DCLGetOutputRange(c, out));
}

// Selects the query first, because FindField works on whichever definition the engine has
// selected.
uint32_t DQFindField(DQcQuery* query, const char* name, DCLFieldEntry** out, uint32_t acceptComputed,
                     uint32_t compile)
{
    return FindField(query->Select(), name, out, acceptComputed != 0, compile != 0);
}

uint32_t DQIsComputedField(DQcQuery*, DCLFieldEntry* field)
{
    return (field->flags & kDCLFieldComputed) ? 1 : 0;
}

DQcQuery::DQcQuery(DatabaseTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(owningTool), owner, kTKModeBase), tool(owningTool)
{
    classTag = "DQQy";
    TKConstructed(this, mode);
}

// The file is set before DCLNewQuery, so the new definition is made with the document's file
// current. definitionMode then stays on until the first successful refresh, and changes made in
// that time do not fill the output.
void DQcQuery::Hook()
{
    DCLContext* c = tool->context;
    CLcFolder* folder = Document();
    tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    DQACheck(c, DCLNewQuery(c));
    DQACheck(c, DCLGetCurrentQuery(c, &definition));
    definitionMode = true;
    // The tool's options are the new definition's.
    const uint32_t bits = tool->options.bits;
    DQACheck(c, DCLSetUniqueRecords(c, (bits & kDQAOptUniqueRecords) != 0));
    DQACheck(c, DCLSetAllowsUpdates(c, (bits & kDQAOptAllowUpdates) != 0, 0));
    DQACheck(c, DCLSetSampleCriteria(c, (bits & kDQAOptSampleCriteria) != 0));
    DQACheck(c, DCLSetAutoRefresh(c, (bits & kDQAOptAutoRefresh) != 0));
    DQACheck(c, DCLSetOption10(c, (bits & kDQAOptAutoConnect) != 0));
    DQACheck(c, DCLSetRecordsLimited(c, (bits & kDQAOptLimitRecords) != 0));
}

// A detached query has no definition and removes nothing. Otherwise the definition must be
// selected before it can be removed, and failures are only noted, since a destructor has nobody to
// raise them to.
DQcQuery::~DQcQuery()
{
    FreeCatalog();
    DCLContext* c = tool->context;
    if (definition && c && DCLSelectQuery(c, definition) == 0)
        DQAStatusCode(c, DCLRemoveQuery(c, definition, 3));
}

// The engine's part goes first, with mode 1, and definition is kept: the destructor still needs it
// for its own removal with mode 3.
void DQcQuery::UndoableDelete()
{
    if (definition) {
        DCLContext* c = Select();
        DQACheck(c, DCLRemoveQuery(c, definition, 1));
    }
    TKcDSet::UndoableDelete();
}

// The trait id leads to the member part and the class id to the query itself, so the two results
// must not be exchanged.
void* DQcQuery::CastTo(TKClassId id)
{
    if (id == kDQTraitQuery) return static_cast<TKcMemberIface*>(&part);
    if (id == kDQcQueryId) return this;
    return TKcDSet::CastTo(id);
}

// Walks up the owners to the nearest folder; null when the query hangs under none.
CLcFolder* DQcQuery::Document()
{
    for (TKcNRoot* at = owner; at; at = at->owner)
        if (CLcFolder* folder = TKCastTo<CLcFolder>(at, kCLcFolderId)) return folder;
    return nullptr;
}

// The engine works on one selected definition and one current file at a time, so each entry into
// the query passes through here first. A query without a definition, such as a detached one, is
// refused.
DCLContext* DQcQuery::Select()
{
    DCLContext* c = tool->context;
    if (!definition) TKReportError(kDCLErrNoQuery, nullptr, nullptr, nullptr, 0, 0);
    CLcFolder* folder = Document();
    tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    DQACheck(c, DCLSelectQuery(c, definition));
    return c;
}

// The engine holds the name while there is a definition; the member called name is the copy Detach
// leaves and also serves when the engine cannot answer. A small buffer gets a shortened name.
void DQcQuery::GetName(char* buffer, size_t size)
{
    if (!size) return;
    const char* text = name;
    if (definition && DCLGetQueryName(tool->context, definition, &text)) text = name;
    std::snprintf(buffer, size, "%s", text ? text : "");
}

// Takes 1 to kDQNameRoom - 1 characters and checks them before touching the engine. Whether the
// name is free is not looked at here; NewQuery does that.
void DQcQuery::SetName(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length < 1 || length >= kDQNameRoom) Refuse(kDQErrBadName);
    DCLContext* c = Select();
    DQACheck(c, DCLRenameQuery(c, text));
}

void DQcQuery::GetTypeName(char* buffer, size_t size) { std::snprintf(buffer, size, "Query"); }

// The index belongs to the manager that owns the query; a query under any other owner has none.
TKcNameIndex* DQcQuery::GetNameIndex()
{
    DQcDBMgr* manager = TKCastTo<DQcDBMgr>(owner, kDQcDBMgrId);
    return manager ? manager->GetNameIndex() : nullptr;
}

// While updates are allowed, the output holds records under edit and a plain refresh is refused.
// SetAllowsUpdates passes true to fill the output for editing through DCLModifyExtract.
// definitionMode ends only after the extract worked, so a failed first refresh leaves the query in
// it.
void DQcQuery::Refresh(bool updating)
{
    DCLContext* c = Select();
    const bool allows = Flag(c, kDCLAllowsUpdates);
    if (allows && !updating) Refuse(kDQErrUpdates);
    DQACheck(c, allows ? DCLModifyExtract(c) : DCLExtract(c, 0));
    definitionMode = false;
}

// The name has to be copied while the definition can still be asked; afterwards GetName answers
// from the copy.
void DQcQuery::Detach()
{
    GetName(name, sizeof name);
    definition = nullptr;
}

// Both corners count as inside. Without an output, or with one that does not resolve, the answer
// is false, but a missing definition is still raised by Select.
bool DQcQuery::OutputHolds(uint32_t sheet, uint32_t row, uint32_t column)
{
    DCLContext* c = Select();
    CMRefRecord output{}, block{};
    if (DQAStatusCode(c, DCLGetOutputRange(c, &output)) || CMRefResolve(&output, &block, 0)) return false;
    return sheet >= CMAddrSheet(block.first) && sheet <= CMAddrSheet(block.last) &&
           row >= CMAddrRow(block.first) && row <= CMAddrRow(block.last) &&
           column >= CMAddrColumn(block.first) && column <= CMAddrColumn(block.last);
}

namespace {

// The query's part of the trait's members.
class Members {
public:
    // Made anew for each call; its constructor selects the query, and the methods below all rely
    // on that selection.
    explicit Members(DQcQuery* query) : q_(query), c_(query->Select()) {}

    // Computed fields that are out of the output are accepted as well, so a field can be named in
    // order to be put back.
    DCLFieldEntry* Field(const char* name)
    {
        DCLFieldEntry* f = nullptr;
        if (uint32_t code = FindField(c_, name, &f, true, false)) Refuse(code);
        return f;
    }

    // Running off the end means the definition has no tables and gives null; other codes are
    // raised.
    DCLTableEntry* FirstTable()
    {
        DCLTableEntry* first = nullptr;
        uint32_t rc = DCLFirstTable(c_, &first);
        if (rc != kDCLEndOfData) DQACheck(c_, rc);
        return first;
    }

    // Called before anything is changed, so that a refusal leaves the definition as it was.
    void NotWhileUpdating()
    {
        if (Flag(c_, kDCLAllowsUpdates)) Refuse(kDQErrUpdates);
    }

    // After an option or criteria change: the output again when the query refreshes itself.
    void AutoRefresh()
    {
        // Nothing runs before the first refresh, with the option off, or without an output table;
        // a missing output is not an error here.
        DCLTableEntry* output = nullptr;
        if (q_->definitionMode || !Flag(c_, kDCLAutoRefresh)) return;
        if (DQAStatusCode(c_, DCLGetOutputTable(c_, &output))) return;
        DQACheck(c_, DCLExtract(c_, 0));
    }

    void SetBaseSourceTable(const char* text)
    {
        if (!*text) Refuse(kDQErrNoSource);
        DCLTableEntry t{};
        FillTable(&t, text);
        uint32_t rc = DCLSetFirstTable(c_, &t, nullptr);
        // The engine takes a first table only while it has none. When it has tables already, the
        // first one is replaced; that reason must be read before DQAStatusCode takes the failed
        // attempt's error away.
        if (rc && c_->lastError.explicitCode == kDCLHasTables) {
            DQAStatusCode(c_, rc);
            DQACheck(c_, DCLReplaceTable(c_, &t, FirstTable()));
            if (!q_->definitionMode) q_->Refresh();
        } else {
            DQACheck(c_, rc);
        }
        DefaultRecordsLimit();
    }

    // With limiting off, the limit the tool gives the first table's kind; a limit below the
    // unlimited value also turns limiting on.
    void DefaultRecordsLimit()
    {
        if (Flag(c_, kDCLRecordsLimited)) return;
        DCLTableEntry* first = FirstTable();
        const DQAOptions& o = q_->tool->options;
        // A table of kind kCMRefAnalysisName counts as external, any other as one on a sheet. When
        // the tool's value for the kind is kDCLNoRecordsLimit, limiting stays off.
        uint32_t limit = first->kind == kCMRefAnalysisName ? o.externalLimit : o.onSheetLimit;
        DQACheck(c_, DCLSetRecordsLimitMax(c_, limit));
        if (limit != kDCLNoRecordsLimit) DQACheck(c_, DCLSetRecordsLimited(c_, 1));
    }

    // Criteria text becomes the filter: its names are the fields, its values matched as
    // values; an empty text takes the filter away.
    void SetCriteria(const char* text)
    {
        uint32_t matrix = 0;
        if (*text)
            if (uint32_t rc = DBEvalText(c_, DCLFieldCallback, text, kDCLFilterTag, &matrix)) Refuse(rc);
        if (uint32_t rc = DCLSetFilter(c_, matrix)) {
            // The engine takes the matrix over only when the call works; after a refusal it is
            // still ours to delete.
            if (matrix) DQC_DeleteMatrix(&matrix);
            DQACheck(c_, rc);
        }
        AutoRefresh();
        VRDNotifyPropertyChanged(kDQPropSQL);
    }

    // The filter or the join filter in the criteria language; a text that outgrows its room
    // is written again in a larger one rather than cut.
    void CriteriaText(uint32_t which, TKValue* value)
    {
        std::vector<char> text(1024);
        uint32_t rc = 0;
        // The room grows from 1024 to 4096, 16384 and 65536 characters. A text that does not fit
        // the last size either is refused with the text-room code.
        while ((rc = DQCriteriaText(c_, text.data(), uint32_t(text.size()), which, 1)) == kDCLErrTextRoom &&
               text.size() < kCriteriaTextLimit)
            text.resize(text.size() * 4);
        if (rc) Refuse(rc);
        TKValueSetString(value, text.data(), 0);
    }

    void SetOutputLocation(const char* text)
    {
        if (!*text) Refuse(kDQErrNoLocation);
        DCLTableEntry t{};
        FillTable(&t, text);
        CMRefRecord found{}, block{};
        // The lookup runs on a copy that writes into found; t gets the reference only once the
        // location is known to exist.
        DCLTableEntry probe = t;
        probe.reference = &found;
        if (!DCLFindTable(&probe) || CMRefResolve(&found, &block, 0)) Refuse(kDQErrNoLocation);
        t.reference = &found;
        DQACheck(c_, DCLSetOutputTable(c_, &t, 0));
        const uint32_t width = CMAddrColumn(block.last) - CMAddrColumn(block.first) + 1;
        const uint32_t height = CMAddrRow(block.last) - CMAddrRow(block.first) + 1;
        // A single cell only marks where the output starts, so no field is hidden and no limit
        // set.
        if (width * height == 1) return;
        // A block of its own size keeps the fields it has room for and the records below them.
        uint32_t count = 0;
        DCLFieldEntry** all = nullptr;
        DQACheck(c_, DCLGetFields(c_, &count, &all));
        // One entry more than there are fields, so the list has storage even when there are none.
        std::vector<DCLFieldEntry*> shown(count + 1);
        DQACheck(c_, DCLListFields(c_, 1, shown.data(), &count));
        // With a block three columns wide and five rows high, the fields from the fourth on are
        // hidden and the limit becomes 4, the first row being kept for the field names. A block
        // one row high sets no limit.
        for (uint32_t k = width; k < count; ++k)
            if (shown[k]) DQACheck(c_, DCLHideField(c_, shown[k]));
        if (height > 1) {
            DQACheck(c_, DCLSetRecordsLimited(c_, 1));
            DQACheck(c_, DCLSetRecordsLimitMax(c_, height - 1));
        }
    }

    // A position alone is not enough: a hidden or deleted field may still have one, so both marks
    // are checked too.
    static bool InOutput(const DCLFieldEntry* f)
    {
        return f->outputPosition && !(f->flags & (kDCLFieldHidden | kDCLFieldDeleted));
    }

    // The fields a selector of DCLListFields takes, in their order.
    std::vector<DCLFieldEntry*> List(uint32_t selector)
    {
        uint32_t count = 0;
        DCLFieldEntry** all = nullptr;
        DQACheck(c_, DCLGetFields(c_, &count, &all));
        // The list is made one larger than the field count and starts out as nulls, so the places
        // the engine leaves unused can be erased afterwards.
        std::vector<DCLFieldEntry*> out(count + 1, nullptr);
        DQACheck(c_, DCLListFields(c_, selector, out.data(), &count));
        std::erase(out, nullptr);
        return out;
    }

    std::vector<DCLFieldEntry*> AllFields()
    {
        uint32_t count = 0;
        DCLFieldEntry** all = nullptr;
        DQACheck(c_, DCLGetFields(c_, &count, &all));
        // A copy of the engine's pointer array, so callers can add, hide or delete fields while
        // they walk it.
        return std::vector<DCLFieldEntry*>(all, all + count);
    }

    // A field list as the scripts see it: each field's name, a sort key's with ";" and its
    // direction letter; a select list without fields holds one empty text.
    void ListValue(uint32_t id, TKValue* value)
    {
        std::vector<DCLFieldEntry*> fields;
        // The selectors pair up: 1 and 3 are fields in and out of the output, 2 and 4 sorted and
        // unsorted ones, 5 and 6 those with and without an aggregate. Any other id lists all
        // fields.
        switch (id) {
        case kDQPropSelectFields:
            fields = List(1);
            break;
        case kDQPropSortedFields:
            fields = List(2);
            break;
        case kDQPropNotSelectFields:
            fields = List(3);
            break;
        case kDQPropNotSortedFields:
            fields = List(4);
            break;
        case kDQPropAggregateFields:
            fields = List(5);
            break;
        case kDQPropNotAggregateFields:
            fields = List(6);
            break;
        default:
            fields = AllFields();
            break;
        }
        auto* names = new TKCollection(0, 0);
        for (DCLFieldEntry* f : fields) {
            char text[kTextRoom + 2];
            DQACheck(c_, DCLGetFieldName(c_, f, text, kTextRoom, 1));
            // The limit of 3 covers the semicolon, the letter and the terminator, which is why the
            // buffer is two longer than a name may be. A descending key on Amount reads
            // "Amount;D".
            if (id == kDQPropSortedFields)
                std::snprintf(text + std::strlen(text), 3, ";%c", f->sortDirection);
            TKCollectionAdd(names, text, 0, kTKItemOwnsName, 0);
        }
        if (names->Count() == 0 && id == kDQPropSelectFields)
            TKCollectionAdd(names, "", 0, kTKItemOwnsName, 0);
        TKValueSet(value, reinterpret_cast<uintptr_t>(names),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
    }

    // What a field-list change starts from: every field's output place, the current field and
    // the sort keys in key order.
    struct Layout {
        // Indexed like AllFields, with 0 for a field that was out of the output.
        std::vector<uint32_t> positions;
        uint32_t current = 0;
        std::vector<std::pair<DCLFieldEntry*, char>> keys;
    };

    Layout SaveLayout()
    {
        Layout saved;
        // The sort keys are kept as field pointers, but the places by index, so this order must
        // match the one Restore reads.
        for (DCLFieldEntry* f : AllFields()) saved.positions.push_back(InOutput(f) ? f->outputPosition : 0);
        DQACheck(c_, DCLGetCurrentField(c_, &saved.current));
        for (DCLFieldEntry* f : List(2)) saved.keys.emplace_back(f, f->sortDirection);
        return saved;
    }

    // The saved layout back: what should be out goes out first, so that the places given
    // afterwards are not shifted again. Runs after a failure, so it reports nothing.
    void Restore(const Layout& saved)
    {
        std::vector<DCLFieldEntry*> fields;
        // Without the field list nothing can be put back, and the caller's first error matters
        // more than this one.
        if (TKCatch([&] { fields = AllFields(); })) return;
        // A field added after the layout was saved has an index past its end and counts as out, so
        // a new computed field is taken out again.
        auto place = [&](size_t i) { return i < saved.positions.size() ? saved.positions[i] : 0; };
        for (size_t i = 0; i < fields.size(); ++i) {
            DCLFieldEntry* f = fields[i];
            // Only fields that were out before and are now shown or marked deleted need work in
            // this pass.
            if (place(i) || !(InOutput(f) || (f->flags & kDCLFieldDeleted))) continue;
            DQAStatusCode(c_, DCLHideField(c_, f));
            DQAStatusCode(c_, DCLRestoreField(c_, f));
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!place(i)) continue;
            DQAStatusCode(c_, DCLRestoreField(c_, fields[i]));
            DQAStatusCode(c_, DCLSetFieldPosition(c_, fields[i], place(i)));
        }
        // All present keys go before the saved ones are set, so that old and new key numbers do
        // not mix. The saved keys are then numbered from 1.
        for (DCLFieldEntry* f : fields)
            if (f->flags & kDCLFieldSortKey) DQAStatusCode(c_, DCLSetSortKey(c_, f, 0, 0));
        for (size_t k = 0; k < saved.keys.size(); ++k)
            DQAStatusCode(c_, DCLSetSortKey(c_, saved.keys[k].first, saved.keys[k].second, uint32_t(k + 1)));
        DQAStatusCode(c_, DCLSetCurrentField(c_, saved.current));
    }

    // A change kept: its deleted fields become plain hidden ones.
    void Drop()
    {
        // Hiding and then restoring takes the deleted mark away and leaves the field out of the
        // output. This waits until the change is certain, since Restore has to be able to undo it
        // before that.
        for (DCLFieldEntry* f : AllFields())
            if (f->flags & kDCLFieldDeleted) {
                DQACheck(c_, DCLHideField(c_, f));
                DQACheck(c_, DCLRestoreField(c_, f));
            }
    }

    // The output fitted to the fields and refreshed: 0 or the code.
    uint32_t Refit() { return DQAStatusCode(c_, DCLExtract(c_, 1)); }

    // A change of the field list: kept when it and the refresh after it work; otherwise the
    // layout of before comes back, shown again, and the error goes on.
    template <typename Change>
    void ChangeFields(Change&& change)
    {
        // The layout is taken before the change runs, and the change is caught, so every failure
        // after this point passes through Restore.
        Layout saved = SaveLayout();
        TKCaught failed = TKCatch(change);
        // Before the first refresh there is no output to fit, so the change alone decides.
        uint32_t refresh = failed || q_->definitionMode ? 0 : Refit();
        if (!failed && !refresh) {
            Drop();
            VRDNotifyPropertyChanged(kDQPropSQL);
            VRDNotifyPropertyChanged(kDQPropSelectFields);
            return;
        }
        Restore(saved);
        if (!q_->definitionMode) Refit();
        // An error from the change was raised once already and is thrown on as it is; a failed
        // refresh is so far only a code and gets reported here.
        if (failed) TKThrow(failed.code);
        Refuse(refresh);
    }

    void AddSelectField(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        // The second field is the one to go in front of; without it the new field goes to the end.
        // Both names are looked up before ChangeFields, so a wrong name costs no restore and no
        // refresh.
        DCLFieldEntry* before = Given(args, count, 1) ? Field(TextArg(args, count, 1)) : nullptr;
        if (InOutput(f)) Refuse(kDQErrInOutput);
        ChangeFields([&] { DQACheck(c_, DCLShowField(c_, f, before)); });
    }

    // Out of the output and marked deleted. The last field stays, and the sort key goes, unless
    // the caller puts fields back in (a select list, which keeps the keys of what comes back).
    void TakeOut(DCLFieldEntry* f, bool single)
    {
        if (!InOutput(f)) Refuse(kDQErrNotInOutput);
        // The count is read from the engine at each removal, so the test for the last field sees
        // the removals made just before.
        uint32_t shown = 0;
        DQACheck(c_, DCLGetOutputFieldCount(c_, &shown));
        if (single && shown <= 1) Refuse(kDQErrOnlyField);
        if (single && (f->flags & kDCLFieldSortKey)) DQACheck(c_, DCLSetSortKey(c_, f, 0, 0));
        // Used for ordinary fields as well: it marks the field deleted, and Drop or Restore
        // settles that mark when the change ends.
        DQACheck(c_, DCLDeleteComputedField(c_, f));
    }

    void RemoveSelectField(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        ChangeFields([&] { TakeOut(f, true); });
    }

    // The output becomes the fields of the list, in its order.
    void SetSelectFields(const TKValue* value)
    {
        NotWhileUpdating();
        // The dispatcher has made the value a list (a text of names split at each ";").
        auto* names =
            value->type == kTKValCollection ? reinterpret_cast<TKCollection*>(value->payload) : nullptr;
        // An output without fields is not allowed, so an empty list is refused before anything is
        // taken out.
        if (!names || names->Count() == 0) Refuse(kDQErrEmptyList);
        ChangeFields([&] {
            // The old fields all go first, even the last one, so that each name below is appended
            // and the output follows the list's order.
            for (DCLFieldEntry* f : List(1)) TakeOut(f, false);
            // A name that is no field is a formula of a new computed field.
            for (uint32_t i = 0; i < names->Count(); ++i) {
                const char* name = TKCollectionGetName(names, int32_t(i));
                DCLFieldEntry* f = nullptr;
                // A name given twice is shown once, because the second time its field is already
                // in the output. With fields Name and Price, the list "Name;Name;Price*2" gives
                // Name and a computed field "+Price*2".
                uint32_t code = FindField(c_, name, &f, true, false);
                if (code == kDQErrNoSuchField)
                    AddComputed(name, "");
                else if (code)
                    Refuse(code);
                else if (!InOutput(f))
                    DQACheck(c_, DCLShowField(c_, f, nullptr));
            }
            // Done last, when it is known which fields came back: those keep their sort keys, the
            // others lose them.
            for (DCLFieldEntry* f : AllFields())
                if (!InOutput(f) && (f->flags & kDCLFieldSortKey)) DQACheck(c_, DCLSetSortKey(c_, f, 0, 0));
        });
    }

    // A formula as a new field at the end of the output, its display text as its alias.
    void AddComputed(const char* formula, const char* display)
    {
        std::string text = formula;
        // The leading plus makes the engine read the text as a formula: "Price*2" becomes
        // "+Price*2", and "+Price" stays as it is.
        if (text.empty() || text[0] != '+') text.insert(0, "+");
        DCLFieldEntry* f = nullptr;
        DQACheck(c_, DCLAddComputedField(c_, text.c_str(), nullptr, &f));
        if (*display) DQACheck(c_, DCLSetFieldAlias(c_, f, display, !q_->definitionMode));
    }

    void CreateComputedField(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        // Without a second argument the display text is empty and the field gets no alias.
        AddComputed(TextArg(args, count, 0), TextArg(args, count, 1));
        if (!q_->definitionMode)
            if (uint32_t rc = Refit()) Refuse(rc);
        VRDNotifyPropertyChanged(kDQPropSQL);
        VRDNotifyPropertyChanged(kDQPropSelectFields);
    }

    // Taken out of the output as RemoveSelectField does, also when it is out already.
    void DeleteComputedField(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        // For a field that is already out the change does nothing, yet the refresh and the notices
        // still follow.
        ChangeFields([&] {
            if (InOutput(f)) TakeOut(f, true);
        });
    }

    // The aggregate of a type: 256 none, 257 to 264 a function over the field.
    void FieldAggregateType(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        const uint32_t type = Given(args, count, 1) ? uint32_t(TKValueLong(&args[1])) : 0;
        // Types 262 to 264 are the functions of 258 to 260 again.
        static constexpr uint32_t kFunction[] = {0, 1, 4, 3, 2, 1, 4, 3};
        // The range check must come before the table is used; a missing type was read as 0 and is
        // refused here too.
        if (type < 256 || type > 264) Refuse(kDQErrAggregateType);
        if (type == 256) {
            DQACheck(c_, DCLClearFieldAggregate(c_, f));
        } else {
            char name[kTextRoom];
            DQACheck(c_, DCLGetFieldName(c_, f, name, sizeof name, 1));
            // The aggregate is set as text, put together from the resources' opening, function
            // name and brackets around the field's name in form 1.
            std::string text = Text(kDQTextAggregateStart) +
                               Text(kDQTextAggregateFunctions + kFunction[type - 257]) +
                               Text(kDQTextAggregateOpen) + name + Text(kDQTextAggregateClose);
            DQACheck(c_, DCLSetFieldAggregate(c_, f, text.c_str()));
        }
        // An alias that fitted the field before its aggregate changed is cleared, also when the
        // aggregate is taken away.
        DQACheck(c_, DCLSetFieldAlias(c_, f, nullptr, 0));
        AutoRefresh();
        VRDNotifyPropertyChanged(kDQPropSQL);
        VRDNotifyPropertyChanged(kDQPropSelectFields);
    }

    void ResetFieldAggregates()
    {
        NotWhileUpdating();
        // List returns its own vector, so clearing an aggregate does not disturb the walk.
        for (DCLFieldEntry* f : List(5)) {
            DQACheck(c_, DCLClearFieldAggregate(c_, f));
            DQACheck(c_, DCLSetFieldAlias(c_, f, nullptr, 0));
        }
        AutoRefresh();
        VRDNotifyPropertyChanged(kDQPropSQL);
        VRDNotifyPropertyChanged(kDQPropSelectFields);
    }

    // The keys are gathered completely before the first is set, so a wrong field name in the third
    // pair changes nothing.
    void SortData(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        std::vector<std::pair<DCLFieldEntry*, char>> keys;
        bool omitted = false;
        for (uint32_t pair = 0; pair < 3; ++pair) {
            bool field = Given(args, count, 2 * pair), direction = Given(args, count, 2 * pair + 1);
            // A pair must be whole and no pair may follow an empty one: a first and a third pair
            // without a second are refused.
            if (field != direction || (field && omitted)) Refuse(kDQErrHalfPair);
            if (!field) {
                omitted = true;
                continue;
            }
            // Only 1 means descending; any other number sorts ascending.
            char letter = TKValueLong(&args[2 * pair + 1]) == 1 ? 'D' : 'A';
            keys.emplace_back(Field(TextArg(args, count, 2 * pair)), letter);
        }
        for (size_t k = 0; k < keys.size(); ++k)
            DQACheck(c_, DCLSetSortKey(c_, keys[k].first, keys[k].second, uint32_t(k + 1)));
        // The records already in the output are sorted where they stand, without a new extract.
        DQACheck(c_, DCLSortOutput(c_));
    }

    void DefineSortKey(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        uint32_t key = Given(args, count, 1) ? uint32_t(TKValueLong(&args[1])) : 0;
        uint32_t flags = 0;
        DQACheck(c_, DCLGetFieldFlags(c_, f, &flags));
        // Key 0 takes the field's key away, and for a field that has none there is nothing to do.
        if (key == 0 && !(flags & kDCLFieldSortKey)) return;
        char letter = Given(args, count, 2) && TKValueLong(&args[2]) == 1 ? 'D' : 'A';
        // A removal passes 0 as the letter too. The output is not sorted or extracted here, so the
        // new key shows at the next refresh.
        DQACheck(c_, DCLSetSortKey(c_, f, key ? letter : 0, key));
    }

    void SortReset()
    {
        NotWhileUpdating();
        uint32_t count = 0;
        DCLFieldEntry** fields = nullptr;
        DQACheck(c_, DCLGetFields(c_, &count, &fields));
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t flags = 0;
            DQACheck(c_, DCLGetFieldFlags(c_, fields[i], &flags));
            if (flags & kDCLFieldSortKey) DQACheck(c_, DCLSetSortKey(c_, fields[i], 0, 0));
        }
        // Runs regardless of the auto-refresh option: the records come back in the order they have
        // without keys.
        DQACheck(c_, DCLExtract(c_, 0));
    }

    // Allowing updates extracts the records for editing in the output at once.
    void SetAllowsUpdates(bool on)
    {
        // Setting the present state again must not extract, since that would replace records under
        // edit.
        if (on == Flag(c_, kDCLAllowsUpdates)) return;
        if (on) {
            uint32_t run = 0;
            // Turning updates on is refused for a limited query whose low run flag is set, and for
            // one with sort keys. Turning them off needs neither check.
            DQACheck(c_, DCLGetRunFlags(c_, &run));
            if (Flag(c_, kDCLRecordsLimited) && (run & 1)) Refuse(kDQErrLimitHit);
            if (Flag(c_, kDCLHasSortKeys)) Refuse(kDQErrSortedUpdates);
        }
        DQACheck(c_, DCLSetAllowsUpdates(c_, on, 1));
        // The true tells Refresh that the updates just allowed are wanted.
        if (on) q_->Refresh(true);
    }

    // The records edited in the output written back to the one source table, updates no longer
    // allowed, the output extracted again.
    void Update()
    {
        if (!Flag(c_, kDCLAllowsUpdates)) Refuse(kDQErrNotUpdating);
        // The allowance ends before the checks that follow, so a refusal further down also leaves
        // updates off.
        DQACheck(c_, DCLSetAllowsUpdates(c_, 0, 0));
        uint32_t tables = 0, can = 0;
        DQACheck(c_, DCLGetTableCount(c_, &tables));
        if (tables != 1) Refuse(kDQErrUpdateTables);
        if (DQAStatusCode(c_, DCLCanUpdate(c_, &can)) || !can) Refuse(kDQErrCannotUpdate);
        // The edited records are written back before the extract, which would otherwise replace
        // them in the output.
        DQACheck(c_, DCLModifyReplace(c_));
        DQACheck(c_, DCLExtract(c_, 0));
    }

    // Mode 1 limits the records found, to the limit when one is given; nothing when it is so.
    void SetRecordsLimitMax(const TKValue* args, uint32_t count)
    {
        // Any mode other than 1, or none, turns limiting off, and a limit given with it is
        // ignored.
        const uint32_t on = Given(args, count, 0) && TKValueLong(&args[0]) == 1;
        const bool given = Given(args, count, 1);
        const uint32_t limit = given ? uint32_t(TKValueLong(&args[1])) : 0;
        uint32_t now = 0;
        DQACheck(c_, DCLGetRecordsLimitMax(c_, &now));
        // With limiting on at 100, a call with 1 and 100 changes nothing and runs no refresh; a
        // call with 1 and 200 sets the new limit and refreshes.
        if (on == Flag(c_, kDCLRecordsLimited) && (!on || !given || limit == now)) return;
        DQACheck(c_, DCLSetRecordsLimited(c_, on));
        if (on && given) DQACheck(c_, DCLSetRecordsLimitMax(c_, limit));
        AutoRefresh();
    }

    // The query table's current field, or null when it has none or it is gone.
    DCLFieldEntry* CurrentField()
    {
        // The query keeps the field's handle and not a pointer, so a field that has gone is simply
        // not found. Handle 0 means none was chosen.
        for (DCLFieldEntry* f : AllFields())
            if (q_->currentField && f->handle == q_->currentField) return f;
        return nullptr;
    }

    void GetCurrField(TKValue* value)
    {
        char text[kDQTextRoom] = {};
        if (DCLFieldEntry* f = CurrentField()) DQACheck(c_, DCLGetFieldName(c_, f, text, sizeof text, 1));
        TKValueSetString(value, text, 0);
    }

    // The field under the cell pointer, else the first field, else none.
    void GetCursorField(TKValue* value)
    {
        DCLFieldEntry* f = nullptr;
        // A pointer outside the output is not an error: its code is cleared and the first field
        // stands in.
        if (DQAStatusCode(c_, DCLFieldAtCursor(c_, &f)) || !f) {
            std::vector<DCLFieldEntry*> all = AllFields();
            f = all.empty() ? nullptr : all.front();
        }
        char text[kDQTextRoom] = {};
        if (f) DQACheck(c_, DCLGetFieldName(c_, f, text, sizeof text, 1));
        TKValueSetString(value, text, 0);
    }

    void SetCurrField(const TKValue* value)
    {
        const char* text = value->type == kTKValText ? TKValueText(value) : "";
        // An empty or non-text value clears the choice; an unknown name is refused and the old
        // choice stays.
        q_->currentField = *text ? Field(text)->handle : 0;
    }

    // A new range object on the output block, or on the current field's column of it.
    void OutputRangeObject(TKValue* value)
    {
        // Without a place for the result no range object is made, since nobody would hold it.
        if (!value) return;
        CMRefRecord output{}, block{};
        DQACheck(c_, DCLGetOutputRange(c_, &output));
        CLcFolder* folder = q_->Document();
        if (CMRefResolve(&output, &block, 0) || !folder) Refuse(kDCLErrNotFound);
        uint16_t extent[6] = {uint16_t(CMAddrColumn(block.first)), uint16_t(CMAddrRow(block.first)),
                              uint16_t(CMAddrSheet(block.first)),  uint16_t(CMAddrColumn(block.last)),
                              uint16_t(CMAddrRow(block.last)),     uint16_t(CMAddrSheet(block.last))};
        uint32_t position = 0;
        if (DCLFieldEntry* f = CurrentField()) DQACheck(c_, DCLGetFieldPosition(c_, f, &position));
        // Positions count from 1. For a block that starts at column 2, the field at position 3
        // gives 2 + 3 - 1 = 4, and both ends take that column. Position 0, for no current field or
        // one out of the output, leaves the whole block.
        if (position) extent[0] = extent[3] = uint16_t(extent[0] + position - 1);
        CEcRefHolder holder;
        holder.SetFromExtent(extent, folder->record);
        RGcRange* range = CENewRangeObject(folder, &holder);
        if (!range) Refuse(kDCLErrNoMemory);
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
    }

    // An input table as its text: its file text when it lies in another file than the
    // current one, then its range name, else its table text.
    std::string SourceText(const DCLTableEntry* t)
    {
        uint16_t current = 0;
        DQACheck(c_, DCLGetCurrentFile(c_, &current, nullptr, 0));
        // A table with neither text cannot be named and is refused instead of giving an empty
        // source.
        if (!t->rangeName[0] && !t->tableText[0]) Refuse(kDCLErrNotFound);
        return std::string(t->fileId != current ? t->fileText : "") + TableText(t);
    }

    // False once an external input table is not connected.
    bool ExternalTablesConnected()
    {
        for (DCLTableEntry* t = FirstTable(); t; t = t->next)
            if (t->kind == kCMRefAnalysisName && !t->reference) return false;
        return true;
    }

    void Alias(const TKValue* args, uint32_t count)
    {
        NotWhileUpdating();
        DQACheck(c_, DCLSetFieldAlias(c_, Field(TextArg(args, count, 0)), TextArg(args, count, 1), 1));
    }

    void GetAlias(const TKValue* args, uint32_t count, TKValue* value)
    {
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        uint32_t flags = 0;
        const char* alias = nullptr;
        DQACheck(c_, DCLGetFieldFlags(c_, f, &flags));
        // The alias is asked for only when the field has one; otherwise the answer is an empty
        // text and no error.
        if (flags & kDCLFieldAliased) DQACheck(c_, DCLGetFieldAlias(c_, f, &alias));
        TKValueClear(value);
        TKValueSetString(value, alias ? alias : "", 0);
    }

    // An example value of the field as criteria would compare it.
    void ExampleValue(const TKValue* args, uint32_t count, TKValue* value)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        char text[kDCLValueRoom] = {};
        DQACheck(c_, DCLGetFieldSample(c_, f, text, sizeof text));
        // The old value is cleared only after the sample was read, so a failure leaves the
        // caller's value alone.
        TKValueClear(value);
        TKValueSetString(value, text, 0);
    }

    // The field's distinct values as a list; none gives an empty list.
    void Values(const TKValue* args, uint32_t count, TKValue* value)
    {
        NotWhileUpdating();
        DCLFieldEntry* f = Field(TextArg(args, count, 0));
        std::vector<std::string> values;
        char text[kDCLValueRoom];
        uint32_t rc = DCLFirstValue(c_, f, text, sizeof text);
        // The end-of-data code comes together with the last value, so that one is added before the
        // loop ends; kDCLNoMoreItems brings no value. Three values arrive as 0, 0 and end-of-data.
        while (rc == 0 || rc == kDCLEndOfData) {
            values.emplace_back(text);
            if (rc == kDCLEndOfData) break;
            rc = DCLNextValue(c_, 0, text, sizeof text);
        }
        // Only a code that is neither of the two normal endings is raised, and this happens before
        // the list is made, so nothing is left over.
        if (rc != kDCLEndOfData && rc != kDCLNoMoreItems) DQACheck(c_, rc);
        DQAStatusCode(c_, rc);  // the end mark of the walk taken away
        auto* names = new TKCollection(0, 0);
        for (const std::string& v : values) TKCollectionAdd(names, v.c_str(), 0, kTKItemOwnsName, 0);
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(names),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
    }

    // The SQL text of the definition as the user reads it.
    void SqlText(TKValue* value)
    {
        char sql[kSqlRoom];
        if (uint32_t rc = DQSQLText(c_, sql, sizeof sql)) Refuse(rc);
        // The converted text may need more bytes than the original, so there is room for three per
        // character and a terminator: 3 * 3072 + 1 = 9217.
        std::vector<char> shown(3 * sizeof sql + 1);
        if (!CMStrConvert(shown.data(), uint32_t(shown.size()), sql, -1)) Refuse(kDCLErrTextRoom);
        TKValueSetString(value, shown.data(), 0);
    }

    void Get(uint32_t id, TKValue* value)
    {
        // Leaves before the clear, so the caller's value goes back exactly as it came in.
        if (id == kDQPropHasQueryTable) return;
        TKValueClear(value);
        switch (id) {
        case kDQPropBaseSourceTable: {
            uint32_t count = 0;
            DQACheck(c_, DCLGetTableCount(c_, &count));
            // The table count is read first, because SourceText needs a table and FirstTable gives
            // null when there is none.
            TKValueSetString(value, count ? SourceText(FirstTable()).c_str() : "", 0);
            return;
        }
        case kDQPropOutputLocation: {
            DCLTableEntry* output = nullptr;
            uint32_t rc = DCLGetOutputTable(c_, &output);
            // The output entry may only be read when the call worked. A query without an output
            // answers with an empty text, and the error is then cleared.
            TKValueSetString(value, rc ? "" : TableText(output), 0);
            if (rc) DQAStatusCode(c_, rc);
            return;
        }
        case kDQPropRecordsLimitMax: {
            uint32_t limit = 0;
            DQACheck(c_, DCLGetRecordsLimitMax(c_, &limit));
            TKValueSet(value, limit, kTKValLong);
            return;
        }
        case kDQPropSelectFields:
        case kDQPropSortedFields:
        case kDQPropNotSelectFields:
        case kDQPropNotSortedFields:
        case kDQPropAggregateFields:
        case kDQPropNotAggregateFields:
        case kDQPropAllFields:
            return ListValue(id, value);
        case kDQPropExtTableConnected:
            TKValueSet(value, ExternalTablesConnected(), kTKValBool);
            return;
        case kDQPropSQL:
            return SqlText(value);
        case kDQPropJoinedSourceTables:
            return q_->InputTableNames(value);
        case kDQPropCurrField:
            return GetCurrField(value);
        case kDQPropCurrentField:
            return GetCursorField(value);
        case kDQPropCriteria:
        case kDQPropJoinCriteria:
            return CriteriaText(id == kDQPropCriteria ? kDCLFilterTag : kDCLJoinTag, value);
        case kDQPropFilter:
        case kDQPropJoinFilter: {
            // The filter's matrix handle goes out as a plain number, and 0 means there is no
            // filter. Its text is read through the criteria properties.
            uint32_t matrix = 0;
            DQACheck(c_, id == kDQPropFilter ? DCLGetFilter(c_, &matrix) : DCLGetJoinFilter(c_, &matrix));
            TKValueSet(value, matrix, kTKValLong);
            return;
        }
        default:
            // What is left are the yes/no properties, each found through OptionOf.
            TKValueSet(value, Flag(c_, OptionOf(id)), kTKValBool);
            return;
        }
    }

    // The guard against changes during updates stands in the single cases and not at the top,
    // because AllowsUpdates itself and the current field must stay settable then.
    void Set(uint32_t id, const TKValue* value)
    {
        switch (id) {
        case kDQPropBaseSourceTable:
            NotWhileUpdating();
            return SetBaseSourceTable(value->type == kTKValText ? TKValueText(value) : "");
        case kDQPropOutputLocation:
            return SetOutputLocation(value->type == kTKValText ? TKValueText(value) : "");
        case kDQPropSelectFields:
            return SetSelectFields(value);
        case kDQPropCriteria:
            return SetCriteria(value->type == kTKValText ? TKValueText(value) : "");
        case kDQPropAllowsUpdates:
            return SetAllowsUpdates(value->payload != 0);
        case kDQPropSampleCriteria:
            DQACheck(c_, DCLSetSampleCriteria(c_, value->payload != 0));
            return;
        case kDQPropHasQueryTable:
            return;
        case kDQPropCurrField:
            return SetCurrField(value);
        case kDQPropFilter:
            // Takes a matrix handle as it is, without the refresh and the notice that setting the
            // criteria as text brings.
            DQACheck(c_, DCLSetFilter(c_, uint32_t(TKValueLong(value))));
            return;
        case kDQPropJoinFilter:
            DQACheck(c_, DCLSetJoinFilter(c_, uint32_t(TKValueLong(value))));
            return;
        case kDQPropRecordsLimitMax: {
            NotWhileUpdating();
            uint32_t limit = uint32_t(TKValueLong(value)), now = 0;
            DQACheck(c_, DCLGetRecordsLimitMax(c_, &now));
            if (limit == now) return;
            DQACheck(c_, DCLSetRecordsLimitMax(c_, limit));
            // A new limit matters to the output only while limiting is on.
            if (Flag(c_, kDCLRecordsLimited)) AutoRefresh();
            return;
        }
        default: {
            NotWhileUpdating();
            uint32_t on = value->payload != 0;
            // Setting an option to the value it has ends here, without a refresh.
            if (on == Flag(c_, OptionOf(id))) return;
            if (id == kDQPropUniqueRecords) DQACheck(c_, DCLSetUniqueRecords(c_, on));
            if (id == kDQPropAutoRefresh) DQACheck(c_, DCLSetAutoRefresh(c_, on));
            if (id == kDQPropRecordsLimited) DQACheck(c_, DCLSetRecordsLimited(c_, on));
            // Turning auto-refresh on extracts at once, also before the first refresh, where
            // AutoRefresh would do nothing.
            if (id == kDQPropAutoRefresh && on) {
                DQACheck(c_, DCLExtract(c_, 0));
                return;
            }
            AutoRefresh();
            return;
        }
        }
    }

private:
    static uint32_t OptionOf(uint32_t id)
    {
        switch (id) {
        case kDQPropAllowsUpdates:
            return kDCLAllowsUpdates;
        case kDQPropUniqueRecords:
            return kDCLUnique;
        case kDQPropAutoRefresh:
            return kDCLAutoRefresh;
        case kDQPropSampleCriteria:
            return kDCLSampleCriteria;
        // Every id without a case reads as the records-limited option, so a new yes/no property
        // needs its case here.
        default:
            return kDCLRecordsLimited;
        }
    }

    // The query gives its own state, such as definitionMode and the current field; the context is
    // the tool's, with this query selected.
    DQcQuery* q_;
    DCLContext* c_;
};

}  // namespace

void DQcQuery::Part::Invoke(TKMemberCall& call)
{
    // Built before the reason is looked at, so the query is selected for every kind of call, and
    // one without a definition is refused at once.
    Members m(query_);
    if (call.reason == kTKCallGet) return m.Get(call.id, call.value);
    if (call.reason == kTKCallSet) return m.Set(call.id, call.value);
    switch (call.id) {
    case kDQMethodRefresh:
        // Goes to the query itself with updating left false, so a script's refresh is refused
        // while updates are allowed.
        return query_->Refresh();
    case kDQMethodAddSelectField:
        return m.AddSelectField(call.args, call.count);
    case kDQMethodRemoveSelectField:
        return m.RemoveSelectField(call.args, call.count);
    case kDQMethodFieldAlias:
        return m.Alias(call.args, call.count);
    case kDQMethodSortDefineKey:
        return m.DefineSortKey(call.args, call.count);
    case kDQMethodSortReset:
        return m.SortReset();
    case kDQMethodSortData:
        return m.SortData(call.args, call.count);
    case kDQMethodCreateComputedField:
        return m.CreateComputedField(call.args, call.count);
    case kDQMethodDeleteComputedField:
        return m.DeleteComputedField(call.args, call.count);
    case kDQMethodFieldAggregateType:
        return m.FieldAggregateType(call.args, call.count);
    case kDQMethodResetFieldAggregates:
        return m.ResetFieldAggregates();
    case kDQMethodGetFieldAlias:
        return m.GetAlias(call.args, call.count, call.value);
    case kDQMethodFieldExampleValue:
        return m.ExampleValue(call.args, call.count, call.value);
    case kDQMethodFieldValues:
        return m.Values(call.args, call.count, call.value);
    case kDQMethodUpdate:
        return m.Update();
    case kDQMethodSetRecordsLimitMax:
        return m.SetRecordsLimitMax(call.args, call.count);
    case kDQMethodGetQuerySHRange:
        return m.OutputRangeObject(call.value);
    case kDQMethodCopySQLToClipboard:
        if (uint32_t rc = DQSQLToClipboard(query_->Select())) Refuse(rc);
        return;
    default:
        return;
    }
}
