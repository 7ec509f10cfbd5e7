// Any bytes as a transfer of drawn objects pasted into a drawing, beside a selected object or at
// a point as the first byte chooses: nothing is read out of bounds, nothing is leaked, and a
// refused transfer adds nothing.
#include "draw/draw.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <cstdlib>
#include <string>

namespace {

DRcDrawTool* StartOnce()
{
    static DRcDrawTool* tool = nullptr;
    if (tool) return tool;
    TKMMInit();
    TKUndoCreate();
    TKSetErrorReportHook(TKQuietReportHook);
    tool = DRAWToolCt(0);
    return tool;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DRcDrawTool* tool = StartOnce();
    if (size < 1 || size > 65536) return 0;
    auto* model = static_cast<DRcDrawMViewDSet*>(tool->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({100, 100, 900, 900}, false, 0);
    model->AddObject(shape, 0);
    DRTransferSource target;
    if (data[0] & 1) {
        model->selection.Select(shape, false);
        target.kind = DRTransferSource::Kind::Selection;
        target.selection = &model->selection;
    } else {
        target.kind = DRTransferSource::Kind::Model;
    }
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    const TKCaught caught = TKCatch([&] { DRTransferRead(model, target, bytes); });
    TKUndoEndStep();
    if (caught && model->Count() != 1) std::abort();
    for (uint32_t i = 0; i < model->Count(); ++i)
        if (model->At(i)->model != model) std::abort();
    TKUndoFlush();
    delete model;
    return 0;
}
