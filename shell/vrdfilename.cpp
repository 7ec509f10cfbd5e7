// File-name objects over the path record, in the Win32 layer's DOS paths.
#include "shell/vrdfilename.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32path.h"

#include <new>
#include <string>

namespace {

void FreeName(void* name) { VRDFileNameDtor(static_cast<VRDcFileName*>(name), 1); }

}  // namespace

const char* VRDcFileName::Text() { return GetPath(); }

bool VRDcFileName::Exists()
{
    DWORD attributes = GetFileAttributesA(GetPath());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool VRDcFileName::Equals(VRDcFileName* other) { return SameText(other) != 0; }

VRDcFileName* VRDNewFileName(const char* path)
{
    void* memory = TKMemAlloc(kTKGeneralPool, sizeof(VRDcFileName), 0, kTKCleanupNone);
    if (!memory) return nullptr;
    auto* name = ::new (memory) VRDcFileName;
    // A text the layer cannot read as a path keeps its own form and names no file.
    std::string full;
    if (!W32FullDosPath(path, full)) full = path;
    size_t split = full.find_last_of('\\');
    TKMarkScope scope;
    TKRegisterCleanup(name, FreeName, kTKCleanupOnError);
    name->SetPath(full.c_str());
    if (split == std::string::npos) {
        name->SetNameFrom(full.c_str());
    } else {
        // The root keeps its backslash: "C:\" and "NAME".
        name->SetDirectoryFrom(full.substr(0, split == 2 ? 3 : split).c_str());
        name->SetNameFrom(full.c_str() + split + 1);
    }
    return name;
}

void VRDFileNameDtor(VRDcFileName* name, uint32_t flags)
{
    if (!name) return;
    name->~VRDcFileName();
    if (flags & 1) TKMemFree(name);
}
