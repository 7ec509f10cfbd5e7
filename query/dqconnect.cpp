// The database connection object: requests built from the methods' arguments, the driver
// layer's connection steps run on them, tables used and dropped, commands and SQL sent, pending
// work committed or rolled back; its "DBConnect" members by id.
#include "query/dqconnect.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cerange.h"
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

// The range name's own record of the external table a range stands for (the engine knows the
// table by it), or null.
CMRefRecord* ExternalTable(RGcRange* range)
{
    const CMRefRecord* target = range ? CERefHolderTarget(&range->holder) : nullptr;
    const CMRefRecord* named = target ? CMRefDeref(target) : nullptr;
    return named && CMRefKind(named) == kCMRefAnalysisName ? const_cast<CMRefRecord*>(named) : nullptr;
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

void DQcDatabaseConnection::Steps(bool table)
{
    prompt = kDQPromptNone;
    Check(DXSetConnectText(connectText.c_str()));
    if (uint32_t rc = DXSelectDriver(); rc && rc != kDXAskUser) Report(rc);
    Check(DXLookUpDriver());
    if (!driverUser.empty()) Check(DXSetDriverUserId(driverUser.c_str()));
    if (!driverPassword.empty()) Check(DXSetDriverPassword(driverPassword.c_str()));
    Wipe(driverPassword);
    Check(DXOpenDriver());
    prompt = kDQPromptDriverLoaded;
    Check(DXSelectDatabase());
    Check(DXLookUpDatabase());
    if (!databaseUser.empty()) Check(DXSetDatabaseUserId(databaseUser.c_str()));
    if (!databasePassword.empty()) Check(DXSetDatabasePassword(databasePassword.c_str()));
    Wipe(databasePassword);
    Check(DXOpenDatabase());
    prompt = kDQPromptConnected;
    if (!table) return;
    Check(DXSelectTableLevel());
    uint32_t exists = 0;
    Check(DXTableExists(&exists));
    if (!exists) Report(kDQErrTableMissing);
    prompt = kDQPromptTableFound;
}

// Connect (driver, driver user, driver password, -, database, database user, database
// password, owner, table, range name): the table known under the range name, else its own.
void DQcDatabaseConnection::Connect(const TKValue* args, uint32_t count)
{
    const std::string driver = Text(args, count, 0), database = Text(args, count, 4),
                      owner = Text(args, count, 7), table = Text(args, count, 8);
    if (driver.empty() || database.empty() || table.empty()) Report(kDQErrConnectArgument);
    connectText = driver + " " + database + (owner.empty() ? "" : " " + owner) + " " + table;
    if (Given(args, count, 1)) driverUser = Text(args, count, 1);
    if (Given(args, count, 2)) driverPassword = Text(args, count, 2);
    if (Given(args, count, 5)) databaseUser = Text(args, count, 5);
    if (Given(args, count, 6)) databasePassword = Text(args, count, 6);
    rangeName = Given(args, count, 9) ? Text(args, count, 9) : table;
    Steps(true);
    Check(DXCheckNewName(rangeName.c_str()));
    Check(DXUseTable(rangeName.c_str()));
}

// DeleteTable (driver, driver user, driver password, database, database user, database
// password, owner, table): the table found is dropped from its database.
void DQcDatabaseConnection::DeleteTable(const TKValue* args, uint32_t count)
{
    const std::string driver = Text(args, count, 0), database = Text(args, count, 3),
                      owner = Text(args, count, 6), table = Text(args, count, 7);
    if (driver.empty() || database.empty() || table.empty()) Report(kDQErrConnectArgument);
    DXEndTableDefinition();
    connectText = driver + " " + database + (owner.empty() ? "" : " " + owner) + " " + table;
    if (Given(args, count, 1)) driverUser = Text(args, count, 1);
    if (Given(args, count, 2)) driverPassword = Text(args, count, 2);
    if (Given(args, count, 4)) databaseUser = Text(args, count, 4);
    if (Given(args, count, 5)) databasePassword = Text(args, count, 5);
    level = kDQLevelDeleteTable;
    Steps(true);
    Check(DXDropTable());
}

// SendCommand (driver, driver user, driver password, -, database, database user, database
// password, command text): the text goes to the database as the user gave it.
void DQcDatabaseConnection::SendCommand(const TKValue* args, uint32_t count)
{
    const std::string driver = Text(args, count, 0), database = Text(args, count, 4);
    if (driver.empty() || database.empty() || !Given(args, count, 7)) Report(kDQErrConnectArgument);
    connectText = driver + " " + database;
    if (Given(args, count, 1)) driverUser = Text(args, count, 1);
    if (Given(args, count, 2)) driverPassword = Text(args, count, 2);
    if (Given(args, count, 5)) databaseUser = Text(args, count, 5);
    if (Given(args, count, 6)) databasePassword = Text(args, count, 6);
    command = Text(args, count, 7);
    level = kDQLevelSendCommand;
    Steps(false);
    Check(DXExecute(command.c_str()));
}

// SendSQL (external table, SQL text or range of label cells, output range, result cell).
void DQcDatabaseConnection::SendSQL(const TKValue* args, uint32_t count)
{
    CMRefRecord* table = ExternalTable(RangeArg(args, count, 0));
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
    return prefix + connectText;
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
        case kDQConnPropExtConnectionList: {
            TKCollection* names = c->ConnectionList();
            TKValueClear(call.value);
            TKValueSet(call.value, reinterpret_cast<uintptr_t>(names),
                       uint16_t(kTKValCollection | (kTKValOwned << 8)));
            return;
        }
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
    case kDQConnMethodDeleteTable:
        return c->DeleteTable(call.args, call.count);
    case kDQConnMethodDisconnect: {
        RGcRange* range = RangeArg(call.args, call.count, 0);
        CMRefRecord* named = ExternalTable(range);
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
