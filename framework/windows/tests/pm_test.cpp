// Presentation Manager services: templates built byte by byte, the style conversion by
// class kind, print-queue support with its cache, the printing offset of the PDF printer,
// and the parts of a frame window.
#include "framework/windows/tkwpm.h"
#include "platform/os2/os2.h"
#include "platform/win32/w32class.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Read byte by byte, low byte first, because template fields need not be aligned. The bytes 0x52,
// 0x03 give 0x352 = 850.
uint32_t Get16(const uint8_t* at) { return at[0] | (at[1] << 8); }
uint32_t Get32(const uint8_t* at) { return Get16(at) | (Get16(at + 2) << 16); }
// Items follow a header of 14 bytes and take 30 bytes each, so item 1 starts at 44. Item 0 is the
// frame.
const uint8_t* Item(const std::vector<uint8_t>& t, int index) { return t.data() + 14 + 30 * index; }

TEST(PmTemplate, TwoItemsWithoutFont)
{
    const char* texts[] = {"Box", "OK", "Name"};
    // Each text counts with its closing zero: Box takes 4, OK 3 and Name 5.
    const uint32_t textBytes = 4 + 3 + 5;
    const uint32_t size = TKDlgTemplateSize(2, textBytes, 0);
    // The count of 2 leaves out the frame, which has a record too: 14 + 3 * 30 = 104, and 4 more
    // for the frame's control data make 108. With the texts the size is 120.
    EXPECT_EQ(size, 108 + textBytes);
    // Filled with 0xCC so that a header byte the builder leaves unwritten cannot pass for a zero.
    std::vector<uint8_t> t(size, 0xCC);
    uint8_t* dest = TKDlgTemplateInit(t.data(), size, 850, 2);
    // The returned pointer is where texts and other variable data start, behind all the item
    // records.
    EXPECT_EQ(dest, t.data() + 14 + 90);
    // The first byte holds the whole size only because 120 is below 256. The 14 is the offset of
    // the first item.
    const uint8_t header[] = {uint8_t(size), 0, 0, 0, 0x52, 0x03, 14, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(t.data(), header, 14), 0);
    // Each call returns the next free byte, which must be handed to the following call. The items
    // fill the buffer exactly, so a wrong text length in the size would show at the end.
    dest = TKDlgTemplateItem(t.data(), dest, 0, kTKDlgFrame, 2, 0x90C80000, 10, 20, 200, 100, 0, texts[0],
                             nullptr);
    dest =
        TKDlgTemplateItem(t.data(), dest, 1, kTKDlgButton, 0, 0x50010001, 5, 5, 40, 12, 1, texts[1], nullptr);
    dest =
        TKDlgTemplateItem(t.data(), dest, 2, kTKDlgEntry, 0, 0x50810080, 5, 30, 80, 12, 2, texts[2], nullptr);
    EXPECT_EQ(dest, t.data() + size);

    const uint8_t* frame = Item(t, 0);
    EXPECT_EQ(Get16(frame + 2), 2u);
    EXPECT_EQ(Get16(frame + 6), 1u);
    // The text length at offset 8 leaves out the closing zero, while the offset at 10 is counted
    // from the start of the template. Box takes bytes 104 to 107, which puts the frame's control
    // data at 108 and the next text at 112.
    EXPECT_EQ(Get16(frame + 8), 3u);
    EXPECT_EQ(Get16(frame + 10), 104u);
    EXPECT_STREQ(reinterpret_cast<const char*>(t.data() + 104), "Box");
    // Pop-up, visible, caption with system menu: frame bits 0x200 | 0x80 | 0x10000000.
    EXPECT_EQ(Get32(frame + 12), 0x90000280u);
    EXPECT_EQ(Get16(frame + 16), 10u);
    EXPECT_EQ(Get16(frame + 22), 100u);
    EXPECT_EQ(Get16(frame + 26), 0xFFFFu);  // no font
    EXPECT_EQ(Get16(frame + 28), 108u);
    EXPECT_EQ(Get32(t.data() + 108), 0x203u);

    const uint8_t* button = Item(t, 1);
    EXPECT_EQ(Get32(button + 12), 0x80000400u | 0x20000u);  // default push button, tab stop
    EXPECT_EQ(Get16(button + 10), 112u);
    EXPECT_EQ(Get16(button + 24), 1u);
    EXPECT_EQ(Get16(button + 26), 0xFFFFu);
    // 0xFFFF marks an absent part: the button has neither a font nor control data, whereas the
    // frame has control data at 108.
    EXPECT_EQ(Get16(button + 28), 0xFFFFu);
    const uint8_t* entry = Item(t, 2);
    EXPECT_EQ(Get32(entry + 12), 0x80000000u | 0x8u | 0x4u | 0x20000u);  // border, auto scroll
    EXPECT_STREQ(reinterpret_cast<const char*>(t.data() + Get16(entry + 10)), "Name");
}

TEST(PmTemplate, FrameWithFontParameter)
{
    const char* font = "8.Helv";
    // The font length is given without its closing zero. The parameter block adds 13 bytes: three
    // numbers of 4 and the zero. With 14 + 30 + 4 = 48, one text byte and 6 for the font, the size
    // is 68.
    const uint32_t size = TKDlgTemplateSize(0, 1, 6);
    EXPECT_EQ(size, 48u + 1 + 6 + 13);
    std::vector<uint8_t> t(size);
    uint8_t* dest = TKDlgTemplateInit(t.data(), size, 437, 0);
    dest = TKDlgTemplateItem(t.data(), dest, 0, kTKDlgFrame, 0, 0x400000, 0, 0, 10, 10, 0, "", font);
    EXPECT_EQ(dest, t.data() + size);
    const uint8_t* frame = Item(t, 0);
    // The frame record ends at 44 and the empty text takes one byte, so the font parameter starts
    // at 45.
    EXPECT_EQ(Get16(frame + 26), 45u);
    // Counts the bytes after itself: 4 for the id, 4 for the length and 7 for the font text with
    // its zero. The text runs from 57 to 63, and the frame's control data follows at 64.
    EXPECT_EQ(Get32(t.data() + 45), 15u);
    EXPECT_EQ(Get32(t.data() + 49), 15u);
    EXPECT_EQ(Get32(t.data() + 53), 7u);
    EXPECT_STREQ(reinterpret_cast<const char*>(t.data() + 57), font);
    EXPECT_EQ(Get16(frame + 28), 64u);
    EXPECT_EQ(Get32(t.data() + 64), 0x100u);  // dialog frame only
    // The Win32 style lacks WS_VISIBLE, so the visible bit 0x80000000 is missing here.
    EXPECT_EQ(Get32(frame + 12), 0x280u);
}

// One row of the conversion table: the item kind, the Win32 style going in and the Presentation
// Manager style expected.
struct StyleCase {
    uint16_t kind;
    uint32_t win32;
    uint32_t pm;
};

class PmStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PmStyle, Converted)
{
    const StyleCase& c = GetParam();
    // Room for the frame record and one control with the text x and its zero. Only item 1 is
    // written and read, also for the frame kinds, since the conversion goes by the kind and not by
    // the position.
    std::vector<uint8_t> t(TKDlgTemplateSize(1, 2, 0));
    uint8_t* dest = TKDlgTemplateInit(t.data(), static_cast<uint16_t>(t.size()), 0, 1);
    dest = TKDlgTemplateItem(t.data(), dest, 1, c.kind, 0, c.win32, 0, 0, 1, 1, 7, "x", nullptr);
    EXPECT_EQ(Get32(Item(t, 1) + 12), c.pm);
}

// The same number means different things by kind: 3 becomes 4 for a combo box and 2 for a button.
// Frame style 0x00800000 gives 0x300, but with the child bit set the border adds nothing and only
// visibility remains. For kind 4 the low 16 bits are dropped, while the group and tab stop bits
// 0x30000 stay and disabled moves to 0x40000000.
INSTANTIATE_TEST_SUITE_P(
    ByKind, PmStyle,
    ::testing::Values(StyleCase{kTKDlgFrame, 0x40C00000, 0}, StyleCase{kTKDlgFrame, 0x50800000, 0x80000000},
                      StyleCase{kTKDlgFrame, 0x00800000, 0x300}, StyleCase{kTKDlgCombo, 3, 4},
                      StyleCase{kTKDlgCombo, 5, 0}, StyleCase{kTKDlgButton, 9, 4},
                      StyleCase{kTKDlgButton, 3, 2}, StyleCase{kTKDlgButton, 11, 7},
                      StyleCase{kTKDlgButton, 2, 0}, StyleCase{kTKDlgStatic, 7, 0x2002},
                      StyleCase{kTKDlgStatic, 10, 0}, StyleCase{kTKDlgStatic, 3, 0x6301},
                      StyleCase{kTKDlgEntry, 0x823, 0xA3}, StyleCase{kTKDlgListBox, 0x800808, 0x111},
                      StyleCase{kTKDlgMultiEdit, 0, 1}, StyleCase{kTKDlgMultiEdit, 0x800840, 0x17},
                      StyleCase{4, 0x0803FFFF, 0x40030000}, StyleCase{kTKDlgButton, 0x18000000, 0xC0000000}));

class PmPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the printing modules are registered, so that the printers of the machine
        // running the test do not come into the answers.
        folder_.SetEnv("CUPS_SERVER", folder_.Path() + "/no-cups.sock");
        Os2RegisterPrintingModules();
        // The cache outlives a fixture, so it is emptied before and after each test.
        TKPrintQueueCacheFree();
    }
    void TearDown() override { TKPrintQueueCacheFree(); }
    ScratchFolder folder_{"vyn-pm"};
};

TEST_F(PmPrintTest, QueueSupportIsKeptPerQueue)
{
    EXPECT_EQ(TKPrintQueueSupported(W32_PDF_PRINTER), 1u);
    // Asked again to show that a kept answer equals the fresh one. After the cache is freed below,
    // the queue is asked about anew.
    EXPECT_EQ(TKPrintQueueSupported(W32_PDF_PRINTER), 1u);
    // A queue the spooler does not know is no completed answer; names of any length.
    EXPECT_EQ(TKPrintQueueSupported("A-QUEUE-WITH-A-LONG-NAME"), 0u);
    EXPECT_EQ(TKPrintQueueSupported(nullptr), 0u);
    TKPrintQueueCacheFree();
    EXPECT_EQ(TKPrintQueueSupported(W32_PDF_PRINTER), 1u);
}

TEST_F(PmPrintTest, PrintingOffsetFromTheCurrentForm)
{
    HDC dc = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
    ASSERT_NE(dc, 0u);
    // Asked for 0 forms, the call answers how many there are. The second call then fills a vector
    // of that size.
    std::vector<HCINFO> forms(DevQueryHardcopyCaps(dc, 0, 0, nullptr));
    ASSERT_FALSE(forms.empty());
    DevQueryHardcopyCaps(dc, 0, static_cast<LONG>(forms.size()), forms.data());
    const HCINFO& current = forms[0];
    // The expected offsets are worked out from the first form, which is right only if it is the
    // current one.
    ASSERT_TRUE(current.flAttributes & HCAPS_CURRENT);
    LONG offset[2] = {-1, -1};
    EXPECT_EQ(TKPrinterEscape(dc, GETPRINTINGOFFSET, 0, nullptr, offset), 1);
    // 600 dots an inch are 23622 a metre; the clip limits are in millimetres.
    EXPECT_EQ(offset[0], 23622 * current.xLeftClip / 1000);
    // Form coordinates count from the bottom, so the distance from the top edge is the height less
    // the upper clip limit.
    EXPECT_EQ(offset[1], 23622 * (current.cy - current.yTopClip) / 1000);
    // Other escapes are the DC's own.
    char technology[16] = {};
    EXPECT_EQ(TKPrinterEscape(dc, GETTECHNOLOGY, 0, nullptr, technology),
              Escape(dc, GETTECHNOLOGY, 0, nullptr, technology));
    DeleteDC(dc);

    // Cleared first, so that the 6, ERROR_INVALID_HANDLE, can only come from the call below.
    SetLastError(0);
    EXPECT_EQ(TKPrinterEscape(0, GETPRINTINGOFFSET, 0, nullptr, offset), -1);
    EXPECT_EQ(GetLastError(), 6u);
}

// Only its address matters: the test checks that subclassing hands back the procedure it replaced.
LRESULT Replacement(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd, msg, wp, lp); }

TEST(PmFrame, PartsOfAFrameWindow)
{
    HWND frame = CreateWindowExA(0, "STATIC", "frame", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_NE(frame, 0u);
    // Without a title bar or client child, the frame itself is the answer, so callers never get 0
    // for a living frame that lacks these parts.
    EXPECT_EQ(TKWinTitleBar(frame), frame);
    EXPECT_EQ(TKWinClient(frame), frame);
    // For a WS_CHILD window the menu argument is the child id, and the parts are found by that id.
    HWND title = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 10, frame,
                                 static_cast<HMENU>(kTKFidTitleBar), 0, nullptr);
    HWND client = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 10, 100, 90, frame,
                                  static_cast<HMENU>(kTKFidClient), 0, nullptr);
    EXPECT_EQ(TKWinTitleBar(frame), title);
    EXPECT_EQ(TKWinClient(frame), client);

    WNDPROC old = TKWinSubclass(title, Replacement);
    ASSERT_NE(old, nullptr);
    // Puts the old procedure back and at the same time proves that the replacement was in place.
    EXPECT_EQ(TKWinSubclass(title, old), Replacement);

    // Without WS_CHILD the parent argument makes an owner, not a parent. The menu argument would
    // then mean a menu, so the id is set separately afterwards.
    HWND owned = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, frame, 0, 0, nullptr);
    SetWindowLongA(owned, GWL_ID, 42);
    EXPECT_EQ(TKWinOwner(owned), frame);
    TKFindOwnerId find{frame, 42, 0};
    // Follows the rule of enumeration callbacks: TRUE goes on to the next window, FALSE stops the
    // walk. On a match the window is stored in found first.
    EXPECT_EQ(TKFindByOwnerAndId(title, reinterpret_cast<LPARAM>(&find)), TRUE);
    EXPECT_EQ(TKFindByOwnerAndId(owned, reinterpret_cast<LPARAM>(&find)), FALSE);
    EXPECT_EQ(find.found, owned);

    // The owner link moves to another window and goes; a child keeps its parent.
    HWND other = CreateWindowExA(0, "STATIC", "other", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(TKSetNativeOwner(owned, other), TRUE);
    EXPECT_EQ(TKWinOwner(owned), other);
    EXPECT_EQ(TKSetNativeOwner(owned, 0), TRUE);
    EXPECT_EQ(TKWinOwner(owned), 0u);
    EXPECT_EQ(TKSetNativeOwner(title, other), FALSE);
    EXPECT_EQ(GetParent(title), frame);
    EXPECT_EQ(TKSetNativeOwner(0, other), FALSE);
    DestroyWindow(other);
    // Its owner link was removed above, so destroying the frame would not take this window along.
    // The title bar and client are children and go with the frame.
    DestroyWindow(owned);
    DestroyWindow(frame);
}

}  // namespace
