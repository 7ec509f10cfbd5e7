// Whether a file is open in the application, or exists on disk.
#include "core/atfunc/atinfo.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktext.h"
#include "shell/base/vrdfilename.h"

namespace {

constexpr uint32_t kNameRoom = 516;

// The file-name object of a text, or null when it names no file.
VRDFileName* NameOf(const char* text)
{
    VRDFileName* name = nullptr;
    if (TKCatch([&] { name = VRDNewFileName(text); })) return nullptr;
    return name;
}

// Whether one of the loaded files goes by the name; their names are those of the engine's
// documents.
bool IsOpen(VRDFileName* name)
{
    const CMStoreHooks* hooks = CMStoreGetHooks();
    if (!hooks || !hooks->fileName) return false;
    char text[kNameRoom];
    for (uint32_t file = 0; file < CMFilesUsed(); ++file) {
        if (hooks->fileName(uint16_t(file), text, sizeof text) <= 0) continue;
        VRDFileName* open = NameOf(text);
        bool same = open && open->Compare(name, 0);
        VRDFileNameDtor(open, 3);
        if (same) return true;
    }
    return false;
}

}  // namespace

void AtFileIsOpen(int32_t count)
{
    if (count < 1 || count > 2 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    int32_t option = 0;
    if (count == 2) {
        if (NStackClassifyAt(0) != kFMTagNumber) {
            AtCheckArgCount(count, 0);
            return;
        }
        option = NStackPopInt();
        if (option != 0 && option != 1) {
            AtCheckArgCount(count, 1);
            return;
        }
    }
    if (!NStackArgToString()) return;
    // Upper-cased as file names are kept; a name that would have to be cut names no file.
    char text[kNameRoom];
    TKCopyMappedRecord copy{FMNStackStringAt(0), -1, text, kNameRoom - 1, kTKMapUpper, 1};
    bool whole = TKStrCopyMapped(&copy) == kTKTextDone;
    text[whole ? copy.targetSize : 0] = '\0';
    VRDFileName* name = whole ? NameOf(text) : nullptr;
    FMNStackDrop();
    if (!name) {
        FMNStackPushErr();
        return;
    }
    bool answer = option ? name->Exists() : IsOpen(name);
    VRDFileNameDtor(name, 3);
    answer ? FMNStackPushOne() : FMNStackPushZero();
}
