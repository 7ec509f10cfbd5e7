// The named-style manager: equal values share an id, subscriptions count and free, watchers
// hear changes, transfers mark and map, and the saved form reads back whole or not at all.
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises the style manager through its public calls: deriving styles, counting subscriptions,
// watching changes, and moving styles between pools directly or as saved bytes. Each Pool test
// starts with an empty pool made with flag 1, under which a style goes when its last subscription
// does, and ends it in TearDown. Derive supplies unsubscribed styles to compare, while tests about
// lifetime pass flag 1 to WSMElemSet so that the id carries a subscription. Saved pools pass
// through Memory, which Write fills and Read consumes from its own position.
class Pool : public ::testing::Test {
protected:
    void SetUp() override { pool = WSMInit(1); }
    void TearDown() override { WSMTerm(pool); }
    WSMID Derive(WSMID base, uint16_t element, intptr_t value)
    {
        // base is this function's own copy, so the caller's id stays as it was. Flag 0 leaves the
        // new style without a subscription; it still reads back, because a style goes when a last
        // subscription is dropped, not for never having had one.
        WSMElemSet(pool, &base, element, value, 0);
        return base;
    }
    WSMHANDLE pool = 0;
};

TEST_F(Pool, EqualValuesShareOneIdAndFixedStylesNeverChange)
{
    WSMID a = Derive(WSM_PLAIN, kWsmTextColor, 9);
    WSMID b = Derive(WSM_PLAIN, kWsmTextColor, 9);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, WSM_PLAIN);
    EXPECT_EQ(WSMElemQuery(pool, a, kWsmTextColor), 9);
    EXPECT_EQ(WSMElemQuery(pool, WSM_PLAIN, kWsmTextColor), 239);
    // Setting a value back gives the fixed style's values again, but under a pool id.
    WSMID c = Derive(a, kWsmTextColor, 10);
    EXPECT_NE(c, a);
    // Deriving c from a must leave a's own values untouched, since other holders may share that
    // id.
    EXPECT_EQ(WSMElemQuery(pool, a, kWsmTextColor), 9);
}

TEST_F(Pool, ListsSetSeveralElementsAndTheTwoSizesFollowEachOther)
{
    WSMID id = WSM_PLAIN;
    static const char face[] = "DejaVu Sans";
    // A text value travels as a pointer cast to intptr_t, so the string must be alive during the
    // call. WSM_END closes the list in place of a count.
    const WSMELEMVALUE list[] = {
        {kWsmFace, reinterpret_cast<intptr_t>(face)}, {kWsmPoints, 12}, {kWsmAlign, 3}, {WSM_END, 0}};
    ASSERT_EQ(WSMElemSetMulti(pool, &id, list, 0), kWglOk);
    EXPECT_STREQ(reinterpret_cast<const char*>(WSMElemQuery(pool, id, kWsmFace)), "DejaVu Sans");
    EXPECT_EQ(WSMElemQuery(pool, id, kWsmSize), 12 * 2656 / 100);
    EXPECT_EQ(WSMElemQuery(pool, id, kWsmAlign), 3);
    // The sizes follow each other in whole numbers: 10 points are 265, and back, 265 x 100 / 83 is
    // 319, plus 16 is 335, and 335 / 32 is 10.
    WSMElemSet(pool, &id, kWsmSize, 10 * 2656 / 100, 0);
    EXPECT_EQ(WSMElemQuery(pool, id, kWsmPoints), 10);
}

TEST_F(Pool, SubscriptionsMoveWithTheWordAndTheLastOneFreesTheStyle)
{
    WSMID word = WSM_PLAIN;
    WSMElemSet(pool, &word, kWsmFillColor, 5, 1);
    WSMID first = word;
    EXPECT_EQ(WSMSubscriptions(pool, first), 1u);
    // The word's subscription moves from the old style to the new one, which leaves the old one
    // with none.
    WSMElemSet(pool, &word, kWsmFillColor, 6, 1);
    EXPECT_EQ(WSMSubscriptions(pool, word), 1u);
    EXPECT_EQ(WSMSubscriptions(pool, first), 0u);
    // The first style went with its last subscription: its values no longer read back.
    EXPECT_EQ(WSMElemQuery(pool, first, kWsmFillColor), 244);
    // The count goes from 1 to 3 and back to 1, so the style must survive the unsubscribe.
    WSMSubscribe(pool, word, 2);
    WSMUnsubscribe(pool, word, 2);
    EXPECT_EQ(WSMElemQuery(pool, word, kWsmFillColor), 6);
}

TEST_F(Pool, WatchersHearTheDefaultChangeAndStylesThatGo)
{
    std::vector<WSMID> heard;
    // The unary plus turns the lambda into a plain function pointer. That works only without
    // captures, so the vector is passed through user.
    auto watcher =
        +[](void* user, WSMHANDLE, WSMID id) { static_cast<std::vector<WSMID>*>(user)->push_back(id); };
    uint32_t cookie = WSMWatch(pool, watcher, &heard);
    WSMID id = WSM_PLAIN;
    WSMElemSet(pool, &id, kWsmTextColor, 3, 1);
    WSMRegisterDefaultStyle(pool, id);
    EXPECT_EQ(WSMElemQuery(pool, WSM_DEFAULT, kWsmTextColor), 3);
    WSMID other = WSM_PLAIN;
    WSMElemSet(pool, &other, kWsmTextColor, 4, 1);
    WSMUnsubscribe(pool, other, 1);
    // Deriving and subscribing styles tells watchers nothing; the two entries come from
    // registering the default and from dropping other's last subscription.
    EXPECT_EQ(heard, (std::vector<WSMID>{WSM_DEFAULT, other}));
    // The watcher must go before this test returns: heard is a local, and TearDown ends the pool,
    // which also tells watchers.
    WSMUnwatch(pool, cookie);
    WSMRegisterDefaultStyle(pool, WSM_PLAIN);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Pool, NamedStylesKeepIdsOfTheirOwn)
{
    WSMID base = Derive(WSM_PLAIN, kWsmTextColor, 12);
    WSMID a = 0, b = 0;
    WSMCreateNamedStyle(pool, &a, base, 1);
    WSMCreateNamedStyle(pool, &b, base, 1);
    EXPECT_NE(a, b);
    EXPECT_NE(a, base);
    EXPECT_EQ(WSMNamedStylesIdentical(pool, a, pool, b, nullptr), 1u);
    // Manager 0 stands for the pool given for the second style. The derived style differs in
    // alignment alone, which is enough to make the answer 0.
    EXPECT_EQ(WSMNamedStylesIdentical(0, a, pool, Derive(base, kWsmAlign, 2), nullptr), 0u);
}

TEST_F(Pool, StylesCopyIntoAnotherPool)
{
    WSMHANDLE other = WSMInit(1);
    WSMID id = Derive(WSM_PLAIN, kWsmLineColor, 33);
    WSMID there = WSMMapStyleID(pool, id, other, 1);
    EXPECT_EQ(WSMElemQuery(other, there, kWsmLineColor), 33);
    EXPECT_EQ(WSMSubscriptions(other, there), 1u);
    WSMID mapped = 0;
    EXPECT_EQ(WSMNamedStylesIdentical(other, there, pool, id, &mapped), 1u);
    EXPECT_EQ(mapped, there);
    WSMID copied = id;
    WSMCopy(pool, other, &copied);
    EXPECT_EQ(copied, there);
    // The three subscriptions are one from WSMMapStyleID, one from the comparison that filled
    // mapped, and one from WSMCopy.
    EXPECT_EQ(WSMSubscriptions(other, there), 3u);
    WSMTerm(other);
    EXPECT_EQ(WSMTerm(other), kWglBadHandle);
}

TEST(StyleElements, PropertiesNameTheirElements)
{
    // 770 is 0x0302, so class index 3 and member 2.
    EXPECT_EQ(WSMTraitIDtoStyleElem(770), kWsmLineColor);  // the grid colour
    EXPECT_EQ(WSMTraitIDtoStyleElem(0x0200 | 2), kWsmFillColor);
    EXPECT_EQ(WSMTraitIDtoStyleElem(14), kWsmTextColor);
    EXPECT_EQ(WSMTraitIDtoStyleElem(0x0400), kWsmFillPattern);  // the fill trait's FillPattern
    EXPECT_EQ(WSMTraitIDtoStyleElem(0x0500 | 12), kWsmAlign);  // the text-style trait
    EXPECT_EQ(WSMTraitIDtoStyleElem(0x0900), WSM_NONE);
}

// The saved form through memory callbacks.
struct Memory {
    std::string bytes;
    size_t pos = 0;
};
uint32_t Write(void* stream, const void* data, uint32_t length)
{
    static_cast<Memory*>(stream)->bytes.append(static_cast<const char*>(data), length);
    return 0;
}
uint32_t Read(void* stream, void* buffer, uint32_t length)
{
    auto* m = static_cast<Memory*>(stream);
    // pos moves only after this check passes, so it never exceeds the size and the unsigned
    // subtraction cannot wrap. A short read answers 1 and takes nothing.
    if (m->bytes.size() - m->pos < length) return 1;
    std::memcpy(buffer, m->bytes.data() + m->pos, length);
    m->pos += length;
    return 0;
}

TEST_F(Pool, SavedPoolsReadBackWithTheirIdsAndTheDefault)
{
    WSMID a = Derive(WSM_PLAIN, kWsmTextColor, 21);
    static const char face[] = "DejaVu Serif";
    WSMID b = Derive(a, kWsmFace, reinterpret_cast<intptr_t>(face));
    WSMID named = 0;
    WSMCreateNamedStyle(pool, &named, b, 1);
    WSMRegisterDefaultStyle(pool, b);
    Memory m;
    ASSERT_EQ(WSMSWrite(pool, &m, Write, 0), kWglOk);
    // The length after the version lets a reader step over the pool.
    uint32_t length = 0;
    // The length sits at offset 6, after four magic bytes and a two-byte version. It leaves out
    // those six bytes and its own four, hence the 10 below.
    std::memcpy(&length, m.bytes.data() + 6, 4);
    EXPECT_EQ(length + 10, m.bytes.size());

    m.bytes += "next record";  // what the stream holds after the pool stays unread
    WSMHANDLE loaded = WSMInit(1);
    // With map mode off the styles keep their saved ids, so a, b and named can be looked up
    // directly in the loaded pool.
    WSMDisableMapMode(loaded);
    ASSERT_EQ(WSMSRead(loaded, &m, Read, 0), kWglOk);
    EXPECT_EQ(m.bytes.substr(m.pos), "next record");
    EXPECT_EQ(WSMElemQuery(loaded, a, kWsmTextColor), 21);
    EXPECT_STREQ(reinterpret_cast<const char*>(WSMElemQuery(loaded, b, kWsmFace)), "DejaVu Serif");
    EXPECT_STREQ(reinterpret_cast<const char*>(WSMElemQuery(loaded, WSM_DEFAULT, kWsmFace)), "DejaVu Serif");
    EXPECT_EQ(WSMNamedStylesIdentical(loaded, named, pool, named, nullptr), 1u);
    // Equal values read into the loaded pool still intern to the saved ids.
    WSMID again = WSM_PLAIN;
    WSMElemSet(loaded, &again, kWsmTextColor, 21, 0);
    EXPECT_EQ(again, a);
    WSMTerm(loaded);
}

TEST_F(Pool, TransfersWriteTheMarkedStylesAndMapThemOnRead)
{
    WSMID a = Derive(WSM_PLAIN, kWsmFillColor, 40);
    WSMID b = Derive(WSM_PLAIN, kWsmFillColor, 41);
    WSMInitMark(pool);
    WSMMark(pool, b, 1);
    Memory m;
    ASSERT_EQ(WSMSWrite(pool, &m, Write, 0), kWglOk);
    // Ends the marking, so that a later write of this pool is not limited to b.
    WSMReset(pool);

    WSMHANDLE dst = WSMInit(1);
    WSMID taken = WSM_PLAIN;
    WSMElemSet(dst, &taken, kWsmFillColor, 99, 1);  // its ids differ from the source's
    WSMInitMap(dst);
    ASSERT_EQ(WSMSRead(dst, &m, Read, 0), kWglOk);
    // The count of 1 subscribes the mapped style, and the check below finds that one subscription
    // and no other.
    WSMID mapped = WSMMapID(dst, b, 1);
    EXPECT_EQ(WSMElemQuery(dst, mapped, kWsmFillColor), 41);
    EXPECT_EQ(WSMSubscriptions(dst, mapped), 1u);
    // The unmarked style was not written: its id maps to itself and reads as plain.
    EXPECT_EQ(WSMMapID(dst, a, 0), a);
    EXPECT_NE(WSMElemQuery(dst, a, kWsmFillColor), 40);
    // This call takes no pool: the entry goes to the one that maps last, here dst, so it has to
    // come between WSMInitMap and WSMReset.
    WSMNamedStyleTransitionTableEntry(0x6123, mapped);
    EXPECT_EQ(WSMMapID(dst, 0x6123, 0), mapped);
    WSMReset(dst);
    EXPECT_EQ(WSMMapID(dst, b, 0), b);
    WSMTerm(dst);
}

TEST_F(Pool, BadSavedBytesAreRefusedAndLeaveThePoolAlone)
{
    WSMID keep = Derive(WSM_PLAIN, kWsmTextColor, 77);
    Memory good;
    WSMSWrite(pool, &good, Write, 0);
    // Answers a copy of the good bytes with one byte replaced, so each case fails for a single
    // reason.
    auto with = [&](size_t at, char c) {
        std::string s = good.bytes;
        s[at] = c;
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t status;
    } cases[] = {
        {"empty", "", kWglReadFailed},
        {"magic", with(0, 'X'), kWglBadData},
        {"later version", with(4, 9), kWglBadVersion},
        {"short payload", good.bytes.substr(0, good.bytes.size() - 1), kWglReadFailed},
        {"huge length", with(9, '\x7f'), kWglBadData},
        {"element kind", with(10 + 2 + 4 + 2 + 1 + 2 + 1, 7), kWglBadData},
    };
    for (const Case& c : cases) {
        WSMHANDLE target = WSMInit(1);
        WSMID own = WSM_PLAIN;
        // The target gets a subscribed style of its own; after the refusal it must still read 5,
        // and keep's 77 must not have come in.
        WSMElemSet(target, &own, kWsmTextColor, 5, 1);
        Memory m{c.bytes};
        EXPECT_EQ(WSMSRead(target, &m, Read, 0), c.status) << c.name;
        EXPECT_EQ(WSMElemQuery(target, own, kWsmTextColor), 5) << c.name;
        EXPECT_NE(WSMElemQuery(target, keep, kWsmTextColor), 77) << c.name;
        WSMTerm(target);
    }
}

}  // namespace
