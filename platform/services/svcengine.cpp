// The script engine's parts of the services library.
#include "platform/services/svcengine.h"

namespace {

const SvcScriptEngineParts* gParts = nullptr;

}  // namespace

void SvcSetScriptEngineParts(const SvcScriptEngineParts* parts) { gParts = parts; }

SvcAdapterService* SvcAdapterServiceLookup()
{
    SvcAdapterService* service = gParts ? gParts->adapter : nullptr;
    if (service) ++service->uses;
    return service;
}

void SvcReleaseService(uint32_t tag)
{
    SvcAdapterService* service = gParts ? gParts->adapter : nullptr;
    if (tag == kSvcTagAdapter && service && service->uses) --service->uses;
}

SvcEngineMark* SvcScriptEngineMark() { return gParts ? gParts->mark : nullptr; }

void SvcScriptEngineMarkEnd()
{
    if (SvcEngineMark* mark = SvcScriptEngineMark()) mark->Released();
}
