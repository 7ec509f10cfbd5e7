// The hyperlink record of buttons and ranges: its properties, record 929, and what a press
// runs. Web addresses go to the SYSTEM tool's default-browser launch; files go to the desktop's
// opener as one argument, never through a shell; programs and launchers are never started from
// a link, and a file from a document is opened only after the user agrees.
#include "shell/vrdhyperlink.h"

#include "framework/ids/ids.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdarchive.h"
#include "shell/vrddesktop.h"
#include "shell/vrdsystemtool.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkundo.h"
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
constexpr uint8_t kStringKind = 1;
constexpr intptr_t kNoAssociation = 31;

TKcString* Destination(VRDcHyperlink* link)
{
    if (!link->destination) {
        auto* made = new TKcDynString(0);
        TKUndoSaveWord(&link->destination, kTKUndoMode);
        link->destination = made;
    }
    return link->destination;
}

const char* TextOf(const VRDcHyperlink* link)
{
    return link->destination && link->destination->Text() ? link->destination->Text() : "";
}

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

VRDcHyperlink::VRDcHyperlink(TKcNRoot* holder) : owner(holder) {}

VRDcHyperlink::~VRDcHyperlink() { delete destination; }

void VRDHyperlinkSave(VRDcHyperlink* link, VRDcStreamArchive* archive)
{
    if (link->kind == kVRDLinkScript) return;
    if (archive->format < kVRDHyperlinkMinFormat) {
        archive->WarnOnce();
        return;
    }
    archive->BeginRecord(kVRDHyperlinkTag);
    const uint8_t kind[2] = {uint8_t(link->kind & 0xFF), uint8_t(link->kind >> 8)};
    TKArchivePutBytes(archive, kind, sizeof kind);
    TKArchiveSaveString(archive, Destination(link));
    archive->EndRecord();
}

void VRDHyperlinkLoad(VRDcHyperlink* link, VRDcStreamArchive* archive)
{
    uint16_t tag = 0;
    if (!archive->Peek(&tag, nullptr) || tag != kVRDHyperlinkTag) return;
    archive->BeginRecord(kVRDHyperlinkTag);
    uint8_t kind[2] = {};
    TKMemStreamRead(archive, kind, sizeof kind);
    auto* read = new TKcDynString(0);
    const TKCaught failed = TKCatch([&] { TKArchiveLoadString(archive, read); });
    if (failed) {
        delete read;
        TKThrow(failed.code);
    }
    archive->EndRecord();
    link->kind = uint16_t(kind[0] | kind[1] << 8);
    TKUndoSaveWord(&link->destination, kTKUndoMode);
    delete link->destination;
    link->destination = read;
}

TKcString* VRDHyperlinkSet(VRDcHyperlink* link, uint16_t kind, const char* text)
{
    link->kind = kind;
    TKcString* destination = Destination(link);
    const char* source = text ? text : "";
    TKStringSetText(destination, source, uint32_t(std::strlen(source) + 1), kStringKind);
    return destination;
}

void VRDHyperlinkDestinationAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode)
{
    TKcString* destination = Destination(link);
    if (mode == 16) {
        TKValueSetString(value, TextOf(link), 0);
        return;
    }
    const char* text = value && value->type == kTKValText && value->payload ? TKValueText(value) : "";
    TKStringSetText(destination, text, uint32_t(std::strlen(text) + 1), kStringKind);
}

void VRDHyperlinkTypeAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode)
{
    if (mode == 16) {
        TKValueSet(value, link->kind, kTKValShort);
        return;
    }
    const auto kind = uint16_t(value ? value->payload : 0);
    if (kind == link->kind) return;
    TKUndoSaveShort(&link->kind, kTKUndoMode);
    link->kind = kind;
    TKValue empty;
    TKValueInitRecord(&empty);
    TKValueSetString(&empty, "", 0);
    VRDHyperlinkDestinationAccess(link, &empty, 32);
    TKValueClear(&empty);
}

void VRDHyperlinkPressed(VRDcHyperlink*, uint32_t) {}

bool VRDIsWebPagePath(const char* text)
{
    const char* dot = text ? std::strrchr(text, '.') : nullptr;
    return dot && (strcasecmp(dot, ".htm") == 0 || strcasecmp(dot, ".html") == 0);
}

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
        const std::string destination = TextOf(link);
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
