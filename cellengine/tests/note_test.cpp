// Cell notes of range objects: the note of the anchor cell read and replaced by property, cut at
// 1024 bytes, stamped with the date and time, and refused on protected cells.
#include "core/formula/fmsheetset.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32clock.h"
#include "testsupport/engine/folder_fixture.h"
#include "testsupport/engine/format_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The protection callback in kServices captures nothing, so it reads this flag at namespace scope.
// SetUp puts it back to false, and a test raises it only after storing the note that is to stay
// unchanged.
bool g_protect = false;  // the fixture's protected cell: C3 of the first sheet

// The document's context, with its option word; its owner answers it for the document.
class Context final : public TKcContext {
public:
    // The word is read from the field at each call, so a test can change options while the owner
    // is attached and the next note access sees the new bits.
    uint32_t OptionWord() override { return options; }
    void LostCurrentRange() override {}
    uint32_t options = 0;
};

class Owner final : public TKcNRoot {
public:
    Owner() : TKcNRoot(nullptr) {}
    TKcContext* GetContext27() override { return &context; }
    Context context;
};

// The application as far as the stamp asks it: its user-name preference (group 29, class 4,
// property 5), served by a member part of its own.
constexpr uint32_t kPrefsGroup = 29;
// A member's index is its property number: five empty entries fill 0 to 4 so that UserName lands
// at 5. Moving it, or changing the count of 6 in the class entry, breaks the lookup.
const TKPropertyEntry kPrefMembers[] = {
    {"P0", 0, {0, 0}, 0}, {"P1", 0, {0, 0}, 0}, {"P2", 0, {0, 0}, 0},
    {"P3", 0, {0, 0}, 0}, {"P4", 0, {0, 0}, 0}, {"UserName", 0, {kTKMemberReadable, TKTypeWord(1, 1)}, 0},
};
// Classes count from one here, unlike members: class 4 is the fourth entry, at index 3.
const TKClassTable kPrefClasses[] = {{}, {}, {}, {nullptr, 0, kPrefMembers, 6, nullptr, 0}};
const TKToolTable kPrefTool = {4, kPrefClasses};

class Application final : public TKcNRoot {
public:
    struct Part final : TKcMemberIface {
        explicit Part(Application* app) : app(app) {}
        // The value is cleared before the name is considered, so an empty user answers with no
        // text at all. The stamp then starts with the date, as the tests that set no name expect.
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason != kTKCallGet) return;
            TKValueClear(call.value);
            if (!app->user.empty()) TKValueSetString(call.value, app->user.c_str(), 0);
        }
        Application* app;
    };
    Application() : TKcNRoot(nullptr) {}
    // Clearing the low nine bits of the property's id leaves the id of its class. Only that class
    // gets the member part; other ids take the usual cast. The static_cast matters because the
    // result travels as void* and must point to the interface itself.
    void* QueryIface(TKClassId id) override
    {
        return id == (kCEPrefUserName & ~0x1FFu) ? static_cast<TKcMemberIface*>(&part) : CastTo(id);
    }
    Part part{this};
    std::string user;
};
// The scopeRoot callback has no captures and finds the application through this pointer, which is
// set only between SetUp and TearDown.
Application* g_app = nullptr;

// An extent is two corners of column, row and sheet. A1..D5, {0,0,0,3,4,0}, holds C3 because 0 <=
// 2 <= 3 and 0 <= 2 <= 4 on sheet 0. The low corner must come first: {3,4,0,1,2,0} fails at 3 <=
// 2.
const CESheetServices kServices{
    .rangeProtected = [](const CEDocument*, const uint16_t e[6]) -> uint32_t {
        return g_protect && e[0] <= 2 && 2 <= e[3] && e[1] <= 2 && 2 <= e[4] && e[2] == 0;
    },
};

class NoteTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        g_protect = false;
        CESetSheetServices(&kServices);
        CESetNumberFormatTool(&catalogue_);
        // SYSTEMTIME has the day of the week between month and day, so this is Tuesday, 5 March
        // 2024, 14:07:09. The stamps expected below depend on it.
        const SYSTEMTIME start{2024, 3, 2, 5, 14, 7, 9, 0};
        W32ClockSetTest(1000, &start);
        g_app = &app_;
        TKRegisterToolTable(kPrefsGroup, &kPrefTool);
        TKSetDispatchServices(&dispatch_);
    }
    // The dispatcher and the table go before g_app is cleared, so no lookup can reach a null
    // application. The base class comes last because folder_ is still used here.
    void TearDown() override
    {
        TKSetDispatchServices(nullptr);
        TKRegisterToolTable(kPrefsGroup, nullptr);
        g_app = nullptr;
        folder_->owner = nullptr;
        W32ClockUseSystem();
        CESetNumberFormatTool(nullptr);
        CESetSheetServices(nullptr);
        FolderTest::TearDown();
    }
    // Goes through the dispatcher, as a property set by id does, and hands back the caught error;
    // EXPECT_FALSE on the result therefore means success. The value is cleared after the catch, so
    // a refused set releases its text too.
    static TKCaught SetNote(RGcRange* r, const std::string& text, uint32_t id = kRGPropNote)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text.c_str(), 0);
        TKCaught caught = TKCatch([&] { TKSetById(r, 0, id, &v, 0); });
        TKValueClear(&v);
        return caught;
    }
    static std::string GetNote(RGcRange* r, uint32_t* access = nullptr)
    {
        TKValue v;
        TKValueInitRecord(&v);
        RGRangeNoteProperty(r, nullptr, &v, kRGPropNote, kTKModeRead);
        std::string text = v.type == kTKValText ? reinterpret_cast<const char*>(v.payload) : "<none>";
        if (access) *access = v.extra;
        TKValueClear(&v);
        return text;
    }
    // Reads the cell store without the range, so a test sees which cell really holds the note.
    static std::string StoredNote(uint16_t column, uint16_t row)
    {
        const void* note = CMGetCellExtra(CMAddrMake(column, row, 0), 0, kCMAttachNote);
        return note ? static_cast<const char*>(note) : "<none>";
    }

    StandInCatalogue catalogue_;
    Application app_;
    TKDispatchServices dispatch_ = [] {
        TKDispatchServices d{};
        d.scopeRoot = [](uint32_t, TKcObject*) -> TKcObject* { return g_app; };
        return d;
    }();
};

TEST_F(NoteTest, TheNoteIsReadAndReplacedOnTheCornerTheRangeWasGivenFrom)
{
    // The first corner given is the anchor, even though it is the lower right one: the note
    // belongs to D5, and B3 stays without.
    RGcRange* r = Make({3, 4, 0, 1, 2, 0});  // D5 back to B3
    EXPECT_EQ(GetNote(r), "<none>");
    EXPECT_FALSE(SetNote(r, "check the total"));
    EXPECT_EQ(StoredNote(3, 4), "check the total");
    EXPECT_EQ(StoredNote(1, 2), "<none>");
    EXPECT_EQ(GetNote(r), "check the total");
    EXPECT_FALSE(SetNote(r, ""));
    EXPECT_EQ(StoredNote(3, 4), "<none>");
    // An id that is not a note property comes back unchanged, even with no value passed.
    EXPECT_EQ(RGRangeNoteProperty(r, nullptr, nullptr, kRGPropFirstRow, 0), kRGPropFirstRow);
}

TEST_F(NoteTest, EmptyingACellWithoutANoteStillMarksItsSheetChanged)
{
    RGcRange* r = Make({0, 0, 1, 0, 0, 1});
    const uint32_t sheet = uint32_t(CMFileFirstSheet(0)) + 1;
    // With the marks cleared first, a change seen below can only come from the set that follows.
    CMSheetClearMarks(sheet, 1);
    EXPECT_FALSE(SetNote(r, ""));
    EXPECT_EQ(StoredNote(0, 0), "<none>");
    EXPECT_TRUE(CMSheetAnyChanged(sheet, 1));
}

TEST_F(NoteTest, ALongNoteIsCutAt1024BytesOnACharacterBoundary)
{
    RGcRange* r = Make({0, 0, 0, 0, 0, 0});
    ASSERT_FALSE(SetNote(r, std::string(1025, 'a')));
    EXPECT_EQ(StoredNote(0, 0), std::string(1024, 'a'));
    ASSERT_EQ(CPLSetCurrentCodePage(932), 0u);
    // In code page 932, 0x82 leads a two-byte character. It is byte 1024 here, so a cut at 1024
    // would keep half a character; the cut falls back to 1023.
    std::string text = std::string(1023, 'b') + "\x82\xa0" + "c";  // byte 1024 ends a character
    ASSERT_FALSE(SetNote(r, text));
    CPLSetCurrentCodePage(CPLSystemCodePage());
    EXPECT_EQ(StoredNote(0, 0), std::string(1023, 'b'));
}

TEST_F(NoteTest, AProtectedCellsNoteIsReadOnlyAndCannotBeChanged)
{
    RGcRange* r = Make({2, 2, 0, 2, 2, 0});
    ASSERT_FALSE(SetNote(r, "before"));
    g_protect = true;
    // Starts with the opposite bit, so the check below fails if the read leaves the access word
    // alone.
    uint32_t access = kCEAccessWritable;
    EXPECT_EQ(GetNote(r, &access), "before");
    EXPECT_EQ(access & (kCEAccessReadOnly | kCEAccessWritable), kCEAccessReadOnly);
    EXPECT_EQ(SetNote(r, "after").code, kCEErrCellProtected);
    EXPECT_FALSE(SetNote(r, "", kRGPropNoteStamp));  // refused silently
    EXPECT_EQ(StoredNote(2, 2), "before");
}

TEST_F(NoteTest, AStampOfDateAndTimeGoesBeforeTheNote)
{
    RGcRange* r = Make({1, 1, 0, 1, 1, 0});
    ASSERT_FALSE(SetNote(r, "", kRGPropNoteStamp));
    EXPECT_EQ(StoredNote(1, 1), "3/5/2024  14:07:09\r\n");
    ASSERT_FALSE(SetNote(r, "ok"));
    // The step is in milliseconds: one minute turns 14:07:09 into 14:08:09. The earlier stamp is
    // gone by now, since "ok" replaced the whole note.
    W32ClockStep(60000);
    ASSERT_FALSE(SetNote(r, "", kRGPropNoteStamp));
    EXPECT_EQ(StoredNote(1, 1), "3/5/2024  14:08:09\r\nok");
    // The stamp takes 20 bytes with its line end, and 20 + 1010 = 1030 is over 1024. The old note
    // is kept whole rather than cut to make room.
    ASSERT_FALSE(SetNote(r, std::string(1010, 'x')));
    ASSERT_FALSE(SetNote(r, "", kRGPropNoteStamp));  // stamp and note do not fit: dropped
    EXPECT_EQ(StoredNote(1, 1), std::string(1010, 'x'));
}

}  // namespace

TEST_F(NoteTest, AContextThatRefusesNoteChangesMakesNotesReadOnly)
{
    RGcRange* r = Make({0, 3, 0, 0, 3, 0});
    ASSERT_FALSE(SetNote(r, "kept"));
    Owner owner;
    folder_->owner = &owner;
    owner.context.options = 0x100;
    uint32_t access = kCEAccessWritable;
    EXPECT_EQ(GetNote(r, &access), "kept");
    EXPECT_EQ(access & (kCEAccessReadOnly | kCEAccessWritable), kCEAccessReadOnly);
    EXPECT_EQ(SetNote(r, "changed").code, kCEErrSheetProtected);
    EXPECT_EQ(SetNote(r, "").code, kCEErrSheetProtected);
    // Sets the other fifteen bits of the low word, to show that none of them refuses a change.
    owner.context.options = 0xFEFF;  // only its bit 0x100 refuses
    EXPECT_FALSE(SetNote(r, "changed"));
    EXPECT_EQ(StoredNote(0, 3), "changed");
}

TEST_F(NoteTest, TheStampStartsWithTheUserName)
{
    RGcRange* r = Make({4, 0, 0, 4, 0, 0});
    app_.user = "Robin Ash";
    ASSERT_FALSE(SetNote(r, "first"));
    ASSERT_FALSE(SetNote(r, "", kRGPropNoteStamp));
    // Three spaces part the name from the date, two the date from the time.
    EXPECT_EQ(StoredNote(4, 0), "Robin Ash   3/5/2024  14:07:09\r\nfirst");
    const std::string stamped = StoredNote(4, 0);
    app_.user = std::string(2000, 'n');  // a name that leaves no room: the stamp is dropped
    ASSERT_FALSE(SetNote(r, "", kRGPropNoteStamp));
    EXPECT_EQ(StoredNote(4, 0), stamped);
}
