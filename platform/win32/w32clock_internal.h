// What the test clock tells the message queues: a step or a change of clock wakes every waiting
// queue, so that its timers are looked at again. The queues lend the wake when the first of them
// is made, so that a program without a queue does not reach the windows.
#pragma once

void W32ClockSetWake(void (*wake)());
