// CEcRefHolder: the small value through which tools keep a reference to cells (a range of a
// worksheet, a range name, an indirect or external reference) with the engine document it is
// seen from. It keeps either its own copy of a reference record or one counted use of a record
// of the store, so that it can be embedded, copied and destroyed without leaking or dangling.
// The range object embeds one and overrides its seven operations.
#pragma once

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

inline constexpr uint32_t kCERefTextRoom = 513;  // the longest reference text with its NUL

class CEcRefHolder {
public:
    CEcRefHolder() = default;
    CEcRefHolder(const CEcRefHolder&) = delete;
    CEcRefHolder& operator=(const CEcRefHolder&) = delete;
    virtual ~CEcRefHolder();  // the use of a shared record dropped

    // The reference resolved to a range of its file (owning file id, sheets counted from the
    // file's first sheet): 0 or an error (0x800cc107 for an external range outside its file).
    virtual uint32_t Resolve(CMRefRecord* out, uint32_t flags);
    // {first column, row, sheet, last column, row, sheet} of the resolved range (file-relative
    // sheets): 0, or the resolution's error with out untouched.
    virtual uint32_t GetExtent(uint16_t out[6], uint32_t flags);
    // The reference as text seen from A1 of the origin sheet of the owner's file (writer flags of
    // cmaddr.h); a deleted part and what follows it read as the error text. The length needed
    // with the NUL; the text is copied only when that is not above maximum.
    virtual uint32_t GetText(char* out, uint32_t originSheet, uint32_t maximum, uint32_t flags);
    // A copy of other: its own record copied, or its shared record shared with a use of its own;
    // the owner too. 1.
    virtual uint32_t CopyFrom(const CEcRefHolder* other);
    // A plain range of the owner's file over the six words, in order when its corners are. 1.
    virtual uint32_t SetFromExtent(const uint16_t extent[6], CEDocument* owner);
    // The record copied in as the holder's own, with its owner. 1. What was held needs no release.
    virtual uint32_t SetRef(const CMRefRecord* record, CEDocument* owner);
    // A use of the shared record taken (the old one dropped); the owner becomes the document of
    // the record's file.
    virtual void ShareRef(CMRefHandle shared);

    const CMRefRecord* Reference() const;  // the record held, or null when empty
    CMRefHandle Shared() const { return shared_; }  // the record a use is held on, or 0
    void Clear();  // empty, the use dropped

    CEDocument* owner = nullptr;
    CMRefRecord own{};

private:
    CMRefHandle shared_ = 0;
    bool ownInUse_ = false;
};

// Construction and destruction in place (two ordinals each in the sibling libraries' table).
CEcRefHolder* CERefHolderInit(void* memory);
void CERefHolderDestroy(CEcRefHolder* holder, uint32_t flags);  // bit 0 frees the memory too
// The holder's own SetFromExtent (a range object's override runs).
uint32_t CERefHolderAssign(CEcRefHolder* holder, const uint16_t extent[6], CEDocument* owner);
// Parses text as a reference seen from A1 of the origin sheet of the owner's file: 0; or the
// parse's error (0x800cc107 when it gives none, and for a deleted reference) with the holder empty.
uint32_t CERefHolderSetText(CEcRefHolder* holder, const char* text, CEDocument* owner, uint32_t originSheet,
                            uint32_t flags);
// Shares the range name of the owner's file: 1, or 0 with the holder empty when there is none.
uint32_t CERefHolderParseRef(CEcRefHolder* holder, const char* name, CEDocument* owner);
uint32_t CERefHolderSetRef(CEcRefHolder* holder, const CMRefRecord* record, CEDocument* owner);
void CERefHolderShareRef(CEcRefHolder* holder, CMRefHandle shared);
void CERefHolderSetFlag40(CEcRefHolder* holder, uint32_t on);  // both corners written, or not

// Questions on what the holder keeps.
uint8_t CERefHolderKind(const CEcRefHolder* holder);  // kind nibble; 0 when empty
const CMRefRecord* CERefHolderTarget(const CEcRefHolder* holder);  // what a name stands for, or itself
uint32_t CERefHolderIsResolvable(const CEcRefHolder* holder);
uint32_t CERefHolderIsExternal(const CEcRefHolder* holder);  // 0x8000 for a link's file id
uint32_t CERefHolderShowsBothCorners(CEcRefHolder* holder);  // 0x40 of the resolved record; 64 unresolvable
const CMRefRecord* CERefHolderForwardTarget(const CEcRefHolder* holder);
const char* CERefHolderName(const CEcRefHolder* holder);  // the name of the reference, or null
const char* CERefHolderTargetName(const CEcRefHolder* holder);
uint32_t CERefHolderIsUnresolved(const CEcRefHolder* holder);
// 1 when the reference's target lies in the owner's file: a range in global sheets by the file of
// its resolved sheets, a link by the file it is loaded as; 0 when empty, ownerless or elsewhere.
uint32_t CERefHolderInOwnerFile(const CEcRefHolder* holder);
