// The member tables of the DATABASE tool: the query manager's "%DBMGR" (class index 1), the
// classic data query's "DataClassic" (class index 2), a query table's "Query" (class index 3)
// and the connection object's "DBConnect" (class index 4), with their scripting names and
// arguments.
#include "query/dqtool.h"

#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

// The same type words describe command arguments and property values, so a change to one of them
// reaches the argument lists and the property rows together.
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kBool = TKTypeWord(1, 5);
// A query table, seen through its "Query" trait; an empty value is allowed.
constexpr uint32_t kQueryTable =
    TKTypeWord(0, ((kDQTraitQuery >> 18) & 0x3F) << 8 | TKClassIndex(kDQTraitQuery)) | kTKTypeNullOk;
constexpr uint32_t kList = TKTypeWord(1, 8);  // type index 8: a collection
constexpr uint32_t kAny = TKTypeWord(1, 13);  // type index 13: taken as it comes
// Being writable is the absence of the read-only bit: kReadWrite carries only the readable bit,
// and kReadOnly adds the bit that forbids setting.
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;
constexpr uint32_t kReadWrite = kTKMemberReadable;

// A command without arguments still has one record, with a count of 0 and no type list; its rows
// therefore give 1 as their number of records, not 0.
const TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
// One list serves several records, because a record's second number says how many entries it uses
// from the front: kOneText reads the first text, kTwoTexts both.
constexpr uint32_t kTexts[] = {kText | kTKTypeOptional, kText | kTKTypeOptional};
const TKCommandRecord kOneText[] = {{0, 1, kTexts}};
// One record for each argument count the command accepts, here none, one or two.
const TKCommandRecord kUpToTwoTexts[] = {{0, 0, nullptr}, {0, 1, kTexts}, {0, 2, kTexts}};
const TKCommandRecord kTwoTexts[] = {{0, 2, kTexts}};
const TKCommandRecord kOneOrTwoTexts[] = {{0, 1, kTexts}, {0, 2, kTexts}};
// The field, the key's number and the direction, where 1 means descending. FieldAggregateType
// borrows the first two entries as its field and aggregate type.
constexpr uint32_t kKeyArgs[] = {kText, kLong, kLong};
// The two-argument record lets the direction be left out, and DefineSortKey then sorts ascending.
const TKCommandRecord kKey[] = {{0, 3, kKeyArgs}, {0, 2, kKeyArgs}};
const TKCommandRecord kAggregate[] = {{0, 2, kKeyArgs}};
// The mode and the limit. Only a mode of 1 turns limiting on, and the limit then keeps its present
// value unless a second argument gives one.
constexpr uint32_t kLimitArgs[] = {kLong, kLong | kTKTypeOptional};
const TKCommandRecord kLimit[] = {{0, 2, kLimitArgs}, {0, 1, kLimitArgs}};
// SortData: up to three pairs of field and direction, any half of which may be left out.
constexpr uint32_t kPairs[] = {kText | kTKTypeOptional, kLong | kTKTypeOptional, kText | kTKTypeOptional,
                               kLong | kTKTypeOptional, kText | kTKTypeOptional, kLong | kTKTypeOptional};
// Odd counts are let through here and refused later: three arguments make a full pair and a field
// without its direction, which SortData answers with kDQErrHalfPair.
const TKCommandRecord kSortPairs[] = {{0, 6, kPairs}, {0, 5, kPairs}, {0, 4, kPairs}, {0, 3, kPairs},
                                      {0, 2, kPairs}, {0, 1, kPairs}, {0, 0, nullptr}};

// A row pairs the id that the trait's Invoke switches on with the scripting name, the argument
// records, how many of those records apply, and the kind of the result, where 0 means none. The
// number of records is written by hand and has to be kept in step with the array: kUpToTwoTexts
// has three records, so NewQuery gives 3.
constexpr TKCommandRow kManagerCommandRows[] = {
    {kDQMethodDeleteQuery, {"DeleteQuery", 0, kOneText, 1, 0, 0}},
    {kDQMethodQuery, {"Query", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodStartTransactions, {"StartTransactions", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodCommitTransactions, {"CommitTransactions", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodNewQuery, {"NewQuery", 0, kUpToTwoTexts, 3, kTKValObject, 0}},
    {kDQMethodGetAllFieldsForSourceTable, {"GetAllFieldsForSourceTable", 0, kNoArguments, 1, 0, 0}},
};
// CurrentQuery accepts an empty value because kQueryTable carries the null bit; that is how a
// script clears the current query. DataQueryNames is built anew at each read and cannot be set.
constexpr TKPropertyRow kManagerPropertyRows[] = {
    {kDQPropCurrentQuery, {"CurrentQuery", 0, {kReadWrite, kQueryTable}, 0}},
    {kDQPropDataQueryNames, {"DataQueryNames", 0, {kReadOnly, kList}, 0}},
};
// Commands with a result kind in the fifth place hand something back through the call's value; the
// others leave it alone. The scripting name may differ from the id's name, as with
// QuerySortDefineKey, so an id must be followed by its constant and not by its text.
constexpr TKCommandRow kQueryCommandRows[] = {
    {kDQMethodRefresh, {"Refresh", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodAddSelectField, {"AddSelectField", 0, kOneOrTwoTexts, 2, 0, 0}},
    {kDQMethodRemoveSelectField, {"RemoveSelectField", 0, kOneText, 1, 0, 0}},
    {kDQMethodFieldAlias, {"FieldAlias", 0, kTwoTexts, 1, 0, 0}},
    {kDQMethodUpdate, {"Update", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodSortDefineKey, {"QuerySortDefineKey", 0, kKey, 2, 0, 0}},
    {kDQMethodSortReset, {"SortReset", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodSortData, {"SortData", 0, kSortPairs, 7, 0, 0}},
    {kDQMethodCreateComputedField, {"CreateComputedField", 0, kOneOrTwoTexts, 2, 0, 0}},
    {kDQMethodDeleteComputedField, {"DeleteComputedField", 0, kOneText, 1, 0, 0}},
    {kDQMethodFieldAggregateType, {"FieldAggregateType", 0, kAggregate, 1, 0, 0}},
    {kDQMethodResetFieldAggregates, {"ResetFieldAggregates", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodCopySQLToClipboard, {"CopySQLToClipboard", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodSetRecordsLimitMax, {"SetRecordsLimitMax", 0, kLimit, 2, 0, 0}},
    {kDQMethodFieldExampleValue, {"FieldExampleValue", 0, kOneText, 1, kTKValText, 0}},
    {kDQMethodFieldValues, {"FieldValues", 0, kOneText, 1, kTKValCollection, 0}},
    {kDQMethodGetQuerySHRange, {"GetQuerySHRange", 0, kNoArguments, 1, kTKValObject, 0}},
    {kDQMethodGetFieldAlias, {"GetFieldAlias", 0, kOneText, 1, kTKValText, 0}},
};
// A property without a case of its own in the query's Get and Set falls into their default branch,
// which treats it as a yes/no option looked up by OptionOf. A new row therefore needs a case
// there, or it answers with the records-limited option.
constexpr TKPropertyRow kQueryPropertyRows[] = {
    {kDQPropBaseSourceTable, {"BaseSourceTable", 0, {kReadWrite, kText}, 0}},
    {kDQPropCriteria, {"Criteria", 0, {kReadWrite, kText}, 0}},
    {kDQPropOutputLocation, {"OutputLocation", 0, {kReadWrite, kText}, 0}},
    {kDQPropAllowsUpdates, {"AllowsUpdates", 0, {kReadWrite, kBool}, 0}},
    {kDQPropUniqueRecords, {"ExtractingUniqueRecords", 0, {kReadWrite, kBool}, 0}},
    {kDQPropAutoRefresh, {"AutoRefresh", 0, {kReadWrite, kBool}, 0}},
    {kDQPropRecordsLimited, {"RecordsLimited", 0, {kReadWrite, kBool}, 0}},
    {kDQPropRecordsLimitMax, {"RecordsLimitMax", 0, {kReadWrite, kLong}, 0}},
    {kDQPropSelectFields, {"SelectFields", 0, {kReadWrite, kList}, 0}},
    {kDQPropSampleCriteria, {"ReturnsSampleCriteria", 0, {kReadWrite, kBool}, 0}},
    {kDQPropFilter, {"Filter", 0, {kReadWrite, kLong}, 0}},
    {kDQPropJoinFilter, {"JoinFilter", 0, {kReadWrite, kLong}, 0}},
    {kDQPropCurrentField, {"CurrentField", 0, {kReadOnly, kText}, 0}},
    {kDQPropCurrField, {"CurrField", 0, {kReadWrite, kText}, 0}},
    {kDQPropHasQueryTable, {"HasQueryTable", 0, {kReadWrite, kAny}, 0}},
    {kDQPropSortedFields, {"SortedFields", 0, {kReadOnly, kList}, 0}},
    {kDQPropNotSortedFields, {"NotSortedFields", 0, {kReadOnly, kList}, 0}},
    {kDQPropAggregateFields, {"AggregateFields", 0, {kReadOnly, kList}, 0}},
    {kDQPropNotAggregateFields, {"NotAggregateFields", 0, {kReadOnly, kList}, 0}},
    {kDQPropNotSelectFields, {"NotSelectFields", 0, {kReadOnly, kList}, 0}},
    {kDQPropAllFields, {"AllFields", 0, {kReadOnly, kList}, 0}},
    {kDQPropJoinCriteria, {"JoinCriteria", 0, {kReadOnly, kText}, 0}},
    {kDQPropSQL, {"SQL", 0, {kReadOnly, kText}, 0}},
    {kDQPropJoinedSourceTables, {"JoinedSourceTables", 0, {kReadOnly, kList}, 0}},
    {kDQPropExtTableConnected, {"ExtTableConnected", 0, {kReadOnly, kBool}, 0}},
};

constexpr uint32_t kPresetArgs[] = {kLong};
const TKCommandRecord kOnePreset[] = {{0, 1, kPresetArgs}};
// Everything here runs without arguments and without a result, except QuerySetRange, which needs
// exactly one number. The class has commands only, so its entry in kClasses has no property table.
constexpr TKCommandRow kClassicCommandRows[] = {
    {kDQMethodQueryExtract, {"QueryExtract", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryFind, {"QueryFind", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryUnique, {"QueryUnique", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryModifyExtract, {"QueryModifyExtract", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryModifyReplace, {"QueryModifyReplace", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryModifyInsert, {"QueryModifyInsert", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryReset, {"QueryReset", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryDelete, {"QueryDelete", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQueryModifyCancel, {"QueryModifyCancel", 0, kNoArguments, 1, 0, 0}},
    {kDQMethodQuerySetRange, {"QuerySetRange", 0, kOnePreset, 1, 0, 0}},
};

// The connection object: its credentials and names are texts, any of which may be left out;
// ranges are taken as they come.
constexpr uint32_t kConnTexts[] = {kText | kTKTypeOptional, kText | kTKTypeOptional, kText | kTKTypeOptional,
                                   kText | kTKTypeOptional, kText | kTKTypeOptional, kText | kTKTypeOptional,
                                   kText | kTKTypeOptional, kText | kTKTypeOptional, kText | kTKTypeOptional,
                                   kText | kTKTypeOptional};
// Shared by the commands that take ranges; each record uses as many entries from the front as it
// has arguments.
constexpr uint32_t kConnAny[] = {kAny, kAny, kAny, kAny};
// Ten or nine places, matched by position. The optional bit on the texts is what lets a single
// place inside the list stay blank.
const TKCommandRecord kConnectArgs[] = {{0, 10, kConnTexts}, {0, 9, kConnTexts}};
// DeleteTable uses both records and takes eight or seven texts; SendCommand gives 1 as its number
// of records and so takes the eight-text form alone.
const TKCommandRecord kEightTexts[] = {{0, 8, kConnTexts}, {0, 7, kConnTexts}};
// Commit and Rollback work without arguments or with one or two texts.
const TKCommandRecord kPairOrNone[] = {{0, 0, nullptr}, {0, 1, kConnTexts}, {0, 2, kConnTexts}};
const TKCommandRecord kOneRange[] = {{0, 1, kConnAny}};
const TKCommandRecord kSqlArgs[] = {{0, 4, kConnAny}, {0, 3, kConnAny}, {0, 2, kConnAny}};
const TKCommandRecord kTwoRanges[] = {{0, 2, kConnAny}};
// CreateTable: nine texts, one argument it does not read, the definition or model range.
constexpr uint32_t kCreateTexts[] = {kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kText | kTKTypeOptional,
                                     kAny | kTKTypeOptional,
                                     kAny};
// A single record of eleven places: the last one is the only entry without the optional bit, so
// the earlier places have to be kept, even when blank, for it to stand in its position.
const TKCommandRecord kCreateArgs[] = {{0, 11, kCreateTexts}};
// SendSQL gives 3 and takes four, three or two arguments, while Connect gives 2 for its ten and
// nine. Changing an argument array means checking the number in each row that names it.
constexpr TKCommandRow kConnectionCommandRows[] = {
    {kDQConnMethodConnect, {"Connect", 0, kConnectArgs, 2, 0, 0}},
    {kDQConnMethodClassicConnect, {"ClassicConnect", 0, kNoArguments, 1, 0, 0}},
    {kDQConnMethodCreateTable, {"CreateTable", 0, kCreateArgs, 1, 0, 0}},
    {kDQConnMethodDeleteTable, {"DeleteTable", 0, kEightTexts, 2, 0, 0}},
    {kDQConnMethodDisconnect, {"Disconnect", 0, kOneRange, 1, 0, 0}},
    {kDQConnMethodCreateDefinition, {"CreateDefinition", 0, kTwoRanges, 1, 0, 0}},
    {kDQConnMethodSendCommand, {"SendCommand", 0, kEightTexts, 1, 0, 0}},
    {kDQConnMethodSendSQL, {"SendSQL", 0, kSqlArgs, 3, 0, 0}},
    {kDQConnMethodCommit, {"Commit", 0, kPairOrNone, 3, 0, 0}},
    {kDQConnMethodRollback, {"Rollback", 0, kPairOrNone, 3, 0, 0}},
    {kDQConnMethodBuildConnectString, {"BuildConnectString", 0, kNoArguments, 1, 0, 0}},
    {kDQConnMethodBackLevel, {"BackLevel", 0, kNoArguments, 1, 0, 0}},
    {kDQConnMethodSetConnectString, {"SetConnectString", 0, kNoArguments, 1, 0, 0}},
};
// The driver, database and table names can only be read; the connect text, the user ids and the
// passwords can also be set. Both list properties are read-only.
constexpr TKPropertyRow kConnectionPropertyRows[] = {
    {kDQConnPropDriverName, {"DriverName", 0, {kReadOnly, kText}, 0}},
    {kDQConnPropDatabaseName, {"DatabaseName", 0, {kReadOnly, kText}, 0}},
    {kDQConnPropTableName, {"TableName", 0, {kReadOnly, kText}, 0}},
    {kDQConnPropRangeName, {"RangeName", 0, {kReadWrite, kText}, 0}},
    {kDQConnPropConnectString, {"ConnectString", 0, {kReadWrite, kText}, 0}},
    {kDQConnPropDriverUserID, {"DriverUserID", 0, {kReadWrite, kText}, 0}},
    {kDQConnPropDriverPasswd, {"DriverPasswd", 0, {kReadWrite, kText}, 0}},
    {kDQConnPropDatabaseUserID, {"DatabaseUserID", 0, {kReadWrite, kText}, 0}},
    {kDQConnPropDatabasePasswd, {"DatabasePasswd", 0, {kReadWrite, kText}, 0}},
    {kDQConnPropPromptState, {"PromptState", 0, {kReadWrite, kLong}, 0}},
    {kDQConnPropExtConnectionList, {"ExtConnectionList", 0, {kReadOnly, kList}, 0}},
    {kDQConnPropExtRangeNameList, {"ExtRangeNameList", 0, {kReadOnly, kList}, 0}},
};

// Each table is made at compile time from its rows. The rows are a template argument, so they must
// stay constexpr arrays with static storage; the argument records they point to only need a fixed
// address.
constexpr auto kManagerCommands = TKMemberTable<kManagerCommandRows>();
constexpr auto kManagerProperties = TKMemberTable<kManagerPropertyRows>();
constexpr auto kQueryCommands = TKMemberTable<kQueryCommandRows>();
constexpr auto kQueryProperties = TKMemberTable<kQueryPropertyRows>();

constexpr auto kClassicCommands = TKMemberTable<kClassicCommandRows>();
constexpr auto kConnectionCommands = TKMemberTable<kConnectionCommandRows>();
constexpr auto kConnectionProperties = TKMemberTable<kConnectionPropertyRows>();

// The position in this array is the class's slot, one less than its class index: the query table
// has index 3 and stands at slot 2. The order must therefore follow the trait ids, and not the
// order in which the rows are written above. Each size is narrowed to 16 bits beside the data it
// counts.
const TKClassTable kClasses[] = {
    {kManagerCommands.data(), uint16_t(kManagerCommands.size()), kManagerProperties.data(),
     uint16_t(kManagerProperties.size()), nullptr, 0},
    {kClassicCommands.data(), uint16_t(kClassicCommands.size()), nullptr, 0, nullptr, 0},
    {kQueryCommands.data(), uint16_t(kQueryCommands.size()), kQueryProperties.data(),
     uint16_t(kQueryProperties.size()), nullptr, 0},
    {kConnectionCommands.data(), uint16_t(kConnectionCommands.size()), kConnectionProperties.data(),
     uint16_t(kConnectionProperties.size()), nullptr, 0},
};
// Ties the trait ids to the slots they are meant to have. It sees the ids only, not what stands in
// kClasses, so swapping two entries above would still compile and give a class another one's
// members.
static_assert(TKClassSlot(kDQTraitDBMgr) == 0 && TKClassSlot(kDQTraitDataClassic) == 1 &&
              TKClassSlot(kDQTraitQuery) == 2 && TKClassSlot(kDQTraitDBConnect) == 3);
// The class count is taken from the array, so a fifth class needs only its entry above and its own
// condition in the assertion.
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

// Hands over the address of kTool; that table and everything it points to has static storage, so
// the address holds for as long as the registration does.
void DQRegisterMembers() { TKRegisterToolTable(kDQToolGroup, &kTool); }
// The same call with a null table for the same group takes the registration back.
void DQWithdrawMembers() { TKRegisterToolTable(kDQToolGroup, nullptr); }
