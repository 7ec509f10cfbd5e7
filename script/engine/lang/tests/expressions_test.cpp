/*
 * Runs single script expressions from source to result against a fake host. Evaluate wraps an
 * expression in a small function, and CallIn returns an Outcome holding the value, the error
 * number and the place of a failure. One table lists expressions with their text and type, another
 * lists expressions that must fail with a given number. The last test changes the year window of
 * the host between calls and checks how two-digit years are read.
 */
#include <gtest/gtest.h>

#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/tests/fakehost.h"

namespace {

// The type is checked beside the text because the text alone cannot tell an Integer 3 from a
// Double 3.
struct Case {
    const char* expression;
    const char* text;  // the value's text, "<null>" for Null
    SEType type;
};

Outcome Evaluate(const std::string& expression, FakeHost& host)
{
    return CallIn("Function Main()\r\nMain = " + expression + "\r\nEnd Function\r\n", host);
}

const Case kCases[] = {
    {"1 + 2 * 3", "7", SEType::Integer},
    {"(1 + 2) * 3", "9", SEType::Integer},
    {"2 ^ 3 ^ 2", "64", SEType::Double},
    {"-2 ^ 2", "-4", SEType::Double},
    {"2 ^ -1", "0.5", SEType::Double},
    {"7 \\ 2", "3", SEType::Integer},
    {"7 Mod 3 + 1", "2", SEType::Integer},
    {"7 \\ 2 * 2 & 10 - 2 - 3 & 9 Mod 5 \\ 2", "151", SEType::String},
    {"10 / 4", "2.5", SEType::Double},
    {"1 + 2 & 3", "33", SEType::String},
    {"\"a\" & 1 & Null", "a1", SEType::String},
    {"\"1\" + 2", "3", SEType::Double},
    {"\"ab\" + \"c\"", "abc", SEType::String},
    {"32767 + 1&", "32768", SEType::Long},
    {"32767 + 1", "32768", SEType::Long},
    {"-32768 - 1", "-32769", SEType::Long},
    {"2147483647 * 2&", "4294967294", SEType::Double},
    {"1.5 + 1", "2.5", SEType::Double},
    {"1 = 1", "True", SEType::Boolean},
    {"\"abc\" < \"abd\"", "True", SEType::Boolean},
    {"\"B\" < \"a\"", "True", SEType::Boolean},
    {"1 <> 1 Or 2 >= 2", "True", SEType::Boolean},
    {"Not 0", "-1", SEType::Integer},
    {"Not True", "False", SEType::Boolean},
    {"5 And 3", "1", SEType::Integer},
    {"1 Xor 3", "2", SEType::Integer},
    {"True Eqv False", "False", SEType::Boolean},
    {"False Imp False", "True", SEType::Boolean},
    {"Null + 1", "<null>", SEType::Null},
    {"Null And False", "0", SEType::Integer},
    {"Null = Null", "<null>", SEType::Null},
    {"&HFF + &O17", "270", SEType::Integer},
    {"&HFFFF", "-1", SEType::Integer},
    {"1.5E3", "1500", SEType::Double},
    {"1#", "1", SEType::Double},
    {"2@ * 3", "6", SEType::Currency},
    {"\"ab\"\"c\"", "ab\"c", SEType::String},
    {"|a||b|", "a|b", SEType::String},
    {"#1/2/2003#", "1/2/2003", SEType::Date},
    {"#2003-01-02 13:30:00#", "1/2/2003 1:30:00 PM", SEType::Date},
    {"#1/2/2003# + 1", "1/3/2003", SEType::Date},
    {"#1/3/2003# - #1/1/2003#", "2", SEType::Double},
    {"Abs(-3) + Sgn(-2)", "2", SEType::Integer},
    {"Int(-1.5) & Fix(-1.5)", "-2-1", SEType::String},
    {"Sqr(16) + Exp(0) + Log(1)", "5", SEType::Double},
    {"Undeclared", "", SEType::Empty},
    {"Len(\"abc\") + Asc(\"a\")", "100", SEType::Long},
    {"Chr(65) & Chr$(66)", "AB", SEType::String},
    {"Left$(\"hello\", 2) & Right(\"hello\", 2)", "helo", SEType::String},
    {"Mid(\"hello\", 2, 3) & Mid$(\"hello\", 4)", "elllo", SEType::String},
    {"InStr(\"hello\", \"l\") * 10 + InStr(4, \"hello\", \"l\")", "34", SEType::Long},
    {"InStr(1, \"HELLO\", \"l\", 1)", "3", SEType::Long},
    {"InStrRev(\"hello\", \"l\")", "4", SEType::Long},
    {"UCase(\"abc\") & LCase(\"D\")", "ABCd", SEType::String},
    {"\"[\" & Trim(\"  x  \") & LTrim(\" y \") & RTrim(\" z \") & \"]\"", "[xy  z]", SEType::String},
    {"Space(2) & String(3, \"x\") & String(2, 65)", "  xxxAA", SEType::String},
    {"StrComp(\"a\", \"b\") & StrComp(\"A\", \"a\", 1)", "-10", SEType::String},
    {"Replace(\"aXbXc\", \"X\", \"-\")", "a-b-c", SEType::String},
    {"Replace(\"aXbXc\", \"x\", \"-\", 1, 1, 1)", "a-bXc", SEType::String},
    {"Join(Split(\"a,b,c\", \",\"), \"+\")", "a+b+c", SEType::String},
    {"UBound(Split(\"a,b,c\", \",\")) & UBound(Split(\"\"))", "2-1", SEType::String},
    {"Str(5) & Str(-5)", " 5-5", SEType::String},
    {"Val(\" 1 2abc\") + Val(\"&H10\")", "28", SEType::Double},
    {"Hex(255) & Oct(8) & Hex(-1)", "FF10FFFF", SEType::String},
    {"Format(1234.5, \"#,##0.00\")", "1,234.50", SEType::String},
    {"Format(0.5, \"Percent\") & Format(3, \"Fixed\")", "50.00%3.00", SEType::String},
    {"Format(1234567.891, \"Standard\")", "1,234,567.89", SEType::String},
    {"Format(2.5, \"General Number\") & Format(7, \"000\")", "2.5007", SEType::String},
    {"Format(-3, \"0;(0)\") & Format(0.25, \"#.##\")", "(3).25", SEType::String},
    {"Format(#3/4/2005#, \"yyyy-mm-dd\")", "2005-03-04", SEType::String},
    {"Format(#3/4/2005 13:05:09#, \"hh:nn:ss\")", "13:05:09", SEType::String},
    {"Format(#3/4/2005#, \"dddd d mmmm yy\")", "Friday 4 March 05", SEType::String},
    {"CInt(2.5) & CInt(3.5) & CLng(\"12\")", "2412", SEType::String},
    {"CStr(1.5) & CBool(\"True\") & CDbl(\"1.25\")", "1.5True1.25", SEType::String},
    {"CCur(1.23456)", "1.2346", SEType::Currency},
    {"CByte(255)", "255", SEType::Integer},
    {"CDate(\"2/3/99\")", "2/3/1999", SEType::Date},
    {"CVar(3)", "3", SEType::Integer},
    {"CSng(1.5)", "1.5", SEType::Single},
    {"IsNumeric(\"12\") & IsNumeric(\"x\") & IsEmpty(Empty) & IsNull(Null)", "TrueFalseTrueTrue",
     SEType::String},
    {"IsArray(Array(1)) & IsDate(\"1/2/2000\") & IsObject(Nothing)", "TrueTrueTrue", SEType::String},
    {"TypeName(1&) & TypeName(\"\") & TypeName(Nothing) & TypeName(Array())", "LongStringNothingVariant()",
     SEType::String},
    {"VarType(\"x\") & VarType(1.5) & VarType(True)", "8511", SEType::String},
    {"Year(DateSerial(2024, 2, 29)) & Day(DateSerial(2024, 3, 0))", "202429", SEType::String},
    {"DateSerial(24, 1, 1)", "1/1/2024", SEType::Date},
    {"DateSerial(2000, 14, 1)", "2/1/2001", SEType::Date},
    {"TimeSerial(13, 30, 0)", "1:30:00 PM", SEType::Date},
    {"Weekday(#1/1/2000#) & Weekday(#1/1/2000#, 2)", "76", SEType::String},
    {"Hour(#1:02:03 PM#) & Minute(#1:02:03 PM#) & Second(#1:02:03 PM#)", "1323", SEType::String},
    {"DateDiff(\"d\", #1/1/2000#, #3/1/2000#) & DateDiff(\"m\", #1/31/2000#, #2/1/2000#)", "601",
     SEType::String},
    {"DateDiff(\"yyyy\", #12/31/1999#, #1/1/2000#) & DateDiff(\"h\", #1/1/2000#, #1/2/2000#)", "124",
     SEType::String},
    {"DateAdd(\"m\", 1, #1/31/2000#)", "2/29/2000", SEType::Date},
    {"DateAdd(\"yyyy\", 1, #2/29/2000#)", "2/28/2001", SEType::Date},
    {"DateAdd(\"n\", 90, #1/1/2000#)", "1/1/2000 1:30:00 AM", SEType::Date},
    {"DateValue(\"2000-01-02 10:00\") & TimeValue(\"10:00 PM\")", "1/2/200010:00:00 PM", SEType::String},
    {"DateSerial(1900, 3, 1) - DateSerial(1900, 2, 28)", "1", SEType::Double},
    {"DateSerial(2100, 3, 1) - DateSerial(2100, 2, 28)", "1", SEType::Double},
    {"LBound(Array(1, 2)) & UBound(Array(1, 2))", "01", SEType::String},
    {"$Answer + 1", "43", SEType::Long},
    {"Evaluate(\"=1+1\")", "4", SEType::Double},
    {"Command$", "-x file", SEType::String},
    {"MsgBox(\"Go?\", 4, \"T\")", "6", SEType::Integer},
    {"InputBox(\"Name\", , \"x\")", "typed x", SEType::String},
    {"CurrentDocument Is CurrentDocument", "True", SEType::Boolean},
    {"Nothing Is Nothing", "True", SEType::Boolean},
    {"Rnd >= 0 And Rnd < 1", "True", SEType::Boolean},
};

TEST(ScriptExpressions, GiveTheirValuesAndTypes)
{
    for (const Case& c : kCases) {
        // Each row gets its own host, so nothing an expression does to it can reach the next row.
        FakeHost host;
        Outcome o = Evaluate(c.expression, host);
        // A failed row stops the whole test, since its value would mean nothing. The syntax
        // position is printed because a row that does not compile also ends up here.
        ASSERT_EQ(o.error, 0u) << c.expression << " line " << o.syntax.line << " col " << o.syntax.column;
        EXPECT_EQ(TextOf(o.value), c.text) << c.expression;
        EXPECT_EQ(o.value.type, c.type) << c.expression;
    }
}

// The number is one of the engine's own errors or, for CurrentDocument.Fail, the 1004 that comes
// from the host object and must arrive unchanged.
struct ErrorCase {
    const char* expression;
    uint32_t number;
};

// The overflow rows separate arithmetic from conversion. 2147483647 * 2 does not fail by itself
// but widens to Double 4294967294, and CLng then refuses it; 32767 + 1 becomes a Long that CInt
// refuses. In -CInt(-32768) the negation itself fails, because it does not widen. "a" + 1 is an
// addition, not a joining, since just one side is a text.
const ErrorCase kErrors[] = {
    {"CLng(2147483647 * 2)", kSEErrOverflow},
    {"CInt(32767 + 1)", kSEErrOverflow},
    {"CInt(40000)", kSEErrOverflow},
    {"-CInt(-32768)", kSEErrOverflow},
    {"1 / 0", kSEErrDivisionByZero},
    {"1 \\ 0", kSEErrDivisionByZero},
    {"5 Mod 0", kSEErrDivisionByZero},
    {"\"a\" + 1", kSEErrTypeMismatch},
    {"CDate(\"x\")", kSEErrTypeMismatch},
    {"Sqr(-1)", kSEErrInvalidCall},
    {"Mid(\"a\", 0)", kSEErrInvalidCall},
    {"Asc(\"\")", kSEErrInvalidCall},
    {"DateAdd(\"z\", 1, Now)", kSEErrInvalidCall},
    {"CStr(Null)", kSEErrInvalidNull},
    {"UBound(Array(1), 2)", kSEErrSubscript},
    {"Nothing Is 1", kSEErrObjectRequired},
    {"CurrentDocument.Fail", 1004},
    {"UndefinedThing(1)", kSEErrUndefinedProcedure},
    {"$Unknown", kSEErrInvalidCall},
};

// These expressions must compile and fail while running. That includes UndefinedThing(1), whose
// missing procedure is reported when the call is reached.
TEST(ScriptExpressions, FailWithTheirNumbers)
{
    for (const ErrorCase& c : kErrors) {
        FakeHost host;
        Outcome o = Evaluate(c.expression, host);
        EXPECT_EQ(o.error, c.number) << c.expression;
        // The failure must name the procedure it happened in, here the wrapper function that
        // Evaluate writes.
        EXPECT_EQ(A(o.run.procedure), "Main") << c.expression;
        EXPECT_EQ(o.run.line, 2u) << c.expression;
    }
}

// Two digits up to the pivot fall in the century of the host's year, larger ones in the century
// before.
TEST(ScriptExpressions, TwoDigitYearsFollowTheHostsWindow)
{
    // One host serves the whole test and is changed halfway, so the window has to be read from it
    // anew for later calls.
    FakeHost host;
    host.year = 1999;
    host.pivot = 99;
    EXPECT_EQ(TextOf(Evaluate("CDate(\"1/2/50\")", host).value), "1/2/1950");
    // A year given as a number goes through the same window as one inside a text.
    EXPECT_EQ(TextOf(Evaluate("DateSerial(98, 1, 1)", host).value), "1/1/1998");
    EXPECT_EQ(TextOf(Evaluate("CDate(\"1/2/99\")", host).value), "1/2/1999");
    // With the year 1999 and the pivot 99, no two digits lie above the pivot, so even 00 stays in
    // the 1900s.
    EXPECT_EQ(TextOf(Evaluate("CDate(\"1/2/00\")", host).value), "1/2/1900");
    host.year = 2027;
    host.pivot = 80;
    // 50 is below the new pivot of 80 and now means 2050, where the first window gave 1950.
    EXPECT_EQ(TextOf(Evaluate("CDate(\"1/2/50\")", host).value), "1/2/2050");
    // 85 is above the pivot, so it falls back to 1985.
    EXPECT_EQ(TextOf(Evaluate("CDate(\"1/2/85\")", host).value), "1/2/1985");
    // a text stored into a Date, a Date parameter and Format read the same window
    Outcome o = CallIn(
        "Function Main()\nDim d As Date\nd = \"3/4/50\"\nMain = Year(d) & Y(\"1/1/79\") & "
        "Format(\"5/6/10\", \"yyyy\")\nEnd Function\nFunction Y(x As Date)\nY = Year(x)\nEnd Function",
        host);
    EXPECT_EQ(o.error, 0u);
    // Three years joined without a separator: 2050 from the assignment to d, 2079 from the
    // argument of Y, where 79 is still below the pivot, and 2010 from Format.
    EXPECT_EQ(TextOf(o.value), "205020792010");
}

}  // namespace
