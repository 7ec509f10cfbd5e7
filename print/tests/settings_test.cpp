// The print settings by id (defaults from an empty and a seeded preference store, bounds of the
// measures and texts, the unit conversions, the contents mask, the option bits and title
// ranges) and their stored records (round trip, the older formats, refused and clamped input).
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32registry.h"
#include "print/prmembers.h"
#include "print/prsetobj.h"
#include "print/prsetrecord.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture that gives each test its own scratch folder, registered members and one settings object,
// settings_. The helpers go through the by-id calls, as a program using the object would, while
// the tests look at its fields directly when a rule shows only there. No defaults are loaded here:
// a test that doesn't call PRSettingsLoadDefaults works on what the constructor left.
class PrintSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable must point at the scratch folder before the reload, or the reload would
        // still go by the previous location.
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        W32RegReload();
        TKMMInit();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        PRRegisterMembers();
        settings_ = New();
    }
    // Undoes SetUp: the object goes while its members are still registered, and only then are they
    // unregistered. gtest destroys the fixture after TearDown, so folder_ still exists during the
    // last reload.
    void TearDown() override
    {
        delete settings_;
        PRUnregisterMembers();
        TKSetErrorReportHook(previous_);
        W32RegReload();
    }
    // The caller owns the object and frees it with delete.
    static PRcSetObj* New() { return new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0); }
    // The value read by id (payload), or the code raised.
    uintptr_t Get(uint32_t id, uint32_t* code = nullptr, TKcObject* on = nullptr)
    {
        TKValue v;
        TKValueInitRecord(&v);
        // A raised error is caught and handed out through code. A caller that passes no code
        // learns of it only through the payload.
        TKCaught caught = TKCatch([&] { TKInvokeById(on ? on : settings_, 0, id, &v, 0); });
        if (code) *code = caught ? caught.code : 0;
        // The raw word is taken before the clear. For an object or a text it is only an address,
        // good for comparing, and holds no reference.
        uintptr_t payload = v.payload;
        TKValueClear(&v);
        return payload;
    }
    std::string GetText(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(settings_, 0, id, &v, 0);
        // The text is copied out before the value is cleared. A null text and a value that isn't
        // text both give "", so a test that needs to see null looks at settings_->Text instead.
        std::string text = v.type == kTKValText && v.payload ? TKValueText(&v) : "";
        TKValueClear(&v);
        return text;
    }
    double GetReal(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(settings_, 0, id, &v, 0);
        // -1 stands for a value that isn't a real number, so a wrong type fails the comparison.
        const double number = v.type == kTKValReal ? TKValueReal(&v) : -1;
        TKValueClear(&v);
        return number;
    }
    // Returns the code raised, or 0 when the set went through. 0 doesn't mean the value was stored
    // as given: it may have been clamped or ignored, so the tests read it back.
    uint32_t Set(uint32_t id, uintptr_t payload, uint8_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, payload, type);
        TKCaught caught = TKCatch([&] { TKSetById(settings_, 0, id, &v, 0); });
        TKValueClear(&v);
        return caught ? caught.code : 0;
    }
    void SetText(uint32_t id, const std::string& text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text.c_str(), 0);
        TKSetById(settings_, 0, id, &v, 0);
        TKValueClear(&v);
    }

    ScratchFolder folder_{"print"};
    PRcSetObj* settings_ = nullptr;
    TKErrorReportHook previous_ = nullptr;
};

TEST_F(PrintSettings, AnEmptyStoreGivesTheDefaultsOfTheTables)
{
    PRSettingsLoadDefaults(settings_, nullptr);
    // Measures are in twips, 1440 to the inch: a margin of 720 is half an inch.
    const struct {
        uint32_t id;
        uintptr_t value;
    } kDefaults[] = {
        {kPRPropCopies, 1},
        {kPRPropPrintPagesFrom, 1},
        {kPRPropPrintPagesTo, 9999},
        {kPRPropPrintPagesStart, 1},
        {kPRPropScalePercent, 100},
        {kPRPropPaperSize, 1},
        {kPRPropTopMargin, 720},
        {kPRPropRightMargin, 720},
        {kPRPropPaperHeight, 0},
        {kPRPropHeaderHeight, 675},
        {kPRPropFooterHeight, 675},
        {kVRDPropPrintWhat, 259},
        {kPRPropPrintWhatScript, 256},
        {kPRPropFitToPage, 256},
        {kPRPropOrientation, 256},
        {kPRPropDuplex, 256},
        {kPRPropWhichHeaderFooter, 1},
    };
    for (const auto& d : kDefaults) EXPECT_EQ(Get(d.id), d.value) << std::hex << d.id;
    // Only bits 0 to 18 are collected, so an option above them doesn't affect the comparison. The
    // expected bits 0, 4, 5, 8, 16, 17 and 18 add up to 0x70131.
    uint32_t on = 0;
    for (int bit = 0; bit <= 18; ++bit)
        if (settings_->options >> bit & 1) on |= 1u << bit;
    EXPECT_EQ(on, 0x1u | 0x10 | 0x20 | 0x100 | 0x10000 | 0x20000 | 0x40000);
    EXPECT_TRUE(settings_->flags & kPRSetPaperStale) << "no printer: the paper stays to be read";
}

TEST_F(PrintSettings, StoredPreferencesReplaceTheDefaults)
{
    const char* key = "Software\\Tarvo\\Vyn\\98.0\\Print Preferences";
    const DWORD three = 3, landscape = 257, off = 0;
    W32RegSeed(HKEY_CURRENT_USER, key, "Copies", REG_DWORD, &three, sizeof three);
    W32RegSeed(HKEY_CURRENT_USER, key, "Orientation", REG_DWORD, &landscape, sizeof landscape);
    W32RegSeed(HKEY_CURRENT_USER, key, "OnSeparatePages", REG_DWORD, &off, sizeof off);
    // The size counts the terminator: five letters and a zero make 6.
    W32RegSeed(HKEY_CURRENT_USER, key, "HeaderCenter", REG_SZ, "Sales", 6);
    PRSettingsLoadDefaults(settings_, nullptr);
    EXPECT_EQ(Get(kPRPropCopies), 3u);
    EXPECT_EQ(Get(kPRPropOrientation), 257u);
    EXPECT_EQ(Get(kPRPropCollectionsOnSeparatePages), 0u);
    EXPECT_EQ(GetText(kPRPropHeaderCenter), "Sales");
    EXPECT_EQ(Get(kPRPropPrintPagesTo), 9999u) << "values not stored keep their defaults";
}

TEST_F(PrintSettings, MeasuresAreKeptInTwipsAndShownInTheUsersUnit)
{
    // The cast to 32 bits keeps the upper half of a 64-bit payload at zero; the low half,
    // 0xFFFFFFFB, is -5 as a signed long. The value is clamped without an error.
    EXPECT_EQ(Set(kPRPropTopMargin, uint32_t(-5), kTKValLong), 0u);
    EXPECT_EQ(Get(kPRPropTopMargin), 0u) << "a negative margin is 0";
    // The set is accepted with code 0 and has no effect.
    EXPECT_EQ(Set(kPRPropPaperHeight, 9000, kTKValLong), 0u);
    EXPECT_EQ(Get(kPRPropPaperHeight), 0u) << "the paper's height is the printer's";
    EXPECT_EQ(Set(kPRPropPaperWidth, 12240, kTKValLong), 0u);
    EXPECT_EQ(Get(kPRPropPaperWidth), 12240u);
    Set(kPRPropLeftMargin, 720, kTKValLong);
    // The ids of the margins in the user's unit are consecutive, and the left one is two after the
    // top: 720 / 1440 = 0.5.
    EXPECT_DOUBLE_EQ(GetReal(kPRPropUITopMargin + 2), 0.5) << "inches without preferences";
    TKValue inches;
    TKValueInitRecord(&inches);
    TKValueSetReal(&inches, 1.25);
    // Writing in the user's unit changes the same margin that the twips property reads: 1.25 *
    // 1440 = 1800.
    TKSetById(settings_, 0, kPRPropUITopMargin, &inches, 0);
    TKValueClear(&inches);
    EXPECT_EQ(Get(kPRPropTopMargin), 1800u);
}

TEST_F(PrintSettings, HeightsSetByHandEndTheFittingToTheLargestText)
{
    EXPECT_EQ(Set(kPRPropHeaderHeight, 2000, kTKValLong), 0u);
    EXPECT_EQ(Get(kPRPropHeaderHeight), 2000u);
    EXPECT_EQ(Get(kPRPropFitLargestHeader), 0u);
    // The next id is the footer's fitting. It stays on, because setting one height ends only that
    // height's fitting.
    EXPECT_EQ(Get(kPRPropFitLargestHeader + 1), 1u);
    EXPECT_TRUE(settings_->flags & kPRSetHeightsSet);
}

TEST_F(PrintSettings, TextsKeepTheirFirst255BytesAndCountTheirLines)
{
    // A text that is too long is cut without an error: of 300 bytes the first 255 stay.
    SetText(kPRPropHeaderLeft, std::string(300, 'h'));
    EXPECT_EQ(GetText(kPRPropHeaderLeft).size(), 255u);
    SetText(kPRPropFooterRight, "");
    // An empty text is stored as null. Index 5 is the right footer; the left header is 0 and the
    // centre header 1.
    EXPECT_EQ(settings_->Text(5), nullptr);
    // The count starts at one. A lone \r adds a line even at the end, while \r\n adds one only
    // when text follows. So "\r\r\n" is 2: the first \r adds a line and the closing \r\n doesn't.
    const struct {
        const char* text;
        uint32_t lines;
    } kLines[] = {{"A\r\nB", 2}, {"A\r\n", 1}, {"A\r", 2}, {"A", 1}, {"\r\r\n", 2}};
    for (const auto& c : kLines) EXPECT_EQ(PRTextLines(c.text), c.lines) << c.text;
    TKValue args[2];
    for (TKValue& a : args) TKValueInitRecord(&a);
    TKValueSet(&args[0], 256, kTKValLong);
    TKValueSet(&args[1], 256, kTKValLong);
    // The command appends to the text already there, so the text is set first; with these two
    // arguments "#" goes to the end of the left header.
    SetText(kPRPropHeaderLeft, "Page ");
    TKExecuteCommand(settings_, nullptr, kPRCmdAppendHFChar, args, 2, 0, 0);
    EXPECT_EQ(GetText(kPRPropHeaderLeft), "Page #");
}

TEST_F(PrintSettings, PrintContentsIsAMaskOverEightBits)
{
    // 0x9 sets bits 0 and 3, and the mask replaces all eight bits at once: sheet data and grid
    // lines read 1, drawings and buttons 0.
    EXPECT_EQ(Set(kPRPropPrintContents, 0x9, kTKValLong), 0u);
    EXPECT_EQ(Get(kPRPropPrintContents), 0x9u);
    EXPECT_EQ(Get(kPRPropSheetDataPrint), 1u);
    EXPECT_EQ(Get(kPRPropGridLinesPrint), 1u);
    EXPECT_EQ(Get(kPRPropChartsPicturesAndDrawPrint), 0u);
    // The print options have consecutive ids, so some are reached by their distance from the
    // first.
    EXPECT_EQ(Get(kPRPropAllPagesPrint + 5), 0u) << "ButtonsPrint";
    EXPECT_EQ(Get(kPRPropAllPagesPrint), 1u) << "bits outside the mask stay";
}

TEST_F(PrintSettings, ThePrintersPaperIsReadOnlyAndTitleRangesAreHeldUntilCleared)
{
    // This id, twelve after the first, is refused with an error, unlike the paper height, which
    // ignores a set silently.
    EXPECT_EQ(Set(kPRPropAllPagesPrint + 12, 1, kTKValBool), uint32_t(kTKErrReadOnly));
    EXPECT_EQ(Set(kPRPropFormulasPrint, 1, kTKValBool), 0u);
    EXPECT_TRUE(settings_->Option(kPRPropFormulasPrint));
    PRcSetObj* titles = New();  // any safe object
    TKPtrAssign(&settings_->rowTitles, titles);
    // The payload holds a TKcObject pointer, so the cast to that base comes first: the address of
    // a base can differ from that of the whole object.
    EXPECT_EQ(Get(kPRPropRowTitleRange), reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(titles)));
    TKValue empty;
    TKValueInitRecord(&empty);
    // A value left as the init made it clears the range.
    TKSetById(settings_, 0, kPRPropRowTitleRange, &empty, 0);
    EXPECT_EQ(settings_->rowTitles.object, nullptr);
    // Deleted only after the settings have let go of it; settings_ lives until TearDown and would
    // otherwise keep a pointer to a dead object.
    delete titles;
}

// --- Stored records ---

// Bytes written by a save of the settings in the format.
std::vector<uint8_t> Written(PRcSetObj* settings, PRRecordFormat format, bool* lost = nullptr)
{
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveWriting);
    TKObjectNumbers numbers;
    TKArchiveRecord record{0, TKPersistNewPass(), nullptr, &archive, &numbers, nullptr};
    // The result says whether something didn't fit the format and was dropped or changed.
    const bool left = PRSettingsWrite(settings, &record, format);
    if (lost) *lost = left;
    // Closed before the size is taken, so that whatever the archive still holds is in the stream.
    archive.Close();
    std::vector<uint8_t> bytes(stream.Size());
    stream.Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
    return bytes;
}

// The code a read of the bytes raised (0 when it went through).
uint32_t ReadInto(PRcSetObj* settings, const std::vector<uint8_t>& bytes, PRRecordFormat format)
{
    // The whole byte vector becomes the stream, rewound because writing leaves the position at its
    // end.
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    // The archive is in the reading slot here and in the writing slot in Written; the object
    // numbers are given only for writing.
    TKArchiveRecord record{0, TKPersistNewPass(), &archive, nullptr, nullptr, nullptr};
    const TKCaught caught = TKCatch([&] { PRSettingsRead(settings, &record, format); });
    return caught ? caught.code : 0;
}

// The payload offset of the first record of the tag in the bytes (records from the start).
size_t PayloadOf(const std::vector<uint8_t>& bytes, uint16_t tag, int nth = 0)
{
    // Each record is a 16-bit tag, a 16-bit payload length, both low byte first, and the payload.
    // A record at 0 with length 3 puts the next tag at 7. The loop condition keeps the four header
    // bytes inside the vector.
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t t = uint16_t(bytes[at] | bytes[at + 1] << 8);
        const uint16_t length = uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
        // The count goes down only on a matching tag, because && skips the decrement otherwise.
        if (t == tag && nth-- == 0) return at + 4;
        at += 4 + length;
    }
    // 0 can mean "not found", since a payload starts at 4 at the earliest.
    return 0;
}

TEST_F(PrintSettings, RecordsComeBackEqual)
{
    Set(kPRPropCopies, 3, kTKValLong);
    Set(kPRPropPrintPagesFrom, 2, kTKValLong);
    Set(kPRPropPrintPagesTo, 12000, kTKValLong);
    Set(kPRPropBottomMargin, 1440, kTKValLong);
    Set(kPRPropFooterHeight, 900, kTKValLong);
    Set(kPRPropOrientation, 257, kTKValLong);
    Set(kPRPropFitToPage, 258, kTKValLong);
    Set(kPRPropGridLinesPrint, 1, kTKValBool);
    Set(kPRPropCollectionsOnSeparatePages, 0, kTKValBool);
    SetText(kPRPropHeaderCenter, "Quarter\r\nOne");
    SetText(kPRPropFooterRight, "Page #");
    settings_->SetDescription("for the board");
    PRcSetObj* back = New();
    ASSERT_EQ(ReadInto(back, Written(settings_, {}), {}), 0u);
    EXPECT_EQ(std::memcmp(back->pages, settings_->pages, sizeof back->pages), 0);
    // Only the first six measures are compared, 24 bytes, the same 24 that record 1024 keeps for
    // measures.
    EXPECT_EQ(std::memcmp(back->measures, settings_->measures, 6 * sizeof(int32_t)), 0);
    EXPECT_EQ(back->options, settings_->options);
    EXPECT_EQ(back->footerHeight, 900);
    EXPECT_EQ(back->orientation, 257);
    EXPECT_EQ(back->fitToPage, 258);
    EXPECT_STREQ(back->Text(1), "Quarter\r\nOne");
    EXPECT_STREQ(back->Text(5), "Page #");
    // The left header was never set, and a null text must come back null rather than empty.
    EXPECT_EQ(back->Text(0), nullptr);
    EXPECT_STREQ(back->description, "for the board");
    EXPECT_EQ(back->kind, kPRKindNamed);
    delete back;
}

TEST_F(PrintSettings, AnOlderFormatKeepsWhatItCanAndSaysSo)
{
    // Starts as true, so that the check for false proves the write really reported it.
    bool lost = true;
    Written(settings_, {kPRFormatSeparate, kPRDateWritten}, &lost);
    EXPECT_FALSE(lost) << "9999 pages and one-line texts fit the older format";
    // One more than the older format can hold; it is written as 9999 and reported as a loss.
    Set(kPRPropPrintPagesTo, 10000, kTKValLong);
    PRcSetObj* back = New();
    ASSERT_EQ(ReadInto(back, Written(settings_, {kPRFormatSeparate, kPRDateWritten}, &lost),
                       {kPRFormatSeparate, kPRDateWritten}),
              0u);
    EXPECT_TRUE(lost);
    EXPECT_EQ(back->pages[kPRPagesTo], 9999);
    // The page number goes back within the limit, so the loss reported next can come only from the
    // two-line text, of which the first line is kept.
    Set(kPRPropPrintPagesTo, 9999, kTKValLong);
    SetText(kPRPropHeaderLeft, "A\rB");
    ASSERT_EQ(ReadInto(back, Written(settings_, {kPRFormatSeparate, kPRDateWritten}, &lost),
                       {kPRFormatSeparate, kPRDateWritten}),
              0u);
    EXPECT_TRUE(lost);
    EXPECT_STREQ(back->Text(0), "A");
    delete back;
}

TEST_F(PrintSettings, A4099RecordPrintsCollectionsApartAndFitsNoHeights)
{
    // The option is cleared before the save and yet comes back set: a read of this format turns it
    // on whatever the settings had.
    settings_->options &= ~kPROptionSeparatePages;
    PRcSetObj* back = New();
    ASSERT_EQ(ReadInto(back, Written(settings_, {4099, kPRDateWritten}), {4099, kPRDateWritten}), 0u);
    EXPECT_TRUE(back->options & kPROptionSeparatePages);
    EXPECT_FALSE(back->options & kPROptionFitLargestHeader);
    EXPECT_FALSE(back->options & kPROptionFitLargestFooter);
    // 8 * 75 is 600 twips, against the 675 of the default table.
    EXPECT_EQ(back->headerHeight, 8 * 75) << "computed without fitting";
    delete back;
}

TEST_F(PrintSettings, RecordsFromFilesAreBoundedRefusedOrClamped)
{
    SetText(kPRPropHeaderLeft, "Left");
    const std::vector<uint8_t> good = Written(settings_, {});
    const size_t settings = PayloadOf(good, kPRTagSettings);
    const size_t text = PayloadOf(good, kPRTagText);
    ASSERT_NE(settings, 0u);
    ASSERT_NE(text, 0u);
    // Offsets in record 1024: 24 measures, 18 styles, 20 references, 4 options, then pages and choices.
    const size_t pages = settings + 24 + 18 + 20 + 4, choices = pages + 12;
    const auto put16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    // A text's payload is its index in one byte, its length in two, the characters and a
    // terminator. With "Left" the terminator is therefore at 3 + 4. The length is signed, so
    // 0x8000 is negative. Damage to this structure refuses the read, while a number out of range
    // is replaced and the read goes on: a scale of 0 becomes 100, one of 2000 becomes 1000.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        bool refused;
        std::function<void(const PRcSetObj*)> check;
    } kCases[] = {
        {"a text longer than its record", [&](auto& b) { put16(b, text + 1, 2000); }, true, nullptr},
        {"a negative text length", [&](auto& b) { put16(b, text + 1, 0x8000); }, true, nullptr},
        {"a text index past the six", [&](auto& b) { b[text] = 6; }, true, nullptr},
        {"a text without its terminator", [&](auto& b) { b[text + 3 + 4] = 'x'; }, true, nullptr},
        {"a record cut short", [&](auto& b) { b.resize(text + 2); }, true, nullptr},
        {"a fit code past 260", [&](auto& b) { put16(b, choices, 300); }, false,
         [](const PRcSetObj* s) { EXPECT_EQ(s->fitToPage, 256); }},
        {"no copies and no scale", [&](auto& b) { put16(b, pages, 0), put16(b, pages + 8, 0); }, false,
         [](const PRcSetObj* s) {
             EXPECT_EQ(s->pages[kPRCopies], 1);
             EXPECT_EQ(s->pages[kPRScale], 100);
         }},
        {"a scale of 2000", [&](auto& b) { put16(b, pages + 8, 2000); }, false,
         [](const PRcSetObj* s) { EXPECT_EQ(s->pages[kPRScale], 1000); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy and reads into a new object, so nothing carries over from
        // the case before.
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        PRcSetObj* back = New();
        const uint32_t code = ReadInto(back, bytes, {});
        if (c.refused) {
            EXPECT_EQ(code, uint32_t(kTKErrReadFailed));
            EXPECT_EQ(back->Text(0), nullptr) << "a refusal takes nothing";
        } else {
            EXPECT_EQ(code, 0u);
            EXPECT_STREQ(back->Text(0), "Left");
            c.check(back);
        }
        delete back;
    }
    // A stored text of 300 bytes is not kept, and the rest of the record is.
    std::vector<uint8_t> longer = good;
    PRcSetObj* wide = New();
    // Setting a text cuts it at 255 bytes, so a longer one has to be built by hand from a valid
    // record of 250.
    wide->SetText(0, std::string(250, 'w').c_str(), 0);
    std::vector<uint8_t> bytes = Written(wide, {});
    const size_t at = PayloadOf(bytes, kPRTagText);
    put16(bytes, at + 1, 300);
    // The 50 bytes go between the characters and the terminator, making 300. Both lengths must
    // agree with that: the text's own, and the record's, in the two bytes before the payload,
    // which is 3 + 301 with the terminator.
    bytes.insert(bytes.begin() + long(at + 3 + 250), 50, 'w');
    put16(bytes, at - 2, uint16_t(3 + 301));
    PRcSetObj* back = New();
    EXPECT_EQ(ReadInto(back, bytes, {}), 0u);
    // An overlong stored text is dropped whole, not cut to 255 as a set by id does.
    EXPECT_EQ(back->Text(0), nullptr);
    delete back;
    delete wide;
}

}  // namespace
