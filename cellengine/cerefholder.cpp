// The reference holder: its own record or one use of a shared one, its text and its questions.
#include "cellengine/cerefholder.h"

#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmreftext.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The character in a reference's text at which a deleted part begins; MarkDeleted replaces the
// text from there on.
constexpr char kDeletedMark = 0x19;
constexpr size_t kTextWork = 2048;

// The kind sits in the low four bits, so 0x43 reads as kind 3. No record gives 0.
uint8_t KindOf(const CMRefRecord* record) { return record ? uint8_t(record->kind & 0x0F) : 0; }

// What a reference stands for: a use's name and an indirect name's target followed, and a name's
// entry taken as its definition, which reads as a deleted reference once the name's cells went.
const CMRefRecord* TargetOf(const CMRefRecord* record)
{
    const CMRefRecord* t = record ? CMRefDeref(record) : nullptr;
    switch (KindOf(t)) {
    case kCMRefLocalName:
    case kCMRefGenerated:
    case kCMRefDefinedName:
    case kCMRefGeneratedCached:
        // For these kinds the first address field holds a handle to the definition, not a cell. If
        // the handle leads nowhere, the name's own record is returned.
        if (const CMRefRecord* definition = CMRefGet(t->first)) return definition;
        return t;
    default:
        return t;
    }
}

// The owner's file wins over the file of the reference. With neither, -1 stands for no file.
int16_t OwnerFile(const CEcRefHolder* holder)
{
    if (holder->owner) return holder->owner->fileId;
    const CMRefRecord* r = holder->Reference();
    return r ? CMRefFileId(r) : int16_t(-1);
}

// A deleted part and what follows it read as the error text.
void MarkDeleted(char* text, size_t room)
{
    char* mark = std::strchr(text, kDeletedMark);
    if (!mark) return;
    const char* err = CELoadString(kStrErrText);
    // Room for the error text after keeping one byte for the terminator: with 2048 bytes and the
    // mark at offset 2040, 7 bytes are left and a longer text is cut.
    size_t left = room - size_t(mark - text) - 1;
    size_t length = err ? std::min(std::strlen(err), left) : 0;
    if (length) std::memcpy(mark, err, length);
    mark[length] = '\0';
    if (err) TKResourceRelease(err);
}

}  // namespace

CEcRefHolder::~CEcRefHolder() { Clear(); }

const CMRefRecord* CEcRefHolder::Reference() const
{
    // The holder's own record takes precedence over a shared one. The pointer refers to storage
    // that Clear or a new reference can invalidate, so it should not be kept across them.
    if (ownInUse_) return &own;
    return shared_ ? CMRefGet(shared_) : nullptr;
}

void CEcRefHolder::Clear()
{
    // The holder forgets the handle before giving back its use, so it does not point at a record
    // that may vanish with that use. Clearing twice releases nothing twice.
    CMRefHandle old = shared_;
    shared_ = 0;
    ownInUse_ = false;
    if (old) CMRefUse(old, 0);
}

uint32_t CEcRefHolder::Resolve(CMRefRecord* out, uint32_t flags)
{
    const CMRefRecord* r = Reference();
    if (!r) return kCMRefErrUnusable;
    return CMRefResolveToFile(r, out, flags);
}

uint32_t CEcRefHolder::GetExtent(uint16_t out[6], uint32_t flags)
{
    CMRefRecord r;
    // On failure the error is returned and the output array stays unwritten, so callers must test
    // the result before reading it.
    if (uint32_t rc = Resolve(&r, flags)) return rc;
    CMAddrSplit(r.first, out);
    CMAddrSplit(r.last, out + 3);
    return 0;
}

uint32_t CEcRefHolder::GetText(char* out, uint32_t originSheet, uint32_t maximum, uint32_t flags)
{
    const CMRefRecord* r = Reference();
    char work[kTextWork] = "";
    if (r) {
        char* cursor = work;
        const CMTextContext context{CMAddrMake(0, 0, originSheet), OwnerFile(this)};
        if (!CMRefToTextInFile(r, &context, &cursor, sizeof work, flags)) work[0] = '\0';
        if (KindOf(CERefHolderTarget(this)) == kCMRefDeleted) MarkDeleted(work, sizeof work);
    }
    // Returns the size needed with the terminator, even when nothing was copied. "A1:B2" needs 6:
    // a maximum of 5 leaves the buffer untouched and still returns 6. A holder without a reference
    // gives an empty text and 1.
    uint32_t needed = uint32_t(std::strlen(work) + 1);
    if (out && needed <= maximum) std::memcpy(out, work, needed);
    return needed;
}

uint32_t CEcRefHolder::CopyFrom(const CEcRefHolder* other)
{
    // Copying onto itself must stop here, because Clear below would drop the very reference being
    // copied.
    if (other == this) return 1;
    CMRefHandle shared = other->shared_;
    // The copy takes a use of its own, since each holder gives one back when it is cleared or
    // destroyed.
    if (shared) CMRefUse(shared, 1);
    Clear();
    own = other->own;
    ownInUse_ = other->ownInUse_;
    shared_ = shared;
    owner = other->owner;
    return 1;
}

uint32_t CEcRefHolder::SetFromExtent(const uint16_t extent[6], CEDocument* doc)
{
    CMRefRecord record;
    CERangeFromExtent(doc, extent, &record);
    return SetRef(&record, doc);
}

uint32_t CEcRefHolder::SetRef(const CMRefRecord* record, CEDocument* doc)
{
    Clear();
    own = *record;
    ownInUse_ = true;
    owner = doc;
    return 1;
}

void CEcRefHolder::ShareRef(CMRefHandle shared)
{
    // The new use is taken before the old one is dropped. If the holder already has this handle
    // with its last use, clearing first could release the record.
    if (shared) CMRefUse(shared, 1);
    Clear();
    shared_ = shared;
    const CMRefRecord* r = CMRefGet(shared);
    // The owner follows from the record's file here; callers that know the owner set it again
    // afterwards.
    owner = r ? CEFindFileByNumber(CMRefFileId(r)) : nullptr;
}

CEcRefHolder* CERefHolderInit(void* memory) { return ::new (memory) CEcRefHolder(); }

void CERefHolderDestroy(CEcRefHolder* holder, uint32_t flags)
{
    // The destructor runs in either case, but the memory is freed only when bit 0 is set. Without
    // it the memory remains the caller's, as with CERefHolderInit.
    holder->~CEcRefHolder();
    if (flags & 1) TKMemFree(holder);
}

uint32_t CERefHolderAssign(CEcRefHolder* holder, const uint16_t extent[6], CEDocument* owner)
{
    return holder->SetFromExtent(extent, owner);
}

uint32_t CERefHolderSetText(CEcRefHolder* holder, const char* text, CEDocument* owner, uint32_t originSheet,
                            uint32_t flags)
{
    holder->Clear();
    holder->owner = owner;
    // The origin sheet is counted within the owner's file, while the parser gets a sheet number
    // across files: first sheet 4 and origin 1 give 5. A negative first sheet counts as 0.
    int32_t first = owner ? CMFileFirstSheet(uint32_t(owner->fileId)) : 0;
    if (first < 0) first = 0;
    CMRefRecord range{};
    CMRefHandle parsed = 0;
    const char* cursor = text;
    const FMCellPosition origin{CMAddrMake(0, 0, uint32_t(first) + originSheet), -1};
    uint32_t rc = CMParseRefAtCell(&cursor, origin, &parsed, &range, flags);
    // Text left after the reference makes the whole input invalid.
    if (!rc && *cursor) rc = kCMRefErrUnusable;
    const CMRefRecord* record = parsed ? CMRefGet(parsed) : nullptr;
    if (!rc && KindOf(record) == kCMRefExternalName) {
        CMRefRecord check;
        rc = CMRefResolve(record, &check, 0);
    }
    if (!rc && KindOf(record ? TargetOf(record) : &range) == kCMRefDeleted) rc = kCMRefErrUnusable;
    if (rc) {
        // A failed parse may still have handed over a use, which must be given back. The holder is
        // then left without a reference but with its owner set.
        if (parsed) CMRefUse(parsed, 0);
        return rc;
    }
    if (parsed) {
        // The parse's own use becomes the holder's.
        holder->ShareRef(parsed);
        CMRefUse(parsed, 0);
        holder->owner = owner;
        return 0;
    }
    // An address without a record of its own comes as a plain range of its file.
    holder->SetRef(&range, owner);
    return 0;
}

// Returns 1 when the name was found and 0 when not, the opposite of CERefHolderSetText, where 0
// means success. Without an owner no name can be found.
uint32_t CERefHolderParseRef(CEcRefHolder* holder, const char* name, CEDocument* owner)
{
    holder->Clear();
    holder->owner = owner;
    CMRefHandle found = owner ? CMNameLookup(name, uint32_t(std::strlen(name)), owner->fileId) : 0;
    if (!found) return 0;
    holder->ShareRef(found);
    holder->owner = owner;
    return 1;
}

uint32_t CERefHolderSetRef(CEcRefHolder* holder, const CMRefRecord* record, CEDocument* owner)
{
    return holder->CEcRefHolder::SetRef(record, owner);
}

void CERefHolderShareRef(CEcRefHolder* holder, CMRefHandle shared) { holder->CEcRefHolder::ShareRef(shared); }

void CERefHolderSetFlag40(CEcRefHolder* holder, uint32_t on)
{
    if (on)
        holder->own.flags |= kCMRefTwoCorners;
    else
        holder->own.flags &= uint8_t(~kCMRefTwoCorners);
}

uint8_t CERefHolderKind(const CEcRefHolder* holder) { return KindOf(holder->Reference()); }

const CMRefRecord* CERefHolderTarget(const CEcRefHolder* holder) { return TargetOf(holder->Reference()); }

uint32_t CERefHolderIsResolvable(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    // A name whose cells were deleted is undefined.
    return r && KindOf(TargetOf(r)) != kCMRefDeleted ? CMRefIsResolvable(r) : 0;
}

uint32_t CERefHolderIsExternal(const CEcRefHolder* holder)
{
    const CMRefRecord* t = CERefHolderTarget(holder);
    // The result is a nonzero flag, not 1, so test it for truth. File ids -1 and -2 do not count
    // as external.
    return t && CMRefTargetFileId(t) < -2 ? 0x8000 : 0;
}

uint32_t CERefHolderShowsBothCorners(CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    return r ? CMRefTestMark(r) : kCMRefTwoCorners;
}

const CMRefRecord* CERefHolderForwardTarget(const CEcRefHolder* holder)
{
    const CMRefRecord* t = CERefHolderTarget(holder);
    return KindOf(t) == kCMRefAnalysisName ? CMRefIndirectTarget(t) : nullptr;
}

const char* CERefHolderName(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    if (!r || KindOf(r) == kCMRefPlainRange) return nullptr;
    return CMRefFindName(r, 0);
}

const char* CERefHolderTargetName(const CEcRefHolder* holder)
{
    // The kind is judged on the target, but the name returned is the one of the holder's own
    // reference.
    uint8_t kind = KindOf(CERefHolderTarget(holder));
    bool named = kind == kCMRefLocalName || kind == kCMRefExternalName || kind == kCMRefAnalysisName;
    return named ? CERefHolderName(holder) : nullptr;
}

uint32_t CERefHolderIsUnresolved(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    return r ? CMRefIsUnresolved(r) : 0;
}

uint32_t CERefHolderInOwnerFile(const CEcRefHolder* holder)
{
    const CMRefRecord* r = holder->Reference();
    if (!r || !holder->owner) return 0;
    int32_t file = CMRefTargetFileId(r);
    // A reference that names no file itself is resolved, and the file of the resulting range is
    // used. If that fails, -1 stays and the answer is 0.
    if (file == -1) {
        CMRefRecord range;
        file = CMRefResolve(r, &range, 2) ? -1 : CMRefRangeFile(&range);
    }
    // A link id is translated to the id of the file it leads to, so a link back to the owner's
    // file counts as inside it.
    if (CMIsLinkId(int16_t(file))) file = CMLinkFileId(int16_t(file));
    return file >= 0 && file == holder->owner->fileId ? 1 : 0;
}
