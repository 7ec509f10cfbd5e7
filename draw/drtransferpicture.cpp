// Pictures from the clipboard made into picture objects.
#include "draw/drtransferpicture.h"

#include "draw/drmodel.h"
#include "draw/drpicture.h"
#include "draw/drproxy.h"
#include "draw/drtransferstream.h"
#include "draw/drview.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxmetafile.h"

#include <algorithm>
#include <memory>

namespace {

// A corner a picture's size (hundredths of a millimetre, in twips truncated toward zero) from a
// coordinate, kept within the drawing's reach.
int32_t Beyond(int32_t from, int32_t hmm)
{
    return int32_t(
        std::clamp<int64_t>(from + int64_t(hmm) * 72 / 127, -kDRWholeExtent, 2 * int64_t(kDRWholeExtent)));
}

DRcDrawProxy* Paste(DRcDrawMViewDSet* model, WGLHMETAFILE picture, int16_t type, WGLPOINT first,
                    const DRRect* rect)
{
    if (!picture) return nullptr;
    WGLPICTUREHEADER header{};
    WGLGetMetafileHeader(picture, &header);
    WGLPOINT second = rect ? WGLPOINT{rect->right, rect->bottom}
                           : WGLPOINT{Beyond(first.x, header.widthHmm), Beyond(first.y, header.heightHmm)};
    std::unique_ptr<DRcPicture> held(new (kTKAllocUnmanaged, kTKObjectsPool) DRcPicture(nullptr, type, 0));
    held->picture = picture;
    DRRefuseProtectedPaste(model, held.get());
    DRcPicture* image = held.release();
    // Undoing the paste disposes of the picture, as of one just made.
    TKUndoBeginCreation(image);
    TKUndoEndCreation(image, true);
    model->ClampRect(&first, &second);
    image->SetJournaling(false);
    image->MoveTo(first.x, first.y, 0);
    image->SetCorner(second.x, second.y, 0);
    image->SetJournaling(true);
    model->AddObject(image, kTKUndoMode);
    image->DRcDrawObject::SetName(nullptr, false);
    image->UpdateAnchors(kTKUndoMode);
    DRModelInvalidateViews(model);
    return DRGetProxy(image);
}

}  // namespace

// The library's clipboard picture is a bitmap where no picture of its own is there.
DRcDrawProxy* DRPasteBitmap(DRcDrawMViewDSet* model, uint32_t data, WGLPOINT point, bool)
{
    return Paste(model, WGLMetafileFromClipboard(data), kDRPictureBitmapType, point, nullptr);
}

DRcDrawProxy* DRPasteMetafile(DRcDrawMViewDSet* model, uint32_t data, const DRRect& rect,
                              bool sizeFromPicture)
{
    return Paste(model, WGLMetafileFromClipboard(data), kDRPictureMetafileType, {rect.left, rect.top},
                 sizeFromPicture ? nullptr : &rect);
}
