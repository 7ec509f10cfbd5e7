// Runs of a module's scripts through the runtime: a Function called by name with its value, a
// run-time fault answered as a numbered error with its text, a runaway loop ended by the stop
// flag after it has yielded, and a syntax error told with its module, line and column.
#include "script/engine/tests/engine_fixture.h"

#include "script/engine/lang/seerrors.h"

#include <cstring>

namespace {

// The argument is a kSCShort and the function is declared As Integer, so the result must come back
// with the same type: 21 * 2 gives a kSCShort of 42, not a wider number.
TEST_F(EngineTest, AFunctionIsCalledByNameAndItsValueIsTheLastValue)
{
    ASSERT_EQ(SetSource(u"Function Twice(x As Integer) As Integer\r\n"
                        u"    Twice = x * 2\r\n"
                        u"End Function\r\n"
                        u"Function Greet(name As String) As String\r\n"
                        u"    Greet = \"Hello, \" & name\r\n"
                        u"End Function\r\n"),
              0);
    SCValue argument{};
    argument.type = kSCShort;
    argument.payload = 21;
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "Twice", 1, &argument, 0)), 0);
    SCValue last;
    runtime->LastValue(&last);
    EXPECT_EQ(last.type, kSCShort);
    EXPECT_EQ(last.payload, 42u);

    auto* instance = static_cast<SEcEngineInstance*>(tool->instance);
    SCValue name{};
    name.type = kSCString;
    // A text travels as a number given out by the instance: MakeString makes it for the argument,
    // and TextOfString turns the result's payload back into text. The payload itself can't be
    // compared with a literal.
    name.payload = instance->MakeString("Vyn", -1);
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "greet", 1, &name, 0)), 0) << "names ignore case";
    runtime->LastValue(&last);
    ASSERT_EQ(last.type, kSCString);
    EXPECT_EQ(instance->TextOfString(uint32_t(last.payload)), "Hello, Vyn");
}

struct FaultCase {
    const char* name;
    const char16_t* body;
    uint32_t number;
};

// Each case puts its body into a Sub that must compile, so the fault can only come from the run.
// This holds for "undefined" too: Call Missing passes SetSource and fails when the call is
// reached.
class Faults : public EngineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, ARunTimeFaultIsANumberedErrorWithItsText)
{
    const FaultCase& c = GetParam();
    // The body is joined in as it stands, so a body of several lines needs its own line breaks, as
    // in "nothing".
    ASSERT_EQ(SetSource(std::u16string(u"Sub Fault\r\n") + c.body + u"\r\nEnd Sub\r\n"), 0);
    const uint16_t state = Drive(runtime->CallByName(word, 0, "Fault", 0, nullptr, 0));
    EXPECT_EQ(state, c.number);
    EXPECT_FALSE(ErrorText(c.number).empty());
    // The module runs on after a fault.
    ASSERT_EQ(SetSource(u"Sub Fine\r\nEnd Sub\r\n"), 0);
    EXPECT_EQ(Drive(runtime->CallByName(word, 0, "Fine", 0, nullptr, 0)), 0);
}

// The name becomes the suffix of the test's name, so it must be unique here and hold only letters,
// digits and underscores, as GoogleTest requires.
const FaultCase kFaults[] = {
    {"division", u"x = 1 / 0", kSEErrDivisionByZero},
    {"mismatch", u"x = \"a\" * 2", kSEErrTypeMismatch},
    {"nothing", u"Dim o As Object\r\no.Name = 1", kSEErrObjectNotSet},
    {"undefined", u"Call Missing", kSEErrUndefinedProcedure},
};
INSTANTIATE_TEST_SUITE_P(Engine, Faults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AnUnknownProcedureAndAClosedModuleAnswerAnErrorNotACrash)
{
    ASSERT_EQ(SetSource(u"Sub Here\r\nEnd Sub\r\n"), 0);
    EXPECT_EQ(Drive(runtime->CallByName(word, 0, "Elsewhere", 0, nullptr, 0)), kSEErrUndefinedProcedure);
    // Closing keeps the source: the call is refused at once, with the number of an unknown
    // procedure and without a step, and once the module is open again the same Sub runs without
    // being set anew.
    runtime->SetClosed(word, 1);
    EXPECT_EQ(runtime->CallByName(word, 0, "Here", 0, nullptr, 0), kSEErrUndefinedProcedure);
    runtime->SetClosed(word, 0);
    EXPECT_EQ(Drive(runtime->CallByName(word, 0, "Here", 0, nullptr, 0)), 0);
}

TEST_F(EngineTest, ARunawayLoopYieldsAndTheStopFlagEndsIt)
{
    ASSERT_EQ(SetSource(u"Dim turns As Long\r\n"
                        u"Sub Spin\r\n"
                        u"    Do\r\n"
                        u"        turns = turns + 1\r\n"
                        u"        DoEvents\r\n"
                        u"    Loop\r\n"
                        u"End Sub\r\n"
                        u"Function TurnsTaken() As Long\r\n"
                        u"    TurnsTaken = turns\r\n"
                        u"End Function\r\n"),
              0);
    // CallByName itself runs the first turn and comes back at DoEvents with 1, the answer for a
    // run still going on. Each Step then goes on from there.
    uint16_t state = runtime->CallByName(word, 0, "Spin", 0, nullptr, 0);
    ASSERT_EQ(state, 1) << "the loop yields at DoEvents";
    for (int i = 0; i < 5; ++i) ASSERT_EQ(runtime->Step(), 1);
    EXPECT_EQ(runtime->RunningTest(word), 1u);
    EXPECT_EQ(runtime->RunState(word), 2u) << "a run held";
    // The flag is set while the run is held between two steps, so the next steps have to notice
    // it. Were it missed, Drive would give up after its 1000 steps with state 1, and the check
    // below would fail instead of hanging.
    tool->stopFlag = 1;
    state = Drive(runtime->Step());
    EXPECT_EQ(state, kSEErrUserBreak);
    EXPECT_EQ(runtime->RunningTest(word), 0u);
    // The module's variables outlive the run that was ended.
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "TurnsTaken", 0, nullptr, 0)), 0);
    // The call made turn 1 and the five steps turns 2 to 6, so turns is at least 6. The step after
    // the stop flag may or may not count one more, hence a lower bound.
    SCValue last;
    runtime->LastValue(&last);
    EXPECT_EQ(last.type, kSCLong);
    EXPECT_GE(last.payload, 6u);
}

TEST_F(EngineTest, ALoopWithoutYieldsIsEndedByTheStopPoll)
{
    ASSERT_EQ(SetSource(u"Sub Spin\r\n    Do\r\n    Loop\r\nEnd Sub\r\n"), 0);
    // With no DoEvents in the loop, the flag has to be set before the call, and starting a run
    // must not clear it.
    tool->stopFlag = 1;
    EXPECT_EQ(Drive(runtime->CallByName(word, 0, "Spin", 0, nullptr, 0)), kSEErrUserBreak);
}

TEST_F(EngineTest, ASyntaxErrorIsToldWithItsModuleLineAndColumn)
{
    SESyntaxError syntax;
    const uint16_t number =
        SetSource(u"Sub Good\r\nEnd Sub\r\nSub Bad\r\n    x = (1 +\r\nEnd Sub\r\n", &syntax);
    ASSERT_NE(number, 0);
    EXPECT_EQ(syntax.line, 4u);
    EXPECT_GT(syntax.column, 0u);
    const std::string told = SENarrowOf(runtime->SyntaxText(word, syntax));
    EXPECT_NE(told.find("line 4"), std::string::npos) << told;
    EXPECT_NE(told.find("column " + std::to_string(syntax.column)), std::string::npos) << told;
    // The source is kept as given, and the run's error is the syntax error with that text.
    EXPECT_NE(Stream(kSESourcePart).find("x = (1 +"), std::string::npos);
    // Good has no error of its own, but one syntax error keeps the whole module from running. The
    // call answers with the number SetSource gave, without a step.
    const uint16_t state = runtime->CallByName(word, 0, "Good", 0, nullptr, 0);
    EXPECT_EQ(state, number);
    EXPECT_EQ(ErrorText(state), told);
}

}  // namespace
