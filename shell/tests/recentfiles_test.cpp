// Recent lists: the recently used files of the preferences, read from their registry value,
// newest first within the capacity, the count held to the menu's eight entries, written back
// at the end; the recent-entry lists, noted newest last, the oldest dropped when full.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdrecentfiles.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwmenu.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class RecentFilesTest : public AppTest {
protected:
    void Restart()
    {
        Stop();
        W32RegReload();
        Start();
    }
    // A running application holds the list it read at its start and writes it back at its
    // end: the value the next run reads is stored between the runs.
    void RestartWith(const std::string& bytes)
    {
        Stop();
        Seed(bytes);
        W32RegReload();
        Start();
    }
    static void Seed(const std::string& bytes)
    {
        TKRegData data{};
        data.data = const_cast<char*>(bytes.data());
        data.kind = 1;
        ASSERT_TRUE(TKRegWrite(kVRDRecordRecentFiles, &data, uint32_t(bytes.size()), false));
    }
    Names Listed()
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, 0x1740419, &v);
        Names names;
        if (v.type == kTKValCollection) {
            auto* list = reinterpret_cast<TKCollection*>(v.payload);
            for (int32_t i = 0; i < int32_t(list->Count()); ++i)
                names.push_back(TKCollectionGetName(list, i));
        }
        TKValueClear(&v);
        return names;
    }
    uint32_t Count()
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, 0x1740418, &v);
        const auto count = uint32_t(v.payload);
        TKValueClear(&v);
        return count;
    }
    void SetCount(uint32_t count)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, count, kTKValShort);
        EXPECT_FALSE(TKCatch([&] { TKSetById(app, 0, 0x1740418, &v, 0); }));
        TKValueClear(&v);
    }
    void Add(const char* path)
    {
        VRDFileName name(path, 0, kVRDParseAll);
        VRDRecentFilesAdd(VRDObjectRecentFiles(app), &name);
    }
};

TEST_F(RecentFilesTest, TheStoredNamesAreListedAndAFileGoesToTheFront)
{
    Start();
    RestartWith(std::string("C:\\A\\ONE.WK4\0C:\\B\\TWO.WK4\0\0", 28));
    EXPECT_EQ(Count(), 5u);
    EXPECT_EQ(Listed(), (Names{"C:\\A\\ONE.WK4", "C:\\B\\TWO.WK4"}));
    Add("C:\\B\\TWO.WK4");  // already listed: moved, not doubled
    EXPECT_EQ(Listed(), (Names{"C:\\B\\TWO.WK4", "C:\\A\\ONE.WK4"}));
    SetCount(2);
    Add("C:\\C\\THREE.WK4");  // full: the oldest goes
    EXPECT_EQ(Listed(), (Names{"C:\\C\\THREE.WK4", "C:\\B\\TWO.WK4"}));
    // Written back at the end and read again with the count.
    Restart();
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(Listed(), (Names{"C:\\C\\THREE.WK4", "C:\\B\\TWO.WK4"}));
}

TEST_F(RecentFilesTest, TheCountIsHeldToTheMenusEntries)
{
    Start();
    SetCount(20);
    EXPECT_EQ(Count(), kVRDRecentMaxCapacity);
    SetCount(0);
    EXPECT_EQ(Count(), 1u);
    TKRegData data{};
    uint32_t size = sizeof(uint32_t);
    ASSERT_TRUE(TKRegReadIfPresent(kVRDRecordRecentCount, &data, &size));
    EXPECT_EQ(data.number, 1u);
}

TEST_F(RecentFilesTest, AValueWithoutItsEndingGivesTheNamesItHolds)
{
    Start();
    RestartWith("C:\\A\\ONE.WK4");
    EXPECT_EQ(Listed(), (Names{"C:\\A\\ONE.WK4"}));
}

TEST_F(RecentFilesTest, AnEntryThatIsNoFileNameDoesNotStopTheNextFile)
{
    Start();
    const std::string tooLong = "C:\\" + std::string(300, 'X') + ".WK4";
    RestartWith(std::string("C:\\A\\ONE.WK4\0", 13) + tooLong + std::string("\0\0", 2));
    VRDFileName name("C:\\B\\TWO.WK4", 0, kVRDParseAll);
    VRDNoteRecentFile(&name);
    EXPECT_EQ(Listed(), (Names{"C:\\B\\TWO.WK4", "C:\\A\\ONE.WK4", tooLong}));
}

Names Entries(const VRDcRegStringList& list)
{
    Names names;
    for (int32_t i = 0; i < int32_t(list.names->Count()); ++i)
        names.push_back(TKCollectionGetName(list.names, i));
    return names;
}

TEST_F(RecentFilesTest, NotedEntriesGrowMoveToTheEndDropTheOldestAndSurviveARestart)
{
    Start();
    constexpr uint16_t kHyperFiles = 233;
    struct Step {
        const char* text;
        Names after;
    };
    const Step steps[] = {
        {"a.wk4", {"a.wk4"}},
        {"", {"a.wk4"}},  // an empty text is not noted
        {"b.wk4", {"a.wk4", "b.wk4"}},
        {"A.WK4", {"b.wk4", "A.WK4"}},  // equal but for case: moved, in the new spelling
        {"c.wk4", {"b.wk4", "A.WK4", "c.wk4"}},
    };
    {
        VRDcRecentEntryList list(nullptr, kHyperFiles, kTKAllocUnmanaged);
        list.capacity = 3;
        for (const Step& step : steps) {
            VRDRecentNote(&list, step.text);
            EXPECT_EQ(Entries(list), step.after) << step.text;
        }
        VRDRecentNote(&list, "d.wk4");  // full: the oldest goes, not the newest
        EXPECT_EQ(Entries(list), (Names{"A.WK4", "c.wk4", "d.wk4"}));
        VRDRegStringListSave(&list);
    }
    Restart();
    VRDcRecentEntryList again(nullptr, kHyperFiles, kTKAllocUnmanaged);
    EXPECT_EQ(again.capacity, kVRDRecentEntryMaximum);
    EXPECT_EQ(Entries(again), (Names{"A.WK4", "c.wk4", "d.wk4"}));
}

TEST_F(RecentFilesTest, ThePreferencesRecentEntryListsAreMadeOnceAndReadFromTheirValues)
{
    Start();
    EXPECT_EQ(PREFRecentList(app->prefs, 231), nullptr);
    EXPECT_EQ(PREFRecentList(app->prefs, 235), nullptr);
    VRDcRecentEntryList* urls = PREFRecentList(app->prefs, 232);
    ASSERT_NE(urls, nullptr);
    EXPECT_EQ(PREFRecentList(app->prefs, 232), urls);
    EXPECT_EQ(urls->capacity, kVRDRecentEntryMaximum);
    VRDRecentNote(urls, "http://example.org/");
    VRDRecentNote(PREFRecentList(app->prefs, 234), "http://example.org/table");
    Restart();  // the application's end saves them
    EXPECT_EQ(Entries(*PREFRecentList(app->prefs, 232)), Names{"http://example.org/"});
    EXPECT_EQ(Entries(*PREFRecentList(app->prefs, 233)), Names{});
    EXPECT_EQ(Entries(*PREFRecentList(app->prefs, 234)), Names{"http://example.org/table"});
}

TEST_F(RecentFilesTest, TheShownCountIsStoredUndoablyAndAnswersWhetherItChanged)
{
    Start();
    VRDRecentFiles* list = VRDObjectRecentFiles(app);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(VRDRecentSetCount(list, kVRDRecentCapacity, kTKUndoMode));
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("Count"), 0, true);
    EXPECT_TRUE(VRDRecentSetCount(list, 3, kTKUndoMode));
    TKUndoEndStep();
    EXPECT_EQ(Count(), 3u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Count(), kVRDRecentCapacity);
    EXPECT_TRUE(VRDRecentSetCount(list, 12, kTKUndoMode));
    EXPECT_EQ(list->capacity, kVRDRecentMaxCapacity);
}

// The File menu's item of the id: whether it is shown, and its text and help.
struct MenuItem {
    bool shown;
    std::string text, help;
};
MenuItem ItemOf(VRDcAppl* app, uint32_t id)
{
    auto* bar = static_cast<TKcMenuBar*>(app->mainView->menuOwner.menuBar.object);
    TKcItem* item = bar ? TKMenuGetItem(bar, id) : nullptr;
    if (!item) return {false, "", ""};
    char text[300] = {}, help[300] = {};
    TKItemGetText(item, text, sizeof text);
    TKItemGetHelpText(item, help, sizeof help);
    return {!(item->itemFlags & kTKItemNotShown), text, help};
}

TEST_F(RecentFilesTest, TheFileMenuShowsTheListedFilesUpToTheShownCount)
{
    Start();
    RestartWith(std::string("C:\\A\\ONE.WK4\0C:\\B\\R&D.WK4\0\0", 27));
    // Two entries, five shown at most: the first two items, numbered, the rest hidden.
    MenuItem first = ItemOf(app, kVRDItemFirstRecent);
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(first.text, "&1 C:\\A\\ONE.WK4");
    EXPECT_EQ(first.help, "C:\\A\\ONE.WK4");
    MenuItem second = ItemOf(app, kVRDItemFirstRecent + 1);
    EXPECT_TRUE(second.shown);
    EXPECT_EQ(second.text, "&2 C:\\B\\R&&D.WK4");  // no mnemonic made of the name
    for (uint32_t i = 2; i < kVRDRecentMaxCapacity; ++i)
        EXPECT_FALSE(ItemOf(app, kVRDItemFirstRecent + i).shown) << i;
    // A file added comes first; a smaller count hides what it no longer shows.
    Add("C:\\C\\THREE.WK4");
    EXPECT_EQ(ItemOf(app, kVRDItemFirstRecent).text, "&1 C:\\C\\THREE.WK4");
    EXPECT_EQ(ItemOf(app, kVRDItemFirstRecent + 2).text, "&3 C:\\B\\R&&D.WK4");
    SetCount(1);
    EXPECT_TRUE(ItemOf(app, kVRDItemFirstRecent).shown);
    EXPECT_FALSE(ItemOf(app, kVRDItemFirstRecent + 1).shown);
    EXPECT_FALSE(ItemOf(app, kVRDItemFirstRecent + 2).shown);
    SetCount(8);
    EXPECT_TRUE(ItemOf(app, kVRDItemFirstRecent + 2).shown);
    EXPECT_FALSE(ItemOf(app, kVRDItemFirstRecent + 3).shown);
}

}  // namespace
