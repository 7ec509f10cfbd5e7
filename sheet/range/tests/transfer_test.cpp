// Range data transfer: the formats a range offers and accepts, the transfer record of a copy,
// and the paste: the copied cells land at the target's first corner and are repeated over the
// target by its shape (undone as one step), a no-fill copy stays a block, a block that does not
// fit or a protected cell refuses the paste before anything changes, a stream of another kind
// is left alone and a damaged one refused.
#include "cellengine/cedocops.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "testsupport/range/range_fixture.h"

#include <string>
#include <vector>

namespace {

// The paste's flags are the fill's options: the cells' contents (0x08) and their display
// layers (0x10).
constexpr uint32_t kContentsAndLayer = 0x18;

class Transfer : public RangeTest {
protected:
    void TearDown() override
    {
        TKLoadMapFree(&map_);
        RangeTest::TearDown();
    }
    static TKcDataTransferPart* PartOf(SHcRange* r)
    {
        return static_cast<TKcDataTransferPart*>(r->CastTo(kTKTraitDataTransferPart));
    }
    // The transfer stream of a copy of the source, in a pass of its own.
    std::string Copy(SHcRange* source, uint32_t flags)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveWriting);
        TKObjectNumbers numbers;
        TKArchiveRecord record{flags, TKPersistNewPass(), nullptr, &archive, &numbers, nullptr};
        PartOf(source)->WriteTransfer(&record);
        archive.Close();
        std::string bytes(stream.Size(), '\0');
        stream.Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    // The stream pasted into the target as one command: 0, or the code the paste raised.
    uint32_t Paste(SHcRange* target, const std::string& bytes, uint32_t flags = kSHTransferRecord)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, kTKSeekStart);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveReading);
        TKArchiveRecord record{flags, TKPersistNewPass(), &archive, nullptr, nullptr, &map_};
        uint32_t code = 0;
        lastStep_ = Command([&] {
            TKCaught caught = TKCatch([&] {
                PartOf(target)->ReadTransfer(&record);
                TKResolveLoadFixups(&map_);
            });
            if (caught) code = caught.code;
        });
        map_ = TKLoadMap{};
        archive.Close();
        return code;
    }
    void PutOn(uint16_t column, uint16_t row, uint16_t sheet, const char* text)
    {
        SHcRange* r = Range({column, row, sheet, column, row, sheet});
        Command([&] { ASSERT_EQ(SHRangeEnterData(r, text, 0), 0u) << text; });
    }
    std::string Text(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, sheet, 0, 0, sheet}), sheet, column, row, text, sizeof text);
        return text;
    }
    static std::vector<uint16_t> Codes(const TKListItem* table, uint32_t count)
    {
        std::vector<uint16_t> codes;
        for (uint32_t i = 0; i < count; ++i) codes.push_back(table[i].key);
        return codes;
    }

    TKLoadMap map_;
    TKUndoStep* lastStep_ = nullptr;  // the last paste's
};

TEST_F(Transfer, TheFormatsARangeOffersAndAccepts)
{
    const TKListItem* table = nullptr;
    const struct {
        const char* id;
        std::vector<uint16_t> extent;
        std::vector<uint16_t> codes;
    } offers[] = {
        {"a block", {0, 0, 0, 2, 2, 0}, {0, 3, 8, 17, 1, 2, 4, 12, 13, 18, 14, 10, 16}},
        {"over sheets: no format 2", {0, 0, 0, 2, 2, 1}, {0, 3, 8, 17, 1, 4, 12, 13, 18, 14, 10, 16}},
        {"a row past 8191: neither 1 nor 2",
         {0, 8000, 0, 2, 8192, 0},
         {0, 3, 8, 17, 4, 12, 13, 18, 14, 10, 16}},
    };
    for (const auto& c : offers) {
        SHcRange* r = Range({c.extent[0], c.extent[1], c.extent[2], c.extent[3], c.extent[4], c.extent[5]});
        uint32_t n = PartOf(r)->GetItems(&table);
        EXPECT_EQ(Codes(table, n), c.codes) << c.id;
    }
    SHcRange* r = Range({0, 0, 0, 2, 2, 0});
    uint32_t n = PartOf(r)->AcceptedFormats(&table);
    ASSERT_GE(n, 1u);
    const uint32_t native = table[0].value;  // packed: read by value
    EXPECT_EQ(native, kSHcRangeId) << "a range's own native format first";
    EXPECT_EQ(Codes(table, n), (std::vector<uint16_t>{0, 17, 8, 1, 2, 4, 5, 10, 16, 9, 15, 13, 18}));
    ASSERT_EQ(r->CastTo(kTKIfaceDataTransferPart), r->CastTo(kTKTraitDataTransferPart));

    // The trait's item list, as the trackers' target references read it, is the offered formats.
    auto* items = static_cast<TKcItemListIface*>(r->CastTo(kTKTraitItemList));
    n = items->GetItems(&table);
    ASSERT_EQ(n, 13u);
    EXPECT_EQ(table[3].key, 17u);
    EXPECT_EQ(TKTransferFormatFlag(table[3]), 1u);
    EXPECT_EQ(TKTransferFormatFlag(table[2]), 0u);
}

TEST_F(Transfer, ACopyWritesItsSpansThenItself)
{
    SHcRange* source = Range({1, 2, 0, 3, 6, 1});
    const struct {
        uint32_t flags;
        uint16_t noFill;
    } cases[] = {{kSHTransferRecord, 0}, {kSHTransferRecord | kSHTransferNoFill, 1}};
    for (const auto& c : cases) {
        std::string b = Copy(source, c.flags);
        ASSERT_GE(b.size(), 12u);
        auto word = [&](size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
        EXPECT_EQ(word(0), kSHTagTransfer);
        EXPECT_EQ(word(2), 8u) << "four words";
        EXPECT_EQ(word(4), c.noFill);
        EXPECT_EQ(word(6), 2u);
        EXPECT_EQ(word(8), 4u);
        EXPECT_EQ(word(10), 1u);
        EXPECT_EQ(word(12), kTKTagObjectBegin) << "the range follows as a member entry";
    }
}

TEST_F(Transfer, ThePastedBlockIsRepeatedOverTheTargetByItsShape)
{
    const struct {
        const char* id;
        std::vector<uint16_t> source, target;
        uint32_t flags;
        std::vector<uint16_t> filled, untouched;  // {column, row, sheet} triples
    } cases[] = {
        {"one cell over a block",
         {0, 0, 0, 0, 0, 0},
         {1, 1, 0, 3, 3, 0},
         kSHTransferRecord,
         {1, 1, 0, 3, 3, 0, 2, 2, 0},
         {4, 1, 0}},
        {"a row down several rows",
         {0, 0, 0, 2, 0, 0},
         {0, 4, 0, 0, 8, 0},
         kSHTransferRecord,
         {0, 4, 0, 2, 4, 0, 1, 8, 0},
         {3, 4, 0}},
        {"a column across several columns",
         {0, 0, 0, 0, 2, 0},
         {4, 0, 0, 6, 0, 0},
         kSHTransferRecord,
         {4, 0, 0, 6, 2, 0},
         {7, 0, 0}},
        {"a block on the further sheets",
         {0, 0, 0, 1, 1, 0},
         {0, 0, 1, 1, 1, 2},
         kSHTransferRecord,
         {0, 0, 1, 1, 1, 1, 0, 0, 2, 1, 1, 2},
         {2, 0, 2}},
        {"no fill: the block alone",
         {0, 0, 0, 0, 0, 0},
         {1, 1, 0, 3, 3, 0},
         kSHTransferRecord | kSHTransferNoFill,
         {1, 1, 0},
         {2, 2, 0}},
    };
    for (const auto& c : cases) {
        // The stream carries the source's cells to the target's first corner.
        for (uint16_t col = c.source[0]; col <= c.source[3]; ++col)
            for (uint16_t row = c.source[1]; row <= c.source[4]; ++row) PutOn(col, row, c.source[2], "'v");
        SHcRange* source =
            Range({c.source[0], c.source[1], c.source[2], c.source[3], c.source[4], c.source[5]});
        std::string bytes = Copy(source, c.flags);
        SHcRange* target =
            Range({c.target[0], c.target[1], c.target[2], c.target[3], c.target[4], c.target[5]});
        ASSERT_EQ(Paste(target, bytes, kSHTransferRecord | kContentsAndLayer), 0u) << c.id;
        for (size_t i = 0; i + 2 < c.filled.size(); i += 3)
            EXPECT_EQ(Text(c.filled[i], c.filled[i + 1], c.filled[i + 2]), "v")
                << c.id << " at " << c.filled[i] << "," << c.filled[i + 1] << "," << c.filled[i + 2];
        EXPECT_EQ(Text(c.untouched[0], c.untouched[1], c.untouched[2]), "") << c.id;
        // Undo takes the whole paste back: the block and its fill.
        TKUndoPerform(lastStep_);
        const size_t last = c.filled.size() - 3;
        EXPECT_EQ(Text(c.filled[last], c.filled[last + 1], c.filled[last + 2]), "") << c.id;
        EXPECT_EQ(Text(c.target[0], c.target[1], c.target[2]), "") << c.id;
        for (uint16_t s = 0; s < kSheets; ++s) {
            const uint16_t all[6] = {0, 0, s, 255, 20, s};
            Command([&] { CERangeErase(doc_, all, 1, false); });
        }
    }
}

TEST_F(Transfer, APasteThatDoesNotFitOrMeetsAProtectedCellChangesNothing)
{
    SHcRange* three = Range({0, 0, 0, 2, 0, 0});
    std::string bytes = Copy(three, kSHTransferRecord);
    EXPECT_EQ(Paste(Range({254, 0, 0, 254, 0, 0}), bytes), uint32_t(kSHErrBlockDoesNotFit))
        << "columns 254..256";
    SHcRange* overSheets = Range({0, 0, 0, 0, 0, 1});
    EXPECT_EQ(Paste(Range({0, 0, 2, 0, 0, 2}), Copy(overSheets, kSHTransferRecord)),
              uint32_t(kSHErrBlockDoesNotFit))
        << "past the last sheet";

    // The fill would write a protected cell beyond the block: refused before anything is read.
    PutOn(0, 10, 0, "'v");
    SetFormat(0, 12, 0x80, 0x80);
    ProtectSheet(0);
    std::string one = Copy(Range({5, 5, 0, 5, 5, 0}), kSHTransferRecord);
    EXPECT_EQ(Paste(Range({0, 10, 0, 0, 12, 0}), one), uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Text(0, 11), "") << "nothing was filled";
}

TEST_F(Transfer, AStreamOfAnotherKindIsLeftAloneAndADamagedOneRefused)
{
    // A stream of one record of the tag with a payload of so many bytes.
    auto stream = [](uint16_t tag, size_t bytes) {
        TKcMemoryStream memory(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&memory, kTKArchiveWriting);
        writer.BeginRecord(tag);
        const uint8_t zeros[8] = {};
        TKArchivePutBytes(&writer, zeros, uint32_t(bytes));
        writer.EndRecord();
        writer.Close();
        std::string out(memory.Size(), '\0');
        memory.Seek(0, kTKSeekStart);
        uint32_t got = 0;
        memory.Read(out.data(), uint32_t(out.size()), &got);
        return out;
    };
    EXPECT_EQ(Paste(Range({0, 0, 0, 2, 2, 0}), stream(700, 0)), 0u) << "no drawing layer takes it";
    EXPECT_EQ(Paste(Range({0, 0, 0, 2, 2, 0}), stream(kSHTagTransfer, 8), 0), 0u)
        << "nor a stream without the transfer flag";
    ASSERT_EQ(Enter(1, 1, "'kept"), 0u);
    EXPECT_EQ(Paste(Range({0, 0, 0, 2, 2, 0}), stream(kSHTagTransfer, 2)), uint32_t(kTKErrReadFailed))
        << "a record too short for its words";
    EXPECT_EQ(Paste(Range({0, 0, 0, 2, 2, 0}), stream(kSHTagTransfer, 8)), uint32_t(kTKErrReadFailed))
        << "the stream ends before the range";
    // A copy cut short anywhere in its cells or their display data changes no cell.
    PutOn(5, 5, 0, "'new");
    const std::string whole = Copy(Range({5, 5, 0, 5, 5, 0}), kSHTransferRecord);
    for (size_t cut = whole.size() / 2; cut < whole.size(); cut += 7) {
        EXPECT_NE(Paste(Range({1, 1, 0, 1, 1, 0}), whole.substr(0, cut)), 0u) << cut;
        EXPECT_EQ(Text(1, 1), "kept") << cut;
    }
    EXPECT_EQ(Paste(Range({1, 1, 0, 1, 1, 0}), whole), 0u);
    EXPECT_EQ(Text(1, 1), "new");
}

}  // namespace
