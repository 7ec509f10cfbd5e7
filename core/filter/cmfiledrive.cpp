// The driving of the store's own file reads: the load mode and the file's character set that the
// handlers read, and the guarded calls into the record stream that return what was raised as a
// code, with nothing shown.
#include "core/filter/cmfile_internal.h"
#include "core/filter/cmfilestream.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmaddr.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "resources/stringids.h"
#include "shell/base/vrdprefobject.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Both values outlast the read that set them: the mode is replaced when the next record run
// starts, the letter when the next header is checked.
uint8_t gLoadMode = 0;
uint8_t gCharSet = 0;

// Runs body with the error reports silenced and a savepoint; the raised code, or 0.
template <typename Body>
uint32_t Silent(Body&& body)
{
    // Declared outside the catch, so reports stay off until the error has been caught and its code
    // taken; the savepoint lies inside, so a failure there also comes back as a code.
    TKQuietSection quiet;
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        body();
    });
    return caught ? caught.code : 0;
}

// Merges two ways of failing: a raised code wins, otherwise the handler's answer counts. A
// handler's -1 means it stopped early, so it becomes 0.
uint32_t ReadRecords(TKcArchive* archive, CMLoadContext* context)
{
    CMLoadSetMode(context);
    int32_t rc = 0;
    if (uint32_t raised = Silent([&] { rc = CMFileStreamReadRecords(archive, context); })) return raised;
    return rc == -1 ? 0 : uint32_t(rc);
}

}  // namespace

uint32_t CMLoadSetMode(const CMLoadContext* context)
{
    gLoadMode = context->mode;
    return gLoadMode;
}

uint8_t CMFileSetCharSet(uint8_t letter)
{
    gCharSet = letter;
    return letter;
}
uint8_t CMFileCharSet() { return gCharSet; }

uint32_t CMFileOpenStream(const char* path, TKcArchive** out)
{
    *out = nullptr;
    // A null archive without a raised error means a missing file or an unsupported type; both give
    // the same code.
    if (uint32_t rc = Silent([&] { *out = CMFileStreamOpen(path); })) return rc;
    return *out ? 0 : uint32_t(kCMLinkErrNotFound);
}

uint32_t CMFileCloseStream(TKcArchive** archive)
{
    // The caller's pointer is cleared before the close, so even a close that raises leaves no
    // handle to use again.
    TKcArchive* a = *archive;
    *archive = nullptr;
    return Silent([a] { CMFileStreamClose(a); });
}

// The caller clears header first: a stream without a header record leaves it untouched, yet byte
// 16 is still taken as the letter. A native worksheet is left at its cells, ready for the record
// reads.
uint32_t CMFileCheckKind(TKcArchive* archive, uint32_t expected, uint8_t* header)
{
    uint32_t kind = 0, version = 0;
    if (uint32_t rc = Silent([&] {
            CMFileStreamReadHeader(archive, header, &kind, &version, 1);
            CMFileSetCharSet(header[16]);
        }))
        return rc;
    // A protected workbook reports kind 0, so it fails here whether 1 or 2 was expected.
    if (kind == expected) return 0;
    return expected == 1 ? uint32_t(kCMLinkErrNoCells) : uint32_t(kCMFileErrNotWorksheet);
}

uint32_t CMFileReadRecords(TKcArchive* archive, uint8_t mode, uint8_t combine)
{
    CMLoadContext context{};
    context.mode = mode;
    context.combine = combine;
    context.lastSheet = uint32_t(-1);
    return ReadRecords(archive, &context);
}

// Only the corners of the reference are copied. For a whole file the link reader passes sheets 0
// to 255, so targetSheet is 255.
uint32_t CMFileReadRange(TKcArchive* archive, const CMRefRecord* reference, int32_t targetSheet)
{
    CMLoadContext context{};
    context.mode = kCMLoadLinkValues;
    context.rangeFirst = reference->first;
    context.rangeLast = reference->last;
    context.lastSheet = uint32_t(targetSheet);
    return ReadRecords(archive, &context);
}

uint32_t CMFileFindWithDefaultExt(const char* path, char* out)
{
    if (CMFileFind(path, out)) return 0;
    const char* extension = VRDPreferences()->defaultExtension;
    const size_t n = std::strlen(path);
    // Only a final dot rules out the second try, so "a.b" is also tried with the extension added.
    // The sum counts path, dot and extension: 10 + 1 + 3 = 14 must stay below the room, which
    // leaves a byte for the terminator.
    if (!n || path[n - 1] == '.' || !*extension || n + 1 + std::strlen(extension) >= kCMLinkPathRoom)
        return kCMLinkErrNotFound;
    char withExtension[kCMLinkPathRoom];
    std::memcpy(withExtension, path, n);
    withExtension[n] = '.';
    std::strcpy(withExtension + n + 1, extension);
    return CMFileFind(withExtension, out) ? 0 : uint32_t(kCMLinkErrNotFound);
}

uint32_t CMFileNamePart(char* destination, const char* path, uint32_t part)
{
    // Part 0 is never parsed, so text that is no file name is copied too, if it fits.
    if (part == 0) {
        if (std::strlen(path) >= kCMLinkPathRoom) return 0;
        std::strcpy(destination, path);
        return 1;
    }
    char full[kCMLinkPathRoom], name[kCMLinkNameRoom], extension[kCMLinkNameRoom];
    // The parts as the path gives them: a name without an extension is not given the default one.
    if (part > 4 || !CMFileSplitPathAs(path, 0xA007, full, name, extension)) return 0;
    switch (part) {
    case 1:
        std::strcpy(destination, name);
        if (*extension) std::strcat(std::strcat(destination, "."), extension);
        return 1;
    case 2:
        std::strcpy(destination, name);
        return 1;
    case 3:
        // A missing extension is a failure here, while part 1 then gives just the name.
        if (!*extension) return 0;
        std::strcpy(destination, extension);
        return 1;
    // Only part 4 gets here, since 0 has returned and larger values were refused.
    default:
        std::strcpy(destination, full);
        return 1;
    }
}

uint32_t CMFileRefText(int32_t number, uint32_t, uint32_t delimiters, char* destination, uint32_t size)
{
    // With size 0, size - 1 below would wrap round and there would be no room for the terminator.
    if (!size) return 0;
    char name[kCMLinkPathRoom] = "?";
    if (number >= 0) {
        const CMStoreHooks* h = CMStoreGetHooks();
        // A failed lookup empties the name, replacing the "?" that -1 and -2 keep; delimiters are
        // still added around it.
        if (!h || !h->fileName || h->fileName(uint16_t(number), name, sizeof name) <= 0) name[0] = 0;
    } else if (number != -1 && number != -2 && !CMLinkName(name, int16_t(number))) {
        name[0] = 0;
    }
    std::string text = name;
    if (delimiters) {
        uint16_t n = 0;
        const char* open = TKLoadString(kStrQualifierOpen, &n);
        // Copied with its length at once, because the next load reuses n.
        std::string before = open ? std::string(open, n) : "";
        const char* close = TKLoadString(kStrQualifierClose, &n);
        text = before + text + (close ? std::string(close, n) : "");
    }
    // The terminator takes the place of the last character when the text does not fit.
    const size_t kept = std::min<size_t>(text.size(), size - 1);
    // With size 4, "abcdef" is stored as "abc" and 3 is returned.
    std::memcpy(destination, text.data(), kept);
    destination[kept] = 0;
    return uint32_t(kept);
}

void CMLinkOpenFileNumber(uint32_t, int16_t link, int32_t* file) { *file = CMLinkFileId(link); }

uint32_t CMFileReadStatus(const char* path, CMFileStamp* stamp)
{
    VRDFileInfo info{};
    uint32_t found = 0;
    if (uint32_t rc = Silent([&] { found = CMFileGetStatus(path, &info); })) return rc;
    if (!found) return kCMLinkErrNotFound;
    // The stamp is written only after both checks, so a failed call leaves the caller's earlier
    // one intact.
    stamp->size = info.sizeLow;
    std::memcpy(stamp->times, info.lastWrite, sizeof stamp->times);
    return 0;
}
