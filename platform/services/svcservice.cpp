// Looking services up by their tag.
#include "platform/services/svcservice.h"

#include "platform/services/svcengine.h"
#include "platform/services/svcframe.h"
#include "platform/services/svcmemory.h"

// Maps a tag to its service; memory and sub-allocation resolve directly, the adapter through a
// lookup that may give null, as an unknown tag does.
SvcService* SvcGetService(uint32_t tag)
{
    switch (tag) {
    case kSvcTagMemory:
        return &SvcMemoryService();
    case kSvcTagSubAlloc:
        return &SvcSubAllocService();
    case kSvcTagAdapter:
        return SvcAdapterServiceLookup();
    default:
        return nullptr;
    }
}
