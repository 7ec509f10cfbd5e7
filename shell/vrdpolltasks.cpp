// A document's poll tasks: periodic tasks in four slots that tell the document's dependants
// their poll event at each tick, held while the application is blocked.
#include "shell/vrdpolltasks.h"

#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"

#include <cstdio>
#include <string>

namespace {

// Runs periodic polling for a document. Starting a slot stores a new task in the document's polls
// array; each run posts the slot's event through the document, then either destroys the task at
// its limit or activates it again. Array entry and task point at each other, and the task's
// destructor clears the entry.
constexpr uint8_t kPollPriority = 253;
constexpr uint16_t kPollFlags = 0x808;
constexpr uint32_t kAppBlocked = 0x1;  // bit 0 of the application's state word
constexpr int kModalRaise = 0;
constexpr int kModalLower = 1;

// Called before polls[slot - 1] is touched, so a bad slot changes nothing; slot 0 would otherwise
// wrap to a huge index.
void CheckSlot(uint32_t slot)
{
    if (slot >= 1 && slot <= kVRDPollSlots) return;
    TKReportError(kVRDErrBadPollSlot, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(kVRDErrBadPollSlot);
}

std::string NameOf(uint32_t slot)
{
    char name[24];
    std::snprintf(name, sizeof name, "Poll task%u", slot);
    return name;
}

}  // namespace

VRDcPollTask::VRDcPollTask(VRDcCNVardle* doc, uint32_t slotNumber, uint32_t periodMs, uint32_t tickLimit,
                           uint16_t mode)
    : TKcTask(NameOf(slotNumber).c_str(), nullptr, kPollPriority, periodMs, kPollFlags, kTKModeBase),
      eventId(kVRDNoticeDocStartupScript + slotNumber),
      limit(tickLimit),
      container(doc),
      slot(slotNumber),
      unlimited(tickLimit == 0)
{
    TKConstructed(this, mode);
}

VRDcPollTask::~VRDcPollTask()
{
    // Clears the entry only while it still points to this task, so a successor stored in the slot
    // is kept.
    if (container && container->polls[slot - 1] == this) container->polls[slot - 1] = nullptr;
}

void VRDcPollTask::Run()
{
    ++ticks;
    TKcAppl* app = TKGetApp();
    if (!app || !(app->flags & kAppBlocked)) {
        TKModalCount(kModalRaise);
        // The error is held until the modal count is lowered again, then thrown on with its code.
        const TKCaught caught = TKCatch([&] { container->PostNotice(eventId, 0); });
        TKModalCount(kModalLower);
        if (caught) TKThrow(caught.code);
    }
    // Blocked ticks count too: with a limit of 3 and one blocked tick, two notices go out. A limit
    // of 0 never ends the task here.
    if (!unlimited && ticks >= limit) {
        TKTaskDestroy(this);
        return;
    }
    TKTaskActivate(this);
}

void VRDContainerStartPoll(VRDcCNVardle* doc, uint32_t slot, uint32_t period, uint32_t limit)
{
    CheckSlot(slot);
    if (VRDcPollTask* running = doc->polls[slot - 1]) TKTaskDestroy(running);
    doc->polls[slot - 1] = new (kTKAllocTracked, kTKGeneralPool) VRDcPollTask(doc, slot, period, limit, 0);
}

void VRDContainerEndPoll(VRDcCNVardle* doc, uint32_t slot)
{
    CheckSlot(slot);
    if (VRDcPollTask* running = doc->polls[slot - 1]) TKTaskDestroy(running);
}

void VRDContainerEndPolls(VRDcCNVardle* doc)
{
    for (VRDcPollTask*& task : doc->polls)
        if (task) TKTaskDestroy(task);
}
