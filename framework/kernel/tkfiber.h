// Separate stacks for tasks: a fiber runs one job on a stack of its own and can switch
// back to whoever entered it, keeping its place, so that a waiting task resumes inside
// its wait. Kernel-internal; user-interface thread only.
#pragma once

struct TKFiber;
using TKFiberJob = void (*)(void* argument);

// A fiber ready for a job: a spare one or a new one (owned by the caller, see
// TKFiberFree). Raises out of memory when no stack can be had.
TKFiber* TKFiberNew();
// Frees a fiber. One left inside a job drops that job's stack as it stands.
void TKFiberFree(TKFiber* fiber);

// Starts job (argument) on the fiber and returns when the fiber yields or the job ends.
void TKFiberStart(TKFiber* fiber, TKFiberJob job, void* argument);
// Continues a fiber that yielded; returns when it yields again or its job ends.
void TKFiberResume(TKFiber* fiber);
// From inside the fiber's job: back to the caller of the TKFiberStart or TKFiberResume
// that entered it; returns when the fiber is resumed.
void TKFiberYield(TKFiber* fiber);
// The fiber whose job is running now, or null on the thread's own stack.
TKFiber* TKFiberCurrent();
