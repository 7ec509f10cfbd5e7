// A shortcut with Alt pressed in the property panel leaves Alt let go when it is released: the
// keys typed afterwards are plain keys, not Alt with them.
#include "road_fixture.h"

#include "framework/windows/tkwinfo.h"
#include "platform/win32/w32window.h"

namespace {

TEST_F(RoadTest, AltIsLetGoAfterAnAltShortcutInThePanel)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Stroke(VK_RETURN, true);  // Alt+Enter: the panel on A1
    TKcInfo* info = TKAppGetQandel(nullptr);
    const HWND panel = info ? HWND(uintptr_t(info->iface.ComponentInfo())) : 0;
    ASSERT_TRUE(panel && IsWindowVisible(panel));
    SetFocus(panel);
    Turn();
    Stroke(VK_RETURN, true);  // the same shortcut, from the panel
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "Alt stays down after its release";

    const POINT a1 = CellPoint(book, 0, 0);
    W32InputMouseButton(W32_BUTTON_LEFT, true, a1.x, a1.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, a1.x, a1.y);
    Turn();
    Enter("8");
    EXPECT_EQ(CellNumber(book, 0, 0), 8) << "what was typed after the shortcut is not stored";
}

}  // namespace
