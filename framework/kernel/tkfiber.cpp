// Fibers over ucontext: stacks mapped with a guard page below, spares kept for reuse.
// Under AddressSanitizer every switch is announced, so that it follows the stacks.
#include "framework/kernel/tkfiber.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define TK_FIBER_ASAN 1
#endif

// A task may run as deep as code on the thread's own stack; only touched pages cost memory.
static constexpr size_t kStackBytes = 8u << 20;
static constexpr int kSpares = 4;

struct TKFiber {
    ucontext_t context;  // the fiber's place while it is not running
    ucontext_t back;  // the place of whoever entered it
    char* map = nullptr;  // guard page and stack
    size_t mapBytes = 0;
    TKFiberJob job = nullptr;
    void* argument = nullptr;
    bool inJob = false;  // started and not yet done: its stack holds live frames
    TKFiber* outer = nullptr;  // the fiber that was current when this one was entered
    const void* backBottom = nullptr;  // the stack of whoever entered it (sanitizer)
    size_t backSize = 0;
    void* fakeStack = nullptr;
};

namespace {

TKFiber* current = nullptr;
TKFiber* spares[kSpares];
int spareCount = 0;
TKFiber* starting = nullptr;

char* StackBottom(TKFiber* f) { return f->map + sysconf(_SC_PAGESIZE); }
size_t StackSize(TKFiber* f) { return f->mapBytes - sysconf(_SC_PAGESIZE); }

void Unpoison([[maybe_unused]] TKFiber* f)
{
#ifdef TK_FIBER_ASAN
    ASAN_UNPOISON_MEMORY_REGION(StackBottom(f), StackSize(f));
#endif
}

// Switches from the running side (saved into from) to the context to; fromDying when
// the running fiber's job has ended and its stack will not be used again as it is.
// getcontext and setcontext rather than swapcontext, which the sanitizer would clear
// the target stack for on every switch while it follows the announced switches anyway.
void Switch(ucontext_t* from, ucontext_t* to, const void* toBottom, size_t toSize, void** fakeSave,
            [[maybe_unused]] bool fromDying)
{
#ifdef TK_FIBER_ASAN
    __sanitizer_start_switch_fiber(fromDying ? nullptr : fakeSave, toBottom, toSize);
#else
    (void)toBottom, (void)toSize, (void)fakeSave;
#endif
    volatile bool switched = false;
    getcontext(from);
    if (!switched) {
        switched = true;
        setcontext(to);
    }
}

// Called on arrival on a side: learns the stack that switched here.
void Arrived([[maybe_unused]] void* fakeSave, [[maybe_unused]] const void** fromBottom,
             [[maybe_unused]] size_t* fromSize)
{
#ifdef TK_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fakeSave, fromBottom, fromSize);
#endif
}

void Trampoline()
{
    TKFiber* f = starting;
    starting = nullptr;
    Arrived(nullptr, &f->backBottom, &f->backSize);
    f->job(f->argument);
    f->inJob = false;
    Switch(&f->context, &f->back, f->backBottom, f->backSize, &f->fakeStack, true);
    std::abort();  // a finished fiber is never resumed
}

// Enters the fiber from the running side and comes back here when it switches back.
void Enter(TKFiber* f)
{
    f->outer = current;
    current = f;
    void* fake = nullptr;
    Switch(&f->back, &f->context, StackBottom(f), StackSize(f), &fake, false);
    Arrived(fake, nullptr, nullptr);
    current = f->outer;
    f->outer = nullptr;
}

void Unmap(TKFiber* f)
{
    Unpoison(f);
    munmap(f->map, f->mapBytes);
    std::free(f);
}

}  // namespace

TKFiber* TKFiberNew()
{
    if (spareCount > 0) return spares[--spareCount];
    auto* f = static_cast<TKFiber*>(std::calloc(1, sizeof(TKFiber)));
    if (!f) TKThrow(kTKErrOutOfMemory);
    size_t page = sysconf(_SC_PAGESIZE);
    f->mapBytes = kStackBytes + page;
    void* map = mmap(nullptr, f->mapBytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (map == MAP_FAILED) {
        std::free(f);
        TKThrow(kTKErrOutOfMemory);
    }
    f->map = static_cast<char*>(map);
    mprotect(f->map, page, PROT_NONE);  // an overflow faults instead of writing below
    return f;
}

void TKFiberFree(TKFiber* fiber)
{
    if (!fiber) return;
    if (fiber->inJob) Unpoison(fiber);  // frames of a dropped job leave their marks
    fiber->inJob = false;
    if (spareCount < kSpares)
        spares[spareCount++] = fiber;
    else
        Unmap(fiber);
}

void TKFiberStart(TKFiber* fiber, TKFiberJob job, void* argument)
{
    getcontext(&fiber->context);
    fiber->context.uc_stack.ss_sp = StackBottom(fiber);
    fiber->context.uc_stack.ss_size = StackSize(fiber);
    fiber->context.uc_link = nullptr;
    makecontext(&fiber->context, Trampoline, 0);
    fiber->job = job;
    fiber->argument = argument;
    fiber->inJob = true;
    starting = fiber;
    Enter(fiber);
}

void TKFiberResume(TKFiber* fiber) { Enter(fiber); }

void TKFiberYield(TKFiber* fiber)
{
    Switch(&fiber->context, &fiber->back, fiber->backBottom, fiber->backSize, &fiber->fakeStack, false);
    Arrived(fiber->fakeStack, &fiber->backBottom, &fiber->backSize);
}

TKFiber* TKFiberCurrent() { return current; }
