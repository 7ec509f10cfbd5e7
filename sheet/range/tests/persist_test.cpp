// A worksheet range in archives: the records it writes deep and shallow, with and without its
// scripts, the worksheets it carries as the root of a shallow save, the worksheets marked with
// it, a deep round trip (with and without scripts) that binds the owner worksheet from the
// stream, and a range into another file written without its worksheets.
#include "cellengine/cefolder.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "testsupport/range/range_fixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kTagRange = 645;
constexpr uint16_t kTagScripts = 772;
constexpr uint32_t kNoScripts = 0x02;

class Persist : public RangeTest {
protected:
    void TearDown() override
    {
        TKLoadMapFree(&map_);
        RangeTest::TearDown();
    }
    // The bytes that write saves through an archive record of the flags.
    std::string Write(uint32_t flags, const std::function<void(TKArchiveRecord*)>& write)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveWriting);
        TKArchiveRecord record{flags, 1, nullptr, &archive, &numbers_, nullptr};
        write(&record);
        archive.Close();
        std::string bytes(stream.Size(), '\0');
        stream.Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    // Reads the bytes through read and completes the load's references; the code it raised.
    uint32_t Read(const std::string& bytes, uint32_t flags, const std::function<void(TKArchiveRecord*)>& read)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, kTKSeekStart);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveReading);
        TKArchiveRecord record{flags, 2, &archive, nullptr, nullptr, &map_};
        TKCaught caught = TKCatch([&] {
            read(&record);
            TKResolveLoadFixups(&map_);
        });
        map_ = TKLoadMap{};
        archive.Close();
        return caught ? caught.code : 0;
    }
    // The tags of the records one after another.
    static std::vector<uint16_t> Tags(const std::string& b)
    {
        std::vector<uint16_t> tags;
        for (size_t at = 0; at + 4 <= b.size();) {
            tags.push_back(uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8));
            at += 4 + (uint8_t(b[at + 2]) | uint8_t(b[at + 3]) << 8);
        }
        return tags;
    }
    static size_t Count(const std::vector<uint16_t>& tags, uint16_t tag)
    {
        return size_t(std::count(tags.begin(), tags.end(), tag));
    }
    // The 32-bit words that begin the payloads of the records of the tag, in order.
    static std::vector<uint32_t> Words(const std::string& b, uint16_t tag)
    {
        std::vector<uint32_t> words;
        for (size_t at = 0; at + 4 <= b.size();) {
            uint16_t t = uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
            if (t == tag && at + 8 <= b.size())
                words.push_back(uint32_t(uint8_t(b[at + 4]) | uint8_t(b[at + 5]) << 8 |
                                         uint8_t(b[at + 6]) << 16 | uint32_t(uint8_t(b[at + 7])) << 24));
            at += 4 + (uint8_t(b[at + 2]) | uint8_t(b[at + 3]) << 8);
        }
        return words;
    }
    // The 32-bit word that begins the payload of the first record of the tag.
    static uint32_t FirstWord(const std::string& b, uint16_t tag)
    {
        std::vector<uint32_t> words = Words(b, tag);
        return words.empty() ? ~0u : words[0];
    }

    TKObjectNumbers numbers_;
    TKLoadMap map_;
};

TEST_F(Persist, TheRecordsOfDeepAndShallowSavesWithAndWithoutScripts)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    ASSERT_EQ(SHRangeOwnerSheet(r), ws_);
    const struct {
        const char* id;
        uint32_t flags;
        size_t scripts, views, ranges;
    } cases[] = {
        {"deep", kTKPersistDeep, 1, 1, 1},
        {"deep without scripts", kTKPersistDeep | kNoScripts, 0, 1, 1},
        {"shallow", 0, 1, 0, 0},
        {"shallow without scripts", kNoScripts, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint16_t> tags = Tags(Write(c.flags, [&](TKArchiveRecord* rec) { r->Save(rec); }));
        EXPECT_EQ(Count(tags, kTagScripts), c.scripts) << c.id;
        EXPECT_EQ(Count(tags, kTKTagViewIface), c.views) << c.id;
        EXPECT_EQ(Count(tags, kTagRange), c.ranges) << c.id;
        EXPECT_EQ(Count(tags, kTKTagListBegin), 0u) << c.id << ": not the root of the save";
        if (c.ranges) {
            EXPECT_EQ(tags.back(), kTagRange) << c.id << ": the range record comes last";
        }
    }
}

TEST_F(Persist, AsTheRootOfAShallowSaveItCarriesTheWorksheetsItSpans)
{
    SHcRange* r = Range({0, 0, 0, 3, 3, 2});
    std::string bytes;
    {
        SHArchiveRootScope root(r);
        bytes = Write(0, [&](TKArchiveRecord* rec) { r->Save(rec); });
    }
    std::vector<uint16_t> tags = Tags(bytes);
    EXPECT_EQ(Count(tags, kTKTagListBegin), 1u);
    EXPECT_EQ(Count(tags, kTKTagObjectBegin), 3u) << "one member entry for each of the three sheets";
    EXPECT_EQ(tags.back(), kTKTagListEnd);
    // The first worksheet is in use elsewhere, so its entry carries a numbered header.
    const std::vector<uint32_t> numbered = Words(bytes, kTKTagPersistHeader);
    ASSERT_EQ(numbered.size(), 1u);

    // Read back as the root, the entries go to the worksheets from the owner on, in order: the
    // first one to the owner.
    SHcRange* back = Range({0, 0, 0, 3, 3, 2});
    {
        SHArchiveRootScope root(back);
        EXPECT_EQ(Read(bytes, 0,
                       [&](TKArchiveRecord* rec) {
                           back->Load(rec);
                           EXPECT_EQ(TKLoadMapFind(rec->loadMap, numbered[0]), sheets_[0]);
                       }),
                  0u);
    }
    // A range that is not the root reads no list: the list is left in the stream.
    SHcRange* other = Range({0, 0, 0, 3, 3, 2});
    uint32_t code = Read(bytes, 0, [&](TKArchiveRecord* rec) {
        other->Load(rec);
        uint16_t tag = 0;
        EXPECT_TRUE(rec->loading->Peek(&tag, nullptr));
        EXPECT_EQ(tag, kTKTagListBegin);
    });
    EXPECT_EQ(code, 0u);
    // From the third sheet on the first entry goes to that sheet's worksheet; the file has no
    // worksheet for the other two, which are read past.
    SHcRange* last = Range({0, 0, 2, 3, 3, 2});
    {
        SHArchiveRootScope root(last);
        EXPECT_EQ(Read(bytes, 0,
                       [&](TKArchiveRecord* rec) {
                           last->Load(rec);
                           EXPECT_EQ(TKLoadMapFind(rec->loadMap, numbered[0]), sheets_[2]);
                       }),
                  0u);
    }
}

TEST_F(Persist, MarkingTheRangeForAPassMarksItsWorksheets)
{
    SHcRange* r = Range({0, 0, 1, 0, 0, 2});
    TKArchiveRecord rec{0, 7, nullptr, nullptr, &numbers_, nullptr};
    r->SetLoadNumber(&rec);
    EXPECT_TRUE(TKPersistInPass(r, &rec));
    EXPECT_FALSE(TKPersistInPass(sheets_[0], &rec));
    EXPECT_TRUE(TKPersistInPass(sheets_[1], &rec));
    EXPECT_TRUE(TKPersistInPass(sheets_[2], &rec));
}

TEST_F(Persist, ADeepRoundTripBindsTheOwnerWorksheetFromTheStream)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    ASSERT_EQ(SHRangeOwnerSheet(r), ws_);
    for (uint32_t flags : {uint32_t(kTKPersistDeep), kTKPersistDeep | kNoScripts}) {
        // The worksheet and the document are saved ahead of the range, as their container would.
        std::string bytes = Write(flags, [&](TKArchiveRecord* rec) {
            ws_->TKcRefCountObj::Save(rec);
            folder_->TKcRefCountObj::Save(rec);
            r->Save(rec);
        });
        EXPECT_NE(FirstWord(bytes, kTagRange), 0u) << "the owner worksheet's number";
        SHcRange* back = SHRangeNew(folder_, 0);
        ranges_.push_back(back);
        EXPECT_EQ(Read(bytes, flags,
                       [&](TKArchiveRecord* rec) {
                           TKPersistLoadHeader(ws_, rec);
                           TKPersistLoadHeader(folder_, rec);
                           back->Load(rec);
                       }),
                  0u)
            << flags;
        EXPECT_EQ(static_cast<TKcObject*>(back->ownerCell.object), static_cast<TKcObject*>(ws_)) << flags;
        uint16_t e[6];
        ASSERT_EQ(SHGetRangeExtent(back, e), 0u);
        EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{1, 1, 0, 2, 2, 0})) << flags;
    }
}

TEST_F(Persist, ARangeIntoAnotherFileIsWrittenWithoutItsWorksheets)
{
    CLcFolder* other = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    ASSERT_EQ(other->AttachFile(int16_t(CMSheetFileIndex(kSheets))), 0u);
    {
        // A range of this document whose reference lies in the other file.
        ASSERT_EQ(CEDocSetFileName(other->record, "OTHER.WK4"), 0u);
        CEcRefHolder from;
        ASSERT_EQ(CERefHolderSetText(&from, "<<OTHER.WK4>>A1..B2", doc_, 0, 0), 0u);
        TKValue args[2];
        TKValueInitRecord(&args[0]);
        TKValueInitRecord(&args[1]);
        args[0].payload = reinterpret_cast<uintptr_t>(&from);
        args[0].type = kTKValRecord;
        args[1].payload = reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(folder_));
        args[1].type = kTKValObject;
        std::unique_ptr<SHcRange> r(SHRangeNew(folder_, 0));
        r->InitFromArgs(args, 2);
        TKPtrAssign(&r->ownerCell, ws_);
        r->SetViewedSheet(ws_);
        std::string bytes = Write(kTKPersistDeep, [&](TKArchiveRecord* rec) { r->Save(rec); });
        EXPECT_EQ(FirstWord(bytes, kTagRange), 0u) << "no owner worksheet in the stream";
        EXPECT_EQ(FirstWord(bytes, kTKTagViewIface), 0u) << "no shown worksheet either";
        EXPECT_EQ(static_cast<TKcObject*>(r->ownerCell.object), static_cast<TKcObject*>(ws_))
            << "both put back";
        EXPECT_EQ(static_cast<TKcObject*>(r->view.GetShownObject()), static_cast<TKcObject*>(ws_));
        // A range of its own file keeps both.
        SHcRange* own = Range({0, 0, 0, 1, 1, 0});
        own->SetViewedSheet(ws_);
        std::string kept = Write(kTKPersistDeep, [&](TKArchiveRecord* rec) { own->Save(rec); });
        EXPECT_NE(FirstWord(kept, kTagRange), 0u);
        EXPECT_NE(FirstWord(kept, kTKTagViewIface), 0u);
    }
    delete other;
}

}  // namespace
