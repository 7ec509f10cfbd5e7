// File-name objects: parsing into parts, completion from the preferences' folders, unique
// names, extensions, comparison and the texts handed out.
#include "shell/base/vrdfilename.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32path.h"
#include "resources/stringids.h"
#include "shell/base/vrdapphooks.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdprefobject.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace {

// Keeps a file name as one text, fullPath, with its drive, directory, name and extension held as
// offsets and lengths into that text. Parse works on a second object: it fills in a missing drive
// or directory through CompleteFromTemplate, folds the steps, cuts the parts out from left to
// right and copies the result back at the end. Setters such as SetDriveFrom and AddExtension also
// go through CompleteFromTemplate, which joins own and template parts into a new text and splits
// it again. A text over the path limit is reported and thrown, not cut.
constexpr uint32_t kUniqueBaseText = 782;
// Number of base texts tried against the file index: the bare one, then those numbered 1 to 511.
// Number 512 is taken without asking, so the search in ParseName ends.
constexpr uint32_t kUniqueCandidates = 512;
constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kConvertTerminated = 0x0002;

[[noreturn]] void PathTooLong(uint32_t message = kVRDWarnPathTooLong)
{
    // Shown at error severity, which raises the error form of the message's code.
    TKReportError(message, nullptr, nullptr, nullptr, 0, kTKReportSetSeverity | (2 << 1));
    // Swaps the severity bits and keeps the rest: 0x4000C10F is thrown as 0x8000C10F, and
    // 0x4000C10E as 0x8000C10E. The throw also keeps the promise of noreturn if the report comes
    // back.
    TKThrow((message & 0x3FFFFFFF) | 0x80000000);
}

void CheckLength(size_t length, uint32_t message = kVRDWarnPathTooLong)
{
    // The closing zero is not counted, so a text of exactly the limit passes and one character
    // more is refused.
    if (length > kVRDPathMaxChars) PathTooLong(message);
}

// Into a caller's buffer; a text that does not fit is refused rather than cut.
void CopyOut(const std::string& text, char* buffer, uint32_t size)
{
    // A null buffer or a size of zero is a quiet no-op, so such a caller gets neither text nor
    // error.
    if (!buffer || !size) return;
    // The closing zero needs a place too: a buffer of 6 takes "F.Vyn", while one of 5 is refused.
    if (text.size() >= size) PathTooLong();
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

std::string ShellText(uint32_t id)
{
    uint16_t length = 0;
    // The text is copied before the resource is released, since the pointer must not be used
    // afterwards. A text that cannot be loaded comes back empty.
    const char* text = TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, &length);
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

// Equal by character in the interface code page, case ignored, as file names are. The lengths
// are bytes: the parts are compared as texts of their own, since a counted comparison counts
// characters, and a character of several bytes would carry it past a part's end.
bool SameChars(const char* a, size_t aLength, const char* b, size_t bLength)
{
    // Lengths are compared as bytes before any conversion, so two spellings of different byte
    // length count as different even if they differ only in case.
    if (aLength != bLength) return false;
    if (!aLength) return true;
    const std::string x(a, aLength), y(b, bLength);
    int sign = 0;
    return TKStrCompareByChar(x.c_str(), -1, y.c_str(), -1, &sign, 0, kInterfaceCodePage) == kTKTextDone &&
           sign == 0;
}

// The length test comes first so that no more of the text is read than it has. An empty part
// begins any text, which lets Parse mark an empty name as given.
bool BeginsWith(const char* text, size_t textLength, const char* part, size_t partLength)
{
    return partLength <= textLength && SameChars(text, partLength, part, partLength);
}

std::string FromPlatform(const char* text)
{
    // Leaves room for up to three bytes in the interface code page for each byte of a full path
    // buffer. A failed conversion gives an empty text, which the callers handle like an empty
    // path.
    char buffer[kVRDPathBuffer * 3];
    uint32_t size = sizeof buffer;
    if (TKCharConvert(text, -1, kPlatformCodePage, buffer, &size, kConvertTerminated, kInterfaceCodePage,
                      nullptr) != 0)
        return {};
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

// The current working folder wins while it is set; otherwise the general one is used. The pointer
// leads into the preferences themselves, so it must not outlive them.
const char* CurrentWorkingFolder()
{
    const VRDPreferenceObject* prefs = VRDPreferences();
    return prefs->currentWorkingFolder[0] ? prefs->currentWorkingFolder : prefs->workingFolder;
}

// The length of a path's drive: "\\\\server" up to its next backslash, or a letter and colon.
uint32_t DriveLengthOf(const char* path)
{
    // The share is left to the directory: "\\\\srv\\share\\F" has the drive "\\\\srv", length 5,
    // and its directory starts at the backslash after it. With no further backslash the whole text
    // is the drive.
    if (path[0] == '\\' && path[1] == '\\') {
        const char* next = std::strchr(path + 2, '\\');
        return uint32_t(next ? next - path : std::strlen(path));
    }
    // The cast matters: isalpha is undefined for the negative values a char of 128 or more may
    // have.
    return std::isalpha(uint8_t(path[0])) && path[1] == ':' ? 2 : 0;
}

// "." and ".." steps of a rooted directory folded; ".." at the root stays there.
std::string FoldSteps(const std::string& path, size_t from)
{
    // A path that is not rooted after its drive is returned unchanged, because a ".." in it may
    // lead above its first step.
    if (from >= path.size() || path[from] != '\\') return path;
    std::string out = path.substr(0, from + 1);
    size_t rootEnd = out.size();
    size_t i = from + 1;
    while (i < path.size()) {
        size_t slash = path.find('\\', i);
        // What follows the last backslash is the file's name and is copied as it stands, even if
        // it reads "..".
        if (slash == std::string::npos) {
            out.append(path, i, std::string::npos);
            break;
        }
        std::string step = path.substr(i, slash - i);
        if (step == ".") {
        } else if (step == "..") {
            // For "C:\\A\\..\\B\\F" the output grows to "C:\\A\\", the ".." cuts it back to
            // "C:\\", and the result is "C:\\B\\F". The search starts before the closing
            // backslash, or it would find that one and remove nothing.
            if (out.size() > rootEnd) {
                size_t cut = out.find_last_of('\\', out.size() - 2);
                out.resize(cut == std::string::npos || cut < rootEnd ? rootEnd : cut + 1);
            }
        } else {
            out.append(step).push_back('\\');
        }
        i = slash + 1;
    }
    return out;
}

}  // namespace

bool VRDFileTypeIn(VRDFileTypeGroup group, int32_t code)
{
    auto oneOf = [code](std::initializer_list<int32_t> codes) {
        for (int32_t c : codes)
            if (c == code) return true;
        return false;
    };
    // The first three groups are nested: each repeats the codes of the one before and adds its
    // own. A code added to Native must therefore be added to ContainerFile and OlderWorksheet as
    // well to keep this.
    switch (group) {
    case VRDFileTypeGroup::Native:
        return oneOf({1, 2, 3, 6, 36});
    case VRDFileTypeGroup::ContainerFile:
        return oneOf({1, 2, 3, 6, 36, 7});
    case VRDFileTypeGroup::OlderWorksheet:
        return oneOf({1, 2, 3, 6, 36, 7, 8, 10, 31, 32, 33, 35, 38, 43, 44});
    case VRDFileTypeGroup::FormattingCompanion:
        return oneOf({9, 11, 12, 34, 55});
    case VRDFileTypeGroup::ScriptOrAddin:
        return oneOf({4, 5, 47});
    case VRDFileTypeGroup::ExchangeWorkbook:
        return oneOf({16, 17, 18, 19, 20, 21});
    }
    return false;
}

int32_t VRDTypeCodeOfExtension(const char* text)
{
    struct Entry {
        const char* extension;
        int32_t code;
    };
    // clang-format off
    static const Entry kExtensions[] = {
        {"Vyn", 3}, {"WK4", 7}, {"WT4", 7}, {"WK3", 8}, {"FM3", 9}, {"FMB", 9}, {"FMT", 11},
        {"WK1", 10}, {"WKS", 31}, {"WR1", 33}, {"WRK", 35}, {"ALL", 12}, {"WG2", 32}, {"FMS", 34},
        {"KVS", 4}, {"KVO", 5}, {"AL3", 47}, {"WJ2", 43}, {"WJ3", 44}, {"FJ3", 55}, {"WD1", 38},
        {"VYA", 36}, {"VYM", 6}, {"TXT", 13}, {"PRN", 13}, {"CSV", 48}, {"DAT", 13}, {"OUT", 13},
        {"ASC", 13}, {"HTM", 22}, {"RTF", 13}, {"FLG", 13}, {"MAC", 13}, {"RES", 13}, {"RWK", 13},
        {"XLS", 17}, {"XLT", 17}, {"XLW", 21}, {"DB", 23}, {"DBF", 24}, {"WQ1", 45}, {"BMP", 25},
        {"CGM", 26}, {"PIC", 27}, {"WMF", 28}, {"GIF", 29}, {"JPG", 30}, {"JPEG", 30}, {"HTML", 22},
        {"HTML-WK", 22},
    };
    static const Entry kPrefixes[] = {{"XL", 17}, {"WB", 45}};
    // clang-format on
    size_t n = text ? std::strlen(text) : 0;
    if (!n) return kVRDTypeNone;
    // Whole extensions are tried before the two-letter prefixes, and the order decides the result:
    // "XLW" is 21 from the table, though the prefix "XL" would make it 17. "XLSX" is not in the
    // table and gets 17 by its prefix. Case does not matter.
    for (const Entry& e : kExtensions)
        if (SameChars(text, n, e.extension, std::strlen(e.extension))) return e.code;
    for (const Entry& e : kPrefixes)
        if (n >= 2 && SameChars(text, 2, e.extension, 2)) return e.code;
    return kVRDTypeNone;
}

VRDFileName::VRDFileName(uint8_t kind) { this->kind = kind; }

VRDFileName::VRDFileName(const char* text, uint8_t kind, uint16_t flags) { Parse(text, kind, flags); }

VRDFileName::VRDFileName(const char* folder, const char* file, uint8_t kind, uint16_t flags)
{
    std::string joined = folder ? folder : "";
    // The separator is added only to a folder that is not empty, so a null or empty folder leaves
    // the file's text relative instead of rooting it.
    if (!joined.empty() && joined.back() != '\\') joined.push_back('\\');
    joined += file ? file : "";
    CheckLength(joined.size());
    Parse(joined.c_str(), kind, flags);
}

VRDFileName::VRDFileName(const VRDFileName& other) : TKPathRecord() { CopyFrom(&other); }

void VRDFileName::Parse(const char* source, uint8_t newKind, uint16_t flags)
{
    const char* text = source ? source : "";
    size_t length = std::strlen(text);
    CheckLength(length);
    std::string path = text;
    // The closing backslash makes the last step part of the directory; without it "D:\\WORK" would
    // be read as a file named WORK. The length is checked again because this can add one character
    // to a text already at the limit.
    if ((flags & kVRDParseFolder) && !path.empty() && path.back() != '\\') path.push_back('\\');
    CheckLength(path.size());
    // A failure leaves the object as it was.
    VRDFileName work(newKind);
    work.typeCode = typeCode;
    // The order is fixed: each step starts where the part before it ends, and ParseDirectory folds
    // the path only after ParseDrive has completed it.
    work.Replace(path.c_str());
    work.ParseDrive(flags);
    work.ParseDirectory(flags);
    work.ParseName(flags);
    // What the text itself held of each part.
    const VRDFileName& w = work;
    // The given marks tell the caller's own parts from those filled in, by comparing the finished
    // path with the source text. VRDFileNameCompareFlags later turns them into compare flags.
    work.drive.given = w.drive.present && BeginsWith(text, length, w.Start(w.drive), w.drive.length);
    size_t at = work.drive.given ? w.drive.length : 0;
    work.directory.given = w.directory.present && at <= length &&
                           BeginsWith(text + at, length - at, w.Start(w.directory), w.directory.length);
    if (!work.drive.given && !work.directory.given) {
        work.name.given = 1;
    } else {
        // The name's offset counts from the start of the finished path, so a drive that was filled
        // in has to come off. "\\A\\F.Vyn" completed to "C:\\A\\F.Vyn" has its name at 5; less the
        // drive's 2 that is 3, where F stands in the source.
        size_t offset = w.name.offset - (!work.drive.given ? w.drive.length : 0);
        work.name.given =
            offset <= length && BeginsWith(text + offset, length - offset, w.Start(w.name), w.name.length);
    }
    // A unique name is the object's own, not the text's.
    if (flags & kVRDParseUnique) work.name.given = 0;
    if (newKind != 2) work.ParseExtension(flags);
    work.typeCode = work.extension.present ? work.LookupTypeCode() : kVRDTypeNone;
    CopyFrom(&work);
}

void VRDFileName::Replace(const char* text)
{
    size_t n = std::strlen(text);
    CheckLength(n);
    // Uses memmove because the text may lie in fullPath itself. The rest of the buffer is zeroed,
    // so nothing of a longer earlier path stays behind the new end.
    std::memmove(fullPath, text, n);
    std::memset(fullPath + n, 0, sizeof fullPath - n);
}

void VRDFileName::KeepCounts()
{
    counts[0] = drive.length;
    counts[1] = directory.length;
    counts[2] = name.length;
    counts[3] = extension.length;
}

void VRDFileName::ParseDrive(uint16_t flags)
{
    drive = directory = name = extension = {};
    rootOffset = 0;
    // A path with a drive is taken as it is, a rooted one lacks only its drive, and a relative one
    // lacks drive and directory. Of the caller's flags only the bits 0x6300 are passed on, apart
    // from the temporary file, for which all four parts come from the template.
    if (uint32_t length = DriveLengthOf(fullPath)) {
        drive = {0, length, 1, true};
    } else if (fullPath[0] == '\\') {
        CompleteFromTemplate(nullptr, uint16_t((flags & 0x6300) | 0x8001));
    } else {
        CompleteFromTemplate(nullptr,
                             uint16_t((flags & kVRDParseTempFile) ? 0x900F : (flags & 0x6300) | 0x8003));
    }
    KeepCounts();
}

void VRDFileName::ParseDirectory(uint16_t)
{
    // The path is whole here: fold its steps so that one file has one text.
    std::string folded = FoldSteps(fullPath, drive.length);
    Replace(folded.c_str());
    uint32_t start = drive.length;
    rootOffset = fullPath[start] == '\\' ? drive.length : 0;
    // The search starts after the drive so that the backslashes of a server name are not taken for
    // a directory. In "C:\\A\\F.Vyn" the directory is "\\A\\", offset 2 and length 3, with both
    // its backslashes.
    const char* last = std::strrchr(fullPath + start, '\\');
    directory = last ? Part{start, uint32_t(last - fullPath) - start + 1, 0, true} : Part{start, 0, 0, false};
    KeepCounts();
}

void VRDFileName::ParseName(uint16_t flags)
{
    uint32_t start = directory.present ? directory.offset + directory.length : drive.length;
    if (fullPath[start] == '\\') ++start;
    // The unique name replaces whatever name the text had; only its directory and extension are
    // kept.
    if (flags & kVRDParseUnique) {
        std::string path = fullPath;
        std::string head = path.substr(0, start);
        const char* dot = std::strrchr(fullPath + start, '.');
        std::string tail = dot ? std::string(dot) : std::string();
        // The index is asked about the name as it will finally be. If ParseExtension is going to
        // add the default extension, the probe already carries it, while the stored text does not,
        // or it would be added twice.
        std::string probeTail = tail;
        if (probeTail.empty() && (flags & kVRDParseExtension))
            probeTail = std::string(".") + VRDPreferences()->defaultExtension;
        std::string base = ShellText(kUniqueBaseText);
        const VRDAppHooks* app = VRDGetAppHooks();
        TKcNameIndexObj* index = app ? app->fileIndex() : nullptr;
        std::string chosen;
        for (uint32_t i = 0; i <= kUniqueCandidates && chosen.empty(); ++i) {
            std::string candidate = i ? base + std::to_string(i) : base;
            CheckLength(head.size() + candidate.size() + tail.size());
            std::string probe = head + candidate + probeTail;
            // Without an application there is no index to ask, and the bare base text is taken at
            // once.
            if (i == kUniqueCandidates || !index || index->IsNameFree(probe.c_str())) chosen = candidate;
        }
        Replace((head + chosen + tail).c_str());
    }
    const char* dot = std::strrchr(fullPath + start, '.');
    // The last dot ends the name, so "A.B.Vyn" is named "A.B". Kind 2 has no extension, and its
    // name keeps all its dots. The name is marked present even when it is empty, as for a folder.
    uint32_t end = dot && kind != 2 ? uint32_t(dot - fullPath) : uint32_t(std::strlen(fullPath));
    name = {start, end - start, 0, true};
    KeepCounts();
}

void VRDFileName::ParseExtension(uint16_t flags)
{
    uint32_t start = name.offset + name.length;
    bool exists = false;
    // A dot counts only if a real character follows it. An extension found anywhere in the name
    // keeps the default one from being added.
    for (const char* p = std::strchr(fullPath + name.offset, '.'); p; p = std::strchr(p + 1, '.'))
        if (p[1] && p[1] != '\\' && p[1] != '.') exists = true;
    // A folder has no name to give the default extension to.
    if (!exists && (flags & kVRDParseExtension) && name.length) {
        std::string path = std::string(fullPath) + "." + VRDPreferences()->defaultExtension;
        Replace(path.c_str());
    }
    const char* dot = std::strrchr(fullPath + name.offset, '.');
    // The last dot must stand right at the end of the name ParseName measured; otherwise the two
    // parts would overlap or leave a gap.
    if (dot && uint32_t(dot - fullPath) == start && dot[1]) {
        uint32_t offset = start + 1;
        extension = {offset, uint32_t(std::strlen(fullPath)) - offset, 1, true};
    } else {
        extension = {};
    }
    KeepCounts();
}

// Builds a new text in which each part named by the low four flag bits comes from the pattern and
// each other part from the object. A part asked for but absent in the pattern ends up empty. The
// text is built aside and its length checked before fullPath changes. typeCode is not refreshed
// here; SetExtension and AddExtension look it up afterwards.
int VRDFileName::CompleteFromTemplate(const char* templateText, uint16_t flags)
{
    VRDFileName pattern(kind);
    const VRDPreferenceObject* prefs = VRDPreferences();
    // The first source flag that matches wins, and templateText is used only if none is set. A
    // pattern without a drive calls this method again from its own Parse, with the bits 0x6300 of
    // the constant given there, so that constant must not lead back to the same relative folder.
    if (flags & kVRDParseTempFile) {
        char buffer[kVRDPathBuffer] = {};
        if (TKGetTempFileName(buffer)) TKReportError(kVRDErrNoTempName, nullptr, nullptr, nullptr, 0, 0);
        pattern.Parse(FromPlatform(buffer).c_str(), kind, 0xA00F);
    } else if (flags & kVRDParseWorkingFolder) {
        pattern.Parse(CurrentWorkingFolder(), kind, 0xC02F);
    } else if (flags & kVRDParseAddinFolder) {
        pattern.Parse(prefs->addinFolder, kind, 0xC02F);
    } else if (flags & kVRDParseTemplateFolder) {
        pattern.Parse(prefs->templateFolder[0] ? prefs->templateFolder : CurrentWorkingFolder(), kind,
                      0xC02F);
    } else if (flags & kVRDParseCurrentDir) {
        char buffer[kVRDPathBuffer] = {};
        TKGetCurrentDirectory(buffer);
        std::string current = FromPlatform(buffer);
        if (current.empty() || current.back() != '\\') current.push_back('\\');
        // The current directory is absolute; it never needs completing itself.
        pattern.Replace(current.c_str());
        pattern.Split();
    } else if (templateText && *templateText) {
        pattern.Parse(templateText, kind, 0xA00F);
    }
    auto text = [](const VRDFileName& from, const Part& part) {
        return part.present ? std::string(from.Start(part), part.length) : std::string();
    };
    // The own parts as the text stands (a relative directory is kept after the template's).
    VRDFileName own(kind);
    // The own text is cut up by hand, not with Parse, because Parse would complete it and so call
    // back into this method.
    own.Replace(fullPath);
    uint32_t driveLength = DriveLengthOf(own.fullPath);
    bool relative = !driveLength && own.fullPath[0] != '\\';
    {
        const char* last = std::strrchr(own.fullPath, '\\');
        own.drive = {0, driveLength, 0, driveLength != 0};
        uint32_t dirEnd = last && uint32_t(last - own.fullPath) >= driveLength
                              ? uint32_t(last - own.fullPath) + 1
                              : driveLength;
        own.directory = {driveLength, dirEnd - driveLength, 0, dirEnd > driveLength};
        const char* dot = std::strrchr(own.fullPath + dirEnd, '.');
        uint32_t nameEnd = dot ? uint32_t(dot - own.fullPath) : uint32_t(std::strlen(own.fullPath));
        own.name = {dirEnd, nameEnd - dirEnd, 0, true};
        own.extension = dot && dot[1] ? Part{nameEnd + 1, uint32_t(std::strlen(dot + 1)), 0, true} : Part{};
    }
    std::string built = (flags & kVRDParseDrive) ? text(pattern, pattern.drive) : text(own, own.drive);
    if (flags & kVRDParseDirectory) {
        built += text(pattern, pattern.directory);
        // A relative directory goes below the pattern's: "SUB\\F.Vyn" with "D:\\WORK\\" gives
        // "D:\\WORK\\SUB\\F.Vyn". A rooted one, or one behind a drive, is replaced.
        if (relative) built += text(own, own.directory);
    } else {
        built += text(own, own.directory);
    }
    built += (flags & kVRDParseName) ? text(pattern, pattern.name) : text(own, own.name);
    std::string ext =
        (flags & kVRDParseExtension) ? text(pattern, pattern.extension) : text(own, own.extension);
    // The parts hold no dot, so it is put back here, and only before an extension that is not
    // empty.
    if (!ext.empty()) built += "." + ext;
    CheckLength(built.size());
    Replace(built.c_str());
    Split();
    return 1;
}

void VRDFileName::Split()
{
    // The parts as the text stands; what is missing stays missing.
    drive = directory = name = extension = {};
    if (uint32_t length = DriveLengthOf(fullPath)) drive = {0, length, 1, true};
    ParseDirectory(0);
    ParseName(0);
    if (kind != 2) ParseExtension(0);
    KeepCounts();
}

void VRDFileName::SetDirectoryFrom(const char* text)
{
    std::string folder = text ? text : "";
    // Without the closing backslash the last folder would be parsed as the name and lost, since
    // only drive and directory are taken from the text. A null or empty text means the root.
    if (folder.empty() || folder.back() != '\\') folder.push_back('\\');
    CompleteFromTemplate(folder.c_str(), 0x8003);
}

// Works like SetDirectoryFrom, except that the object keeps its own drive even if the text names
// another.
void VRDFileName::SetDirectoryPartFrom(const char* text)
{
    std::string folder = text ? text : "";
    if (folder.empty() || folder.back() != '\\') folder.push_back('\\');
    CompleteFromTemplate(folder.c_str(), 0x8002);
}

void VRDFileName::SetDriveFrom(const char* text) { CompleteFromTemplate(text, 0x8001); }

void VRDFileName::SetNameFrom(const char* text) { CompleteFromTemplate(text, 0x8004); }

void VRDFileName::SetNameAndExtensionFrom(const char* text) { CompleteFromTemplate(text, 0x800C); }

void VRDFileName::SetPath(const char* text) { Parse(text, kind, kVRDParseAll); }

void VRDFileName::SetKind(uint8_t value)
{
    kind = value;
    if (value == 2) SetExtension(nullptr);
}

char* VRDFileName::GetName()
{
    std::string text = name.present ? std::string(Start(name), name.length) : std::string();
    // The member name hides the base's character array of the same name, hence the qualification.
    // GetNameWithExtension writes to the same array, so the returned text lasts only until the
    // next call of either.
    CopyOut(text, TKPathRecord::name, sizeof TKPathRecord::name);
    return TKPathRecord::name;
}

char* VRDFileName::GetNameWithExtension()
{
    std::string text = name.present ? std::string(Start(name), name.length) : std::string();
    if (extension.present) text += "." + std::string(Start(extension), extension.length);
    CopyOut(text, TKPathRecord::name, sizeof TKPathRecord::name);
    return TKPathRecord::name;
}

uint32_t VRDFileName::CopyPath(char* buffer, uint32_t size)
{
    CopyOut(fullPath, buffer, size);
    // The length is returned even when there is no buffer, so a caller can ask for it first.
    return uint32_t(std::strlen(fullPath));
}

uint32_t VRDFileName::GetExtension(char* buffer, uint32_t size)
{
    CopyOut(extension.present ? std::string(Start(extension), extension.length) : std::string(), buffer,
            size);
    return extension.present ? 0 : 2;
}

uint32_t VRDFileName::GetDrive(char* buffer, uint32_t size)
{
    CopyOut(drive.present ? std::string(Start(drive), drive.length) : std::string(), buffer, size);
    return drive.present ? 0 : 1;
}

void VRDFileName::GetNameAndExtension(char* buffer, uint32_t size)
{
    // Copies from the start of the name to the end of the path, so the extension and its dot come
    // along without being joined.
    CopyOut(name.present ? std::string(Start(name)) : std::string(), buffer, size);
}

char* VRDFileName::GetDirectoryPath(bool keepSeparator)
{
    // Drive and directory lie side by side at the start of the path, so their lengths added give
    // the prefix. Without the separator "D:\\WORK\\" becomes "D:\\WORK", but a lone "\\" stays.
    std::string text = std::string(fullPath, drive.length + directory.length);
    if (!keepSeparator && text.size() > 1 && text.back() == '\\') text.pop_back();
    CopyOut(text, TKPathRecord::directory, sizeof TKPathRecord::directory);
    return TKPathRecord::directory;
}

char* VRDFileName::GetDirectory()
{
    CopyOut(std::string(Start(directory), directory.length), TKPathRecord::directory,
            sizeof TKPathRecord::directory);
    return TKPathRecord::directory;
}

char* VRDFileName::CopyNameTo(char* buffer, uint32_t size)
{
    if (!buffer) return nullptr;
    CopyOut(std::string(Start(name), name.length), buffer, size);
    return buffer;
}

uint32_t VRDFileName::NameAndExtensionLength() { return name.length + extension.length + 1; }

uint32_t VRDFileName::PathLength() { return uint32_t(std::strlen(fullPath)); }

// Parts are offsets, not pointers, so they hold in the copy as they are. Parse delivers its result
// through this method, so a field added to the class must be copied here or it is lost on every
// parse.
void VRDFileName::CopyFrom(const VRDFileName* other)
{
    std::memcpy(TKPathRecord::directory, other->TKPathRecord::directory, sizeof TKPathRecord::directory);
    std::memcpy(TKPathRecord::name, other->TKPathRecord::name, sizeof TKPathRecord::name);
    std::memcpy(fullPath, other->fullPath, sizeof fullPath);
    std::memcpy(counts, other->counts, sizeof counts);
    kind = other->kind;
    drive = other->drive;
    directory = other->directory;
    name = other->name;
    extension = other->extension;
    rootOffset = other->rootOffset;
    typeCode = other->typeCode;
}

int32_t VRDFileName::LookupTypeCode()
{
    return extension.present ? VRDTypeCodeOfExtension(std::string(Start(extension), extension.length).c_str())
                             : kVRDTypeNone;
}

void VRDFileName::SetExtension(const char* text)
{
    if (!text) {
        // The extension is the last part, so cutting the text at its first character leaves the
        // offsets of the other parts right and no new split is needed.
        if (extension.present) fullPath[extension.offset] = '\0';
        std::memset(fullPath + std::strlen(fullPath), 0, sizeof fullPath - std::strlen(fullPath));
        extension = {};
        KeepCounts();
        return;
    }
    const char* dot = std::strrchr(text, '.');
    // Only what follows the last dot is used: "WK4" and "F.WK4" both become the pattern ".WK4".
    std::string pattern = dot ? std::string(dot) : "." + std::string(text);
    CompleteFromTemplate(pattern.c_str(), 0x8008);
    typeCode = LookupTypeCode();
}

int32_t VRDFileName::AddExtension(const char* text)
{
    std::string path = fullPath;
    std::string added = text ? text : "";
    // Checked here with its own message, before the general length check can refuse the text as a
    // path. The one added is the dot.
    CheckLength(path.size() + added.size() + 1, kVRDWarnExtensionTooLong);
    // A name ending in a dot gets a second one: its own dot belongs to the name.
    if (!path.empty()) path.push_back('.');
    path += added;
    // The object's old extension becomes part of its name: "C:\\A\\F.Vyn" with "WK4" added has the
    // name "F.Vyn", the extension "WK4" and type code 7.
    CompleteFromTemplate(path.c_str(), 0x800C);
    typeCode = LookupTypeCode();
    return typeCode;
}

int VRDFileName::Compare(const VRDFileName* other, uint32_t flags)
{
    // A placeholder on either side is compared by name alone, if the name was asked for or no
    // flags were given.
    if (IsPlaceholder() || other->typeCode == kVRDTypePlaceholder)
        if (flags == 0 || (flags & 4)) flags = 4;
    if (flags & 0x10) flags = VRDFileNameCompareFlags(other);
    if (flags == 0 || (flags & 8)) {
        // A name without extension matches one with the default extension.
        if (extension.present != other->extension.present) {
            const VRDFileName* with = extension.present ? this : other;
            const char* defaultExtension = VRDPreferences()->defaultExtension;
            if (SameChars(with->Start(with->extension), with->extension.length, defaultExtension,
                          std::strlen(defaultExtension))) {
                if (flags == 8) return 1;
                // The extension is settled, so its bit goes and the other parts are still
                // compared. With the default "Vyn" and flags 0, "C:\\A\\F" and "C:\\A\\F.Vyn" are
                // compared under 7, drive, directory and name, and match.
                flags = flags == 0 ? 7 : flags & ~8u;
            }
        }
    }
    if (!flags) {
        if (SameChars(fullPath, std::strlen(fullPath), other->fullPath, std::strlen(other->fullPath)))
            return 1;
        return CompareFurther(other);
    }
    // The order of this table is the meaning of the flags: bit 1 drive, 2 directory, 4 name, 8
    // extension, the same as VRDFileNameCompareFlags builds.
    const Part VRDFileName::*parts[] = {&VRDFileName::drive, &VRDFileName::directory, &VRDFileName::name,
                                        &VRDFileName::extension};
    for (int i = 0; i < 4; ++i) {
        if (!(flags & (1u << i))) continue;
        const Part& a = this->*parts[i];
        const Part& b = other->*parts[i];
        if (!SameChars(Start(a), a.length, other->Start(b), b.length)) return 0;
    }
    return 1;
}

void VRDFileName::GetDisplayText(char* buffer, uint32_t size)
{
    VRDFileName place(CurrentWorkingFolder(), "", 0, kVRDParseAll);
    place.SetExtension(VRDPreferences()->defaultExtension);
    bool samePlace = Compare(&place, 3) != 0;
    // The presence test is needed because Compare treats a missing extension as the default one,
    // and a file without one would then be shown like a file that has it.
    bool defaultExtension = extension.present && Compare(&place, 8) != 0;
    // Under the default extension the title leaves the extension out.
    std::string title = name.present ? std::string(Start(name), name.length) : std::string();
    // With the working folder D:\\WORK and the default "Vyn", "D:\\WORK\\F.Vyn" shows as "F",
    // "D:\\WORK\\F.WK4" as "F.WK4" and "D:\\A\\F.Vyn" as "D:\\A\\F". Anything else shows its full
    // path.
    if (samePlace && defaultExtension)
        CopyOut(title, buffer, size);
    else if (samePlace)
        GetNameAndExtension(buffer, size);
    else if (defaultExtension)
        CopyOut(std::string(fullPath, drive.length + directory.length) + title, buffer, size);
    else
        CopyOut(fullPath, buffer, size);
}

void VRDFileName::DecoratedName(char* buffer, uint32_t size, uint32_t decoration)
{
    std::string middle;
    if (decoration == 1)
        middle = std::string(Start(name), name.length);
    else if (decoration == 0 || decoration == 2)
        middle = fullPath;
    else
        return CopyOut("", buffer, size);
    std::string text = ShellText(kStrQualifierOpen) + middle + ShellText(kStrQualifierClose);
    // The marks count towards the path limit, so a path that fits by itself can be refused here,
    // however large the buffer.
    CheckLength(text.size());
    CopyOut(text, buffer, size);
}

uint32_t VRDFileName::GetTitle(char* buffer, uint32_t size) { return VRDFileTitle(fullPath, buffer, size); }

uint32_t VRDFileTitle(const char* path, char* buffer, uint32_t size)
{
    const char* component = path;
    for (const char* p = path; *p; ++p) {
        // Unsigned, so that bytes of 128 and more, as in accented letters, are not taken for
        // control characters.
        uint8_t c = uint8_t(*p);
        if (c < 32) return 0xFFFC;
        if (c == '*' || c == '?' || c == '[' || c == ']') return 0xFFFE;
        if (c == '/' || c == ':' || c == '\\') component = p + 1;
    }
    size_t length = std::strlen(component);
    if (!length) return 0xFFFD;
    // Returns the size needed, closing zero included: "C:\\A\\F.Vyn" with a buffer of 4 gives 6.
    // Zero is tested first because size - 1 would wrap around.
    if (!buffer || size == 0 || size - 1 < length) return uint32_t(length + 1);
    std::memset(buffer, 0, size);
    std::memcpy(buffer, component, length);
    return 0;
}

VRDFileName* VRDNewFileName(const char* text)
{
    void* memory = TKMemAlloc(kTKObjectsPool, sizeof(VRDFileName), 0, kTKCleanupNone);
    if (!memory) return nullptr;
    auto* name = ::new (memory) VRDFileName(0);
    TKMarkScope scope;
    // Registered before SetPath, which throws on a text that is too long, and after the
    // constructor, because the cleanup runs the destructor. On success the object is the caller's,
    // to be released with VRDFileNameDelete.
    TKRegisterCleanup(name, VRDFileNameDelete, kTKCleanupOnError);
    name->SetPath(text);
    return name;
}

void VRDFileNameDtor(VRDFileName* name, uint32_t flags)
{
    if (!name) return;
    name->~VRDFileName();
    // Bit 1 also frees the memory, which must then have come from TKMemAlloc; without it the
    // storage stays with the caller.
    if (flags & 1) TKMemFree(name);
}

void VRDFileNameDelete(void* name) { VRDFileNameDtor(static_cast<VRDFileName*>(name), 1); }

int32_t VRDFileNameAddExtension(VRDFileName* name, const char* extension)
{
    return name->AddExtension(extension);
}

void VRDFileNameSetName(VRDFileName* name, const char* text) { name->SetNameFrom(text); }

char* VRDFileNameGetNameExt(VRDFileName* name) { return name->GetNameWithExtension(); }

uint32_t VRDFileNameParts(const VRDFileName* name)
{
    // The name needs a length as well, since parsing marks even a folder's empty name as present:
    // "C:\\A\\" gives 3.
    return (name->drive.present ? 1u : 0) | (name->directory.present ? 2u : 0) |
           (name->name.present && name->name.length ? 4u : 0) | (name->extension.present ? 8u : 0);
}

uint32_t VRDFileNameCompareFlags(const VRDFileName* name)
{
    // Drive, directory and name count only if the source text held them, so a bare "F.Vyn" is
    // matched by name and extension in any folder. The extension counts even when it is the
    // default one filled in.
    return (name->drive.given ? 1u : 0) | (name->directory.given ? 2u : 0) | (name->name.given ? 4u : 0) |
           (name->extension.present ? 8u : 0);
}

int VRDFileNameCompare(VRDFileName* name, const VRDFileName* other, uint32_t flags)
{
    return name->Compare(other, flags);
}

const char* VRDFileNameGetText(VRDFileName* name) { return name->GetPath(); }

void VRDFileNameAppendText(char* buffer, const char* text)
{
    size_t have = std::strlen(buffer);
    size_t more = text ? std::strlen(text) : 0;
    // Checked before anything is written, so a refused text leaves the buffer as it was. The
    // buffer must have room for a path of full length and its closing zero.
    CheckLength(have + more);
    if (more) std::memcpy(buffer + have, text, more + 1);
}

bool VRDFormatChoiceFits(const VRDFileName* name, uint32_t choice)
{
    if (TKIsNativeFileType(name)) return choice >= 1 && choice <= 3;
    // The group also holds the codes 20 and 21, but only 16 to 19 are accepted as a choice.
    return VRDFileTypeIn(VRDFileTypeGroup::ExchangeWorkbook, name->typeCode) && choice >= 16 && choice <= 19;
}

bool TKIsNativeFileType(const VRDFileName* name)
{
    return VRDFileTypeIn(VRDFileTypeGroup::Native, name->typeCode);
}

bool VRDIsCompoundTypeCode(const VRDFileName* name)
{
    int32_t code = name->typeCode;
    // Not a range: 19 and 21 are in the ExchangeWorkbook group but are left out here.
    return code == 16 || code == 17 || code == 18 || code == 20;
}
