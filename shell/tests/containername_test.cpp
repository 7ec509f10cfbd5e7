// How a document container is named in references: a "<<file>>" reference matches the
// container whose file it names, a new file name replaces the old one, and the containers are
// listed in the application's file index; its captions are pieces of its file name, its name
// is not set by property, and its Description is read and set by id.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknroot.h"
#include "platform/win32/w32path.h"

#include <cstring>
#include <string>

namespace {

class ContainerNameTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        W32SetDrive('D', root);
        prefs = *VRDPreferences();
        std::strcpy(prefs.currentWorkingFolder, "D:\\WORK");
        VRDSetPreferences(&prefs);
    }
    void TearDown() override
    {
        VRDSetPreferences(nullptr);
        for (VRDcCNVardle* d : documents) delete d;
        W32SetDrive('D', {});
        AppTest::TearDown();
    }
    VRDcCNVardle* Document(const char* file)
    {
        auto* document = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        documents.push_back(document);
        if (file) VRDContainerSetFileName(document, VRDNewFileName(file), false);
        return document;
    }
    std::vector<VRDcCNVardle*> documents;
    VRDPreferenceObject prefs{};
};

TEST_F(ContainerNameTest, AReferenceMatchesTheContainerOfItsFile)
{
    VRDcCNVardle* budget = Document("D:\\WORK\\BUDGET.WK4");
    VRDcCNVardle* other = Document("D:\\WORK\\OTHER.WK4");
    VRDcCNVardle* untitled = Document(nullptr);
    const char* text = "<<BUDGET.WK4>>A:A1";
    const char* end = nullptr;
    EXPECT_TRUE(budget->MatchName(text, &end));
    EXPECT_STREQ(end, "A:A1");
    end = nullptr;
    EXPECT_FALSE(other->MatchName(text, &end));
    EXPECT_EQ(end, nullptr);
    EXPECT_FALSE(untitled->MatchName(text, &end));
    // The whole text as a file name, and its full path.
    EXPECT_TRUE(budget->MatchName("d:\\work\\budget.wk4", &end));
    EXPECT_STREQ(end, "");
    EXPECT_TRUE(other->MatchName("<<D:\\WORK\\OTHER.WK4>>B3", &end));
    EXPECT_STREQ(end, "B3");
    // A name that cannot be a file name names no container.
    std::string long_ = "<<" + std::string(400, 'X') + ">>A1";
    EXPECT_FALSE(budget->MatchName(long_.c_str(), &end));
    EXPECT_EQ(budget->GetNameIndex(), static_cast<TKcNameIndex*>(VRDAppGetFileIndex(app)));
}

TEST_F(ContainerNameTest, ANewFileNameReplacesTheOld)
{
    VRDcCNVardle* budget = Document("D:\\WORK\\BUDGET.WK4");
    VRDContainerSetFileName(budget, VRDNewFileName("D:\\WORK\\PLAN.WK4"), true);
    EXPECT_STREQ(budget->fileName->GetPath(), "D:\\WORK\\PLAN.WK4");
    EXPECT_FALSE(budget->MatchName("<<BUDGET.WK4>>", nullptr));
    EXPECT_TRUE(budget->MatchName("<<PLAN.WK4>>", nullptr));
    budget->SetName("Quarterly plan");
    EXPECT_STREQ(budget->substituteName, "Quarterly plan");
    VRDContainerSetFileName(budget, nullptr, false);
    EXPECT_EQ(budget->fileName, nullptr);
    EXPECT_FALSE(budget->MatchName("<<PLAN.WK4>>", nullptr));
}

// The caption of a kind as text, or "<none>" for no value.
std::string Caption(VRDcCNVardle* doc, uint32_t kind)
{
    TKCaptionRecord record{kind, {}};
    TKValueInitRecord(&record.value);
    doc->objectPart.GetCaption(&record);
    std::string text = record.value.type == kTKValText ? TKValueText(&record.value) : "<none>";
    TKValueClear(&record.value);
    return text;
}

TEST_F(ContainerNameTest, CaptionsArePiecesOfTheFileName)
{
    VRDcCNVardle* budget = Document("D:\\WORK\\BUDGET.WK4");
    VRDcCNVardle* untitled = Document(nullptr);
    const struct {
        uint32_t kind;
        const char* text;
    } cases[] = {
        {256, "BUDGET.WK4"},
        {260, "BUDGET.WK4"},
        {257, "<none>"},
        {259, "<none>"},
        {258, "D:\\WORK\\BUDGET.WK4"},
        {261, "WK4"},
        {0, "D:\\WORK\\BUDGET.WK4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Caption(budget, c.kind), c.text) << c.kind;
        EXPECT_EQ(Caption(untitled, c.kind), "<none>") << c.kind;
    }
}

TEST_F(ContainerNameTest, ItsNameIsNotSetByPropertyAndItsDescriptionIs)
{
    VRDcCNVardle* budget = Document("D:\\WORK\\BUDGET.WK4");
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, "PLAN", 0);
    const TKCaught refused = TKCatch([&] { budget->objectPart.Property(&value, kTKPropName, 32); });
    EXPECT_EQ(refused.code, uint32_t(kTKErrReadOnly));
    EXPECT_TRUE(budget->MatchName("<<BUDGET.WK4>>", nullptr));
    EXPECT_EQ(budget->substituteName, nullptr);
    TKValueClear(&value);
    ASSERT_FALSE(TKCatch([&] { budget->objectPart.Property(&value, kTKPropName, kTKModeRead); }));
    EXPECT_STREQ(TKValueText(&value), "D:\\WORK\\BUDGET.WK4");
    TKValueClear(&value);

    // No Description yet: no value, not an empty text; then the text set.
    ASSERT_FALSE(TKCatch([&] { TKGetById(budget, 0, kVRDDocDescription, &value); }));
    EXPECT_NE(value.flags & kTKValEmpty, 0);
    EXPECT_NE(value.type, kTKValText);
    TKValueSetString(&value, "Quarter figures", 0);
    ASSERT_FALSE(TKCatch([&] { TKSetById(budget, 0, kVRDDocDescription, &value, 0); }));
    TKValueClear(&value);
    ASSERT_FALSE(TKCatch([&] { TKGetById(budget, 0, kVRDDocDescription, &value); }));
    ASSERT_EQ(value.type, kTKValText);
    EXPECT_STREQ(TKValueText(&value), "Quarter figures");
    EXPECT_EQ(budget->info.texts[0], "Quarter figures");
    TKValueClear(&value);

    // Another named object keeps no Description: asked by id, it answers no value.
    ASSERT_FALSE(TKCatch([&] { TKGetById(app, 0, kVRDDocDescription, &value); }));
    EXPECT_NE(value.flags & kTKValEmpty, 0);
}

}  // namespace
