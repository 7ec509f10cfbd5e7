// Where the items of menu bars and popups go.
#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32menu_internal.h"

#include "platform/win32/w32ansi_internal.h"

#include <algorithm>

namespace {

constexpr INT kBarPad = 8;  // blank pixels on each side of a bar item's label
constexpr INT kCheckArea = 20;  // room for the check mark left of a popup item's label
constexpr INT kArrowArea = 20;  // room for the submenu arrow at the right
constexpr INT kShortcutGap = 16;
constexpr INT kSeparator = 8;
constexpr INT kMinWidth = 60;

INT TextWidth(const std::string& text) { return W32MeasureText(0, W32AnsiToWide(text)); }

INT ItemHeight() { return W32MeasureFont(0).height + 4; }

}  // namespace

std::vector<RECT> W32MenuBarLayout(const W32Menu& menu, RECT bar)
{
    std::vector<RECT> out;
    INT x = bar.left;
    for (const W32MenuItem& item : menu.items) {
        INT w = (item.flags & MF_SEPARATOR) ? kBarPad : TextWidth(W32MenuLabel(item.text)) + 2 * kBarPad;
        out.push_back(RECT{x, bar.top, x + w, bar.bottom});
        x += w;
    }
    // The item marked MF_HELP and those after it stand at the right end.
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (!(menu.items[i].flags & MF_HELP)) continue;
        INT shift = bar.right - out.back().right;
        if (shift > 0) {
            for (size_t j = i; j < out.size(); ++j) {
                out[j].left += shift;
                out[j].right += shift;
            }
        }
        break;
    }
    return out;
}

std::vector<RECT> W32MenuPopupLayout(const W32Menu& menu, INT* width, INT* height)
{
    // Columns start at MF_MENUBREAK and MF_MENUBARBREAK; each is as wide as its widest item.
    std::vector<RECT> out(menu.items.size());
    INT columnX = 0, y = 0, tallest = 0;
    size_t columnStart = 0;
    auto closeColumn = [&](size_t end) {
        INT labels = 0, shortcuts = 0;
        for (size_t i = columnStart; i < end; ++i) {
            labels = std::max(labels, TextWidth(W32MenuLabel(menu.items[i].text)));
            shortcuts = std::max(shortcuts, TextWidth(W32MenuShortcut(menu.items[i].text)));
        }
        INT w = std::max(kCheckArea + labels + (shortcuts ? kShortcutGap + shortcuts : 0) + kArrowArea,
                         kMinWidth);
        for (size_t i = columnStart; i < end; ++i) {
            out[i].left = columnX;
            out[i].right = columnX + w;
        }
        columnX += w;
    };
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const W32MenuItem& item = menu.items[i];
        if (i > columnStart && (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            closeColumn(i);
            columnStart = i;
            y = 0;
        }
        INT h = (item.flags & MF_SEPARATOR) ? kSeparator : ItemHeight();
        out[i].top = y;
        out[i].bottom = y + h;
        y += h;
        tallest = std::max(tallest, y);
    }
    closeColumn(menu.items.size());
    *width = std::max(columnX, kMinWidth);
    *height = std::max(tallest, ItemHeight() / 2);
    return out;
}
