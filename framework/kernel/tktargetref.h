// Target references: a small object that remembers a target through a watched pointer cell
// and asks the target's item list (trait 0x01FC4400) for its items, caching the value of the
// default item (key 0). Trackers of drawings and of the sheet tab bar keep one.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

// One item of an item list: its key, its value and four more bytes.
#pragma pack(push, 1)
struct TKListItem {
    uint16_t key;
    uint32_t value;
    uint8_t more[4];
};
#pragma pack(pop)
static_assert(sizeof(TKListItem) == 10);

// The item list of a target: the number of items and, in *items, their array (the target's).
class TKcItemListIface {
public:
    virtual uint32_t GetItems(const TKListItem** items) = 0;

protected:
    ~TKcItemListIface() = default;
};

class TKcTargetRef : public TKcBasicObject {
public:
    TKcTargetRef(uint32_t value, uint16_t mode);  // TKTargetRefCtor: no target, default 0
    ~TKcTargetRef() override;  // the target cell goes
    void* CastTo(TKClassId id) override;  // only 0

    TKPtrCell target;  // watched: the target's identity
    uint32_t value;
    uint32_t defaultItem = 0;
};

// The identity of the object whose interface is given becomes the target.
void TKTargetRefSetTarget(TKcTargetRef* ref, TKcObject* iface);
// The target's items (none without a target: *items null, 0).
uint32_t TKTargetRefGetItems(TKcTargetRef* ref, const TKListItem** items);
// The cached default item, else the value of the first item with key 0 (cached); 0 without one.
uint32_t TKTargetRefDefaultItem(TKcTargetRef* ref);
