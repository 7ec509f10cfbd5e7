// The data-transfer part of objects that can be copied, cut, pasted and dragged (trait
// 0x01FC4400, also asked for as 0x0100B400). Its first operation is the item list of the trait
// (tktargetref.h): the transfer formats the object offers, one item each (the format code as
// the key, a value: the class id of the native format or data the drawing layer supplies, and
// a 32-bit flag, little-endian, in the further four bytes). The others are the formats it
// accepts and the records it writes into a transfer stream and reads back from one.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tktargetref.h"

#include <cstdint>

inline constexpr TKClassId kTKTraitDataTransferPart = kTKTraitItemList;

// The flag of a format item.
inline uint32_t TKTransferFormatFlag(const TKListItem& item)
{
    return uint32_t(item.more[0]) | uint32_t(item.more[1]) << 8 | uint32_t(item.more[2]) << 16 |
           uint32_t(item.more[3]) << 24;
}

class TKcDataTransferPart : public TKcItemListIface {
public:
    // GetItems: the formats offered, as a table the part keeps until its next call; their count.
    virtual uint32_t AcceptedFormats(const TKListItem** table) = 0;  // the same for the formats accepted
    // The data of a format that the object's drawing layer supplies, 0 without one.
    virtual uint32_t FormatData(uintptr_t a, uintptr_t b) = 0;
    // The object into the transfer stream of the record's writer, and a stream read into it.
    virtual void WriteTransfer(TKArchiveRecord* record) = 0;
    virtual void ReadTransfer(TKArchiveRecord* record) = 0;

protected:
    ~TKcDataTransferPart() = default;
};
