// Named print settings as a script or a dialog reaches them by id on the document: made from
// the working settings, saved with File > Save, opened again and applied from the file.
#include "road_fixture.h"

#include "framework/kernel/tknameindex.h"
#include "framework/windows/tkwcollection.h"
#include "print/prsetobj.h"

#include <string>
#include <vector>

namespace {

// The value returned is the caller's to release with TKValueClear; Execute does so for its
// arguments, SetHeader for its own.
TKValue Text(const char* text)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, text, 0);
    return v;
}

// Takes the arguments by value and clears them after the call. TKCatch holds a failure, so they
// are cleared then too, and the test goes on with the id and code reported.
void Execute(TKcObject* doc, uint32_t id, std::vector<TKValue> args)
{
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(doc, nullptr, id, args.data(), uint32_t(args.size()), 0, 0); });
    EXPECT_FALSE(caught) << std::hex << id << " " << caught.code;
    for (TKValue& v : args) TKValueClear(&v);
}

// A value that is no collection gives an empty list, so a failed call shows up in the caller's
// comparison as well.
std::vector<std::string> Names(TKcObject* doc, uint32_t id)
{
    TKValue v;
    TKValueInitRecord(&v);
    std::vector<std::string> names;
    EXPECT_FALSE(TKCatch([&] { TKChoicesById(doc, id, &v); }));
    if (v.type == kTKValCollection) {
        auto* list = static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(v.payload));
        for (uint32_t i = 0; i < list->Count(); ++i) names.push_back(TKCollectionGetName(list, int32_t(i)));
    }
    // The list is reached through the value's payload, so the value is cleared only once the names
    // are copied out.
    TKValueClear(&v);
    return names;
}

std::string Current(TKcObject* doc)
{
    TKValue v;
    TKValueInitRecord(&v);
    EXPECT_FALSE(TKCatch([&] { TKGetById(doc, 0, kPRPropCurrentSettingsName, &v); }));
    std::string name = v.type == kTKValText ? TKValueText(&v) : "";
    TKValueClear(&v);
    return name;
}

// Changes the working settings, which the next kPRCmdNewNamedPrintSettings stores under its name.
void SetHeader(TKcObject* doc, const char* text)
{
    TKValue v = Text(text);
    EXPECT_FALSE(TKCatch([&] { TKSetById(doc, 0, kPRPropHeaderCenter, &v, 0); }));
    TKValueClear(&v);
}

TEST_F(RoadTest, NamedPrintSettingsAreSavedAndReopenedWithTheDocument)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    TKcObject* doc = Documents()[0];
    SetHeader(doc, "Quarterly");
    Execute(doc, kPRCmdNewNamedPrintSettings, {Text("Quarterly")});
    // The working header is now "Yearly", so only applying the first named settings can bring
    // "Quarterly" back at the end.
    SetHeader(doc, "Yearly");
    Execute(doc, kPRCmdNewNamedPrintSettings, {Text("Yearly")});
    EXPECT_EQ(Names(doc, kPRPropNamedSettingsNames), (std::vector<std::string>{"Quarterly", "Yearly"}));
    EXPECT_EQ(Current(doc), "Yearly");
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("5");
    ASSERT_TRUE(SaveAs("named.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/named.vyn"));
    ASSERT_EQ(Documents().size(), 1u);
    // The earlier pointer belonged to the run that was stopped, so the document is fetched anew.
    doc = Documents()[0];
    EXPECT_EQ(Names(doc, kPRPropNamedSettingsNames), (std::vector<std::string>{"Quarterly", "Yearly"}));
    EXPECT_EQ(Current(doc), "Yearly") << "the current named settings are found again by name";
    // Scripts find named settings through the document's index of them.
    TKValue index;
    TKValueInitRecord(&index);
    EXPECT_FALSE(TKCatch([&] { TKGetById(doc, 0, kPRPropNamedPrintSettings, &index); }));
    auto* names =
        index.type == kTKValObject
            ? TKCastTo<TKcNameIndexObj>(reinterpret_cast<TKcObject*>(index.payload), kTKcNameIndexId)
            : nullptr;
    ASSERT_NE(names, nullptr);
    // Names match whatever their case: "yearly" finds "Yearly", and "QUARTERLY" counts as taken.
    EXPECT_NE(names->Find("yearly"), nullptr);
    EXPECT_FALSE(names->IsNameFree("QUARTERLY"));
    EXPECT_TRUE(names->IsNameFree("Monthly"));
    // The index object was borrowed from this value, so it is cleared after the last lookup.
    TKValueClear(&index);
    Execute(doc, kPRCmdUseNamedPrintSettings, {Text("Quarterly")});
    PRcSetObj* working = PRSettingsOf(doc);
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->kind, kPRKindWorking);
    EXPECT_STREQ(working->Text(1), "Quarterly");
    EXPECT_EQ(Current(doc), "Quarterly");
}

}  // namespace
