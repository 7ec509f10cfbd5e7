// Document property sets and properties: one property read from a file without its
// document, the document information loaded into a container under its limits, and the
// members a container answers and takes.
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrdcontainerfile.h"
#include "shell/vrddocload.h"
#include "shell/vrddocprops.h"
#include "shell/vrdpropset.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"

#include <string>

namespace {

// Builds a property record: number and data length as 16-bit values, low byte first, then the data
// without a terminator. Record(385, "abc") gives the bytes 81 01 03 00 in hexadecimal, followed by
// "abc".
std::string Record(uint16_t number, const std::string& data)
{
    return std::string{char(number), char(number >> 8), char(data.size()), char(data.size() >> 8)} + data;
}

// Kept outside the fixture because the report hook is a plain function with no context argument.
// SetUp sets it back to 0 for each test.
int cutWarnings = 0;
void CountCuts(uint8_t, uint32_t code, const char*, uint16_t, uint8_t)
{
    if (code == kVRDWarnTextCut) ++cutWarnings;
}

// Fixture for containers without a running application, so it brings up the memory, language and
// report services by itself. Drive D is mapped to the test's own folder, which is where
// "D:\\book.vyn" ends up.
class PropSetTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        // The memory services come first, since the container created at the end of SetUp is
        // allocated from the general pool.
        TKMMInit();
        ASSERT_EQ(TKInitLanguage(nullptr), 0u);
        quiet = TKSetErrorReportHook(CountCuts);
        cutWarnings = 0;
        W32SetDrive('D', root);
        name.SetPath("D:\\book.vyn");
        doc.reset(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0));
    }
    void TearDown() override
    {
        // The container is deleted before anything else, while the services it was created under
        // still run. The folders go last, after the drive mapping to them has been removed.
        doc.reset();
        W32SetDrive('D', {});
        TKSetErrorReportHook(quiet);
        TKTermLanguage();
        TKResourceTerm();
        TKSetMainModule(0);
        TKReleaseCodePages();
        TKStringServicesTerm();
        ShellFolders::TearDown();
    }
    // A native file with the document information.
    void Save(VRDDocInfo info, uint8_t type = 3)
    {
        VRDContainerSave save{type, 1, 1, nullptr, &info};
        // The callback that would write the document's contents does nothing, so the file is made
        // for its document information alone.
        VRDContainerWriteFile(&name, save, [](VRDcStreamArchive*) {});
    }
    // A container file holding one property stream with the bytes.
    void SaveRaw(uint32_t streamId, const std::string& bytes)
    {
        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        TKcStorageRoot* r = storage->AttachNew(&name);
        storage->Open(true, false);
        TKcStream* stream = VRDOpenPropStream(r, streamId, 1);
        ASSERT_NE(stream, nullptr);
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        storage->Close();
        delete storage;
    }
    // Loads the document information of the file into the container.
    uint32_t LoadInfo(int32_t type = 3)
    {
        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        uint32_t answer = 0;
        // An error raised during the load is caught here so that the storage is deleted either
        // way; its code then takes the place of the load's answer.
        const TKCaught caught = TKCatch([&] {
            TKcStorageRoot* r = storage->Attach(&name, kTKAccessRead);
            storage->Open(false, true);
            answer = VRDLoadDocInfo(doc.get(), r, type, false);
        });
        delete storage;
        return caught ? caught.code : answer;
    }
    std::string Property(uint16_t number, int32_t type = 3, uint32_t size = 257)
    {
        // The buffer starts full of 'x', so a text stored without its terminator would show
        // trailing x's instead of passing by luck.
        std::string buffer(size, 'x');
        if (!VRDReadDocProperty(&name, type, buffer.data(), size, number)) return "<none>";
        return buffer.c_str();
    }
    // The caller receives the value and has to clear it if it holds text, as GetText does. Numbers
    // are read straight from the payload.
    TKValue Get(uint32_t member)
    {
        TKValue v;
        TKValueInitRecord(&v);
        VRDDocProperty(doc.get(), &v, member, kVRDDocReadMode);
        return v;
    }
    std::string GetText(uint32_t member)
    {
        TKValue v = Get(member);
        std::string out = v.type == kTKValText && v.payload ? TKValueText(&v) : "<none>";
        TKValueClear(&v);
        return out;
    }
    // Uses the same function as Get, with mode 0 instead of the read mode. A raised error is
    // returned as its code, and 0 means the member was taken.
    uint32_t Set(uint32_t member, TKValue* v)
    {
        const TKCaught caught = TKCatch([&] { VRDDocProperty(doc.get(), v, member, 0); });
        return caught ? caught.code : 0;
    }
    uint32_t SetText(uint32_t member, const std::string& text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text.c_str(), 0);
        const uint32_t code = Set(member, &v);
        TKValueClear(&v);
        return code;
    }

    TKPathRecord name;
    // Holds what TKSetErrorReportHook returned in SetUp, for TearDown to put back.
    TKErrorReportHook quiet = nullptr;
    struct Deleter {
        void operator()(VRDcCNVardle* d) const { delete d; }
    };
    std::unique_ptr<VRDcCNVardle, Deleter> doc;
};

TEST_F(PropSetTest, OnePropertyIsReadWithoutTheDocument)
{
    VRDDocInfo info;
    info.texts[0] = "Quarterly figures";
    info.texts[1] = "Budget";
    info.texts[9] = "Ada";
    Save(info);
    EXPECT_EQ(Property(0), "Quarterly figures");
    EXPECT_EQ(Property(1), "Budget");
    EXPECT_EQ(Property(9), "Ada");
    EXPECT_EQ(Property(2), "<none>");  // never written
    EXPECT_EQ(Property(8), "<none>");  // has no stream
    EXPECT_EQ(Property(1, 10), "<none>");  // a classic file has no property streams
    // The buffer must hold the text and its terminator.
    EXPECT_EQ(Property(1, 3, 6), "<none>");
    // "Budget" has 6 letters, so 7 bytes are the smallest buffer that works and 6 are refused
    // outright rather than filled with a shortened text.
    EXPECT_EQ(Property(1, 3, 7), "Budget");
    name.SetPath("D:\\missing.vyn");
    // A missing file is answered like a missing property. Property does not catch errors, so a
    // raised one would fail the test.
    EXPECT_EQ(Property(1), "<none>");
}

TEST_F(PropSetTest, PropertyOfTheFileANameObjectNames)
{
    VRDDocInfo info;
    info.texts[1] = "Budget";
    Save(info);
    VRDFileName* named = VRDNewFileName("D:\\book.vyn");
    char buffer[64];
    EXPECT_EQ(TKFileReadDocProperty(named, buffer, sizeof buffer, 1), 1u);
    EXPECT_STREQ(buffer, "Budget");
    // Only the type code of the name changes. The file still holds the stream, so the 0 that
    // follows is decided by the type alone.
    named->SetTypeCode(10);  // a classic worksheet keeps no property streams
    EXPECT_EQ(TKFileReadDocProperty(named, buffer, sizeof buffer, 1), 0u);
    EXPECT_EQ(TKFileReadDocProperty(nullptr, buffer, sizeof buffer, 1), 0u);
    EXPECT_EQ(TKFileReadDocProperty(named, nullptr, 0, 1), 0u);
    VRDFileNameDtor(named, 1);
}

TEST_F(PropSetTest, ARecordOfAnotherNumberIsNoProperty)
{
    SaveRaw(787, Record(1, "Not a title"));  // the type-7 number in a native file
    EXPECT_EQ(Property(1), "<none>");
    // A foreign record does not make the load fail: it answers 1 and leaves the text empty.
    EXPECT_EQ(LoadInfo(), 1u);
    EXPECT_EQ(doc->info.texts[1], "");
    SaveRaw(787, Record(385, "A title"));
    EXPECT_EQ(Property(1), "A title");
    // Six bytes are the 4 of the header and 2 of the 7 that the length promises.
    SaveRaw(787, Record(385, "A title").substr(0, 6));  // shorter than its length
    EXPECT_EQ(Property(1), "<none>");
}

TEST_F(PropSetTest, RecordReaderKeepsToTheBuffer)
{
    auto stream = std::unique_ptr<TKcMemoryStream, void (*)(TKcMemoryStream*)>(
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0), [](TKcMemoryStream* s) { delete s; });
    // With a terminator wanted, "abc" needs a size of 4; without one, 3 is enough. A record of
    // length 0 counts as no property. The two short cases end after one of three data bytes, and
    // in the middle of the length field.
    const struct {
        const char* id;
        std::string bytes;
        uint32_t size;
        bool terminate;
        uint32_t answer;
    } cases[] = {
        {"fits", Record(385, "abc"), 4, true, 1},
        {"no-room-for-terminator", Record(385, "abc"), 3, true, 0},
        {"fits-unterminated", Record(385, "abc"), 3, false, 1},
        {"other-number", Record(386, "abc"), 8, true, 0},
        {"empty", Record(385, ""), 8, true, 0},
        {"short-data", Record(385, "abc").substr(0, 5), 8, true, 0},
        {"short-length", Record(385, "abc").substr(0, 3), 8, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The cases share one stream. It is emptied first, or bytes of an earlier, longer record
        // could complete a short one, and set back to the start after writing, because reading
        // begins at the current position.
        stream->Rewind();
        stream->Reset();
        stream->Write(c.bytes.data(), uint32_t(c.bytes.size()));
        stream->Seek(0, kTKSeekStart);
        char buffer[8] = "zzzzzzz";
        EXPECT_EQ(VRDReadPropRecord(stream.get(), buffer, c.size, 385, c.terminate), c.answer);
        // The unterminated case is not compared as a string, since the z's of the buffer follow
        // directly after "abc".
        if (c.answer && c.terminate) {
            EXPECT_STREQ(buffer, "abc");
        }
    }
}

TEST_F(PropSetTest, DocumentInformationLoadsUnderItsLimits)
{
    VRDDocInfo info;
    // 300 and 3000 characters exceed the limits of 257 and 2049 that the loaded texts are checked
    // against below.
    info.texts[1] = std::string(300, 't');
    info.texts[4] = std::string(3000, 'r');
    info.texts[5] = "Grace";
    info.texts[9] = "Ada";
    // The value is also beyond 65535: a count held in 16 bits would come back as 4464.
    info.editingMinutes = 70000;  // more than one byte holds
    info.dates[2] = 36000.5;
    Save(info);
    ASSERT_EQ(LoadInfo(), 1u);
    EXPECT_EQ(doc->info.texts[1], std::string(257, 't'));
    EXPECT_EQ(doc->info.texts[4], std::string(2049, 'r'));
    EXPECT_EQ(doc->info.texts[5], "Grace");
    EXPECT_EQ(doc->info.texts[9], "Ada");
    EXPECT_EQ(doc->info.editingMinutes, 70000u);
    EXPECT_DOUBLE_EQ(doc->info.dates[2], 36000.5);

    // "NoDocInfo" reads nothing and clears the revision count.
    doc.reset(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0));
    // The container is new, so an empty text cannot be confused with one cleared from the first
    // load. The revision starts at 4 to show that the load itself sets it to 0.
    doc->flags |= kVRDDocFlagNoDocInfo;
    doc->info.revision = 4;
    ASSERT_EQ(LoadInfo(), 1u);
    EXPECT_EQ(doc->info.texts[5], "");
    EXPECT_EQ(doc->info.revision, 0);
}

TEST_F(PropSetTest, TextsAreCutToTheirLimitsWithOneWarning)
{
    // Warnings are reported only once an application exists.
    TKReportServices app;
    app.appExists = [] { return true; };
    TKSetReportServices(&app);
    // A text that is too long is shortened and accepted, not refused: the code is 0 and the cut
    // shows only in the warning.
    EXPECT_EQ(SetText(kVRDDocRevisions, std::string(3000, 'a')), 0u);
    EXPECT_EQ(GetText(kVRDDocRevisions), std::string(2049, 'a'));
    EXPECT_EQ(cutWarnings, 1);
    const struct {
        uint32_t member;
        size_t limit;
    } limits[] = {{kVRDDocTitle, 257},       {kVRDDocSubject, 257},    {kVRDDocKeywords, 257},
                  {kVRDDocDescription, 257}, {kVRDDocLastEditor, 129}, {kVRDDocAuthor, 129}};
    // Each member is set twice: a text of exactly the limit stays whole without a warning, and one
    // character more is cut back to the limit.
    for (const auto& l : limits) {
        SCOPED_TRACE(l.member);
        SetText(l.member, std::string(l.limit, 'k'));
        EXPECT_EQ(GetText(l.member), std::string(l.limit, 'k'));
        SetText(l.member, std::string(l.limit + 1, 'k'));
        EXPECT_EQ(GetText(l.member), std::string(l.limit, 'k'));
    }
    // One warning from the revisions text and one from each of the six members; the texts of
    // exactly the limit add none.
    EXPECT_EQ(cutWarnings, 7);
    // The services record is a local variable, so the pointer to it must be withdrawn before the
    // test returns.
    TKSetReportServices(nullptr);
}

TEST_F(PropSetTest, PropertiesOfTheContainer)
{
    EXPECT_EQ(Get(kVRDDocIsOpen).payload, 1u);
    EXPECT_EQ(GetText(kVRDDocTitle), "");

    // The password is never given out, only a mask while the file has one.
    EXPECT_EQ(GetText(kVRDDocPassword), "");
    doc->flags |= kVRDDocFlagHasPassword;
    EXPECT_EQ(GetText(kVRDDocPassword), "********");
    EXPECT_EQ(Get(kVRDDocHasPassword).payload, 1u);
    // Unlike the texts above, a password is not cut: 16 characters are refused with an error.
    EXPECT_EQ(SetText(kVRDDocPassword, std::string(16, 'p')), uint32_t(kVRDErrPasswordTooLong));

    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetReal(&v, 36526.25);
    EXPECT_EQ(Set(kVRDDocCreationDateVal, &v), 0u);
    TKValue date = Get(kVRDDocCreationDateVal);
    EXPECT_DOUBLE_EQ(TKValueReal(&date), 36526.25);
    // The same value that the creation date accepted is refused here, so the error concerns the
    // member and not the value.
    EXPECT_EQ(Set(kVRDDocLastPrinted, &v), uint32_t(kTKErrReadOnly));
    TKValueClear(&v);

    TKValueSet(&v, 1, kTKValBool);
    EXPECT_EQ(Set(kVRDDocChanged, &v), 0u);
    EXPECT_EQ(Get(kVRDDocChanged).payload, 1u);
    // With this flag the document answers as unchanged, although the change set just before was
    // never taken back.
    doc->flags |= kVRDDocFlagSubKind5;
    EXPECT_EQ(Get(kVRDDocChanged).payload, 0u);
    EXPECT_EQ(Set(kVRDDocAlwaysReserve, &v), 0u);
    EXPECT_NE(doc->flags & kVRDDocFlagAlwaysReserve, 0u);
    TKValueSet(&v, 2, kTKValLong);
    EXPECT_EQ(Set(kVRDDocAlwaysReserve, &v), 0u);  // only 1 sets it
    // The 2 does more than fail to set the flag: it clears the one that the value 1 had set
    // before.
    EXPECT_EQ(doc->flags & kVRDDocFlagAlwaysReserve, 0u);

    // Only the low 16 bits are kept: 0x12340352 is read back as 0x0352.
    TKValueSet(&v, 0x12340352, kTKValLong);
    EXPECT_EQ(Set(kVRDDocTextCodePage, &v), 0u);
    EXPECT_EQ(Get(kVRDDocTextCodePage).payload, 0x0352u);
    TKValueSet(&v, 42, kTKValLong);
    EXPECT_EQ(Set(kVRDDocEditingTime, &v), 0u);
    EXPECT_EQ(Get(kVRDDocEditingTime).payload, 42u);  // no open date: nothing added
}

TEST_F(PropSetTest, DocumentTakesDatesSizeAndNamesFromItsFile)
{
    VRDDocInfo info;
    Save(info);
    doc->fileName = VRDNewFileName("D:\\book.vyn");
    // The file name must be in place before this call, which takes the dates, the size and the
    // names from that file.
    VRDDocInitFromFile(doc.get());
    const double now = VRDDocSerialNow();
    EXPECT_NEAR(doc->info.dates[1], now, 2.0);  // a local or universal time of today
    EXPECT_GT(doc->size, 0u);
    // Dates count in days, so 1.0 / 24 / 60 allows one minute between opening and this check. The
    // file's date above gets two days, which covers any time zone offset.
    EXPECT_NEAR(doc->openDate, now, 1.0 / 24 / 60);
    EXPECT_EQ(GetText(kVRDDocShortName), "book.vyn");
    EXPECT_EQ(GetText(kVRDDocPath), "D:\\");
    EXPECT_EQ(GetText(kVRDDocLocation), "D:\\");

    // A document without a file gets a new name of its own.
    doc.reset(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0));
    // The name is still empty before the call, which shows that VRDDocInitFromFile supplies it.
    EXPECT_EQ(GetText(kVRDDocShortName), "");
    VRDDocInitFromFile(doc.get());
    ASSERT_NE(doc->fileName, nullptr);
    EXPECT_NE(GetText(kVRDDocShortName), "");
    EXPECT_EQ(doc->size, 0u);
}

}  // namespace
