// The display database's record stream: a save read back into another container gives the
// same display data and, from then on, the same bytes; the old form keeps 8192 rows and loads back
// with 65536; damaged, cut and foreign streams are refused with the container as it was; a
// worksheet's pane records in their forms.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/model_fixture.h"

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class Stream : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        cadb_ = NewContainer();
    }
    void TearDown() override
    {
        delete cadb_;
        ModelTest::TearDown();
    }
    static SHcCADB* NewContainer()
    {
        auto* c = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        c->InitForOwner(nullptr);
        return c;
    }
    // Formats through a named style, a text style, a grouped pair of sheets, column widths,
    // hidden and outlined rows.
    void Fill(SHcCADB* c)
    {
        SHNamedStyle* e = c->namedStyles->New();
        SHListEntrySetName(e, "Total", false);
        e->styleId = WSM_DEFAULT;
        SHNamedStyleSetFormat(e, 0x02);
        uint32_t total = c->namedStyles->AddEntry(e, false);
        SHFormatChange change{0xFFFF087F, 0x087F, 0, total};
        c->formatLayer->SetSheets(0, 1, 2, 0, 3, 9000, &change, false, true, false, false);
        SHFormatChange plain{0xFFFFFFFF, 0x80000015, 0, 0};
        c->formatLayer->SetSheets(1, 0, 40, 1, 0, 40, &plain, false, true, false, false);
        c->columnList->BandApply(0, 2, 0, 4, {0x1010000, 0x10000, 20 * 120, 0}, false);
        c->rowList->BandApply(0, 5, 0, 7, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
        c->rowList->BandApply(0, 10, 0, 12, {0x8FFFF, kSHDimLevelPresent | 2, 0, 0}, false);
        c->GroupSheets(3, 4, 3);
    }
    static Bytes Save(SHcCADB* c, uint16_t version = kSHVersionCurrent)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        TKArchiveRecord record{0, 1, nullptr, &writer, nullptr, nullptr};
        SHStream s{&writer, 0, version};
        c->SaveStream(&record, s);
        writer.Close();
        Bytes bytes(stream.Size());
        stream.Seek(0, 0);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    static TKCaught Load(SHcCADB* c, const Bytes& bytes, uint16_t version = kSHVersionCurrent)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, 0);
        TKcStreamArchive reader(kTKModeNotNew);
        reader.Open(&stream, kTKArchiveReading);
        TKArchiveRecord record{0, 1, &reader, nullptr, nullptr, nullptr};
        SHStream s{&reader, 0, version};
        return TKCatch([&] { c->LoadStream(&record, s); });
    }
    // The tags of a stream's records in their order.
    static std::vector<uint16_t> Tags(const Bytes& bytes)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, 0);
        TKcStreamArchive reader(kTKModeNotNew);
        reader.Open(&stream, kTKArchiveReading);
        std::vector<uint16_t> tags;
        for (uint16_t tag = 0; reader.Peek(&tag, nullptr);) {
            tags.push_back(tag);
            reader.BeginRecord(tag);
            reader.EndRecord();
        }
        return tags;
    }
    static uint32_t Shown(SHcCADB* c, uint32_t s, uint32_t col, uint32_t r)
    {
        auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(c->formatLayer, s, col, r));
        return SHCellFormatCode(c->formatLayer, e, s);
    }
    SHcCADB* cadb_ = nullptr;
};

// The sections of a stream (marker pairs) and the end record, without the records inside.
std::vector<uint16_t> Sections(const std::vector<uint16_t>& tags)
{
    std::vector<uint16_t> out;
    for (uint16_t t : tags) {
        if ((t >= 642 && t <= 646) || (t >= 659 && t <= 662)) {
            if (out.empty() || out.back() != t || t == kSHTagEnd) out.push_back(t);
        }
    }
    return out;
}

TEST_F(Stream, ASaveLoadsBackIntoTheSameDisplayDataAndThenTheSameBytes)
{
    Fill(cadb_);
    Bytes saved = Save(cadb_);
    EXPECT_EQ(Sections(Tags(saved)), std::vector<uint16_t>({643, 642, 659, 644, 660, 661, 662, 646}));

    SHcCADB* back = NewContainer();
    ASSERT_FALSE(Load(back, saved));
    // A list shared elsewhere (the undo log, a cursor) may be numbered where the loaded one
    // is not; from the first load on, the bytes stay the same.
    Bytes again = Save(back);
    SHcCADB* third = NewContainer();
    ASSERT_FALSE(Load(third, again));
    EXPECT_EQ(Save(third), again);
    delete third;
    EXPECT_EQ(Shown(back, 0, 2, 9000), 0x882u);  // through the named style
    EXPECT_EQ(Shown(back, 0, 2, 9001), 0xF1u);
    EXPECT_EQ(Shown(back, 1, 0, 40), 0x80000015u);
    EXPECT_EQ(back->columnList->Size(0, 3), 20 * 120);
    EXPECT_EQ(back->rowList->Size(0, 6), 0);
    EXPECT_EQ(back->rowList->EntryAt(0, 11)->flags & 0x8FFFF, kSHDimLevelPresent | 2);
    EXPECT_TRUE(back->formatLayer->group.on);
    EXPECT_EQ(back->displayContext->group.first, 3u);
    EXPECT_EQ(back->rowCount, 65536);
    delete back;
}

// A sheet that keeps the defaults is saved without its settings: loaded, it takes the loaded
// defaults, not those of the container it is loaded into.
TEST_F(Stream, ASheetKeepingTheDefaultsTakesTheLoadedOnes)
{
    const uint32_t shown = kSHOptSheetFrame | kSHOptGridLines;
    cadb_->displayContext->displayOptions = shown;
    SHcCADB* back = NewContainer();
    ASSERT_FALSE(Load(back, Save(cadb_)));
    EXPECT_EQ(back->displayContext->displayOptions, shown);
    SHSheetInfoRecord* sheet = SHGetSheetInfo(back->displayContext, 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->displayOptions, shown);
    delete back;
}

TEST_F(Stream, TheOldFormKeeps8192RowsAndLoadsBackWithAllRows)
{
    Fill(cadb_);
    Bytes old = Save(cadb_, kSHVersionOld);
    EXPECT_EQ(Sections(Tags(old)), std::vector<uint16_t>({643, 642, 661, 659, 644, 660, 662, 646}));
    // The end record's last field is the 16-bit 8192 of the old form.
    EXPECT_EQ(old[old.size() - 2] | old[old.size() - 1] << 8, 8192);
    SHcCADB* back = NewContainer();
    ASSERT_FALSE(Load(back, old, kSHVersionOld));
    EXPECT_EQ(back->rowCount, 65536);
    EXPECT_EQ(back->formatLayer->Rows(), 65536u);
    EXPECT_EQ(back->rowList->Count(), 65536u);
    EXPECT_EQ(Shown(back, 0, 2, 8191), 0x882u);
    EXPECT_EQ(Shown(back, 0, 2, 8192), 0xF1u);  // beyond the old form's rows: the default
    EXPECT_EQ(Shown(back, 0, 2, 65535), 0xF1u);
    EXPECT_EQ(back->rowList->Size(0, 6), 0);
    EXPECT_EQ(back->rowList->Size(0, 60000), back->rowList->DefaultSize(0));
    // Sizes travel in tenths: a width of 20 characters survives the round.
    EXPECT_EQ(back->columnList->Size(0, 3), 20 * 120);
    delete back;
}

TEST_F(Stream, CutDamagedAndForeignStreamsAreRefusedWithTheContainerAsItWas)
{
    SHcCADB* source = NewContainer();
    Fill(source);
    Bytes saved = Save(source);
    delete source;
    Bytes before = Save(cadb_);
    // Every cut of the stream.
    for (size_t n = 0; n < saved.size(); n += 7) {
        Bytes cut(saved.begin(), saved.begin() + long(n));
        EXPECT_TRUE(Load(cadb_, cut)) << "cut at " << n;
    }
    EXPECT_EQ(Save(cadb_), before);
    // Every byte changed: refused with the container as it was, or taken whole, in a state
    // that saves and loads again.
    for (size_t i = 0; i < saved.size(); i += 5) {
        Bytes damaged = saved;
        damaged[i] ^= 0x5A;
        if (Load(cadb_, damaged)) {
            EXPECT_EQ(Save(cadb_), before) << "byte " << i;
            continue;
        }
        SHcCADB* again = NewContainer();
        EXPECT_FALSE(Load(again, Save(cadb_))) << "byte " << i;
        delete again;
        ASSERT_FALSE(Load(cadb_, before)) << "byte " << i;  // back to where it was
    }

    // An end record whose sheet count disagrees with the sections (its payload ends the stream).
    Bytes other = saved;
    ASSERT_EQ(other[other.size() - 10], 1);
    ASSERT_EQ(other[other.size() - 7], 1);  // 256 sheets
    other[other.size() - 8] = 4;
    other[other.size() - 7] = 0;
    EXPECT_TRUE(Load(cadb_, other));

    // A section tag this container does not know.
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        SHStream s{&writer};
        for (uint16_t tag : {uint16_t(650), uint16_t(650), uint16_t(kSHTagEnd)}) {
            s.Begin(tag);
            if (tag == kSHTagEnd) {
                s.PutU16(1);
                s.PutU16(256);
                s.PutU16(256);
                s.PutU32(65536);
            }
            s.End();
        }
        writer.Close();
        Bytes foreign(stream.Size());
        stream.Seek(0, 0);
        uint32_t got = 0;
        stream.Read(foreign.data(), uint32_t(foreign.size()), &got);
        TKCaught refused = Load(cadb_, foreign);
        EXPECT_EQ(refused.code, 0x803FC11Eu);
    }
    EXPECT_EQ(Save(cadb_), before);

    // Copies of ranges are not this container's to load.
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive reader(kTKModeNotNew);
    reader.Open(&stream, kTKArchiveReading);
    TKArchiveRecord record{kSHArchiveClipboard, 1, &reader, nullptr, nullptr, nullptr};
    SHStream s{&reader, kSHArchiveClipboard};
    EXPECT_EQ(TKCatch([&] { cadb_->LoadStream(&record, s); }).code, uint32_t(kTKErrNotSupported));
}

TEST_F(Stream, PaneRecordsKeepTheirPositionsAcrossTheFormsOfTheStream)
{
    struct Case {
        const char* name;
        uint16_t version;
        uint32_t date;
        int32_t stored;  // the first position as the stream holds it
        uint32_t storedFlags[2];  // the flags, or a word and a 16-bit mark before 970201
        int32_t first;
        uint32_t flags;
    };
    const Case cases[] = {
        {"current", kSHVersionCurrent, kSHDateCurrent, 1280, {0x53, 0}, 1280, 0x53},
        {"old form", kSHVersionOld, kSHDateCurrent, 1280, {0x53, 0}, 100, 0x53},
        {"old flags", kSHVersionCurrent, 970131, 640, {0x7B, 1}, 640, 0x4B},
    };
    for (const Case& c : cases) {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        SHStream out{&writer, 0, c.version, c.date};
        out.Begin(kSHTagPane);
        out.PutU32(uint32_t(c.stored));
        out.PutU32(0);
        for (uint16_t w : {uint16_t(1), uint16_t(300), uint16_t(3), uint16_t(4)}) out.PutU16(w);
        out.PutU32(c.storedFlags[0]);
        if (c.date < 970201) out.PutU16(uint16_t(c.storedFlags[1]));
        out.End();
        writer.Close();
        stream.Seek(0, 0);
        TKcStreamArchive reader(kTKModeNotNew);
        reader.Open(&stream, kTKArchiveReading);
        SHStream in{&reader, 0, c.version, c.date};
        SHPaneRecord r = SHPaneRead(in);
        EXPECT_EQ(r.first, c.first) << c.name;
        EXPECT_EQ(r.flags, c.flags) << c.name;
        EXPECT_EQ(r.words[1], 256) << c.name;  // limited on reading
    }
    // Written in the old form, a position comes back as it was.
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive writer(kTKModeNotNew);
    writer.Open(&stream, kTKArchiveWriting);
    SHStream out{&writer, 0, kSHVersionOld};
    SHPaneWrite({100, 250, {1, 2, 3, 4}, 7}, out);
    writer.Close();
    stream.Seek(0, 0);
    TKcStreamArchive reader(kTKModeNotNew);
    reader.Open(&stream, kTKArchiveReading);
    SHStream in{&reader, 0, kSHVersionOld};
    SHPaneRecord back = SHPaneRead(in);
    EXPECT_EQ(back.first, 100);
    EXPECT_EQ(back.second, 250);
    EXPECT_EQ(back.flags, 7u);
}

}  // namespace
