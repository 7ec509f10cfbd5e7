// Error modes and the open-file limit.
#include "platform/os2/os2.h"

#include <sys/resource.h>
#include <atomic>

namespace {

// Stores the pop-up mode in one atomic and moves the process's soft open-file limit through
// getrlimit and setrlimit. The two jobs share no state.
std::atomic<ULONG> errorMode{FERR_ENABLEHARDERR | FERR_ENABLEEXCEPTION};

}  // namespace

APIRET DosError(ULONG mode)
{
    if (mode & ~(FERR_ENABLEHARDERR | FERR_DISABLEEXCEPTION)) return ERROR_INVALID_PARAMETER;
    errorMode = mode;
    return NO_ERROR;
}

ULONG Os2ErrorMode() { return errorMode; }

APIRET DosSetRelMaxFH(LONG* change, ULONG* current)
{
    if (!change) return ERROR_INVALID_PARAMETER;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return ERROR_INVALID_PARAMETER;
    rlim_t wanted = limit.rlim_cur;
    if (*change < 0) {
        // Widened to 64 bits before negating, since the lowest LONG has no positive counterpart in
        // 32 bits.
        rlim_t less = static_cast<rlim_t>(-static_cast<int64_t>(*change));
        // Lowering stops at 20: from 1024, a change of -1010 gives 20, not 14.
        wanted = wanted > less + 20 ? wanted - less : 20;
    } else {
        wanted += static_cast<rlim_t>(*change);
    }
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
    limit.rlim_cur = wanted;
    // A refused change still answers NO_ERROR; the limit is read again so that *current reports
    // the one in force.
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) getrlimit(RLIMIT_NOFILE, &limit);
    if (current) *current = static_cast<ULONG>(limit.rlim_cur > 0xFFFFFFFF ? 0xFFFFFFFF : limit.rlim_cur);
    return NO_ERROR;
}
