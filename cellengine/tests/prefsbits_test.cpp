// The preferences written through one by one (spelling, finding, the desktop's view settings
// and zoom, accent matching), the session settings (the current folder, the find texts), and
// the cell engine's calculation object hearing the preferences' notices in the running
// application.
#include "testsupport/shell/app_fixture.h"

#include "cellengine/cecalc.h"
#include "cellengine/cedoc.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"
#include "core/formula/fmsyntax.h"
#include "shell/base/vrderror.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdfilecommand.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkregkey.h"
#include "framework/windows/tkwcollection.h"
#include "platform/codepage/cplocale.h"
#include "platform/win32/w32path.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCurrentDirectory = 0x1740800;
constexpr uint32_t kSearchText = 0x1740801;
constexpr uint32_t kWorkingFolder = 0x1740420;

// Keeps the notices in the order they arrive. The text is copied during the call, so a test can
// compare it later whatever becomes of the value.
class Heard : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        // The data is taken for a PREFChange without a check, so link this listener only to codes
        // that carry one.
        const auto* change = reinterpret_cast<const PREFChange*>(data);
        const bool text = change->value->type == kTKValText;
        heard.push_back({code, change->property, text ? TKValueText(change->value) : ""});
        return 0;
    }
    struct Notice {
        uint32_t code;
        uint32_t property;
        std::string text;
    };
    std::vector<Notice> heard;
};

class PrefsBitsTest : public AppTest {
protected:
    // Drive D is mapped to the test's root before the application starts, so that it is there from
    // the beginning.
    void SetUp() override
    {
        AppTest::SetUp();
        W32SetDrive('D', root);
        Start();
    }
    void TearDown() override
    {
        // The listener is a member of the fixture, so its links are taken off while the
        // application still exists. Any code is matched because the tests link it under different
        // ones; app is null if the start failed.
        if (app) app->prefs->RemoveLinksTo(&listener, kTKAnyCode, 0);
        AppTest::TearDown();
        W32SetDrive('D', {});
    }
    // The caller owns the value and must clear it, as a text or a collection may hang on it.
    TKValue Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        return v;
    }
    uint32_t Number(uint32_t id)
    {
        TKValue v = Get(id);
        auto answer = uint32_t(v.payload);
        TKValueClear(&v);
        return answer;
    }
    std::string Text(uint32_t id)
    {
        TKValue v = Get(id);
        // The marker keeps a value that is no text apart from an empty text.
        std::string text = v.type == kTKValText && v.payload ? TKValueText(&v) : "(no text)";
        TKValueClear(&v);
        return text;
    }
    // Sets in undo mode, so TKUndoPerform can take the change back. An error is caught and
    // returned, and the value is cleared either way.
    TKCaught Set(uint32_t id, uint32_t value, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, value, type);
        TKCaught caught = TKCatch([&] { TKSetById(app, 0, id, &v, kTKUndoMode); });
        TKValueClear(&v);
        return caught;
    }
    TKCaught SetText(uint32_t id, const std::string& text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text.c_str(), 0);
        TKCaught caught = TKCatch([&] { TKSetById(app, 0, id, &v, kTKUndoMode); });
        TKValueClear(&v);
        return caught;
    }
    // Reads the stored record itself, not the preference object, to show whether a setting was
    // written through. A record that is absent gives -1, which differs from a stored 0.
    static int Stored(uint16_t record)
    {
        TKRegData data{};
        uint32_t size = sizeof(uint32_t);
        return TKRegReadIfPresent(record, &data, &size) ? int(data.number) : -1;
    }
    // A new folder under drive D, by its name there.
    std::string Folder(const char* name)
    {
        // The folder is made on the host under the root that drive D stands for; the result is the
        // name the application knows it by.
        mkdir((root + "/" + name).c_str(), 0700);
        return std::string("D:\\") + name;
    }

    Heard listener;
};

TEST_F(PrefsBitsTest, AFlagIsWrittenThroughOnceAndItsUndoWritesTheOldValueBack)
{
    const struct {
        uint32_t id;
        uint16_t record;
    } cases[] = {
        {0x1740432, 175},  // CheckRepeatedWords
        {0x1740436, 179},  // IncludeKeywords
        {0x174043A, 183},  // MatchCase
        {0x174043F, 188},  // SearchValues
        {0x1740601, 71},  // ShowScrollBars
        {0x1740606, 76},  // ShowVersionBorders
        {0x1740608, 77},  // ShowTableBorders: bit 7
        {0x1740609, 78},  // ShowDesignModeMenu: bit 8
    };
    for (const auto& c : cases) {
        const uint32_t was = Number(c.id);
        // May be -1 if the flag was never stored. Setting the value it already has must leave it
        // so, which is how a needless write would show.
        const int storedBefore = Stored(c.record);
        // The value it has: nothing written.
        ASSERT_FALSE(Set(c.id, was, kTKValBool));
        EXPECT_EQ(Stored(c.record), storedBefore) << std::hex << c.id;
        // The negation turns the old value into exactly 0 or 1, the same form the record is
        // compared with.
        ASSERT_FALSE(Set(c.id, !was, kTKValBool));
        EXPECT_EQ(Number(c.id), uint32_t(!was)) << std::hex << c.id;
        EXPECT_EQ(Stored(c.record), int(!was)) << std::hex << c.id;
        // The undo must reach both places: the preference and its stored record.
        TKUndoPerform(nullptr);
        EXPECT_EQ(Number(c.id), was) << std::hex << c.id;
        EXPECT_EQ(Stored(c.record), int(was)) << std::hex << c.id;
    }
}

TEST_F(PrefsBitsTest, TheZoomAndTheTargetsAreNumbersWithTheirOwnRecords)
{
    const struct {
        uint32_t id;
        uint16_t record;
        uint32_t value;
    } cases[] = {{0x1740607, 80, 150}, {0x1740438, 181, 1031}, {0x1740439, 182, 2}, {0x1740440, 189, 3}};
    for (const auto& c : cases) {
        ASSERT_FALSE(Set(c.id, c.value, kTKValShort));
        // The value is fetched whole because its type is checked as well as its number.
        TKValue v = Get(c.id);
        EXPECT_EQ(v.type, kTKValShort) << std::hex << c.id;
        EXPECT_EQ(uint32_t(v.payload), c.value) << std::hex << c.id;
        TKValueClear(&v);
        EXPECT_EQ(Stored(c.record), int(c.value)) << std::hex << c.id;
    }
    ASSERT_FALSE(SetText(0x1740437, "/home/me/words.dic"));
    EXPECT_EQ(Text(0x1740437), "/home/me/words.dic");
}

TEST_F(PrefsBitsTest, TheFavouriteFunctionsAreCopiedInAndOut)
{
    auto* list = new TKCollection(0, 0);
    TKCollectionAdd(list, nullptr, 12, 0, 0);
    // The item takes a name of its own, with the ownership flag, and is found again by position,
    // not by number.
    TKCollectionAdd(list, "MYFUNC", int32_t(0x80000001), kTKItemOwnsName, 0);
    TKValue v;
    TKValueInitRecord(&v);
    // The owned flag in the high byte of the type hands the list to the value, so the clear below
    // releases it. What is read afterwards must therefore come from the preferences' own copy.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(list), uint16_t(kTKValCollection | (kTKValOwned << 8)));
    ASSERT_FALSE(TKCatch([&] { TKSetById(app, 0, 0x1740431, &v, 0); }));
    TKValueClear(&v);
    TKValue got = Get(0x1740431);
    // Must hold before the payload is cast to a collection.
    ASSERT_EQ(got.type, kTKValCollection);
    auto* read = reinterpret_cast<TKCollection*>(got.payload);
    ASSERT_EQ(read->Count(), 2u);
    EXPECT_EQ(TKCollectionGetValue(read, 0), 12);
    EXPECT_STREQ(TKCollectionGetName(read, 1), "MYFUNC");
    TKValueClear(&got);
}

TEST_F(PrefsBitsTest, AccentMatchingIsSetThroughTheInternationalPartAndTold)
{
    app->prefs->AddLink(&listener, 0x2000002, 0);
    ASSERT_FALSE(Set(0x1740213, 1, kTKValBool));
    EXPECT_EQ(Number(0x1740213), 1u);
    EXPECT_EQ(Stored(61), 1);
    // Exactly one notice: a single set must not be told twice.
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].property, 0x1740213u);
    // The other international settings stay read only.
    EXPECT_EQ(Set(0x1740201, 49, kTKValShort).code, kTKErrReadOnly);
}

TEST_F(PrefsBitsTest, TheCurrentFolderFallsBackToTheWorkingFolderAndSetsTheFileDialogsFolder)
{
    const std::string working = Folder("work");
    const std::string chosen = Folder("chosen");
    ASSERT_FALSE(SetText(kWorkingFolder, working));
    // Read back and used for the comparisons below, so they do not depend on the spelling passed
    // in.
    const std::string workingText = Text(kWorkingFolder);
    EXPECT_EQ(Text(kCurrentDirectory), workingText) << "none chosen: the working folder";
    // Linked only after the working folder is set, so the count below covers the current folder
    // alone.
    app->prefs->AddLink(&listener, kCENoticePrefsChanged, 0);

    ASSERT_FALSE(SetText(kCurrentDirectory, chosen));
    const std::string chosenText = Text(kCurrentDirectory);
    // Without this the later checks could pass with the folder never changed.
    EXPECT_NE(chosenText, workingText);
    EXPECT_EQ(Text(kVRDPropWorkingFolder), chosenText);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].property, kCurrentDirectory);
    // The notice carries the folder in the form a read returns.
    EXPECT_EQ(listener.heard[0].text, chosenText);

    // Emptied: the working folder again, in the file dialogs too.
    ASSERT_FALSE(SetText(kCurrentDirectory, ""));
    // Emptying does not store an empty folder: the answer falls back to the working folder as it
    // did before any was chosen.
    EXPECT_EQ(Text(kCurrentDirectory), workingText);
    EXPECT_EQ(Text(kVRDPropWorkingFolder), workingText);

    // A folder that does not exist is refused and changes nothing.
    EXPECT_EQ(SetText(kCurrentDirectory, "D:\\missing").code, kVRDErrNoSuchFolder);
    // The refusal comes before anything is stored, so the fallback still answers.
    EXPECT_EQ(Text(kCurrentDirectory), workingText);
}

TEST_F(PrefsBitsTest, TheFindTextsAreKeptWithUndo)
{
    ASSERT_FALSE(SetText(kSearchText, "total"));
    EXPECT_EQ(Text(kSearchText), "total");
    ASSERT_FALSE(SetText(kSearchText, "sum"));
    // Each set is a step of its own: one undo takes back "sum" only and leaves "total", not an
    // empty text.
    TKUndoPerform(nullptr);
    EXPECT_EQ(Text(kSearchText), "total");
    EXPECT_FALSE(Text(0x1740805).empty()) << "the user's login name";
    EXPECT_NE(Set(0x1740805, 0, kTKValShort).code, 0u) << "read only";
}

// The calculation object made in the running application hears the preferences: a new
// working folder binds the links to loaded files again, a new locale gives the compiler its
// separators.
TEST_F(PrefsBitsTest, TheCalculationObjectHearsTheLinkFolderAndTheSeparators)
{
    CEcTool* engine = CEToolCt(0);
    // The calculation object must exist before the preferences change, since it is the one that
    // hears the notices.
    ASSERT_NE(engine->EnsureCalc(), nullptr);
    int32_t file = -1;
    ASSERT_EQ(CMFileAddSheets(0, 1, -1, 0, &file), 0u);
    CEDocument* doc = CEDocOpen(int16_t(file));
    ASSERT_NE(doc, nullptr);
    const std::string name = root + "/LINKED.VYN";
    // The document and the link get the same full name, and that match is what lets the link find
    // the loaded file.
    ASSERT_EQ(CEDocSetFileName(doc, name.c_str()), 0u);
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd(name.c_str(), &link), 0u);
    // File id -1 leaves the link without a loaded file, so the id seen after the folder change can
    // only come from a new binding.
    ASSERT_EQ(CMLinkBind(link, -1, 0, 0), 0u);  // as if it had been bound elsewhere
    ASSERT_EQ(CMLinkFileId(link), -1);

    // The new folder is not the one the linked file is in; the change of the setting is enough to
    // have the links bound again.
    ASSERT_FALSE(SetText(kWorkingFolder, Folder("links")));
    EXPECT_EQ(CMLinkFileId(link), file);

    CPLSetUserLocale("de_DE");
    // Changing the locale alone is not enough for the test: the preferences are made to read it
    // again, and the compiler's separator follows.
    PREFReadLocale(app->prefs, true);
    EXPECT_EQ(FMDecimalChar(), ',');
    // Null drops the chosen locale. The second read must follow, or the comma would stay in force
    // for later code.
    CPLSetUserLocale(nullptr);
    PREFReadLocale(app->prefs, true);
    EXPECT_EQ(FMDecimalChar(), '.');

    // Documents are closed while the engine still exists, and the engine is deleted last.
    CEDocCloseAll();
    delete engine;
}

}  // namespace
