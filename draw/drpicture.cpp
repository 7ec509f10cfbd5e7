// Pictures: the file opened through the graphics library, the saved form in the record, the
// picture's own operations and its run-mode mouse.
#include "draw/drpicture.h"

#include "draw/drerror.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drproxy.h"
#include "draw/drrectangle.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drtool.h"
#include "draw/drview.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwtip.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmatrix.h"
#include "platform/gfx/gfxmetafile.h"
#include "sheet/model/shstream.h"

#include <cstring>
#include <vector>

namespace {

// Shows a metafile inside a frame's inner rectangle; the object owns the file name and the library
// handle. The handle comes from a file in LoadPicture, from the record's bytes in LoadFields or
// from another picture in Clone, so a drawing can be copied and reloaded without the file.
// Painting, hit testing and the mouse all take their area from PictureRect. In run mode the
// pressed field carries state from RunButtonDown through RunMouseMove to RunButtonUp, which change
// it through SetPressed.
constexpr double kTwipsPerHmm = 0.5669291338582677;  // 72 / 127
constexpr uint32_t kNameBytes = 260;  // a stored file name longer than a path is cut
constexpr uint32_t kHighlightBits = 4232;  // inverting: drawn twice it is gone
constexpr uint16_t kHighlightStyle = 4096;
constexpr uint32_t kNoButtonOrModifier = 0x5;  // key bits 0 and 2
constexpr uint32_t kMetafileMinBytes = 21;  // a saved form of fewer bytes holds no picture
// The largest saved form of the library's pictures: 16384 pixels a side.
constexpr int64_t kMetafileMaxBytes = 36 + int64_t(16384) * 16384 * 4;

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool KnownType(int32_t type) { return type >= kDRPictureFirstType && type <= kDRPictureLastType; }

// Duplicates by a round trip through the saved bytes, so that a clone and its source each own a
// handle their destructor may destroy. A null handle, an empty form or a short second read gives
// 0.
WGLHMETAFILE CopyOf(WGLHMETAFILE picture)
{
    if (!picture) return 0;
    std::vector<uint8_t> bits(WGLGetMetafileBits(picture, 0, nullptr));
    if (bits.empty() || WGLGetMetafileBits(picture, uint32_t(bits.size()), bits.data()) != bits.size())
        return 0;
    return WGLSetMetafileBits(uint32_t(bits.size()), bits.data());
}

// The block of m bytes piece by piece, so that what is held never outgrows what was read.
std::vector<uint8_t> ReadBlock(TKcArchive* a, uint32_t m)
{
    std::vector<uint8_t> bits;
    const uint32_t size = TKArchivePieceSize(a), n = m / size;
    // One pass more than there are whole pieces: the last takes the remainder, which may be 0.
    // With pieces of 4 bytes, 10 bytes are read as 4, 4 and 2, and 8 bytes as 4, 4 and 0.
    for (uint32_t i = 0; i <= n; ++i) {
        const uint32_t count = i < n ? size : m % size;
        const size_t at = bits.size();
        bits.resize(at + count);
        TKArchiveReadPiece(a, bits.data() + at, count);
    }
    return bits;
}

}  // namespace

DRcPicture::DRcPicture(const char* name, int16_t type, uint16_t mode)
    : DRcFramedObject(kDRPictureKind, {0, 0, 0, 0}, nullptr, kDRStyleDefault, mode, kDRStyleDefault, 0, 0),
      link(this),
      pictureType(type)
{
    flags |= kDRFlagHitsInside;
    renderBits = 3;
    LoadPicture(name, type);
}

DRcPicture::~DRcPicture()
{
    TKMemFree(fileName);
    if (picture) WGLDestroyMetafile(picture);
}

void* DRcPicture::CastTo(TKClassId id)
{
    if (void* root = DRcFramedObject::CastTo(id)) return root;
    // The interface is a second base with an address of its own, so the cast is needed: plain this
    // would hand out the wrong pointer.
    if (id == kDRIfacePicture) return static_cast<DRPictureIface*>(this);
    return link.CastTo(id);
}

DRcDrawObject* DRcPicture::Clone() const
{
    // No file is opened here: the null name makes LoadPicture return at once, and name and picture
    // are then copied from memory. If CopyOf fails, the clone keeps name and type but shows no
    // picture.
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcPicture(nullptr, pictureType, 0);
    CopyFramedTo(copy);
    link.CopyTo(&copy->link);
    copy->SetName(fileName);
    copy->picture = CopyOf(picture);
    copy->pressed = pressed;
    return copy;
}

DRcDrawObject* DRcPicture::MakeGhost()
{
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(GetTransformedBounds(false), false, 0);
    ghost->parent = parent;
    DRMarkGhost(ghost, this);
    return ghost;
}

uint16_t DRcPicture::GetDefaultStyleId() const { return model ? model->controlStyle : kDRStyleNone; }

DRRect DRcPicture::PictureRect() const
{
    const DRRect inner = GetInnerRect();
    return IsTransformed() ? TransformRectKeepSize(inner, true) : inner;
}

DRcDrawObject* DRcPicture::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view)
{
    if (IsVisible() && DRPointInRect(point, PictureRect())) {
        *distance = 0;
        return this;
    }
    return DRcFramedObject::HitTest(point, distance, hitContext, view);
}

void DRcPicture::Paint(WGLHCTX ctx)
{
    // Its rectangle carries the transform already: the matrix the drawing pushed is undone.
    if (IsTransformed()) {
        WGLMATRIX inverse;
        matClear(&inverse);
        BuildInverseMatrix(&inverse, true);
        WGLPushMatrix(ctx, &inverse);
    }
    const WGLRECT r = AsRect(PictureRect());
    const uint16_t id = style != kDRStyleDefault ? style : GetDefaultStyleId();
    const auto bits = uint32_t(uint16_t(renderBits));
    // The order matters: the fill goes under the picture, the edge and the band over it.
    if (bits & 2) WGLRect(ctx, &r, 2, id);
    if (picture) WGLPlayMetafile(ctx, picture, &r);
    if (bits & 1) WGLRect(ctx, &r, 1, id);
    PaintFrame(ctx);
}

// The new string is copied before the old one is released, because name may be fileName itself:
// RefreshFromFile with a null name passes it down through LoadPicture.
void DRcPicture::SetName(const char* name)
{
    const uint16_t zone = UndoZone();
    char* copy = nullptr;
    if (name) {
        const size_t n = std::strlen(name) + 1;
        copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n), 0, kTKCleanupKeep));
        std::memcpy(copy, name, n);
        if (zone && !TKUndoIsSuspended()) TKUndoLogAlloc(copy);
    }
    // Saved while the field still holds the old pointer. With an undo zone the old string is
    // handed to the undo log instead of being freed at once, since undoing puts this pointer back.
    TKUndoSavePointer(reinterpret_cast<void**>(&fileName), zone);
    if (fileName) {
        if (zone)
            TKUndoFree(fileName, zone);
        else
            TKMemFree(fileName);
    }
    fileName = copy;
}

WGLHMETAFILE DROpenPictureFile(const char* name, int16_t type)
{
    if (!name || !KnownType(type)) return 0;
    TKcDynString path(0);
    TKStringSetConverted(&path, name, uint32_t(std::strlen(name)) + 1, kTKKindInterface, kTKKindSystem);
    WGLPICTUREHEADER header{};
    // Types map to the library's kinds by subtraction, 25 to 0 and 30 to 5. Without the check
    // above, 24 would become 4294967295.
    return WGLOpenPictureMetafile(0, path.Text() ? path.Text() : "", uint32_t(type - kDRPictureFirstType),
                                  &header);
}

void DRcPicture::LoadPicture(const char* name, int16_t type)
{
    if (!name) return;
    const WGLHMETAFILE opened = DROpenPictureFile(name, type);
    if (!opened && KnownType(type))
        TKReportError(kDRErrPictureOpen, name, nullptr, nullptr, 0, kTKReportReturn);
    // When name is fileName, this may free it, so name must not be read after this line.
    SetName(name);
    TKUndoSaveShort(reinterpret_cast<uint16_t*>(&pictureType), UndoZone());
    pictureType = type;
    if (picture) WGLDestroyMetafile(picture);
    picture = opened;
}

void DRcPicture::SaveFields(DRStream* st)
{
    DRcFramedObject::SaveFields(st);
    DRPutString(st, fileName);
    DRPutI16(st, pictureType);
    std::vector<uint8_t> bits;
    if (picture) {
        bits.resize(WGLGetMetafileBits(picture, 0, nullptr));
        // A form that is too short, or whose size differs between the two calls, refuses the save,
        // so that no length is written that the block does not match.
        if (bits.size() < kMetafileMinBytes ||
            WGLGetMetafileBits(picture, uint32_t(bits.size()), bits.data()) != bits.size())
            DRStreamRefuse(kDRErrPictureSave);
    }
    DRPutI32(st, int32_t(bits.size()));
    // The block goes straight to the archive, so the record is closed before it and a continuation
    // opened after it. LoadFields must repeat these steps in the same order.
    st->s->End();
    if (!bits.empty()) TKArchiveWriteBlock(st->s->archive, bits.data(), uint32_t(bits.size()));
    st->s->Begin(kDRTagContinuation);
}

void DRcPicture::LoadFields(DRStream* st, DRcDrawMViewDSet* into)
{
    DRcFramedObject::LoadFields(st, into);
    char name[kNameBytes];
    const bool named = DRGetString(st, name, sizeof name);
    const int16_t type = DRGetI16(st);
    const int32_t m = DRGetI32(st);
    // Checked before any of the block is read: a negative length would turn into a huge unsigned
    // one. The upper limit is 1073741860 bytes, which still fits the signed field.
    if (m < 0 || m > kMetafileMaxBytes) DRStreamRefuse();
    st->s->End();
    const std::vector<uint8_t> bits = m ? ReadBlock(st->s->archive, uint32_t(m)) : std::vector<uint8_t>();
    st->s->Begin(kDRTagContinuation);
    SetName(named ? name : nullptr);
    pictureType = type;
    if (picture) WGLDestroyMetafile(picture);
    // Saved bytes that are no picture of the library, or of a type it never opens, show nothing.
    picture = KnownType(type) && !bits.empty() ? WGLSetMetafileBits(uint32_t(bits.size()), bits.data()) : 0;
}

void DRcPicture::RestoreToOriginalSize()
{
    WGLPICTUREHEADER header{};
    if (!(flags & kDRFlagEditable) || !picture || !WGLGetMetafileHeader(picture, &header)) return;
    const bool shown = model && (flags & kDRFlagDrawn);
    if (shown) DRModelInvalidateViews(model);
    const WGLPOINT origin = GetOrigin();
    // A width of 1000, which is 10 mm, gives 566.9 and so 566 twips; from an origin at x 100 the
    // corner lands at 666.
    const auto width = int32_t(header.widthHmm * kTwipsPerHmm),
               height = int32_t(header.heightHmm * kTwipsPerHmm);
    SetCorner(origin.x + width, origin.y + height, UndoZone());
    if (shown) DRModelInvalidateViews(model);
}

void DRcPicture::RefreshFromFile(const char* name, int32_t type)
{
    if (!(flags & kDRFlagEditable)) return;
    const bool shown = model && (flags & kDRFlagDrawn);
    if (shown) DRModelInvalidateViews(model);
    // With neither a name given nor one kept, LoadPicture returns at once and the type stays as it
    // was too.
    LoadPicture(name ? name : fileName, int16_t(type >= 0 ? type : pictureType));
    if (shown) DRModelInvalidateViews(model);
}

void DRcPicture::PictureType(TKValue* value)
{
    TKValueSet(value, uintptr_t(int32_t(pictureType)), kTKValLong);
    value->second = 0;
}

void DRcPicture::PictureFilename(TKValue* value)
{
    if (fileName)
        TKValueSetString(value, fileName, 0);
    else
        TKValueClear(value);
}

void DRcPicture::SetPressed(DRcDrawView* view, bool on)
{
    // The highlight inverts, so drawing it again for an unchanged state would remove it while
    // pressed stayed set.
    if (bool(pressed) == on) return;
    if (view) {
        DRViewContext in(view);
        const WGLRECT r = AsRect(PictureRect());
        if (in.ctx) WGLRect(in.ctx, &r, kHighlightBits, kHighlightStyle);
    }
    pressed = on ? 1 : 0;
}

void DRcPicture::RunButtonDown(DRcDrawView* view, bool right)
{
    if (!right) {
        SetPressed(view, true);
        return;
    }
    if (view) TKSetFocus(view, 0);
}

void DRcPicture::RunMouseMove(DRcDrawView* view, bool right, WGLPOINT point)
{
    if (!right) SetPressed(view, DRPointInRect(point, PictureRect()));
}

void DRcPicture::RunButtonUp(DRcDrawView* view, bool right, WGLPOINT point)
{
    if (right) return;
    // Both tests are needed: dragging out and releasing there cancels the click, and a release
    // without a press follows nothing.
    if (pressed && DRPointInRect(point, PictureRect())) link.Press();
    SetPressed(view, false);
}

uint32_t DRcPicture::RunHover(DRcDrawView* view, WGLPOINT point, uint32_t keys)
{
    const DRRect r = PictureRect();
    if (!DRPointInRect(point, r)) return 0;
    const bool linked = link.data.kind != kVRDLinkScript;
    DRcDrawTool* tool = DRGetTool();
    if (linked && tool) {
        const WGLPOINT a = view ? view->ToWindow({r.left, r.top}) : WGLPOINT{r.left, r.top};
        const WGLPOINT b = view ? view->ToWindow({r.right, r.bottom}) : WGLPOINT{r.right, r.bottom};
        const int32_t over[4] = {a.x, a.y, b.x, b.y};
        TKTipShowText(tool->tip, VRDHyperlinkText(&link.data), DRGetProxy(this), over);
    }
    // Only bits 0 and 2 count: keys of 4 gives no pointing cursor, keys of 2 still does.
    const bool hot = linked && !(keys & kNoButtonOrModifier);
    if (hot)
        flags |= kDRFlagHot;
    else
        flags &= ~kDRFlagHot;
    return hot ? uint32_t(kDRCursorPointing) : 0;
}
