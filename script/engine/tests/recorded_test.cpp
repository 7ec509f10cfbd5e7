// The statements the recorder writes, made by the kernel's statement builder, compile in the
// engine: "Set " before an object value, Nothing for an object without a name, names in
// brackets with their brackets doubled, a command's values parted by commas, a text with a
// carriage return between bars. A run of them asks the host for objects this document does not
// have: a numbered error, not a crash.
#include "script/engine/tests/engine_fixture.h"

#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkvalue.h"
#include "script/engine/lang/seerrors.h"

#include <string>
#include <vector>

namespace {

struct Statement {
    const char* object;
    const char* member;
    uint32_t flags;
    std::vector<TKValue> values;
};

TKValue Text(const char* text)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, text, 0);
    return value;
}

TKValue Number(uint32_t n)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, n, kTKValLong);
    return value;
}

TKValue Object(TKcObject* object)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, reinterpret_cast<uintptr_t>(object), kTKValObject);
    return value;
}

TEST_F(EngineTest, RecordedStatementsCompileAndTheirRunEndsInANumberedError)
{
    std::vector<Statement> statements;
    statements.push_back({"Q[1]:B2", "Target", kTKStatementSet, {Object(nullptr)}});
    statements.push_back({"Q[1]", "Selection", kTKStatementSet, {Object(doc)}});
    statements.push_back({"Q]2[", "Caption", kTKStatementSet, {Text("line one\rline | two")}});
    statements.push_back({"Other", "Move", 0, {Number(1), Number(2), Text("say \"hi\"")}});
    std::u16string sub = u"Sub Replay\r\n";
    for (Statement& s : statements) {
        std::vector<uint32_t> types(s.values.size(), 0);
        types.back() |= kTKTypeLast;
        char text[256];
        ASSERT_GT(TKBuildScriptStatement(s.object, s.member, "", text, sizeof text, types.data(),
                                         s.values.data(), uint32_t(s.values.size()), s.flags),
                  0u);
        sub += SEWideOf(text) + u"\r\n";
        for (TKValue& v : s.values) TKValueClear(&v);
    }
    sub += u"End Sub\r\n";
    SESyntaxError syntax;
    ASSERT_EQ(SetSource(sub, &syntax), 0) << SENarrowOf(sub) << "line " << syntax.line << ": " << syntax.text;
    for (const char* form : {"Set [Q[[1]]:B2].Target = Nothing", "[Q]]2[[].Caption = |line one\rline || two|",
                             "[Other].Move 1,2,\"say \"\"hi\"\"\""})
        EXPECT_NE(Stream(kSESourcePart).find(form), std::string::npos) << form;
    const uint16_t state = Drive(runtime->CallByName(word, 0, "Replay", 0, nullptr, 0));
    EXPECT_GT(state, 1u);
    EXPECT_FALSE(ErrorText(state).empty());
}

}  // namespace
