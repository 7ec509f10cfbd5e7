// Font property requests over a target whose font interface keeps the internal properties:
// names, style bits and sizes read and set through the translation, the unavailable and
// mixed states, the failed name check, the lists of choices and the requests not answered.
#include "framework/windows/tkwfontprop.h"
#include "platform/gfx/gfx.h"
#include "testsupport/windows/wintest.h"

#include <string>
#include <vector>

namespace {

// A target with a font interface over four internal properties.
class FontTarget : public TKcNRoot {
public:
    // The interface is an object of its own inside the target, so the target's class need not
    // derive from it. It holds nothing but the way back to its owner and passes each call on to
    // Internal.
    struct Part final : TKcMemberIface {
        explicit Part(FontTarget* owner) : target(owner) {}
        void Invoke(TKMemberCall& call) override { target->Internal(call); }
        FontTarget* target;
    };
    FontTarget() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        // One id stands for the whole interface. The cast to the base comes before the conversion
        // to void*, because no pointer adjustment can be made once the type is lost.
        return id == kCEFontName ? static_cast<TKcMemberIface*>(&part) : CastTo(id);
    }

    // Answers as the owner of the internal properties. A set is logged and stored, the name check
    // turns the name in the value into 1 or 0, and other calls overwrite the value with the
    // property asked for.
    void Internal(TKMemberCall& call)
    {
        TKValue* v = call.value;
        if (call.reason == kTKCallSet) {
            sets.push_back(
                {call.id, call.id == kCEFontInternalName ? TKValueText(v) : std::to_string(TKValueLong(v))});
            if (call.id == kCEFontInternalName) name = TKValueText(v);
            if (call.id == kCEFontInternalStyle) style = TKValueLong(v);
            if (call.id == kCEFontInternalSize) size = TKValueLong(v);
            return;
        }
        if (call.id == kCEFontInternalNameCheck) {
            // The name is copied out first, because the same value record then carries the answer
            // back.
            checked = TKValueText(v);
            TKValueClear(v);
            TKValueSet(v, known ? 1 : 0, kTKValLong);
            return;
        }
        TKValueClear(v);
        if (call.id == kCEFontInternalName) TKValueSetString(v, name.c_str(), 0);
        if (call.id == kCEFontInternalStyle) TKValueSet(v, uint32_t(style), kTKValLong);
        if (call.id == kCEFontInternalSize) TKValueSet(v, uint32_t(size), kTKValLong);
        // Sets and the name check have returned by now, so only plain reads carry the extra flags.
        v->flags |= flags;
    }

    Part part{this};
    std::string name = "Arial";
    int32_t style = 0;
    // The integer division cuts 265.6 down to 265.
    int32_t size = 10 * 2656 / 100;  // 10 points
    bool known = true;
    uint8_t flags = 0;  // added to every internal read
    // The last name handed to the name check; it stays empty as long as no check was asked for.
    std::string checked;
    // Every set in the order it came, with numbers written as decimal text so that names and
    // numbers fit in one list.
    std::vector<std::pair<uint32_t, std::string>> sets;
};

class FontProps : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The text backend is switched before the context is made. It is a setting outside the
        // fixture, so TearDown has to put Pango back for the tests that follow.
        W32SetTextBackend(W32TextBackend::FixedMetric);
        target = new (kTKAllocUnmanaged, kTKGeneralPool) FontTarget;
        context = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0), 0, 0);
        TKValueInitRecord(&value);
    }
    void TearDown() override
    {
        // The last request may have left a string or a list in the value, so it is cleared before
        // the fixture goes.
        TKValueClear(&value);
        WGLDestroyContext(context);
        delete target;
        W32SetTextBackend(W32TextBackend::Pango);
        WindowTest::TearDown();
    }
    // Sends the value as it stands and leaves the answer in it. For a set the caller must fill the
    // value first, and what a get leaves there is what the next request starts with.
    uint32_t Ask(uint32_t id, uint32_t kind)
    {
        return CEFontPropHandler(target, context, nullptr, &value, id, kind);
    }
    // Takes numbers only; a test that sets a name fills the value itself and calls Ask.
    uint32_t Set(uint32_t id, int32_t number)
    {
        TKValueClear(&value);
        TKValueSet(&value, uint32_t(number), kTKValLong);
        return Ask(id, kCEFontSet);
    }
    FontTarget* target = nullptr;
    WGLHCTX context = 0;
    TKValue value{};
};

TEST_F(FontProps, StyleBitsAreTheInternalBitsShiftedUpWithPlainAsOne)
{
    struct Case {
        int32_t internal;
        int32_t external;
    };
    // Bold and italic, 3, becomes 6, and 0x41 shows that a high bit moves up in the same way as a
    // low one. Plain has no internal bit to shift, so 0 needs a value of its own, 1.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 6}, Case{0x41, 0x82}}) {
        target->style = c.internal;
        ASSERT_EQ(Ask(kCEFontStyle, kCEFontGet), 1u);
        EXPECT_EQ(value.type, kTKValLong);
        EXPECT_EQ(TKValueLong(&value), c.external) << "internal " << c.internal;
    }
}

TEST_F(FontProps, SettingStyleBitsStoresThemShiftedDownAndPlainClearsThem)
{
    struct Case {
        int32_t before;  // internal
        int32_t wanted;  // external
        int32_t stored;  // internal
    };
    // The result depends on the style before as well as on the wanted one. In the second row
    // internal 0 reads as external 1, so wanting 4 turns the plain bit off, and that change alone
    // gives plain. In the third row external 2 goes to 6, the plain bit does not change, and 6
    // shifted down is 3.
    const Case cases[] = {
        {3, 1, 0},  // plain over bold and italic
        {0, 4, 0},  // leaving plain for italic changes the plain bit: plain again
        {1, 6, 3},  // bold to bold and italic
        {2, 2, 1},  // italic to bold
    };
    for (const Case& c : cases) {
        target->style = c.before;
        // Without this the count of one and the entry at index 0 would include the sets of earlier
        // cases.
        target->sets.clear();
        ASSERT_EQ(Set(kCEFontStyle, c.wanted), 1u);
        ASSERT_EQ(target->sets.size(), 1u);
        EXPECT_EQ(target->sets[0], std::make_pair(uint32_t(kCEFontInternalStyle), std::to_string(c.stored)))
            << c.before << " set to " << c.wanted;
    }
}

TEST_F(FontProps, SizesTravelInPointsAndAreKeptInTheStyleManagersUnit)
{
    // This stores 318, cut from 318.72. Since 318 / 26.56 is about 11.97, the read has to round to
    // give 12; cutting the fraction off would give 11.
    target->size = 12 * 2656 / 100;
    ASSERT_EQ(Ask(kCEFontSize, kCEFontGet), 1u);
    EXPECT_EQ(TKValueLong(&value), 12);
    ASSERT_EQ(Set(kCEFontSize, 24), 1u);
    // The exact product is 637.44. Reading it back gives about 23.98, which again must be rounded
    // to reach 24.
    EXPECT_EQ(target->size, 637);  // 24 x 26.56
    ASSERT_EQ(Ask(kCEFontSize, kCEFontGet), 1u);
    EXPECT_EQ(TKValueLong(&value), 24);
}

TEST_F(FontProps, NamesAreReadWithTheirCheckAndStoredCutTo32Characters)
{
    target->name = "Courier New";
    ASSERT_EQ(Ask(kCEFontName, kCEFontGet), 1u);
    EXPECT_STREQ(TKValueText(&value), "Courier New");
    EXPECT_EQ(target->checked, "Courier New");
    EXPECT_EQ(value.second & 0xC0, 0u);

    target->known = false;
    // Bit 6 and the four low bits are set beforehand, so the result shows bit 6 being cleared and
    // bit 7 set, with the low bits carried through the request.
    value.second = 0x4F;
    ASSERT_EQ(Ask(kCEFontName, kCEFontGet), 1u);
    EXPECT_EQ(value.second, 0x8Fu) << "bits 6 and 7 become 10, the others stay";

    TKValueClear(&value);
    TKValueSetString(&value, std::string(40, 'x').c_str(), 0);
    ASSERT_EQ(Ask(kCEFontName, kCEFontSet), 1u);
    EXPECT_EQ(target->name, std::string(32, 'x'));
}

TEST_F(FontProps, UnavailableValuesStayUnavailableAndMixedIsKept)
{
    target->flags = kTKValUnreadable;
    for (uint32_t id : {kCEFontName, kCEFontSize, kCEFontStyle}) {
        // An unavailable property still counts as answered: the handler returns 1 and the flag
        // tells the caller that there is no value.
        ASSERT_EQ(Ask(id, kCEFontGet), 1u);
        EXPECT_TRUE(value.flags & kTKValUnreadable) << std::hex << id;
    }
    EXPECT_TRUE(target->checked.empty()) << "no check of a name that is not there";
    target->flags = kTKValMixed;
    // Unlike an unavailable value, a mixed one is still translated: internal 1 comes back as 2
    // with the flag beside it.
    target->style = 1;
    ASSERT_EQ(Ask(kCEFontStyle, kCEFontGet), 1u);
    EXPECT_EQ(TKValueLong(&value), 2);
    EXPECT_TRUE(value.flags & kTKValMixed);
}

TEST_F(FontProps, ChoicesListTheDevicesFontsAndTheSizesOfTheCurrentFont)
{
    ASSERT_EQ(Ask(kCEFontName, kCEFontList), 1u);
    ASSERT_EQ(value.type, kTKValCollection);
    // The payload is read as the array base it was stored as, and only then cast down to the
    // collection, so that any offset between the two types is applied.
    auto* names = static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(value.payload));
    char buffer[65536];
    int32_t count = WGLGetFontList(context, buffer, sizeof buffer);
    ASSERT_GT(count, 0);
    ASSERT_EQ(int32_t(names->Count()), count);
    EXPECT_STREQ(TKCollectionGetName(names, 0), buffer);
    EXPECT_EQ(TKCollectionGetValue(names, 0), 1);
    // The values are positions counted from 1, so the last entry, at index count - 1, has the
    // value count.
    EXPECT_EQ(TKCollectionGetValue(names, count - 1), count);

    ASSERT_EQ(Ask(kCEFontSize, kCEFontList), 1u);
    ASSERT_EQ(value.type, kTKValCollection);
    auto* sizes = static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(value.payload));
    int32_t expected[100];
    // Arial is the name the target starts with, so these are the sizes of its current font.
    int32_t n = WGLGetFontSizeList(context, "Arial", expected, 100);
    ASSERT_EQ(int32_t(sizes->Count()), n);
    EXPECT_EQ(TKCollectionGetValue(sizes, n - 1), expected[n - 1]);
    // A size entry has the size itself as its value and the same number in decimal as its name,
    // where a font name entry has its position.
    EXPECT_EQ(TKCollectionGetName(sizes, n - 1), std::to_string(expected[n - 1]));
}

TEST_F(FontProps, TheOptionIsNegatedAndOtherRequestsAreNotAnswered)
{
    ASSERT_EQ(Set(kCEFontOption, 1), 1u);
    EXPECT_EQ(TKValueLong(&value), 0);
    ASSERT_EQ(Set(kCEFontOption, 0), 1u);
    EXPECT_EQ(TKValueLong(&value), 1);

    EXPECT_EQ(Ask(kCEFontStyle, kCEFontList), 0u);
    EXPECT_EQ(Ask(kCEFontOption, kCEFontGet), 0u);
    EXPECT_EQ(Ask(kCEFontName, 0), 0u);
    EXPECT_EQ(Ask(0x1000A04, kCEFontGet), 0u);
    EXPECT_EQ(CEFontPropHandler(nullptr, context, nullptr, &value, kCEFontName, kCEFontGet), 0u);
    // This covers the two option sets above as well: the negation happens in the caller's value
    // and nothing reaches the target.
    EXPECT_TRUE(target->sets.empty());
}

}  // namespace
