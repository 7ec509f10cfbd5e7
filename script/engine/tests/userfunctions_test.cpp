// User functions over the engine: names split by kind, procedures served by their signatures,
// formula arguments taken from the evaluator stack by parameter type with exactly one result
// pushed in their place, and the cache of resolved names with a document forgotten.
#include "script/engine/tests/engine_fixture.h"

#include "core/formula/fmstack.h"
#include "script/scuserfn.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdopendoc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The procedures each serve a rule tested below: Small the range of an Integer, Pad the longest
// text result, Flag and Today types that are not served, Fails a run-time error. The tests also
// count cached entries and rely on the order of these names, so a rename here can break them.
const char16_t kSource[] =
    u"Function DOUBLEIT(x As Double) As Double\r\n"
    u"    DOUBLEIT = x * 2\r\n"
    u"End Function\r\n"
    u"Function Small(n As Integer) As Integer\r\n"
    u"    Small = n\r\n"
    u"End Function\r\n"
    u"Function Pad(n As Long) As String\r\n"
    u"    Pad = Space(n)\r\n"
    u"End Function\r\n"
    u"Function Both(a As Double, b As Variant) As Double\r\n"
    u"    Both = a + b\r\n"
    u"End Function\r\n"
    u"Function Named(s As String) As String\r\n"
    u"    Named = \"<\" & s & \">\"\r\n"
    u"End Function\r\n"
    u"Function Flag(b As Boolean) As Double\r\n"
    u"    Flag = 1\r\n"
    u"End Function\r\n"
    u"Function Today() As Date\r\n"
    u"    Today = 1\r\n"
    u"End Function\r\n"
    u"Function Fails(x As Double) As Double\r\n"
    u"    Fails = x / 0\r\n"
    u"End Function\r\n"
    u"Sub Plain()\r\n"
    u"End Sub\r\n"
    u"Sub Takes(n As Long)\r\n"
    u"End Sub\r\n";

class UserFunctionTest : public EngineTest {
protected:
    // The base opens the document and the runtime first, as everything here needs them. The file
    // name and the index entry are what let the qualifier <<Stats>> find this document; the name
    // is written there without its extension.
    void SetUp() override
    {
        EngineTest::SetUp();
        VRDContainerSetFileName(doc, VRDNewFileName("Stats.VYN"), false);
        VRDAddToFileIndex(VRDGetApp(), doc, nullptr, false);
        ASSERT_EQ(SetSource(kSource), 0);
        registry = SCUserFunctions(tool);
        ASSERT_NE(registry, nullptr);
        FMNStackInit();
    }
    // The evaluator stack is not part of the fixture, so it is emptied here as well as in SetUp,
    // and entries left by one test do not reach the next.
    void TearDown() override
    {
        FMNStackInit();
        EngineTest::TearDown();
    }

    SCcUserFunctions* registry = nullptr;
};

struct SplitCase {
    const char* text;
    uint32_t kind;
    uint16_t status;  // 0, or non-zero for a qualifier left open
    const char* module;
    const char* name;
};

// The kind decides where a name ends. For a formula it stops at a delimiter, so MEAN-1 gives MEAN;
// for a sub the whole text is the name, so MEAN-1 stays as it is.
TEST_F(UserFunctionTest, ANameSplitsIntoItsModuleAndItsNameByKind)
{
    const SplitCase cases[] = {
        {"<<STATS>>MEAN(A1:A5)", kSCUseFormula, 0, "STATS", "MEAN"},
        {"MEAN-1", kSCUseFormula, 0, "", "MEAN"},
        {"MEAN-1", kSCUseSub, 0, "", "MEAN-1"},
        {"Total", kSCUseSub, 0, "", "Total"},
        {"<<>>F(1)", kSCUseFormula, 0, "", "F"},
        {"X+<<A>>F", kSCUseFormula, 0, "", "X"},  // the qualifier lies beyond the first delimiter
        {"<<STATS MEAN", kSCUseFormula, 1, "", ""},
    };
    for (const SplitCase& c : cases) {
        SCNameParts parts;
        const uint16_t status = SCSplitFunctionName(c.text, c.kind, &parts);
        EXPECT_EQ(status != 0, c.status != 0) << c.text;
        // After a failed split the parts are not read.
        if (status) continue;
        // The module's range includes its brackets, four characters in all. In <<STATS>>MEAN it
        // runs from 0 to 9, so the text starts at 2 and is 9 - 0 - 4 = 5 long: STATS. A range of
        // four or fewer, as for <<>> or no qualifier, gives an empty module.
        const std::string module =
            parts.moduleEnd >= parts.moduleStart + 4
                ? std::string(c.text + parts.moduleStart + 2, parts.moduleEnd - parts.moduleStart - 4)
                : "";
        EXPECT_EQ(module, c.module) << c.text;
        EXPECT_EQ(std::string(c.text + parts.nameStart, parts.nameLength), c.name) << c.text;
    }
}

// Whether a procedure can be used depends on the kind asked for as well as on its types: DOUBLEIT
// serves a formula but not a sub, and Plain the other way round.
TEST_F(UserFunctionTest, OnlySignaturesOfTheServedTypesResolve)
{
    const struct {
        const char* name;
        uint32_t kind;
        uint16_t answer;
    } cases[] = {
        {"DOUBLEIT", kSCUseFormula, 0},
        {"Both", kSCUseFormula, 0},
        {"Named", kSCUseFormula, 0},
        {"Flag", kSCUseFormula, kSCNoUsableProcedure},  // a truth-value parameter
        {"Today", kSCUseFormula, kSCNoUsableProcedure},  // a date result
        {"Plain", kSCUseFormula, kSCNoUsableProcedure},  // a sub has no value
        {"Plain", kSCUseSub, 0},
        {"Takes", kSCUseSub, 0},
        {"DOUBLEIT", kSCUseSub, kSCNoUsableProcedure},
    };
    for (const auto& c : cases) {
        uint32_t handle = 0;
        SESignature signature;
        EXPECT_EQ(registry->CheckProcedure(c.name, module, c.kind, &handle, &signature), c.answer)
            << c.name << " kind " << c.kind;
        // The handle is checked only after a success; it is then the serial of the module's own
        // handle.
        if (c.answer == 0) {
            EXPECT_EQ(handle, module->moduleHandle->serial) << c.name;
        }
    }
    uint32_t handle = 0;
    SESignature signature;
    // For a name the module does not have, the test asks only for some error, not for a particular
    // number.
    EXPECT_NE(registry->CheckProcedure("Missing", module, kSCUseFormula, &handle, &signature), 0);
    // A procedure of no document: resolution answers nothing.
    EXPECT_EQ(registry->Resolve("Missing(1)", kSCUseFormula, nullptr), nullptr);
}

// An argument pushed on the evaluator stack.
struct Argument {
    // Number reads only the number and Text only the text; the other kinds use neither.
    enum Kind { Number, Text, Err, NA, Blank } kind;
    double number = 0;
    const char* text = nullptr;
};
// Arguments are pushed in the order of the call, so the last one ends up on top of the stack.
void Push(const Argument& a)
{
    switch (a.kind) {
    case Argument::Number:
        FMNStackPushNumber(&a.number);
        break;
    case Argument::Text:
        FMNStackPushString(a.text);
        break;
    case Argument::Err:
        FMNStackPushErr();
        break;
    case Argument::NA:
        FMNStackPushNA();
        break;
    case Argument::Blank:
        FMNStackPushBlank();
        break;
    }
}

// The number is compared only for kFMTagNumber and the length only for kFMTagOwned. In cases with
// another tag both are just placeholders.
struct CallCase {
    const char* call;
    std::vector<Argument> arguments;
    uint8_t tag;  // of the one entry pushed
    double number;  // a number's value
    size_t textLength;  // a text's length
};

TEST_F(UserFunctionTest, EachCallPushesExactlyOneEntryInPlaceOfItsArguments)
{
    const Argument na{Argument::NA}, err{Argument::Err};
    const auto number = [](double x) { return Argument{Argument::Number, x}; };
    // The cases stand on both sides of each limit: Small takes -32768 and 32767 but not -32769 or
    // 40000, and Pad returns 512 characters but not 513. With NA and an error together the error
    // wins in either order. A Variant parameter takes the text "2" as it is, and the script's own
    // addition makes 1 + "2" into 3.
    const CallCase cases[] = {
        {"DOUBLEIT", {number(21)}, kFMTagNumber, 42, 0},
        {"Small", {number(40000)}, kFMTagErr, 0, 0},
        {"Small", {number(-32769)}, kFMTagErr, 0, 0},
        {"Small", {number(-32768)}, kFMTagNumber, -32768, 0},
        {"Small", {number(32767)}, kFMTagNumber, 32767, 0},
        {"Small", {Argument{Argument::Text, 0, "7"}}, kFMTagNumber, 0, 0},  // a text counts as 0
        {"Both", {na, number(1)}, kFMTagNA, 0, 0},
        {"Both", {na, err}, kFMTagErr, 0, 0},
        {"Both", {err, na}, kFMTagErr, 0, 0},
        {"Both", {number(1), Argument{Argument::Text, 0, "2"}}, kFMTagNumber, 3, 0},  // any value: a text
        {"DOUBLEIT", {Argument{Argument::Blank}}, kFMTagErr, 0, 0},
        {"Pad", {number(512)}, kFMTagOwned, 0, 512},
        {"Pad", {number(513)}, kFMTagErr, 0, 0},
        {"Named", {Argument{Argument::Text, 0, "ab"}}, kFMTagOwned, 0, 4},
        {"Named", {number(3)}, kFMTagErr, 0, 0},  // a number for a text parameter
        {"Fails", {number(1)}, kFMTagErr, 0, 0},  // a run-time error
    };
    for (const CallCase& c : cases) {
        FMNStackInit();
        // The 99 lies below the arguments as a marker. Depth 2 with 99 still at position 1 shows
        // that the call took all its arguments, no entry beneath them, and pushed one result.
        const double below = 99;
        FMNStackPushNumber(&below);
        for (const Argument& a : c.arguments) Push(a);
        ASSERT_EQ(
            registry->CallUserFunction(c.call, uint32_t(std::strlen(c.call)), uint32_t(c.arguments.size())),
            1u)
            << c.call;
        ASSERT_EQ(FMNStackDepth(), 2u) << c.call << ": one entry in place of the arguments";
        EXPECT_EQ(FMNStackAt(1)->number, 99) << c.call;
        // The tag may also carry the kFMTagFromCell bit, which is masked out as it says nothing
        // about the kind of value.
        const uint8_t tag = FMNStackClassifyTop();
        EXPECT_EQ(tag & ~kFMTagFromCell, c.tag) << c.call;
        if (c.tag == kFMTagNumber) {
            EXPECT_EQ(FMNStackAt(0)->number, c.number) << c.call;
        }
        if (c.tag == kFMTagOwned) {
            const char* text = FMNStackStringAt(0);
            ASSERT_NE(text, nullptr) << c.call;
            // Named puts two brackets around its text, so "ab" comes back as 4 characters.
            EXPECT_EQ(std::strlen(text), c.textLength) << c.call;
        }
    }
    // A call of another number of arguments than the procedure takes, or with fewer entries on
    // the stack, leaves the stack to the formula engine.
    FMNStackInit();
    const double one = 1;
    FMNStackPushNumber(&one);
    EXPECT_EQ(registry->CallUserFunction("Both", 4, 1), 0u);
    EXPECT_EQ(registry->CallUserFunction("Both", 4, 2), 0u);
    EXPECT_EQ(FMNStackDepth(), 1u);
    // An unknown name answers 0 as well. So 1 means the call was handled, even if its result is an
    // error entry, and 0 means that nothing was taken or pushed.
    EXPECT_EQ(registry->CallUserFunction("Nothing", 7, 1), 0u);
}

TEST_F(UserFunctionTest, ASecondCallFindsTheCacheAndAForgottenDocumentResolvesAgain)
{
    uint32_t end = 0;
    SCUserEntryRef first = registry->Resolve("DOUBLEIT(21)", kSCUseFormula, &end);
    ASSERT_NE(first, nullptr);
    // The end is the offset just past the name, here that of the opening bracket: DOUBLEIT has 8
    // characters.
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(first->Parameters(), 1u);
    EXPECT_EQ(registry->Resolve("DOUBLEIT", kSCUseFormula, nullptr), first);
    ASSERT_NE(registry->Resolve("Both", kSCUseFormula, nullptr), nullptr);
    ASSERT_EQ(registry->List(kSCUseFormula).size(), 2u);
    // Both was resolved after DOUBLEIT but is listed first, so the list goes by name and not by
    // time of entry.
    EXPECT_EQ(registry->List(kSCUseFormula)[0]->name, "Both") << "in the order of names";
    EXPECT_TRUE(registry->List(kSCUseSub).empty());

    registry->ForgetDocument(module);
    EXPECT_TRUE(registry->List(kSCUseFormula).empty());
    SCUserEntryRef again = registry->Resolve("DOUBLEIT", kSCUseFormula, nullptr);
    ASSERT_NE(again, nullptr);
    // An entry other than the first shows that the name was resolved anew, not handed back from
    // the cache.
    EXPECT_NE(again, first);

    // A failed call disables its entry until the document is forgotten.
    const double one = 1;
    FMNStackPushNumber(&one);
    // The failing call still answers 1, since it pushed an error in place of its argument. That
    // entry is dropped before the test goes on.
    ASSERT_EQ(registry->CallUserFunction("Fails", 5, 1), 1u);
    FMNStackDrop();
    // Both went with the forgotten document, so the list now holds DOUBLEIT and Fails, and index 1
    // is Fails.
    SCUserEntryRef failed = registry->List(kSCUseFormula)[1];
    ASSERT_EQ(failed->name, "Fails");
    EXPECT_FALSE(failed->valid);
    // The disabled entry stays listed but must not be handed out again. The check passes for no
    // entry as well as for a different one.
    EXPECT_NE(registry->Resolve("Fails", kSCUseFormula, nullptr), failed);

    // The scripts edited: their entries go.
    ASSERT_EQ(SetSource(kSource), 0);
    // The text set is the same as before, yet the entries go: it is the setting that clears them,
    // not a difference in the source.
    EXPECT_TRUE(registry->List(kSCUseFormula).empty());
}

// Both modules define DOUBLEIT with different factors, so the result tells which one ran: 2 gives
// 4 from Stats and 20 from Other.
TEST_F(UserFunctionTest, AQualifiedNameReachesItsOwnModuleWithAnotherCached)
{
    auto* other = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    auto* otherModule =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(other->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(otherModule, nullptr);
    VRDContainerSetFileName(other, VRDNewFileName("Other.VYN"), false);
    VRDAddToFileIndex(VRDGetApp(), other, nullptr, false);
    IDEAttachRuntime(otherModule);
    SESyntaxError syntax;
    // SetSource would write to the fixture's module, so the source goes straight to the runtime
    // under the other module's word. That module has to be attached first.
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(otherModule),
                                  u"Function DOUBLEIT(x As Double) As Double\r\n"
                                  u"    DOUBLEIT = x * 10\r\n"
                                  u"End Function\r\n",
                                  &syntax),
              0);

    // Each call starts from an empty stack with one argument, so position 0 afterwards is the
    // call's own result.
    const auto call = [&](const char* text) {
        FMNStackInit();
        const double x = 2;
        FMNStackPushNumber(&x);
        EXPECT_EQ(registry->CallUserFunction(text, uint32_t(std::strlen(text)), 1), 1u) << text;
        return FMNStackAt(0)->number;
    };
    EXPECT_EQ(call("<<Stats>>DOUBLEIT"), 4);
    EXPECT_EQ(call("<<Other>>DOUBLEIT"), 20) << "the other module's, with the first cached";
    // Going back to the first module shows that the later entry has not taken the place of the
    // earlier one. The cache then holds two entries of the same name, one for each module.
    EXPECT_EQ(call("<<Stats>>DOUBLEIT"), 4);
    EXPECT_EQ(registry->List(kSCUseFormula).size(), 2u);
    // An unknown qualifier must not fall back to a cached entry that has the same bare name.
    EXPECT_EQ(registry->Resolve("<<Nowhere>>DOUBLEIT", kSCUseFormula, nullptr), nullptr);
    // A sub named with its module is not cached.
    ASSERT_NE(registry->Resolve("<<Stats>>Plain", kSCUseSub, nullptr), nullptr);
    EXPECT_TRUE(registry->List(kSCUseSub).empty());

    // Deleting a document must also take its entries out of the cache. After this otherModule is
    // only compared, not followed. The fixture's TearDown deletes only its own document, so this
    // one has to go here.
    delete other;
    for (const SCUserEntryRef& entry : registry->List(kSCUseFormula)) EXPECT_NE(entry->document, otherModule);
}

}  // namespace
