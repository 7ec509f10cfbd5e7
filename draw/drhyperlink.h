// The hyperlink part that pictures and buttons embed (interfaces 0x0100E400 and 0x01200400): the
// shell base's hyperlink record of the object, its property handlers, its record 929 right after
// the object's own record while the object's flag bit 29 says it carries a link, and its press,
// which the shell runs (the drawing hands the record over; it never follows a link itself).
#pragma once

#include "draw/drtypes.h"
#include "framework/kernel/tkvalue.h"
#include "shell/base/vrdhyperlinkdata.h"

#include <cstdint>

class DRcDrawObject;
struct DRStream;

// The click operation of a hyperlink part (interface 0x01200400).
class DRHyperlinkPress {
public:
    virtual void Press() = 0;

protected:
    ~DRHyperlinkPress() = default;
};

class DRcHyperlinkPart final : public DRHyperlinkPress {
public:
    // DRHyperlinkPartCtor: the type 256 (the object's own script), no destination yet. The
    // destination goes with the part (an undoable delete of its object keeps it for undo).
    explicit DRcHyperlinkPart(DRcDrawObject* object);
    DRcHyperlinkPart(const DRcHyperlinkPart&) = delete;
    DRcHyperlinkPart& operator=(const DRcHyperlinkPart&) = delete;

    // DRHyperlinkPartCastTo: 0x0100E400 the part, 0x01200400 its press; null otherwise.
    void* CastTo(TKClassId id);
    // The type and an own copy of the destination into the part of a copy.
    void CopyTo(DRcHyperlinkPart* copy) const;
    // Hands the record to the shell's press, the object's proxy as its owner; nothing while no
    // shell takes presses.
    void Press() override;

    // HyperlinkType: mode 16 gets the type; a set first marks the object as carrying a link
    // (flag bit 29) unless the type is 256, then a different type is kept undoably and empties
    // the destination.
    void TypeAccess(TKValue* value, uint16_t mode);
    // HyperlinkDestination: mode 16 gets its text, any other mode replaces it.
    void DestinationAccess(TKValue* value, uint16_t mode);
    // HyperlinkDescription: always the empty text.
    static void DescriptionAccess(TKValue* value, uint16_t mode);

    void Save(DRStream* stream);  // record 929 (the stream's data-loss warning for older formats)
    void Load(DRStream* stream);  // record 929 when it comes next

    DRcDrawObject* object;
    VRDcHyperlink data;
};
