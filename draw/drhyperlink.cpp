// The hyperlink part of drawn objects: the shell base's record, its properties, its record in
// the drawing's stream and the press handed to the shell.
#include "draw/drhyperlink.h"

#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shstream.h"

namespace {

// Ties an object's hyperlink record to the shell base's functions, which do the actual reading,
// setting, streaming and following. The part adds the link to the drawn object: the owner proxy,
// set just before a press, and the object's flag, kept in step with the link type. This constant
// is that flag as a bit index for the undo log, so it must name the same bit as kDRFlagHyperlink.
constexpr uint32_t kHyperlinkBit = 29;

}  // namespace

DRcHyperlinkPart::DRcHyperlinkPart(DRcDrawObject* of) : object(of), data(nullptr) {}

void* DRcHyperlinkPart::CastTo(TKClassId id)
{
    if (id == kVRDIfaceHyperlinkable) return this;
    if (id == kDRTraitDrawEvents) return static_cast<DRHyperlinkPress*>(this);
    return nullptr;
}

void DRcHyperlinkPart::CopyTo(DRcHyperlinkPart* copy) const
{
    copy->data.kind = data.kind;
    if (data.destination) VRDHyperlinkSet(&copy->data, data.kind, VRDHyperlinkText(&data));
}

void DRcHyperlinkPart::Press()
{
    data.owner = DRGetProxy(object);
    VRDFollowHyperlink(&data);
}

void DRcHyperlinkPart::TypeAccess(TKValue* value, uint16_t mode)
{
    if (mode != 16) {
        // A null value counts as 0, which is not kVRDLinkScript, so it marks the object as linked.
        const bool linked = uint16_t(value ? value->payload : 0) != kVRDLinkScript;
        if (bool(object->flags & kDRFlagHyperlink) != linked) {
            // Saved before the flip, so that undo gets the old bit back.
            if (object->UndoZone()) TKUndoSaveBit(&object->flags, kHyperlinkBit, object->UndoZone());
            object->flags ^= kDRFlagHyperlink;
        }
    }
    VRDHyperlinkTypeAccess(&data, value, mode);
}

void DRcHyperlinkPart::DestinationAccess(TKValue* value, uint16_t mode)
{
    VRDHyperlinkDestinationAccess(&data, value, mode);
}

void DRcHyperlinkPart::DescriptionAccess(TKValue* value, uint16_t mode)
{
    if (mode == 16) TKValueSetString(value, "", 0);
}

void DRcHyperlinkPart::Save(DRStream* st)
{
    if (!VRDHyperlinkSave(&data, st->s->archive, st->s->version)) DRStreamWarnLoss(st);
}

void DRcHyperlinkPart::Load(DRStream* st) { VRDHyperlinkLoad(&data, st->s->archive); }
