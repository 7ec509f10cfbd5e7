// Notices to a previewed model and deferred previewer requests.
#include "print/prpreviewrequest.h"

#include "framework/ids/ids.h"

// Turns a model's notice into request bits and gathers deferred ones by OR, so that a repeated
// request adds nothing.
uint8_t PRPreviewRequestFor(uint32_t notice, uintptr_t argument)
{
    switch (notice) {
    case kSHNoticeDrawLayer:
    case kCEEventContentsChanged:
        return kPRRequestDefer | kPRRequestCheck | kPRRequestResolve;
    case kSHNoticePrinterChanged:
        return 0;
    case TKNoticeChanged:
        return kPRRequestPaginate;
    case TKNoticeRefresh:
    case kTKNoticeUpdatePending:
        return argument == 1 ? kPRRequestResolve | kPRRequestRange | kPRRequestDefer | kPRRequestPaginate
                             : kPRRequestDefer | kPRRequestPaginate;
    default:
        return kPRRequestDefer | kPRRequestPaginate;
    }
}

uint8_t PRPreviewDefer(uint8_t pending, uint8_t flags)
{
    // The defer bit is dropped so that the gathered flags hold only work to do: 0x01 pending and
    // 0xD0 asked give 0xC1.
    return uint8_t(pending | (flags & ~kPRRequestDefer));
}
