// Module and entry lookup over the Win32 layer's modules.
#include "platform/os2/os2.h"

#include <cstring>

// Maps module calls onto the Win32 layer and its failures onto OS/2 error numbers. The lookups
// store the layer's answer in the out parameter before testing it, so a failed one leaves null
// there.
APIRET DosLoadModule(LPSTR failName, ULONG failSize, LPCSTR moduleName, HMODULE* module)
{
    if (!module || !moduleName) return ERROR_INVALID_PARAMETER;
    *module = LoadLibraryA(moduleName);
    if (*module) return NO_ERROR;
    DWORD error = GetLastError();
    if (failName && failSize) {
        std::strncpy(failName, moduleName, failSize - 1);
        // strncpy adds no zero when the name fills the space.
        failName[failSize - 1] = '\0';
    }
    // A failure that left no error code also becomes 2, so a null module never comes with
    // NO_ERROR.
    return error == ERROR_MOD_NOT_FOUND || error == 0 ? ERROR_FILE_NOT_FOUND : error;
}

APIRET DosQueryProcAddr(HMODULE module, ULONG ordinal, LPCSTR name, FARPROC* entry)
{
    if (!entry) return ERROR_INVALID_PARAMETER;
    // An ordinal travels in the low 16 bits of the name pointer, so larger ones cannot be passed
    // on.
    if (!name && (ordinal == 0 || ordinal > 0xFFFF)) return ERROR_INVALID_PARAMETER;
    *entry = GetProcAddress(module, name ? name : MAKEINTRESOURCEA(ordinal));
    if (*entry) return NO_ERROR;
    return GetLastError() == ERROR_INVALID_HANDLE ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND;
}

APIRET DosQueryModuleHandle(LPCSTR moduleName, HMODULE* module)
{
    if (!module || !moduleName) return ERROR_INVALID_PARAMETER;
    *module = GetModuleHandleA(moduleName);
    return *module ? NO_ERROR : ERROR_MOD_NOT_FOUND;
}

APIRET DosFreeModule(HMODULE module) { return FreeLibrary(module) ? NO_ERROR : ERROR_INVALID_HANDLE; }
