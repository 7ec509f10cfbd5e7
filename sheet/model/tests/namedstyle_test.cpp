// Named styles: indexes, names, merges with clashes, use counts of anonymous styles under
// undo, and the partial save.
#include "framework/kernel/tkmemstream.h"
#include "framework/windows/tkwcollection.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"
#include "sheet/model/tests/model_fixture.h"

#include <cstring>

namespace {

// Builds each entry outside the table, hands it to AddEntry or Merge, and then checks the index it
// got, the live count and the entry itself. Entries draw their styles from the fixture's one pool,
// so the same colour and format make two entries equal in a merge, even between tables. Changes
// meant to be undone run inside Command, which yields the step that TKUndoPerform takes back. An
// entry's life depends on both its name and its use count, and the later tests drive those two
// apart.
class NamedStyles : public ModelTest {
protected:
    // A style of the pool with one element set, subscribed once.
    WSMID Style(intptr_t color)
    {
        WSMID id = WSM_DEFAULT;
        WSMElemSet(styles_, &id, kWsmTextColor, color, 0);
        WSMSubscribe(styles_, id, 1);
        return id;
    }
    // The entry has no index until AddEntry or Merge gives it one. A name too long for the entry's
    // field is cut, not refused.
    SHNamedStyle* Entry(SHNamedStyleTable& t, const char* name, intptr_t color, uint32_t format = 0x7F)
    {
        SHNamedStyle* e = t.New();
        SHListEntrySetName(e, name, false);
        // Style has already subscribed once for this entry; the next line records the pool in
        // which that subscription was taken.
        e->styleId = Style(color);
        e->subscribed = styles_;
        SHNamedStyleSetFormat(e, format);
        return e;
    }
};

TEST_F(NamedStyles, IndexesStartAtOneAndFreedSlotsAreReused)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    uint32_t a = t.AddEntry(Entry(t, "A", 1), true);
    uint32_t b = t.AddEntry(Entry(t, "B", 2), true);
    uint32_t c = t.AddEntry(Entry(t, "C", 3), true);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(c, 3u);
    // Frees slot 1 while 2 and 3 stay in use, so D must get 1 and not 4.
    t.Remove(a, false);
    EXPECT_EQ(t.AddEntry(Entry(t, "D", 4), true), 1u);
    // One past the highest index handed out: 1 to 3 were used, and D filled a gap, so the mark has
    // not moved.
    EXPECT_EQ(t.highWater, 4u);
    EXPECT_EQ(t.FindByName("B"), int32_t(b));
    EXPECT_EQ(t.FindByName("Default"), 0);  // the default style's name
    EXPECT_EQ(t.FindByName("Nothing"), -1);
    // Slots 1 to 3 are taken, so thirteen more entries fill 4 to 16. Index 16 lies beyond sixteen
    // slots counted from 0.
    for (int i = 0; i < 13; ++i) t.AddEntry(Entry(t, "", 10 + i), false);
    EXPECT_EQ(t.capacity, 32u);  // the sixteenth slot needed room
    // Index 0 stands for the default style, which has no entry. FindByName can therefore return 0
    // as a real answer, and a caller must not follow it with an unchecked Entry(0); only -1 means
    // not found.
    EXPECT_EQ(t.Entry(0), nullptr);
}

TEST_F(NamedStyles, MergeRenamesAClashAndReusesAnEqualStyle)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    t.AddEntry(Entry(t, "Total", 1), true);
    t.AddEntry(Entry(t, "Total_1", 2), true);
    // Colour 3 matches neither "Total" (1) nor "Total_1" (2), so both names count as clashes and
    // the next suffix, _2, is taken. The null source and index 0 go with an entry made for this
    // table itself.
    uint32_t n = t.Merge(Entry(t, "Total", 3), nullptr, 0);
    ASSERT_NE(t.Entry(n), nullptr);
    EXPECT_STREQ(t.Entry(n)->name, "Total_2");
    EXPECT_EQ(t.live, 3u);
    EXPECT_EQ(t.Merge(Entry(t, "Total", 1), nullptr, 0), 1u);  // identical: the existing entry
    // Colour 2 differs from entry 1, so the search moves on to the suffixed name and finds an
    // equal style there. Each candidate is compared before a further suffix is tried, which keeps
    // repeated merges from piling up copies.
    EXPECT_EQ(t.Merge(Entry(t, "Total", 2), nullptr, 0), 2u);  // equal to Total_1
    EXPECT_EQ(t.live, 3u);
    // From another table: a private copy comes in under a new name, once per source entry.
    SHNamedStyleTable other(styles_, kTKModeNotNew);
    uint32_t s = other.AddEntry(Entry(other, "Total", 7, 0x02), true);
    t.remapMode = 1;
    // Must come before the merges from the other table. The source's highWater lies above all of
    // its indexes, so s is covered.
    t.PrepareRemap(other.highWater);
    // "Total", "Total_1" and "Total_2" hold colours 1, 2 and 3, none equal to 7, so the copy
    // becomes "Total_3". The rename touches only the copy: the source entry is still called
    // "Total".
    uint32_t m = t.Merge(other.Entry(s), &other, s);
    EXPECT_STREQ(t.Entry(m)->name, "Total_3");
    EXPECT_STREQ(other.Entry(s)->name, "Total");
    EXPECT_EQ(t.Merge(other.Entry(s), &other, s), m);
    EXPECT_EQ(t.Entry(m)->formatCode, 0x02u);
}

TEST_F(NamedStyles, ALongNameTakesItsSuffixInsideTheField)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    std::string longName(200, 'x');
    SHNamedStyle* first = Entry(t, longName.c_str(), 1);
    // One byte of the field is kept for the terminating zero.
    EXPECT_EQ(std::strlen(first->name), kSHStyleNameBytes - 1);
    t.AddEntry(first, true);
    // Both names are cut to the same text, so they clash although their colours differ. The field
    // is already full, so "_1" replaces the last two characters instead of being appended, and the
    // length stays the same.
    uint32_t n = t.Merge(Entry(t, longName.c_str(), 2), nullptr, 0);
    std::string name = t.Entry(n)->name;
    EXPECT_EQ(name.size(), kSHStyleNameBytes - 1);
    EXPECT_EQ(name.substr(name.size() - 2), "_1");
}

TEST_F(NamedStyles, TheLastUseOfAnAnonymousStyleFreesItOnceItsUndoHasGone)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    uint32_t named = t.AddEntry(Entry(t, "Kept", 1), true);
    uint32_t anon = t.AddEntry(Entry(t, "", 2), true);
    t.Use(named, false);
    t.Use(anon, false);
    // The count falls to 0 here, yet the name alone keeps the entry.
    t.Release(named, false);
    EXPECT_NE(t.Entry(named), nullptr);  // a named style stays without uses
    // The undo record still needs the entry in order to give the use back, so removal waits until
    // the record is discarded.
    Command([&] { t.Release(anon, true); });
    EXPECT_NE(t.Entry(anon), nullptr);  // while the change can be undone
    TKUndoResetAndFlush();
    EXPECT_EQ(t.Entry(anon), nullptr);
    EXPECT_EQ(t.live, 1u);
    // Deleting a style that cells use leaves it anonymous; its last use then removes it.
    t.Use(named, false);
    // One use remains, so only the name goes. The release below is not recorded for undo, so it
    // removes the entry at once.
    t.Unname(named, false);
    EXPECT_NE(t.Entry(named), nullptr);
    t.Release(named, false);
    EXPECT_EQ(t.Entry(named), nullptr);
}

TEST_F(NamedStyles, UndoGivesBackTheUsesAndTheRemovedEntry)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    uint32_t a = t.AddEntry(Entry(t, "A", 1), true);
    TKUndoStep* step = Command([&] { t.Use(a, true); });
    EXPECT_EQ(t.Entry(a)->useCount, 2u);  // one for the cell, one for the record
    // Takes back the cell's use and the record's together, 2 to 0. The entry survives because it
    // is named.
    TKUndoPerform(step);
    EXPECT_EQ(t.Entry(a)->useCount, 0u);
    SHNamedStyle* e = t.Entry(a);
    // With no uses left, unnaming removes the entry from the table at once. The undo record keeps
    // the object, so the undo puts the same pointer back at the same index, name included.
    step = Command([&] { t.Unname(a, true); });
    EXPECT_EQ(t.Entry(a), nullptr);
    EXPECT_EQ(t.live, 0u);
    TKUndoPerform(step);
    EXPECT_EQ(t.Entry(a), e);
    EXPECT_STREQ(e->name, "A");
    EXPECT_EQ(t.live, 1u);
}

TEST_F(NamedStyles, APartialSaveWritesTheMarkedEntriesAndLoadsBack)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    t.AddEntry(Entry(t, "One", 1), true);
    uint32_t two = t.AddEntry(Entry(t, "Two", 2, 0x80000012), true);
    t.AddEntry(Entry(t, "Three", 3), true);
    EXPECT_TRUE(t.MarkEntry(two, true));
    // Only indexes 1 to 3 exist; marking an index without an entry reports false.
    EXPECT_FALSE(t.MarkEntry(9, true));
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive writer(kTKModeNotNew);
    writer.Open(&stream, kTKArchiveWriting);
    SHStream out{&writer, kSHArchiveClipboard};
    t.SaveTo(out);
    writer.Close();
    TKcStreamArchive reader(kTKModeNotNew);
    // Writing left the position at the end of the data, so the stream is rewound before the reader
    // opens it.
    stream.Seek(0, 0);
    reader.Open(&stream, kTKArchiveReading);
    SHStream in{&reader, kSHArchiveClipboard};
    SHNamedStyleTable back(styles_, kTKModeNotNew);
    back.LoadFrom(in);
    EXPECT_EQ(back.live, 1u);
    // Entries keep their indexes through the save: "Two" comes back at 2 and slot 1 stays empty,
    // so whatever refers to a style by index still finds it.
    EXPECT_EQ(back.Entry(1), nullptr);
    ASSERT_NE(back.Entry(two), nullptr);
    EXPECT_STREQ(back.Entry(two)->name, "Two");
    EXPECT_EQ(back.Entry(two)->formatCode, 0x80000012u);
    // Both tables use the same pool, so the loaded style resolves to the id it had before.
    EXPECT_EQ(back.Entry(two)->styleId, t.Entry(two)->styleId);
}

TEST_F(NamedStyles, NamesOfOneToSixtyFourCharactersPassTheCheck)
{
    const struct {
        const char* text;
        uint32_t code;
    } cases[] = {{"A", 0}, {"", kSHErrStyleName}, {nullptr, kSHErrStyleName}};
    for (const auto& c : cases)
        EXPECT_EQ(SHNamedStyleNameCheck(c.text), c.code) << (c.text ? c.text : "null");
    // The limit is inclusive: 64 passes and 65 fails. Setting an entry's name cuts long text
    // silently, so this check is what reports it.
    EXPECT_EQ(SHNamedStyleNameCheck(std::string(64, 'n').c_str()), 0u);
    EXPECT_EQ(SHNamedStyleNameCheck(std::string(65, 'n').c_str()), uint32_t(kSHErrStyleName));
}

TEST_F(NamedStyles, TheNameListHoldsTheNamedEntriesInNameOrderWithTheirIndexes)
{
    SHNamedStyleTable t(styles_, kTKModeNotNew);
    uint32_t total = t.AddEntry(Entry(t, "total", 1), false);
    t.AddEntry(Entry(t, "", 2), false);  // anonymous: not listed
    uint32_t heading = t.AddEntry(Entry(t, "Heading", 3), false);
    uint32_t money = t.AddEntry(Entry(t, "Money", 4), false);
    // Frees index 4, which Accent then reuses. The list sorted by name therefore carries the
    // indexes 4, 3, 1, which shows that the order does not come from the slots.
    t.Unname(money, false);  // unused: gone, and so is its name
    uint32_t accent = t.AddEntry(Entry(t, "Accent", 5), false);
    // The caller owns the returned collection and deletes it.
    TKCollection* names = SHNamedStyleNames(&t);
    const struct {
        const char* name;
        uint32_t index;
    } expected[] = {{"Accent", accent}, {"Heading", heading}, {"total", total}};
    ASSERT_EQ(names->Count(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(TKCollectionGetName(names, i), expected[i].name) << i;
        EXPECT_EQ(TKCollectionGetValue(names, i), int32_t(expected[i].index)) << i;
    }
    // The names are the list's own: renaming the entry leaves the shown list as it was.
    SHListEntrySetName(t.Entry(heading), "Title", false);
    EXPECT_STREQ(TKCollectionGetName(names, 1), "Heading");
    delete names;
    SHNamedStyleTable empty(styles_, kTKModeNotNew);
    // A table without entries still gives a collection, with a count of 0, and it has to be
    // deleted too.
    TKCollection* none = SHNamedStyleNames(&empty);
    EXPECT_EQ(none->Count(), 0u);
    delete none;
}

}  // namespace
