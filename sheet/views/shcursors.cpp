// The cursor table that every worksheet view shares: filled once, never freed.
#include "sheet/views/shtool.h"

#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32cursor.h"

namespace {

// The framework's cursors of entries 1 to 15, by resource id.
constexpr uint32_t kFrameworkCursors[] = {0x803F0002, 0x803F0003, 0x803F0004, 0x803F0005, 0x803F0006,
                                          0x803F0007, 0x803F0009, 0x803F000A, 0x803F000D, 0x803F000C,
                                          0x803F000E, 0x803F000F, 0x803F001B, 0x803F001C, 0x803F0012};

std::array<HCURSOR, kSHCursorCount>& Table()
{
    static std::array<HCURSOR, kSHCursorCount> table{};
    return table;
}

// A framework cursor: the framework's resource module, the number in the low 16 bits.
HCURSOR ResourceCursor(uint32_t id)
{
    return LoadCursorA(HINSTANCE(TKGetToolResModule(kTKFrameworkToolId)), MAKEINTRESOURCEA(id & 0xFFFF));
}

}  // namespace

const std::array<HCURSOR, kSHCursorCount>& SHCursorTable() { return Table(); }

void SHFillCursorTable()
{
    auto& table = Table();
    if (table[0]) return;
    table[0] = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    for (size_t i = 0; i < std::size(kFrameworkCursors); ++i)
        table[i + 1] = ResourceCursor(kFrameworkCursors[i]);
    table[16] = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
}
