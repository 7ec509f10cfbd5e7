// Whether input waits in the calling thread's queue: a count the queue keeps as keyboard and
// mouse messages are posted and taken, read without the queue itself, so that the cell store's
// long loops can ask it often and still load without the display's libraries.
#include "platform/win32/w32queue.h"

namespace {

thread_local std::atomic<unsigned>* gInputCount = nullptr;

}  // namespace

void W32SetThreadInputCount(std::atomic<unsigned>* count) { gInputCount = count; }

BOOL GetInputState() { return gInputCount && gInputCount->load(std::memory_order_relaxed) != 0; }
