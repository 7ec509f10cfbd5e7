// The member registry: lookups that validate ids, locked and disabled ids, the busy count,
// value lists, and values as script text.
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstring>
#include <string>

namespace {

// Checks the member registry by registering one small tool table under a test group and asking for
// its parts by id. An id combines a group, a class and a member number; a lookup goes from the
// registered tool table to the class table and on to a command or property entry. The tables below
// are the expected answers, so a changed row means changed expectations. The registry is shared
// state, which MemberTest resets around each test before kTool is registered again. The later
// tests turn values into script text and need the kernel set up, but not these tables.
constexpr uint32_t kGroup = 9;
constexpr uint32_t kClass = TKMakeTraitId(kGroup, 1);  // 0x01240200

const uint32_t kTwoLongs[] = {TKTypeWord(1, 2), TKTypeWord(1, 2)};
const uint32_t kOneText[] = {TKTypeWord(1, 1)};
// The 0x100 in the second variant marks its last argument as the result. It therefore answers to
// zero given arguments in TKLookupCommand, but to one in TKMemberDescriptorLookup, which counts
// the result too.
const TKCommandRecord kMoveVariants[] = {{0, 2, kTwoLongs}, {0x100, 1, kOneText}};
// A command's place here is its member number: Move is 0 and Clear is 1. Clear shares the variant
// array but counts just its first entry.
const TKCommandEntry kCommands[] = {
    {"Move", 0x3F0201, kMoveVariants, 2, 0, 0},
    {"Clear", 0x3F0202, kMoveVariants, 1, 0, 1},
};
// Properties are numbered separately from commands, so kClass | 1 is Caption to a property lookup
// and Clear to a command lookup.
const TKPropertyEntry kProperties[] = {
    {"Width", 0x3F0210, {kTKMemberReadable, TKTypeWord(1, 2)}, 0},
    {"Caption", 0x3F0211, {kTKMemberReadable, TKTypeWord(1, 1)}, 1},
};
const char* const kNamed[] = {"Font", "Border"};
// The counts are written by hand and must match the array lengths. Class numbers start at 1, so
// this first entry is kClass and class 2 lies past the end.
const TKClassTable kClasses[] = {{kCommands, 2, kProperties, 2, kNamed, 2}};
const TKToolTable kTool = {1, kClasses};

// Rows by id, out of order and with a gap: the table holds each at its id's number.
constexpr TKCommandRow kRowCommands[] = {{kClass + 0x103, {"Third", 0, kMoveVariants, 2, 0, 0}},
                                         {kClass + 0x101, {"First", 0, kMoveVariants, 1, 0, 0}}};
// The table is as long as the highest row number plus one: rows 3 and 1 give four entries, of
// which 0 and 2 stay without a name.
constexpr auto kRowTable = TKMemberTable<kRowCommands>();
constexpr TKPropertyRow kRowProperties[] = {{kClass + 0x02, {"Height", 0, {kTKMemberReadable, 0}, 0}}};
constexpr auto kRowPropertyTable = TKMemberTable<kRowProperties>();

// Runs each test against a registry that holds kTool and nothing left over from an earlier test.
// The base fixture is set up first and torn down last, so both resets happen while the kernel
// objects are available.
class MemberTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKResetMemberRegistry();
        TKRegisterToolTable(kGroup, &kTool);
    }
    void TearDown() override
    {
        TKResetMemberRegistry();
        KernelObjectTest::TearDown();
    }
    // Runs the body under TKCatch and reduces the outcome to its error code, so that a raising
    // call can be compared in one line.
    template <typename Body>
    static uint32_t Raised(Body&& body)
    {
        return TKCatch(body).code;
    }
};

TEST_F(MemberTest, LookupsValidateClassAndMember)
{
    EXPECT_EQ(TKMemberName(TKToolIdOfGroup(kGroup)), nullptr);  // member 0 of class 0
    // In a registered class an unknown number gives a null name, whereas an unregistered group
    // such as 10 raises. TKGetMemberDesc is stricter and raises for the unknown member as well.
    EXPECT_EQ(TKMemberName(kClass | 5), nullptr);
    EXPECT_STREQ(TKMemberName(kClass | 1), "Caption");
    EXPECT_EQ(Raised([] { TKMemberName(TKMakeTraitId(10, 1)); }), kTKErrNoMemberTable);
    EXPECT_EQ(TKGetMemberDesc(kClass)->typeWord, TKTypeWord(1, 2));
    EXPECT_EQ(Raised([] { TKGetMemberDesc(kClass | 2); }), kTKErrNoMember);
    EXPECT_EQ(TKMemberDescId(kClass | 1), 0x3F0211u);
    EXPECT_EQ(Raised([] { TKMemberTypeWord(TKMakeTraitId(kGroup, 2)); }), kTKErrBadProperty);
    EXPECT_EQ(TKCommandDescId(kClass | 1), 0x3F0202u);
    EXPECT_STREQ(TKCommandName(kClass), "Move");
    // The command lookups report a wrong class and a wrong command number with the same code;
    // kTKErrBadCommand stands for a group without a table.
    EXPECT_EQ(Raised([] { TKCommandDescId(TKToolIdOfGroup(kGroup)); }), kTKErrBadClass);
    EXPECT_EQ(Raised([] { TKCommandDescId(kClass | 2); }), kTKErrBadClass);
    EXPECT_EQ(Raised([] { TKCommandDescId(TKMakeTraitId(10, 1)); }), kTKErrBadCommand);
}

TEST_F(MemberTest, CommandVariantsAreChosenByArgumentCount)
{
    EXPECT_EQ(TKLookupCommand(kClass, 2), &kMoveVariants[0]);
    EXPECT_EQ(TKLookupCommand(kClass, 0), &kMoveVariants[1]);  // its result is the last argument
    // 255 asks for the first variant, whatever its argument count.
    EXPECT_EQ(TKLookupCommand(kClass, 255), &kMoveVariants[0]);
    EXPECT_EQ(Raised([] { TKLookupCommand(kClass, 3); }), kTKErrNoMember);
    // Count and types come from the first variant, which has two integers. Argument positions
    // start at 0, so 1 is the last valid one and 2 raises.
    EXPECT_EQ(TKCommandArgCount(kClass), 2u);
    EXPECT_EQ(TKCommandArgType(kClass, 1), TKTypeWord(1, 2));
    EXPECT_EQ(Raised([] { TKCommandArgType(kClass, 2); }), kTKErrBadClass);
}

// The descriptor lookup of sibling libraries: the argument count alone chooses, 255 the first.
TEST_F(MemberTest, DescriptorsAreFoundByTheirArgumentCount)
{
    EXPECT_EQ(TKMemberDescriptorLookup(kClass, 255), &kMoveVariants[0]);
    EXPECT_EQ(TKMemberDescriptorLookup(kClass, 1), &kMoveVariants[1]);
    // Zero finds nothing here, although TKLookupCommand accepts it: this lookup doesn't take the
    // result off the count of the second variant.
    EXPECT_EQ(Raised([] { TKMemberDescriptorLookup(kClass, 0); }), kTKErrNoMember);
    EXPECT_EQ(Raised([] { TKMemberDescriptorLookup(kClass | 2, 255); }), kTKErrNoMemberTable);
    EXPECT_EQ(Raised([] { TKMemberDescriptorLookup(TKMakeTraitId(kGroup, 2), 255); }), kTKErrNoMemberTable);
    EXPECT_EQ(Raised([] { TKMemberDescriptorLookup(TKMakeTraitId(10, 1), 255); }), kTKErrNoMemberTable);
}

// Each row gives a type word, its type index and the value type a TKValue would hold. The
// by-reference flag outweighs the kind: (1, 2) with the flag becomes index 8, a collection, and
// not a plain integer.
TEST_F(MemberTest, TypeWordsMapToTypeIndexesAndValueTypes)
{
    struct {
        uint32_t typeWord;
        uint32_t index;
        uint8_t valueType;
    } const kRows[] = {
        {TKTypeWord(0, 0x3F01), 9, kTKValIdentity}, {TKTypeWord(1, 4), 4, kTKValReal},
        {TKTypeWord(1, 5), 5, kTKValBool},          {TKTypeWord(2, 0), 10, kTKValShort},
        {TKTypeWord(3, 7), 1, kTKValText},          {TKTypeWord(4, 1), 11, kTKValRecord},
        {TKTypeWord(6, 0), 14, kTKValLong},         {TKTypeWord(7, 0), 12, kTKValLong},
        {TKTypeWord(8, 3), 16, kTKValReference},    {TKTypeWord(1, 2) | kTKTypeByRef, 8, kTKValCollection},
    };
    for (const auto& row : kRows) {
        EXPECT_EQ(TKTypeWordToIndex(row.typeWord), row.index) << std::hex << row.typeWord;
        EXPECT_EQ(TKTypeWordValueType(row.typeWord), row.valueType) << std::hex << row.typeWord;
    }
    // Kind 5 has no type index and index 20 has no value type; both raise instead of falling back
    // to a default.
    EXPECT_EQ(Raised([] { TKTypeWordToIndex(TKTypeWord(5, 0)); }), kTKErrCannotConvert);
    EXPECT_EQ(Raised([] { TKMemberValueType(20); }), kTKErrCannotConvert);
}

TEST_F(MemberTest, DisablingTwiceAddsOnceAndPropertiesGoToTheLockedList)
{
    uint32_t command = kClass | 0x81;
    TKDisableId(command);
    TKDisableId(command);
    EXPECT_TRUE(TKIsIdDisabled(command));
    // One enable has to undo both disables. Had the second call added another entry, the id would
    // still count as disabled here.
    TKEnableId(command);
    EXPECT_FALSE(TKIsIdDisabled(command));
    uint32_t property = kClass | 1;
    // The same call files a property under the locked ids, so TKIsIdDisabled stays false for it
    // and callers have to ask TKIsIdLocked.
    TKDisableId(property);
    EXPECT_TRUE(TKIsIdLocked(property));
    EXPECT_FALSE(TKIsIdDisabled(property));
    const uint32_t ids[] = {command, property};
    TKDisableListIds(ids, 2);
    EXPECT_TRUE(TKIsIdDisabled(command));
}

TEST_F(MemberTest, TheBusyCountNeverFallsBelowZero)
{
    // A surplus release leaves no debt. If the count went to -1 here, the two increments and one
    // decrement below would end at 0 instead of 1.
    TKRegistryBusy(false);
    EXPECT_EQ(TKRegistryBusyCount(), 0u);
    TKRegistryBusy(true);
    TKRegistryBusy(true);
    TKRegistryBusy(false);
    EXPECT_EQ(TKRegistryBusyCount(), 1u);
}

TEST_F(MemberTest, ValueListsMatchTextsAndCheckValues)
{
    static const char* const kAlign[] = {"Left", "Center", "Right"};
    static const int32_t kValues[] = {10, 11, 12};
    EXPECT_EQ(Raised([] { TKRegisterValueList(kTKValueListCount, kAlign, nullptr, 3); }), kTKErrListIndex);
    // Only the low part of the number picks the list: 0x70003 registers list 3, which the calls
    // below read.
    TKRegisterValueList(0x70003, kAlign, kValues, 3);
    EXPECT_EQ(TKValueListLength(3), 3u);
    EXPECT_EQ(TKValueOfText(3, "center"), 11);
    EXPECT_STREQ(TKTextOfValue(3, 12), "Right");
    EXPECT_EQ(TKTextOfValue(3, 13), nullptr);

    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, "RIGHT", 0);
    // A checked text becomes its position, not its registered value: "RIGHT" matches the third
    // text without regard to case and gives 2, while TKTextOfValue knows it as 12.
    EXPECT_EQ(TKValueListCheck(3, &v, kTKValShort), kTKValShort);
    EXPECT_EQ(TKValueLong(&v), 2);
    TKValueSet(&v, 1, kTKValLong);
    EXPECT_EQ(TKValueListCheck(3, &v, kTKValText), kTKValText);
    EXPECT_STREQ(TKValueText(&v), "Center");
    // Valid positions are 0 to 2. Position 3 raises and also leaves kTKValOutOfRange set in the
    // value, so the caller can still tell after the error.
    TKValueSet(&v, 3, kTKValLong);
    EXPECT_EQ(Raised([&] { TKValueListCheck(3, &v, kTKValText); }), kTKErrListPosition);
    EXPECT_TRUE(v.flags & kTKValOutOfRange);
    TKValueClear(&v);
    TKValueSetString(&v, "Justify", 0);
    EXPECT_EQ(Raised([&] { TKValueListCheck(3, &v, kTKValLong); }), kTKErrNotInList);
    TKValueClear(&v);
}

TEST_F(MemberTest, IdsAreFoundByNameAndClassesListTheirMembers)
{
    bool isCommand = false;
    // Names match without regard to case. The flag is needed because the id alone is ambiguous:
    // kClass | 1 is both Clear and Caption.
    EXPECT_EQ(TKIdByName("clear", nullptr, &isCommand), kClass | 1);
    EXPECT_TRUE(isCommand);
    EXPECT_EQ(TKIdByName("WIDTH", nullptr, &isCommand), kClass);
    EXPECT_FALSE(isCommand);
    // An unknown name gives 0 and doesn't raise, and the flag pointer may be null.
    EXPECT_EQ(TKIdByName("Height", nullptr, nullptr), 0u);
    // The names come back as one allocated text, joined by line breaks with none after the last.
    // The caller owns it and frees it with TKMemFree.
    char* names = TKClassMemberNames(kClass, 3);
    EXPECT_STREQ(names, "Font\r\nBorder");
    TKMemFree(names);
}

TEST_F(MemberTest, StaticAndDynamicNamesMapBothWays)
{
    static const char* const kNames[] = {"Sum", "Average"};
    TKRegisterNames(kNames, 2);
    // Ties the new name to static index 1, "Average". Dynamic ids count from the base plus one, so
    // they can't be mistaken for the small static indexes.
    uint32_t id = TKAddDynamicName("Mean", 1);
    EXPECT_EQ(id, kTKDynamicNameBase + 1);
    EXPECT_STREQ(TKNameByIndex(1), "Average");
    EXPECT_STREQ(TKNameByIndex(id), "Mean");
    EXPECT_EQ(TKIndexByName("sum"), 0u);
    EXPECT_EQ(TKIndexByName("MEAN"), id);
    EXPECT_EQ(TKDynamicIdOf(1), id);
    EXPECT_EQ(TKStaticIndexOf(id), 1u);
    EXPECT_EQ(Raised([] { TKNameByIndex(2); }), kTKErrListIndex);
    EXPECT_EQ(Raised([] { TKNameByIndex(kTKDynamicNameBase + 2); }), kTKErrListIndex);
    EXPECT_EQ(Raised([] { TKIndexByName("Median"); }), kTKErrListIndex);
    // Static name 0 has no dynamic counterpart, and asking for one raises.
    EXPECT_EQ(Raised([] { TKDynamicIdOf(0); }), kTKErrListIndex);
}

// An object that answers the test tool's class.
class Served : public TKcBasicObject {
public:
    Served() : TKcBasicObject(kTKModeNotNew) {}
    void* QueryIface(TKClassId id) override { return id == kClass ? this : nullptr; }
};

TEST_F(MemberTest, TheMembersOfAnObjectComeFromEveryClassItAnswers)
{
    Served object;
    uint32_t count = 0;
    TKMemberRecord* records = TKMembersOf(&object, 2, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(records[1].name, "Caption");
    EXPECT_EQ(records[1].id, kClass | 1);
    TKMemFree(records);
    // Selector 4 gives records whose id is a bare position, 1 for the second, where selector 2
    // gave the full id kClass | 1. Both arrays belong to the caller.
    records = TKMembersOf(&object, 4, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(records[1].id, 1u);
    TKMemFree(records);
    EXPECT_EQ(Raised([&] { TKMembersOf(&object, 0, &count); }), kTKErrNoRecorder);
}

// One conversion: the type word chooses the quoting, and want is the complete expected literal.
// The id ends up in the test's name.
struct ScriptCase {
    const char* id;
    const char* text;
    uint32_t typeWord;
    const char* want;
};

// Texts reach scripts only as literals: their delimiter is doubled, never cut.
const ScriptCase kScriptCases[] = {
    {"plain quoted", "Total", TKTypeWord(1, 1), "\"Total\""},
    {"inner quote doubled", "say \"hi\"", TKTypeWord(1, 1), "\"say \"\"hi\"\"\""},
    {"carriage return takes bars", "a\r|b\"", TKTypeWord(1, 1), "|a\r||b\"|"},
    {"unquoted kind plain word", "xlRight", TKTypeWord(2, 0), "xlRight"},
    {"unquoted kind with statement text", "1\r\nKill \"x\"", TKTypeWord(2, 0), "|1\r\nKill \"x\"|"},
    {"unquoted kind with a colon", "a: b", TKTypeWord(6, 0), "\"a: b\""},
};

class ScriptText : public MemberTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptText, IsALiteral)
{
    const ScriptCase& c = GetParam();
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, c.text, 0);
    char buffer[64];
    // The result is the length without the terminator. For say "hi" that is 8 characters, 2
    // doubled quotes and 2 delimiters, 12 in all. With a carriage return the bar is the delimiter,
    // so bars are doubled and quotes are left single.
    EXPECT_EQ(TKValueToScriptText(&v, buffer, sizeof buffer, c.typeWord), std::strlen(c.want));
    EXPECT_STREQ(buffer, c.want);
    TKValueClear(&v);
}

INSTANTIATE_TEST_SUITE_P(Values, ScriptText, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                             // Test names may not contain spaces, so just letters and digits are
                             // kept: "plain quoted" becomes "plainquoted". Ids must still differ
                             // after that. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string name;
                             for (const char* p = info.param.id; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// A kind quoted always puts its plain words in quotes; one quoted never leaves them bare.
TEST_F(MemberTest, KindQuotingDecidesWhetherPlainWordsAreQuoted)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, "xlRight", 0);
    char buffer[32];
    // Kind 2 normally leaves a plain word bare, as kScriptCases shows; setting it to 1 adds the
    // quotes. Setting kind 1 to 0 does the reverse.
    TKSetKindQuoting(2, 1);
    TKValueToScriptText(&v, buffer, sizeof buffer, TKTypeWord(2, 0));
    EXPECT_STREQ(buffer, "\"xlRight\"");
    TKSetKindQuoting(1, 0);
    TKValueToScriptText(&v, buffer, sizeof buffer, TKTypeWord(1, 1));
    EXPECT_STREQ(buffer, "xlRight");
    TKValueClear(&v);
}

TEST_F(MemberTest, AValueListGivesItsTextsByPosition)
{
    static const char* const kAlign[] = {"Left", "Center", "Right"};
    TKRegisterValueList(3, kAlign, nullptr, 3);
    EXPECT_STREQ(TKValueListText(3, 0), "Left");
    EXPECT_STREQ(TKValueListText(3, 2), "Right");
    // A position past the end gives null here, whereas TKValueListCheck raises for it.
    EXPECT_EQ(TKValueListText(3, 3), nullptr);
}

// A parentless object with a name of its own, for the bracket tests. It keeps the pointer and not
// a copy, so the text must outlive it. name_ is set before TKConstructed runs, so the name can
// already be asked for then.
class Named : public TKcNRoot {
public:
    explicit Named(const char* name) : TKcNRoot(nullptr), name_(name) { TKConstructed(this, 0); }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override
    {
        // strncpy writes no terminator when the name fills the space, hence the explicit zero in
        // the last byte. The size must be at least 1.
        std::strncpy(buffer, name_, size - 1);
        buffer[size - 1] = 0;
    }

private:
    const char* name_;
};

TEST_F(MemberTest, ObjectsAreBracketedAndStatementsAreNeverCut)
{
    auto* cell = new (kTKAllocUnmanaged, kTKGeneralPool) Named("Q[1]");
    TKValue v;
    TKValueInitRecord(&v);
    // The payload is an integer, so no later conversion can adjust the pointer. It has to be
    // turned into a TKcObject pointer before it is stored.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(cell)), kTKValObject);
    char buffer[64];
    TKValueToScriptText(&v, buffer, sizeof buffer, TKTypeWord(0, 0));
    EXPECT_STREQ(buffer, "[Q[[1]]]");

    // The type list carries no length of its own; kTKTypeLast marks its final entry.
    uint32_t types[] = {TKTypeWord(0, 0) | kTKTypeLast};
    EXPECT_GT(
        TKBuildScriptStatement("Sheet]1", "Target", "", buffer, sizeof buffer, types, &v, 1, kTKStatementSet),
        0u);
    EXPECT_STREQ(buffer, "Set [Sheet]]1].Target = [Q[[1]]]");
    TKValueClear(&v);

    TKValue args[3];
    for (TKValue& a : args) TKValueInitRecord(&a);
    TKValueSet(&args[0], 3, kTKValLong);
    // args[1] stays empty. Its type is optional, so the statement keeps its place with nothing
    // between the two commas.
    TKValueSetString(&args[2], "x", 0);
    uint32_t commandTypes[] = {TKTypeWord(1, 2), TKTypeWord(1, 1) | kTKTypeOptional,
                               TKTypeWord(1, 1) | kTKTypeLast};
    TKBuildScriptStatement(nullptr, "Move", "App", buffer, sizeof buffer, commandTypes, args, 3, 0);
    EXPECT_STREQ(buffer, "App.Move 3,,\"x\"");
    // The statement needs 15 characters and a terminator. Eight bytes can't hold it, so the result
    // is 0 and an empty text, never a shortened statement that a script could still run.
    char tiny[8];
    EXPECT_EQ(TKBuildScriptStatement(nullptr, "Move", "App", tiny, sizeof tiny, commandTypes, args, 3, 0),
              0u);
    EXPECT_STREQ(tiny, "");
    for (TKValue& a : args) TKValueClear(&a);

    TKValueInitRecord(&v);
    // An object value with a null payload is written as the script word Nothing, without brackets.
    TKValueSet(&v, 0, kTKValObject);
    TKValueToScriptText(&v, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "Nothing");
    delete cell;
}

TEST_F(MemberTest, ARowTableHoldsEachMemberAtItsIdsNumber)
{
    static_assert(kRowTable.size() == 4 && kRowPropertyTable.size() == 3);
    EXPECT_EQ(kRowTable[0].name, nullptr);
    EXPECT_STREQ(kRowTable[1].name, "First");
    EXPECT_EQ(kRowTable[2].name, nullptr);
    EXPECT_STREQ(kRowTable[3].name, "Third");
    EXPECT_EQ(kRowPropertyTable[1].name, nullptr);
    const TKClassTable classes[] = {{kRowTable.data(), uint16_t(kRowTable.size()), kRowPropertyTable.data(),
                                     uint16_t(kRowPropertyTable.size()), nullptr, 0}};
    const TKToolTable tool = {1, classes};
    // Registering a group again replaces its table, so number 3 is now found although kTool has
    // two commands.
    TKRegisterToolTable(kGroup, &tool);
    EXPECT_STREQ(TKCommandName(kClass + 0x103), "Third");
    EXPECT_STREQ(TKCommandName(kClass + 0x101), "First");
    EXPECT_STREQ(TKPropertyEntryOf(kClass + 0x02)->name, "Height");
    // Puts kTool back while tool and classes still exist, so that no registration made from these
    // locals outlasts them.
    TKRegisterToolTable(kGroup, &kTool);
}

}  // namespace
