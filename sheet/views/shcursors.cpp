// The cursor table that every worksheet view shares: filled once, never freed.
#include "sheet/views/shtool.h"

#include "framework/kernel/tktool.h"
#include "platform/win32/w32cursor.h"
#include "resources/shellstringids.h"

namespace {

// The framework's cursors of entries 1 to 15, by their numbers in its resource module. Entries
// 13 and 14 have no picture: no pane of the worksheet shows them.
constexpr uint16_t kFrameworkCursors[] = {kVRDCursorColumnBorder,
                                          kVRDCursorRowBorder,
                                          kVRDCursorDrawSelected,
                                          kVRDCursorDrawPoint,
                                          kVRDCursorDrawMove,
                                          kVRDCursorDrawCopy,
                                          kVRDCursorFill,
                                          kVRDCursorFillBack,
                                          kVRDCursorUnhideColumn,
                                          kVRDCursorUnhideRow,
                                          kVRDCursorDragPending,
                                          kVRDCursorDragMode,
                                          0x001B,
                                          0x001C,
                                          kVRDCursorDrawPointing};

std::array<HCURSOR, kSHCursorCount>& Table()
{
    static std::array<HCURSOR, kSHCursorCount> table{};
    return table;
}

}  // namespace

const std::array<HCURSOR, kSHCursorCount>& SHCursorTable() { return Table(); }

void SHFillCursorTable()
{
    auto& table = Table();
    if (table[0]) return;
    table[0] = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    for (size_t i = 0; i < std::size(kFrameworkCursors); ++i)
        table[i + 1] = TKLoadToolCursor(kTKFrameworkResources | kFrameworkCursors[i]);
    table[16] = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
}
