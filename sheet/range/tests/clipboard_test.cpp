// Copy, cut and paste of ranges through the clipboard: a block with a formula, a format, a
// background and borders pasted on its own sheet, on another and into another document whose
// source was closed, and undone; a cut's paste moving them; relative references that follow;
// its shown texts as plain text; a whole sheet copied as its used cells; a cut's protection and
// its clearing in a locked document; the locked document's paste mode; plain text from another
// program.
#include "core/cellmgr/cmattach.h"
#include "framework/kernel/tkargs.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"
#include "shell/vrdmembers.h"
#include "testsupport/range/format_fixture.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kFill = kWsmFillColor;

class Clip : public FormatTest {
protected:
    void TearDown() override
    {
        Empty();
        FormatTest::TearDown();
    }
    static void Empty()
    {
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        CloseClipboard();
    }
    static std::string Data(UINT format)
    {
        std::string bytes;
        if (!OpenClipboard(0)) return bytes;
        if (HANDLE h = GetClipboardData(format)) {
            bytes.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return bytes;
    }
    static std::string Text() { return Data(CF_TEXT).c_str(); }
    static void PutText(const char* text)
    {
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
        CloseClipboard();
    }
    // The spans of the copied block in the application's format: columns, rows, sheets.
    static std::vector<uint16_t> Spans()
    {
        const std::string b = Data(RegisterClipboardFormatA(kSHClipboardFormatName));
        if (b.size() < 12) return {};
        auto word = [&](size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
        return {word(6), word(8), word(10)};
    }
    // The object numbers of the persistence headers in the application's format.
    static std::vector<uint32_t> Numbers()
    {
        const std::string b = Data(RegisterClipboardFormatA(kSHClipboardFormatName));
        std::vector<uint32_t> numbers;
        for (size_t at = 0; at + 4 <= b.size();) {
            const auto tag = uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
            if (tag == kTKTagPersistHeader && at + 8 <= b.size())
                numbers.push_back(uint32_t(uint8_t(b[at + 4]) | uint8_t(b[at + 5]) << 8 |
                                           uint8_t(b[at + 6]) << 16 | uint32_t(uint8_t(b[at + 7])) << 24));
            at += 4 + (uint8_t(b[at + 2]) | uint8_t(b[at + 3]) << 8);
        }
        return numbers;
    }
    uint32_t Copy(std::initializer_list<uint16_t> e)
    {
        SHcRange* r = Range(e);
        return Try([&] { SHRangeCopyToClipboard(r, nullptr, nullptr); });
    }
    uint32_t Cut(std::initializer_list<uint16_t> e)
    {
        SHcRange* r = Range(e);
        return Try([&] { SHRangeCut(r, nullptr, nullptr); });
    }
    // Paste with the mode as third argument (0: left out).
    uint32_t Paste(std::initializer_list<uint16_t> e, int32_t mode = 0, TKUndoStep** step = nullptr)
    {
        SHcRange* r = Range(e);
        TKArgList args(3);
        if (mode)
            args.SetLong(2, mode);
        else
            args.SetMissing(2);
        return Try([&] { SHRangePaste(r, nullptr, args.Records(), args.Count()); }, step);
    }
    std::string EntryAt(uint16_t column, uint16_t row, uint16_t sheet)
    {
        char text[600] = {};
        const uint16_t cell[3] = {column, row, sheet};
        SHCellEntryText(Range({0, 0, sheet, 0, 0, sheet}), cell, text, sizeof text);
        return text;
    }
    std::string Shown(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, sheet, 0, 0, sheet}), sheet, column, row, text, sizeof text);
        return text;
    }
    // A1:A3 holds 1, 2 and their sum; A1 shows negatives in parentheses, A2 has a background,
    // and a thin line runs round the block.
    void Dress()
    {
        ASSERT_EQ(Enter(0, 0, "1"), 0u);
        ASSERT_EQ(Enter(0, 1, "2"), 0u);
        ASSERT_EQ(Enter(0, 2, "+A1+A2"), 0u);
        Command([&] { SetFormat(0, 0, 0x200, 0x200); });
        SetElement(SHBlock(0, 0, 1, 0, 0, 1), kFill, 95);
        Box(0, 0, 0, 2);
    }
    // A second document of three sheets with its display database and worksheets.
    struct OtherBook {
        CLcFolder* folder = nullptr;
        CEDocument* doc = nullptr;
        VRDcCNVardle* book = nullptr;
        SHcCADB* cadb = nullptr;
        std::vector<SHcMVDS*> sheets;
    };
    void Open(OtherBook* other)
    {
        other->folder = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
        ASSERT_EQ(other->folder->CreateFile(kSheets), 0u);
        other->doc = other->folder->record;
        other->book = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        other->cadb = OpenSheetViews(other->folder->record, kSheets, other->book, &other->sheets);
    }
    // The fixture's helpers work on the other document until the next call.
    void Swap(OtherBook* other)
    {
        std::swap(cadb_, other->cadb);
        std::swap(sheets_, other->sheets);
        std::swap(book_, other->book);
        std::swap(doc_, other->doc);
        ws_ = sheets_[0];
    }
    // The undo log lets go of what it holds of the document before it goes.
    void Close(OtherBook* other)
    {
        for (SHcRange* r : ranges_) delete r;
        ranges_.clear();
        EndUndoLog();
        CloseSheetViews(other->cadb, &other->sheets);
        delete other->book;
        delete other->folder;
    }
    // What the dressed block brings to {column, row} of a sheet.
    void ExpectBlockAt(uint16_t c, uint16_t r, uint16_t s, const char* formula)
    {
        EXPECT_EQ(EntryAt(c, r, s), "1");
        EXPECT_EQ(EntryAt(c, uint16_t(r + 1), s), "2");
        EXPECT_EQ(EntryAt(c, uint16_t(r + 2), s), formula) << "the formula follows the block";
        EXPECT_EQ(Shown(c, uint16_t(r + 2), s), "3");
        auto* f = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, s, c, r));
        EXPECT_EQ(SHCellFormatCode(cadb_->formatLayer, f, s) & 0x200, 0x200u) << "the format";
        EXPECT_EQ(Element(c, uint16_t(r + 1), kFill, s), 95) << "the background";
        EXPECT_EQ(Line('T', c, r, s), 1u) << "the line above";
        EXPECT_EQ(Line('L', c, uint16_t(r + 1), s), 1u) << "the line on the left";
        EXPECT_EQ(Line('T', c, uint16_t(r + 3), s), 1u) << "the line below";
    }
};

TEST_F(Clip, ABlockWithFormulaFormatAndBordersPastedOnItsSheetOnAnotherAndInAnotherDocumentThenUndone)
{
    Dress();
    const Bytes before = Settled();
    ASSERT_EQ(Copy({0, 0, 0, 0, 2, 0}), 0u);
    EXPECT_EQ(Text(), Shown(0, 0) + "\r\n2\r\n3\r\n") << "the shown texts for other programs";

    // Each paste is undone at once: the next command lets go of the step before it.
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Paste({2, 4, 0, 2, 4, 0}, 0, &step), 0u);
    ExpectBlockAt(2, 4, 0, "+C5+C6");
    TKUndoPerform(step);
    for (uint16_t r = 4; r <= 6; ++r) EXPECT_EQ(Kind(2, r), 0u) << r;
    EXPECT_EQ(Element(2, 5, kFill), Element(3, 5, kFill));
    EXPECT_EQ(Line('T', 2, 4), 0u);

    ASSERT_EQ(Paste({1, 1, 1, 1, 1, 1}, 0, &step), 0u);
    ExpectBlockAt(1, 1, 1, "+B2+B3");
    ExpectBlockAt(0, 0, 0, "+A1+A2");
    TKUndoPerform(step);
    EXPECT_EQ(Kind(1, 1, 1), 0u);
    EXPECT_EQ(Line('T', 1, 1, 1), 0u);
    EXPECT_EQ(Settled(), before) << "undo gives every layer back";

    // Into another document, its formula following the block there too.
    OtherBook other;
    Open(&other);
    Swap(&other);
    const Bytes empty = Settled();
    ASSERT_EQ(Paste({3, 2, 2, 3, 2, 2}, 0, &step), 0u);
    ExpectBlockAt(3, 2, 2, "+D3+D4");
    TKUndoPerform(step);
    EXPECT_EQ(Kind(3, 4, 2), 0u);
    EXPECT_EQ(Settled(), empty);
    Swap(&other);
    Close(&other);
}

// The stream carries the cells: the block reaches another document after the file it came from
// was closed, and undo takes it away again.
TEST_F(Clip, ABlockPastedIntoAnotherDocumentAfterItsFileWasClosed)
{
    OtherBook other;
    Open(&other);
    Swap(&other);
    Dress();
    ASSERT_EQ(Copy({0, 0, 0, 0, 2, 0}), 0u);
    Swap(&other);
    Close(&other);

    ASSERT_EQ(Enter(2, 5, "9"), 0u);
    const Bytes before = Settled();
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Paste({2, 4, 1, 2, 4, 1}, 0, &step), 0u);
    ExpectBlockAt(2, 4, 1, "+C5+C6");
    ASSERT_EQ(Paste({2, 4, 0, 2, 4, 0}, 0, &step), 0u);
    ExpectBlockAt(2, 4, 0, "+C5+C6");
    TKUndoPerform(step);
    EXPECT_EQ(Shown(2, 5), "9") << "undo puts the target's own cell back";
    EXPECT_EQ(Kind(2, 4), 0u);
    EXPECT_EQ(Kind(2, 6), 0u);
    EXPECT_EQ(Line('T', 2, 4), 0u);
    ExpectBlockAt(2, 4, 1, "+C5+C6");
}

// A named style that the block's cells use goes along into another document, which takes it
// under its name.
TEST_F(Clip, ANamedStyleOfTheBlockGoesAlongIntoAnotherDocument)
{
    SHcRange* b2 = Range({1, 1, 0, 1, 1, 0});
    Command([&] { SHDefineNamedStyle(b2, "Total", WSM_DEFAULT, 0x22, nullptr); });
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "Total", 0);
    ASSERT_EQ(Try([&] { SHRangeDimSetProperty(b2, &name, kSHPropStyleName, kSHModeSet); }), 0u);
    TKValueClear(&name);
    ASSERT_EQ(Copy({1, 1, 0, 1, 1, 0}), 0u);

    OtherBook other;
    Open(&other);
    Swap(&other);
    EXPECT_LT(cadb_->namedStyles->FindByName("Total"), 0);
    ASSERT_EQ(Paste({2, 2, 0, 2, 2, 0}), 0u);
    const int32_t there = cadb_->namedStyles->FindByName("Total");
    EXPECT_GT(there, 0);
    auto* f = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, 2, 2));
    EXPECT_EQ(f->StyleIndex(), uint32_t(there));
    EXPECT_EQ(FormatAt(2, 2) & 0x7F, 0x22u);
    Swap(&other);
    Close(&other);
}

// A cut's paste moves the cells with their formulas, formats and borders; blank cells of the
// block replace what the target held.
TEST_F(Clip, ACutThenPasteMovesFormulasFormatsAndBorders)
{
    Dress();
    ASSERT_EQ(Enter(3, 6, "5"), 0u);
    ASSERT_EQ(Cut({0, 0, 0, 0, 3, 0}), 0u);
    for (uint16_t r = 0; r <= 2; ++r) EXPECT_EQ(Kind(0, r), 0u) << r;
    EXPECT_EQ(Line('T', 0, 0), 0u);
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Paste({3, 4, 0, 3, 4, 0}, 0, &step), 0u);
    ExpectBlockAt(3, 4, 0, "+D5+D6");
    EXPECT_EQ(Kind(3, 7), 0u) << "the block's fourth, blank row";
    const Bytes pasted = Saved();
    TKUndoPerform(step);
    EXPECT_EQ(Shown(3, 6), "5");
    EXPECT_EQ(Kind(3, 4), 0u);
    EXPECT_NE(Saved(), pasted);
}

// Relative references follow the cell they are pasted into, absolute ones stay; the pasted
// formulas are calculated where they land.
TEST_F(Clip, PastedFormulasAdjustTheirRelativeReferences)
{
    ASSERT_EQ(Enter(0, 0, "5"), 0u);
    ASSERT_EQ(Enter(0, 3, "7"), 0u);
    ASSERT_EQ(Enter(1, 0, "+A1*2"), 0u);
    ASSERT_EQ(Enter(2, 0, "+$A$1+A1"), 0u);
    ASSERT_EQ(Copy({1, 0, 0, 2, 0, 0}), 0u);
    ASSERT_EQ(Paste({1, 3, 0, 1, 3, 0}), 0u);
    EXPECT_EQ(EntryAt(1, 3, 0), "+A4*2");
    EXPECT_EQ(EntryAt(2, 3, 0), "+$A$1+A4");
    EXPECT_EQ(Shown(1, 3), "14");
    EXPECT_EQ(Shown(2, 3), "12");
}

// The entries attached to a copied cell come along as the engine's copy takes them: its second
// text, but not its note.
TEST_F(Clip, APastedCellTakesItsSecondTextButNotItsNote)
{
    const auto file = uint16_t(doc_->fileId);
    ASSERT_EQ(Enter(0, 0, "1"), 0u);
    Command([&] {
        ASSERT_EQ(CMCellAddAttachment(CMAddrMake(0, 0, 0), file, kCMAttachText, "t", 2), 0u);
        ASSERT_EQ(CMCellAddAttachment(CMAddrMake(0, 0, 0), file, kCMAttachNote, "n", 2), 0u);
    });
    ASSERT_EQ(Copy({0, 0, 0, 0, 0, 0}), 0u);
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Paste({4, 4, 0, 4, 4, 0}, 0, &step), 0u);
    EXPECT_EQ(CMAttachKinds(CMAddrMake(4, 4, 0), file), uint32_t(kCMAttachText));
    TKUndoPerform(step);
    EXPECT_EQ(CMAttachKinds(CMAddrMake(4, 4, 0), file), 0u);
}

// Each copy writes its stream in a pass of its own: worksheets numbered by earlier copies of a
// session keep no stale numbers that clash with the numbers of a later copy.
TEST_F(Clip, EveryCopyOfASessionNumbersItsObjectsAfresh)
{
    ASSERT_EQ(Enter(0, 0, "1"), 0u);
    const std::vector<std::vector<uint16_t>> copies = {
        {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 0, 0, 1}};
    for (const auto& e : copies) {
        SHcRange* r = Range({e[0], e[1], e[2], e[3], e[4], e[5]});
        ASSERT_EQ(Try([&] { SHRangeCopyToClipboard(r, nullptr, nullptr); }), 0u);
        const std::vector<uint32_t> numbers = Numbers();
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), numbers.size())
            << "each worksheet of the stream has its own number, sheets " << e[2] << ".." << e[5];
    }
    ASSERT_EQ(Paste({1, 5, 1, 1, 5, 1}), 0u);
    EXPECT_EQ(Shown(1, 5, 1), "1");
    EXPECT_EQ(Kind(1, 5, 2), 0u);
}

TEST_F(Clip, OneCellPastedOverABlockFillsIt)
{
    ASSERT_EQ(Enter(0, 0, "4"), 0u);
    ASSERT_EQ(Copy({0, 0, 0, 0, 0, 0}), 0u);
    ASSERT_EQ(Paste({1, 1, 0, 3, 3, 0}), 0u);
    for (uint16_t c = 1; c <= 3; ++c)
        for (uint16_t r = 1; r <= 3; ++r) EXPECT_EQ(Shown(c, r), "4") << c << "," << r;
    EXPECT_EQ(Kind(4, 1), 0u);
}

TEST_F(Clip, ABlockPastedOverItselfOneRowDown)
{
    ASSERT_EQ(Enter(0, 0, "1"), 0u);
    ASSERT_EQ(Enter(0, 1, "2"), 0u);
    ASSERT_EQ(Enter(0, 2, "3"), 0u);
    ASSERT_EQ(Copy({0, 0, 0, 0, 2, 0}), 0u);
    ASSERT_EQ(Paste({0, 1, 0, 0, 1, 0}), 0u);
    EXPECT_EQ(Shown(0, 0) + Shown(0, 1) + Shown(0, 2) + Shown(0, 3), "1123");
}

TEST_F(Clip, AWholeSheetIsCopiedAsFarAsItsUsedCells)
{
    ASSERT_EQ(Enter(3, 19, "'x"), 0u);
    ASSERT_EQ(Enter(1, 2, "5"), 0u);
    ASSERT_EQ(Copy({0, 0, 0, 255, 65535, 0}), 0u);
    EXPECT_EQ(Spans(), (std::vector<uint16_t>{3, 19, 0})) << "A1:D20";
    const std::string text = Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_EQ(text.substr(0, 4), "\t\t\t\r") << "four columns";

    ASSERT_EQ(Copy({0, 0, 2, 255, 65535, 2}), 0u);
    EXPECT_EQ(Spans(), (std::vector<uint16_t>{255, 65535, 0})) << "an empty sheet: the whole range";
}

TEST_F(Clip, ACutRefusesProtectedCellsAndClearsItsSource)
{
    ASSERT_EQ(Enter(1, 1, "7"), 0u);
    Command([&] { SetFormat(1, 1, 0x100, 0x100); });
    Box(1, 1, 1, 1);
    ProtectSheet(0);
    EXPECT_EQ(Cut({1, 1, 0, 1, 1, 0}), uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Kind(1, 1), kCEValueNumber);
    EXPECT_TRUE(Text().empty()) << "nothing copied";

    Command([&] { SetFormat(1, 1, 0x80, 0); });  // B2 unprotected
    book_->flags |= 0x100;
    ASSERT_EQ(Cut({1, 1, 0, 1, 1, 0}), 0u);
    EXPECT_EQ(Text(), "7\r\n");
    EXPECT_EQ(Kind(1, 1), 0u);
    EXPECT_EQ(FormatAt(1, 1) & 0x100, 0x100u) << "a locked document: the contents alone";
    EXPECT_EQ(Line('T', 1, 1), 1u);
    book_->flags &= ~0x100u;

    ASSERT_EQ(Enter(1, 1, "8"), 0u);
    ASSERT_EQ(Cut({1, 1, 0, 1, 1, 0}), 0u);
    EXPECT_EQ(Kind(1, 1), 0u);
    EXPECT_EQ(FormatAt(1, 1) & 0x180, 0u) << "formats cleared, the cell's protection kept";
    EXPECT_EQ(Line('T', 1, 1), 0u);
    EXPECT_EQ(Spans(), (std::vector<uint16_t>{0, 0, 0})) << "a cut carries its cells";
    ASSERT_EQ(Paste({1, 1, 0, 1, 1, 0}), 0u) << "B2 is the sheet's one unprotected cell";
    EXPECT_EQ(Shown(1, 1), "8");
}

// Mode 1 pastes the contents alone, so a locked layout keeps its formats and borders.
TEST_F(Clip, ALockedDocumentPastesInModeOneOnly)
{
    ASSERT_EQ(Enter(0, 0, "6"), 0u);
    Command([&] { SetFormat(0, 0, 0x200, 0x200); });
    Box(0, 0, 0, 0);
    ASSERT_EQ(Copy({0, 0, 0, 0, 0, 0}), 0u);
    book_->flags |= 0x100;
    EXPECT_EQ(Paste({1, 3, 0, 1, 3, 0}, 2), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Kind(1, 3), 0u);
    EXPECT_EQ(Paste({1, 3, 0, 1, 3, 0}, 1), 0u);
    EXPECT_EQ(Paste({3, 3, 0, 3, 3, 0}), 0u) << "no mode: mode 1";
    book_->flags &= ~0x100u;
    for (uint16_t c : {1, 3}) {
        EXPECT_EQ(Shown(c, 3), "6") << c;
        EXPECT_EQ(FormatAt(c, 3) & 0x200, 0u) << c << ": the target's format stays";
        EXPECT_EQ(Line('T', c, 3), 0u) << c;
    }
    EXPECT_EQ(Paste({5, 3, 0, 5, 3, 0}), 0u) << "unlocked, no mode: everything";
    EXPECT_EQ(FormatAt(5, 3) & 0x200, 0x200u);
    EXPECT_EQ(Line('T', 5, 3), 1u);
}

// Copy, cut and paste by id through the shell's member table, as the drop of a range dragged
// into another document runs them.
TEST_F(Clip, CopyCutAndPasteByIdAsDirectly)
{
    VRDRegisterMemberTables();
    Dress();
    auto run = [&](SHcRange* r, uint32_t id, TKArgList* args) {
        return Try([&] {
            TKExecuteCommand(r, nullptr, id, args ? args->Records() : nullptr, args ? args->Count() : 0, 0,
                             0);
        });
    };
    EXPECT_EQ(run(Range({0, 0, 0, 0, 2, 0}), kVRDCmdCopyToClipboard, nullptr), 0u);
    EXPECT_EQ(Text(), Shown(0, 0) + "\r\n2\r\n3\r\n");
    TKArgList seven(7);
    for (uint32_t i = 0; i < 7; ++i) seven.SetMissing(i);
    EXPECT_EQ(run(Range({2, 4, 1, 2, 4, 1}), kVRDCmdPaste, &seven), 0u);
    ExpectBlockAt(2, 4, 1, "+C5+C6");
    EXPECT_EQ(run(Range({0, 0, 0, 0, 2, 0}), kVRDCmdCut, nullptr), 0u);
    EXPECT_EQ(EntryAt(0, 2, 0), "") << "the cut clears its source";
    book_->flags |= 0x100;
    TKArgList mode(3);
    mode.SetMissing(0);
    mode.SetMissing(1);
    mode.SetLong(2, 2);
    EXPECT_EQ(run(Range({4, 0, 0, 4, 0, 0}), kVRDCmdPaste, &mode), uint32_t(kSHErrReadOnly));
    book_->flags &= ~0x100u;
    VRDWithdrawMemberTables();
}

TEST_F(Clip, PlainTextFromAnotherProgramIsEnteredCellByCell)
{
    PutText("5\tx\r\n+1+1\n\t'9");
    ASSERT_EQ(Paste({1, 1, 0, 1, 1, 0}), 0u);
    EXPECT_EQ(Shown(1, 1), "5");
    EXPECT_EQ(Shown(2, 1), "x");
    EXPECT_EQ(Shown(1, 2), "2");
    EXPECT_EQ(Shown(2, 3), "9");
    EXPECT_EQ(Kind(2, 3), kCEValueString);

    EXPECT_EQ(Paste({255, 0, 0, 255, 0, 0}), uint32_t(kSHErrBlockDoesNotFit)) << "two columns from IV";
    EXPECT_EQ(Kind(255, 0), 0u);
    SetFormat(4, 6, 0x80, 0x80);
    ProtectSheet(0);
    EXPECT_EQ(Paste({3, 5, 0, 3, 5, 0}), uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Kind(3, 5), 0u);
}

}  // namespace
