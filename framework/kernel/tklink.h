// Link interfaces: the source side of notices (TKcLinkIface, trait kTKTraitLinkIface), the
// listening side (TKcListenIface, trait kTKTraitListenIface) and the link record that joins one
// source to one listener for one code (0: every code), kept in the lists of both. Classes
// embed the parts as bases and answer for the whole object in CastTo and GetNamedObject.
// Delivery survives links and listeners that go while a notice is delivered, and nested
// notices, through the global handler stack.
#pragma once

#include "framework/kernel/tklist.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKLinkRecord;
class TKcListenIface;

inline constexpr uint32_t kTKAnyCode = 0xFFFFFFFF;  // RemoveLinksTo: every code

class TKcLinkIface {
public:
    TKcLinkIface() = default;
    TKcLinkIface(const TKcLinkIface&) = delete;
    TKcLinkIface& operator=(const TKcLinkIface&) = delete;

    // Forgets its records on the handler stack, then deletes each undoably.
    virtual void Disconnect();
    virtual void* CastTo(TKClassId id);  // this part for kTKTraitLinkIface
    virtual TKcObject* GetNamedObject() = 0;  // the embedding object
    // Forgets its records on the handler stack and destroys them.
    virtual ~TKcLinkIface();
    // A new record, first (AddLink) or last (AppendLink) in both lists; mode is the
    // allocation type (0x2000: undoing the step removes the link). Owned by the two lists.
    virtual TKLinkRecord* AddLink(TKcListenIface* listener, uint32_t code, uint16_t mode);
    virtual TKLinkRecord* AppendLink(TKcListenIface* listener, uint32_t code, uint16_t mode);
    // Removes one of its records: suspended in mode 0x2000, destroyed otherwise.
    virtual void RemoveLink(TKLinkRecord* record, uint16_t mode);
    // Removes its records to that listener with that code (kTKAnyCode: any code).
    virtual void RemoveLinksTo(TKcListenIface* listener, uint32_t code, uint16_t mode);
    // Delivers to every listener of the code in order; the first non-zero answer ends
    // delivery and is returned, else 0.
    virtual uint32_t PostNotice(uint32_t code, uintptr_t data);
    // The delivery loop of the current nesting level.
    virtual uint32_t DeliverNotice(uint32_t code, uintptr_t data);

    TKcList links;  // outgoing records, through their source links
};

class TKcListenIface {
public:
    TKcListenIface() = default;
    TKcListenIface(const TKcListenIface&) = delete;
    TKcListenIface& operator=(const TKcListenIface&) = delete;

    // Moves the handler stack past its records, then deletes each undoably.
    virtual void ReleaseLinks();
    virtual void* CastTo(TKClassId id);  // this part for kTKTraitListenIface
    virtual TKcObject* GetNamedObject() = 0;  // the embedding object
    virtual ~TKcListenIface();  // moves the stack past its records, destroys them
    // A notice from source (null for the deletion notices of pointer cells); non-zero ends
    // delivery. Default 0.
    virtual uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data);

    TKcList links;  // incoming records, through their listener links
};

class TKLinkRecord : public TKcBasicObject {
public:
    TKLinkRecord(TKcListenIface* listener, uint32_t code, uint16_t mode);
    // Suspends the record until the undo log lets it go; undoing the step resumes it.
    void UndoableDelete() override;
    ~TKLinkRecord() override;  // moves the stack past it, disarms its undo records, unlinks

    bool Suspended() const { return hold[0] || hold[1] || hold[2]; }
    bool Matches(uint32_t posted) const { return code == 0 || code == posted; }
    TKLinkRecord* NextInSource() const;  // the record after it in its source's list, or null

    TKListLink sourceLink;  // object: the record itself
    TKListLink listenerLink;
    uint32_t code;
    TKcListenIface* listener;
    void* hold[3] = {};  // undo payloads that keep it suspended
};

// The record of a link of either list, or null for the sentinel.
inline TKLinkRecord* TKLinkRecordOf(const TKListLink* link)
{
    return static_cast<TKLinkRecord*>(link->object);
}

// 1 when source has a record, not suspended, to listener for exactly code; else 0.
int TKHasLink(const TKcLinkIface* source, const TKcListenIface* listener, uint32_t code);

// The handler stack: one entry per nesting level of delivery, the next record to call.
enum : int { kTKForgetListener = 0, kTKForgetSource = 1 };
// Source form: clears the entries holding one of the part's records. Listener form: moves
// the entries whose record leads to the part on to the following record. Mode 0x2000 is
// handled as 2: the old entries come back if an error unwinds the current frame.
void TKHandlerStackForget(int form, const void* part, uint16_t mode);
uint32_t TKHandlerStackDepth();  // notices being delivered
