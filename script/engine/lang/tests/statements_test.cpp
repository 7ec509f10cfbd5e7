/*
 * Runs short scripts through SECompile and SEMachine against a FakeHost and compares the value,
 * the error or the host's log with what the language should give. Tables hold the scripts that
 * differ only in source and expected result, while the longer tests check the exact order of host
 * calls. Most go through CallIn, which compiles, builds a machine and calls Main; the last two
 * keep one machine over several calls to see what lasts between them. Table rows share nothing, as
 * each gets a new host.
 */
#include <gtest/gtest.h>

#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/tests/fakehost.h"

namespace {

// Builds an argument for calls made from C++. The type and the integer must be set together, since
// the type says which field holds the value.
SEValue Long(int64_t v)
{
    SEValue out;
    out.type = SEType::Long;
    out.integer = v;
    return out;
}

// One script that must compile and run without error, with the text its result turns into. The
// name appears only in failure messages.
struct Case {
    const char* name;
    const char* source;  // a module whose Function Main answers
    const char* text;
};

// Most rows join several results into one text, so each character checks something. "for step
// down" adds 10, 8, 6, 4 and 2 to 30 and leaves i at 0, the first value past the limit. In "byref
// byval optional" a goes 1, 12, 13, 24: the middle call passes w, so z is not added, while b stays
// 1. In "module variables" Base is 10 * (10 - 42 + 42) = 100, and + binds before &, so 11 + 100, 6
// and 3 read "11163".
const Case kCases[] = {
    {"for step down",
     "Function Main()\nFor i = 10 To 1 Step -2: s = s + i: Next i\nMain = s & \",\" & i\nEnd Function",
     "30,0"},
    {"for count fixed at entry",
     "Function Main()\nn = 3\nFor i = 1 To n\nn = 10: c = c + 1\nNext\nMain = c\nEnd Function", "3"},
    {"a variant counter counts in its widest bound",
     "Function Main()\nFor i = 1 To 40000: n = n + 1: Next\nFor j = 1 To 2 Step 0.5: m = m + 1: Next\n"
     "Main = TypeName(i) & n & TypeName(j) & m\nEnd Function",
     "Long40000Double3"},
    {"for not entered", "Function Main()\nFor i = 5 To 1: c = 1: Next\nMain = i & c\nEnd Function", "5"},
    {"nested for, exit for",
     "Function Main()\nFor i = 1 To 3\nFor j = 1 To 3\nIf j = 2 Then Exit For\ns = s & i & j\nNext j\nNext "
     "i\nMain = s\nEnd "
     "Function",
     "112131"},
    {"do while, loop until, while wend",
     "Function Main()\nDo While i < 3: i = i + 1: Loop\nDo: j = j + 2: Loop Until j >= 5\n"
     "While k < 4\nk = k + 1\nWend\nDo Until m = 2\nm = m + 1\nLoop\nDo\nn = n + 1\nIf n = 7 Then Exit "
     "Do\nLoop While True\n"
     "Main = i & j & k & m & n\nEnd Function",
     "36427"},
    {"if elseif else",
     "Function Main()\nFor i = 1 To 4\nIf i = 1 Then\ns = s & \"a\"\nElseIf i = 2 Then\ns = s & "
     "\"b\"\nElseIf i = 3 "
     "Then\ns = s & \"c\"\nElse\ns = s & \"d\"\nEnd If\nNext\nMain = s\nEnd Function",
     "abcd"},
    {"one-line if",
     "Function Main()\nx = 2\nIf x = 1 Then y = \"one\" Else y = \"other\": z = 1\nIf x = 2 Then w = 1: v = "
     "2\n"
     "Main = y & z & w & v\nEnd Function",
     "other112"},
    {"select case",
     "Function Main()\nFor Each v In Array(1, 5, 7, 12, \"x\", 100)\nSelect Case v\nCase 1, 2: s = s & "
     "\"a\"\n"
     "Case 3 To 6\ns = s & \"b\"\nCase \"x\": s = s & \"x\"\nCase Is > 50\ns = s & \"c\"\nCase 7: s = s & "
     "\"7\"\nCase Else\n"
     "s = s & \"e\"\nEnd Select\nNext\nMain = s\nEnd Function",
     "ab7exc"},
    {"arrays",
     "Function Main()\nDim a(1 To 3) As Long, b(2, 1)\na(2) = 5.4\nb(2, 1) = \"z\"\nMain = a(1) & a(2) & "
     "b(2, 1) & "
     "LBound(a) & UBound(a) & UBound(b, 2)\nEnd Function",
     "05z131"},
    {"redim preserve",
     "Function Main()\nDim a()\nReDim a(2)\na(0) = 1: a(2) = 3\nReDim Preserve a(4)\na(4) = 5\n"
     "Main = a(0) & a(1) & a(2) & a(4) & UBound(a)\nEnd Function",
     "1354"},
    {"arrays copy on assignment",
     "Function Main()\nDim a(1)\na(0) = 1\nb = a\nb(0) = 2\nMain = a(0) & b(0)\nEnd Function", "12"},
    {"byref byval optional",
     "Sub Bump(ByRef x, ByVal y, Optional z = 10, Optional w)\nx = x + 1: y = y + 1\nIf IsMissing(w) Then x "
     "= x + z\n"
     "End Sub\nFunction Main()\na = 1: b = 1\nBump a, b\nBump a, b, 100, 0\nCall Bump(a, b)\nMain = a & "
     "\",\" & b\nEnd "
     "Function",
     "24,1"},
    {"a host's global and a variable made by its use as arguments",
     "Sub S(o, t)\nt = TypeName(o)\nEnd Sub\nFunction Main()\nSet y = CurrentDocument\nS CurrentDocument, "
     "t\nMain = t\nEnd "
     "Function",
     "Object"},
    {"typed parameters and results",
     "Function Half(ByVal n As Long) As Double\nHalf = n / 2\nEnd Function\nFunction Main()\nMain = "
     "Half(\"7\") & "
     "TypeName(Half(1))\nEnd Function",
     "3.5Double"},
    {"recursion",
     "Function Fact(n)\nIf n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\nEnd Function\n"
     "Function Main()\nMain = Fact(10)\nEnd Function",
     "3628800"},
    {"goto and line numbers",
     "Function Main()\n10 i = i + 1\nIf i < 3 Then GoTo 10\nGoTo done\ni = 100\ndone:\nMain = i\nEnd "
     "Function",
     "3"},
    {"exit sub and exit function",
     "Sub S(n)\nn = 1\nExit Sub\nn = 2\nEnd Sub\nFunction Main()\nS x\nMain = x\nExit Function\nMain = "
     "3\nEnd Function",
     "1"},
    {"type suffixes",
     "Function Main()\nDim s$, n%\ns = 12: n = 2.6\nMain = TypeName(s) & TypeName(n) & n & TypeName(x#)\nEnd "
     "Function",
     "StringInteger3Double"},
    {"module variables, constants and set-up",
     "Dim total As Long\nConst Ten = 10, Base = Ten * (Ten - $Answer + 42)\nDim table(3)\nSub Add(n)\ntotal "
     "= total + n\ntable(1) = n\nEnd "
     "Sub\n"
     "Function Main()\nAdd 5: Add 6\nMain = total + Base & table(1) & UBound(table)\nEnd Function",
     "11163"},
    {"continuations, comments, case and Rem",
     "' a comment\nFUNCTION main()\nREM another\n  x = 1 + _\n      2 ' trailing\nMain = X\nEnd Function",
     "3"},
    {"option explicit with declarations",
     "Option Explicit\nFunction Main()\nDim a As Integer\na = 3\nMain = a\nEnd Function", "3"},
    {"mod and integer division keep signs", "Function Main()\nMain = (-7 Mod 3) & (-7 \\ 2)\nEnd Function",
     "-1-3"},
    {"string compare binary", "Function Main()\nMain = (\"a\" = \"A\") & (\"a\" > \"A\")\nEnd Function",
     "FalseTrue"},
    {"for each over an array",
     "Function Main()\nFor Each x In Array(1, 2, 3): s = s + x: Next\nMain = s\nEnd Function", "6"},
    {"nested with",
     "Function Main()\nWith CurrentDocument\n.A = 1\nWith .Cells(1)\n.B = 2\nEnd With\n.C = 3\nEnd "
     "With\nMain = 1\nEnd "
     "Function",
     "1"},
};

TEST(ScriptStatements, RunToTheirValues)
{
    for (const Case& c : kCases) {
        // A new host for each row keeps stored properties, serials and the log of one script from
        // reaching the next.
        FakeHost host;
        Outcome o = CallIn(c.source, host);
        // The assertion ends the whole test at the first script that fails, because its value
        // would mean nothing; the message gives both the syntax place and the run-time line, as
        // either may be the cause. A wrong value alone lets the remaining rows run.
        ASSERT_EQ(o.error, 0u) << c.name << " line " << o.syntax.line << " col " << o.syntax.column
                               << " run line " << o.run.line;
        EXPECT_EQ(TextOf(o.value), c.text) << c.name;
    }
}

// A script that meets an error and deals with it itself, so the call as a whole must still return
// 0.
struct ErrorCase {
    const char* name;
    const char* source;
    const char* text;  // Main's value
};

// These rows fix where execution goes on and what Err holds then. Under Resume Next a failed
// assignment leaves x empty, hence "11,", and a failed If condition continues with the first
// statement inside the block. A plain Resume runs the failing line again: with d now 2, 10 / d
// gives 5. Resume to a label and On Error GoTo 0 both set Err.Number back to 0. An error without a
// handler in Inner leaves Inner at once, so its caller's handler answers "caught 11".
const ErrorCase kOnError[] = {
    {"resume next keeps the number",
     "Function Main()\nOn Error Resume Next\nx = 1 / 0\nMain = Err.Number & \",\" & x\nEnd Function", "11,"},
    {"resume next goes on into the if",
     "Function Main()\nOn Error Resume Next\nIf 1 / 0 Then\nMain = \"in\"\nEnd If\nEnd Function", "in"},
    {"handler and resume next",
     "Function Main()\nOn Error GoTo fix\ns = \"a\"\nx = CInt(\"x\")\ns = s & \"c\"\nMain = s\nExit "
     "Function\n"
     "fix:\ns = s & Err.Number\nResume Next\nEnd Function",
     "a13c"},
    {"resume retries the statement",
     "Function Main()\nOn Error GoTo fix\nd = 0\nx = 10 / d\nMain = x\nExit Function\nfix:\nd = "
     "2\nResume\nEnd Function",
     "5"},
    {"resume to a label",
     "Function Main()\nOn Error GoTo fix\nError 1001\nMain = \"no\"\nExit Function\nfix:\nResume "
     "there\nthere:\nMain = "
     "Err.Number & \"yes\"\nEnd Function",
     "0yes"},
    {"raise with a description",
     "Function Main()\nOn Error Resume Next\nErr.Raise 1234, \"src\", \"my text\"\nMain = Err.Number & "
     "Err.Description & "
     "Err.Source\nErr.Clear\nMain = Main & Err.Number\nEnd Function",
     "1234my textsrc0"},
    {"an error in a callee goes to the caller's handler",
     "Sub Inner()\nx = 1 / 0\nMain2 = 1\nEnd Sub\nFunction Main()\nOn Error GoTo fix\nInner\nMain = "
     "\"after\"\nExit "
     "Function\nfix:\nMain = \"caught \" & Err.Number\nEnd Function",
     "caught 11"},
    {"goto 0 turns handling off",
     "Function Main()\nOn Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nMain = Err.Number\nEnd Function",
     "0"},
};

TEST(ScriptStatements, OnErrorPaths)
{
    for (const ErrorCase& c : kOnError) {
        FakeHost host;
        Outcome o = CallIn(c.source, host);
        // A nonzero error here means that the script's own handling let the error through, or that
        // the source did not compile.
        ASSERT_EQ(o.error, 0u) << c.name << " " << o.syntax.line << ":" << o.syntax.column;
        EXPECT_EQ(TextOf(o.value), c.text) << c.name;
    }
}

// A script that must fail, with its error number and the line, counted from 1 in the source, that
// the error has to report.
struct RunError {
    const char* source;
    uint32_t number;
    uint32_t line;
};

const RunError kRunErrors[] = {
    {"Function Main()\nDim n As Integer\nn = 40000\nEnd Function", kSEErrOverflow, 3},
    {"Function Main()\nDim a(2)\na(3) = 1\nEnd Function", kSEErrSubscript, 3},
    {"Function Main()\nDim i As Integer\nFor i = 32766 To 32767\nNext\nEnd Function", kSEErrOverflow, 3},
    {"Function Main()\nSet x = Nothing\nx.Value = 1\nEnd Function", kSEErrObjectNotSet, 3},
    {"Function Main()\nx = 1\ny = x.Value\nEnd Function", kSEErrObjectRequired, 3},
    {"Function Main()\nSet x = 5\nEnd Function", kSEErrObjectRequired, 2},
    {"Function Main()\nx = CurrentDocument\nEnd Function", kSEErrArgumentCount, 2},
    {"Sub S(a)\nEnd Sub\nFunction Main()\nS\nEnd Function", kSEErrArgumentNotOptional, 4},
    {"Sub S(a)\nEnd Sub\nFunction Main()\nS 1, 2\nEnd Function", kSEErrArgumentCount, 4},
    {"Function Main()\nResume Next\nEnd Function", kSEErrResumeWithoutError, 2},
    {"Function Main()\nNotThere 1, 2\nEnd Function", kSEErrUndefinedProcedure, 2},
    {"Function Main()\nReDim a(-5)\nEnd Function", kSEErrSubscript, 2},
    {"Function Main()\nFor Each x In 5\nNext\nEnd Function", kSEErrObjectRequired, 2},
    {"Function Main()\nError 7\nEnd Function", kSEErrOutOfMemory, 2},
    {"Function Main()\ns = Space(1000)\nDo\ns = s & s\nLoop\nEnd Function", kSEErrOutOfMemory, 4},
    {"Function Main()\nx = String(100000000, \"a\")\nEnd Function", kSEErrOutOfMemory, 2},
    {"Function Main()\nMain = R(1)\nEnd Function\nFunction R(n)\nR = R(n + 1)\nEnd Function",
     kSEErrOutOfStack, 5},
};

TEST(ScriptStatements, RunTimeErrorsCarryTheirPlace)
{
    for (const RunError& c : kRunErrors) {
        FakeHost host;
        Outcome o = CallIn(c.source, host);
        // Checks do not stop the loop here, so one run shows every row that reports a wrong number
        // or place.
        EXPECT_EQ(o.error, c.number) << c.source;
        EXPECT_EQ(o.run.line, c.line) << c.source;
        // The name itself is not compared, only that the error carries one.
        EXPECT_FALSE(o.run.procedure.empty()) << c.source;
    }
}

// A user break must not be caught by the script, or On Error Resume Next would turn it into one
// more skipped error and the loop would go on.
TEST(ScriptStatements, TheStopPollEndsAnEndlessLoopEvenUnderResumeNext)
{
    // Each source runs forever in a different way: plain loops, a For with step 0, a GoTo to
    // itself, a Resume that repeats the failing division, a handler that fails and starts itself
    // again, and a Sub calling itself. The last one needs the poll to come before the stack runs
    // out, since Main's Resume Next would take that error and finish normally.
    const char* loops[] = {
        "Function Main()\nDo\nLoop\nEnd Function",
        "Function Main()\nOn Error Resume Next\nWhile True\nWend\nEnd Function",
        "Function Main()\nFor i = 1 To 2 Step 0\nNext\nEnd Function",
        "Function Main()\nagain: GoTo again\nEnd Function",
        "Function Main()\nOn Error GoTo fix\nx = 1 / 0\nExit Function\nfix:\nResume\nEnd Function",
        "Function Main()\nfix: On Error GoTo fix\nx = 1 / 0\nEnd Function",
        "Sub S()\nS\nEnd Sub\nFunction Main()\nOn Error Resume Next\nS\nMain = 1\nEnd Function",
    };
    for (const char* source : loops) {
        FakeHost host;
        // Without this the host never asks for a stop and these scripts would hang the test.
        host.stopAfter = 1000;
        Outcome o = CallIn(source, host);
        EXPECT_EQ(o.error, kSEErrUserBreak) << source;
    }
}

// Follows the object serials through one script. The bracketed name becomes #7 and is bound once
// for the whole With block, Cells makes #100, d(3) makes #101, and CurrentDocument is #1, which
// leaves no entry of its own in the log.
TEST(ScriptStatements, MembersAndDefaultMembersReachTheHostInOrder)
{
    FakeHost host;
    Outcome o = CallIn(
        "Function Main()\n"
        "With [Sheet [[1]]]\n"
        ".Name = \"x\"\n"
        ".Cells(1, 2).Value = 5\n"
        "Set .Font = CurrentDocument\n"
        ".Move 1, , 3\n"
        "End With\n"
        "Set d = CurrentDocument\n"
        "Set y = d(3)\n"
        "d(4) = y\n"
        "v = 2\n"
        "d.Double v\n"
        "Main = v & d.Name\n"
        "End Function",
        host);
    ASSERT_EQ(o.error, 0u) << o.syntax.line << ":" << o.syntax.column << " run " << o.run.line;
    // Doubled brackets inside a name stand for single ones, so [Sheet [[1]]] binds "Sheet [1]".
    // Assignment without Set logs "let" and passes y as the object #101; a nameless member is the
    // default one, as in "get #1.(3)".
    std::vector<std::string> expected = {
        "bind Sheet [1]",    "let #7.Name(x)",  "get #7.Cells(1,2)",
        "let #100.Value(5)", "set #7.Font(#1)", "call #7.Move(1,<missing>,3) unused",
        "get #1.(3)",        "let #1.(4,#101)", "call #1.Double(2) unused",
        "get #1.Name()",
    };
    EXPECT_EQ(host.log, expected);
    // Double wrote 4 back into v. Name was stored on #7, not on #1, so d.Name is empty and adds
    // nothing to the text.
    EXPECT_EQ(TextOf(o.value), "4");
}

// Covers source with CR LF line ends and text between bars, which may run over a line end and
// keeps it, with || standing for one bar. Nothing reaches the host as an object with serial 0,
// hence "#0".
TEST(ScriptStatements, RecordedStatementFormsParse)
{
    FakeHost host;
    Outcome o = CallIn(
        "Sub Main()\r\n"
        "Set CurrentDocument.Selection = [A1]\r\n"
        "[Book [[x]]].Caption = |line one\r\nline || two|\r\n"
        "CurrentDocument.Move 1,2 ' moved\r\n"
        "Set CurrentDocument.Target = Nothing\r\n"
        "CurrentDocument.Text = \"say \"\"hi\"\"\"\r\n"
        "End Sub\r\n",
        host);
    ASSERT_EQ(o.error, 0u) << o.syntax.line << ":" << o.syntax.column;
    std::vector<std::string> expected = {
        "bind A1",
        "set #1.Selection(#7)",
        "bind Book [x]",
        "let #7.Caption(line one\r\nline | two)",
        "call #1.Move(1,2) unused",
        "set #1.Target(#0)",
        "let #1.Text(say \"hi\")",
    };
    EXPECT_EQ(host.log, expected);
}

// A walk holds state in the host, so WalkEnd has to come however the loop is left: at its end, by
// Exit For, Exit Function or GoTo, or through an error.
TEST(ScriptStatements, ForEachOverAHostCollectionEndsItsWalkOnEveryWay_out)
{
    struct WalkCase {
        const char* body;
        const char* text;
        uint32_t error;
    } cases[] = {
        {"For Each x In CurrentDocument.Items: s = s & x: Next\nMain = s", "102030", 0},
        {"For Each x In CurrentDocument.Items\nIf x = 20 Then Exit For\ns = s & x\nNext\nMain = s", "10", 0},
        {"For Each x In CurrentDocument.Items\nFor Each y In CurrentDocument.Items\nExit "
         "For\nNext\nNext\nMain = 1",
         "1", 0},
        {"For Each x In CurrentDocument.Items\nIf x = 20 Then Exit Function\nNext", "", 0},
        {"For Each x In CurrentDocument.Items\ny = 1 / 0\nNext", "", kSEErrDivisionByZero},
        {"For Each x In CurrentDocument.Items\nIf x = 20 Then GoTo out\nNext\nout:\nMain = x", "20", 0},
    };
    for (const WalkCase& c : cases) {
        FakeHost host;
        Outcome o = CallIn(std::string("Function Main()\n") + c.body + "\nEnd Function", host);
        EXPECT_EQ(o.error, c.error) << c.body;
        EXPECT_EQ(TextOf(o.value), c.text) << c.body;
        // Guards the next check, which would also hold at 0 = 0 if no walk had ever started.
        EXPECT_GT(host.walksOpen, 0) << c.body;
        EXPECT_EQ(host.walksOpen, host.walksEnded) << c.body;
    }
}

// Statements outside procedures form the main code, which SEHasMainCode reports and RunMain runs.
TEST(ScriptStatements, HostMessagesAndMainCode)
{
    FakeHost host;
    SESyntaxError syntax;
    auto module = SECompile(U("Dim n\nn = 2\nMsgBox \"hello\", 1, \"Title\"\nBeep\nDoEvents\n"
                              "Function Twice(x)\nTwice = x * n\nEnd Function\n"),
                            &syntax);
    ASSERT_TRUE(module);
    EXPECT_TRUE(SEHasMainCode(*module));
    // One machine serves both calls, because n is set to 2 by the main code and Twice needs it
    // later: 21 * 2 gives 42.
    SEMachine machine(module, &host);
    EXPECT_EQ(machine.RunMain(nullptr), 0u);
    std::vector<std::string> expected = {"box hello|1|Title", "beep", "yield"};
    EXPECT_EQ(host.log, expected);
    std::vector<SEValue> args = {Long(21)};
    SEValue result;
    // Procedure names are found without regard to case, while SEProcedures gives them back as they
    // were declared.
    EXPECT_EQ(machine.Call(u"TWICE", args, &result, nullptr), 0u);
    EXPECT_EQ(TextOf(result), "42");
    std::vector<SEProcedureInfo> procedures = SEProcedures(*module);
    // The main code is not listed as a procedure, so Twice is the only entry.
    ASSERT_EQ(procedures.size(), 1u);
    EXPECT_EQ(A(procedures[0].name), "Twice");
    EXPECT_TRUE(procedures[0].isFunction);
    EXPECT_EQ(procedures[0].parameters.size(), 1u);
}

// A parameter without ByVal goes by reference, so n = n * 2 changes the caller's 21 to 42. The
// ByVal parameter is set to 0 inside, yet the caller's 5 stays.
TEST(ScriptStatements, ByReferenceArgumentsFromTheCallerAreWrittenBack)
{
    FakeHost host;
    auto module = SECompile(U("Sub Grow(n As Long, ByVal m)\nn = n * 2\nm = 0\nEnd Sub\n"), nullptr);
    ASSERT_TRUE(module);
    SEMachine machine(module, &host);
    std::vector<SEValue> args = {Long(21), Long(5)};
    // The result and error pointers may both be null when the caller wants neither; the return
    // value still tells success.
    EXPECT_EQ(machine.Call(u"grow", args, nullptr, nullptr), 0u);
    EXPECT_EQ(TextOf(args[0]), "42");
    EXPECT_EQ(TextOf(args[1]), "5");
    SERunError error;
    // An unknown name is reported as an error number, just as a failure inside a script would be.
    EXPECT_EQ(machine.Call(u"Nope", args, nullptr, &error), kSEErrUndefinedProcedure);
}

}  // namespace
