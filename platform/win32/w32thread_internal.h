// What the message queues lend the threads: a thread the layer started ends its queue before it
// ends (W32EndCurrentQueue). Lent when the first queue is made, so that a program without a
// queue does not reach the windows.
#pragma once

void W32ThreadSetQueueEnd(void (*end)());
