// Any bytes as a drawing's object list, read into a model's top collection with the format
// version and date the first bytes choose: nothing is read out of bounds, nothing is leaked,
// and what was read before a refusal stays whole.
#include "draw/draw.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shstream.h"

#include <cstdlib>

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
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(data + 1, uint32_t(size - 1));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    SHStream s{&archive};
    s.version = (data[0] & 1) ? 4100 : kDRVersionCurrent;
    s.date = (data[0] & 2) ? 960101 : kDRDateWritten;
    DRStream st{&s};
    (void)TKCatch([&] {
        if (data[0] & 4)
            DRDrawingLoad(model, &st);
        else
            DRLoadObjectList(model, nullptr, &st);
    });
    for (uint32_t i = 0; i < model->Count(); ++i)
        if (model->At(i)->model != model) std::abort();
    delete model;
    return 0;
}
