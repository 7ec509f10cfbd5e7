// Menus from menu templates (RT_MENU resources or templates in memory).
#include "platform/win32/w32menu_internal.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32resource.h"

#include <cstring>

namespace {

// Turns binary menu templates, from resources or from memory, into live menus. Both load functions
// end in one parser, which checks the header and then reads items level by level, calling itself
// for submenus. One bounds-checked reader carries the position through the recursion, so a
// template that ends too early fails at the next read and the partly built menu is destroyed.
class Reader {
public:
    Reader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}
    // Joins two bytes, low byte first: 0x34, 0x12 gives 0x1234.
    bool Word(WORD* out)
    {
        if (size_ - at_ < 2) return false;
        *out = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    bool Skip(size_t n)
    {
        // Compares with what is left, because at_ + n could overflow for a large n; at_ never
        // passes size_, so the subtraction cannot wrap.
        if (size_ - at_ < n) return false;
        at_ += n;
        return true;
    }
    bool String(std::string* out)
    {
        std::u16string wide;
        for (WORD c = 0;;) {
            if (!Word(&c)) return false;
            if (c == 0) break;
            wide.push_back(static_cast<char16_t>(c));
        }
        *out = W32WideToAnsi(wide);
        return true;
    }

private:
    const BYTE* bytes_;
    size_t size_;
    size_t at_ = 0;
};

// Reads the items of one level up to the one marked MF_END into the menu.
bool ReadLevel(Reader& r, HMENU menu, int depth)
{
    // The top level has depth 0, so 17 nested levels load and an 18th fails, which bounds the
    // recursion.
    if (depth > 16) return false;
    for (;;) {
        WORD flags = 0;
        if (!r.Word(&flags)) return false;
        WORD id = 0;
        // A popup entry has no id word; reading one would shift everything after it.
        if (!(flags & MF_POPUP) && !r.Word(&id)) return false;
        std::string text;
        if (!r.String(&text)) return false;
        UINT add = flags & ~(MF_END | MF_POPUP);
        if (flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            if (!ReadLevel(r, popup, depth + 1)) {
                // Not yet attached to its parent, so destroying the parent would not reach it.
                DestroyMenu(popup);
                return false;
            }
            AppendMenuA(menu, add | MF_POPUP, popup, text.c_str());
        } else if (id == 0 && text.empty() && !(flags & ~MF_END)) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, add, id, text.c_str());
        }
        // On a popup entry MF_END closes this level, after the popup's own items have been read.
        if (flags & MF_END) return true;
    }
}

}  // namespace

HMENU W32LoadMenuTemplate(const BYTE* bytes, size_t size)
{
    Reader r(bytes, size);
    WORD version = 0, offset = 0;
    if (!bytes || !r.Word(&version) || !r.Word(&offset) || version != 0 || !r.Skip(offset)) {
        SetLastError(ERROR_BAD_FORMAT);
        return 0;
    }
    HMENU menu = CreateMenu();
    if (!ReadLevel(r, menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_BAD_FORMAT);
        return 0;
    }
    return menu;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR menuName)
{
    HRSRC found = FindResourceA(instance, menuName, MAKEINTRESOURCEA(RT_MENU));
    if (!found) return 0;
    auto bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    return W32LoadMenuTemplate(bytes, SizeofResource(instance, found));
}

// A template in memory carries no size: the caller vouches for it.
HMENU LoadMenuIndirectA(const void* menuTemplate)
{
    return W32LoadMenuTemplate(static_cast<const BYTE*>(menuTemplate), SIZE_MAX / 2);
}
