// Texts for character printers: the OEM code page and conversion into it.
#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32text_internal.h"

#include <cstring>
#include <map>
#include <string>

namespace {

const CPLRecord& Record(uint16_t id)
{
    static std::map<uint16_t, CPLRecord> records;  // under W32TextLock
    auto [it, made] = records.try_emplace(id);
    if (made) CPLLoadTableSet(&it->second, 0, "", id);
    return it->second;
}

uint32_t AnsiCodePage()
{
    uint32_t cp = CPLSystemCodePage();
    return CPLCharsetId(cp) ? cp : 1252;
}

}  // namespace

UINT GetOEMCP()
{
    uint32_t ansi = AnsiCodePage();
    // Double-byte and Thai systems print in their own code page.
    return ansi == 932 || ansi == 936 || ansi == 949 || ansi == 950 || ansi == 874 ? ansi : 437;
}

BOOL CharToOemA(LPCSTR source, LPSTR target)
{
    if (!source || !target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint32_t ansi = AnsiCodePage(), oem = GetOEMCP();
    const size_t length = std::strlen(source);
    if (ansi == oem) {
        std::memmove(target, source, length + 1);
        return TRUE;
    }
    // Single-byte code pages keep one byte a character; what 437 lacks becomes its
    // substitution character.
    std::string out(length, '\0');
    uint32_t size = static_cast<uint32_t>(length);
    {
        std::lock_guard<std::mutex> lock(W32TextLock());
        if (CPLConvert(source, static_cast<int32_t>(length), &Record(CPLCharsetId(ansi)), out.data(), &size,
                       0, &Record(CPLCharsetId(oem)), nullptr) != kCPLOk)
            return FALSE;
    }
    std::memcpy(target, out.data(), size);
    target[size] = '\0';
    return TRUE;
}
