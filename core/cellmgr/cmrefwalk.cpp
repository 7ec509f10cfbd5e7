// Walks over what the store's records refer to: every reference record, and the external links
// that a file's formulas and indirect names refer to.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"

namespace {

// In flags, 1 leaves out cells, 2 leaves out name uses and some definition kinds, and 4 leaves out
// all formula records. Records in the entry role never pass.
bool Wanted(uint8_t kind, CMRefRole role, uint32_t flags)
{
    if (role == kCMRefRoleFormula) {
        if (flags & 4) return false;
        return (kind == kCMRefCell && !(flags & 1)) || (kind == kCMRefName && !(flags & 2));
    }
    if (role != kCMRefRoleDefinition) return false;
    switch (kind) {
    // These three kinds pass whatever the flags say.
    case kCMRefLocalName:
    case kCMRefGenerated:
    case kCMRefDefinedName:
        return true;
    case kCMRefCell:
        return !(flags & 1);
    case kCMRefName:
    case kCMRefExternalName:
    case kCMRefGeneratedCached:
    case kCMRefDeleted:
        return !(flags & 2);
    default:
        return false;
    }
}

}  // namespace

// A non-zero answer from the callback ends the walk and is returned; 0 means that no call gave
// one.
int32_t CMRefWalkAll(int32_t (*callback)(CMRefHandle handle, const CMRefRecord* record, void* extra),
                     uint32_t flags, void* extra)
{
    struct Walk {
        int32_t (*callback)(CMRefHandle, const CMRefRecord*, void*);
        uint32_t flags;
        void* extra;
        int32_t answer;
        bool definitions;
    } w{callback, flags, extra, 0, false};
    // The formulas' records first, then the names' definitions.
    for (bool definitions : {false, true}) {
        w.definitions = definitions;
        CMRefVisitAll(
            [](CMRefHandle h, const CMRefRecord* r, CMRefRole role, void* user) {
                auto* w = static_cast<Walk*>(user);
                // CMRefVisitAll cannot be stopped, so once there is an answer the remaining
                // records are passed over without calling back.
                if (w->answer || (role == kCMRefRoleDefinition) != w->definitions) return;
                if (Wanted(uint8_t(r->kind & 0x0F), role, w->flags)) w->answer = w->callback(h, r, w->extra);
            },
            &w);
        if (w.answer) return w.answer;
    }
    return 0;
}

// Formulas on the file's sheets are searched first, its names only if no callback answered
// non-zero. A link is reported once per reference, so the callback must cope with repeats.
int32_t CMFileLinkWalk(int32_t file, int32_t (*callback)(int16_t link, void* user), void* user)
{
    int32_t first = CMFileFirstSheet(uint32_t(file)), last = CMFileLastSheet(uint32_t(file));
    if (first < 0) return 0;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) {
        int32_t sheet = int32_t(CMAddrSheet(r->address));
        if (sheet < first || sheet > last) continue;
        const uint8_t* code = CMFormulaCode(r);
        const uint8_t* end = code + CMFormulaLength(r);
        // Stepping by whole elements keeps operand bytes from being taken for a kCMOpRef code.
        for (const uint8_t* p = code; CMCodeElemWithin(p, end); p = CMCodeElemNextEx(p)) {
            if (*p != kCMOpRef) continue;
            // The handle follows the code byte, lowest byte first: 01 02 00 00 gives 513. The cast
            // on the fourth byte keeps its top bit out of a signed shift.
            const CMRefRecord* ref = CMRefGet(uint32_t(p[1] | p[2] << 8 | p[3] << 16 | uint32_t(p[4]) << 24));
            if (ref && CMIsLinkId(ref->fileId))
                if (int32_t answer = callback(ref->fileId, user)) return answer;
        }
    }
    struct Names {
        int32_t file;
        int32_t (*callback)(int16_t, void*);
        void* user;
    } n{file, callback, user};
    return CMNameIndexWalkFile(
        gCMNames.index, int16_t(file),
        [](void* data, void* u) -> int32_t {
            auto* n = static_cast<Names*>(u);
            auto* e = static_cast<CMNameEntry*>(data);
            // Only an indirect name's definition is followed, one step, to the record that carries
            // the link.
            if (CMNameDefKind(e) != kCMRefIndirectName) return 0;
            const CMRefRecord* target = CMRefGet(CMNameDef(e)->first);
            // A link bound to the walked file itself is not reported for a name.
            if (!target || !CMIsLinkId(target->fileId) || CMLinkFileId(target->fileId) == n->file) return 0;
            return n->callback(target->fileId, n->user);
        },
        &n);
}
