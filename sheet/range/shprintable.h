// The printable parts (%Printable) of a worksheet range and of a range collection. What they
// print is printing's: its start-up lends the pages of a range and of a collection and the
// watching of a range's worksheet while a job runs. Without it a range prints nothing.
#pragma once

#include "framework/kernel/tkprintable.h"

#include <cstdint>

class SHcRangeCollection;
class TDcRange;

struct SHPrintHooks {
    uint16_t (*rangePage)(TDcRange* range, PRPageRequest* request, TKcViewData** pageView,
                          TKcObject** printed) = nullptr;
    uint16_t (*collectionPage)(SHcRangeCollection* set, PRPageRequest* request, TKcViewData** pageView,
                               TKcObject** printed) = nullptr;
    void (*startWatching)(TDcRange* range, TKcListenIface* listener) = nullptr;
    void (*stopWatching)(TDcRange* range, TKcListenIface* listener) = nullptr;
};
void SHSetPrintHooks(const SHPrintHooks* hooks);  // null takes them back; the table stays the caller's

// The range's printable part.
class SHcRangePrintable final : public PRcPrintable {
public:
    explicit SHcRangePrintable(TDcRange* range) : range_(range) {}
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed) override;
    void StartWatching(TKcListenIface* listener) override;
    void StopWatching(TKcListenIface* listener) override;

private:
    TDcRange* range_;
};

// The collection's printable part: start- and stop-watching go to the first member.
class SHcCollectionPrintable final : public PRcPrintable {
public:
    explicit SHcCollectionPrintable(SHcRangeCollection* set) : set_(set) {}
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed) override;
    void StartWatching(TKcListenIface* listener) override;
    void StopWatching(TKcListenIface* listener) override;

private:
    SHcRangeCollection* set_;
};
