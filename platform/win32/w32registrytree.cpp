// The registry's key tree: names compared without case and paths followed.
#include "platform/win32/w32registry_internal.h"

#include <strings.h>

// Compares names, cuts paths at backslashes, and walks or grows a tree of nested vectors along the
// resulting names. A key pointer returned by the walk points into its parent's vector, so adding a
// sibling key later can leave it dangling.
bool W32RegSameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::vector<std::string> W32RegSplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string::npos) end = path.size();
        if (end > pos) parts.push_back(path.substr(pos, end - pos));
        // For "A\\B" pos goes 0, 2, 4 and passes the size 3, which ends the loop.
        pos = end + 1;
    }
    return parts;
}

W32RegKey* W32RegFindKey(W32RegKey& key, const std::vector<std::string>& path, bool make)
{
    W32RegKey* at = &key;
    for (const std::string& name : path) {
        W32RegKey* next = nullptr;
        for (W32RegKey& sub : at->keys)
            if (W32RegSameName(sub.name, name)) next = &sub;
        if (!next && !make) return nullptr;
        if (!next) {
            at->keys.push_back(W32RegKey{name, {}, {}});
            next = &at->keys.back();
        }
        at = next;
    }
    return at;
}
