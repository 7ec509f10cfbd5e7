// The root level of drawn objects: construction, deletion, flags, visibility, named styles and
// names.
#include "draw/drobject.h"

#include "draw/drerror.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drnameindex.h"
#include "draw/drproxy.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"
#include "resources/drawstringids.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kNameBuffer = 850;  // a name holds at most 849 characters
constexpr int16_t kGhostRenderBits = 0x1088;

struct TypeName {
    TKClassId kind;
    uint32_t text;
};
const TypeName kTypeNames[] = {
    {0x29130012, kStrTypeRectangle},
    {0x29130013, kStrTypeArc},
    {0x29130014, kStrTypeEllipse},
    {0x29130015, kStrTypeButton},
    {0x29130016, kStrTypeText},
    {0x29130017, kStrTypeFreehand},
    {0x29130018, kStrTypeLine},
    {0x29130019, kStrTypeGroup},
    {0x2913001A, kStrTypeMap},
    {0x2913001B, kStrTypePicture},
    {0x2913001C, kStrTypePolyline},
    {0x2913001D, kStrTypePolygon},
    {0x2913000D, kStrTypeVersion},
    {kDRDesignerKind, kStrTypeDesigner},
    {kDRDataFrameKind, kStrTypeDataFrame},
};

}  // namespace

DRcDrawObject::DRcDrawObject(TKClassId kind, const DRRect& bounds, uint16_t mode, uint16_t style)
    : TKcBasicObject(mode), kind(kind), style(style), bounds(bounds)
{
    classTag = "DRob";
}

// Everything goes with zone 0. The name leaves the index before its memory is freed, because the
// index compares names through the object's own pointer.
DRcDrawObject::~DRcDrawObject()
{
    DRReleaseProxy(this, 0);
    ReleaseAnchors(0);
    if (name) RegisterName(kDRNameRemoved, 0);
    TKMemFree(name);
}

// Each value is logged before it is overwritten, so that undo finds the old one. A group member
// leaves through its parent; only an object without a parent has its model pointer logged and
// cleared here. The base class comes last, when the object is already detached.
void DRcDrawObject::UndoableDelete()
{
    DRReleaseProxy(this, kTKUndoMode);
    ReleaseAnchors(kTKUndoMode);
    TKUndoSaveWord(&anchoring, kTKUndoMode);
    anchoring = kDRFree;
    if (parent) {
        parent->RemoveChild(this, kTKUndoMode);
    } else if (model) {
        model->RemoveObject(this, kTKUndoMode);
        TKUndoSavePointer(reinterpret_cast<void**>(&model), kTKUndoMode);
        model = nullptr;
    }
    TKcBasicObject::UndoableDelete();
}

// The casts to a base come before the conversion to void*, since the follower part lies at another
// address than the object itself.
void* DRcDrawObject::CastTo(TKClassId id)
{
    if (id == kDRDrawObjectClass || id == 0) return static_cast<TKcObject*>(this);
    if (id == kDRAnchorFollowerIface) return static_cast<DRAnchorFollower*>(this);
    return nullptr;
}

// The model, parent, name, anchors and proxy are left out: the destructor releases the name,
// anchors and proxy, so two objects must not share them.
void DRcDrawObject::CopyLevelsTo(DRcDrawObject* copy) const
{
    copy->style = style;
    copy->bounds = bounds;
    // The copy has no anchors that could be lost; with this bit it would stay hidden.
    copy->flags = flags & ~kDRFlagAnchorsLost;
    copy->lineWidth = lineWidth;
    copy->renderBits = renderBits;
    copy->anchoring = anchoring;
    copy->scaleX = scaleX;
    copy->scaleY = scaleY;
    copy->scaleOrigin = scaleOrigin;
    copy->flipBits = flipBits;
    copy->rotation = rotation;
    copy->rotationCentre = rotationCentre;
    copy->translation = translation;
    copy->handleMask = handleMask;
}

DRcDrawObject* DRcDrawObject::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcDrawObject(kind, bounds, 0, style);
    CopyLevelsTo(copy);
    return copy;
}

// With journaling cleared, UndoZone answers 0, so changes made while tracking are not logged in
// the undo zone. The model pointer is set without AddObject: the ghost can read styles but is in
// no collection.
void DRMarkGhost(DRcDrawObject* ghost, const DRcDrawObject* of)
{
    ghost->flags =
        (of->flags | kDRFlagEditable | kDRFlagGhost | kDRFlagShown) & ~(kDRFlagDrawn | kDRFlagJournals);
    ghost->renderBits = int16_t(of->renderBits | kGhostRenderBits);
    ghost->model = of->model;
}

DRcDrawObject* DRcDrawObject::MakeGhost()
{
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawObject(kind, bounds, 0, style);
    CopyLevelsTo(ghost);
    DRMarkGhost(ghost, this);
    return ghost;
}

void DRcDrawObject::Paint(WGLHCTX) {}

// The bit must be a single set bit, since only the index of the lowest one is logged: 0x10 gives
// index 4. The exclusive or is right only because the first test has left when the flag already
// has the wanted value.
void DRcDrawObject::SetFlag(uint32_t bit, bool on)
{
    if (bool(flags & bit) == on) return;
    unsigned index = 0;
    while (!(bit >> index & 1)) ++index;
    if (UndoZone()) TKUndoSaveBit(&flags, index, UndoZone());
    flags ^= bit;
}

// Written straight to the flags, not through SetFlag, so the switch itself leaves no undo record.
void DRcDrawObject::SetJournaling(bool on)
{
    if (on)
        flags |= kDRFlagJournals;
    else
        flags &= ~kDRFlagJournals;
}

bool DRcDrawObject::IsVisible() const
{
    constexpr uint32_t need = kDRFlagShown | kDRFlagDisplayable;
    if ((flags & need) != need || (flags & kDRFlagAnchorsLost)) return false;
    if ((flags & kDRFlagGhost) || !model) return true;
    // The display class is a bit and the model's displayFlags name the classes to hide: with 16
    // set there, data frames vanish. Query and web tables have class 0, which no flag can hide.
    return !(GetDisplayClass() & model->displayFlags);
}

uint32_t DRcDrawObject::GetDisplayClass() const
{
    switch (kind) {
    case kDRVersionFrameKind:
        return 2;
    case kDRDesignerKind:
        return 4;
    case kDRDataLinkTableKind:
        return 8;
    case kDRDataFrameKind:
        return 16;
    case kDRQueryTableKind:
    case kDRWebTableKind:
        return 0;
    default:
        return 1;
    }
}

void DRcDrawObject::SetDisplayable(bool on) { SetFlag(kDRFlagDisplayable, on); }

void DRcDrawObject::Show(bool on)
{
    if (flags & kDRFlagEditable) SetFlag(kDRFlagShown, on);
}

// Does not ask whether the object is editable, unlike Show; otherwise a locked object could not be
// unlocked.
void DRcDrawObject::Lock(bool on)
{
    SetFlag(kDRFlagEditable, !on);
    SetFlag(kDRFlagLockPair, !on);
}

bool DRcDrawObject::IsProtected() const
{
    if (!(flags & kDRFlagEditable)) return true;
    return model && !model->CheckProtection(this, nullptr);
}

bool DRcDrawObject::IsSelectableAlone() const
{
    // The members of a group go with it.
    return (flags & kDRFlagSelectable) && model && !parent;
}

void DRcDrawObject::SetCellPlacement(uint32_t placement)
{
    TKUndoSaveWord(&anchoring, UndoZone());
    anchoring = placement;
    // Must follow the assignment, as the new anchors depend on the placement mode.
    UpdateAnchors(UndoZone());
}

uint16_t DRcDrawObject::GetDefaultStyleId() const { return model ? model->shapeStyle : kDRStyleNone; }

uint16_t DRcDrawObject::GetStyleId()
{
    // The default is resolved once and stored, so a later change of the model's shape style no
    // longer reaches this object.
    if (style == kDRStyleDefault) style = GetDefaultStyleId();
    return style;
}

// Without a model the id is still taken, but the cached line width and fill stay as they were,
// because RefreshStyleCache then returns at once.
void DRcDrawObject::SetStyleId(uint16_t id)
{
    if (!(flags & kDRFlagEditable)) return;
    TKUndoSaveShort(&style, UndoZone());
    style = id;
    if (model) WSMSubscribe(model->StyleManager(), id, 1);
    RefreshStyleCache();
}

intptr_t DRcDrawObject::GetStyleProperty(uint16_t element)
{
    intptr_t value = model ? WSMElemQuery(model->StyleManager(), GetStyleId(), element) : 0;
    return element == kDRElemLineWidth && value ? value - 1 : value;
}

// Line widths are shifted by one on the way in and out: 3 is stored as 4, and a stored 4 is
// answered as 3.
intptr_t DRcDrawObject::SetStyleProperty(uint16_t element, intptr_t value)
{
    if (!(flags & kDRFlagEditable) || !model) return 0;
    WSMHANDLE manager = model->StyleManager();
    // Logged before GetStyleId, which may already replace the default style in the field.
    TKUndoSaveShort(&style, UndoZone());
    uint16_t id = GetStyleId();
    intptr_t old = WSMElemQuery(manager, id, element);
    if (element == kDRElemLineWidth) {
        old = old ? old - 1 : 1;
        value += 1;
    }
    // The id is passed by address and then stored, so the object takes whichever style id the call
    // leaves in it.
    WSMElemSet(manager, &id, element, value, 0);
    style = id;
    RefreshStyleCache();
    return old;
}

void DRcDrawObject::RefreshStyleCache()
{
    if (!model) return;
    WSMHANDLE manager = model->StyleManager();
    // GetStyleId comes first because it settles a default style; the fill query below then reads
    // the resolved id directly from the field.
    lineWidth = int16_t(WSMElemQuery(manager, GetStyleId(), kDRElemLineWidth));
    if (lineWidth == 0) lineWidth = 1;
    if (WSMElemQuery(manager, style, kDRElemFill))
        flags |= kDRFlagFilled;
    else
        flags &= ~kDRFlagFilled;
}

// Only 0 draws a number from the model; -1, the mark of an explicit name, is answered as it is.
int32_t DRcDrawObject::GetNameNumber()
{
    if (nameNumber == 0 && (flags & kDRFlagPersistent) && model) {
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&nameNumber), UndoZone());
        nameNumber = model->NextNameNumber(kind);
    }
    return nameNumber;
}

void DRcDrawObject::GetTypeName(char* buffer, uint32_t size) const
{
    if (size == 0) return;
    buffer[0] = 0;
    for (const TypeName& t : kTypeNames) {
        if (t.kind != kind) continue;
        uint16_t length = 0;
        if (const char* text = TKLoadString(t.text, &length)) {
            std::snprintf(buffer, size, "%s", text);
            TKResourceRelease(text);
        }
        return;
    }
}

// The buffer must hold kNameBuffer bytes. A number can be free while its text is taken, because
// explicitly named objects carry -1: if another object was named "Rectangle 3" by hand, a
// rectangle given 3 moves on to 4. Finding itself as the holder ends the search.
void DRcDrawObject::MakeDefaultName(char* buffer)
{
    char type[64];
    GetTypeName(type, sizeof type);
    std::snprintf(buffer, kNameBuffer, "%s %d", type, GetNameNumber());
    DRcNameIndex* index = NameIndex();
    for (DRcDrawObject* holder; index && (holder = index->FindObject(buffer)) && holder != this;) {
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&nameNumber), UndoZone());
        ++nameNumber;
        std::snprintf(buffer, kNameBuffer, "%s %d", type, nameNumber);
    }
}

DRcNameIndex* DRcDrawObject::NameIndex() const
{
    return model && (flags & kDRFlagNamed) ? model->NameIndexFor(kind) : nullptr;
}

// kDRNameChanged matches neither branch: the entry refers to the object, not to its text, so a
// renamed object is found under its new name in its old position. The lookup before adding
// prevents a second entry.
void DRcDrawObject::RegisterName(uint32_t mode, uint16_t zone)
{
    DRcNameIndex* index = NameIndex();
    if (!index) return;
    if (mode == kDRNameRemoved)
        index->GetEntry(this, kTKEntryRemove, zone);
    else if (mode == kDRNameFirst && !index->GetEntry(this, 0, 0))
        index->GetEntry(this, kTKEntryAdd, zone);
}

// Not a plain getter: the first call on an unnamed object allocates and registers a name, and may
// use up a name number.
const char* DRcDrawObject::GetName()
{
    if (!name) SetName(nullptr, false);
    return name;
}

// The checks rely on TKReportError not returning. With keepNumber the text is taken without the
// test for duplicates, and the number stays.
void DRcDrawObject::SetName(const char* text, bool keepNumber)
{
    // Refused before the old name goes, so that a refusal keeps it even outside an undo step.
    if (text && !*text) TKReportError(kDRErrNameEmpty, nullptr, nullptr, nullptr, 0, 0);
    if (text && std::strlen(text) >= kNameBuffer)
        TKReportError(kDRErrNameTooLong, nullptr, nullptr, nullptr, 0, 0);
    if (DRcNameIndex* index = text && !keepNumber ? NameIndex() : nullptr) {
        DRcDrawObject* holder = index->FindObject(text);
        if (holder && holder != this) TKReportError(kTKErrNameTaken, text, nullptr, nullptr, 0, 0);
    }
    const bool hadName = name != nullptr;
    uint16_t zone = UndoZone();
    // The zero fill supplies the terminator, as the copies below bring over the characters alone.
    auto* buffer =
        static_cast<char*>(TKMemAlloc(kTKGeneralPool, kNameBuffer, kTKMemZeroFill, kTKCleanupKeep));
    if (text) {
        std::memcpy(buffer, text, std::strlen(text));
        if (!keepNumber) {
            TKUndoSaveWord(reinterpret_cast<uint32_t*>(&nameNumber), zone);
            nameNumber = -1;
        }
    } else if (flags & kDRFlagPersistent) {
        MakeDefaultName(buffer);
    } else {
        std::memcpy(buffer, "Unknown", 7);
    }
    // The old pointer is logged before it is replaced, and the old buffer is freed through the
    // undo log, so that undo can bring the former name back. The new buffer is logged as an
    // allocation only while undo is recording.
    TKUndoSavePointer(reinterpret_cast<void**>(&name), zone);
    if (zone && !TKUndoIsSuspended()) TKUndoLogAlloc(buffer);
    if (name) TKUndoFree(name, zone);
    name = buffer;
    RegisterName(hadName ? kDRNameChanged : kDRNameFirst, zone);
}

// Cuts a long name to fit: size 5 turns "Rectangle 1" into "Rect". An unnamed object gets its name
// here, through GetName.
void DRcDrawObject::CopyName(char* buffer, uint32_t size)
{
    if (size == 0) return;
    const char* text = GetName();
    size_t n = std::min<size_t>(std::strlen(text), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}
