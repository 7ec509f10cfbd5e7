// Any bytes as file names from outside (a command line, a dialog, a link in a file): the first
// two bytes are the parse flags, the rest up to three texts split at line ends: a name, a second
// name it is compared with and completed from, an extension. Every name the object builds
// stays within the path limit with its parts inside it, or is refused with the code of a
// name too long; a DOS path the file layer maps to a Linux path comes back to the same one.
#include "shell/base/vrdfilename.h"
#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdprefobject.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The build's language resources, two folders above the program's, whose texts the names show.
std::string BuildResources()
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../../resources";
}

// The refusals of a name that does not fit (as a path, as an extension).
constexpr uint32_t kPathTooLong = 0x8000C10F;
constexpr uint32_t kExtensionTooLong = 0x8000C10E;

void Require(bool condition)
{
    if (!condition) std::abort();
}

void CheckPart(const VRDFileName::Part& part, size_t length)
{
    if (part.present) Require(part.offset <= length && part.length <= length - part.offset);
}

void CheckName(VRDFileName& n)
{
    const size_t length = strnlen(n.fullPath, sizeof n.fullPath);
    Require(length <= kVRDPathMaxChars);
    Require(n.PathLength() == length);
    CheckPart(n.drive, length);
    CheckPart(n.directory, length);
    CheckPart(n.name, length);
    CheckPart(n.extension, length);
    char buffer[kVRDPathBuffer];
    Require(n.CopyPath(buffer, sizeof buffer) == length && std::strcmp(buffer, n.fullPath) == 0);
    // The texts made of its parts: each whole, or refused as too long, never cut.
    const TKCaught caught = TKCatch([&] {
        n.GetNameAndExtension(buffer, sizeof buffer);
        n.GetExtension(buffer, sizeof buffer);
        n.GetDrive(buffer, sizeof buffer);
        n.GetTitle(buffer, sizeof buffer);
        n.GetDisplayText(buffer, sizeof buffer);
        for (uint32_t kind = 0; kind < 3; ++kind) n.DecoratedName(buffer, sizeof buffer, kind);
        Require(std::strlen(n.GetDirectoryPath(true)) <= kVRDPathMaxChars);
        Require(std::strlen(n.GetNameWithExtension()) <= kVRDPathMaxChars);
    });
    Require(!caught || caught.code == kPathTooLong || caught.code == kExtensionTooLong);
    VRDFileName copy(n);
    Require(std::strcmp(copy.fullPath, n.fullPath) == 0 &&
            copy.Compare(&n, VRDFileNameCompareFlags(&n)) == 1);
}

// A step on a name: refused as too long, or the name still whole.
template <typename Step>
void Try(VRDFileName& n, Step&& step)
{
    const TKCaught caught = TKCatch(step);
    if (caught) Require(caught.code == kPathTooLong || caught.code == kExtensionTooLong);
    CheckName(n);
}

// A DOS path that maps to a Linux path maps back to a DOS path of the same Linux path.
void CheckConversion(const char* dos)
{
    std::string linux;
    if (!W32DosToLinux(dos, linux)) return;
    Require(!linux.empty() && linux[0] == '/');
    std::string again;
    Require(W32DosToLinux(W32LinuxToDos(linux).c_str(), again) && again == linux);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VRDPreferenceObject prefs = [] {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKSetErrorReportHook(TKQuietReportHook);
        VRDSetLanguageFolder(BuildResources());
        if (ScratchRoot().empty()) std::abort();
        W32SetDrive('D', ScratchRoot());
        VRDPreferenceObject p = *VRDPreferences();
        std::strcpy(p.workingFolder, "D:\\WORK");
        std::strcpy(p.currentWorkingFolder, "D:\\WORK\\NOW");
        std::strcpy(p.templateFolder, "D:\\TEMPLATES");
        return p;
    }();
    VRDSetPreferences(&prefs);
    if (size < 2 || size > 2048) return 0;
    // A temporary name is a file made on disk: not asked for by names from outside.
    const auto flags = uint16_t((data[0] | data[1] << 8) & ~kVRDParseTempFile);
    std::vector<std::string> texts;
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    for (size_t at = 0; texts.size() < 3;) {
        const size_t end = rest.find('\n', at);
        texts.push_back(rest.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    texts.resize(3);
    for (std::string& t : texts) t = t.c_str();  // a text ends at its first zero byte

    CheckConversion(texts[0].c_str());
    char title[16];
    VRDFileTitle(texts[0].c_str(), title, sizeof title);

    VRDFileName* name = nullptr;
    const TKCaught made = TKCatch([&] { name = new VRDFileName(texts[0].c_str(), 0, flags); });
    if (made) {
        Require(made.code == kPathTooLong || made.code == kExtensionTooLong);
        W32TakeMessageBoxCalls();
        W32TakeUnexpectedPrompts();
        return 0;
    }
    CheckName(*name);
    CheckConversion(name->fullPath);
    VRDFileName other(uint8_t(0));
    Try(other, [&] { other.SetPath(texts[1].c_str()); });
    VRDFileNameCompare(name, &other, VRDFileNameCompareFlags(&other));
    name->CompareFurther(&other);
    Try(*name, [&] { name->CompleteFromTemplate(texts[1].c_str(), flags); });
    Try(*name, [&] { name->AddExtension(texts[2].c_str()); });
    Try(*name, [&] { name->SetNameAndExtensionFrom(texts[2].c_str()); });
    Try(*name, [&] { name->SetDirectoryFrom(texts[1].c_str()); });
    Try(*name, [&] { name->SetExtension(nullptr); });
    Try(*name, [&] { name->SetKind(2); });
    char path[kVRDPathBuffer];
    std::strcpy(path, name->fullPath);
    const TKCaught appended = TKCatch([&] { VRDFileNameAppendText(path, texts[2].c_str()); });
    Require(appended ? appended.code == kPathTooLong && std::strcmp(path, name->fullPath) == 0
                     : std::strlen(path) <= kVRDPathMaxChars);
    name->Exists();
    name->IsReadOnly();
    delete name;
    // Without the language module a text of the shell is refused with a box; the boxes go.
    W32TakeMessageBoxCalls();
    W32TakeUnexpectedPrompts();
    return 0;
}
