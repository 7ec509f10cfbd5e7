// What the formula engine reads of the store's files and sheets, and the check of a file name.
#include "core/cellmgr/cmref.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkmemory.h"

#include <cctype>
#include <cstring>

namespace {

// Answers sheet spans and sheet names from the store's file table and checks file names; the name
// search walks the global sheets that CMFileSheetRange reports.
constexpr uint32_t kSheetNameRoom = 16;

}  // namespace

uint32_t CMFileSheetRange(int16_t fileId, uint32_t* last)
{
    int32_t first = fileId >= 0 ? CMFileFirstSheet(uint32_t(fileId)) : -1;
    int32_t end = fileId >= 0 ? CMFileLastSheet(uint32_t(fileId)) : -1;
    // A negative id or a file without a valid span gets 0 to 255, so the caller can loop over the
    // result without a check.
    if (first < 0 || end < first) {
        *last = 255;
        return 0;
    }
    *last = uint32_t(end);
    return uint32_t(first);
}

int32_t CMSheetIndexByName(const char* name, uint32_t length, int16_t fileId)
{
    if (length == 0 || length >= kSheetNameRoom || fileId < 0) return -1;
    uint32_t last = 0;
    uint32_t first = CMFileSheetRange(fileId, &last);
    for (uint32_t s = first; s <= last; ++s) {
        // CMSheetName counts sheets within the file, hence the subtraction; the answer returned is
        // global again.
        const char* n = CMSheetName(s - first, uint32_t(fileId));
        if (!n || std::strlen(n) != length) continue;
        uint32_t i = 0;
        while (i < length && std::toupper(static_cast<unsigned char>(n[i])) ==
                                 std::toupper(static_cast<unsigned char>(name[i])))
            ++i;
        if (i == length) return int32_t(s);
    }
    return -1;
}

uint32_t CMFileNameCheck(char* out, uint32_t room, const char* name)
{
    size_t length = std::strlen(name);
    // room includes the ending NUL: room 8 takes at most 7 bytes. A refused name leaves out
    // untouched.
    if (length == 0 || length >= room) return kCMRefErrFileName;
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) < 32) return kCMRefErrFileName;
    std::memcpy(out, name, length + 1);
    return 0;
}
