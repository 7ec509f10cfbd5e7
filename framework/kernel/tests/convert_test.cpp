// Typed value conversion: a table of kind pairs with the refusals, texts into buffers,
// collections and owned texts across conversions.
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrarray.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Converts TKValue objects from one type to another and checks the new type, payload, flags and
// error code. One value, v, runs through all the tests: the fixture initialises it, a test fills
// it and converts it with TKValueConvert, TKPrepareValue or TKEnumConvert, and TearDown clears it
// and compares the string pool with its size at the start, so a leaked text fails whichever test
// made it. Simple pairs of types sit in a table; ownership, interfaces and the registry's lists,
// routines and enumerations have tests of their own. Registry settings are global, so SetUp resets
// them first.
class Named : public TKcNRoot {
public:
    Named(const char* name, TKcNRoot* owner = nullptr) : TKcNRoot(owner), name_(name)
    {
        TKConstructed(this, 0);
    }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override
    {
        // strncpy adds no null when the name fills the space, hence the line after it. size must
        // be at least 1, since size - 1 would wrap at 0.
        std::strncpy(buffer, name_.c_str(), size - 1);
        buffer[size - 1] = 0;
    }

private:
    std::string name_;
};

// The caller owns the result, unless it is handed to an array that owns its entries.
Named* NewNamed(const char* name) { return new (kTKAllocUnmanaged, kTKGeneralPool) Named(name); }

class ConvertTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKResetMemberRegistry();
        TKSetConvertServices(nullptr);
        TKValueInitRecord(&v);
        // Measured last, once the resets above can no longer change the pool.
        heapBefore = TKPoolBytesInUse(TKValueStringPool());
    }
    void TearDown() override
    {
        // Must come before the comparison, since a text that v still owns would count as a leak.
        TKValueClear(&v);
        EXPECT_EQ(TKPoolBytesInUse(TKValueStringPool()), heapBefore);
        TKRegisterEnumNames(nullptr, 0);
        KernelObjectTest::TearDown();
    }

    TKValue v;
    size_t heapBefore = 0;
};

// Long also covers the short, truth and identity results, which are read through TKValueLong. Same
// means refused: the value keeps the type it had.
enum class Want { Long, Real, Text, Same };

struct Case {
    const char* id;
    // Types are written as bare codes; as the row names show, 1 is a text, 2 a long, 3 a short, 4
    // a real and 5 a truth value.
    uint8_t from;
    const char* text;  // for texts
    double number;  // for the other types
    uint8_t to;
    uint32_t raised;  // 0: none
    Want want;
    double wantNumber;
    const char* wantText;
    uint8_t wantFlags;  // bits that must be set
};

// The rows pin down the edges. "  -123x" skips the blanks and stops at x, giving -123; 99999999999
// is held at 2147483647, while the real 1e12 is refused instead of held. Reals round to the
// nearest whole number, so 3.7 gives 4, and a tie goes to the even one, so 2.5 gives 2.
const Case kCases[] = {
    {"long to text", 2, nullptr, 42, 1, 0, Want::Text, 0, "42", 0},
    {"negative to text", 3, nullptr, -7, 1, 0, Want::Text, 0, "-7", 0},
    {"text to long", 1, "  -123x", 0, 2, 0, Want::Long, -123, nullptr, 0},
    {"huge text to long holds", 1, "99999999999", 0, 2, 0, Want::Long, 2147483647, nullptr, 0},
    {"empty text to long", 1, "", 0, 3, 0, Want::Long, 0, nullptr, 0},
    {"text to real", 1, "2.5", 0, 4, 0, Want::Real, 2.5, nullptr, 0},
    {"not a number", 1, "abc", 0, 4, kTKErrCannotConvert, Want::Same, 0, nullptr, kTKValUnsupported},
    {"real to long rounds", 4, nullptr, 3.7, 2, 0, Want::Long, 4, nullptr, 0},
    {"real to long, half to even", 4, nullptr, 2.5, 3, 0, Want::Long, 2, nullptr, 0},
    {"real beyond 32 bits", 4, nullptr, 1e12, 2, kTKErrCannotConvert, Want::Same, 0, nullptr,
     kTKValUnsupported},
    {"real to text", 4, nullptr, 0.1, 1, 0, Want::Text, 0, "0.1", 0},
    {"real to truth", 4, nullptr, 1, 5, kTKErrCannotConvert, Want::Same, 0, nullptr, kTKValUnsupported},
    {"truth to text", 5, nullptr, 1, 1, 0, Want::Text, 0, "True", 0},
    {"false to text", 5, nullptr, 0, 1, 0, Want::Text, 0, "False", 0},
    {"true text any case", 1, "tRUE", 0, 5, 0, Want::Long, 1, nullptr, 0},
    {"false text", 1, "FALSE", 0, 5, 0, Want::Long, 0, nullptr, 0},
    {"other text to truth", 1, "maybe", 0, 5, kTKErrCannotConvert, Want::Same, 0, nullptr, kTKValOutOfRange},
    {"long to truth", 2, nullptr, -9, 5, 0, Want::Long, 1, nullptr, 0},
    {"long to real", 2, nullptr, 5, 4, 0, Want::Real, 5, nullptr, 0},
    {"truth to real", 5, nullptr, 1, 4, 0, Want::Real, 1, nullptr, 0},
    {"long to short", 2, nullptr, 12, 3, 0, Want::Long, 12, nullptr, 0},
    {"empty to text", 0, nullptr, 0, 1, 0, Want::Text, 0, "", kTKValEmpty},
    {"empty to long", 0, nullptr, 0, 2, 0, Want::Long, 0, nullptr, kTKValEmpty},
    {"empty to real", 0, nullptr, 0, 4, 0, Want::Real, 0, nullptr, 0},
    {"long to identity", 2, nullptr, 1, 7, 0, Want::Long, 0, nullptr, kTKValEmpty | kTKValUnsupported},
    {"long to object", 2, nullptr, 1, 6, kTKErrCannotConvert, Want::Same, 0, nullptr, kTKValUnsupported},
    {"text to collection without items", 1, "a;b", 0, 9, kTKErrCannotConvert, Want::Same, 0, nullptr,
     kTKValUnsupported},
    {"text to tool id without a tool table", 1, "SHEET", 0, 12, kTKErrNotSupported, Want::Same, 0, nullptr,
     0},
    {"word 10 to anything", 10, nullptr, 1, 2, kTKErrCannotConvert, Want::Same, 0, nullptr,
     kTKValUnsupported},
    {"id to long", 12, nullptr, 0x1000200, 2, 0, Want::Long, 0x1000200, nullptr, 0},
    {"enumeration value to name", 12, nullptr, 1, 1, 0, Want::Text, 0, "Right", 0},
    {"enumeration value without name", 12, nullptr, 5, 1, kTKErrCannotConvert, Want::Same, 0, nullptr,
     kTKValUnsupported},
};

class ConvertTable : public ConvertTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ConvertTable, ConvertsOrRefuses)
{
    const Case& c = GetParam();
    static const char* const kNames[] = {"Left", "Right"};
    // Registered for each row, though just the rows of type 12 that become texts read them: 1
    // gives "Right", and 5 lies past the two names and is refused.
    TKRegisterEnumNames(kNames, 2);
    if (c.from == kTKValText)
        TKValueSetString(&v, c.text, 0);
    else if (c.from == kTKValReal)
        TKValueSetReal(&v, c.number);
    else if (c.from != 0)
        TKValueSet(&v, uint32_t(int32_t(c.number)), c.from);
    uint8_t typeBefore = v.type;
    TKCaught caught = TKCatch([&] { TKValueConvert(&v, c.to, 0, nullptr, 0); });
    EXPECT_EQ(caught.code, c.raised);
    // Checks that the wanted bits are set; further bits do not fail the row.
    EXPECT_EQ(v.flags & c.wantFlags, c.wantFlags);
    if (c.want == Want::Same) {
        // A refused conversion must leave the type alone. The payload is not compared.
        EXPECT_EQ(v.type, typeBefore);
        return;
    }
    EXPECT_EQ(v.type, c.to);
    if (c.want == Want::Long) {
        EXPECT_EQ(TKValueLong(&v), int32_t(c.wantNumber));
    }
    if (c.want == Want::Real) {
        EXPECT_EQ(TKValueReal(&v), c.wantNumber);
    }
    if (c.want == Want::Text) {
        EXPECT_STREQ(TKValueText(&v), c.wantText);
    }
}

INSTANTIATE_TEST_SUITE_P(KindPairs, ConvertTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // rest is dropped: "long to text" becomes "longtotext". Ids must
                             // still differ from one another after that.
                             std::string name;
                             for (const char* p = info.param.id; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST_F(ConvertTest, AnyTypeAndKeptPayloadsLeaveTheOwnedTextAlive)
{
    TKValueSetString(&v, "kept", 0);
    // kTKValAny accepts the value as it is: the call returns the wanted type, while v stays a
    // text.
    EXPECT_EQ(TKValueConvert(&v, kTKValAny, 0, nullptr, 0), kTKValAny);
    EXPECT_EQ(v.type, kTKValText);
    // This conversion changes the type and keeps the payload, so the same text can still be read.
    TKValueConvert(&v, kTKValWord11, 0, nullptr, 0);
    EXPECT_EQ(v.type, kTKValWord11);
    EXPECT_STREQ(TKValueText(&v), "kept");
    TKValueConvert(&v, kTKValLong, 0, nullptr, 0);
    EXPECT_EQ(TKValueLong(&v), 0);  // the text is freed only now (the pool check shows it)
}

TEST_F(ConvertTest, TextResultsWithoutABufferBelongToTheValue)
{
    TKValueSet(&v, 1234, kTKValLong);
    uintptr_t text = TKValueConvert(&v, kTKValText, 0, nullptr, 0);
    // Without a buffer the result is the address of the text itself, not a type code, and the
    // value owns that text.
    EXPECT_EQ(text, v.payload);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "1234");
    EXPECT_TRUE(v.flags & kTKValOwned);
}

TEST_F(ConvertTest, CallersBuffersAreBoundedAndCut)
{
    char big[300];
    TKValueSet(&v, 5, kTKValLong);
    // The size of the buffer is judged, not the text: "5" would fit easily, yet 300 bytes are
    // refused and v stays a long.
    EXPECT_EQ(TKCatch([&] { TKValueConvert(&v, kTKValText, 0, big, sizeof big); }).code, kTKErrTextTooLong);
    EXPECT_EQ(v.type, kTKValLong);

    char small[3];
    TKValueSet(&v, 12345, kTKValLong);
    // Three bytes hold two characters and the null, so 12345 is cut to "12" without an error. With
    // a buffer the call returns the type instead of an address.
    EXPECT_EQ(TKValueConvert(&v, kTKValText, 0, small, sizeof small), kTKValText);
    EXPECT_STREQ(small, "12");
    EXPECT_EQ(TKValueText(&v), small);
    // The value merely points at the caller's buffer. Since it does not own it, clearing v in
    // TearDown frees nothing, even though small is out of scope by then.
    EXPECT_FALSE(v.flags & kTKValOwned);
}

TEST_F(ConvertTest, ObjectsConvertToTheirNames)
{
    Named* sheet = NewNamed("Sheet A");
    // The payload has to be the address of the TKcObject part, so the pointer is converted to that
    // type before it becomes a number.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(sheet)), kTKValObject);
    // Storing an object in a value takes one use of it; the conversion to text below gives that
    // use back.
    EXPECT_EQ(sheet->useCount, 1);
    TKValueConvert(&v, kTKValText, 0, nullptr, 0);
    EXPECT_STREQ(TKValueText(&v), "Sheet A");
    EXPECT_EQ(sheet->useCount, 0);  // the text holds no reference
    delete sheet;
}

TEST_F(ConvertTest, ObjectsSeenThroughAnInterfaceThatTheyLackAreFlagged)
{
    Named* sheet = NewNamed("S");
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(sheet)), kTKValObject);
    TKValueConvert(&v, kTKValIdentity, kTKIfaceScript, nullptr, 0);
    EXPECT_EQ(v.type, kTKValIdentity);
    EXPECT_FALSE(v.flags & kTKValUnsupported);
    TKValueConvert(&v, kTKValObject, 0, nullptr, 0);
    // An interface that the object lacks is marked in the flags and raises nothing, and the value
    // still holds its one use of the object.
    TKValueConvert(&v, kTKValIdentity, 0x01999800, nullptr, 0);
    EXPECT_TRUE(v.flags & kTKValUnsupported);
    EXPECT_EQ(sheet->useCount, 1);
    TKValueClear(&v);
    EXPECT_EQ(sheet->useCount, 0);
    delete sheet;
}

TEST_F(ConvertTest, ACollectionOfNamedItemsBecomesTheirNamesEachWithASemicolon)
{
    // The array owns its entries, so deleting it also deletes the three objects made here.
    auto* items = new TKcPtrArray(4, 100, 4, 0, kTKArrayOwnsEntries, 0);
    for (const char* name : {"North", "South", "West"}) items->Append(NewNamed(name), 0);
    // The high byte of the type word carries the flags, here kTKValOwned.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(items), uint16_t(kTKValCollection | (kTKValOwned << 8)));
    TKValueConvert(&v, kTKValText, 0, nullptr, 0);
    EXPECT_STREQ(TKValueText(&v), "North;South;West;");
    delete items;
}

TEST_F(ConvertTest, TextBecomesACollectionThroughTheItemMaker)
{
    // Static, so the pointer handed over stays valid even if the ASSERT below leaves the test
    // before the services are taken away again.
    static TKConvertServices services{};
    services.newNamedItem = [](const char* name) -> TKcObject* { return NewNamed(name); };
    TKSetConvertServices(&services);
    TKValueSetString(&v, "a;bb;c", 0);
    TKValueConvert(&v, kTKValCollection, 0, nullptr, 0);
    ASSERT_EQ(v.type, kTKValCollection);
    // Fetched now because the next conversion replaces the payload. The array outlives that
    // conversion, and the test deletes it.
    auto* items = reinterpret_cast<TKcPtrArrayBase*>(v.payload);
    EXPECT_EQ(items->Count(), 3u);
    TKValueConvert(&v, kTKValText, 0, nullptr, 0);
    EXPECT_STREQ(TKValueText(&v), "a;bb;c;");
    delete items;
    TKSetConvertServices(nullptr);
}

TEST_F(ConvertTest, PreparingAnArgumentKeepsItsEarlierFlagsAndLeavesOptionalEmptiesAlone)
{
    TKValueSetString(&v, "17", 0x08);
    uint32_t typeWord = TKTypeWord(1, kTKValLong);
    // The text "17" becomes the long 17, and the flag 0x08 set beforehand is still there
    // afterwards.
    EXPECT_EQ(TKPrepareValue(typeWord, &v, 0), kTKValLong);
    EXPECT_EQ(TKValueLong(&v), 17);
    EXPECT_TRUE(v.flags & 0x08);
    TKValueClear(&v);
    // An empty value for an optional argument is left as it is, so the default word is not filled
    // in.
    EXPECT_EQ(TKPrepareValue(typeWord | kTKTypeOptional, &v, 0), kTKValNone);
    EXPECT_EQ(v.type, kTKValNone);
    v.type = kTKValWord10;
    EXPECT_EQ(TKCatch([&] { TKPrepareValue(typeWord, &v, 0); }).code, kTKErrCannotConvert);
}

TEST_F(ConvertTest, AnObjectArgumentMustServeItsInterface)
{
    Named* sheet = NewNamed("S");
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(sheet)), kTKValObject);
    // Detail 0x3F04: group 63, index 4 -> 0x01FC0800, which a named root does not serve.
    uint32_t missing = TKTypeWord(0, 0x3F04);
    EXPECT_EQ(TKCatch([&] { TKValueConvertToInterface(missing, &v, kTKValObject); }).code, kTKErrNoInterface);
    // Built like the one above: group 0 and index 0x49, which is 73, and 73 * 0x200 = 0x9200.
    uint32_t script = TKTypeWord(0, 0x0049);  // 0x01009200
    // The answer is the address of the interface inside the object, not that of the object itself.
    EXPECT_EQ(TKValueConvertToInterface(script, &v, kTKValObject),
              reinterpret_cast<uintptr_t>(&sheet->scriptIface));
    TKValueClear(&v);
    // Clearing left the value without an object; with kTKTypeNullOk that gives 0 instead of an
    // error.
    EXPECT_EQ(TKValueConvertToInterface(script | kTKTypeNullOk, &v, kTKValObject), 0u);
    delete sheet;
}

}  // namespace

// The registry's settings that conversions read: the texts and the default word, the type
// index of list details, a value routine of its own, and a copy of a value's text.
TEST_F(ConvertTest, TheRegistrysSettingsShapeConversions)
{
    // In order: the texts for true and false, the text for an empty value, and the word for an
    // empty value. The checks below read all four.
    TKSetConversionTexts("Yes", "No", "-", 77);
    TKValueSet(&v, 1, kTKValBool);
    TKValueConvert(&v, kTKValText, 0, nullptr, 0);
    EXPECT_STREQ(TKValueText(&v), "Yes");
    TKValueClear(&v);
    // The new texts are matched without regard to case, as the built-in ones are.
    TKValueSetString(&v, "no", 0);
    TKValueConvert(&v, kTKValBool, 0, nullptr, 0);
    EXPECT_EQ(TKValueLong(&v), 0);
    TKValueClear(&v);
    v.type = kTKValNone;
    TKValueConvert(&v, kTKValLong, 0, nullptr, 0);
    EXPECT_EQ(TKValueLong(&v), 77);
    TKValueClear(&v);
    v.type = kTKValNone;
    TKValueConvert(&v, kTKValText, 0, nullptr, 0);
    EXPECT_STREQ(TKValueText(&v), "-");
    TKValueClear(&v);

    EXPECT_EQ(TKTypeWordToIndex(TKTypeWord(3, 5)), 1u);  // a list detail is a text by default
    // Changes the answer for list detail 5 from 1 to 2.
    TKSetListTypeIndex(5, 2);
    EXPECT_EQ(TKTypeWordToIndex(TKTypeWord(3, 5)), 2u);

    // The routine gets its default type; the value keeps its trailing word and earlier flags.
    static int calls = 0;
    static uint8_t seen = 0;
    TKRegisterValueRoutine(
        9,
        [](uint32_t, TKValue* value, uint8_t wanted) -> uintptr_t {
            ++calls;
            seen = wanted;
            // The routine wipes both fields, so the checks on 77 and kTKValMixed below pass only
            // if TKPrepareValue puts them back.
            value->extra = 0;
            value->flags = 0;
            return wanted;
        },
        kTKValReal);
    v.extra = 77;
    v.flags = kTKValMixed;
    // The caller asks for type 0, so the routine receives its registered default, kTKValReal. The
    // result is the routine's answer combined with the flags that were set before.
    EXPECT_EQ(TKPrepareValue(TKTypeWord(4, 9), &v, 0), uintptr_t(kTKValReal) | kTKValMixed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, kTKValReal);
    EXPECT_EQ(v.extra, 77u);
    EXPECT_EQ(v.flags, kTKValMixed);
    // Registering null takes the routine away, after which the same type word is refused.
    TKRegisterValueRoutine(9, nullptr, 0);
    EXPECT_EQ(TKCatch([&] { TKPrepareValue(TKTypeWord(4, 9), &v, 0); }).code, kTKErrCannotConvert);

    TKValueSetString(&v, "copied", 0);
    char* copy = TKValueStrDup(&v);
    EXPECT_STREQ(copy, "copied");
    // The copy is separate from the value's text, so the test frees it itself and v keeps its own.
    EXPECT_NE(copy, TKValueText(&v));
    TKMemFree(copy);
    // Takes back the texts and the list index set above.
    TKResetMemberRegistry();
}

namespace {

// Enumeration 1: two single bits with alternative names; enumeration 0 has a zero enumerator.
const TKEnumerator kSides[] = {{"Left", "L", 1}, {"Right", "RT", 2}};
const TKEnumerator kPlain[] = {{"None", nullptr, 0}, {"Some", nullptr, 4}};
// The position in this array is the enumeration's number, so detail 1 in kSidesWord picks kSides.
const TKEnumeration kEnumerations[] = {{kPlain, 2}, {kSides, 2}};
constexpr uint32_t kSidesWord = TKTypeWord(6, 1);

}  // namespace

// Names joined by blanks and plus signs make a set; the set reads back as its names; integers must
// meet an enumerator; numbers and alternative names name one.
TEST_F(ConvertTest, EnumerationsConvertBetweenNamesAndSets)
{
    TKRegisterEnumerations(kEnumerations, 2);
    struct Row {
        const char* text;
        uint16_t set;
    };
    // The values of the named enumerators are combined as bits: Left is 1 and Right is 2, so both
    // give 3. Case and surrounding blanks do not matter, and neither do blanks around the plus
    // sign.
    for (const Row& row :
         {Row{"left + right", 3}, Row{"Left+Right", 3}, Row{"  RIGHT\t", 2}, Row{"l + rt", 3}}) {
        TKValueClear(&v);
        TKValueSetString(&v, row.text, 0);
        // The trailing word must come through the conversion unchanged.
        v.extra = 9;
        EXPECT_EQ(TKPrepareValue(kSidesWord, &v, kTKValShort), uintptr_t(kTKValShort)) << row.text;
        EXPECT_EQ(TKValueLong(&v), row.set) << row.text;
        EXPECT_EQ(v.extra, 9u) << row.text;
    }
    TKValueClear(&v);
    TKValueSet(&v, 3, kTKValLong);
    // A set is written with the main names and " + " between them, whatever spelling it was read
    // from.
    TKEnumConvert(kSidesWord, &v, kTKValText);
    EXPECT_STREQ(TKValueText(&v), "Left + Right");
    TKEnumConvert(kSidesWord, &v, kTKValShort);
    EXPECT_EQ(TKValueLong(&v), 3);
    TKValueClear(&v);
    // Numbers count from 0, so 1 is the second enumerator, Right; as a set, 1 would mean Left.
    TKValueSet(&v, 1, kTKValWord10);  // enumerator number 1 to its alternative name
    TKEnumConvert(kSidesWord, &v, kTKValWord11);
    EXPECT_EQ(v.type, kTKValWord11);
    EXPECT_STREQ(TKValueText(&v), "RT");
    TKEnumConvert(kSidesWord, &v, kTKValWord10);
    EXPECT_EQ(TKValueLong(&v), 1);
    TKValueClear(&v);
    v.flags |= kTKValMissing;
    // A missing value skips the wanted text and becomes the short 0, although kSides has no
    // enumerator for 0.
    EXPECT_EQ(TKEnumConvert(kSidesWord, &v, kTKValText), uintptr_t(kTKValShort));
    EXPECT_EQ(TKValueLong(&v), 0);
}

TEST_F(ConvertTest, EnumerationsRefuseWhatNamesNoEnumerator)
{
    TKRegisterEnumerations(kEnumerations, 2);
    struct Row {
        uint32_t typeWord;
        uint8_t type;
        uintptr_t payload;
        uint8_t wanted;
        uint32_t code;
        uint8_t mark;
    };
    // One known name is not enough: a single unknown part refuses the whole text.
    const char* const unknown = "Left + Up";
    // Type word 6, 2 names an enumeration past the two registered, which raises without marking
    // the value. The long 8 matches no bit of kSides, number 2 lies past its numbers 0 and 1, and
    // the set 3 is two enumerators, so it has no single number.
    const Row rows[] = {
        {TKTypeWord(6, 2), kTKValShort, 1, kTKValShort, kTKErrListIndex, 0},
        {kSidesWord, kTKValText, reinterpret_cast<uintptr_t>(unknown), kTKValShort, kTKErrUnknownChoice,
         kTKValUnsupported},
        {kSidesWord, kTKValShort, 0, kTKValShort, kTKErrListPosition,
         kTKValOutOfRange},  // no zero enumerator
        {kSidesWord, kTKValLong, 8, kTKValShort, kTKErrListPosition, kTKValOutOfRange},
        {kSidesWord, kTKValWord10, 2, kTKValShort, kTKErrNotInList, kTKValUnsupported},
        {kSidesWord, kTKValReal, 0, kTKValShort, kTKErrCannotConvert, kTKValUnsupported},
        {kSidesWord, kTKValShort, 1, kTKValReal, kTKErrCannotConvert, kTKValUnsupported},
        {kSidesWord, kTKValShort, 3, kTKValWord10, kTKErrNotInList, kTKValUnsupported},  // no one enumerator
    };
    for (const Row& row : rows) {
        TKValueClear(&v);
        v.type = row.type;
        v.payload = row.payload;
        // With no flags the value owns nothing, so the next TKValueClear does not try to free the
        // literal behind the text row.
        v.flags = 0;
        EXPECT_EQ(TKCatch([&] { TKEnumConvert(row.typeWord, &v, row.wanted); }).code, row.code)
            << row.payload;
        EXPECT_EQ(v.flags & row.mark, row.mark) << row.payload;
    }
    TKValueClear(&v);
    TKValueSet(&v, 0, kTKValShort);  // a zero enumerator makes 0 a choice
    TKEnumConvert(TKTypeWord(6, 0), &v, kTKValText);
    EXPECT_STREQ(TKValueText(&v), "None");
}

// An object without the wanted interface: the range traits are the cell store's refusal.
TEST_F(ConvertTest, InterfaceErrorsNameTheRangeTraitsApart)
{
    EXPECT_EQ(TKCatch([] { TKInterfaceError(kSHTraitRange); }).code, kTKErrCoreUnusable);
    EXPECT_EQ(TKCatch([] { TKInterfaceError(kCETraitRangeNamesOf); }).code, kTKErrCoreUnusable);
    EXPECT_EQ(TKCatch([] { TKInterfaceError(kSBTraitFont); }).code, kTKErrNoInterface);
}

// The registry's converters by kind (a value list, a routine by detail, an enumeration): each
// takes a value in range, refuses one out of range and one of a type it does not take.
TEST_F(ConvertTest, EachRegistryKindTakesItsValuesAndRefusesOthers)
{
    static const char* const levels[] = {"Low", "High"};
    TKRegisterValueList(2, levels, nullptr, 2);
    TKRegisterEnumerations(kEnumerations, 2);
    // Takes longs below 10, so 3 passes, 12 is out of bounds and a real is refused by its type.
    TKRegisterValueRoutine(
        5,
        [](uint32_t, TKValue* value, uint8_t) -> uintptr_t {
            if (value->type != kTKValLong) TKThrow(kTKErrCannotConvert);
            if (TKValueLong(value) >= 10) TKThrow(kTKErrOutOfBounds);
            return kTKValLong;
        },
        kTKValLong);
    struct Row {
        uint32_t typeWord;
        int32_t number;  // a long, or a real when real is set
        bool real;
        uint8_t wanted;
        uint32_t code;
        const char* text;  // the text it becomes, when it becomes one
    };
    // Three rows for each kind: one accepted, one out of range, one of the wrong type. List number
    // 1 is "High" because numbers start at 0, and 5 lies past the two entries. For the
    // enumeration, 2 is the bit of "Right". The routine rows pass 0 as the wanted type and so get
    // its default.
    const Row rows[] = {
        {TKTypeWord(3, 2), 1, false, kTKValText, 0, "High"},
        {TKTypeWord(3, 2), 5, false, kTKValText, kTKErrListPosition, nullptr},
        {TKTypeWord(3, 2), 1, true, kTKValText, kTKErrCannotConvert, nullptr},
        {TKTypeWord(4, 5), 3, false, 0, 0, nullptr},
        {TKTypeWord(4, 5), 12, false, 0, kTKErrOutOfBounds, nullptr},
        {TKTypeWord(4, 5), 3, true, 0, kTKErrCannotConvert, nullptr},
        {TKTypeWord(6, 1), 2, false, kTKValText, 0, "Right"},
        {TKTypeWord(6, 1), 8, false, kTKValText, kTKErrListPosition, nullptr},
        {TKTypeWord(6, 1), 2, true, kTKValText, kTKErrCannotConvert, nullptr},
    };
    for (const Row& row : rows) {
        TKValueClear(&v);
        if (row.real)
            TKValueSetReal(&v, row.number);
        else
            TKValueSet(&v, uint32_t(row.number), kTKValLong);
        // The code is 0 when nothing was raised, which is what the accepted rows expect.
        const uint32_t code = TKCatch([&] { TKPrepareValue(row.typeWord, &v, row.wanted); }).code;
        EXPECT_EQ(code, row.code) << std::hex << row.typeWord << " " << row.number;
        if (row.text) {
            EXPECT_STREQ(TKValueText(&v), row.text) << std::hex << row.typeWord;
        }
    }
    // Takes the routine out of the registry again, as it belongs to this test alone.
    TKRegisterValueRoutine(5, nullptr, 0);
}
