// The module's global-sub list: its choices are the Subs without parameters a global sub can
// run; the text kept gives that procedure as the module spells it, and a text naming none is
// dropped.
#include "script/engine/tests/engine_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"

namespace {

class GlobalSubList : public EngineTest {
protected:
    // The list's value read through the document: its text, "<empty>" for the empty number.
    std::string Read()
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(doc, 0, kIDEPropGlobalSubList, &value);
        std::string text = value.type == kTKValText && TKValueText(&value) ? TKValueText(&value) : "";
        if (value.type == kTKValLong && (value.flags & kTKValEmpty)) text = "<empty>";
        TKValueClear(&value);
        return text;
    }
    void Keep(const char* text)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSetString(&value, text, 0);
        TKSetById(doc, 0, kIDEPropGlobalSubList, &value, 0);
        TKValueClear(&value);
    }
};

TEST_F(GlobalSubList, ItsChoicesAreTheSubsAGlobalSubRunsAndItsTextOneOfThem)
{
    ASSERT_EQ(SetSource(u"Sub Totals\r\nEnd Sub\r\nSub Scale(x)\r\nEnd Sub\r\n"
                        u"Function Nine()\r\n    Nine = 9\r\nEnd Function\r\nSub Clear\r\nEnd Sub\r\n"),
              0);
    TKValue choices;
    TKValueInitRecord(&choices);
    TKChoicesById(doc, kIDEPropGlobalSubList, &choices);
    ASSERT_EQ(choices.type, kTKValCollection);
    std::vector<std::string> names;
    auto* list = reinterpret_cast<TKCollection*>(choices.payload);
    for (uint32_t i = 0; list && i < list->Count(); ++i)
        names.push_back(TKCollectionGetName(list, int32_t(i)));
    TKValueClear(&choices);
    EXPECT_EQ(names, (std::vector<std::string>{"Totals", "Clear"}));

    EXPECT_EQ(Read(), "<empty>") << "no text kept";
    Keep("totals");
    EXPECT_EQ(Read(), "Totals");
    for (const char* none : {"Scale", "Nine", "Missing"}) {
        Keep(none);
        EXPECT_EQ(Read(), "<empty>") << none;
        EXPECT_EQ(Read(), "<empty>") << none << ": dropped, not asked again";
    }
}

}  // namespace
