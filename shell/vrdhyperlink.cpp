// What a press of a button's, a picture's or a range's hyperlink runs, and its record in the
// container file's archive. Web addresses go to the SYSTEM tool's default-browser launch; files go to the desktop's
// opener as one argument, never through a shell; programs and launchers are never started from
// a link, and a file from a document is opened only after the user agrees.
#include "shell/vrdhyperlink.h"

#include "framework/ids/ids.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdarchive.h"
#include "shell/vrddesktop.h"
#include "shell/vrdsystemtool.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/windows/tkwmsgbox.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32shell.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

constexpr uint16_t kFileParse = 0xA007;
constexpr uint32_t kSystemPathBytes = 781;
constexpr TKCodePage kCellCodePage = 1;
constexpr TKCodePage kSystemCodePage = 2;
constexpr intptr_t kNoAssociation = 31;

bool Agreed(const char* what)
{
    return TKMessageBox(kVRDAskOpenFile, 0, kTKBoxYesNo, what, nullptr, nullptr, 0, 0, kTKIconQuestion) ==
           kTKResultYes;
}

// A web address goes to the default-browser launch of %System, which opens web and mail
// addresses, asks before a file and refuses any other scheme.
void OpenWebAddress(const char* address)
{
    SYSTEMWithSystemPart([&](VRDSystemIface* part) { part->LaunchDefaultBrowser(address); });
}

// A program or a launcher the opener would run.
bool IsProgram(const char* path)
{
    std::string linuxPath;
    struct stat st {};
    if (W32DosToLinux(path, linuxPath) && stat(linuxPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        return true;
    const char* dot = std::strrchr(path, '.');
    return dot && strcasecmp(dot, ".desktop") == 0;
}

void OpenFile(const char* destination)
{
    VRDFileName name(destination, 0, kFileParse);
    char path[kSystemPathBytes * 3] = {};
    name.CopyPath(path, sizeof path);
    char converted[kSystemPathBytes] = {};
    uint32_t length = sizeof converted - 1;
    if (TKCharConvert(path, -1, kCellCodePage, converted, &length, 0, kSystemCodePage, nullptr)) {
        TKReportError(kVRDWarnCannotOpen, destination, nullptr, nullptr, 0, 0);
        return;
    }
    if (IsProgram(converted)) {
        TKReportError(kVRDWarnProgramRefused, destination, nullptr, nullptr, 0, 0);
        return;
    }
    if (!Agreed(destination)) return;
    VRDReportShellError(intptr_t(ShellExecuteA(0, "open", converted, nullptr, nullptr, SW_SHOWNORMAL)));
}

// The object the destination names, from the owner up to the desktop: gone to and selected
// from the view data that shows it.
void GoToObject(VRDcHyperlink* link, const char* destination)
{
    TKcViewData* view = nullptr;
    TKcObject* found = *destination ? VRDFindDocumentByName(link->owner, destination, &view) : nullptr;
    if (!found) {
        TKReportError(kVRDErrNoSuchObject, destination, nullptr, nullptr, 0, 0);
        return;
    }
    const auto source = reinterpret_cast<uintptr_t>(view);
    TKExecuteCommand(found, nullptr, kTKCmdGoto, nullptr, 0, 1, source);
    TKExecuteCommand(found, nullptr, kTKCmdSelect, nullptr, 0, 1, source);
}

bool HasListeners(TKcNRoot* owner)
{
    auto* link = owner ? static_cast<TKcLinkIface*>(owner->CastTo(kTKTraitLinkIface)) : nullptr;
    return link && !link->links.Empty();
}

}  // namespace

void VRDHyperlinkSave(VRDcHyperlink* link, VRDcStreamArchive* archive)
{
    if (!VRDHyperlinkSave(link, archive, archive->format)) archive->WarnOnce();
}

void VRDHyperlinkPressed(VRDcHyperlink*, uint32_t) {}

intptr_t VRDReportShellError(intptr_t result)
{
    if (result > 32) return result;
    TKReportError(result == kNoAssociation ? kVRDErrNoProgram : kVRDWarnCannotOpen, nullptr, nullptr, nullptr,
                  0, 0);
    return -1;
}

void VRDHyperlinkPress(VRDcHyperlink* link)
{
    uint16_t kind = link->kind;
    if (kind == kVRDLinkScript || kind == kVRDLinkScriptToo) {
        if (HasListeners(link->owner))
            new (kTKAllocTracked, kTKGeneralPool) VRDcButtonPressTask(link->owner, 0);
    } else {
        const std::string destination = VRDHyperlinkText(link);
        if (kind == kVRDLinkFile && VRDIsWebPagePath(destination.c_str())) kind = kVRDLinkWeb;
        if (kind == kVRDLinkWeb) {
            OpenWebAddress(destination.c_str());
        } else if (kind == kVRDLinkFile && !destination.empty()) {
            OpenFile(destination.c_str());
        } else if (kind == kVRDLinkFile) {
            TKReportError(kVRDWarnCannotOpen, nullptr, nullptr, nullptr, 0, 0);
        } else if (kind == kVRDLinkObject) {
            GoToObject(link, destination.c_str());
        }
    }
    VRDHyperlinkPressed(link, 1);
}

VRDcButtonPressTask::VRDcButtonPressTask(TKcObject* object, uint16_t mode)
    : TKcTask("Button Press", nullptr, 0, 0, kTKTaskOneShot | kTKTaskReady, kTKModeBase)
{
    pressed.object = static_cast<TKcSafeObj*>(object);
    TKPtrAttach(&pressed);
    TKConstructed(this, mode);
}

VRDcButtonPressTask::~VRDcButtonPressTask() { TKPtrHolderDtor(&pressed, 0); }

void VRDcButtonPressTask::Run()
{
    auto* object = static_cast<TKcObject*>(pressed.object);
    auto* link = object ? static_cast<TKcLinkIface*>(object->CastTo(kTKTraitLinkIface)) : nullptr;
    if (link) link->PostNotice(kCEEventFirstCell, 0);
}
