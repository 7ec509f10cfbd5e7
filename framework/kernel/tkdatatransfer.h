// The data-transfer part of objects that can be copied, cut, pasted and dragged (trait
// 0x01FC4400, also asked for as 0x0100B400): the transfer formats the object offers and accepts,
// and the records it writes into a transfer stream and reads back from one.
#pragma once

#include "framework/kernel/tkpersist.h"

#include <cstdint>

inline constexpr TKClassId kTKTraitDataTransferPart = 0x01FC4400;
inline constexpr TKClassId kTKIfaceDataTransferPart = 0x0100B400;

// One transfer format: the framework's format code, a value (the class id of the native
// format, or data the drawing layer supplies) and a flag.
#pragma pack(push, 1)
struct TKTransferFormat {
    uint16_t code;
    uint32_t value;
    uint32_t flag;
};
#pragma pack(pop)

class TKcDataTransferPart {
public:
    TKcDataTransferPart() = default;
    virtual ~TKcDataTransferPart() = default;
    TKcDataTransferPart(const TKcDataTransferPart&) = delete;
    TKcDataTransferPart& operator=(const TKcDataTransferPart&) = delete;

    // The formats as a table the part keeps until its next call; their count.
    virtual uint32_t OfferedFormats(const TKTransferFormat** table) = 0;
    virtual uint32_t AcceptedFormats(const TKTransferFormat** table) = 0;
    // The data of a format that the object's drawing layer supplies, 0 without one.
    virtual uint32_t FormatData(uintptr_t a, uintptr_t b) = 0;
    // The object into the transfer stream of the record's writer, and a stream read into it.
    virtual void WriteTransfer(TKArchiveRecord* record) = 0;
    virtual void ReadTransfer(TKArchiveRecord* record) = 0;
};
