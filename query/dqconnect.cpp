// The database connection object: requests built from the methods' arguments, the driver
// layer's connection steps run on them, tables used and dropped, commands and SQL sent, pending
// work committed or rolled back; its "DBConnect" members by id.
#include "query/dqconnect.h"

#include "query/dqtool.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cmnames.h"
#include "core/dbase/dbase.h"
#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"
#include "framework/kernel/tkchunk.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"

#include <string.h>
#include <strings.h>

namespace {

void Report(uint32_t code)
{
    if (code == kDXErrMessageShown) TKThrow(code);
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
}

// A step's result: 0 goes on; 2 (nothing given for it) is a missing argument.
void Check(uint32_t rc)
{
    if (rc == kDXAskUser) Report(kDQErrConnectArgument);
    if (rc) Report(rc);
}

bool Given(const TKValue* args, uint32_t count, uint32_t at)
{
    return at < count && !(args[at].flags & (kTKValMissing | kTKValEmpty)) && args[at].type == kTKValText;
}

std::string Text(const TKValue* args, uint32_t count, uint32_t at)
{
    return Given(args, count, at) ? TKValueText(&args[at]) : "";
}

RGcRange* RangeArg(const TKValue* args, uint32_t count, uint32_t at)
{
    if (at >= count) return nullptr;
    bool object = args[at].type == kTKValObject || args[at].type == kTKValIdentity;
    return object ? RGRangeOf(reinterpret_cast<TKcObject*>(args[at].payload)) : nullptr;
}

// The label cells of the range, joined in cell order (by rows, then columns, of each sheet).
std::string LabelsOf(RGcRange* range)
{
    uint16_t e[6];
    std::string text;
    if (range->holder.GetExtent(e, kRGFlagNormalised)) return text;
    for (uint16_t sheet = e[2]; sheet <= e[5]; ++sheet)
        for (uint32_t row = e[1]; row <= e[4]; ++row)
            for (uint32_t column = e[0]; column <= e[3]; ++column) {
                CECellValue v{};
                CEGetCellValueRecord(range->Record(), uint16_t(row), uint16_t(column), sheet, nullptr, &v, 0);
                if ((v.kind & ~kCEValueFromFormula) == kCEValueString && v.payload.text)
                    text += v.payload.text;
            }
    return text;
}

void Wipe(std::string& secret)
{
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// A credential property set: a null value is ignored; the old text is wiped before the new one
// takes its place, so that no copy of a password stays behind in freed memory.
void Store(std::string& credential, const TKValue* value)
{
    if (value->type != kTKValText || (value->flags & (kTKValMissing | kTKValEmpty))) return;
    Wipe(credential);
    if (const char* text = TKValueText(value)) credential = text;
}

constexpr uint32_t kConnectTextRoom = 973;  // the selection's prefix fits in it

// The argument places of a request's texts, kNone where the method has none.
constexpr uint32_t kNone = ~0u;
struct Places {
    uint32_t driver, driverUser, driverPassword, database, databaseUser, databasePassword, owner, table,
        range;
};
constexpr Places kConnectPlaces{0, 1, 2, 4, 5, 6, 7, 8, 9};
constexpr Places kTablePlaces{0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr Places kDeletePlaces{0, 1, 2, 3, 4, 5, 6, 7, kNone};
constexpr Places kCommandPlaces{0, 1, 2, 4, 5, 6, kNone, kNone, kNone};

// A credential argument, when given, takes the stored one's place; the old text is wiped.
void Replace(std::string& credential, const TKValue* args, uint32_t count, uint32_t at)
{
    if (!Given(args, count, at)) return;
    Wipe(credential);
    credential = Text(args, count, at);
}

// A table to describe: the external table's own record, else the range's cells (into cells);
// null for neither.
const CMRefRecord* SourceOf(RGcRange* range, CMRefRecord* cells)
{
    if (const CMRefRecord* table = DQExternalTableOf(range)) return table;
    return DQRangeCells(range, cells) ? cells : nullptr;
}

}  // namespace

DQcDatabaseConnection::DQcDatabaseConnection(TKcNRoot* owner, uint16_t mode) : TKcDSet(0, owner, kTKModeBase)
{
    classTag = "DQCn";
    TKConstructed(this, mode);
}

DQcDatabaseConnection::~DQcDatabaseConnection()
{
    Wipe(driverPassword);
    Wipe(databasePassword);
}

void* DQcDatabaseConnection::CastTo(TKClassId id)
{
    if (id == kDQTraitDBConnect) return static_cast<TKcMemberIface*>(&part);
    if (id == kDQcDatabaseConnectionId) return this;
    return TKcDSet::CastTo(id);
}

bool DQcDatabaseConnection::Request(bool creating, DQRequestGoal goal)
{
    prompt = kDQPromptNone;
    Check(DXSetConnectText(connectText.c_str()));
    if (uint32_t rc = DXSelectDriver(); rc == kDXAskUser)
        return false;
    else if (rc)
        Report(kDQErrDriverUnknown);
    Check(DXLookUpDriver());
    // Scripts that make tables or send commands are not asked: the open itself then fails.
    const bool ask = level != kDQLevelCreateFromDefinition && level != kDQLevelSendCommand;
    auto asks = [&](uint32_t state) {
        prompt = state;
        return false;
    };
    if (!driverUser.empty()) Check(DXSetDriverUserId(driverUser.c_str()));
    if (!driverPassword.empty()) Check(DXSetDriverPassword(driverPassword.c_str()));
    if (ask && DXDriverNeedsUserId() && driverUser.empty()) return asks(kDQPromptDriverUserId);
    if (ask && DXDriverNeedsPassword() && driverPassword.empty()) return asks(kDQPromptDriverPassword);
    Wipe(driverPassword);
    Check(DXOpenDriver());
    prompt = kDQPromptDriverLoaded;
    if (DXSelectDatabase() == kDXAskUser) return false;
    Check(DXLookUpDatabase());
    if (!databaseUser.empty()) Check(DXSetDatabaseUserId(databaseUser.c_str()));
    if (!databasePassword.empty()) Check(DXSetDatabasePassword(databasePassword.c_str()));
    if (ask && DXDatabaseNeedsUserId() && databaseUser.empty()) return asks(kDQPromptDatabaseUserId);
    if (ask && DXDatabaseNeedsPassword() && databasePassword.empty()) return asks(kDQPromptDatabasePassword);
    Wipe(databasePassword);
    Check(DXOpenDatabase());
    prompt = kDQPromptConnected;
    if (goal == kDQGoalDatabase) return true;
    if (DXSelectTableLevel() == kDXAskUser) return false;
    uint32_t exists = 0;
    Check(DXTableExists(&exists));
    if (creating && exists) Report(kDQErrTableExists);
    if (!creating && !exists) Report(kDQErrTableMissing);
    prompt = kDQPromptTableFound;
    if (goal == kDQGoalTable) return true;
    if (rangeName.empty()) {
        char proposed[16] = {};
        Check(DXProposeRangeName(proposed));
        rangeName = proposed;
        return true;
    }
    Check(DXCheckNewName(rangeName.c_str()));
    if (creating) {
        Check(DXBeginTableDefinition(rangeName.c_str(), ""));
        prompt = kDQPromptDefinitionStarted;
    }
    return true;
}

void DQcDatabaseConnection::Require(bool creating, DQRequestGoal goal)
{
    if (!Request(creating, goal)) Report(kDQErrConnectArgument);
}

namespace {

// The connect text, credentials and range name of a request from the method's arguments.
void Build(DQcDatabaseConnection& c, const TKValue* args, uint32_t count, const Places& at, uint32_t missing)
{
    const std::string driver = Text(args, count, at.driver), database = Text(args, count, at.database),
                      owner = Text(args, count, at.owner), table = Text(args, count, at.table);
    if (driver.empty() || database.empty()) Report(kDQErrConnectArgument);
    if (at.table != kNone && table.empty()) Report(missing);
    c.connectText = driver + " " + database;
    if (at.table != kNone) c.connectText += (owner.empty() ? "" : " " + owner) + " " + table;
    Replace(c.driverUser, args, count, at.driverUser);
    Replace(c.driverPassword, args, count, at.driverPassword);
    Replace(c.databaseUser, args, count, at.databaseUser);
    Replace(c.databasePassword, args, count, at.databasePassword);
    if (at.range != kNone) c.rangeName = Given(args, count, at.range) ? Text(args, count, at.range) : table;
}

}  // namespace

// Connect (driver, driver user, driver password, -, database, database user, database
// password, owner, table, range name): the table known under the range name, else its own.
void DQcDatabaseConnection::Connect(const TKValue* args, uint32_t count)
{
    Build(*this, args, count, kConnectPlaces, kDQErrConnectArgument);
    Require(false, kDQGoalRangeName);
    Check(DXUseTable(rangeName.c_str()));
}

// CreateTable (driver, driver user, driver password, database, database user, database
// password, owner, table, range name, -, definition or model range): at the level that makes
// tables from definitions the range is a definition, else a table whose fields are copied.
void DQcDatabaseConnection::CreateTable(const TKValue* args, uint32_t count)
{
    const bool fromDefinition = level == kDQLevelCreateFromDefinition;
    Build(*this, args, count, kTablePlaces,
          fromDefinition ? uint32_t(kDXErrNoDefinition) : kDQErrConnectArgument);
    CMRefRecord cells{};
    const CMRefRecord* source = SourceOf(RangeArg(args, count, 10), &cells);
    if (!source) Report(kDXErrSourceNotRange);
    Require(true, kDQGoalRangeName);  // the table's definition begun for its range name
    level = kDQLevelDefinitionUnderWay;
    if (!fromDefinition) Check(DXDescribeTable(source, nullptr));
    Check(DXCreateTable(fromDefinition ? source : nullptr));
}

// CreateDefinition (source range, target range): the definition of the source's table written
// into the target, both then kept as the document's reserved definition ranges.
void DQcDatabaseConnection::CreateDefinition(const TKValue* args, uint32_t count)
{
    RGcRange* source = RangeArg(args, count, 0);
    RGcRange* target = RangeArg(args, count, 1);
    CMRefRecord cells{}, into{};
    const CMRefRecord* from = SourceOf(source, &cells);
    if (!from || !DQRangeCells(target, &into)) Report(kDXErrSourceNotRange);
    Check(DXDescribeTable(from, &into));
    CLcFolder* doc = DQActiveFolder(this);
    if (!doc) return;
    TKSetById(doc, 0, kDQPresetExternalUseDef, const_cast<TKValue*>(&args[0]), kTKCallQuiet);
    TKSetById(doc, 0, kDQPresetExternalCreateDef, const_cast<TKValue*>(&args[1]), kTKCallQuiet);
}

// DeleteTable (driver, driver user, driver password, database, database user, database
// password, owner, table): the table found is dropped from its database.
void DQcDatabaseConnection::DeleteTable(const TKValue* args, uint32_t count)
{
    DXEndTableDefinition();
    Build(*this, args, count, kDeletePlaces, kDQErrConnectArgument);
    level = kDQLevelDeleteTable;
    Require(false, kDQGoalTable);
    Check(DXDropTable());
}

// SendCommand (driver, driver user, driver password, -, database, database user, database
// password, command text): the text goes to the database as the user gave it.
void DQcDatabaseConnection::SendCommand(const TKValue* args, uint32_t count)
{
    if (!Given(args, count, 7)) Report(kDQErrConnectArgument);
    Build(*this, args, count, kCommandPlaces, kDQErrConnectArgument);
    command = Text(args, count, 7);
    level = kDQLevelSendCommand;
    Require(false, kDQGoalDatabase);
    Check(DXExecute(command.c_str()));
}

void DQcDatabaseConnection::SetConnectText(const char* text)
{
    if (text && *text) {
        connectText = text;
        const DQRequestGoal goal = level == kDQLevelSendCommand ? kDQGoalDatabase
                                   : level == kDQLevelConnectOnly || level == kDQLevelDeleteTable
                                       ? kDQGoalTable
                                       : kDQGoalRangeName;
        Request(level == kDQLevelCreateFromDefinition, goal);
        return;
    }
    Wipe(driverUser);
    Wipe(driverPassword);
    Wipe(databaseUser);
    Wipe(databasePassword);
    connectText.clear();
    rangeName.clear();
    const uint32_t rc = DXCheckConfiguration();
    char prefix[kConnectTextRoom] = {};
    char* cursor = prefix;
    DXAppendSelectionPrefix(0, &cursor, sizeof prefix, 0);
    connectText = prefix;
    if (rc) Report(rc);
    prompt = kDQPromptNone;
}

// SendSQL (external table, SQL text or range of label cells, output range, result cell).
void DQcDatabaseConnection::SendSQL(const TKValue* args, uint32_t count)
{
    CMRefRecord* table = DQExternalTableOf(RangeArg(args, count, 0));
    if (!table) Report(kDQErrNotExternalTable);
    std::string sql;
    if (Given(args, count, 1))
        sql = TKValueText(&args[1]);
    else if (RGcRange* cells = RangeArg(args, count, 1))
        sql = LabelsOf(cells);
    else
        Report(kDQErrConnectArgument);
    CMRefRecord output{};
    RGcRange* outputRange = RangeArg(args, count, 2);
    const bool hasOutput = outputRange && outputRange->holder.Reference() &&
                           CMRefResolve(outputRange->holder.Reference(), &output, 0) == 0;
    CMRefRecord* inputs[] = {table, nullptr};
    DBQuery request{};
    request.inputs = inputs;
    request.output = hasOutput ? &output : nullptr;
    request.criteriaKind = kDBCriteriaText;
    request.criteriaText = sql.c_str();
    request.driverWord = 2;
    const uint32_t rc = DBRunQueryOp(kDBQueryTextExtract, &request);
    RGcRange* result = RangeArg(args, count, 3);
    if (!result) {
        if (rc) Report(rc);
        return;
    }
    const int32_t native = DXLastNativeError();
    uint16_t e[6];
    if (result->holder.GetExtent(e, kRGFlagNormalised) == 0) {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = native;
        CESetCellValue(result->Record(), &v, e[0], e[1], e[2]);
    }
    if (rc && !native) Report(rc);
}

std::string DQcDatabaseConnection::ShownConnectText() const
{
    char prefix[kConnectTextRoom] = {};
    if (prompt == kDQPromptNone || prompt == kDQPromptDriverLoaded || prompt == kDQPromptConnected) {
        char* cursor = prefix;
        DXAppendSelectionPrefix(0, &cursor, sizeof prefix, 0);
    }
    // A request's own text names those words already: they are not read twice.
    std::string words = prefix;
    if (!words.empty() && words.back() == ' ') words.pop_back();
    if (!words.empty() && (connectText == words || connectText.starts_with(words + ' '))) return connectText;
    return prefix + connectText;
}

TKCollection* DQcDatabaseConnection::ExternalRangeNames() const
{
    auto* names = new TKCollection(0, 0);
    CLcFolder* doc = DQActiveFolder(owner);
    if (!doc) return names;
    CMNameWalkFile(
        doc->fileId,
        [](const char* text, const CMRefRecord* entry, void* user) {
            if (entry && CMRefKind(entry) == kCMRefAnalysisName)
                TKCollectionAdd(static_cast<TKCollection*>(user), text, 0, kTKItemOwnsName, 0);
            return int32_t(0);
        },
        names);
    return names;
}

TKCollection* DQcDatabaseConnection::ConnectionList() const
{
    TKChunkList* items = TKFixedPoolCreate(kDXListItemSize, 16, 0);
    const uint32_t rc = level == kDQLevelSendCommand ? DXListOpen(items) : DXListAvailable(items);
    TKCollection* names = nullptr;
    if (!rc) {
        names = new TKCollection(0, 0);
        TKChunkIter it;
        DBChunkIterBegin(items, &it);
        while (auto* item = static_cast<const char*>(DBChunkIterNext(&it)))
            TKCollectionAdd(names, item, 0, kTKItemOwnsName, 0);
    }
    TKChunkListFree(items);
    if (rc) Report(rc);
    return names;
}

void DQcDatabaseConnection::EndWork(const TKValue* args, uint32_t count, bool commit)
{
    const bool driver = Given(args, count, 0), database = Given(args, count, 1);
    if (driver != database) Report(kDQErrConnectArgument);
    uint32_t rc = 0;
    if (driver) {
        const std::string d = Text(args, count, 0), c = Text(args, count, 1);
        rc = commit ? DBCommitNamed(d.c_str(), c.c_str()) : DBRollbackNamed(d.c_str(), c.c_str());
    } else {
        rc = commit ? DBCommitAll() : DBRollbackAll();
    }
    if (rc) Report(rc);
}

void DQcDatabaseConnection::Part::Invoke(TKMemberCall& call)
{
    DQcDatabaseConnection* c = connection_;
    auto answer = [&](const char* text) {
        TKValueClear(call.value);
        TKValueSetString(call.value, text ? text : "", 0);
    };
    auto answerList = [&](TKCollection* names) {
        TKValueClear(call.value);
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(names),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
    };
    if (call.reason == kTKCallGet && (call.flags & kTKCallChoices)) {
        switch (call.id) {
        case kDQConnPropDriverName:
        case kDQConnPropDatabaseName:
        case kDQConnPropTableName:
        case kDQConnPropConnectString:
            return answerList(c->ConnectionList());
        case kDQConnPropRangeName:
            return answerList(c->ExternalRangeNames());
        default:
            return;
        }
    }
    if (call.reason == kTKCallGet) {
        switch (call.id) {
        case kDQConnPropDriverName:
            return answer(DXDriverNameBuffer());
        case kDQConnPropDatabaseName:
            return answer(DXDatabaseNameBuffer());
        case kDQConnPropTableName:
            return answer(DXTableNameBuffer());
        case kDQConnPropRangeName:
            return answer(c->rangeName.c_str());
        case kDQConnPropConnectString:
            return answer(c->ShownConnectText().c_str());
        case kDQConnPropDriverUserID:
            return answer(DXDriverUserId());
        case kDQConnPropDatabaseUserID:
            return answer(DXDatabaseUserId());
        case kDQConnPropDriverPasswd:
        case kDQConnPropDatabasePasswd:
            return answer("");  // a password is never given back
        case kDQConnPropExtConnectionList:
            return answerList(c->ConnectionList());
        case kDQConnPropExtRangeNameList:
            return answerList(c->ExternalRangeNames());
        case kDQConnPropPromptState:
            TKValueClear(call.value);
            TKValueSet(call.value, c->prompt, kTKValLong);
            return;
        default:
            return;
        }
    }
    if (call.reason == kTKCallSet) {
        if (call.id == kDQConnPropRangeName && call.value->type == kTKValText) {
            c->rangeName = TKValueText(call.value);
            if (c->rangeName.empty()) c->prompt = kDQPromptConnected;
        }
        if (call.id == kDQConnPropConnectString && call.value->type == kTKValText)
            c->SetConnectText(TKValueText(call.value));
        if (call.id == kDQConnPropDriverUserID) Store(c->driverUser, call.value);
        if (call.id == kDQConnPropDriverPasswd) Store(c->driverPassword, call.value);
        if (call.id == kDQConnPropDatabaseUserID) Store(c->databaseUser, call.value);
        if (call.id == kDQConnPropDatabasePasswd) Store(c->databasePassword, call.value);
        if (call.id == kDQConnPropPromptState) {
            const uint32_t value = uint32_t(TKValueLong(call.value));
            if (value < kDQLevelDeleteTable) {
                c->prompt = value;
                return;
            }
            c->level = value;
            if (value == kDQLevelSendCommand)
                if (uint32_t rc = DXSelectFirstDriver()) Report(rc);
        }
        return;
    }
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kDQConnMethodConnect:
        return c->Connect(call.args, call.count);
    case kDQConnMethodClassicConnect:
        return Check(DXUseTable(c->rangeName.c_str()));
    case kDQConnMethodCreateTable:
        return c->CreateTable(call.args, call.count);
    case kDQConnMethodCreateDefinition:
        return c->CreateDefinition(call.args, call.count);
    case kDQConnMethodDeleteTable:
        return c->DeleteTable(call.args, call.count);
    case kDQConnMethodDisconnect: {
        RGcRange* range = RangeArg(call.args, call.count, 0);
        CMRefRecord* named = DQExternalTableOf(range);
        if (!named) TKThrow(kDQErrNotExternalTable);
        const CMRefRecord table = *named;
        const CMRefHandle name = range->holder.Shared();
        if (!name) TKThrow(kDQErrNotExternalTable);
        Check(DXNoteTableRef(name));
        Check(DXReleaseNotedTable());
        // The document's listeners hear which table went.
        for (TKcNRoot* at = c->owner; at; at = at->owner)
            if (auto* link = static_cast<TKcLinkIface*>(at->CastTo(kTKTraitLinkIface))) {
                link->PostNotice(kDQNoticeTableDisconnected, reinterpret_cast<uintptr_t>(&table));
                break;
            }
        return;
    }
    case kDQConnMethodSendCommand:
        return c->SendCommand(call.args, call.count);
    case kDQConnMethodSendSQL:
        return c->SendSQL(call.args, call.count);
    case kDQConnMethodCommit:
        return c->EndWork(call.args, call.count, true);
    case kDQConnMethodRollback:
        return c->EndWork(call.args, call.count, false);
    case kDQConnMethodBuildConnectString:
    case kDQConnMethodBackLevel:
    case kDQConnMethodSetConnectString:
        return;  // kept for scripts that call them; they have nothing to do
    default:
        return;
    }
}
