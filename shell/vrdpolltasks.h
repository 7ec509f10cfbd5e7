// A document's poll tasks: up to four periodic tasks, one per slot, that tell the document's
// dependants the slot's poll event at each tick, so that scripts and tools act at intervals on
// a document. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tktask.h"

#include <cstdint>

class VRDcCNVardle;

inline constexpr uint32_t kVRDPollSlots = 4;
inline constexpr uint32_t kVRDErrBadPollSlot = 0x8000C14F;

// "Poll task<slot>" (priority 253): at each tick sends its event to the document's dependants,
// unless the application is blocked (the tick counts, nothing is sent); a limited task ends
// after its limit of ticks. Deleting it frees its slot.
class VRDcPollTask : public TKcTask {
public:
    VRDcPollTask(VRDcCNVardle* doc, uint32_t slot, uint32_t period, uint32_t limit, uint16_t mode);
    ~VRDcPollTask() override;
    void Run() override;

    uint32_t eventId;
    uint32_t limit;
    uint32_t ticks = 0;
    VRDcCNVardle* container;
    uint32_t slot;
    bool unlimited;
};

// Starts the slot's task anew (the one running there ends first); 0x8000C14F for a slot
// outside 1 to 4, which changes nothing.
void VRDContainerStartPoll(VRDcCNVardle* doc, uint32_t slot, uint32_t period, uint32_t limit);
// Ends the slot's task when there is one; 0x8000C14F for a slot outside 1 to 4.
void VRDContainerEndPoll(VRDcCNVardle* doc, uint32_t slot);
// Ends all four (the document goes).
void VRDContainerEndPolls(VRDcCNVardle* doc);
