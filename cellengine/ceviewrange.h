// The current range of a view: the range object that a view's commands act on and the user sees
// selected, how a view makes a range current (the view interface of the range accepting it, the
// item of its document that holds it, the document that loses it told), and the range events
// sent meanwhile to the range, the view and an embedding owner.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class TKcObject;
class TKcViewIface;
class TKcViewSetMembers;

// What hears range events (kTKEventActivated, kTKEventDeactivated,
// kCEEventRangeOtherDocument of cenotify.h): a view's event part, the owner that embeds it.
class CERangeEventSink {
public:
    virtual uint32_t RangeEvent(uint32_t event, TKcObject* range) = 0;

protected:
    ~CERangeEventSink() = default;
};

// The view data of a range (trait 0x01FC1000, asked of the range's view interface): hears the
// range's events, and says whether it shows another range too (then a range that gives way to
// that one need not hear that it did).
class CERangeViewData : public CERangeEventSink {
public:
    virtual uint32_t Shows(TKcObject* range) = 0;

protected:
    ~CERangeViewData() = default;
};

// Bits of a view's flags.
enum : uint32_t {
    kCEViewRangeIsSet = 0x1,  // the current range answers the data-set interface
    kCEViewOwnerHearsEvents = 0x4,  // the embedding owner hears the range events, not the view
};

// The part of a view that keeps its current range; the view supplies where events go and its
// refresh.
class CEcRangeView {
public:
    CEcRangeView() = default;
    virtual ~CEcRangeView();  // the three cells let go
    CEcRangeView(const CEcRangeView&) = delete;
    CEcRangeView& operator=(const CEcRangeView&) = delete;

    virtual CERangeEventSink* EventPart() = 0;
    virtual CERangeEventSink* Owner() = 0;  // the embedding host, or null
    virtual void QueueRefresh() = 0;  // once: the view shows its new current range

    TKPtrCell current;
    TKPtrCell previous;
    TKPtrCell item;  // the object of the range's document that holds it (a page)
    TKcViewIface* rangeView = nullptr;  // the current range's view interface
    TKcViewSetMembers* dataSet = nullptr;  // and its data-set interface, or null
    uint32_t flags = 0;
    TKClassId required = 0;  // an interface every current range must answer, or 0
    bool setAgain = false;  // the next setting goes through even for the same range
    bool dataSetChanged = false;  // the last remembered setting changed kCEViewRangeIsSet
};

// Makes the range the view's current range (null clears the range and the item); item null: the
// group of the range's model that holds it. 1, or 0 when the range is refused (no view interface,
// not selectable, or without the view's required interface).
uint32_t TKViewSetCurrentRange(CEcRangeView* view, TKcObject* range, TKcObject* item, uint32_t tellRange,
                               uint32_t remember);
// One range event: to the view data of the range (or of the current range when null) when asked;
// to the embedding owner when the view lets it hear them, else to the view's event part when asked.
void CENotifyRangeEvent(CEcRangeView* view, uint32_t event, TKcObject* range, uint32_t tellRange,
                        uint32_t tellView);
