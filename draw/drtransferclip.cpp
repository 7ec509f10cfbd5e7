// The drawing's side of the clipboard.
#include "draw/drtransferclip.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drsheetmodel.h"
#include "draw/drtrackactions.h"
#include "draw/drtransferpicture.h"
#include "draw/drtransferstream.h"
#include "draw/drview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxmetafile.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"
#include "sheet/range/shclipboardservice.h"
#include "sheet/range/shrangeextent.h"

#include <cstring>
#include <string>

namespace {

[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

UINT NativeFormat() { return RegisterClipboardFormatA(kDRClipboardFormatName); }

// The system's clipboard format of a code of the drawing's format lists.
UINT ClipboardFormatOf(int16_t code)
{
    switch (code) {
    case kDRFormatNative:
        return NativeFormat();
    case kDRFormatMetafile:
        return WGLPictureClipboardFormat();
    case kDRFormatPaletteBitmap:
        return CF_BITMAP;
    case kDRFormatBitmap:
        return CF_DIB;
    default:
        return 0;
    }
}

std::string NativeBytes()
{
    SHClipboardScope open;
    HANDLE data = GetClipboardData(NativeFormat());
    if (!data) return {};
    std::string bytes(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
    GlobalUnlock(data);
    return bytes;
}

// One undo step around a change of the drawing; its views repaint when it is undone.
template <class Body>
void Step(DRcDrawMViewDSet* model, Body&& body)
{
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoMarkRepaint();
    const TKCaught raised = TKCatch(body);
    TKUndoEndStep();
    DRModelInvalidateViews(model);
    if (raised) TKThrow(raised.code);
}

}  // namespace

void DRClipboardCopy(DRcDrawMViewDSet* model, bool cut)
{
    DRTransferSource source;
    source.kind = DRTransferSource::Kind::Selection;
    source.selection = &model->selection;
    const std::string bytes = DRTransferWrite(model, source, cut);
    {
        SHClipboardScope open;
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!block) Report(kTKErrOutOfMemory);
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        SetClipboardData(NativeFormat(), block);
    }
    if (cut) DRDeleteSelection(model);
}

int16_t DRClipboardPasteCode(DRcDrawMViewDSet* model)
{
    DRFormatEntry formats[kDRFormatCount];
    const uint32_t n = DRReadFormats(model, formats);
    for (uint32_t i = 0; i < n; ++i) {
        if (!IsClipboardFormatAvailable(ClipboardFormatOf(formats[i].code))) continue;
        return formats[i].code == kDRFormatNative ? kDRPasteNative : formats[i].code;
    }
    return -1;
}

void DRPasteFormat(DRcDrawMViewDSet* model, int16_t code, const DRTransferSource& target)
{
    const bool native = code == 1 || code == 2 || code == 8;
    if (!native && (model->displayFlags & 1)) return;
    if (native) {
        const std::string bytes = NativeBytes();
        if (bytes.empty()) return;
        Step(model, [&] { DRTransferRead(model, target, bytes); });
        return;
    }
    if (code != kDRFormatBitmap && code != kDRFormatMetafile && code != kDRFormatPaletteBitmap) return;
    DRRect r = DRPlacementOf(model, target, true).rect;
    r = {r.left + kDRPasteOffset, r.top + kDRPasteOffset, r.right + kDRPasteOffset,
         r.bottom + kDRPasteOffset};
    Step(model, [&] {
        const UINT data = ClipboardFormatOf(code);
        DRcDrawProxy* proxy = code == kDRFormatMetafile ? DRPasteMetafile(model, data, r, true)
                                                        : DRPasteBitmap(model, data, {r.left, r.top},
                                                                        code == kDRFormatPaletteBitmap);
        if (!proxy) return;
        DRLogPasteDeselect(model, proxy->core.object);
        model->selection.Clear();
        model->selection.Select(proxy->core.object, false);
    });
}

void DRClipboardDuplicate(DRcDrawMViewDSet* model)
{
    if (!model->selection.Count()) return;
    DRClipboardCopy(model, false);
    DRTransferSource target;
    target.kind = DRTransferSource::Kind::Selection;
    target.selection = &model->selection;
    DRPasteFormat(model, kDRPasteNative, target);
}

bool DRClipboardForDrawing()
{
    if (IsClipboardFormatAvailable(NativeFormat())) return true;
    if (IsClipboardFormatAvailable(RegisterClipboardFormatA(kSHClipboardFormatName))) return false;
    return IsClipboardFormatAvailable(WGLPictureClipboardFormat()) || IsClipboardFormatAvailable(CF_DIB) ||
           IsClipboardFormatAvailable(CF_BITMAP);
}

bool DRSheetClipboard(TDcRange* range, uint32_t command)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return false;
    if (command == kVRDCmdCopyToClipboard || command == kVRDCmdCut) {
        DRcDrawMViewDSet* model = SHSheetDrawModel(ws);
        if (!model || !model->selection.Count()) return false;
        DRClipboardCopy(model, command == kVRDCmdCut);
        return true;
    }
    if (command != kVRDCmdPaste || !DRClipboardForDrawing()) return false;
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    if (!model) return false;
    DRTransferSource target;
    if (model->selection.Count()) {
        target.kind = DRTransferSource::Kind::Selection;
        target.selection = &model->selection;
    } else {
        target.kind = DRTransferSource::Kind::Range;
        target.range = range;
    }
    const int16_t code = DRClipboardPasteCode(model);
    if (code < 0) return false;
    DRPasteFormat(model, code, target);
    return true;
}
