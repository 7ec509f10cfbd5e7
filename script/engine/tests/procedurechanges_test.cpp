// The module's source changed in the editor: a procedure renamed in place keeps its global sub
// under the new name, one removed loses it, and a source that does not compile changes nothing.
#include "script/engine/tests/engine_fixture.h"

#include "script/ideglobalsubs.h"

namespace {

TEST_F(EngineTest, AGlobalSubFollowsItsProcedureRenamedOrRemovedInTheSource)
{
    const std::u16string before = u"Sub Report\r\nEnd Sub\r\nSub Other\r\nEnd Sub\r\n";
    const struct {
        const char* name;
        const char16_t* after;
        const char* holds;  // the procedure the global sub has afterwards, "" for none
    } cases[] = {
        {"renamed", u"Sub Summary\r\nEnd Sub\r\nSub Other\r\nEnd Sub\r\n", "Summary"},
        {"removed", u"Sub Other\r\nEnd Sub\r\n", ""},
        {"kept", u"Sub Other\r\nEnd Sub\r\nSub Report\r\nEnd Sub\r\nSub Third\r\nEnd Sub\r\n", "Report"},
        {"not compiled", u"Sub Summary\r\nEnd Sub\r\nSub Other\r\n", "Report"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SetSource(before), 0) << c.name;
        ASSERT_NE(IDESetGlobalSub(module, "Report", "&Report", "", 0), nullptr) << c.name;
        SetSource(c.after);
        std::string holds;
        for (const char* name : {"Report", "Summary"})
            if (IDEGlobalSubFind(module, name)) holds = name;
        EXPECT_EQ(holds, c.holds) << c.name;
        IDEGlobalSubsRemove(module, nullptr, 0);
    }
}

}  // namespace
