// The system's default language id from the process's locale variables.
#include "platform/win32/w32locale.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// 0 means that no test id is set, so 0 itself cannot be forced as an answer.
std::atomic<LANGID> gTestId{0};

struct Language {
    const char* prefix;  // of the locale name, e.g. "ja" or "zh_TW"
    LANGID id;
};

// The languages whose user interfaces differ by code page; the rest count as English.
constexpr Language kLanguages[] = {
    {"ar", MAKELANGID(0x01, 1)},    {"bg", MAKELANGID(0x02, 1)},    {"zh_TW", MAKELANGID(0x04, 1)},
    {"zh_HK", MAKELANGID(0x04, 3)}, {"zh_SG", MAKELANGID(0x04, 4)}, {"zh", MAKELANGID(0x04, 2)},
    {"cs", MAKELANGID(0x05, 1)},    {"el", MAKELANGID(0x08, 1)},    {"he", MAKELANGID(0x0D, 1)},
    {"hu", MAKELANGID(0x0E, 1)},    {"ja", MAKELANGID(0x11, 1)},    {"ko", MAKELANGID(0x12, 1)},
    {"pl", MAKELANGID(0x15, 1)},    {"ro", MAKELANGID(0x18, 1)},    {"ru", MAKELANGID(0x19, 1)},
    {"hr", MAKELANGID(0x1A, 1)},    {"sr", MAKELANGID(0x1A, 2)},    {"sk", MAKELANGID(0x1B, 1)},
    {"sq", MAKELANGID(0x1C, 1)},    {"th", MAKELANGID(0x1E, 1)},    {"tr", MAKELANGID(0x1F, 1)},
    {"uk", MAKELANGID(0x22, 1)},    {"be", MAKELANGID(0x23, 1)},    {"sl", MAKELANGID(0x24, 1)},
    {"et", MAKELANGID(0x25, 1)},    {"lv", MAKELANGID(0x26, 1)},    {"lt", MAKELANGID(0x27, 1)},
    {"fa", MAKELANGID(0x29, 1)},
};

const char* LocaleName()
{
    // The first variable that is set and not empty wins; an empty LC_ALL falls through to
    // LC_MESSAGES. The pointer refers to the process environment and is not to be freed.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "";
}

}  // namespace

LANGID GetSystemDefaultLangID()
{
    if (LANGID id = gTestId.load()) return id;
    const char* name = LocaleName();
    // The first matching prefix wins, so the zh_ entries with a region must stay ahead of plain
    // "zh". "zh_TW.UTF-8" gives 0x0404, while "zh_CN.UTF-8" passes the regional entries and gives
    // 0x0804.
    for (const Language& language : kLanguages)
        if (std::strncmp(name, language.prefix, std::strlen(language.prefix)) == 0) return language.id;
    // Reached for "C", for an empty name and for unlisted languages such as "de_DE".
    return MAKELANGID(0x09, 1);
}

// Takes effect on the next query, as no result is cached.
void W32SetSystemLangId(LANGID id) { gTestId.store(id); }
