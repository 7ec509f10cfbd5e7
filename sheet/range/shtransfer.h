// The data-transfer part of a worksheet range: the formats a copied range offers and a target
// range accepts, the transfer record of a copy (656: the no-fill flag and the spans of the
// source) followed by the range itself, and the paste that reads it into a target range,
// refused for protected cells and for a block that does not fit, filling a larger target with
// the pasted block and fitting its rows.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdatatransfer.h"

#include <cstdint>

class TDcRange;

inline constexpr uint16_t kSHTagTransfer = 656;
inline constexpr uint16_t kSHBigRow = 8191;  // a range beyond it offers no formats 1 and 2
// Bits of the archive record's flags in a transfer.
enum : uint32_t {
    kSHTransferRecord = 0x02,  // the stream carries a range transfer record
    kSHTransferNoFill = 0x04,  // the pasted block is not repeated over the target
};

class SHcRangeTransfer final : public TKcDataTransferPart {
public:
    explicit SHcRangeTransfer(TDcRange* range) : range_(range) {}
    SHcRangeTransfer(const SHcRangeTransfer&) = delete;
    SHcRangeTransfer& operator=(const SHcRangeTransfer&) = delete;
    uint32_t GetItems(const TKListItem** table) override;  // the formats offered
    uint32_t AcceptedFormats(const TKListItem** table) override;
    uint32_t FormatData(uintptr_t a, uintptr_t b) override;  // 0: no worksheet has a drawing layer here
    void WriteTransfer(TKArchiveRecord* record) override;
    void ReadTransfer(TKArchiveRecord* record) override;

private:
    TDcRange* range_;
};
