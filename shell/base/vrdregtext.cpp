// Reading a preference text from the registry, within its bound.
#include "shell/base/vrdregtext.h"

bool VRDRegReadText(HKEY key, const char* name, std::string* out)
{
    char data[kVRDRegTextBytes];
    DWORD type = 0, size = sizeof data;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    out->assign(data, size && data[size - 1] == '\0' ? size - 1 : size);
    return true;
}
