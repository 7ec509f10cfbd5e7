// How a document container is named in references: a "<<file>>" reference matches the
// container whose file it names, a new file name replaces the old one, and the containers are
// listed in the application's file index.
#include "app_fixture.h"

#include "shell/vrdfilename.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdprefobject.h"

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

}  // namespace
