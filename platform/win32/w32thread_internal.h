// What the message queues lend the threads: a thread's queue is made when the thread first asks
// for its id, and a thread the layer started ends its queue before it ends. Lent as the program
// starts where the queues are part of it, so that a program without them does not reach the
// windows.
#pragma once

void W32ThreadSetQueue(void (*make)(), void (*end)());
