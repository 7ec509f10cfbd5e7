// The international settings of the desktop preferences: read from the user's locale at
// creation, answered by property id through the application, told when a new read changes
// them, and the day-part designators' rules.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrddeskprefs.h"
#include "shell/vrdintl.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwcollection.h"
#include "platform/codepage/cplibrary.h"
#include "platform/codepage/cplocale.h"

#include <string>
#include <vector>

namespace {

// Ids by which the tests ask the application for a setting through TKGetById. The same ids come
// back in the property field of a change notice, so answers and notices can be compared with one
// set of constants.
constexpr uint32_t kList = 0x1740200;
constexpr uint32_t kCountry = 0x1740201;
constexpr uint32_t kMeasure = 0x1740202;
constexpr uint32_t kParentheses = 0x1740203;
constexpr uint32_t kDecimal = 0x1740204;
constexpr uint32_t kThousands = 0x1740205;
constexpr uint32_t kDigits = 0x1740206;
constexpr uint32_t kMonths = 0x1740207;
constexpr uint32_t kShortDays = 0x174020A;
constexpr uint32_t kDateSeparator = 0x174020B;
constexpr uint32_t kDateOrder = 0x174020C;
constexpr uint32_t kCentury = 0x174020D;
constexpr uint32_t kTimeSeparator = 0x174020E;
constexpr uint32_t kMorning = 0x174020F;
constexpr uint32_t kAfternoon = 0x1740210;
constexpr uint32_t kTimeFormat = 0x1740211;

// One change notice as the listener heard it. Only one of text and number carries the new value;
// the other is left at "" or 0.
struct Heard {
    uint32_t property;
    std::string text;
    uint32_t number;
};

class IntlListener : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code != kCENoticePrefChanged) return 0;
        const auto* change = reinterpret_cast<const PREFChange*>(data);
        const bool text = change->value->type == kTKValText;
        // The text is copied while the notice is being handled, so a recorded entry does not
        // depend on the change record afterwards.
        heard.push_back({change->property, text ? TKValueText(change->value) : "",
                         text ? 0 : uint32_t(change->value->payload)});
        return 0;
    }
    std::vector<Heard> heard;
};

class IntlTest : public AppTest {
protected:
    // The link goes first, while the application still exists, because the listener is a member of
    // the fixture. The guard covers a test that has already stopped its application. The locale
    // and system code page apply beyond one application, so they are put back last and the next
    // test starts from the defaults.
    void TearDown() override
    {
        if (app) app->prefs->RemoveLinksTo(&listener, kTKAnyCode, 0);
        AppTest::TearDown();
        CPLSetUserLocale(nullptr);
        CPLSetSystemCodePage(0);
    }
    // The locale has to be set before Start: the preferences read it when they are created, and a
    // later change is seen only through PREFReadLocale or a new start.
    void StartIn(const char* locale)
    {
        CPLSetUserLocale(locale);
        Start();
    }
    std::string Text(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        // A value of another type, or a text value with a null payload, gives "(no text)". A
        // missing answer therefore cannot pass for a setting that is empty.
        std::string text = v.type == kTKValText && v.payload ? TKValueText(&v) : "(no text)";
        TKValueClear(&v);
        return text;
    }
    uint32_t Number(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        const auto number = uint32_t(v.payload);
        TKValueClear(&v);
        return number;
    }
    std::vector<std::string> List(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(app, 0, id, &v);
        std::vector<std::string> names;
        if (v.type == kTKValCollection) {
            auto* list = reinterpret_cast<TKCollection*>(v.payload);
            // The names are copied out before TKValueClear, as the collection is reached through
            // the value. An answer that is not a collection gives an empty vector.
            for (int32_t i = 0; i < int32_t(list->Count()); ++i)
                names.push_back(TKCollectionGetName(list, i));
        }
        TKValueClear(&v);
        return names;
    }

    IntlListener listener;
};

TEST_F(IntlTest, UsEnglishSettingsAnswerByProperty)
{
    StartIn("C");
    struct Case {
        uint32_t id;
        const char* text;
    };
    for (const Case& c :
         {Case{kList, ","}, Case{kDecimal, "."}, Case{kThousands, ","}, Case{kDateSeparator, "/"},
          Case{kTimeSeparator, ":"}, Case{kMorning, "AM"}, Case{kAfternoon, "PM"}})
        EXPECT_EQ(Text(c.id), c.text) << std::hex << c.id;
    struct Number {
        uint32_t id;
        uint32_t value;
    };
    for (const Number& n :
         {Number{kCountry, 1}, Number{kMeasure, 257}, Number{kParentheses, 257}, Number{kDigits, 2},
          Number{kDateOrder, 256}, Number{kCentury, 0}, Number{kTimeFormat, 256}})
        EXPECT_EQ(this->Number(n.id), n.value) << std::hex << n.id;
    const auto months = List(kMonths);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), "January");
    EXPECT_EQ(List(kShortDays).back(), "Sun");
    // The US English lists beside them: short months first.
    ASSERT_NE(app->prefs->names[4], nullptr);
    EXPECT_STREQ(TKCollectionGetName(app->prefs->names[4], 0), "Jan");
    EXPECT_STREQ(TKCollectionGetName(app->prefs->names[5], 0), "January");
    EXPECT_EQ(app->prefs->intl.separatorsDiffer, 0u);
    // The settings are read only.
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, ";", 0);
    // The refusal comes as a raised error, which TKCatch turns into a true result. Reading the
    // setting again afterwards shows that the refused ";" did not replace ".".
    EXPECT_TRUE(TKCatch([&] { TKSetById(app, 0, kDecimal, &v, 0); }));
    TKValueClear(&v);
    EXPECT_EQ(Text(kDecimal), ".");
}

TEST_F(IntlTest, AnotherLocalesSettingsAndTheirRules)
{
    StartIn("de_DE");
    // Decimal and thousands marks change places against US English, and the list separator becomes
    // ";" because the comma now stands inside numbers.
    EXPECT_EQ(Text(kDecimal), ",");
    EXPECT_EQ(Text(kThousands), ".");
    EXPECT_EQ(Text(kList), ";");
    EXPECT_EQ(Number(kCountry), 49u);
    EXPECT_EQ(Number(kMeasure), 256u);
    EXPECT_EQ(Number(kParentheses), 256u);  // "-1,00 €" is form 8
    EXPECT_EQ(Number(kDateOrder), 257u);
    EXPECT_EQ(Number(kTimeFormat), 257u);
    EXPECT_EQ(List(kMonths).size(), 12u);
}

TEST_F(IntlTest, ANewReadTellsEachChangedSettingOnce)
{
    StartIn("C");
    // The link is made after the start, so the first read of the settings is not among the notices
    // counted.
    app->prefs->AddLink(&listener, kCENoticePrefChanged, 0);
    CPLSetUserLocale("de_DE");
    PREFReadLocale(app->prefs, true);
    // Counts the notices for one property; each match adds 1, so a setting told twice would give
    // 2.
    auto heardOf = [&](uint32_t id) {
        int n = 0;
        for (const Heard& h : listener.heard) n += h.property == id;
        return n;
    };
    EXPECT_EQ(heardOf(kDecimal), 1);
    EXPECT_EQ(heardOf(kDateOrder), 1);
    EXPECT_EQ(heardOf(kDigits), 0);  // two digits in both
    for (const Heard& h : listener.heard) {
        if (h.property == kDecimal) {
            EXPECT_EQ(h.text, ",");
        }
        if (h.property == kDateOrder) {
            EXPECT_EQ(h.number, 257u);
        }
    }
    // The old notices must go before the second read. That read finds the same locale again, so it
    // has no difference to tell, and anything left in the list would come from the first read.
    listener.heard.clear();
    PREFReadLocale(app->prefs, true);
    EXPECT_TRUE(listener.heard.empty());
    // Without the flag nothing is told.
    CPLSetUserLocale("C");
    // The flag governs only the telling: the settings are still replaced, as the decimal mark
    // going back to "." shows.
    PREFReadLocale(app->prefs, false);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(Text(kDecimal), ".");
}

TEST_F(IntlTest, AOneCharacterDesignatorGivesWayToTheResourceText)
{
    StartIn("ar_EG");  // "ص" and "م"
    EXPECT_EQ(Text(kMorning), "AM");
    EXPECT_EQ(Text(kAfternoon), "PM");
}

TEST_F(IntlTest, DesignatorsComeFromUsEnglishOnJapaneseAndKoreanSystems)
{
    StartIn("ja_JP");
    // The first run keeps the default system code page and answers with the locale's own
    // designator. The Japanese locale alone therefore does not bring in "AM"; the system code page
    // set below does.
    const std::string own = Text(kMorning);
    EXPECT_NE(own, "AM");
    // The application is ended and started anew because the designators are chosen while the
    // settings are read at creation.
    Stop();
    CPLSetSystemCodePage(932);
    Start();
    EXPECT_EQ(Text(kMorning), "AM");
    EXPECT_EQ(Text(kAfternoon), "PM");
    EXPECT_EQ(Number(kDateOrder), 258u);  // the rest stays the user's
}

TEST_F(IntlTest, AFirstRunTakesTheFontAndSizesFromTheLanguageAndTheCountry)
{
    struct Case {
        const char* locale;
        uint32_t columnWidth;
        uint32_t rowHeight;
    };
    // Font name, font size and sample text are the same for the three locales; only column width
    // and row height differ, for example 9 by 14 for "C" and 10 by 16 for "zh_TW".
    for (const Case& c : {Case{"C", 9, 14}, Case{"ko_KR", 10, 15}, Case{"zh_TW", 10, 16}}) {
        StartIn(c.locale);
        ASSERT_EQ(app->prefs->firstRun, 1u);
        EXPECT_EQ(Text(0x174041A), "Arial") << c.locale;
        EXPECT_EQ(Number(0x174041B), 12u) << c.locale;
        EXPECT_EQ(Number(0x174041E), c.columnWidth) << c.locale;
        EXPECT_EQ(Number(0x174041F), c.rowHeight) << c.locale;
        EXPECT_EQ(Text(0x1740427), "VYN") << c.locale;
        Stop();
        // Each pass must be a first run. New folders and a reloaded registry keep the next
        // application from finding what this one stored, which would make the firstRun check fail.
        // The closing SetUp also leaves the fixture's own TearDown something to take down.
        ShellFolders::TearDown();
        ShellFolders::SetUp();
        W32RegReload();
    }
}

TEST_F(IntlTest, TheFileDialogsFormatWithTheApplicationsSettings)
{
    StartIn("de_DE");
    // Zeroed beforehand, so the values checked can only come from the call. It takes no
    // application, yet must give the same German values as the properties do.
    VRDIntlSettings settings{};
    VRDReadIntlSettings(&settings);
    EXPECT_STREQ(settings.dateSeparator, ".");
    EXPECT_EQ(settings.dateOrder, 257u);
    EXPECT_EQ(settings.timeFormat, 257u);
    EXPECT_EQ(settings.country, 49u);
}

TEST(PrefsCodePages, ACodePageIsFoundByItsExactName)
{
    size_t count = 0;
    const CPLCodePageInfo* pages = CPLInstalledCodePages(&count);
    ASSERT_GT(count, 0u);
    EXPECT_EQ(PREFFindCodePage(pages[0].name), pages[0].codePage);
    EXPECT_EQ(PREFFindCodePage(""), 0u);
    EXPECT_EQ(PREFFindCodePage(nullptr), 0u);
    // One trailing space is enough to miss: the name is compared as it stands, without trimming. 0
    // is the answer for no match, and also for an empty or null name.
    EXPECT_EQ(PREFFindCodePage((std::string(pages[0].name) + " ").c_str()), 0u);
}

}  // namespace
