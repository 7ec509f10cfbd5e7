// Copy, cut and paste of ranges through the clipboard: a block with a formula, a format, a
// background and borders pasted on its own sheet and on another and undone; its shown texts as
// plain text; a whole sheet copied as its used cells; a cut's protection and its clearing in a
// locked document; the locked document's paste mode; plain text from another program.
#include "framework/kernel/tkargs.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"
#include "sheet/range/tests/format_fixture.h"
#include "shell/vrdmembers.h"

#include <cstring>
#include <string>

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

TEST_F(Clip, ABlockWithFormulaFormatAndBordersPastedOnItsSheetAndAnotherThenUndone)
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
    EXPECT_TRUE(Spans().empty()) << "a cut carries its shown texts alone";
    ASSERT_EQ(Paste({1, 1, 0, 1, 1, 0}), 0u) << "B2 is the sheet's one unprotected cell";
    EXPECT_EQ(Shown(1, 1), "8");
}

TEST_F(Clip, ALockedDocumentPastesInModeOneOnly)
{
    ASSERT_EQ(Enter(0, 0, "6"), 0u);
    ASSERT_EQ(Copy({0, 0, 0, 0, 0, 0}), 0u);
    book_->flags |= 0x100;
    EXPECT_EQ(Paste({1, 0, 0, 1, 0, 0}, 2), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Kind(1, 0), 0u);
    EXPECT_EQ(Paste({1, 0, 0, 1, 0, 0}, 1), 0u);
    EXPECT_EQ(Paste({2, 0, 0, 2, 0, 0}), 0u) << "no mode: mode 1";
    book_->flags &= ~0x100u;
    EXPECT_EQ(Shown(1, 0), "6");
    EXPECT_EQ(Shown(2, 0), "6");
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
    EXPECT_EQ(run(Range({0, 0, 0, 0, 2, 0}), kSHCmdCopyToClipboard, nullptr), 0u);
    EXPECT_EQ(Text(), Shown(0, 0) + "\r\n2\r\n3\r\n");
    TKArgList seven(7);
    for (uint32_t i = 0; i < 7; ++i) seven.SetMissing(i);
    EXPECT_EQ(run(Range({2, 4, 1, 2, 4, 1}), kSHCmdPaste, &seven), 0u);
    ExpectBlockAt(2, 4, 1, "+C5+C6");
    EXPECT_EQ(run(Range({0, 0, 0, 0, 2, 0}), kSHCmdCut, nullptr), 0u);
    EXPECT_EQ(EntryAt(0, 2, 0), "") << "the cut clears its source";
    book_->flags |= 0x100;
    TKArgList mode(3);
    mode.SetMissing(0);
    mode.SetMissing(1);
    mode.SetLong(2, 2);
    EXPECT_EQ(run(Range({4, 0, 0, 4, 0, 0}), kSHCmdPaste, &mode), uint32_t(kSHErrReadOnly));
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
