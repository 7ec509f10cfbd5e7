// The file services of the window framework's ZintMaster list dialog: the names of ZintMaster
// files in a directory as file-name objects build them, and their document properties.
#include "shell/base/vrdfilename.h"
#include "shell/vrdpropset.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

namespace {

constexpr int32_t kZintMasterType = 6;

bool Path(const char* directory, const char* name, const char* extension, char* out, uint32_t size)
{
    if (!out || !size) return false;
    out[0] = '\0';
    bool made = false;
    TKQuietSection quiet;
    TKCatch([&] {
        VRDFileName file(directory, name, 0, kVRDParseAll);
        if (extension) file.SetExtension(extension);
        made = file.CopyPath(out, size) < size;
    });
    if (!made) out[0] = '\0';
    return made;
}

bool Property(const char* directory, const char* name, uint16_t number, char* buffer, uint32_t size)
{
    if (!buffer || !size) return false;
    buffer[0] = '\0';
    uint32_t read = 0;
    TKQuietSection quiet;
    TKCatch([&] {
        VRDFileName file(directory, name, 0, kVRDParseAll);
        file.SetTypeCode(kZintMasterType);
        read = TKFileReadDocProperty(&file, buffer, size, number);
    });
    if (!read) buffer[0] = '\0';
    return read != 0;
}

const TKZintMasterFileServices kServices = {.path = Path, .property = Property};

}  // namespace

const TKZintMasterFileServices* VRDZintMasterFiles() { return &kServices; }
