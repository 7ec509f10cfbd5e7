// Window properties: setting, getting and removing them.
#include "platform/win32/w32prop.h"

#include "platform/win32/w32atom.h"
#include "platform/win32/w32window_internal.h"

#include <algorithm>

namespace {

// A property's key: the folded name, with atoms turned into their names.
bool KeyOf(LPCSTR name, std::string* key)
{
    if (!name) return false;
    if (!IS_INTRESOURCE(name)) {
        *key = W32FoldName(name);
        return true;
    }
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    if (atom == 0) return false;
    char text[256];
    *key = GlobalGetAtomNameA(atom, text, sizeof text) ? W32FoldName(text) : "#" + std::to_string(atom);
    return true;
}

auto FindProp(W32Window& w, const std::string& key)
{
    return std::find_if(w.props.begin(), w.props.end(), [&](auto& p) { return p.first == key; });
}

}  // namespace

BOOL SetPropA(HWND hwnd, LPCSTR name, LPVOID data)
{
    auto w = W32WindowGet(hwnd);
    std::string key;
    if (!w || !KeyOf(name, &key)) {
        if (w) SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto it = FindProp(*w, key);
    if (it != w->props.end()) {
        it->second = data;
    } else {
        w->props.emplace_back(key, data);
    }
    return TRUE;
}

LPVOID GetPropA(HWND hwnd, LPCSTR name)
{
    auto w = W32WindowGet(hwnd);
    std::string key;
    if (!w || !KeyOf(name, &key)) return nullptr;
    auto it = FindProp(*w, key);
    return it == w->props.end() ? nullptr : it->second;
}

LPVOID RemovePropA(HWND hwnd, LPCSTR name)
{
    auto w = W32WindowGet(hwnd);
    std::string key;
    if (!w || !KeyOf(name, &key)) return nullptr;
    auto it = FindProp(*w, key);
    if (it == w->props.end()) return nullptr;
    LPVOID data = it->second;
    w->props.erase(it);
    return data;
}
