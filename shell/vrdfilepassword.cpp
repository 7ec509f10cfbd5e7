// The file password of a document: the cipher object its saves are written with.
#include "shell/vrdprotection.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdcipher.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

void VRDContainerSetPassword(VRDcCNVardle* doc, const char* password)
{
    if (!doc->fileName || doc->fileName->IsPlaceholder()) return;
    if (!password || !*password) {
        delete doc->password;
        doc->password = nullptr;
        TKUndoSaveWord(&doc->flags, kTKUndoMode);
        doc->flags &= ~kVRDDocFlagHasPassword;
        return;
    }
    if (!doc->password) doc->password = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcFileCipher(0);
    doc->flags |= kVRDDocFlagHasPassword;
    // The key follows the type the file is written as.
    const auto type = uint8_t(doc->fileType);
    VRDFileCipherSetPassword(doc->password, &type, password);
    // A new key starts its stream afresh.
    doc->password->position = 0;
}
