// The registered number-format tool and the formatting calls made through it.
#include "cellengine/ceformattool.h"

namespace {

CENumberFormatTool* gTool = nullptr;

}  // namespace

CENumberFormatTool* CENumberFormatToolGet() { return gTool; }

void CESetNumberFormatTool(CENumberFormatTool* tool) { gTool = tool; }

int UFFormatValue(UFFormatRequest* request)
{
    return gTool ? gTool->FormatValue(request) : kUFStatusUnknownCode;
}
