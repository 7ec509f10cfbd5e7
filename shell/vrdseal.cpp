// Sealing a document with a password and unsealing it with the same one: the seal keeps only
// the password's check value, and while it holds the worksheets refuse changes.
#include "shell/vrdprotection.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

constexpr uint32_t kErrRequestRefused = 0x4000C111;
constexpr uint32_t kErrWrongSeal = 0x4000C10A;
constexpr uint32_t kErrSealedAlready = 0x8000C13B;
constexpr uint32_t kErrNotSealed = 0x8000C13C;
constexpr uint32_t kRequestRefusedBit = 0x4;
constexpr size_t kTypedBytes = 64;

[[noreturn]] void Refuse(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void Clear(char* text, size_t size)
{
    volatile char* p = text;
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

// The password of the request, or the one the user typed: false when the dialog was cancelled.
bool PasswordOf(VRDcCNVardle* doc, const VRDSealRequest& request, char* buffer, size_t size)
{
    if (!request.ask) {
        if (request.password) std::strncpy(buffer, request.password, size - 1);
        return true;
    }
    VRDFileName unnamed("", 0, 0);
    VRDFileName* shown = doc->fileName ? doc->fileName : &unnamed;
    return VRDAskPasswordText(nullptr, shown, buffer, uint32_t(size), doc) != 0;
}

void Announce(VRDcCNVardle* doc)
{
    doc->PostNotice(kVRDNoticeSealed, VRDDocSealed(doc) ? 1 : 0);
    VRDNotifyPropertyChanged(0);
}

void Reannounce(void* payload) { Announce(*static_cast<VRDcCNVardle**>(payload)); }

}  // namespace

bool VRDDocSealed(VRDcCNVardle* doc) { return doc->flags & kVRDDocFlagFormatProtected; }

uint32_t VRDContainerFileSeal(VRDcCNVardle* doc, const VRDSealRequest& request)
{
    const bool sealing = request.seal != 0;
    if (sealing && (request.flags & kRequestRefusedBit)) Refuse(kErrRequestRefused);
    if (sealing && VRDDocSealed(doc)) Refuse(kErrSealedAlready);
    if (!sealing && !VRDDocSealed(doc)) Refuse(kErrNotSealed);
    char password[kTypedBytes] = {};
    if (!PasswordOf(doc, request, password, sizeof password)) return 0;
    if (sealing && std::strlen(password) > kVRDSealPasswordChars) {
        Clear(password, sizeof password);
        Refuse(kVRDErrPasswordTooLong);
    }
    uint8_t check[kVRDSealCheckSize];
    VRDSealCheckOf(password, check);
    Clear(password, sizeof password);
    if (!sealing && std::memcmp(check, doc->sealCheck, sizeof check) != 0) Refuse(kErrWrongSeal);
    // The undo log gives the seal's announcement again after restoring what changed here.
    if (auto* kept =
            static_cast<VRDcCNVardle**>(TKUndoAlloc(Reannounce, nullptr, sizeof(VRDcCNVardle*), true))) {
        *kept = doc;
        TKUndoCommit();
    }
    TKUndoSaveBlock(doc->sealCheck, sizeof doc->sealCheck, true);
    TKUndoSaveWord(&doc->flags, kTKUndoMode);
    if (sealing) {
        std::memcpy(doc->sealCheck, check, sizeof check);
        doc->flags |= kVRDDocFlagFormatProtected;
    } else {
        std::memset(doc->sealCheck, 0, sizeof doc->sealCheck);
        doc->flags &= ~kVRDDocFlagFormatProtected;
    }
    Announce(doc);
    return 1;
}
