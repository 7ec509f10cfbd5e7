// The path record: setting and reading its fields, lengths and kind.
#include "framework/kernel/tkpath.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <cstring>

namespace {

// Copies text into a field and clears the rest; refuses what does not fit whole.
void SetField(char* field, uint32_t size, const char* text, bool isName)
{
    const char* source = text ? text : "";
    size_t n = std::strlen(source);
    // The terminator must fit too, so the 256-byte name field takes at most 255 bytes of text. The
    // report raises before anything is copied, so a refused text leaves the old content in place.
    if (n >= size || (isName && std::strchr(source, '/')))
        TKReportError(kTKErrBadFileName, source, nullptr, nullptr, 0, 0);
    if (n) std::memcpy(field, source, n);
    // Since n is below size here, at least one byte is cleared and the field always ends with a
    // terminator.
    std::memset(field + n, 0, size - n);
}

bool SameField(const char* a, const char* b)
{
    int sign = 0;
    // A comparison that does not run to its end counts as different, even with sign still 0.
    return TKStrCompareByChar(a, -1, b, -1, &sign, 0, 1) == kTKTextDone && sign == 0;
}

}  // namespace

TKPathRecord::~TKPathRecord() { TKMemFree(altName); }

int TKPathRecord::CompleteFromTemplate(const TKPathRecord*) { return 1; }
char* TKPathRecord::GetBuffer() { return directory; }
void TKPathRecord::SetDirectoryFrom(const char* text) { SetField(directory, sizeof directory, text, false); }
char* TKPathRecord::GetName() { return name; }
void TKPathRecord::SetNameFrom(const char* text) { SetField(name, sizeof name, text, true); }
char* TKPathRecord::GetPath() { return fullPath; }
// Sets fullPath alone. Directory and name stay as they were, and TKPathBuildFull and TKPathCompare
// work from those two, not from this field.
void TKPathRecord::SetPath(const char* text) { SetField(fullPath, sizeof fullPath, text, false); }
uint8_t TKPathRecord::GetKind() { return kind; }
void TKPathRecord::SetKind(uint8_t value) { kind = value; }
uint32_t TKPathRecord::CopyPath(char* buffer, uint32_t size) { return TKPathBuildFull(this, buffer, size); }
int TKPathRecord::SameText(const TKPathRecord* other) { return TKPathCompare(this, other); }
// The length methods only read counts, which the setters above leave unchanged. With counts 2, 6,
// 4, 4 the name with extension is 8 long and the path 16.
uint32_t TKPathRecord::DriveLength() { return counts[0]; }
uint32_t TKPathRecord::ExtensionLength() { return counts[3]; }
uint32_t TKPathRecord::DirectoryLength() { return counts[1]; }
uint32_t TKPathRecord::NameAndExtensionLength() { return counts[2] + counts[3]; }
uint32_t TKPathRecord::NameLength() { return counts[2]; }
uint32_t TKPathRecord::PathLength() { return counts[0] + counts[1] + counts[2] + counts[3]; }
uint32_t TKPathRecord::ShortNameLength() { return PathLength(); }

uint32_t TKPathBuildFull(const TKPathRecord* record, char* buffer, uint32_t size)
{
    size_t dir = strnlen(record->directory, sizeof record->directory);
    size_t name = strnlen(record->name, sizeof record->name);
    // With directory "C:\DATA" (7) and name "BOOK.XLS" (8) a separator is added and total is 16.
    // An empty directory gets none, so the name stands alone.
    bool slash = dir != 0 && record->directory[dir - 1] != '\\';
    size_t total = dir + (slash ? 1 : 0) + name;
    // Checked before the first write. A total equal to size is refused as well, because the
    // terminator needs one more byte: a total of 16 needs a size of at least 17.
    if (total >= size) TKReportError(kTKErrBadFileName, record->name, nullptr, nullptr, 0, 0);
    if (dir) std::memcpy(buffer, record->directory, dir);
    if (slash) buffer[dir] = '\\';
    if (name) std::memcpy(buffer + dir + (slash ? 1 : 0), record->name, name);
    buffer[total] = '\0';
    // As the run-time's strupr: single bytes only, lead and trail bytes stay.
    for (size_t i = 0; i < total; ++i)
        if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = char(buffer[i] - 'a' + 'A');
    return uint32_t(total);
}

int TKPathCompare(const TKPathRecord* record, const TKPathRecord* other)
{
    // Kind, counts, fullPath and the alternate name take no part in the comparison.
    return SameField(record->directory, other->directory) && SameField(record->name, other->name) ? 1 : 0;
}

void TKPathSetAltName(TKPathRecord* record, const char* text)
{
    // The block is made once at its full size, reused by later calls and freed by the destructor.
    if (!record->altName)
        record->altName =
            static_cast<char*>(TKMemAlloc(kTKGeneralPool, kTKPathAltNameSize, kTKMemZeroFill, 0));
    // Longer text is cut here, not refused as in SetField: 300 bytes give n = 258, and the
    // terminator lands in the last byte of the block. Null stores an empty name.
    size_t n = text ? strnlen(text, kTKPathAltNameSize - 1) : 0;
    if (n) std::memcpy(record->altName, text, n);
    record->altName[n] = '\0';
}

const char* TKPathGetAltName(const TKPathRecord* record) { return record->altName ? record->altName : ""; }
