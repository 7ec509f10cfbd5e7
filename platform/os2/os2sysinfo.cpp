// System information.
#include "platform/os2/os2.h"

#include <cstring>

namespace {

// The version the callers expect of the kernel: 20.45, which they read as 4.50.
constexpr ULONG kVersion[] = {20, 45, 0};

}  // namespace

APIRET DosQuerySysInfo(ULONG first, ULONG last, LPVOID buffer, ULONG size)
{
    if (first < QSV_VERSION_MAJOR || last > QSV_VERSION_REVISION || first > last || !buffer)
        return ERROR_INVALID_PARAMETER;
    ULONG count = last - first + 1;
    if (size < count * sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buffer, kVersion + (first - QSV_VERSION_MAJOR), count * sizeof(ULONG));
    return NO_ERROR;
}
