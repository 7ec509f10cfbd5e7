// The record-stream archive and the file-password cipher: block writes, groups, references,
// enciphered payloads read back in stream order, and passwords checked against their block.
#include "testsupport/shell/archive_fixture.h"

#include "shell/vrdarchive.h"
#include "shell/vrdcipher.h"

#include "framework/kernel/tkerror.h"
#include "shell/base/vrderror.h"

#include <cstring>
#include <vector>

namespace {

// A counted object that saves one record of tag 300 with its value.
class Item : public TKcRefCountObj {
public:
    explicit Item(uint16_t mode) { TKConstructed(this, mode); }
    // WriteGroup puts this id in the records that open and close the item's group.
    TKClassId GetClassId() override { return 0x01120400; }
    // Marks the pass before the record is written and keeps the pass number on the item.
    void Save(TKArchiveRecord* r) override
    {
        TKPersistMarkPass(this, r);
        savedPass = r->pass;
        r->saving->BeginRecord(300);
        TKArchivePutWord(r->saving, value);
        r->saving->EndRecord();
    }
    // Mirrors Save: the same tag and one word. A change to either method must be made in both, or
    // the round trips below fail.
    void Load(TKArchiveRecord* r) override
    {
        r->loading->BeginRecord(300);
        value = TKArchiveGetWord(r->loading);
        r->loading->EndRecord();
    }
    uint32_t value = 0;
};

// One stream, archive and record serve both directions. A test calls BeginWrite, saves, takes the
// bytes from EndWrite and hands them, or bytes built by hand, to BeginRead.
class ArchiveTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        stream = Make<TKcMemoryStream>();
        archive = Make<VRDcStreamArchive>();
    }
    void TearDown() override
    {
        // The archive goes before the stream it was opened on, and both go before the kernel is
        // taken down.
        archive.reset();
        stream.reset();
        KernelTest::TearDown();
    }
    void BeginWrite(uint32_t flags = 0)
    {
        // Emptying the stream first lets one test save twice and compare the two results.
        FillStream(stream.get(), "");
        archive->Open(stream.get(), kTKArchiveWriting);
        record = {flags, 1, nullptr, archive.get(), &numbers, nullptr};
        // The archive holds a pointer to the fixture's record, so a test can change record.flags
        // in the middle of a save.
        archive->record = &record;
    }
    std::string EndWrite()
    {
        // Closing sends on what the archive still holds, so the stream's bytes are complete only
        // after it.
        archive->Close();
        return StreamBytes(stream.get());
    }
    // The flags must suit the way the bytes were written; a stream with references is read with
    // kVRDRecordReferences.
    void BeginRead(const std::string& bytes, uint32_t flags = 0)
    {
        FillStream(stream.get(), bytes);
        archive->Open(stream.get(), kTKArchiveReading);
        record = {flags, 2, archive.get(), nullptr, &numbers, nullptr};
        archive->record = &record;
    }
    uint32_t Load(Item* item)
    {
        return Raised([&] { item->Load(&record); });
    }

    Owned<TKcMemoryStream> stream;
    Owned<VRDcStreamArchive> archive;
    TKObjectNumbers numbers;
    TKArchiveRecord record{};
};

TEST_F(ArchiveTest, WholeBlocksGoToTheStreamOnlyPastTheFirstBlock)
{
    BeginWrite();
    // Two records of 2044 bytes end exactly at 4096.
    for (int i = 0; i < 2; ++i) {
        // The payload is filled in place and then committed. Its 2044 bytes and a 4-byte record
        // header make 2048, half a block.
        std::memset(VRDArchivePayload(archive.get()), 'a', 2044);
        VRDArchiveCommitRecord(archive.get(), 269, 2044);
    }
    // A block that is exactly full is still held back; only a byte beyond it sends it on.
    EXPECT_EQ(stream->Size(), 0u);
    VRDArchiveCommitRecord(archive.get(), 269, 1);  // five bytes more: one block goes
    EXPECT_EQ(stream->Size(), 4096u);
    // The 5 bytes left over, a 4-byte header and 1 of payload, follow at the close: 4096 + 5 =
    // 4101.
    EXPECT_EQ(EndWrite().size(), 4101u);
}

TEST_F(ArchiveTest, ARecordLongerThanAPieceIsRefused)
{
    BeginWrite();
    EXPECT_EQ(archive->PieceSize(), 2048u);
    // The limit is on the payload, and 2049 is the first length over it. It holds for a direct
    // commit and, below, for bytes put into a begun record.
    EXPECT_EQ(Raised([&] { VRDArchiveCommitRecord(archive.get(), 269, 2049); }), kTKErrWriteFailed);
    archive->BeginRecord(265);
    std::vector<char> big(2049, 'x');
    EXPECT_EQ(Raised([&] { TKArchivePutBytes(archive.get(), big.data(), 2049); }), kTKErrWriteFailed);
}

TEST_F(ArchiveTest, AGroupWrapsTheObjectInItsClassId)
{
    auto item = Make<Item>();
    item->value = 7;
    BeginWrite();
    archive->WriteGroup(item.get());
    const std::string bytes = EndWrite();
    // The group adds nothing to the object's own record but one record before and one after, both
    // with the class id as payload.
    EXPECT_EQ(bytes, Record(260, Word(0x01120400)) + Record(300, Word(7)) + Record(261, Word(0x01120400)));

    auto back = Make<Item>();
    BeginRead(bytes);
    EXPECT_EQ(Raised([&] { archive->ReadGroup(back.get()); }), 0u);
    EXPECT_EQ(back->value, 7u);
}

TEST_F(ArchiveTest, GroupsOfTheWrongShapeAreRefused)
{
    // A whole group with another id, used as content of group 9: its closing record carries id 5
    // and so must not end the outer group.
    const std::string inner = Record(260, Word(5)) + Record(300, Word(1)) + Record(261, Word(5));
    struct Case {
        std::string bytes;
        uint32_t skip;  // SkipGroup's result
    } cases[] = {
        {Record(260, Word(9)) + inner + Record(261, Word(9)) + Record(1, ""), 0},
        {Record(300, Word(9)), kTKErrTruncateFailed},  // not a group
        {Record(260, Word(9)) + Record(300, Word(1)) + Record(1, ""), kTKErrTruncateFailed},  // not closed
        {Record(260, Word(9)) + Record(260, Word(9)) + Record(261, Word(9)), kTKErrTruncateFailed},  // nested
        {Record(260, Word(9)) + Record(300, Word(1)), kTKErrTruncateFailed},  // cut off
        {Record(260, "ab"), kTKErrTruncateFailed},  // no id
        {Half(260) + Half(2000) + "xy", kTKErrReadFailed},  // a length past the end
    };
    // Errors in the shape of the records give kTKErrTruncateFailed, while a record whose length
    // runs past the data gives kTKErrReadFailed. The last case is built from halves so that its
    // stated length, 2000, can differ from the 2 bytes that follow.
    for (const Case& c : cases) {
        BeginRead(c.bytes);
        EXPECT_EQ(Raised([&] { archive->SkipGroup(); }), c.skip);
        // After a good skip the next record must be tag 1, which shows that the reader stopped
        // just behind the outer group's closing record.
        if (c.skip == 0) {
            uint16_t tag = 0;
            EXPECT_TRUE(archive->Peek(&tag, nullptr));
            EXPECT_EQ(tag, 1);
        }
    }
}

TEST_F(ArchiveTest, FindGroupSearchesFromTheStartOnce)
{
    // The ids 5 and 6 are not the item's class id: FindGroup goes by the id it is given and loads
    // the content into whatever object is passed.
    const std::string bytes = Record(260, Word(5)) + Record(300, Word(55)) + Record(261, Word(5)) +
                              Record(260, Word(6)) + Record(300, Word(66)) + Record(261, Word(6)) +
                              Record(1, "");
    auto item = Make<Item>();
    BeginRead(bytes);
    EXPECT_EQ(Raised([&] { archive->FindGroup(6, item.get()); }), 0u);
    EXPECT_EQ(item->value, 66u);
    // Group 5 lies behind: found after the end sends the search back to the start.
    EXPECT_EQ(Raised([&] { archive->FindGroup(5, item.get()); }), 0u);
    EXPECT_EQ(item->value, 55u);
    // Id 7 is nowhere, so the search must end with an error after its one return to the start and
    // not go round again. With no match nothing is loaded, and the object may be null here.
    EXPECT_EQ(Raised([&] { archive->FindGroup(7, nullptr); }), kTKErrTruncateFailed);
}

TEST_F(ArchiveTest, AnObjectSavedTwiceInOnePassIsWrittenOnce)
{
    auto item = Make<Item>();
    item->value = 3;
    BeginWrite();
    // The answers are 0 when references are off, 1 when the object is written now and 2 when this
    // pass has it already. Only the answer 1 adds bytes, as the comparison below shows: an empty
    // 264 record, then the object's own.
    EXPECT_EQ(archive->WriteReference(item.get()), 0u);  // references off
    record.flags = kVRDRecordReferences;
    EXPECT_EQ(archive->WriteReference(item.get()), 1u);
    EXPECT_EQ(archive->WriteReference(item.get()), 2u);
    const std::string bytes = EndWrite();
    EXPECT_EQ(bytes, Record(264, "") + Record(300, Word(3)));

    auto back = Make<Item>();
    BeginRead(bytes, kVRDRecordReferences);
    archive->ReadReference(back.get());
    EXPECT_EQ(back->value, 3u);
    EXPECT_TRUE(archive->RecordConsumed());
}

TEST_F(ArchiveTest, TheFormatWarningIsGivenOnce)
{
    EXPECT_EQ(Raised([&] { archive->WarnOnce(); }), 0u);
    // The flag stays set on the archive, which is how a later call knows that the warning was
    // given.
    EXPECT_EQ(archive->warnFlags, kVRDArchiveWarned);
    EXPECT_EQ(Raised([&] { archive->WarnOnce(); }), 0u);
}

// --- The cipher ---

Owned<VRDcFileCipher> CipherFor(uint8_t type, const char* password)
{
    // Each call gives a cipher at the start of its key. Writer and reader need one each, since
    // using a cipher moves it on.
    auto c = Make<VRDcFileCipher>();
    VRDFileCipherSetPassword(c.get(), &type, password);
    return c;
}

TEST_F(KernelTest, TheHashIsTheCcittCrc)
{
    // 0x29B1 is the well-known check value of this CRC with a start value of 0xFFFF. An empty
    // password is a case of its own: its hash is 0, not that start value.
    EXPECT_EQ(VRDCipherCrc(reinterpret_cast<const uint8_t*>("123456789"), 9), 0x29B1);
    EXPECT_EQ(CipherFor(3, "")->hash, 0);
}

TEST_F(KernelTest, KeysAreFixedForGood)
{
    // Files protected by earlier saves open only while these stay as they are.
    const uint8_t positional[16] = {0x3e, 0x64, 0x2e, 0x73, 0x28, 0x75, 0xf6, 0xfe,
                                    0xb2, 0xbb, 0xb2, 0xfe, 0xf4, 0x81, 0x4d, 0xbf};
    const uint8_t rotating[16] = {0x3e, 0x64, 0x2e, 0x73, 0x28, 0x75, 0xd8, 0x3a,
                                  0x23, 0x15, 0xea, 0x53, 0x84, 0x0c, 0xc2, 0x30};
    auto a = CipherFor(3, "secret");
    auto b = CipherFor(15, "secret");
    EXPECT_EQ(std::memcmp(a->key, positional, 16), 0);
    EXPECT_EQ(std::memcmp(b->key, rotating, 16), 0);
    // The hash depends on the password and not on the file type, so both ciphers agree on it
    // although their keys differ.
    EXPECT_EQ(a->hash, 0x014D);
    EXPECT_EQ(b->hash, 0x014D);
}

TEST_F(KernelTest, OnlyTheFirstSixteenBytesOfAPasswordCount)
{
    auto a = CipherFor(3, "abcdefghijklmnop");
    auto b = CipherFor(3, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(std::memcmp(a->key, b->key, 16), 0);
    // The hash is cut at 16 bytes as well, so a longer password with the same beginning passes for
    // the same one.
    EXPECT_EQ(a->hash, b->hash);
    // Guards against two keys that match only because neither was filled in.
    EXPECT_NE(a->key[0], 0);
}

TEST_F(KernelTest, PayloadsDecipherInTheOrderTheyWereEnciphered)
{
    for (uint8_t type : {3, 15}) {
        auto writer = CipherFor(type, "pw");
        auto reader = CipherFor(type, "pw");
        std::string one = "first payload", two = "second, longer payload";
        const std::string plainOne = one, plainTwo = two;
        // The first payload is 13 bytes long, so the second is enciphered with a key already under
        // way.
        VRDFileEncipher(writer.get(), reinterpret_cast<uint8_t*>(one.data()), uint32_t(one.size()));
        VRDFileEncipher(writer.get(), reinterpret_cast<uint8_t*>(two.data()), uint32_t(two.size()));
        EXPECT_NE(one, plainOne);

        std::string outOfOrder = two;
        // A fresh cipher starts the second payload at the beginning of the key, and the right
        // password alone does not bring the text back.
        auto stranger = CipherFor(type, "pw");
        VRDFileDecipher(stranger.get(), reinterpret_cast<uint8_t*>(outOfOrder.data()),
                        uint32_t(outOfOrder.size()));
        EXPECT_NE(outOfOrder, plainTwo) << int(type);

        VRDFileDecipher(reader.get(), reinterpret_cast<uint8_t*>(one.data()), uint32_t(one.size()));
        VRDFileDecipher(reader.get(), reinterpret_cast<uint8_t*>(two.data()), uint32_t(two.size()));
        EXPECT_EQ(one, plainOne);
        EXPECT_EQ(two, plainTwo);
    }
}

TEST_F(KernelTest, SixteenRotatingBytesBringThePositionBack)
{
    auto c = CipherFor(15, "pw");
    // Starting at 5 tells a full turn of the 16-byte key from a mere reset to 0.
    c->position = 5;
    uint8_t bytes[16] = {};
    VRDFileEncipher(c.get(), bytes, 16);
    EXPECT_EQ(c->position, 5);
}

TEST_F(KernelTest, APasswordIsCheckedAgainstTheStoredBlock)
{
    struct Case {
        uint8_t type;
        const char* written;
        const char* tried;
        bool opens;
    } cases[] = {
        {3, "Budget", "Budget", true},  {3, "Budget", "budget", false},   {7, "x", "x", true},
        {15, "Budget", "Budget", true}, {15, "Budget", "Budgets", false}, {10, "Budget", "Budget", true},
        {10, "Budget", "Other", false}, {32, "Budget", "Budget", true},   {32, "Budget", "budget", false},
    };
    // Each turn builds the stored check as a file of that type holds it, then tries a password
    // against it. The wrong ones differ only in case, by one letter more or entirely.
    for (const Case& c : cases) {
        auto writer = CipherFor(c.type, c.written);
        auto check = Make<VRDcFileCheck>();
        check->fileType = c.type;
        uint8_t block[16];
        // The call fills the block and also answers whether the type is positional.
        EXPECT_EQ(VRDFileCheckBlock(writer.get(), block) != 0, VRDCipherIsPositional(c.type));
        if (c.type == 10) {
            // Type 10 keeps the hash alone, low byte first: a hash of 0x014D would be stored as 4D
            // 01.
            check->stored[0] = uint8_t(writer->hash);
            check->stored[1] = uint8_t(writer->hash >> 8);
        } else if (c.type == 32) {
            // Type 32 keeps two bytes: byte 13 of the block combined with the hash's low byte, and
            // byte 7 with its high byte.
            check->stored[0] = block[13];
            check->stored[1] = block[7];
            check->stored[0] ^= uint8_t(writer->hash);
            check->stored[1] ^= uint8_t(writer->hash >> 8);
        } else {
            std::memcpy(check->stored, block, 16);
        }
        // With status 0 even the right password is refused, so the status must be set before a
        // check can succeed.
        EXPECT_FALSE(VRDFileCheckPassword(check.get(), c.tried));  // status 0: no password
        check->status = 1;
        EXPECT_EQ(VRDFileCheckPassword(check.get(), c.tried), c.opens) << int(c.type) << c.tried;
    }
}

TEST_F(KernelTest, DoubleByteEditionsKeyOnSecondBytes)
{
    // Code 932: 0x82 0xA0 is one character; only 0xA0 counts.
    auto a = CipherFor(38,
                       "\x82\xA0"
                       "b");
    // The literal is split because a hex escape takes every hex digit after it, and the letter b
    // is one.
    auto b = CipherFor(38,
                       "\xA0"
                       "b");
    EXPECT_EQ(std::memcmp(a->key, b->key, 16), 0);
}

TEST_F(ArchiveTest, EncipheredPayloadsReadBackAndGroupsStayPlain)
{
    auto writer = CipherFor(3, "pw");
    auto item = Make<Item>();
    item->value = 0x11223344;
    BeginWrite();
    // Attached after the archive is opened and before the first group, so both payloads are
    // enciphered in stream order.
    VRDArchiveAttachCipher(archive.get(), writer.get());
    archive->WriteGroup(item.get());
    archive->WriteGroup(item.get());
    const std::string bytes = EndWrite();
    // The opening record, 4 bytes of header and 4 of class id, can be read without the password;
    // the item's value must not appear anywhere in the clear.
    EXPECT_EQ(bytes.substr(0, 8), Record(260, Word(0x01120400)));
    EXPECT_EQ(bytes.find(Word(0x11223344)), std::string::npos);

    // A second save with the same object starts the key from its first byte again.
    BeginWrite();
    // The writer's key has moved on by two payloads, and attaching it again is what starts it
    // over. Otherwise these bytes would differ from the first save's.
    VRDArchiveAttachCipher(archive.get(), writer.get());
    archive->WriteGroup(item.get());
    archive->WriteGroup(item.get());
    EXPECT_EQ(EndWrite(), bytes);

    auto reader = CipherFor(3, "pw");
    auto back = Make<Item>();
    BeginRead(bytes);
    VRDArchiveAttachCipher(archive.get(), reader.get());
    archive->ReadGroup(back.get());
    EXPECT_EQ(back->value, 0x11223344u);
    // Cleared so that the second group must supply the value itself. It reads back only if the
    // reader's key moved on exactly as the writer's did.
    back->value = 0;
    archive->ReadGroup(back.get());
    EXPECT_EQ(back->value, 0x11223344u);
}

}  // namespace
