// The FMEM object's operations: loaded files mapped to their documents, names and sheets through
// the services the cell engine registers, and the application's file index.
#include "shell/vrdfmemobject.h"

#include "shell/base/vrdfilename.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

constexpr uint32_t kNameBytes = 260;
constexpr uint32_t kStrMarkOpen = 0x0A06;
constexpr uint32_t kStrMarkClose = 0x0A07;
constexpr int16_t kLinkBit = int16_t(0x8000);

VRDFileName* DocumentName(int16_t file)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    TKcObject* document = services ? services->documentOfFile(file) : nullptr;
    return document ? VRDDocGetFileName(document) : nullptr;
}

int16_t FileOf(TKcObject* document)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    return services && document ? services->fileOfDocument(document) : -1;
}

uint32_t MarkLength(uint32_t id)
{
    const char* text = TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, nullptr);
    const auto length = uint32_t(text ? std::strlen(text) : 0);
    if (text) TKResourceRelease(text);
    return length;
}

void CopyText(const char* text, char* buffer, uint32_t size)
{
    std::strncpy(buffer, text ? text : "", size - 1);
    buffer[size - 1] = '\0';
}

}  // namespace

void FMEMcFMem::Iface::FileName(int16_t file, char* buffer)
{
    VRDFileName* name = DocumentName(file);
    std::strncpy(buffer, name ? VRDFileNameGetText(name) : "", kNameBytes);
    buffer[kNameBytes - 1] = '\0';
}

uint32_t FMEMcFMem::Iface::FormatFileName(int16_t spec, uint32_t form, bool decorate, char* buffer,
                                          uint32_t size)
{
    if (size == 0) return 0;
    buffer[0] = '\0';
    VRDFileName* name = nullptr;
    VRDFileName* owned = nullptr;
    if (spec & kLinkBit) {
        char stored[kFMEMNameRoom] = "";
        const FMEMFileServices* services = FMEMGetFileServices();
        if (services && services->linkName(spec, stored)) name = owned = VRDNewFileName(stored);
    } else {
        name = DocumentName(spec);
    }
    if (!name) return 0;
    // Room for the text and its NUL, less the marks around a decorated name.
    uint64_t available = size - 1u;
    if (decorate) {
        const uint64_t marks = MarkLength(kStrMarkOpen) + MarkLength(kStrMarkClose);
        available = available > marks ? available - marks : 0;
    }
    const char* text = VRDFileNameGetText(name);
    if (std::strlen(text) <= available) {
        if (decorate)
            name->DecoratedName(buffer, size, form);
        else if (form == 0)
            CopyText(text, buffer, size);
        else if (form == 1)
            CopyText(name->GetNameWithExtension(), buffer, size);
        else if (form == 2)
            CopyText(name->GetName(), buffer, size);
    }
    if (owned) VRDFileNameDelete(owned);
    return uint32_t(std::strlen(buffer));
}

void FMEMcFMem::Iface::SetFileMark(int16_t file, bool on)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    auto* document = dynamic_cast<VRDcCNVardle*>(services ? services->documentOfFile(file) : nullptr);
    if (!document || ((document->flags & kVRDDocFlagChanged) != 0) == on) return;
    TKUndoSaveLong(&document->flags, kTKUndoMode);
    if (on)
        document->flags |= kVRDDocFlagChanged;
    else
        document->flags &= ~kVRDDocFlagChanged;
}

uint16_t FMEMcFMem::Iface::FileSheetCount(int16_t file)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    return services ? uint16_t(services->sheetCount(file)) : 0;
}

int32_t FMEMcFMem::Iface::FileFirstSheet(int16_t file)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    return services ? services->firstSheet(file) : -1;
}

int16_t FMEMcFMem::Iface::CurrentFile()
{
    VRDcAppl* app = VRDGetApp();
    return app ? FileOf(TKAppGetActiveDocument(app)) : -1;
}

int16_t FMEMcFMem::Iface::NextFile(int16_t file)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    if (!services) return -1;
    return FileOfSheet(services->firstSheet(file) + services->sheetCount(file));
}

int16_t FMEMcFMem::Iface::FileOfSheet(int32_t sheet)
{
    const FMEMFileServices* services = FMEMGetFileServices();
    return services ? int16_t(services->fileOfSheet(sheet)) : -1;
}

int16_t FMEMcFMem::Iface::FileOfName(const char* name, int32_t* out)
{
    VRDcAppl* app = VRDGetApp();
    TKcNameIndexObj* index = app ? VRDAppGetFileIndex(app) : nullptr;
    TKcNRoot* found = index && name ? index->Find(name) : nullptr;
    if (!found) {
        *out = -1;
        return 0;
    }
    return FileOf(found);
}

uint16_t FMEMcFMem::Iface::FileCount()
{
    VRDcAppl* app = VRDGetApp();
    TKcNameIndexObj* index = app ? VRDAppGetFileIndex(app) : nullptr;
    return index ? uint16_t(VRDFileIndexCount(index, kVRDFileIterAll)) : 0;
}
